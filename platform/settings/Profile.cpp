/*
 * Reads and changes INI files kept in CP932, working in UTF-8 in memory. A file is loaded whole as
 * a list of parsed lines, searched or changed there, and stored whole, so lines a write does not
 * touch keep their text and order. The free functions load the file at each call, while
 * ProfileWriter holds one loaded copy, gathers writes in it and stores them when save is called.
 * Both ways of writing share one in-memory step, whose answer decides whether the disk is touched.
 */
#include "settings/Profile.h"

#include "settings/Folders.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <cstdlib>

namespace settings {

namespace {

// A name with a slash is taken as a path as it stands; a bare name goes into the user's folder.
std::string resolve(const std::string& file)
{
    if (file.find('/') != std::string::npos)
        return file;
    return folders().user + "/" + file;
}

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Unicode case folding lets names beyond ASCII, such as full-width letters, match in either case
// too.
bool same(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).toCaseFolded() == QString::fromStdString(b).toCaseFolded();
}

// One parsed line: what it is, and for sections and keys their names.
struct Line
{
    enum Kind { Other, Section, Entry } kind = Other;
    std::string text;  // the line as in the file (UTF-8)
    std::string name;  // section or key name, trimmed
    std::string value; // entry value, trimmed
};

// Only the text is written back, so a line is changed by parsing new text, not by setting its
// value. "Size = 3=4" gives the name "Size" and the value "3=4", as the first '=' splits.
Line parse(const std::string& text)
{
    Line l;
    l.text = text;
    const std::string t = trim(text);
    if (t.empty() || t[0] == ';')
        return l;
    if (t[0] == '[') {
        l.kind = Line::Section;
        const auto close = t.find(']');
        // The name starts at 1, so its length is close - 1; without a closing bracket the rest of
        // the line is the name.
        l.name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return l;
    }
    l.kind = Line::Entry;
    const auto eq = t.find('=');
    if (eq == std::string::npos) {
        l.name = t;
        return l;
    }
    l.name = trim(t.substr(0, eq));
    l.value = trim(t.substr(eq + 1));
    return l;
}

std::vector<Line> load(const std::string& path)
{
    std::vector<Line> lines;
    QFile f(QString::fromStdString(path));
    // A missing file reads as empty, which lets a first write create it.
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray bytes = f.readAll();
    const std::string utf8 =
        text::fromCp932(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    std::string current;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(parse(current));
            current.clear();
            // A CR LF pair ends one line; without this skip each pair would add a blank line.
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.empty())
        lines.push_back(parse(current));
    return lines;
}

bool store(const std::string& path, const std::vector<Line>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l.text + "\r\n";
    const std::string bytes = text::toCp932(out);
    const QString qpath = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(qpath).absolutePath());
    // The old file is replaced only at commit, which also fails if the write before it did.
    QSaveFile f(qpath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes.data(), qint64(bytes.size()));
    return f.commit();
}

// Index of the section header, or -1.
long findSection(const std::vector<Line>& lines, const std::string& section)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Section && same(lines[i].name, section))
            return long(i);
    return -1;
}

// One past the last line of the section that starts at `header`.
std::size_t sectionEnd(const std::vector<Line>& lines, std::size_t header)
{
    std::size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != Line::Section)
        ++i;
    return i;
}

// Looks only in the first section of that name and takes its first matching key. The pointer is
// into lines and holds only while they stay unchanged.
const Line* findEntry(const std::vector<Line>& lines, const std::string& section,
                      const std::string& key)
{
    const long s = findSection(lines, section);
    if (s < 0)
        return nullptr;
    for (std::size_t i = std::size_t(s) + 1; i < sectionEnd(lines, std::size_t(s)); ++i)
        if (lines[i].kind == Line::Entry && same(lines[i].name, key))
            return &lines[i];
    return nullptr;
}

std::string unquoted(const std::string& v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& file)
{
    const auto lines = load(resolve(file));
    if (const Line* e = findEntry(lines, section, key))
        return unquoted(e->value);
    // Windows drops the trailing blanks of the default.
    const auto e = defaultValue.find_last_not_of(' ');
    return e == std::string::npos ? std::string{} : defaultValue.substr(0, e + 1);
}

long GetPrivateProfileInt(const std::string& section, const std::string& key, long defaultValue,
                          const std::string& file)
{
    const auto lines = load(resolve(file));
    const Line* e = findEntry(lines, section, key);
    if (!e)
        return defaultValue;
    // Reads the leading digits: "12px" gives 12, and a value without a number gives 0, not the
    // default.
    return std::strtol(unquoted(e->value).c_str(), nullptr, 10);
}

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file)
{
    std::vector<std::string> out;
    for (const auto& l : load(resolve(file)))
        if (l.kind == Line::Section)
            out.push_back(l.name);
    return out;
}

std::vector<std::string> GetPrivateProfileKeys(const std::string& section, const std::string& file)
{
    std::vector<std::string> out;
    const auto lines = load(resolve(file));
    const long s = findSection(lines, section);
    if (s < 0)
        return out;
    for (std::size_t i = std::size_t(s) + 1; i < sectionEnd(lines, std::size_t(s)); ++i)
        if (lines[i].kind == Line::Entry)
            out.push_back(lines[i].name);
    return out;
}

namespace {

// One write of WritePrivateProfileString applied to the lines in memory;
// answers whether the lines changed.
bool apply(std::vector<Line>& lines, const std::string& section, const std::optional<std::string>& key,
           const std::optional<std::string>& value)
{
    const long s = findSection(lines, section);

    if (!key) {
        if (s < 0)
            return false;
        // Comments and blank lines up to the next header go with the section.
        lines.erase(lines.begin() + s, lines.begin() + long(sectionEnd(lines, std::size_t(s))));
        return true;
    }

    if (s < 0) {
        if (!value)
            return false;
        lines.push_back(parse("[" + section + "]"));
        lines.push_back(parse(*key + "=" + *value));
        return true;
    }

    const std::size_t end = sectionEnd(lines, std::size_t(s));
    // Starting at the header puts the first key of an empty section right under it. With the
    // header at 4, entries at 5 and 6 and a blank line at 7, a new key goes in at 7, above the
    // blank.
    std::size_t lastEntry = std::size_t(s);
    for (std::size_t i = std::size_t(s) + 1; i < end; ++i) {
        if (lines[i].kind != Line::Entry)
            continue;
        if (same(lines[i].name, *key)) {
            // Keeps the key as the file spells it, whatever case the caller used.
            if (value)
                lines[i] = parse(lines[i].name + "=" + *value);
            else
                lines.erase(lines.begin() + long(i));
            return true;
        }
        lastEntry = i;
    }
    if (!value)
        return false;
    lines.insert(lines.begin() + long(lastEntry) + 1, parse(*key + "=" + *value));
    return true;
}

} // namespace

bool WritePrivateProfileString(const std::string& section, const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& file)
{
    const std::string path = resolve(file);
    auto lines = load(path);
    // Removing what is not there succeeds without writing the file.
    return !apply(lines, section, key, value) || store(path, lines);
}

struct ProfileWriter::Lines
{
    std::vector<Line> lines;
};

// The lines are loaded from m_path, so the class must declare m_path before m_lines.
ProfileWriter::ProfileWriter(const std::string& file)
    : m_path(resolve(file)), m_lines(std::make_unique<Lines>(Lines{load(m_path)}))
{
}

// Defined where Lines is complete, as unique_ptr needs to delete it. Writes not saved by then are
// dropped.
ProfileWriter::~ProfileWriter() = default;

void ProfileWriter::write(const std::string& section, const std::optional<std::string>& key,
                          const std::optional<std::string>& value)
{
    // The call to apply stands first: after the other operand, it would be skipped once m_changed
    // is true.
    m_changed = apply(m_lines->lines, section, key, value) || m_changed;
}

bool ProfileWriter::save()
{
    if (!m_changed)
        return true;
    // A failed store leaves m_changed set, so save can be tried again.
    if (!store(m_path, m_lines->lines))
        return false;
    m_changed = false;
    return true;
}

} // namespace settings
