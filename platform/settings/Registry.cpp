/*
 * Keeps each registry hive as a text file of bracketed key paths and name=data lines, and answers
 * a query by parsing that file afresh. A change follows one path: load the hive into a list, edit
 * the list, then replace the whole file with it. Keys are a flat list of full paths, so a parent
 * key may exist solely because a longer path begins with it. The hook that can fail value writes
 * is the one piece of state held between calls. The text functions at the end choose a hive first
 * and then use the same query and write calls.
 */
#include "settings/Registry.h"

#include "settings/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cstdio>

namespace settings {

RegValue RegValue::sz(std::string t)
{
    RegValue v;
    v.type = REG_SZ;
    v.text = std::move(t);
    return v;
}
RegValue RegValue::expandSz(std::string t)
{
    // Differs from sz in the type alone, yet equality compares the type too, so the same text
    // stored as REG_SZ and as REG_EXPAND_SZ counts as two different values.
    RegValue v = sz(std::move(t));
    v.type = REG_EXPAND_SZ;
    return v;
}
RegValue RegValue::multiSz(std::vector<std::string> s)
{
    RegValue v;
    v.type = REG_MULTI_SZ;
    v.strings = std::move(s);
    return v;
}
RegValue RegValue::dwordValue(std::uint32_t d)
{
    RegValue v;
    v.type = REG_DWORD;
    v.dword = d;
    return v;
}
RegValue RegValue::binary(std::string b, std::uint32_t type)
{
    RegValue v;
    v.type = type;
    v.bytes = std::move(b);
    return v;
}

namespace {

// ---- one hive in memory ---------------------------------------------------

struct Key
{
    // Full path from the hive's root, without a backslash at either end and in the letter case it
    // was first written with.
    std::string path;
    // Kept in file order; a new value goes to the end. The empty name is the unnamed value.
    // Searches take the first name that matches.
    std::vector<std::pair<std::string, RegValue>> values;
};

struct HiveData
{
    std::vector<Key> keys;
};

// Unicode case folding, so names outside ASCII compare ignoring case as well. Used for comparison
// alone; the stored spelling is not changed.
QString fold(const std::string& s)
{
    return QString::fromStdString(s).toCaseFolded();
}

bool sameName(const std::string& a, const std::string& b)
{
    return fold(a) == fold(b);
}

// Strips backslashes at both ends and leaves inner ones: "\A\B\" becomes "A\B". Callers pass paths
// through here before a search, since findKey and hasKey compare the full spelling and would miss
// a key over one stray backslash.
std::string normaliseKey(const std::string& key)
{
    std::string k = key;
    while (!k.empty() && k.front() == '\\')
        k.erase(k.begin());
    while (!k.empty() && k.back() == '\\')
        k.pop_back();
    return k;
}

// Finds a key with an entry of its own; a parent known just through its sub-keys gives null,
// unlike in hasKey. The pointer goes into h.keys and is invalid once a key is added or erased.
Key* findKey(HiveData& h, const std::string& path)
{
    for (auto& k : h.keys)
        if (sameName(k.path, path))
            return &k;
    return nullptr;
}

// A key exists when it was created or a key below it was.
bool hasKey(const HiveData& h, const std::string& path)
{
    const QString want = fold(path);
    // The added backslash limits the match to whole path parts: "A\B" is found through "A\B\C" but
    // not through "A\BC".
    const QString prefix = want + QLatin1Char('\\');
    for (const auto& k : h.keys) {
        const QString f = fold(k.path);
        if (f == want || f.startsWith(prefix))
            return true;
    }
    return false;
}

// ---- file form ------------------------------------------------------------
// [key path]
// "name"="text"            REG_SZ         ("@" is the unnamed value)
// "name"=expand:"text"     REG_EXPAND_SZ
// "name"=multi:"a","b"     REG_MULTI_SZ
// "name"=dword:0000000a    REG_DWORD
// "name"=hex(3):01,02      any other type

std::string quote(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        // Line breaks must be escaped because load reads one value per line; a raw one would cut
        // the value in two.
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// Reads a quoted text at `pos`; advances past it.
bool unquote(const std::string& line, std::size_t& pos, std::string& out)
{
    // False means there was no opening or no closing quote. In the second case `out` holds the
    // part read so far and must not be used.
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"')
            return true;
        if (c == '\\' && pos < line.size()) {
            char e = line[pos++];
            // A character other than r, n or 0 stands for itself, which covers the escaped quote
            // and backslash. Pairs are taken from the left, so a, backslash, backslash, n reads as
            // a, one backslash and a plain n, not as a line break.
            out += e == 'r' ? '\r' : e == 'n' ? '\n' : e == '0' ? '\0' : e;
        } else {
            out += c;
        }
    }
    return false;
}

std::string hexBytes(const std::string& b)
{
    std::string out;
    // Room for a comma, two digits and the terminator.
    char buf[4];
    for (std::size_t i = 0; i < b.size(); ++i) {
        // The cast to unsigned char keeps bytes from 0x80 up at two digits; a negative char would
        // widen to eight digits, such as ffffff80, and be cut by the buffer.
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x",
                      unsigned(static_cast<unsigned char>(b[i])));
        out += buf;
    }
    return out;
}

// The exact counterpart of parseData; a form changed here must be changed there too, or stored
// values no longer read back with their type.
std::string valueData(const RegValue& v)
{
    switch (v.type) {
    case REG_SZ:
        return quote(v.text);
    case REG_EXPAND_SZ:
        return "expand:" + quote(v.text);
    case REG_MULTI_SZ: {
        // An empty list gives a bare "multi:" while a list of one empty string gives multi:"", so
        // the two stay distinct when read back.
        std::string out = "multi:";
        for (std::size_t i = 0; i < v.strings.size(); ++i)
            out += (i ? "," : "") + quote(v.strings[i]);
        return out;
    }
    case REG_DWORD: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", unsigned(v.dword));
        return buf;
    }
    // The type number is written in decimal, so types without a name in RegType keep their number
    // through the file.
    default:
        return "hex(" + std::to_string(v.type) + "):" + hexBytes(v.bytes);
    }
}

// Gives nullopt for an unknown form or a broken quote. The number conversions throw when they find
// no digits, so the caller has to catch. `pos` is a copy, and the caller passes at most the line's
// length.
std::optional<RegValue> parseData(const std::string& line, std::size_t pos)
{
    // Moves `pos` past the word when it matches and leaves it alone otherwise, which lets the
    // tests below follow one another.
    auto startsAt = [&](const char* word) {
        const std::string w(word);
        if (line.compare(pos, w.size(), w) != 0)
            return false;
        pos += w.size();
        return true;
    };
    std::string s;
    if (pos < line.size() && line[pos] == '"') {
        if (!unquote(line, pos, s))
            return std::nullopt;
        return RegValue::sz(s);
    }
    if (startsAt("expand:")) {
        if (!unquote(line, pos, s))
            return std::nullopt;
        return RegValue::expandSz(s);
    }
    if (startsAt("multi:")) {
        std::vector<std::string> list;
        // Each round reads a quoted string or gives up, so the loop ends. Nothing after "multi:"
        // yields an empty list.
        while (pos < line.size()) {
            if (!unquote(line, pos, s))
                return std::nullopt;
            list.push_back(s);
            if (pos < line.size() && line[pos] == ',')
                ++pos;
        }
        return RegValue::multiSz(list);
    }
    if (startsAt("dword:"))
        return RegValue::dwordValue(std::uint32_t(std::stoul(line.substr(pos), nullptr, 16)));
    if (startsAt("hex(")) {
        const auto close = line.find("):", pos);
        if (close == std::string::npos)
            return std::nullopt;
        const auto type = std::uint32_t(std::stoul(line.substr(pos, close - pos)));
        pos = close + 2;
        std::string bytes;
        // Two digits are taken and three characters passed, the third being the comma. For "01,02"
        // the offsets are 0 and 3; at 6 the line has ended.
        while (pos + 1 < line.size()) {
            bytes += char(std::stoi(line.substr(pos, 2), nullptr, 16));
            pos += 3;
        }
        return RegValue::binary(bytes, type);
    }
    return std::nullopt;
}

// A hive without a file reads as empty, which is how the first write starts one.
HiveData load(Hive hive)
{
    HiveData h;
    QFile f(QString::fromStdString(hiveFile(hive)));
    if (!f.open(QIODevice::ReadOnly))
        return h;
    // Points into h.keys, which may move when it grows; it is set again right after each
    // push_back, so it does not go stale.
    Key* current = nullptr;
    while (!f.atEnd()) {
        std::string line = f.readLine().toStdString();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // Comment lines are not kept in HiveData, so the next save drops them from the file.
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // Takes the last bracket, so a key path may contain one: "[A]B]" gives "A]B". Without
            // a closing bracket the rest of the line is the path.
            const auto close = line.rfind(']');
            const std::string path = normaliseKey(
                line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // A path that appears twice in the file, even in another letter case, continues the
            // first entry instead of making a second one.
            current = findKey(h, path);
            if (!current) {
                h.keys.push_back({path, {}});
                current = &h.keys.back();
            }
            continue;
        }
        if (!current)
            continue;
        std::size_t pos = 0;
        std::string name;
        // The name stays empty here, matching save, which writes an empty name as @.
        if (line[0] == '@') {
            pos = 1;
        } else if (!unquote(line, pos, name)) {
            continue;
        }
        if (pos >= line.size() || line[pos] != '=')
            continue;
        try {
            if (auto v = parseData(line, pos + 1))
                current->values.emplace_back(name, *v);
        } catch (const std::exception&) {
            // A damaged line is skipped; the rest of the hive still reads.
        }
    }
    return h;
}

long save(Hive hive, const HiveData& h)
{
    const QString path = QString::fromStdString(hiveFile(hive));
    // The result is not needed: if the folder could not be made, the open below fails and reports
    // it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return ERROR_ACCESS_DENIED;
    std::string out =
        hive == Hive::CurrentUser ? "; HKEY_CURRENT_USER\n" : "; HKEY_LOCAL_MACHINE\n";
    for (const auto& k : h.keys) {
        out += "\n[" + k.path + "]\n";
        for (const auto& [name, v] : k.values)
            out += (name.empty() ? std::string("@") : quote(name)) + "=" + valueData(v) + "\n";
    }
    f.write(out.data(), qint64(out.size()));
    // QSaveFile replaces the old file at commit. An earlier write error makes commit fail too, and
    // the old file then stays as it was.
    return f.commit() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The hive's file can be written when it, or the folder it would be made
// in, is writable.
bool writable(Hive hive)
{
    const QFileInfo file(QString::fromStdString(hiveFile(hive)));
    if (file.exists())
        return file.isWritable();
    QString dir = file.absolutePath();
    // Climbs to the nearest folder that exists, because save makes the missing ones below it. With
    // /a/b/c wanted and just /a present, /a decides.
    while (!QFileInfo(dir).exists()) {
        const int cut = dir.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0)
            return false;
        dir = dir.left(cut);
    }
    const QFileInfo info(dir);
    // The nearest existing path may be a plain file, under which no folder can be made.
    return info.isDir() && info.isWritable();
}

// One hook for both hives, called with the normalised key path before the hive is loaded or
// changed for that value. Empty means no hook.
WriteFault g_fault;

} // namespace

std::string hiveFile(Hive hive)
{
    const Folders f = folders();
    return hive == Hive::CurrentUser ? f.user + "/HKEY_CURRENT_USER.reg"
                                     : f.system + "/HKEY_LOCAL_MACHINE.reg";
}

bool keyExists(Hive hive, const std::string& key)
{
    return hasKey(load(hive), normaliseKey(key));
}

// A missing key and a missing value both give nullopt; ask keyExists to tell them apart. The
// result is a copy, as the loaded hive ends with the call.
std::optional<RegValue> queryValue(Hive hive, const std::string& key, const std::string& name)
{
    HiveData h = load(hive);
    if (Key* k = findKey(h, normaliseKey(key)))
        for (auto& [n, v] : k->values)
            if (sameName(n, name))
                return v;
    return std::nullopt;
}

std::vector<std::string> valueNames(Hive hive, const std::string& key)
{
    std::vector<std::string> out;
    HiveData h = load(hive);
    if (Key* k = findKey(h, normaliseKey(key)))
        for (auto& [n, v] : k->values)
            out.push_back(n);
    return out;
}

// Access is tested first, so even an existing key is refused in a hive that cannot be written;
// writeText relies on this to choose its hive. A key known just through sub-keys gets an entry of
// its own.
long createKey(Hive hive, const std::string& key)
{
    if (!writable(hive))
        return ERROR_ACCESS_DENIED;
    HiveData h = load(hive);
    const std::string path = normaliseKey(key);
    if (findKey(h, path))
        return ERROR_SUCCESS;
    h.keys.push_back({path, {}});
    return save(hive, h);
}

long setValue(Hive hive, const std::string& key, const std::string& name, const RegValue& value)
{
    if (!writable(hive))
        return ERROR_ACCESS_DENIED;
    const std::string path = normaliseKey(key);
    // Runs before the load, so a refused value leaves the file untouched and creates no key.
    if (g_fault)
        if (long status = g_fault(hive, path, name))
            return status;
    HiveData h = load(hive);
    Key* k = findKey(h, path);
    if (!k) {
        h.keys.push_back({path, {}});
        k = &h.keys.back();
    }
    auto it = std::find_if(k->values.begin(), k->values.end(),
                           [&](const auto& nv) { return sameName(nv.first, name); });
    // Replacing keeps the value's place and the spelling of its name: setting "WIDTH" over "Width"
    // leaves "Width". The file is written even when the data is the same.
    if (it != k->values.end())
        it->second = value;
    else
        k->values.emplace_back(name, value);
    return save(hive, h);
}

long setValues(Hive hive, const std::vector<ValueWrite>& values)
{
    if (!writable(hive))
        return ERROR_ACCESS_DENIED;
    HiveData h = load(hive);
    long status = ERROR_SUCCESS;
    bool changed = false;
    for (const ValueWrite& w : values) {
        const std::string path = normaliseKey(w.key);
        if (g_fault)
            if (long fault = g_fault(hive, path, w.name)) {
                // The first failure is the one reported: faults 5 and then 2 give 5.
                if (status == ERROR_SUCCESS)
                    status = fault;
                continue;
            }
        // Looked up again for each value, since adding a key can move the others and make an
        // earlier pointer invalid.
        Key* k = findKey(h, path);
        if (!k) {
            h.keys.push_back({path, {}});
            k = &h.keys.back();
        }
        auto it = std::find_if(k->values.begin(), k->values.end(),
                               [&](const auto& nv) { return sameName(nv.first, w.name); });
        // A key just added has no values, so it takes this branch and sets `changed`; a new key
        // therefore cannot be lost by skipping the save.
        if (it == k->values.end())
            k->values.emplace_back(w.name, w.value);
        else if (it->second == w.value)
            continue;
        else
            it->second = w.value;
        changed = true;
    }
    // A failed writing is reported just when no value failed before it.
    if (changed)
        if (const long saved = save(hive, h); saved != ERROR_SUCCESS && status == ERROR_SUCCESS)
            status = saved;
    return status;
}

long deleteValue(Hive hive, const std::string& key, const std::string& name)
{
    HiveData h = load(hive);
    Key* k = findKey(h, normaliseKey(key));
    if (!k)
        return ERROR_FILE_NOT_FOUND;
    auto it = std::find_if(k->values.begin(), k->values.end(),
                           [&](const auto& nv) { return sameName(nv.first, name); });
    if (it == k->values.end())
        return ERROR_FILE_NOT_FOUND;
    // The key stays, even with no values left, and so still hides the machine's key in keyHive.
    k->values.erase(it);
    return save(hive, h);
}

long deleteKey(Hive hive, const std::string& key)
{
    HiveData h = load(hive);
    const std::string path = normaliseKey(key);
    // Uses hasKey, so a parent that has no entry of its own can be deleted along with its
    // sub-keys.
    if (!hasKey(h, path))
        return ERROR_FILE_NOT_FOUND;
    const QString want = fold(path);
    const QString prefix = want + QLatin1Char('\\');
    std::erase_if(h.keys, [&](const Key& k) {
        const QString f = fold(k.path);
        return f == want || f.startsWith(prefix);
    });
    return save(hive, h);
}

// For display and text reading, not for the file: the type is lost, and valueData writes the form
// that can be parsed back. DWORD 10 gives "0000000A", the byte 0xAB gives "AB " with its blank.
std::string renderValue(const RegValue& v)
{
    switch (v.type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        return v.text;
    case REG_MULTI_SZ: {
        std::string out;
        for (const auto& s : v.strings)
            out += s + "\r\n";
        return out;
    }
    case REG_DWORD: {
        char buf[12];
        std::snprintf(buf, sizeof buf, "%08X", unsigned(v.dword));
        return buf;
    }
    default: {
        std::string out;
        char buf[4];
        for (unsigned char c : v.bytes) {
            std::snprintf(buf, sizeof buf, "%02X ", unsigned(c));
            out += buf;
        }
        return out;
    }
    }
}

std::optional<Hive> keyHive(const std::string& key)
{
    if (keyExists(Hive::CurrentUser, key))
        return Hive::CurrentUser;
    if (keyExists(Hive::LocalMachine, key))
        return Hive::LocalMachine;
    return std::nullopt;
}

// The hive is chosen by the key alone. When the user's key lacks the value the result is "", even
// if the machine's key has it.
std::string readText(const std::string& key, const std::string& name)
{
    const auto hive = keyHive(key);
    if (!hive)
        return {};
    const auto v = queryValue(*hive, key, name);
    return v ? renderValue(*v) : std::string{};
}

long writeText(const std::string& key, const std::string& name, const std::string& text)
{
    Hive hive = Hive::CurrentUser;
    long status = createKey(hive, key);
    // Falls back when the key cannot be created, not when the value fails: an error from setValue
    // below is returned as it is, and the key created here remains.
    if (status != ERROR_SUCCESS) {
        hive = Hive::LocalMachine;
        status = createKey(hive, key);
        if (status != ERROR_SUCCESS)
            return status;
    }
    return setValue(hive, key, name, RegValue::sz(text));
}

void setWriteFault(WriteFault fault)
{
    g_fault = std::move(fault);
}

} // namespace settings
