// The Jet functions that the program's SQL texts call, as SQLite functions.
// Text positions count characters (UTF-8 code points), as Jet counts them.

#include "ado/DateText.h"
#include "ado/Jet.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Error.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace ado::jet {

// Supplies SQLite with the jet_* functions that translated Jet statements call, plus the two
// helpers that put dates and Yes/No values into their stored form. Most functions go through
// callVb, which turns the SQLite arguments into Variants, runs a VB run-time function on them and
// hands the answer to result(), so VB rules decide conversions and errors. The ones that only need
// to look at a value's type, such as jet_nz or jet_isnull, work on the SQLite values directly.
// Nothing is kept between calls. registerFunctions() ties names and argument counts to the
// functions and has to run on a connection before translated SQL uses them there.
std::string numberText(double value)
{
    // Below 1e15 a whole value fits long long exactly, so 3.0 gives "3" and negative zero gives
    // "0". The isfinite test keeps infinities and NaN away from the integer cast, which is
    // undefined for them.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the length has to come from res.ptr. 64 bytes are
    // ample for the shortest form of a double, and so the error code needs no test.
    return std::string(buf, res.ptr);
}

namespace {

// Null becomes an empty string here, so callers that must tell Null from "" test isNull() first.
// The default branch takes blobs as well as texts, by byte count, which keeps embedded zero bytes.
std::string textOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                           static_cast<size_t>(sqlite3_value_bytes(v)));
    }
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

void resultText(sqlite3_context* ctx, const std::string& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. It is needed because the
    // string is usually a local or a temporary that is gone once the function returns.
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    // Whole results go back as integers, so 4.0 reaches SQL as 4. The limit of 9e15 lies just
    // under 2^53, where doubles still hold each whole number exactly. A NaN fails the comparison
    // and goes to sqlite3_result_double, which SQLite turns into NULL.
    if (d == std::trunc(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

void mismatch(sqlite3_context* ctx, const char* what)
{
    sqlite3_result_error(ctx, what, -1);
    // The code must be set after the message, because sqlite3_result_error resets it to
    // SQLITE_ERROR.
    sqlite3_result_error_code(ctx, SQLITE_MISMATCH);
}

// A number from a value: numbers as they are, texts when they read wholly as
// a number (blanks around allowed).
bool toNumber(sqlite3_value* v, double& out)
{
    // Returns false for Null, blobs and texts that are not wholly a number. The value of out
    // counts only when true is returned: for "12a" from_chars stores 12, yet the result is false
    // because reading stopped before the end.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out = static_cast<double>(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        std::string s = textOf(v);
        size_t b = s.find_first_not_of(' ');
        size_t e = s.find_last_not_of(' ');
        // An empty or all-blank text is no number. Leaving here also means that first points at a
        // real character when it is read below.
        if (b == std::string::npos)
            return false;
        const char* first = s.data() + b;
        const char* last = s.data() + e + 1;
        // from_chars accepts a minus sign but no leading plus, so the plus is stepped over: " +2.5
        // " is read as 2.5.
        if (*first == '+')
            ++first;
        auto res = std::from_chars(first, last, out);
        return res.ec == std::errc() && res.ptr == last;
    }
    default:
        return false;
    }
}

vb::Variant toVariant(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return vb::Variant::null();
    case SQLITE_INTEGER:
        return vb::Variant::fromInt64(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return vb::Variant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return vb::Variant(textOf(v));
    default: {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
        return vb::Variant(vb::Bytes(p, p + sqlite3_value_bytes(v)));
    }
    }
}

// Turns a VB result into an SQLite value. Empty and Null both become NULL, True becomes -1 as Jet
// has it, and a Date becomes text in the stored form, so it can be compared with date columns as
// text. Whole Doubles come back as integers through resultNumber.
void result(sqlite3_context* ctx, const vb::Variant& v)
{
    switch (v.kind()) {
    case vb::VarKind::Empty:
    case vb::VarKind::Null:
        return sqlite3_result_null(ctx);
    case vb::VarKind::Boolean:
        return sqlite3_result_int(ctx, *v.get<bool>() ? -1 : 0);
    case vb::VarKind::Integer:
        return sqlite3_result_int(ctx, *v.get<std::int16_t>());
    case vb::VarKind::Long:
        return sqlite3_result_int(ctx, *v.get<std::int32_t>());
    case vb::VarKind::Single:
        return sqlite3_result_double(ctx, *v.get<float>());
    case vb::VarKind::Double:
        return resultNumber(ctx, *v.get<double>());
    case vb::VarKind::Date:
        return resultText(ctx, formatDbDate(v.get<vb::Date>()->serial));
    case vb::VarKind::String:
        return resultText(ctx, *v.get<std::string>());
    case vb::VarKind::ByteArray: {
        const auto& b = *v.get<vb::Bytes>();
        return sqlite3_result_blob(ctx, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
    }
}

// Runs a VB run-time function on the arguments; its run-time errors fail the
// statement (a type mismatch as the provider's type mismatch).
template <class F> void callVb(sqlite3_context* ctx, int argc, sqlite3_value** argv, F f)
{
    std::vector<vb::Variant> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(toVariant(argv[i]));
    // A vb::Error must be caught here, since it may not travel through SQLite's C code. It becomes
    // the error of the running statement, with code SQLITE_ERROR unless it is a type mismatch.
    try {
        result(ctx, f(args));
    } catch (const vb::Error& e) {
        const std::string msg = e.description().empty()
                                    ? "run-time error " + std::to_string(e.number())
                                    : e.description();
        sqlite3_result_error(ctx, msg.c_str(), -1);
        if (e.number() == vb::ErrTypeMismatch)
            sqlite3_result_error_code(ctx, SQLITE_MISMATCH);
    }
}

using Args = std::vector<vb::Variant>;

std::string str(const vb::Variant& v)
{
    return vb::CStr(v);
}
long lng(const vb::Variant& v)
{
    return vb::CLng(v);
}

// Functions that give Null for a Null first argument, as Jet's do.
template <class F> auto nullSafe(F f)
{
    // Only the first argument is tested; a Null in a later one still reaches f. Reading a[0]
    // requires at least one argument, which the registered argument counts ensure.
    return [f](const Args& a) -> vb::Variant { return a[0].isNull() ? vb::Variant::null() : f(a); };
}

// The preprocessor splits arguments at commas that are not inside parentheses, and braces do not
// protect them. A body may therefore contain f(a, b), but a declaration such as "int x, y;" would
// break the macro call.
#define JET_FN(name, body)                                                                         \
    void name(sqlite3_context* ctx, int argc, sqlite3_value** argv)                                \
    {                                                                                              \
        callVb(ctx, argc, argv, body);                                                             \
    }

void fnCat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The result is Null only when each operand is Null. One non-Null operand is enough to make it
    // text, so Null & "a" gives "a" and Null & "" gives an empty text.
    bool allNull = true;
    std::string s;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            continue;
        allNull = false;
        // Numbers as CStr writes them (2.5, 3, 1E+20); texts as they are.
        s += sqlite3_value_type(argv[i]) == SQLITE_FLOAT
                 ? vb::CStr(vb::Variant(sqlite3_value_double(argv[i])))
                 : textOf(argv[i]);
    }
    if (allNull)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, s);
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // sqlite3_result_value passes the value on with its type unchanged, so jet_nz(NULL, 0) gives
    // the integer 0 and not the text "0".
    if (!isNull(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

JET_FN(fnMid, nullSafe([](const Args& a) -> vb::Variant {
           return a.size() > 2 ? vb::Mid(str(a[0]), lng(a[1]), lng(a[2]))
                               : vb::Mid(str(a[0]), lng(a[1]));
       }))
JET_FN(fnLeft,
       nullSafe([](const Args& a) -> vb::Variant { return vb::Left(str(a[0]), lng(a[1])); }))
JET_FN(fnRight,
       nullSafe([](const Args& a) -> vb::Variant { return vb::Right(str(a[0]), lng(a[1])); }))
JET_FN(fnLen, nullSafe([](const Args& a) -> vb::Variant {
           // A number is measured by its text, so 12.5 has length 4.
           return vb::Variant::fromInt64(vb::Len(str(a[0])));
       }))
JET_FN(fnTrim, nullSafe([](const Args& a) -> vb::Variant { return vb::Trim(str(a[0])); }))
JET_FN(fnLTrim, nullSafe([](const Args& a) -> vb::Variant { return vb::LTrim(str(a[0])); }))
JET_FN(fnRTrim, nullSafe([](const Args& a) -> vb::Variant { return vb::RTrim(str(a[0])); }))
JET_FN(fnCInt, [](const Args& a) -> vb::Variant { return vb::CInt(a[0]); })
JET_FN(fnCLng, [](const Args& a) -> vb::Variant { return vb::CLng(a[0]); })
JET_FN(fnCDbl, [](const Args& a) -> vb::Variant { return vb::CDbl(a[0]); })
JET_FN(fnCStr, [](const Args& a) -> vb::Variant { return vb::CStr(a[0]); })
JET_FN(fnVal, nullSafe([](const Args& a) -> vb::Variant { return vb::Val(a[0]); }))
JET_FN(fnInt, [](const Args& a) -> vb::Variant { return vb::Int(a[0]); })
JET_FN(fnFix, [](const Args& a) -> vb::Variant { return vb::Fix(a[0]); })
JET_FN(fnStr, nullSafe([](const Args& a) -> vb::Variant { return vb::Str(a[0]); }))
JET_FN(fnFormat, [](const Args& a) -> vb::Variant {
    // A stored date arrives as its text; Format reads it as the date it holds.
    return vb::Format(a[0], a.size() > 1 ? str(a[1]) : std::string());
})
JET_FN(fnInStr, [](const Args& a) -> vb::Variant {
    // t is the index of the text to be searched. With three arguments the first is the start
    // position, so the texts are a[1] and a[2]; with two they are a[0] and a[1].
    const size_t t = a.size() == 3 ? 1 : 0;
    if (a[t].isNull() || a[t + 1].isNull())
        return vb::Variant::null();
    return vb::Variant::fromInt64(t ? vb::InStr(lng(a[0]), str(a[1]), str(a[2]))
                                    : vb::InStr(str(a[0]), str(a[1])));
})
// Jet's "\": both operands rounded to whole numbers as CLng rounds them,
// the quotient cut towards zero; Null when either is Null.
JET_FN(fnIntDivide, [](const Args& a) -> vb::Variant {
    if (a[0].isNull() || a[1].isNull())
        return vb::Variant::null();
    const long divisor = lng(a[1]);
    // The test follows the rounding, so a divisor of 0.4 counts as zero too. callVb reports the
    // thrown error as a failure of the statement.
    if (divisor == 0)
        throw vb::Error(vb::ErrDivByZero, "jet_idiv", "Division by zero");
    return vb::Variant::fromInt64(static_cast<long long>(lng(a[0])) / divisor);
})
JET_FN(fnNow, [](const Args&) -> vb::Variant { return vb::Now(); })
JET_FN(fnDate, [](const Args&) -> vb::Variant {
    // The whole part of a serial is the day and the fraction the time, so 45000.75 becomes 45000,
    // midnight of the same day.
    return vb::Variant(vb::Date{std::floor(vb::Now().serial)});
})

template <bool Up> void fnCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    std::string s = textOf(argv[0]);
    // The cast to unsigned char matters: bytes of multi-byte UTF-8 characters can be negative as
    // char, and toupper and tolower are undefined for such values.
    for (char& c : s)
        c = static_cast<char>(Up ? std::toupper(static_cast<unsigned char>(c))
                                 : std::tolower(static_cast<unsigned char>(c)));
    resultText(ctx, s);
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, isNull(argv[0]) ? -1 : 0);
}

// Storage form of a date value; a text that is no date fails the statement
// as Jet fails it with a type mismatch.
void fnDbDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // A number is taken as a date serial, so it needs no parsing.
        return resultText(ctx, formatDbDate(sqlite3_value_double(argv[0])));
    default: {
        auto serial = parseDbDate(textOf(argv[0]));
        // This tests whether a date was read, not its value, so serial 0 (1899-12-30) is accepted
        // as a date.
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
    // Numbers are tried before words, so 1, 0.5 and the text " 1 " all give -1, and "0" gives 0. d
    // is read only after toNumber has returned true.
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
    // SQLite picks a function by name and argument count, so a function with an optional argument
    // needs one row per count; -1 accepts any number. The functions index argv without checking
    // argc, so a wrong count here would make them read past the arguments.
    static const Def defs[] = {
        {"jet_cat", -1, fnCat, true},
        {"jet_nz", 1, fnNz, true},
        {"jet_nz", 2, fnNz, true},
        {"jet_mid", 2, fnMid, true},
        {"jet_mid", 3, fnMid, true},
        {"jet_left", 2, fnLeft, true},
        {"jet_right", 2, fnRight, true},
        {"jet_len", 1, fnLen, true},
        {"jet_trim", 1, fnTrim, true},
        {"jet_ltrim", 1, fnLTrim, true},
        {"jet_rtrim", 1, fnRTrim, true},
        {"jet_cint", 1, fnCInt, true},
        {"jet_clng", 1, fnCLng, true},
        {"jet_cdbl", 1, fnCDbl, true},
        {"jet_cstr", 1, fnCStr, true},
        {"jet_val", 1, fnVal, true},
        {"jet_int", 1, fnInt, true},
        {"jet_fix", 1, fnFix, true},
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
        {"jet_idiv", 2, fnIntDivide, true},
        {"jet_dbdate", 1, fnDbDate, true},
        {"jet_yesno", 1, fnYesNo, true},
    };
    // The deterministic flag lets SQLite compute a call with constant arguments once and reuse the
    // result. jet_now and jet_date go without it because their results change with the clock.
    for (const Def& d : defs)
        sqlite3_create_function_v2(db, d.name, d.argc,
                                   SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   nullptr, d.fn, nullptr, nullptr, nullptr);
}

} // namespace ado::jet
