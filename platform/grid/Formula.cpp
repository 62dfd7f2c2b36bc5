/*
 * Computes cell formulas and converts between numbers or columns and their texts. The parser
 * evaluates while it reads, with one method per level of precedence: or, and, comparison, sums,
 * products, signs, then single values, each calling the next tighter one. All of them advance one
 * shared position and share one success flag, which is never set back once cleared. Cell values
 * and additional functions come from the caller's context.
 */
#include "grid/Formula.h"

#include <QRegularExpression>

#include <cmath>

namespace grid {

namespace {

// Evaluating recursive-descent parser. `live` false parses without computing,
// so that IF only evaluates the branch it takes.
class Parser
{
public:
    Parser(const QString& text, const FormulaContext& ctx) : m_s(text), m_ctx(ctx) {}

    bool run(FormulaValue& out)
    {
        // The result is written even when parsing fails, so it counts only if true is returned.
        // The whole text must be used up: "1 2" stops after the 1 and is refused.
        out = parseOr(true);
        skipBlanks();
        return m_ok && m_pos == m_s.size();
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
    }
    // Moves past the token only on a match, though leading blanks are skipped either way. It
    // compares a plain prefix, so longer tokens have to be tried before their own beginnings.
    bool accept(const char* tok)
    {
        skipBlanks();
        const QString t = QString::fromLatin1(tok);
        if (m_s.mid(m_pos, t.size()) == t) {
            m_pos += t.size();
            return true;
        }
        return false;
    }
    void fail() { m_ok = false; }

    bool toNumber(const FormulaValue& v, double& d)
    {
        // An empty cell counts as 0, but an empty text does not convert and makes arithmetic fail.
        switch (v.kind) {
        case FormulaValue::Empty: d = 0; return true;
        case FormulaValue::Number: d = v.number; return true;
        case FormulaValue::Text: {
            bool ok = false;
            d = v.text.trimmed().toDouble(&ok);
            return ok;
        }
        }
        return false;
    }

    FormulaValue parseOr(bool live)
    {
        FormulaValue a = parseAnd(live);
        while (m_ok && accept("|")) {
            FormulaValue b = parseAnd(live);
            // The right side has already been evaluated here, so 1|(1/0) fails. Its truth is
            // tested only if the left is false, so 1|"x" gives 1. A single operand passes through
            // unchanged.
            if (live)
                a = FormulaValue::ofNumber((truth(a) || truth(b)) ? 1 : 0);
        }
        return a;
    }
    FormulaValue parseAnd(bool live)
    {
        FormulaValue a = parseCompare(live);
        while (m_ok && accept("&")) {
            FormulaValue b = parseCompare(live);
            if (live)
                a = FormulaValue::ofNumber((truth(a) && truth(b)) ? 1 : 0);
        }
        return a;
    }
    bool truth(const FormulaValue& v)
    {
        double d = 0;
        if (!toNumber(v, d)) {
            fail();
            return false;
        }
        return d != 0;
    }
    FormulaValue parseCompare(bool live)
    {
        FormulaValue a = parseAdd(live);
        // Two-character operators come first, or "<=" would be taken for "<" with a stray "="
        // after it.
        static const char* ops[] = {"<=", ">=", "<>", "=", "<", ">"};
        for (const char* op : ops) {
            if (!accept(op))
                continue;
            FormulaValue b = parseAdd(live);
            if (!live)
                return a;
            int c = 0;
            double x = 0, y = 0;
            // Two texts compare as texts, case included, so "10">"9" is false. If only one side is
            // a text, numbers are tried first: "10">9 is true. When that fails, both are compared
            // as texts.
            if (a.kind == FormulaValue::Text && b.kind == FormulaValue::Text)
                c = QString::compare(a.text, b.text);
            else if (toNumber(a, x) && toNumber(b, y))
                c = x < y ? -1 : (x > y ? 1 : 0);
            else
                c = QString::compare(a.kind == FormulaValue::Text ? a.text : numberText(a.number),
                                     b.kind == FormulaValue::Text ? b.text : numberText(b.number));
            const QString o = QString::fromLatin1(op);
            bool r = o == "=" ? c == 0
                     : o == "<>" ? c != 0
                     : o == "<" ? c < 0
                     : o == ">" ? c > 0
                     : o == "<=" ? c <= 0
                                 : c >= 0;
            // Comparisons do not chain: 1<2<3 leaves "<3" unread, and the formula is refused.
            return FormulaValue::ofNumber(r ? 1 : 0);
        }
        return a;
    }
    FormulaValue arith(const FormulaValue& a, const FormulaValue& b, QChar op)
    {
        double x = 0, y = 0;
        if (!toNumber(a, x) || !toNumber(b, y)) {
            fail();
            return {};
        }
        switch (op.unicode()) {
        case '+': return FormulaValue::ofNumber(x + y);
        case '-': return FormulaValue::ofNumber(x - y);
        case '*': return FormulaValue::ofNumber(x * y);
        default:
            // Only division is left here; a zero divisor fails the whole formula.
            if (y == 0) {
                fail();
                return {};
            }
            return FormulaValue::ofNumber(x / y);
        }
    }
    FormulaValue parseAdd(bool live)
    {
        FormulaValue a = parseMul(live);
        while (m_ok) {
            QChar op;
            if (accept("+"))
                op = '+';
            else if (accept("-"))
                op = '-';
            else
                break;
            // Folding into the left operand groups from the left: 7-2-1 is (7-2)-1 = 4.
            FormulaValue b = parseMul(live);
            if (live)
                a = arith(a, b, op);
        }
        return a;
    }
    FormulaValue parseMul(bool live)
    {
        FormulaValue a = parseUnary(live);
        while (m_ok) {
            QChar op;
            if (accept("*"))
                op = '*';
            else if (accept("/"))
                op = '/';
            else
                break;
            FormulaValue b = parseUnary(live);
            if (live)
                a = arith(a, b, op);
        }
        return a;
    }
    FormulaValue parseUnary(bool live)
    {
        // The sign applies to itself again, so --2 is 2, and it binds tighter than a product.
        // Negation is 0 minus the value, which makes a non-numeric text fail.
        if (accept("-")) {
            FormulaValue v = parseUnary(live);
            return live ? arith(FormulaValue::ofNumber(0), v, '-') : v;
        }
        if (accept("+"))
            return parseUnary(live);
        return parsePrimary(live);
    }
    FormulaValue parsePrimary(bool live)
    {
        skipBlanks();
        if (m_pos >= m_s.size()) {
            fail();
            return {};
        }
        const QChar c = m_s[m_pos];
        if (c == '(') {
            ++m_pos;
            FormulaValue v = parseOr(live);
            if (!accept(")"))
                fail();
            return v;
        }
        if (c == '"') {
            // The next quote ends the text; there is no way to put a quote inside one.
            const qsizetype end = m_s.indexOf('"', m_pos + 1);
            if (end < 0) {
                fail();
                return {};
            }
            FormulaValue v = FormulaValue::ofText(m_s.mid(m_pos + 1, end - m_pos - 1));
            m_pos = end + 1;
            return v;
        }
        if (c.isDigit() || c == '.') {
            qsizetype p = m_pos;
            // Digits and points are gathered freely and the conversion decides, so "1.2.3" fails.
            // Exponents are not read: "1e5" stops before the "e".
            while (p < m_s.size() && (m_s[p].isDigit() || m_s[p] == '.'))
                ++p;
            bool ok = false;
            const double d = m_s.mid(m_pos, p - m_pos).toDouble(&ok);
            m_pos = p;
            if (!ok)
                fail();
            return FormulaValue::ofNumber(d);
        }
        qsizetype p = m_pos;
        while (p < m_s.size() && (m_s[p].isLetterOrNumber() || m_s[p] == '#' || m_s[p] == '_'))
            ++p;
        if (p == m_pos) {
            fail();
            return {};
        }
        const QString ident = m_s.mid(m_pos, p - m_pos);
        m_pos = p;
        // A parenthesis after the name, blanks allowed between, makes it a call. Names are
        // upper-cased, so custom functions receive them that way.
        if (accept("("))
            return parseCall(ident.toUpper(), live);
        long col = 0, row = 0;
        if (!cellRef(ident, col, row)) {
            fail();
            return {};
        }
        // In a branch not taken the cell is not read, but the reference must still be well formed.
        return live ? m_ctx.cell(col, row) : FormulaValue{};
    }
    bool cellRef(const QString& ident, long& col, long& row)
    {
        // "#" stands for the formula's own column or row: in column 3, row 5, "A#" is column 1,
        // row 5 and "#2" is column 3, row 2.
        static const QRegularExpression re(QStringLiteral("^([A-Za-z]+|#)([0-9]+|#)$"));
        const auto m = re.match(ident);
        if (!m.hasMatch())
            return false;
        col = m.captured(1) == "#" ? m_ctx.col : columnFromLetters(m.captured(1));
        row = m.captured(2) == "#" ? m_ctx.row : m.captured(2).toLong();
        // Row 0 is refused, and so is a row number too large to convert, which comes out as 0.
        return col > 0 && row > 0;
    }
    // Reference arguments of ISEMPTY must not be converted.
    FormulaValue parseCall(const QString& name, bool live)
    {
        if (name == "IF") {
            FormulaValue cond = parseOr(live);
            if (!accept(","))
                fail();
            const bool take = live && m_ok ? truth(cond) : false;
            // Both branches are parsed so that the position passes over them, but only the chosen
            // one computes. This lets IF guard a division by zero. All three arguments are
            // required.
            FormulaValue a = parseOr(live && take);
            if (!accept(","))
                fail();
            FormulaValue b = parseOr(live && !take);
            if (!accept(")"))
                fail();
            return take ? a : b;
        }
        std::vector<FormulaValue> args;
        if (!accept(")")) {
            do {
                args.push_back(parseOr(live));
            } while (m_ok && accept(","));
            if (!accept(")"))
                fail();
        }
        // Returning before the name is looked at means an unknown function in a branch not taken
        // does no harm.
        if (!live || !m_ok)
            return {};
        if (name == "ISEMPTY" && args.size() == 1) {
            const bool empty = args[0].kind == FormulaValue::Empty ||
                               (args[0].kind == FormulaValue::Text && args[0].text.isEmpty());
            return FormulaValue::ofNumber(empty ? 1 : 0);
        }
        if (name == "ABS" && args.size() == 1) {
            double d = 0;
            if (!toNumber(args[0], d))
                fail();
            return FormulaValue::ofNumber(std::fabs(d));
        }
        if (name == "ROUND" && args.size() == 2) {
            double d = 0, n = 0;
            if (!toNumber(args[0], d) || !toNumber(args[1], n))
                fail();
            // Halves round away from zero, so ROUND(2.5, 0) is 3. Negative places work to the left
            // of the point: ROUND(1234, -2) is 1200.
            const double f = std::pow(10.0, n);
            return FormulaValue::ofNumber(std::round(d * f) / f);
        }
        FormulaValue result;
        bool ok = true;
        // Asked last, so a built-in with its right number of arguments wins. False means the name
        // is not known there; a cleared ok means the function itself failed. Both fail the
        // formula.
        if (m_ctx.custom && m_ctx.custom(name, args, result, ok)) {
            if (!ok)
                fail();
            return result;
        }
        fail();
        return {};
    }

    // Both are references, so the text and the context must outlive the parser.
    const QString& m_s;
    const FormulaContext& m_ctx;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace

bool evaluateFormula(const QString& formula, const FormulaContext& ctx, FormulaValue& result)
{
    QString text = formula.trimmed();
    if (text.startsWith('='))
        text.remove(0, 1);
    Parser p(text, ctx);
    return p.run(result);
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return {};
    // Fifteen significant digits, as a Double prints, without an exponent.
    QString s = QString::number(value, 'g', 15);
    // Very large or small values are written again with ten decimals: 1e20 becomes a 1 with twenty
    // zeros, and 1e-12 ends up as "0".
    if (s.contains('e')) {
        s = QString::number(value, 'f', 10);
    }
    // Zeros are cut only after a decimal point, or 100 would shrink to 1.
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    // Tiny negative values such as -1e-12 lose all their decimals and would otherwise show a sign.
    if (s == "-0")
        s = "0";
    return s;
}

long columnFromLetters(const QString& letters)
{
    long n = 0;
    for (QChar c : letters) {
        const QChar u = c.toUpper();
        if (u < 'A' || u > 'Z')
            return 0;
        // Letters are digits from 1 to 26 without a zero: "AB" is 1 * 26 + 2 = 28. An empty text
        // or a foreign character gives 0, which is no valid column.
        n = n * 26 + (u.unicode() - 'A' + 1);
    }
    return n;
}

QString lettersFromColumn(long col)
{
    QString s;
    while (col > 0) {
        // Taking 1 off first makes up for the missing zero digit: 28 gives remainder 1, "B", then
        // 27 / 26 = 1 gives "A", so "AB". Columns below 1 give an empty text.
        const long r = (col - 1) % 26;
        s.prepend(QChar(char('A' + r)));
        col = (col - 1) / 26;
    }
    return s;
}

} // namespace grid
