#include "entry/Entry.h"
#include "entry/Rounded.h"

#include <QRegularExpression>
#include <QStringView>

#include <cmath>

namespace entry {

namespace {

// A plain decimal: a sign, digits with thousands commas, a point and decimals.
const QRegularExpression& plainNumber()
{
    static const QRegularExpression re(
        QStringLiteral("^([+-]?)((?:\\d{1,3}(?:,\\d{3})+)|\\d*)(?:\\.(\\d*))?$"));
    return re;
}

struct Decimal
{
    bool negative = false;
    QString whole;    // digits, no leading zeros but one
    QString decimals; // digits as typed
};

std::optional<Decimal> readDecimal(const QString& text)
{
    const auto m = plainNumber().match(narrowNumberText(text).trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    Decimal d;
    d.negative = m.captured(1) == QLatin1String("-");
    d.whole = m.captured(2).remove(QLatin1Char(','));
    d.decimals = m.captured(3);
    if (d.whole.isEmpty() && d.decimals.isEmpty())
        return std::nullopt;
    while (d.whole.size() > 1 && d.whole.startsWith(QLatin1Char('0')))
        d.whole.remove(0, 1);
    if (d.whole.isEmpty())
        d.whole = QStringLiteral("0");
    return d;
}

// `d` rounded half away from zero to `places` decimals, in decimal digits,
// so that 1.25 shown with one decimal is 1.3 as the display format shows it.
QString rounded(Decimal d, int places)
{
    if (places >= 0 && d.decimals.size() > places) {
        const bool up = d.decimals.at(places) >= QLatin1Char('5');
        QString digits = d.whole + d.decimals.left(places);
        if (up) {
            int i = int(digits.size()) - 1;
            for (; i >= 0; --i) {
                if (digits[i] == QLatin1Char('9')) {
                    digits[i] = QLatin1Char('0');
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                digits.prepend(QLatin1Char('1'));
        }
        d.whole = digits.left(digits.size() - places);
        d.decimals = digits.right(places);
    } else if (places > d.decimals.size()) {
        d.decimals += QString(places - d.decimals.size(), QLatin1Char('0'));
    }
    QString out = d.whole;
    if (!d.decimals.isEmpty())
        out += QLatin1Char('.') + d.decimals;
    const bool zero = QString(out).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty();
    return d.negative && !zero ? QLatin1Char('-') + out : out;
}

std::function<bool(char32_t)>& drawableTest()
{
    static std::function<bool(char32_t)> test;
    return test;
}

} // namespace

void setDrawable(std::function<bool(char32_t)> drawable)
{
    drawableTest() = std::move(drawable);
}

bool drawable(char32_t ch)
{
    const auto& test = drawableTest();
    return !test || test(ch);
}

QString undrawableCharacters(const QString& text)
{
    QString out;
    for (char32_t ch : text.toUcs4()) {
        if (isControl(ch) || drawable(ch))
            continue;
        const QString one = QString::fromUcs4(&ch, 1);
        if (!out.contains(one))
            out += one;
    }
    return out;
}

QString undrawableLine(const QString& characters)
{
    // No face draws them, so the tip itself shows them as boxes: their code
    // points say which they are.
    QStringList codes;
    for (char32_t ch : characters.toUcs4())
        codes << QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("「%1」（%2）は表示も印刷もできない文字のため入力できません。")
        .arg(characters, codes.join(QStringLiteral("、")));
}

char32_t narrowNumberChar(char32_t ch)
{
    if (ch >= 0xFF10 && ch <= 0xFF19)
        return U'0' + (ch - 0xFF10);
    switch (ch) {
    case 0xFF0D: // full-width hyphen-minus
    case 0x2212: // minus sign
        return U'-';
    case 0xFF0B:
        return U'+';
    case 0xFF0E:
        return U'.';
    case 0xFF0C:
        return U',';
    default:
        return ch;
    }
}

QString narrowNumberText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t ch : text.toUcs4()) {
        const char32_t n = narrowNumberChar(ch);
        out += QString::fromUcs4(&n, 1);
    }
    return out;
}

bool isControl(char32_t ch)
{
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0x2028 || ch == 0x2029;
}

std::optional<double> readNumber(const QString& text)
{
    const auto d = readDecimal(text);
    if (!d)
        return std::nullopt;
    return rounded(*d, -1).toDouble();
}

int typedDecimals(const QString& text)
{
    const auto d = readDecimal(text);
    return d ? int(d->decimals.size()) : 0;
}

QString numberText(double value, int decimals)
{
    // Fifteen significant digits are what a double holds; the rest is noise
    // that would tip a half the wrong way.
    const int places = std::max(0, 15 - int(std::floor(std::log10(std::max(1.0, std::fabs(value))))) - 1);
    const auto d = readDecimal(QString::number(value, 'f', std::min(places, 15)));
    return d ? rounded(*d, decimals) : QString::number(value, 'f', std::max(decimals, 0));
}

int characterCount(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

QString leftCharacters(const QString& text, int count)
{
    qsizetype i = 0;
    for (int n = 0; n < count && i < text.size(); ++n)
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() &&
                     text.at(i + 1).isLowSurrogate()
                 ? 2
                 : 1;
    return text.left(i);
}

char32_t takenChar(const Rule& rule, char32_t ch)
{
    if (isControl(ch) || (ch >= 0xD800 && ch <= 0xDFFF) || !rule.closed.isEmpty())
        return 0;
    if (!drawable(ch))
        return 0;
    if (rule.take)
        return rule.take(ch);
    if (rule.kind == Kind::Number) {
        const char32_t n = narrowNumberChar(ch);
        const bool sign = n == U'-' || n == U'+';
        if (n == U'-' && rule.min >= 0)
            return 0;
        return (n >= U'0' && n <= U'9') || n == U'.' || n == U',' || sign ? n : 0;
    }
    return ch;
}

QString takenText(const Rule& rule, const QString& typed, QString& refused)
{
    QString out;
    for (char32_t ch : typed.toUcs4()) {
        const char32_t t = takenChar(rule, ch);
        if (t) {
            out += QString::fromUcs4(&t, 1);
        } else if (!isControl(ch) && ch != U' ' && ch != 0x3000) {
            const QString one = QString::fromUcs4(&ch, 1);
            if (!refused.contains(one))
                refused += one; // named once; a line end or a blank left out is not
        }
    }
    return out;
}

Verdict admit(const Rule& rule, const QString& typed)
{
    Verdict v;
    // Control characters (a Tab, a line end of a pasted text) are never stored.
    QString text;
    for (char32_t ch : typed.toUcs4())
        if (!isControl(ch))
            text += QString::fromUcs4(&ch, 1);
    if (rule.kind != Kind::Text)
        text = text.trimmed();
    if (text.isEmpty())
        return v; // empty is taken as empty
    if (!rule.closed.isEmpty()) {
        v.cause = Cause::Closed;
        v.fault = rule.closed;
        return v;
    }
    // A character no face draws is told as such, before any rule of the box
    // or cell: it would be stored and then shown as a box and printed blank.
    if (const QString undrawable = undrawableCharacters(text); !undrawable.isEmpty()) {
        v.cause = Cause::Undrawable;
        v.refused = undrawable;
        return v;
    }

    if (rule.kind == Kind::Number) {
        // A number is taken whole or refused whole: the digits of a text that
        // is no number never make another number.
        const auto d = readDecimal(text);
        if (!d) {
            // A minus that makes the text no number where none is taken is
            // told as the minus it is ("-", "5-3").
            const QString n = narrowNumberText(text);
            const QString rest = QString(n).remove(QLatin1Char('-')).trimmed();
            v.cause = rule.min >= 0 && n.contains(QLatin1Char('-')) &&
                              (rest.isEmpty() || readDecimal(rest))
                          ? Cause::Negative
                          : Cause::NotANumber;
            return v;
        }
        if (rule.maxLength > 0 && characterCount(text) > rule.maxLength) {
            v.cause = Cause::Length;
            return v;
        }
        // A decimal typed is a decimal, a trailing zero too: the box takes
        // no more than its format shows.
        if (rule.decimals >= 0 && d->decimals.size() > rule.decimals) {
            v.cause = Cause::Decimals;
            return v;
        }
        const double typedValue = rounded(*d, -1).toDouble();
        const QString shown = rounded(*d, rule.shownDecimals >= 0 ? rule.shownDecimals
                                          : rule.decimals >= 0 ? std::min<int>(rule.decimals, int(d->decimals.size()))
                                                               : -1);
        const double value = shown.toDouble();
        constexpr double slack = 1e-9;
        if (typedValue < rule.min - slack || typedValue > rule.max + slack ||
            value < rule.min - slack || value > rule.max + slack) {
            v.cause = Cause::Range;
            v.number = typedValue;
            return v;
        }
        v.text = shown;
        v.number = value;
        return v;
    }

    QString refused;
    const QString taken = takenText(rule, text, refused);
    if (!refused.isEmpty()) {
        v.cause = Cause::Character;
        v.refused = refused;
        return v;
    }
    text = taken;
    if (rule.maxLength > 0 && characterCount(text) > rule.maxLength) {
        v.cause = Cause::Length;
        return v;
    }
    if (rule.kind == Kind::Date) {
        if (!rule.readDate) {
            v.text = text;
            return v;
        }
        QString fault;
        const auto date = rule.readDate(text, fault);
        if (!date) {
            v.cause = Cause::Date;
            v.fault = fault;
            return v;
        }
        v.text = *date;
        return v;
    }
    // Typed or pasted, a text that is one of the list's entries is stored as
    // the entry the list holds: a half-width 「m」 is the list's 「ｍ」.
    if (const int at = listEntry(rule.list, text); at >= 0) {
        v.text = rule.list.at(at);
        return v;
    }
    if (rule.listOnly) {
        v.cause = Cause::List;
        return v;
    }
    v.text = text;
    return v;
}

QString foldedForSearch(const QString& text)
{
    QString out = text;
    for (QChar& ch : out)
        if (ch.unicode() >= 0xFF01 && ch.unicode() <= 0xFF5E)
            ch = QChar(char16_t(ch.unicode() - 0xFEE0));
    return out.toLower();
}

int listEntry(const QStringList& list, const QString& text)
{
    if (text.isEmpty())
        return -1;
    if (const qsizetype at = list.indexOf(text); at >= 0)
        return int(at);
    const QString want = foldedForSearch(text);
    for (qsizetype i = 0; i < list.size(); ++i)
        if (foldedForSearch(list.at(i)) == want)
            return int(i);
    return -1;
}

QString causeLine(const Rule& rule, const Verdict& verdict)
{
    switch (verdict.cause) {
    case Cause::Decimals:
        return rule.decimals <= 0 ? QStringLiteral("小数は入力できません。")
                                  : QStringLiteral("小数は%1桁までしか入力できません。").arg(rule.decimals);
    case Cause::Negative:
        return QStringLiteral("マイナスの値は入力できません。");
    case Cause::NotANumber:
        return QStringLiteral("数値しか入力できません。");
    case Cause::Length:
        return QStringLiteral("%1文字までしか入力できません。").arg(rule.maxLength);
    case Cause::Character:
        return QStringLiteral("入力できない文字「%1」があります。").arg(verdict.refused);
    case Cause::Undrawable:
        return undrawableLine(verdict.refused);
    case Cause::Range:
        return {}; // the range message names it
    case Cause::Date:
    case Cause::Closed:
        return verdict.fault;
    case Cause::List:
        return QStringLiteral("一覧にない値は入力できません。");
    case Cause::None:
        break;
    }
    return {};
}

QString roundedLine(const Rule& rule, const QString& typed, const Verdict& verdict)
{
    if (!verdict.taken() || !verdict.number)
        return {};
    const auto d = readDecimal(typed);
    if (!d || rounded(*d, -1).toDouble() == *verdict.number)
        return {};
    const int places = rule.shownDecimals >= 0 ? rule.shownDecimals : rule.decimals;
    const QString why = places <= 0 ? QStringLiteral("小数は入力できないため")
                                    : QStringLiteral("小数は%1桁までのため").arg(places);
    return QStringLiteral("%1、四捨五入して「%2」にしました。").arg(why, verdict.text);
}

} // namespace entry
