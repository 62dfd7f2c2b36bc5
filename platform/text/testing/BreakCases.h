#pragma once

// Texts built around a number with its separators and unit, a count with its
// counter, a range of circled numbers and a decimal with its unit, and the
// judge of where a box broke or cut them: the screen's boxes and the printed
// pages must keep each run whole and start no line with a closing mark or a
// wave dash.

#include <QString>
#include <QStringList>

#include <vector>

namespace texttest {

struct BreakCase
{
    const char* name;
    QString text;      // typed after a run of filler words
    QStringList whole; // runs no line break or cut may fall inside
};

inline const std::vector<BreakCase>& breakCases()
{
    static const std::vector<BreakCase> cases = {
        // 「A=3,40」 reads as another quantity; 「㎡）」 alone reads as nothing.
        {"a quantity with separators and unit", QStringLiteral("ブロック積（A=3,400㎡）"),
         {QStringLiteral("（A=3,400㎡）")}},
        // 「…N=48」 / 「個。」 counts nothing.
        {"a count and its counter", QStringLiteral("継手N=48個。"), {QStringLiteral("N=48個。")}},
        // 「…（①」 / 「～③工区）」 starts a line with the wave dash; 「（①～③」 /
        // 「工区）」 parts the range from the sections it counts.
        {"a range of circled numbers and its counter", QStringLiteral("施工範囲（①～③工区）"),
         {QStringLiteral("（①～③工区）")}},
        {"a range and a counter of one character", QStringLiteral("縁石①～③個"), {QStringLiteral("①～③個")}},
        {"a decimal and its unit", QStringLiteral("延長12.5m"), {QStringLiteral("12.5m")}},
        // 「し」/「ゅんせつ工事業」 (B040): no line starts with a small kana.
        {"a small kana after its kana", QStringLiteral("しゅんせつ工事業、コンクリート打設。"), {}},
        // 「その」/「２」 (B020): the number stays with the word that numbers it.
        {"a number after the word that numbers it", QStringLiteral("道路改良工事（その２）"),
         {QStringLiteral("の２）")}},
    };
    return cases;
}

// Filler words before a case, `n` characters: ideographs the page and the
// screen break anywhere between.
inline QString filler(int n)
{
    static const QString words = QStringLiteral("北山地区県道改良舗装補修工事法面");
    QString out;
    for (int i = 0; i < n; ++i)
        out += words.at(i % words.size());
    return out;
}

// What is wrong with how `lines` (read in order, a cut text's lines ending
// where the cut fell) hold `typed`: "" when they hold a start of it line
// after line, break and end outside every whole run of the case, start no
// line with a closing mark, punctuation, a wave dash, a small kana or the
// prolonged sound mark, and end none but the last with an opening mark.
inline QString badBreak(const QString& typed, const QStringList& lines, const QStringList& whole)
{
    const QString joined = lines.join(QString());
    if (!typed.startsWith(joined))
        return QStringLiteral("the lines 「%1」 are not the text typed").arg(lines.join(QLatin1Char('|')));
    static const QString neverStarts = QStringLiteral("）」。、，．・～〜ーぁぃぅぇぉっゃゅょァィゥェォッャュョヶ");
    std::vector<qsizetype> ends;
    qsizetype at = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0 && !lines.at(i).isEmpty() && neverStarts.contains(lines.at(i).at(0)))
            return QStringLiteral("a line starts with 「%1」: %2").arg(lines.at(i).at(0), lines.join(QLatin1Char('|')));
        if (i + 1 < lines.size() && !lines.at(i).isEmpty() && QStringLiteral("（「").contains(lines.at(i).back()))
            return QStringLiteral("a line ends with 「%1」: %2").arg(lines.at(i).back(), lines.join(QLatin1Char('|')));
        at += lines.at(i).size();
        ends.push_back(at);
    }
    for (const QString& run : whole)
        for (qsizetype from = typed.indexOf(run); from >= 0; from = typed.indexOf(run, from + 1))
            for (qsizetype end : ends)
                if (end > from && end < from + run.size())
                    return QStringLiteral("「%1」 is broken or cut inside: %2").arg(run, lines.join(QLatin1Char('|')));
    return QString();
}

} // namespace texttest
