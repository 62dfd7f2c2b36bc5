// The Jet functions that the program's SQL texts call, as SQLite functions.
// Text positions count characters (UTF-8 code points), as Jet counts them.

#include "ado/DateText.h"
#include "ado/Jet.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <string>
#include <string_view>

namespace ado::jet {

std::string numberText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

namespace {

std::string textOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    case SQLITE_NULL: return {};
    default:
        return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                           static_cast<size_t>(sqlite3_value_bytes(v)));
    }
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

void resultText(sqlite3_context* ctx, const std::string& s)
{
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    if (d == std::trunc(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

void mismatch(sqlite3_context* ctx, const char* what)
{
    sqlite3_result_error(ctx, what, -1);
    sqlite3_result_error_code(ctx, SQLITE_MISMATCH);
}

// Byte offsets of the code points of a UTF-8 text.
std::vector<size_t> charStarts(const std::string& s)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

std::string charSlice(const std::string& s, long long from, long long count)
{
    auto starts = charStarts(s);
    const long long n = static_cast<long long>(starts.size());
    if (from >= n || count <= 0)
        return {};
    const long long to = std::min(n, from + count);
    const size_t b = starts[static_cast<size_t>(from)];
    const size_t e = to >= n ? s.size() : starts[static_cast<size_t>(to)];
    return s.substr(b, e - b);
}

// A number from a value: numbers as they are, texts when they read wholly as
// a number (blanks around allowed).
bool toNumber(sqlite3_value* v, double& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: out = static_cast<double>(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
        std::string s = textOf(v);
        size_t b = s.find_first_not_of(' ');
        size_t e = s.find_last_not_of(' ');
        if (b == std::string::npos)
            return false;
        const char* first = s.data() + b;
        const char* last = s.data() + e + 1;
        if (*first == '+')
            ++first;
        auto res = std::from_chars(first, last, out);
        return res.ec == std::errc() && res.ptr == last;
    }
    default: return false;
    }
}

double bankersRound(double d)
{
    double r = std::nearbyint(d); // default rounding mode: half to even
    return r;
}

void fnCat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    bool allNull = true;
    std::string s;
    for (int i = 0; i < argc; ++i) {
        if (!isNull(argv[i]))
            allNull = false;
        s += textOf(argv[i]);
    }
    if (allNull)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, s);
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (!isNull(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const long long start = sqlite3_value_int64(argv[1]);
    if (start < 1)
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    const long long len = argc > 2 ? sqlite3_value_int64(argv[2]) : (1LL << 40);
    if (len < 0)
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    resultText(ctx, charSlice(textOf(argv[0]), start - 1, len));
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, charSlice(textOf(argv[0]), 0, sqlite3_value_int64(argv[1])));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    std::string s = textOf(argv[0]);
    const long long n = static_cast<long long>(charStarts(s).size());
    const long long k = std::min(n, sqlite3_value_int64(argv[1]));
    resultText(ctx, charSlice(s, n - k, k));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(charStarts(textOf(argv[0])).size()));
}

template <bool Left, bool Right>
void fnTrim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    std::string s = textOf(argv[0]);
    size_t b = Left ? s.find_first_not_of(' ') : 0;
    if (b == std::string::npos)
        return resultText(ctx, {});
    size_t e = Right ? s.find_last_not_of(' ') + 1 : s.size();
    resultText(ctx, s.substr(b, e - b));
}

template <long long Min, long long Max>
void fnCInteger(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    double d;
    if (!toNumber(argv[0], d))
        return mismatch(ctx, "Type mismatch");
    d = bankersRound(d);
    if (d < Min || d > Max)
        return sqlite3_result_error(ctx, "Overflow", -1);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    double d;
    if (!toNumber(argv[0], d))
        return mismatch(ctx, "Type mismatch");
    sqlite3_result_double(ctx, d);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    resultText(ctx, textOf(argv[0]));
}

// Val: the number at the start of the text, blanks ignored; 0 when none.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    double d;
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT && toNumber(argv[0], d))
        return sqlite3_result_double(ctx, d);
    std::string s;
    for (char c : textOf(argv[0]))
        if (c != ' ' && c != '\t')
            s += c;
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+'))
            ++j;
        if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            i = j;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
        }
    }
    d = 0;
    const char* first = s.data();
    if (i > 0 && s[0] == '+')
        ++first;
    std::from_chars(first, s.data() + i, d);
    sqlite3_result_double(ctx, d);
}

template <bool Floor>
void fnIntFix(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    double d;
    if (!toNumber(argv[0], d))
        return mismatch(ctx, "Type mismatch");
    resultNumber(ctx, Floor ? std::floor(d) : std::trunc(d));
}

template <bool Up>
void fnCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    std::string s = textOf(argv[0]);
    for (char& c : s)
        c = static_cast<char>(Up ? std::toupper(static_cast<unsigned char>(c))
                                 : std::tolower(static_cast<unsigned char>(c)));
    resultText(ctx, s);
}

void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    int a = 0;
    long long start = 1;
    if (argc == 3) {
        start = sqlite3_value_int64(argv[0]);
        a = 1;
    }
    if (isNull(argv[a]) || isNull(argv[a + 1]))
        return sqlite3_result_null(ctx);
    std::string s = textOf(argv[a]), f = textOf(argv[a + 1]);
    auto starts = charStarts(s);
    if (start < 1)
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    if (static_cast<size_t>(start - 1) > starts.size())
        return sqlite3_result_int(ctx, 0);
    size_t from = static_cast<size_t>(start - 1) == starts.size() ? s.size() : starts[start - 1];
    size_t pos = s.find(f, from);
    if (pos == std::string::npos)
        return sqlite3_result_int(ctx, 0);
    long long idx = 0;
    while (idx < static_cast<long long>(starts.size()) && starts[idx] < pos)
        ++idx;
    sqlite3_result_int64(ctx, idx + 1);
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, isNull(argv[0]) ? -1 : 0);
}

double nowSerial(bool dateOnly)
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    double d = dateSerial(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    if (!dateOnly)
        d += (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
    return d;
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, formatDbDate(nowSerial(false))); }
void fnDate(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, formatDbDate(nowSerial(true))); }

void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    double d;
    if (!toNumber(argv[0], d))
        return mismatch(ctx, "Type mismatch");
    resultText(ctx, (d >= 0 ? " " : "") + numberText(d));
}

// Format with the number patterns ("0", "#", ".", ",") and the date
// patterns (yyyy, mm, dd, hh, nn, ss) the program's SQL uses.
void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const std::string fmt = argc > 1 ? textOf(argv[1]) : std::string();
    double d;
    const bool numeric = toNumber(argv[0], d);
    const bool datePattern = fmt.find_first_of("yYdD") != std::string::npos;
    if (datePattern || (!numeric && !fmt.empty())) {
        std::optional<double> serial = numeric && sqlite3_value_type(argv[0]) != SQLITE_TEXT
                                           ? std::optional<double>(d)
                                           : parseDbDate(textOf(argv[0]));
        if (!serial)
            return resultText(ctx, textOf(argv[0]));
        const std::string db = formatDbDate(*serial); // YYYY-MM-DD HH:MM:SS
        std::string out;
        for (size_t i = 0; i < fmt.size();) {
            auto run = [&](char c) {
                size_t j = i;
                while (j < fmt.size() && std::tolower(static_cast<unsigned char>(fmt[j])) == c)
                    ++j;
                return j - i;
            };
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i])));
            size_t n = (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 'n' || c == 's') ? run(c) : 0;
            if (c == 'y' && n >= 4) out += db.substr(0, 4);
            else if (c == 'y') out += db.substr(2, 2);
            else if (c == 'm') out += n >= 2 ? db.substr(5, 2) : std::to_string(std::stoi(db.substr(5, 2)));
            else if (c == 'd') out += n >= 2 ? db.substr(8, 2) : std::to_string(std::stoi(db.substr(8, 2)));
            else if (c == 'h') out += n >= 2 ? db.substr(11, 2) : std::to_string(std::stoi(db.substr(11, 2)));
            else if (c == 'n') out += db.substr(14, 2);
            else if (c == 's') out += db.substr(17, 2);
            else { out += fmt[i]; n = 1; }
            i += n;
        }
        return resultText(ctx, out);
    }
    if (!numeric)
        return resultText(ctx, textOf(argv[0]));
    if (fmt.empty())
        return resultText(ctx, numberText(d));
    const size_t dot = fmt.find('.');
    const std::string intPart = fmt.substr(0, dot);
    const std::string fracPart = dot == std::string::npos ? "" : fmt.substr(dot + 1);
    size_t fracMin = 0, fracMax = 0;
    for (char c : fracPart) {
        if (c == '0') ++fracMin, ++fracMax;
        else if (c == '#') ++fracMax;
    }
    size_t intMin = 0;
    for (char c : intPart)
        intMin += c == '0';
    const bool group = intPart.find(',') != std::string::npos;
    // Format rounds half away from zero.
    const double scale = std::pow(10.0, static_cast<double>(fracMax));
    const double r = std::round(std::fabs(d) * scale) / scale;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(fracMax), r);
    std::string s = buf;
    std::string ip = s.substr(0, s.find('.'));
    std::string fp = s.find('.') == std::string::npos ? "" : s.substr(s.find('.') + 1);
    while (fp.size() > fracMin && !fp.empty() && fp.back() == '0')
        fp.pop_back();
    if (ip == "0" && intMin == 0)
        ip.clear();
    while (ip.size() < intMin)
        ip = "0" + ip;
    if (group)
        for (int k = static_cast<int>(ip.size()) - 3; k > 0; k -= 3)
            ip.insert(static_cast<size_t>(k), ",");
    std::string out = (d < 0 && r != 0 ? "-" : "") + ip;
    if (!fp.empty() || (dot != std::string::npos && fracMin > 0))
        out += "." + fp;
    resultText(ctx, out);
}

// Storage form of a date value; a text that is no date fails the statement
// as Jet fails it with a type mismatch.
void fnDbDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return resultText(ctx, formatDbDate(sqlite3_value_double(argv[0])));
    default: {
        auto serial = parseDbDate(textOf(argv[0]));
        if (!serial)
            return mismatch(ctx, "Data type mismatch in criteria expression.");
        resultText(ctx, formatDbDate(*serial));
    }
    }
}

// Storage form of a Yes/No value: -1 or 0.
void fnYesNo(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    double d;
    if (toNumber(argv[0], d))
        return sqlite3_result_int(ctx, d != 0 ? -1 : 0);
    std::string s = textOf(argv[0]);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true" || s == "yes" || s == "on")
        return sqlite3_result_int(ctx, -1);
    if (s == "false" || s == "no" || s == "off")
        return sqlite3_result_int(ctx, 0);
    mismatch(ctx, "Data type mismatch in criteria expression.");
}

} // namespace

void registerFunctions(sqlite3* db)
{
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    struct Def
    {
        const char* name;
        int argc;
        Fn fn;
        bool deterministic;
    };
    static const Def defs[] = {
        {"jet_cat", -1, fnCat, true},
        {"jet_nz", 1, fnNz, true},
        {"jet_nz", 2, fnNz, true},
        {"jet_mid", 2, fnMid, true},
        {"jet_mid", 3, fnMid, true},
        {"jet_left", 2, fnLeft, true},
        {"jet_right", 2, fnRight, true},
        {"jet_len", 1, fnLen, true},
        {"jet_trim", 1, fnTrim<true, true>, true},
        {"jet_ltrim", 1, fnTrim<true, false>, true},
        {"jet_rtrim", 1, fnTrim<false, true>, true},
        {"jet_cint", 1, fnCInteger<-32768, 32767>, true},
        {"jet_clng", 1, fnCInteger<-2147483648LL, 2147483647LL>, true},
        {"jet_cdbl", 1, fnCDbl, true},
        {"jet_cstr", 1, fnCStr, true},
        {"jet_val", 1, fnVal, true},
        {"jet_int", 1, fnIntFix<true>, true},
        {"jet_fix", 1, fnIntFix<false>, true},
        {"jet_format", 1, fnFormat, true},
        {"jet_format", 2, fnFormat, true},
        {"jet_ucase", 1, fnCase<true>, true},
        {"jet_lcase", 1, fnCase<false>, true},
        {"jet_instr", 2, fnInStr, true},
        {"jet_instr", 3, fnInStr, true},
        {"jet_isnull", 1, fnIsNull, true},
        {"jet_now", 0, fnNow, false},
        {"jet_date", 0, fnDate, false},
        {"jet_str", 1, fnStr, true},
        {"jet_dbdate", 1, fnDbDate, true},
        {"jet_yesno", 1, fnYesNo, true},
    };
    for (const Def& d : defs)
        sqlite3_create_function_v2(db, d.name, d.argc, SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   nullptr, d.fn, nullptr, nullptr, nullptr);
}

} // namespace ado::jet
