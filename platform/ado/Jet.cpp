/*
 * Rewrites SQL in Jet's dialect into text that SQLite accepts, by editing a list of tokens in
 * place instead of building a syntax tree. translate() splits the statement, runs its passes in a
 * fixed order and joins the tokens again; later passes count on the names and operators that
 * earlier ones put in. Blanks are tokens too, so text that no pass touches keeps its spacing. The
 * tokens are views into the statement or into an arena reached through a thread-local pointer, so
 * a function that tokenizes opens an ArenaScope first. The same tokens also serve to qualify
 * repeated column names and to tell whether result rows stand for single stored rows.
 */
#include "ado/Jet.h"

#include "ado/DateText.h"
#include "ado/Errors.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <optional>
#include <set>
#include <unordered_map>

namespace ado::jet {

namespace {

// Word is a bare name or a keyword, Quoted a [name] with its brackets, and Op whatever has no kind
// of its own, the "." of a qualified name included. A String already holds SQLite's single-quoted
// form; a DateLit holds the text between the "#" marks.
enum class T { Space, Word, Quoted, Number, String, DateLit, Op, LParen, RParen, Comma, Semi };

// Tokens view the statement's text; texts made during translation live in
// the arena of the running translate() call, so tokens never own memory.
struct Tok
{
    T k;
    std::string_view s;
};
using Toks = std::vector<Tok>;

// Null outside an ArenaScope. keep() uses it without a check, so whatever tokenizes or makes new
// token text must run beneath one.
thread_local std::deque<std::string>* t_arena = nullptr;

// A deque leaves its elements where they are when it grows at the end, so views handed out earlier
// stay valid. A vector would move its strings, and short ones carry their characters inside the
// object.
std::string_view keep(std::string s)
{
    t_arena->push_back(std::move(s));
    return t_arena->back();
}

// The arena of one public call, restoring the caller's on every path.
class ArenaScope
{
public:
    // Views made under this scope die with it, so a result has to be joined into strings of its
    // own before the scope ends.
    ArenaScope() : m_outer(t_arena) { t_arena = &m_arena; }
    ~ArenaScope() { t_arena = m_outer; }
    ArenaScope(const ArenaScope&) = delete;
    ArenaScope& operator=(const ArenaScope&) = delete;

private:
    std::deque<std::string> m_arena;
    std::deque<std::string>* m_outer;
};

// Backward searches and findTop() answer npos for "none", while forward searches answer v.size().
// The test after a call has to match the kind of search.
constexpr size_t npos = static_cast<size_t>(-1);

[[noreturn]] void syntax(const std::string& what)
{
    raise(ErrSyntax, "Syntax error in SQL statement: " + what);
}

std::string upper(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Bytes from 0x80 up count as word bytes, so a name in UTF-8 with multi-byte characters stays one
// token.
bool isWordByte(unsigned char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

// Apart from text literals, which are rebuilt in the arena, and fixed punctuation, the tokens are
// slices of `sql`. The passes also run this on text they have made themselves, so what they splice
// in must be readable here.
Toks tokenize(std::string_view sql)
{
    Toks out;
    // A rough guess of one token to three bytes, to spare the vector its regrowth.
    out.reserve(sql.size() / 3 + 8);
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        const size_t start = i;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            while (i < n && (sql[i] == ' ' || sql[i] == '\t' || sql[i] == '\r' || sql[i] == '\n'))
                ++i;
            out.push_back({T::Space, sql.substr(start, i - start)});
        } else if (c == '\'' || c == '"') {
            // Jet reads both quotes as text literals; SQLite gets single quotes.
            std::string body;
            ++i;
            for (;;) {
                if (i >= n)
                    syntax("unterminated text literal");
                if (sql[i] == static_cast<char>(c)) {
                    // A doubled quote stands for one quote character and does not end the literal:
                    // "a""b" has the body a"b.
                    if (i + 1 < n && sql[i + 1] == static_cast<char>(c)) {
                        body += sql[i];
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                body += sql[i++];
            }
            // The body is quoted afresh with its single quotes doubled, so "it's" becomes 'it''s'.
            // A literal already in SQLite's form comes out unchanged, which lets a pass tokenize
            // its own output.
            std::string lit = "'";
            for (char ch : body) {
                lit += ch;
                if (ch == '\'')
                    lit += '\'';
            }
            lit += '\'';
            out.push_back({T::String, keep(std::move(lit))});
        } else if (c == '[') {
            while (i < n && sql[i] != ']')
                ++i;
            if (i >= n)
                syntax("unterminated bracketed name");
            ++i;
            out.push_back({T::Quoted, sql.substr(start, i - start)});
        } else if (c == '#') {
            ++i;
            while (i < n && sql[i] != '#')
                ++i;
            if (i >= n)
                syntax("unterminated date literal");
            out.push_back({T::DateLit, sql.substr(start + 1, i - start - 1)});
            ++i;
        } else if (isDigit(c) ||
                   (c == '.' && i + 1 < n && isDigit(static_cast<unsigned char>(sql[i + 1])))) {
            while (i < n && (isDigit(static_cast<unsigned char>(sql[i])) || sql[i] == '.'))
                ++i;
            // The exponent is taken only when digits follow it: "1e5" is one number, while "1else"
            // gives the number 1 and the word "else".
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                size_t j = i + 1;
                if (j < n && (sql[j] == '+' || sql[j] == '-'))
                    ++j;
                if (j < n && isDigit(static_cast<unsigned char>(sql[j]))) {
                    i = j;
                    while (i < n && isDigit(static_cast<unsigned char>(sql[i])))
                        ++i;
                }
            }
            out.push_back({T::Number, sql.substr(start, i - start)});
        } else if (isWordByte(c)) {
            while (i < n && isWordByte(static_cast<unsigned char>(sql[i])))
                ++i;
            out.push_back({T::Word, sql.substr(start, i - start)});
        } else if (c == '(') {
            out.push_back({T::LParen, "("}), ++i;
        } else if (c == ')') {
            out.push_back({T::RParen, ")"}), ++i;
        } else if (c == ',') {
            out.push_back({T::Comma, ","}), ++i;
        } else if (c == ';') {
            out.push_back({T::Semi, ";"}), ++i;
        } else if (c == 0) {
            syntax("NUL character in statement");
        } else {
            // Two-character operators are tried first, or "<=" would fall into "<" and "=". At the
            // last byte substr() gives a single character, which matches none of the pairs.
            const std::string_view two = sql.substr(i, 2);
            if (two == "--" || two == "/*")
                syntax("comments are not part of the dialect");
            if (two == "<>" || two == "<=" || two == ">=" || two == "!=" || two == "||") {
                out.push_back({T::Op, two});
                i += 2;
            } else {
                out.push_back({T::Op, sql.substr(i, 1)});
                ++i;
            }
        }
    }
    return out;
}

// Keyword test without building an upper-case copy (kw is upper case).
// Inlined: every statement's passes call it for every word.
[[gnu::always_inline]] inline bool isKw(const Tok& t, std::string_view kw)
{
    // A bracketed name is Quoted and so never taken for a keyword: [Select] remains a name.
    if (t.k != T::Word || t.s.size() != kw.size())
        return false;
    for (size_t i = 0; i < kw.size(); ++i)
        if (upperAscii(t.s[i]) != kw[i])
            return false;
    return true;
}

// Yields v.size() when nothing follows, also when called with v.size(), so calls can be chained
// and checked once at the end.
size_t nextTok(const Toks& v, size_t i)
{
    for (++i; i < v.size(); ++i)
        if (v[i].k != T::Space)
            return i;
    return v.size();
}

// Yields npos when only blanks, or nothing, come before i. Called with v.size() it finds the last
// token that is not a blank.
size_t prevTok(const Toks& v, size_t i)
{
    while (i-- > 0)
        if (v[i].k != T::Space)
            return i;
    return npos;
}

size_t firstTok(const Toks& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].k != T::Space)
            return i;
    return v.size();
}

// Joins the tokens of [from, to) with their blanks as they stand. `to` is cut to the size of the
// list, and an empty range gives "".
std::string join(const Toks& v, size_t from = 0, size_t to = npos)
{
    std::string s;
    s.reserve(256);
    for (size_t i = from; i < std::min(to, v.size()); ++i)
        s += v[i].s;
    return s;
}

// One statement only: what follows a ";" may be blanks and further ";".
void dropStatementEnd(Toks& v)
{
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].k != T::Semi)
            continue;
        for (size_t j = i + 1; j < v.size(); ++j)
            if (v[j].k != T::Space && v[j].k != T::Semi)
                raise(ErrSyntax, "Characters found after end of SQL statement.");
        // The ";" goes as well, so later passes can append to the end of the list, as
        // translateTop() does with LIMIT.
        v.resize(i);
        return;
    }
}

const std::unordered_map<std::string, std::string>& functionNames()
{
    // The map is static, so tokens may view its values beyond the life of an arena. The keys are
    // upper case and at most six characters long; translateWords() skips longer words before the
    // lookup, so a longer key also needs that limit raised.
    static const std::unordered_map<std::string, std::string> names = {
        {"IIF", "iif"},         {"NZ", "jet_nz"},         {"MID", "jet_mid"},
        {"LEFT", "jet_left"},   {"RIGHT", "jet_right"},   {"LEN", "jet_len"},
        {"TRIM", "jet_trim"},   {"LTRIM", "jet_ltrim"},   {"RTRIM", "jet_rtrim"},
        {"CINT", "jet_cint"},   {"CLNG", "jet_clng"},     {"CDBL", "jet_cdbl"},
        {"CSTR", "jet_cstr"},   {"VAL", "jet_val"},       {"INT", "jet_int"},
        {"FIX", "jet_fix"},     {"FORMAT", "jet_format"}, {"UCASE", "jet_ucase"},
        {"LCASE", "jet_lcase"}, {"INSTR", "jet_instr"},   {"ISNULL", "jet_isnull"},
        {"NOW", "jet_now"},     {"DATE", "jet_date"},     {"STR", "jet_str"},
    };
    return names;
}

// Literals, constants, operators and function names, token by token.
void translateWords(Toks& v, bool ddl)
{
    // The full-width letter takes three bytes in UTF-8. Only a name that directly follows one of
    // the keywords tested below has it replaced by a plain "T".
    static const std::string fullWidthT = "\xEF\xBC\xB4"; // "Ｔ"
    for (size_t i = 0; i < v.size(); ++i) {
        Tok& t = v[i];
        if (t.k == T::DateLit) {
            auto serial = parseDbDate(t.s);
            if (!serial)
                syntax("bad date literal #" + std::string(t.s) + "#");
            // The token turns into an ordinary text literal, so for the later passes #...# and a
            // quoted date in SQLite's form look the same.
            t = {T::String, keep("'" + formatDbDate(*serial) + "'")};
            continue;
        }
        if (t.k != T::Word)
            continue;
        // What stands on either side decides how a word is read: after a "." it is a column, and
        // before a "(" it may be a function.
        const size_t p = prevTok(v, i);
        const bool qualified = p != npos && v[p].s == ".";
        const size_t nx = nextTok(v, i);
        const bool call = nx < v.size() && v[nx].k == T::LParen;
        // Jet's True is -1. The token becomes a Number, so wrap() can treat it as a literal when
        // it is stored in a yes/no column.
        if (!qualified && !call && (isKw(t, "TRUE") || isKw(t, "FALSE"))) {
            t = {T::Number, isKw(t, "TRUE") ? "-1" : "0"};
        } else if (isKw(t, "MOD")) {
            t = {T::Op, "%"};
        } else if (call && !ddl && !qualified && t.s.size() <= 6) {
            // DDL is left out because a word before "(" there can be a type or a name. Renaming
            // LEFT and RIGHT here also keeps the later passes from taking such calls for join
            // keywords.
            auto it = functionNames().find(upper(t.s));
            if (it != functionNames().end())
                t.s = it->second;
        } else if (t.s.size() > fullWidthT.size() &&
                   t.s.compare(0, fullWidthT.size(), fullWidthT) == 0 && p != npos &&
                   (isKw(v[p], "FROM") || isKw(v[p], "JOIN") || isKw(v[p], "INTO") ||
                    isKw(v[p], "UPDATE") || isKw(v[p], "TABLE"))) {
            t.s = keep("T" + std::string(t.s.substr(fullWidthT.size())));
        }
    }
}

bool hasWord(const Toks& v, std::string_view kw)
{
    return std::any_of(v.begin(), v.end(), [&](const Tok& t) { return isKw(t, kw); });
}

// "DELETE * FROM t" and "DELETE t.* FROM t" both become "DELETE FROM t". The blank before FROM is
// not part of what is erased, so the words stay apart.
void translateDelete(Toks& v)
{
    const size_t f = firstTok(v);
    if (f >= v.size() || !isKw(v[f], "DELETE"))
        return;
    size_t a = nextTok(v, f);
    if (a < v.size() && v[a].s == "*") {
        v.erase(v.begin() + f + 1, v.begin() + a + 1);
        return;
    }
    size_t dot = nextTok(v, a);
    size_t star = nextTok(v, dot);
    // The FROM test keeps a statement already in SQLite's form as it is. `dot` and `star` may be
    // v.size() here, so each is checked before it is used as an index.
    if (a < v.size() && (v[a].k == T::Word || v[a].k == T::Quoted) && !isKw(v[a], "FROM") &&
        dot < v.size() && v[dot].s == "." && star < v.size() && v[star].s == "*")
        v.erase(v.begin() + f + 1, v.begin() + star + 1);
}

// Runs before translateTop(), which looks for SELECT or DISTINCT directly in front of TOP and
// would pass over "DISTINCTROW TOP 5".
void translateDistinctRow(Toks& v)
{
    // Jet ignores DISTINCTROW over one table; over joins it removes the
    // duplicates the join made, which DISTINCT approximates.
    const bool joined = hasWord(v, "JOIN");
    for (size_t i = 0; i < v.size(); ++i) {
        if (!isKw(v[i], "DISTINCTROW"))
            continue;
        if (joined) {
            v[i].s = "DISTINCT";
        } else {
            v.erase(v.begin() + i);
            if (i < v.size() && v[i].k == T::Space)
                v.erase(v.begin() + i);
            // The following token has moved into this place, so the index steps back for the loop
            // to look at it.
            --i;
        }
    }
}

// End of the query that starts at `from`: the ")" closing its parentheses,
// or the end of the text.
size_t scopeEnd(const Toks& v, size_t from)
{
    // `from` must lie inside the parentheses, one past their "(". The first ")" met at depth 0 is
    // then the one that closes them; pairs opened on the way are skipped.
    int depth = 0;
    for (size_t i = from; i < v.size(); ++i) {
        if (v[i].k == T::LParen)
            ++depth;
        else if (v[i].k == T::RParen && depth-- == 0)
            return i;
    }
    return v.size();
}

// Index of the first keyword at depth 0 of [from, to), or npos.
size_t findTop(const Toks& v, size_t from, size_t to, std::initializer_list<std::string_view> kws)
{
    // Depth counts from `from`, so keywords of subqueries are passed over: in "SELECT (SELECT a
    // FROM b) FROM c", searched from the start, the second FROM is found.
    int depth = 0;
    for (size_t i = from; i < to; ++i) {
        if (v[i].k == T::LParen)
            ++depth;
        else if (v[i].k == T::RParen)
            --depth;
        else if (depth == 0)
            for (auto kw : kws)
                if (isKw(v[i], kw))
                    return i;
    }
    return npos;
}

// Moves the count to the end of its own query: "SELECT TOP 5 a FROM t ORDER BY b DESC" becomes
// "SELECT a FROM t ORDER BY b DESC, _rowid_ DESC LIMIT 5".
void translateTop(Toks& v)
{
    for (size_t i = 0; i < v.size(); ++i) {
        if (!isKw(v[i], "TOP"))
            continue;
        const size_t p = prevTok(v, i);
        // TOP counts as the keyword only directly behind SELECT or DISTINCT, so a column called
        // TOP elsewhere is left alone.
        if (p == npos || !(isKw(v[p], "SELECT") || isKw(v[p], "DISTINCT")))
            continue;
        const size_t num = nextTok(v, i);
        if (num >= v.size() || v[num].k != T::Number ||
            v[num].s.find_first_not_of("0123456789") != std::string::npos)
            syntax("TOP needs a whole number");
        const size_t after = nextTok(v, num);
        if (after < v.size() && isKw(v[after], "PERCENT"))
            syntax("TOP n PERCENT is not supported");
        // For a subquery this is its closing ")", so the LIMIT lands inside the parentheses and
        // does not cut the outer query.
        const size_t end = scopeEnd(v, i);
        std::string tail;
        // Jet's TOP keeps rows tied on the ORDER BY; LIMIT cuts among them.
        // On one table, order the ties by insertion so the later row wins.
        const size_t order = findTop(v, num, end, {"ORDER"});
        const size_t from = findTop(v, num, end, {"FROM"});
        // With DISTINCT or GROUP BY a result row can stand for several stored rows and has no
        // rowid of its own to sort by.
        if (order != npos && from != npos && !isKw(v[p], "DISTINCT") &&
            findTop(v, num, end, {"GROUP"}) == npos) {
            // A missing WHERE gives npos, the largest value, which min() then ignores.
            const size_t fromEnd = std::min({order, findTop(v, from, end, {"WHERE"}), end});
            bool single = true;
            // A comma, a "(" or a JOIN means several tables or a derived one, where a bare _rowid_
            // would be ambiguous or would not exist.
            for (size_t j = from + 1; j < fromEnd; ++j)
                if (v[j].k == T::Comma || v[j].k == T::LParen || isKw(v[j], "JOIN"))
                    single = false;
            if (single) {
                // The ties follow the direction of the first sort key, searched up to the first
                // comma: "ORDER BY a DESC, b" adds a descending _rowid_, "ORDER BY a, b DESC" an
                // ascending one.
                size_t firstComma = order;
                while (firstComma < end && v[firstComma].k != T::Comma)
                    ++firstComma;
                const bool desc = findTop(v, order, firstComma, {"DESC"}) != npos;
                tail += desc ? ", _rowid_ DESC" : ", _rowid_";
            }
        }
        tail += " LIMIT " + std::string(v[num].s);
        Toks tailToks = tokenize(keep(std::move(tail)));
        // The tail goes in before TOP is cut out. `end` lies behind TOP and its number, so the
        // insertion leaves i and num valid, whereas erasing first would shift `end`.
        v.insert(v.begin() + end, tailToks.begin(), tailToks.end());
        v.erase(v.begin() + i, v.begin() + nextTok(v, num));
    }
}

// Words of the statement's structure, never an operand.
bool isKeyword(const Tok& t)
{
    // NULL is not listed, since it can be an operand. Mod is not either, because translateWords()
    // has made it an operator by the time this is asked.
    static const std::set<std::string> words = {
        "SELECT",  "FROM",   "WHERE",  "AND",      "OR",    "NOT",   "AS",   "ON",    "SET",
        "THEN",    "ELSE",   "WHEN",   "CASE",     "END",   "BY",    "LIKE", "IS",    "IN",
        "BETWEEN", "HAVING", "VALUES", "DISTINCT", "ORDER", "GROUP", "JOIN", "INNER", "LEFT",
        "RIGHT",   "UNION",  "INTO",   "ASC",      "DESC",  "LIMIT", "TOP",  "OUTER"};
    return t.k == T::Word && words.count(upper(t.s)) > 0;
}

// Tells where an operand of "&" ends. Arithmetic operators are not among the boundaries and stay
// inside the operand: "a + 1 & b" becomes jet_cat(a + 1, b).
bool isBoundary(const Toks& v, size_t i)
{
    const Tok& t = v[i];
    if (t.k == T::Comma || t.k == T::Semi)
        return true;
    if (t.k == T::Op)
        return t.s == "=" || t.s == "<>" || t.s == "!=" || t.s == "<" || t.s == ">" ||
               t.s == "<=" || t.s == ">=" || t.s == "&";
    // Keywords end an operand even before "(" ("SELECT (a) & b", "IN (..)");
    // LEFT and RIGHT as functions are jet_left/jet_right by now.
    return isKeyword(t);
}

// Jet's "/" divides as floating point whatever its operands; SQLite divides
// whole numbers as whole numbers. "* 1.0" on the left keeps the order of
// evaluation, since "*" and "/" bind alike.
constexpr std::string_view kFloatDivide = "* 1.0 /";

// "7 / 2" turns into "7 * 1.0 / 2", which is 3.5 where SQLite would give 3. The replacement is one
// token, blanks included, so no index moves, and bindsBeforeIntDivide() compares with this same
// text.
void translateFloatDivision(Toks& v)
{
    for (Tok& t : v)
        if (t.k == T::Op && t.s == "/")
            t.s = kFloatDivide;
}

// Operators that bind more tightly than Jet's "\": "*", "/" and the "." of
// a qualified name.
bool bindsBeforeIntDivide(const Tok& t)
{
    return t.k == T::Op && (t.s == "*" || t.s == kFloatDivide || t.s == ".");
}

// A "+" or "-" that signs an operand rather than adding to one.
bool isSign(const Toks& v, size_t i)
{
    if (v[i].k != T::Op || (v[i].s != "-" && v[i].s != "+"))
        return false;
    // In "a - -b" the first "-" follows a name and subtracts, while the second follows an operator
    // and is a sign.
    const size_t p = prevTok(v, i);
    return p == npos || v[p].k == T::LParen || v[p].k == T::Comma ||
           (v[p].k == T::Op && v[p].s != ".") || isKeyword(v[p]);
}

// First token of the left operand of the operator at op.
size_t leftOperand(const Toks& v, size_t op)
{
    size_t start = npos;
    int depth = 0;
    for (size_t j = op; j-- > 0;) {
        const Tok& t = v[j];
        if (t.k == T::Space)
            continue;
        if (t.k == T::RParen)
            ++depth;
        else if (t.k == T::LParen && depth-- == 0)
            break;
        else if (depth == 0 && (t.k == T::Comma || isKeyword(t) ||
                                (t.k == T::Op && !bindsBeforeIntDivide(t) && !isSign(v, j))))
            break;
        start = j;
    }
    if (start == npos)
        syntax("\"\\\" without a left operand");
    return start;
}

// One past the last token of the right operand of the operator at op.
size_t rightOperand(const Toks& v, size_t op)
{
    size_t j = nextTok(v, op);
    for (;;) {
        while (j < v.size() && isSign(v, j))
            j = nextTok(v, j);
        if (j >= v.size() || isKeyword(v[j]))
            syntax("\"\\\" without a right operand");
        if (v[j].k == T::LParen) {
            // scopeEnd() gives v.size() when the ")" is missing; the check below the branches
            // catches that for this case and for calls.
            j = scopeEnd(v, j + 1);
        } else if (v[j].k == T::Word) {
            const size_t n = nextTok(v, j);
            if (n < v.size() && v[n].k == T::LParen)
                j = scopeEnd(v, n + 1);
        } else if (v[j].k != T::Quoted && v[j].k != T::Number && v[j].k != T::String) {
            syntax("\"\\\" without a right operand");
        }
        if (j >= v.size())
            syntax("unbalanced parentheses");
        const size_t end = j + 1;
        const size_t n = nextTok(v, j);
        if (n >= v.size() || !bindsBeforeIntDivide(v[n]))
            return end;
        j = nextTok(v, n);
    }
}

// "a \ b" becomes jet_idiv(a, b): Jet's integer division rounds both
// operands to whole numbers and cuts the quotient towards zero. It binds
// less tightly than "*" and "/", more tightly than Mod, "+" and "-".
void translateIntDivision(Toks& v)
{
    for (size_t op = 0; op < v.size(); ++op) {
        if (v[op].k != T::Op || v[op].s != "\\")
            continue;
        const size_t start = leftOperand(v, op);
        const size_t end = rightOperand(v, op);
        const std::string call = "jet_idiv(" + join(v, start, prevTok(v, op) + 1) + ", " +
                                 join(v, nextTok(v, op), end) + ")";
        Toks repl = tokenize(keep(call));
        v.erase(v.begin() + start, v.begin() + end);
        v.insert(v.begin() + start, repl.begin(), repl.end());
        // The search goes on from the new jet_idiv token, so a "\" within the parentheses of an
        // operand still gets its turn.
        op = start;
    }
}

// "a & b & c" becomes jet_cat(a, b, c): Jet's "&" reads Null as "" and is
// weaker than arithmetic, stronger than comparison.
void translateConcat(Toks& v)
{
    // Each round replaces one chain of "&", starting at the first one found, and ends with fewer
    // "&" operators than before, so the loop comes to an end. "(a & b) & c" takes two rounds, the
    // inner pair first.
    for (;;) {
        size_t amp = npos;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].k == T::Op && v[i].s == "&") {
                amp = i;
                break;
            }
        if (amp == npos)
            return;

        size_t start = amp;
        int depth = 0;
        // Walks back to the start of the left operand: an unmatched "(" or a boundary at depth 0
        // ends it, and what lies in closed parentheses is skipped whole.
        for (size_t j = amp; j-- > 0;) {
            if (v[j].k == T::Space)
                continue;
            if (v[j].k == T::RParen)
                ++depth;
            else if (v[j].k == T::LParen) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && isBoundary(v, j))
                break;
            start = j;
        }
        if (start == amp)
            syntax("\"&\" without a left operand");

        // Operands are kept as index ranges without the blanks at their edges. They are valid only
        // until the splice below, after which the search begins anew.
        std::vector<std::pair<size_t, size_t>> operands{{start, prevTok(v, amp) + 1}};
        size_t pos = amp;
        size_t last = amp;
        for (;;) {
            size_t opStart = npos, opEnd = npos;
            depth = 0;
            size_t j = pos + 1;
            for (; j < v.size(); ++j) {
                if (v[j].k == T::Space)
                    continue;
                if (v[j].k == T::LParen)
                    ++depth;
                else if (v[j].k == T::RParen) {
                    if (depth == 0)
                        break;
                    --depth;
                } else if (depth == 0 && isBoundary(v, j))
                    break;
                if (opStart == npos)
                    opStart = j;
                opEnd = j + 1;
            }
            if (opStart == npos)
                syntax("\"&\" without a right operand");
            operands.push_back({opStart, opEnd});
            last = opEnd;
            // Another "&" right after the operand extends the same call; anything else ends the
            // chain, and `last` marks how far the splice reaches.
            if (j < v.size() && v[j].k == T::Op && v[j].s == "&")
                pos = j;
            else
                break;
        }

        std::string call = "jet_cat(";
        for (size_t k = 0; k < operands.size(); ++k) {
            if (k)
                call += ", ";
            call += join(v, operands[k].first, operands[k].second);
        }
        call += ")";
        // The operands are spliced back as tokens so that a "&" inside them
        // is found by the next round.
        Toks repl = tokenize(keep(std::move(call)));
        v.erase(v.begin() + start, v.begin() + last);
        v.insert(v.begin() + start, repl.begin(), repl.end());
    }
}

// Drops "t." in front of the columns on the left of SET assignments and
// collects the t's (as written) in `qualifiers`.
std::string unqualifiedSet(const Toks& v, size_t from, size_t to,
                           std::vector<std::string_view>& qualifiers)
{
    std::string s;
    int depth = 0;
    // True at the start and after each comma at depth 0, until the column itself has been copied.
    // So "x.a = y.b, x.c = 1" becomes "a = y.b, c = 1", and the y on the right side stays.
    bool atTarget = true;
    for (size_t i = from; i < to; ++i) {
        if (v[i].k == T::LParen)
            ++depth;
        else if (v[i].k == T::RParen)
            --depth;
        if (depth == 0 && atTarget && (v[i].k == T::Word || v[i].k == T::Quoted)) {
            const size_t dot = nextTok(v, i);
            if (dot < to && v[dot].s == ".") {
                // Columns written without a qualifier add nothing, so this list can be shorter
                // than the list of assignments, or empty.
                qualifiers.push_back(v[i].s);
                i = dot;
                continue;
            }
        }
        if (depth == 0 && v[i].k == T::Comma)
            atTarget = true;
        else if (v[i].k != T::Space)
            atTarget = false;
        s += v[i].s;
    }
    return s;
}

// One table of a FROM list or of an UPDATE's table list.
struct Source
{
    std::string text;           // as SQLite reads it: "T路床工_BODY AS RS1"
    std::string_view qualifier; // what columns are qualified with: the alias, else the name
    std::string_view table;     // the table's name as written; empty for a derived table
};

struct SourceList
{
    std::vector<Source> sources;
    std::vector<std::string> conditions; // the ON conditions of inner joins
    // Set by LEFT and RIGHT joins. Their ON conditions are not collected, because moved into a
    // WHERE they would drop the unmatched rows such a join keeps.
    bool outerJoin = false;
};

// Words that end a table list, or follow a table where an alias could stand.
bool endsTableList(const Tok& t)
{
    for (auto kw : {"WHERE", "GROUP", "ORDER", "HAVING", "SET", "UNION", "LIMIT"})
        if (isKw(t, kw))
            return true;
    return false;
}

// ON belongs here so that it is not read as an alias in "JOIN b ON ...". The scan of a join
// condition excepts it again.
bool isJoinWord(const Tok& t)
{
    return isKw(t, "JOIN") || isKw(t, "INNER") || isKw(t, "LEFT") || isKw(t, "RIGHT") ||
           isKw(t, "OUTER") || isKw(t, "ON");
}

// Reads Jet's table lists: tables with or without aliases, derived tables,
// comma lists and joins, with the parentheses Jet puts around nested joins.
class SourceParser
{
public:
    // Keeps a reference to the tokens, so the vector must outlive the parser and stay unchanged
    // while it reads.
    SourceParser(const Toks& v, size_t end) : m_v(v), m_end(end) {}

    // From the token at i up to a clause word, an unmatched ")" or the end;
    // i is left there.
    void list(size_t& i, SourceList& out)
    {
        // One item, then any number of commas or joins with a further item each. Sources are
        // appended in the order written, nested ones included, so the result is a flat list.
        item(i, out);
        while (i < m_end) {
            if (m_v[i].k == T::Comma) {
                i = nextTok(m_v, i);
                item(i, out);
                continue;
            }
            bool outer = false;
            if (isKw(m_v[i], "LEFT") || isKw(m_v[i], "RIGHT")) {
                outer = true;
                i = nextTok(m_v, i);
                if (i < m_end && isKw(m_v[i], "OUTER"))
                    i = nextTok(m_v, i);
            } else if (isKw(m_v[i], "INNER")) {
                i = nextTok(m_v, i);
            } else if (!isKw(m_v[i], "JOIN")) {
                // Whatever is neither a comma nor a join ends the list without an error; the
                // caller judges whether this was the right place to stop.
                return;
            }
            if (i >= m_end || !isKw(m_v[i], "JOIN"))
                syntax("JOIN expected");
            i = nextTok(m_v, i);
            item(i, out);
            if (i >= m_end || !isKw(m_v[i], "ON"))
                syntax("JOIN without ON");
            const size_t c = nextTok(m_v, i);
            // The condition runs to the next comma, clause word or join word at depth 0, or to the
            // ")" of an enclosing join. In "a INNER JOIN b ON a.k = b.k LEFT JOIN c ..." it ends
            // before LEFT.
            size_t e = c;
            for (int depth = 0; e < m_end; ++e) {
                if (m_v[e].k == T::LParen)
                    ++depth;
                else if (m_v[e].k == T::RParen && depth-- == 0)
                    break;
                else if (depth == 0 && (m_v[e].k == T::Comma || endsTableList(m_v[e]) ||
                                        (isJoinWord(m_v[e]) && !isKw(m_v[e], "ON"))))
                    break;
            }
            size_t last = e;
            while (last > c && m_v[last - 1].k == T::Space)
                --last;
            if (outer)
                out.outerJoin = true;
            else
                out.conditions.push_back(join(m_v, c, last));
            i = e;
        }
    }

private:
    // Reads a plain table, a derived table or a join in parentheses, and leaves i at the next
    // token that is not a blank.
    void item(size_t& i, SourceList& out)
    {
        if (i >= m_end)
            syntax("table name missing");
        if (m_v[i].k == T::LParen) {
            const size_t in = nextTok(m_v, i);
            if (in < m_end && isKw(m_v[in], "SELECT")) {
                const size_t close = scopeEnd(m_v, i + 1);
                // The text of a derived table is kept with its parentheses. Its table name stays
                // empty, which tells jetColumnNames() that its columns cannot be attributed.
                Source s{join(m_v, i, close + 1), {}, {}};
                i = nextTok(m_v, close);
                alias(i, s);
                out.sources.push_back(std::move(s));
                return;
            }
            // No SELECT follows, so these are the parentheses of a nested join. list() calls
            // itself through here and must come back at the matching ")".
            i = in;
            list(i, out);
            if (i >= m_end || m_v[i].k != T::RParen)
                syntax("unbalanced parentheses in the table list");
            i = nextTok(m_v, i);
            return;
        }
        if (m_v[i].k != T::Word && m_v[i].k != T::Quoted)
            syntax("table name expected");
        Source s{std::string(m_v[i].s), m_v[i].s, m_v[i].s};
        i = nextTok(m_v, i);
        alias(i, s);
        out.sources.push_back(std::move(s));
    }

    // Accepts "a AS x" and "a x", and writes both as "a AS x". Without AS, a clause or join word
    // is no alias but the next part of the statement.
    void alias(size_t& i, Source& s)
    {
        if (i < m_end && isKw(m_v[i], "AS"))
            i = nextTok(m_v, i);
        else if (i >= m_end || (m_v[i].k != T::Word && m_v[i].k != T::Quoted) ||
                 endsTableList(m_v[i]) || isJoinWord(m_v[i]))
            return;
        if (i >= m_end || (m_v[i].k != T::Word && m_v[i].k != T::Quoted))
            syntax("alias expected after AS");
        s.text += " AS " + std::string(m_v[i].s);
        // An aliased table can be addressed by its alias only, so the alias takes the place of the
        // name as qualifier; `table` keeps the name.
        s.qualifier = m_v[i].s;
        i = nextTok(m_v, i);
    }

    const Toks& m_v;
    size_t m_end;
};

// Jet updates through its table lists: "UPDATE a INNER JOIN b ON c SET ..."
// and "UPDATE a AS x, b AS y SET ... WHERE w". SQLite updates one table and
// reads the others FROM: the table is the one SET's columns are qualified
// with (the first when they are not), the ON conditions join the WHERE.
std::optional<std::string> translateJoinUpdate(const Toks& v)
{
    // Apart from blanks, "UPDATE a INNER JOIN b ON a.k = b.k SET a.x = b.x WHERE b.y > 1" becomes
    // "UPDATE a SET x = b.x FROM b WHERE (a.k = b.k) AND (b.y > 1)". Nothing is returned for other
    // statements or for an UPDATE of one table, which then stay as they are.
    const size_t f = firstTok(v);
    if (f >= v.size() || !isKw(v[f], "UPDATE"))
        return std::nullopt;
    const size_t set = findTop(v, f, v.size(), {"SET"});
    if (set == npos)
        return std::nullopt;
    bool several = false;
    for (size_t i = f; i < set; ++i)
        several = several || isKw(v[i], "JOIN") || v[i].k == T::Comma;
    if (!several)
        return std::nullopt;

    SourceList list;
    size_t i = nextTok(v, f);
    SourceParser(v, set).list(i, list);
    // The parser was told to end at SET; if it stopped earlier, it met something that does not
    // belong in a table list.
    if (i != set)
        syntax("bad table list of UPDATE");
    if (list.outerJoin)
        syntax("only INNER JOIN can be updated");

    const size_t where = findTop(v, set, v.size(), {"WHERE"});
    std::vector<std::string_view> qualifiers;
    const std::string assignments =
        unqualifiedSet(v, set + 1, where == npos ? v.size() : where, qualifiers);
    size_t target = 0;
    if (!qualifiers.empty()) {
        target = npos;
        // Names are compared folded, so a table listed as [Body] is found by "body.x".
        for (size_t k = 0; k < list.sources.size() && target == npos; ++k)
            if (foldName(list.sources[k].qualifier) == foldName(qualifiers.front()))
                target = k;
        if (target == npos)
            syntax("SET writes to " + std::string(qualifiers.front()) +
                   ", which is not in the table list");
        for (auto q : qualifiers)
            if (foldName(q) != foldName(qualifiers.front()))
                syntax("one UPDATE writes to one table only");
    }

    std::string out = "UPDATE " + list.sources[target].text + " SET" + assignments + " FROM ";
    bool first = true;
    for (size_t k = 0; k < list.sources.size(); ++k) {
        if (k == target)
            continue;
        out += (first ? "" : ", ") + list.sources[k].text;
        first = false;
    }
    std::vector<std::string> conds = list.conditions;
    if (where != npos)
        conds.push_back(join(v, where + 1));
    // Each condition gets its own parentheses, or an OR inside one would change meaning next to
    // the joining ANDs.
    for (size_t k = 0; k < conds.size(); ++k)
        out += (k ? " AND (" : " WHERE (") + conds[k] + ")";
    return out;
}

// Jet's column types in DDL, as the data files declare them.
std::string ddlType(const Toks& def, size_t& k)
{
    const std::string u = upper(def[k].s);
    const size_t n = nextTok(def, k);
    // The size itself is not part of the returned type; columnDef() copies the "(50)" behind it.
    // TEXT(50) thus gives VARCHAR(50) and a bare TEXT gives VARCHAR(255).
    const bool sized = n < def.size() && def[n].k == T::LParen;
    if (u == "TEXT" || u == "CHAR" || u == "VARCHAR")
        return sized ? "VARCHAR" : "VARCHAR(255)";
    if (u == "MEMO" || u == "LONGTEXT" || u == "NOTE")
        return "LONGTEXT";
    // A COUNTER with PRIMARY KEY behind it becomes INTEGER PRIMARY KEY, which SQLite fills with a
    // number by itself.
    if (u == "LONG" || u == "INTEGER" || u == "INT" || u == "COUNTER" || u == "AUTOINCREMENT")
        return "INTEGER";
    if (u == "SHORT" || u == "SMALLINT" || u == "BYTE")
        return "SMALLINT";
    if (u == "DOUBLE" || u == "FLOAT" || u == "SINGLE" || u == "REAL" || u == "CURRENCY")
        return "DOUBLE";
    if (u == "DATE" || u == "DATETIME" || u == "TIME")
        return "DATETIME";
    // SQLite adds a NOT NULL column to an existing table only if it has a default that is not
    // null, so the two parts belong together.
    if (u == "YESNO" || u == "BIT" || u == "LOGICAL" || u == "BOOLEAN")
        return "BOOLEAN NOT NULL DEFAULT 0";
    if (u == "LONGBINARY" || u == "OLEOBJECT" || u == "IMAGE" || u == "LONGBLOB")
        return "LONGBLOB";
    // A type not listed above goes through as written.
    return std::string(def[k].s);
}

// "name type ..." with the type mapped.
std::string columnDef(const Toks& def)
{
    std::string s;
    size_t name = firstTok(def);
    // The second token that is not a blank is the type, provided it is a word; size, default and
    // constraints behind it are copied as they are.
    size_t type = nextTok(def, name);
    for (size_t k = 0; k < def.size(); ++k) {
        if (k == type && def[k].k == T::Word)
            s += ddlType(def, k);
        else
            s += def[k].s;
    }
    return s;
}

// Splits at commas outside parentheses. The commas are dropped and blanks stay with their part;
// there is always at least one part, which may be empty.
std::vector<Toks> splitTop(const Toks& v, size_t from, size_t to)
{
    std::vector<Toks> parts(1);
    int depth = 0;
    for (size_t i = from; i < to; ++i) {
        if (v[i].k == T::LParen)
            ++depth;
        else if (v[i].k == T::RParen)
            --depth;
        if (depth == 0 && v[i].k == T::Comma) {
            parts.emplace_back();
            continue;
        }
        parts.back().push_back(v[i]);
    }
    return parts;
}

// Jet lets a SELECT list use the alias of an earlier column ("SUM(a) AS x,
// SUM(b) AS y, y - x AS d"); SQLite does not, so each later use of the
// alias becomes the aliased expression in parentheses. Qualified names,
// calls and nested SELECTs keep their own names.
void translateListAliases(Toks& v)
{
    // Visits the SELECTs at any depth, each with aliases of its own. A nested SELECT is copied
    // whole while the outer list is worked on, and gets its turn when the loop reaches it.
    for (size_t sel = 0; sel < v.size(); ++sel) {
        if (!isKw(v[sel], "SELECT"))
            continue;
        size_t end = scopeEnd(v, sel + 1);
        if (const size_t from = findTop(v, sel + 1, end, {"FROM"}); from != npos)
            end = from;
        // Folded alias and its expression, in which earlier aliases are already replaced. "a+1 AS
        // x, x*2 AS y, y-1 AS z" therefore ends with ((a+1)*2)-1 for z.
        std::vector<std::pair<std::string, Toks>> aliases;
        Toks list;
        bool changed = false;
        for (Toks item : splitTop(v, sel + 1, end)) {
            Toks out;
            for (size_t j = 0; j < item.size(); ++j) {
                const Tok& t = item[j];
                const size_t in = nextTok(item, j);
                if (t.k == T::LParen && in < item.size() && isKw(item[in], "SELECT")) {
                    const size_t close = scopeEnd(item, j + 1);
                    out.insert(out.end(), item.begin() + j,
                               item.begin() + std::min(close + 1, item.size()));
                    j = close;
                    continue;
                }
                const size_t p = prevTok(item, j);
                // A word stands for an alias only if it is not part of a qualified name, not
                // itself a new alias after AS, and not the name of a function being called.
                const bool named = (t.k == T::Word || t.k == T::Quoted) &&
                                   !(p != npos && (item[p].s == "." || isKw(item[p], "AS"))) &&
                                   !(in < item.size() && (item[in].s == "." || item[in].k == T::LParen));
                auto it = aliases.end();
                if (named && !aliases.empty()) {
                    const std::string key = foldName(t.s);
                    it = std::find_if(aliases.begin(), aliases.end(),
                                      [&](const auto& a) { return a.first == key; });
                }
                if (it == aliases.end()) {
                    out.push_back(t);
                    continue;
                }
                // The parentheses keep the expression together: with "a+b AS x", the item "x*2"
                // must become (a+b)*2.
                out.push_back({T::LParen, "("});
                out.insert(out.end(), it->second.begin(), it->second.end());
                out.push_back({T::RParen, ")"});
                changed = true;
            }
            // An item defines an alias when its last two words are AS and a name.
            const size_t name = prevTok(out, out.size());
            const size_t as = name == npos ? npos : prevTok(out, name);
            if (as != npos && isKw(out[as], "AS") &&
                (out[name].k == T::Word || out[name].k == T::Quoted)) {
                // The first column starts after DISTINCT or TOP n.
                size_t first = firstTok(out);
                // An empty `list` marks the first item. This pass runs before DISTINCTROW and TOP
                // are translated, so these words still stand in front of the first column and must
                // not get into its expression.
                while (list.empty() && first < as &&
                       (isKw(out[first], "DISTINCT") || isKw(out[first], "DISTINCTROW") ||
                        isKw(out[first], "ALL")))
                    first = nextTok(out, first);
                if (list.empty() && first < as && isKw(out[first], "TOP")) {
                    first = nextTok(out, nextTok(out, first));
                    if (first < as && isKw(out[first], "PERCENT"))
                        first = nextTok(out, first);
                }
                const size_t last = prevTok(out, as) + 1;
                if (first < last)
                    aliases.emplace_back(foldName(out[name].s),
                                         Toks(out.begin() + first, out.begin() + last));
            }
            if (!list.empty())
                list.push_back({T::Comma, ","});
            list.insert(list.end(), out.begin(), out.end());
        }
        if (!changed)
            continue;
        // Only a list in which an alias was replaced is spliced back; the others keep their
        // tokens.
        v.erase(v.begin() + sel + 1, v.begin() + end);
        v.insert(v.begin() + sel + 1, list.begin(), list.end());
    }
}

std::optional<std::vector<std::string>> translateDdl(const Toks& v)
{
    // Having no result means the statement needs no change beyond translateWords(); translate()
    // then joins the tokens as they are. This holds for CREATE INDEX, for instance.
    const size_t f = firstTok(v);
    if (f >= v.size())
        return std::nullopt;
    const size_t second = nextTok(v, f);
    if (second >= v.size() || !isKw(v[second], "TABLE"))
        return std::nullopt;
    const size_t name = nextTok(v, second);
    if (name >= v.size())
        syntax("table name missing");
    if (isKw(v[f], "ALTER")) {
        size_t action = nextTok(v, name);
        if (action >= v.size())
            syntax("ALTER TABLE without an action");
        const bool add = isKw(v[action], "ADD");
        if (!add && !isKw(v[action], "DROP"))
            return std::nullopt;
        size_t listStart = nextTok(v, action);
        if (listStart < v.size() && isKw(v[listStart], "CONSTRAINT"))
            return std::nullopt;
        std::vector<std::string> out;
        // SQLite takes one column per ALTER TABLE, so each item gets a statement of its own: "ADD
        // COLUMN a LONG, b TEXT" yields one adding a INTEGER and one adding b VARCHAR(255).
        for (Toks part : splitTop(v, listStart, v.size())) {
            size_t k = firstTok(part);
            // COLUMN is optional and may stand before any item; it is removed here because the new
            // head already brings it.
            if (k < part.size() && isKw(part[k], "COLUMN"))
                part.erase(part.begin(), part.begin() + k + 1);
            std::string head =
                "ALTER TABLE " + std::string(v[name].s) + (add ? " ADD COLUMN " : " DROP COLUMN ");
            std::string body = add ? columnDef(part) : join(part);
            while (!body.empty() && body.front() == ' ')
                body.erase(0, 1);
            out.push_back(head + body);
        }
        return out;
    }
    if (isKw(v[f], "CREATE")) {
        size_t open = nextTok(v, name);
        if (open >= v.size() || v[open].k != T::LParen)
            return std::nullopt;
        size_t close = scopeEnd(v, open + 1);
        std::string s = join(v, 0, open + 1);
        auto parts = splitTop(v, open + 1, close);
        for (size_t k = 0; k < parts.size(); ++k) {
            size_t first = firstTok(parts[k]);
            // Table constraints have no type in second place, so they are copied without the
            // mapping that columnDef() would do.
            const bool constraint =
                first < parts[k].size() &&
                (isKw(parts[k][first], "CONSTRAINT") || isKw(parts[k][first], "PRIMARY"));
            s += (k ? "," : "") + (constraint ? join(parts[k]) : columnDef(parts[k]));
        }
        // Takes up the closing ")" and whatever follows it.
        s += join(v, close);
        return std::vector<std::string>{s};
    }
    return std::nullopt;
}

// Gives 'd' for a date column, 'b' for a yes/no column and ' ' for one whose values are stored as
// they come, also when the column is unknown. Only the name asked for is lowered, so the names in
// TableInfo must be lower case already; `kinds` runs parallel to `columns`.
char kindOf(const TableInfo& t, std::string_view column)
{
    if (column.size() >= 2 && column.front() == '[' && column.back() == ']')
        column = column.substr(1, column.size() - 2);
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const std::string& c = t.columns[i];
        if (c.size() == column.size() &&
            std::equal(c.begin(), c.end(), column.begin(), [](char a, char b) {
                return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
            }))
            return t.kinds[i];
    }
    return ' ';
}

// Stores the value of tokens [from, to) (blanks at the edges stay outside)
// in Jet's form. A literal is rewritten here (1 -> -1, '2004/01/05' ->
// '2004-01-05 00:00:00'; a text that is no date is a type mismatch, as in
// Jet); any other expression is wrapped in jet_dbdate( ... ) or
// jet_yesno( ... ), written into the edge tokens' texts so no token moves.
void wrap(Toks& v, size_t from, size_t to, char kind)
{
    while (from < to && v[from].k == T::Space)
        ++from;
    while (to > from && v[to - 1].k == T::Space)
        --to;
    if (from == to)
        return;
    // Applies to "-5" written without a blank. "- 5" makes three tokens and takes the general way
    // through the wrapping function.
    const bool negative =
        to - from == 2 && v[from].k == T::Op && v[from].s == "-" && v[from + 1].k == T::Number;
    if ((to - from == 1 && v[from].k == T::Number) || negative) {
        double d = 0;
        const std::string_view num = v[to - 1].s;
        std::from_chars(num.data(), num.data() + num.size(), d);
        if (negative)
            d = -d;
        if (kind == 'b') {
            // Any number but zero is Jet's True, so 5 is stored as -1.
            v[from].s = d != 0 ? "-1" : "0";
            v[from].k = T::Number;
        } else {
            // A number meant for a date column is read as a date serial.
            v[from] = {T::String, keep("'" + formatDbDate(d) + "'")};
        }
        // The number's token is emptied and not erased, so the ranges the caller has already
        // collected stay right.
        if (negative)
            v[from + 1].s = {};
        return;
    }
    if (to - from == 1 && v[from].k == T::String && kind == 'd') {
        // Undoes the literal's quoting, outer quotes and doubled inner ones, so that the date
        // parser sees the plain text.
        std::string body(v[from].s.substr(1, v[from].s.size() - 2));
        for (size_t p = body.find("''"); p != std::string::npos; p = body.find("''", p + 1))
            body.erase(p, 1);
        const auto serial = parseDbDate(body);
        if (!serial)
            raise(ErrTypeMismatch, "Data type mismatch: '" + body + "' is no date");
        v[from].s = keep("'" + formatDbDate(*serial) + "'");
        return;
    }
    // For a value of one token both lines change the same text, one adding the front and the other
    // the ")".
    v[from].s = keep((kind == 'd' ? "jet_dbdate(" : "jet_yesno(") + std::string(v[from].s));
    v[to - 1].s = keep(std::string(v[to - 1].s) + ")");
}

// Start and end of each comma-separated item between the "(" at `open` and
// its ")"; returns the index of the ")".
size_t items(const Toks& v, size_t open, std::vector<std::pair<size_t, size_t>>& out)
{
    // Commas in nested calls do not split: "(a, f(b, c))" has two items. Empty parentheses give
    // one empty item.
    int depth = 0;
    size_t start = open + 1;
    for (size_t i = open + 1; i < v.size(); ++i) {
        if (v[i].k == T::LParen)
            ++depth;
        else if (v[i].k == T::RParen && depth-- == 0) {
            out.emplace_back(start, i);
            return i;
        } else if (depth == 0 && v[i].k == T::Comma) {
            out.emplace_back(start, i);
            start = i + 1;
        }
    }
    syntax("unbalanced parentheses");
}

// Null when the token is no name or the schema does not list the table; callers then leave the
// values alone. The schema is looked up by foldName(), so its keys must be folded too.
const TableInfo* tableAt(const Toks& v, size_t i, const StorageSchema& schema)
{
    if (i >= v.size() || (v[i].k != T::Word && v[i].k != T::Quoted))
        return nullptr;
    auto it = schema.find(foldName(v[i].s));
    return it == schema.end() ? nullptr : &it->second;
}

// Handles INSERT ... VALUES and UPDATE ... SET; an INSERT that reads from a SELECT is left as
// written. It changes token texts only and moves no token, so the index ranges hold throughout.
void wrapStoredValues(Toks& v, const StorageSchema& schema)
{
    const size_t f = firstTok(v);
    if (f >= v.size())
        return;
    if (isKw(v[f], "INSERT")) {
        const size_t into = nextTok(v, f);
        if (into >= v.size() || !isKw(v[into], "INTO"))
            return;
        const size_t t = nextTok(v, into);
        const TableInfo* info = tableAt(v, t, schema);
        if (!info || info->kinds.find_first_not_of(' ') == std::string::npos)
            return;
        size_t n = nextTok(v, t);
        // One kind per value: in the order of the column list if there is one, else in the order
        // of the table's own columns.
        std::string kinds;
        if (n < v.size() && v[n].k == T::LParen) {
            std::vector<std::pair<size_t, size_t>> cols;
            const size_t close = items(v, n, cols);
            for (auto [a, b] : cols) {
                size_t name = b;
                while (name > a && v[name - 1].k == T::Space)
                    --name;
                kinds += name > a ? kindOf(*info, v[name - 1].s) : ' ';
            }
            n = nextTok(v, close);
        } else {
            kinds = info->kinds;
        }
        if (n >= v.size() || !isKw(v[n], "VALUES"))
            return;
        // One round for each row of values; the loop ends when no comma follows a row.
        for (size_t open = nextTok(v, n); open < v.size() && v[open].k == T::LParen;) {
            std::vector<std::pair<size_t, size_t>> vals;
            size_t close = items(v, open, vals);
            for (size_t k = 0; k < vals.size() && k < kinds.size(); ++k)
                if (kinds[k] != ' ')
                    wrap(v, vals[k].first, vals[k].second, kinds[k]);
            const size_t comma = nextTok(v, close);
            if (comma >= v.size() || v[comma].k != T::Comma)
                break;
            open = nextTok(v, comma);
        }
        return;
    }
    if (isKw(v[f], "UPDATE")) {
        size_t t = nextTok(v, f);
        while (t < v.size() && v[t].k == T::LParen)
            t = nextTok(v, t);
        // This is the first table named after UPDATE. translateJoinUpdate() has to come first,
        // since it puts the table that is written to in this place.
        const TableInfo* info = tableAt(v, t, schema);
        if (!info || info->kinds.find_first_not_of(' ') == std::string::npos)
            return;
        const size_t set = findTop(v, f, v.size(), {"SET"});
        if (set == npos)
            return;
        // The FROM is the one translateJoinUpdate() adds; without it the tables behind it would be
        // taken for part of the last value.
        size_t end = findTop(v, set, v.size(), {"WHERE", "FROM"});
        if (end == npos)
            end = v.size();
        // Assignments from last to first, so earlier indices stay valid.
        std::vector<std::pair<size_t, size_t>> parts;
        int depth = 0;
        size_t start = set + 1;
        for (size_t i = set + 1; i < end; ++i) {
            if (v[i].k == T::LParen)
                ++depth;
            else if (v[i].k == T::RParen)
                --depth;
            else if (depth == 0 && v[i].k == T::Comma) {
                parts.emplace_back(start, i);
                start = i + 1;
            }
        }
        parts.emplace_back(start, end);
        for (size_t k = parts.size(); k-- > 0;) {
            auto [a, b] = parts[k];
            // The first "=" separates column and value; later ones belong to the value as
            // comparisons.
            size_t eq = a;
            while (eq < b && !(v[eq].k == T::Op && v[eq].s == "="))
                ++eq;
            if (eq >= b)
                continue;
            const size_t col = prevTok(v, eq);
            if (col == npos || col < a)
                continue;
            // The token right before the "=" is the column even when qualified: in "t.x = 1" it is
            // x.
            const char kind = kindOf(*info, v[col].s);
            if (kind != ' ')
                wrap(v, eq + 1, b, kind);
        }
    }
}

} // namespace

// The common form for comparing names: "[T_Body]" and "t_body" both give "t_body". Schema keys,
// aliases and qualifiers are matched through it, so the two sides of a comparison must both be
// folded.
std::string foldName(std::string_view name)
{
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    std::string r(name);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Usually gives one statement. An ALTER TABLE with several columns gives several, to be run in
// order. A null schema means that stored values are not rewritten.
std::vector<std::string> translate(std::string_view sql, const StorageSchema* schema)
{
    ArenaScope arena;
    Toks v = tokenize(sql);
    dropStatementEnd(v);
    if (firstTok(v) == v.size())
        syntax("empty statement");
    const size_t f = firstTok(v);
    const bool ddl = isKw(v[f], "CREATE") || isKw(v[f], "ALTER");
    translateWords(v, ddl);
    if (ddl) {
        // DDL leaves here; the passes below deal with queries and data changes.
        if (auto out = translateDdl(v))
            return *out;
        return {join(v)};
    }
    // Each pass runs only when its keyword or operator is in the text.
    bool amp = false, top = false, distinctRow = false, divide = false, intDivide = false,
         alias = false;
    // This runs for every statement: one look at each token.
    for (const Tok& t : v) {
        if (t.k == T::Op && t.s.size() == 1) {
            amp = amp || t.s[0] == '&';
            divide = divide || t.s[0] == '/';
            intDivide = intDivide || t.s[0] == '\\';
        } else if (t.k == T::Word) {
            // Sorting by length first means that most words are dismissed without comparing a
            // letter.
            switch (t.s.size()) {
            case 2:
                alias = alias || isKw(t, "AS");
                break;
            case 3:
                top = top || isKw(t, "TOP");
                break;
            case 11:
                distinctRow = distinctRow || isKw(t, "DISTINCTROW");
                break;
            }
        }
    }
    translateDelete(v);
    // An alias's expression is copied with its "&", "/" and "\" still in Jet's form, so this must
    // come before the operator passes, which then translate each copy. The flags set above still
    // hold, as the copies come from the same text.
    if (alias && hasWord(v, "SELECT"))
        translateListAliases(v);
    if (distinctRow)
        translateDistinctRow(v);
    if (top)
        translateTop(v);
    // Must come before the integer division, whose operand search knows a division only by the
    // text this pass puts in.
    if (divide)
        translateFloatDivision(v);
    if (intDivide)
        translateIntDivision(v);
    if (amp)
        translateConcat(v);
    // The new statement is tokenized again because wrapStoredValues() needs tokens and positions
    // that match its new shape.
    if (auto upd = translateJoinUpdate(v))
        v = tokenize(keep(std::move(*upd)));
    if (schema)
        wrapStoredValues(v, *schema);
    return {join(v)};
}

// Names that occur more than once get their table or alias in front, as in "a.id" and "b.id";
// unique names stay bare. Whenever the columns cannot be matched to the SELECT list with
// certainty, the names come back as they were given.
std::vector<std::string> jetColumnNames(std::string_view sql,
                                        const std::vector<ResultColumn>& columns)
{
    std::vector<std::string> names;
    std::vector<std::string> folded;
    for (const ResultColumn& c : columns) {
        names.push_back(c.name);
        folded.push_back(foldName(c.name));
    }
    std::vector<bool> repeated(names.size(), false);
    bool any = false;
    for (size_t i = 0; i < folded.size(); ++i)
        for (size_t j = i + 1; j < folded.size(); ++j)
            if (folded[i] == folded[j])
                repeated[i] = repeated[j] = any = true;
    // Without a repeated name the statement need not be read at all.
    if (!any)
        return names;

    // Declared outside the try block, since the tokens and qualifiers inside it are views that
    // need it.
    ArenaScope arena;
    try {
        const Toks v = tokenize(sql);
        const size_t sel = firstTok(v);
        const size_t from = sel < v.size() && isKw(v[sel], "SELECT")
                                ? findTop(v, sel + 1, v.size(), {"FROM"})
                                : npos;
        if (from == npos)
            return names;
        SourceList list;
        size_t i = nextTok(v, from);
        SourceParser(v, v.size()).list(i, list);

        // The qualifier of each column: the one written before its name,
        // or the table a "*" took it from.
        std::vector<std::string_view> qualifiers(names.size());
        size_t k = 0;
        auto expand = [&](const Source& s) {
            if (s.table.empty())
                return false; // the columns of a derived table cannot be told apart
            std::set<std::string> seen;
            // A column of the same table whose origin was seen before starts the next source. With
            // "t AS x, t AS y" and the columns id, n, id, n, x takes the first two and y the
            // others.
            while (k < columns.size() && foldName(columns[k].table) == foldName(s.table) &&
                   seen.insert(foldName(columns[k].origin)).second)
                qualifiers[k++] = s.qualifier;
            return true;
        };
        bool firstItem = true;
        for (const Toks& item : splitTop(v, sel + 1, from)) {
            size_t a = firstTok(item);
            // DISTINCT and ALL can stand only before the first column and are not part of it.
            while (firstItem && a < item.size() && (isKw(item[a], "DISTINCT") || isKw(item[a], "ALL")))
                a = nextTok(item, a);
            firstItem = false;
            const size_t b = nextTok(item, a), c = nextTok(item, b), d = nextTok(item, c);
            const auto isName = [&](size_t t) {
                return t < item.size() && (item[t].k == T::Word || item[t].k == T::Quoted);
            };
            const bool dotted = isName(a) && b < item.size() && item[b].s == "." && c < item.size();
            if (a < item.size() && item[a].s == "*" && b >= item.size()) {
                // A bare "*" brings the columns of all sources, in the order of the FROM list.
                for (const Source& s : list.sources)
                    if (!expand(s))
                        return names;
            } else if (dotted && item[c].s == "*" && d >= item.size()) {
                auto s = std::find_if(list.sources.begin(), list.sources.end(), [&](const Source& x) {
                    return foldName(x.qualifier) == foldName(item[a].s);
                });
                if (s == list.sources.end() || !expand(*s))
                    return names;
            } else {
                if (k >= names.size())
                    return names;
                // Only a plain "a.id" passes its qualifier on; an item with an alias or an
                // expression fills its column without one.
                if (dotted && isName(c) && d >= item.size())
                    qualifiers[k] = item[a].s;
                ++k;
            }
        }
        // A count that does not come out even means that some item was matched to the wrong
        // column, so none of the qualifiers can be relied on.
        if (k != names.size())
            return names;
        for (size_t n = 0; n < names.size(); ++n) {
            std::string_view q = qualifiers[n];
            if (!repeated[n] || q.empty())
                continue;
            if (q.size() >= 2 && q.front() == '[' && q.back() == ']')
                q = q.substr(1, q.size() - 2);
            names[n] = std::string(q) + "." + names[n];
        }
    } catch (const vb::Error&) {
    }
    // A statement the parser rejects ends here as well. Names are changed only in the last loop,
    // so they are then still the ones given.
    return names;
}

// False when a result row may stand for several stored ones: grouped, distinct, combined or
// aggregated. Only the outermost level counts; a GROUP BY inside a subquery stands at depth 1 and
// is passed over.
bool rowsHaveIdentity(std::string_view sql)
{
    ArenaScope arena;
    Toks v;
    try {
        v = tokenize(sql);
    } catch (const vb::Error&) {
        // Text that cannot be split into tokens gets the cautious answer.
        return false;
    }
    int depth = 0;
    bool inList = false; // between the outer SELECT and its FROM
    for (size_t i = 0; i < v.size(); ++i) {
        const Tok& t = v[i];
        if (t.k == T::LParen) {
            ++depth;
            continue;
        }
        if (t.k == T::RParen) {
            --depth;
            continue;
        }
        if (depth != 0 || t.k != T::Word)
            continue;
        if (isKw(t, "SELECT"))
            inList = true;
        else if (isKw(t, "FROM"))
            inList = false;
        for (auto kw : {"GROUP", "HAVING", "DISTINCT", "UNION", "INTERSECT", "EXCEPT"})
            if (isKw(t, kw))
                return false;
        const size_t nx = nextTok(v, i);
        // An aggregate counts only as a call in the outer SELECT list, so a column merely named
        // Count does not turn the answer to false.
        if (inList && nx < v.size() && v[nx].k == T::LParen)
            for (auto fn : {"MAX", "MIN", "SUM", "COUNT", "AVG", "TOTAL", "GROUP_CONCAT"})
                if (isKw(t, fn))
                    return false;
    }
    return true;
}

// Compares the first letters after leading blanks without tokenizing, so it needs no arena and
// raises no error on malformed text.
bool isSchemaChange(std::string_view sql)
{
    size_t i = sql.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos)
        return false;
    auto starts = [&](std::string_view kw) {
        // The length is checked first, so the comparison below cannot run past the end of a short
        // text.
        if (sql.size() - i < kw.size())
            return false;
        for (size_t k = 0; k < kw.size(); ++k)
            if (upperAscii(sql[i + k]) != kw[k])
                return false;
        return true;
    };
    return starts("CREATE") || starts("ALTER") || starts("DROP");
}

} // namespace ado::jet
