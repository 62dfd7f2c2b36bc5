#include "ARExportPDFFix.h"

#include "ReplacementFonts.h"
#include "files/FileReplace.h"
#include "text/Cp932.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::string;
using View = std::string_view;

constexpr long kMaxNumber = 99999999; // well beyond any object number or count we meet

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal number at `pos`; fails on no digits or an absurd value.
bool readNumber(View s, std::size_t& pos, long& out)
{
    std::size_t p = pos;
    long v = 0;
    while (p < s.size() && isDigit(s[p])) {
        v = v * 10 + (s[p] - '0');
        if (v > kMaxNumber)
            return false;
        ++p;
    }
    if (p == pos)
        return false;
    pos = p;
    out = v;
    return true;
}

bool startsWithAt(View s, std::size_t pos, View what)
{
    return pos <= s.size() && s.substr(pos, what.size()) == what;
}

// The input as the report engine's export lays it out: objects 1 to N-1 in
// ascending order, each running up to the next one, the last up to the table.
struct Layout
{
    View file;
    long xrefOffset = 0;
    std::vector<long> offsets; // offsets[i] for object i (1..N-1); offsets[N] = table

    long count() const { return long(offsets.size()) - 1; } // N
    View object(long i) const { return file.substr(offsets[i], offsets[i + 1] - offsets[i]); }
    // Whether `what` stands in the byte before object i or its first 50 bytes.
    bool inHead(long i, View what) const
    {
        const long from = std::max(0L, offsets[i] - 1);
        return file.substr(from, offsets[i] + 50 - from).find(what) != View::npos;
    }
};

std::optional<long> readStartXref(View file)
{
    const View tail = file.substr(file.size() - std::min<std::size_t>(31, file.size()));
    const std::size_t at = tail.find("startxref\r\n");
    if (at == View::npos)
        return std::nullopt;
    std::size_t p = at + 11;
    long v;
    if (!readNumber(tail, p, v) || !startsWithAt(tail, p, "\r\n"))
        return std::nullopt;
    return v;
}

bool readXref(View file, long xref, Layout& out)
{
    if (xref < 9 || std::size_t(xref) >= file.size())
        return false;
    std::size_t p = xref;
    if (!startsWithAt(file, p, "xref\r\n0 "))
        return false;
    p += 8;
    long n;
    if (!readNumber(file, p, n) || n < 2 || !startsWithAt(file, p, "\r\n"))
        return false;
    p += 2;
    // Entry 0, then N-1 entries of exactly 20 bytes.
    if (!startsWithAt(file, p + 10, " 65535 f\r\n"))
        return false;
    p += 20;
    if (file.size() - p < std::size_t(n - 1) * 20)
        return false;
    out.file = file;
    out.xrefOffset = xref;
    out.offsets.assign(n + 1, 0);
    for (long i = 1; i < n; ++i, p += 20) {
        const View e = file.substr(p, 20);
        if (!std::all_of(e.begin(), e.begin() + 10, isDigit) || e.substr(10) != View(" 00000 n\r\n"))
            return false;
        std::size_t q = 0;
        long off;
        if (!readNumber(e, q, off))
            return false;
        out.offsets[i] = off;
    }
    out.offsets[n] = xref;
    // Ascending objects, each opening with its own number.
    for (long i = 1; i < n; ++i) {
        if (out.offsets[i] < 9 || out.offsets[i] >= out.offsets[i + 1])
            return false;
        const std::string head = std::to_string(i) + " 0 obj";
        if (!startsWithAt(file, out.offsets[i], head) || out.offsets[i] + long(head.size()) > out.offsets[i + 1])
            return false;
    }
    return true;
}

// References "N 0 R" in the dictionary part of an object (stream data is
// never looked at): the position of N and N itself.
struct Ref
{
    std::size_t pos;
    std::size_t len;
    long number;
};

std::vector<Ref> references(View obj)
{
    // Stop at the stream keyword that follows a dictionary.
    std::size_t end = obj.size();
    for (std::size_t s = obj.find("stream"); s != View::npos; s = obj.find("stream", s + 1)) {
        std::size_t b = s;
        while (b > 0 && (obj[b - 1] == ' ' || obj[b - 1] == '\r' || obj[b - 1] == '\n'))
            --b;
        if (b > 0 && obj[b - 1] == '>' && (s + 6 == obj.size() || obj[s + 6] == '\r' || obj[s + 6] == '\n')) {
            end = s;
            break;
        }
    }
    std::vector<Ref> refs;
    const View d = obj.substr(0, end);
    for (std::size_t r = d.find(" 0 R"); r != View::npos; r = d.find(" 0 R", r + 1)) {
        const std::size_t after = r + 4;
        if (after < d.size() && std::isalnum(static_cast<unsigned char>(d[after])))
            continue;
        std::size_t b = r;
        while (b > 0 && isDigit(d[b - 1]))
            --b;
        if (b == r || r - b > 8)
            continue;
        std::size_t p = b;
        long n;
        if (readNumber(d, p, n))
            refs.push_back({b, r - b, n});
    }
    return refs;
}

// Parses "<digits> 0 R" at pos (after optional blanks).
bool readRefAt(View s, std::size_t pos, long& number, std::size_t* numberPos = nullptr)
{
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    const std::size_t start = pos;
    if (!readNumber(s, pos, number) || !startsWithAt(s, pos, " 0 R"))
        return false;
    if (numberPos)
        *numberPos = start;
    return true;
}

// What the rewrite will do: new numbers, the replacement objects and the
// patched texts of the page tree and the pages.
struct Plan
{
    std::vector<long> newNumber;                   // by old number; 0: dropped descriptor
    std::vector<std::array<std::string, 3>> fonts; // replacement objects, by font
    std::vector<long> fontOfObject;                // by old number: index into fonts, or -1
    std::vector<std::optional<std::string>> patched; // by old number: patched object text
    long highest = 0;                              // highest new number
};

// Replaces the references at the given positions in one pass, so a number
// already patched is never patched again.
std::string patch(View obj, std::vector<Ref> refs, const std::vector<long>& newNumber)
{
    std::sort(refs.begin(), refs.end(), [](const Ref& a, const Ref& b) { return a.pos < b.pos; });
    std::string out;
    std::size_t at = 0;
    for (const Ref& r : refs) {
        out.append(obj.substr(at, r.pos - at));
        out += std::to_string(newNumber[r.number]);
        at = r.pos + r.len;
    }
    out.append(obj.substr(at));
    return out;
}

// A reference left as it stands must still name the same object.
bool unchanged(const Plan& plan, long count, long number)
{
    return number <= 0 || number >= count || plan.newNumber[number] == number;
}

std::optional<Plan> makePlan(const Layout& in, const std::string& defaultFace)
{
    const long n = in.count();
    Plan plan;
    plan.newNumber.assign(n, 0);
    plan.fontOfObject.assign(n, -1);
    plan.patched.resize(n);

    if (in.object(1).find("/Type /Catalog") == View::npos)
        return std::nullopt;

    // Numbering and replacement objects.
    long next = 0;
    for (long i = 1; i < n; ++i) {
        if (!in.inHead(i, "/Subtype /TrueType")) {
            plan.newNumber[i] = ++next;
            continue;
        }
        const View obj = in.object(i);
        const std::size_t b = obj.find("/BaseFont /");
        const std::size_t e = b == View::npos ? b : obj.find("\r\n", b);
        if (e == View::npos || i + 1 >= n || in.inHead(i + 1, "/Subtype /TrueType")
            || in.object(i + 1).find("/Type /FontDescriptor") == View::npos)
            return std::nullopt;
        const View raw = obj.substr(b + 11, e - b - 11);
        const std::size_t comma = raw.find(',');
        const std::string face = text::fromCp932(raw.substr(0, comma));
        const std::string suffix(comma == View::npos ? View() : raw.substr(comma));
        const long k = next + 1;
        // A character map the font names is carried over when it stands
        // before the fonts, where its number stays as it is.
        long toUnicode = 0;
        if (const std::size_t t = obj.find("/ToUnicode "); t != View::npos) {
            long ref;
            if (readRefAt(obj, t + 11, ref) && ref > 0 && ref < i && plan.newNumber[ref] == ref
                && plan.fontOfObject[ref] < 0)
                toUnicode = ref;
        }
        auto objs = ReplacementFonts::objects(ReplacementFonts::choose(face, defaultFace), k,
                                              long(plan.fonts.size()), suffix, toUnicode);
        for (const auto& o : objs)
            if (o.size() > ReplacementFonts::kMaxObjectBytes)
                return std::nullopt;
        plan.fontOfObject[i] = long(plan.fonts.size());
        plan.fonts.push_back(std::move(objs));
        plan.newNumber[i] = k;
        next += 3;
        ++i; // its descriptor is replaced with it
    }
    plan.highest = next;

    // The page tree and its pages.
    long tree = 0;
    for (long i = 1; i < n && !tree; ++i)
        if (plan.newNumber[i] && plan.fontOfObject[i] < 0 && in.inHead(i, "/Type /Pages"))
            tree = i;
    if (!tree)
        return std::nullopt;
    const View treeText = in.object(tree);
    std::size_t p = treeText.find("/Count ");
    long pageCount;
    if (p == View::npos || !(p += 7, readNumber(treeText, p, pageCount)) || !startsWithAt(treeText, p, "\r\n"))
        return std::nullopt;
    p = treeText.find("/Kids [");
    if (p == View::npos && pageCount > 0)
        return std::nullopt;
    std::vector<Ref> kidRefs;
    std::set<long> pages;
    p = p == View::npos ? treeText.size() : p + 7;
    for (long k = 0; k < pageCount; ++k) {
        while (p < treeText.size() && (treeText[p] == ' ' || treeText[p] == '\r' || treeText[p] == '\n'))
            ++p;
        long kid;
        std::size_t at;
        if (!readRefAt(treeText, p, kid, &at) || kid <= 0 || kid >= n || kid == tree || !plan.newNumber[kid]
            || plan.fontOfObject[kid] >= 0)
            return std::nullopt;
        p = at;
        readNumber(treeText, p, kid);
        p += 4;
        kidRefs.push_back({at, p - 4 - at, kid});
        pages.insert(kid);
    }
    for (const Ref& r : references(treeText)) {
        const bool isKid = std::any_of(kidRefs.begin(), kidRefs.end(), [&](const Ref& k) { return k.pos == r.pos; });
        if (!isKid && !unchanged(plan, n, r.number))
            return std::nullopt;
    }
    plan.patched[tree] = patch(treeText, kidRefs, plan.newNumber);

    long highestImage = 1;
    for (long i = 1; i < n; ++i) {
        if (plan.fontOfObject[i] >= 0 || !plan.newNumber[i] || i == tree)
            continue;
        const View obj = in.object(i);
        if (!pages.count(i)) {
            // Anything else is copied as it stands, so its references must not move.
            for (const Ref& r : references(obj))
                if (!unchanged(plan, n, r.number))
                    return std::nullopt;
            continue;
        }
        std::set<long> collect;
        auto take = [&](std::size_t at) {
            long ref;
            if (!readRefAt(obj, at, ref))
                return false;
            collect.insert(ref);
            return true;
        };
        const std::size_t fonts = obj.find("/Resources << /Font <<");
        if (fonts != View::npos) {
            for (long j = 1;; ++j) {
                const std::string key = "/F" + std::to_string(j) + " ";
                const std::size_t at = obj.find(key, fonts);
                if (at == View::npos)
                    break;
                if (!take(at + key.size()))
                    return std::nullopt;
            }
        }
        for (long k = 1;; ++k) {
            const std::string key = "\r\n/im" + std::to_string(k) + " ";
            const std::size_t at = obj.find(key);
            if (at == View::npos) {
                if (k > highestImage)
                    break;
                continue;
            }
            // Each image is an object of its own, so no name can count past them.
            if (k >= n || !take(at + key.size()))
                return std::nullopt;
            highestImage = std::max(highestImage, k);
        }
        const std::size_t contents = obj.find("/Contents ");
        if (contents != View::npos && !take(contents + 10))
            return std::nullopt;

        std::vector<Ref> patchRefs;
        for (const Ref& r : references(obj)) {
            const bool preceded = r.pos > 0 && obj[r.pos - 1] == ' ';
            if (preceded && collect.count(r.number) && r.number > 0 && r.number < n && plan.newNumber[r.number])
                patchRefs.push_back(r);
            else if (!unchanged(plan, n, r.number))
                return std::nullopt; // a reference the patch would leave stale
        }
        plan.patched[i] = patch(obj, patchRefs, plan.newNumber);
    }
    return plan;
}

std::string tenDigits(long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%010ld", v);
    return buf;
}

std::string write(const Layout& in, const Plan& plan)
{
    std::string out = "%PDF-1.2\r\n";
    out.reserve(in.file.size() + plan.fonts.size() * 6000 + 64);
    std::vector<long> offsets(plan.highest + 1, 0);
    for (long i = 1; i < in.count(); ++i) {
        const long k = plan.newNumber[i];
        if (!k)
            continue;
        if (plan.fontOfObject[i] >= 0) {
            const auto& objs = plan.fonts[plan.fontOfObject[i]];
            for (int t = 0; t < 3; ++t) {
                offsets[k + t] = long(out.size());
                out += std::to_string(k + t);
                out += objs[t];
            }
            continue;
        }
        offsets[k] = long(out.size());
        out += std::to_string(k);
        const View body = plan.patched[i] ? View(*plan.patched[i]) : in.object(i);
        out.append(body.substr(std::to_string(i).size()));
    }
    const long xref = long(out.size());
    const long m = plan.highest + 1;
    out += "xref\r\n0 " + std::to_string(m) + "\r\n0000000000 65535 f\r\n";
    for (long k = 1; k < m; ++k)
        out += tenDigits(offsets[k]) + " 00000 n\r\n";
    out += "trailer\r\n<<\r\n/Size " + std::to_string(m) + "\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n"
        + std::to_string(xref) + "\r\n%%EOF\r\n";
    return out;
}

bool readWholeFile(const std::string& path, std::string& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    out.clear();
    if (ok)
        out.reserve(std::size_t(st.st_size));
    char buf[1 << 16];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        out.append(buf, std::size_t(n));
    }
    ::close(fd);
    return ok;
}

} // namespace

std::string ARExportPDFFix::Version() const { return "1.4"; }

long ARExportPDFFix::ExportFix(std::string& FileName, const std::string& DefaultFont)
{
    m_lastError = 0;
    if (!FileName.empty() && (FileName.back() == '\\' || FileName.back() == '/'))
        FileName.pop_back();
    std::string bytes;
    if (FileName.empty() || !readWholeFile(FileName, bytes))
        return -1;

    // A file not in the export's layout is left exactly as it is.
    if (bytes.compare(0, 5, "%PDF-") != 0)
        return 0;
    const auto xref = readStartXref(bytes);
    Layout in;
    if (!xref || !readXref(bytes, *xref, in))
        return 0;
    const auto plan = makePlan(in, DefaultFont);
    if (!plan)
        return 0;
    // Beside the file and renamed over it, so the file is either the old one
    // or the whole new one; no temporary file survives a failure.
    m_lastError = files::writeWholeFile(FileName, write(in, *plan));
    return 0;
}
