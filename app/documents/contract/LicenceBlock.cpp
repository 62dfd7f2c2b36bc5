#include "documents/contract/LicenceBlock.h"

#include "documents/contract/DocumentFormFrame.h"
#include "documents/contract/LicenceMarks.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <QLineEdit>

namespace contract {

namespace {

// The frame's control makers, for a block that is not a form.
class Maker : public DocumentFormFrame
{
public:
    using DocumentFormFrame::caption;
    using DocumentFormFrame::masterText;
    using DocumentFormFrame::inkOf;
    using DocumentFormFrame::ring;
    using DocumentFormFrame::ringWord;
    using DocumentFormFrame::setText;
    using DocumentFormFrame::textBox;
};

} // namespace

void LicenceBlock::build(QWidget* frame,
                         const std::array<std::array<const char*, 3>, 2>& fixedNames,
                         const std::array<const char*, 3>& fixedTexts)
{
    // The row caption heads both licence lines, wrapped in its cell.
    QLabel* rowCaption =
        Maker::caption(frame, "lblKyokaTitle", QStringLiteral("建設業の　　　　許　　可"), 10, 36, 80);
    rowCaption->resize(80, 50);
    rowCaption->setWordWrap(true);
    rowCaption->setAlignment(Qt::AlignCenter);
    QLabel* titles[3] = {
        Maker::caption(frame, "lblGyousyuTitle", QStringLiteral("施工に必要な許可業種"), 100, 8, 160),
        Maker::caption(frame, "lblKyokaNoTitle", QStringLiteral("許　　可　　番　　号"), 380, 8, 180),
        Maker::caption(frame, "lblKyokaDateTitle", QStringLiteral("許可(更新)年月日"), 590, 8, 140)};
    // The lowest ink above a line's upper words: the column captions', then
    // the line before's lower words'.
    double above = 0;
    for (QLabel* c : titles)
        above = std::max(above, Maker::inkOf(*c).bottom());
    for (int n = 0; n < 2; ++n) {
        // Each line as high as the two words of a choice set one over the other.
        const int y = 36 + n * 34;
        const std::string i = std::to_string(n + 1);
        LicenceLine& l = lines[n];
        l.gyousyu = Maker::textBox(frame, ("txtGyousyu" + i).c_str(), 100, y, 150);
        // The words of a choice stand one over the other, 大臣 over 知事 and
        // 特定 over 一般, each pair in a column of the line.
        const char* words[4] = {"大臣", "知事", "特定", "一般"};
        const char* rings[4] = {"lblDaijin", "lblTiji", "lblTokutei", "lblIppan"};
        QLabel** marks[4] = {&l.daijin, &l.tiji, &l.tokutei, &l.ippan};
        QLabel* shown[4];
        // Set a point smaller than the captions, as the page sets them, so
        // that each ring finds room between the words above and below.
        const int wordHigh = 17, top = y - 3;
        const int columns[2] = {266, 322};
        for (int w = 0; w < 4; ++w) {
            // The word centred in its cell.
            shown[w] = Maker::caption(frame, (std::string(rings[w]) + "Word" + i).c_str(),
                                      QString::fromUtf8(words[w]), columns[w / 2], top + w % 2 * wordHigh, 44);
            shown[w]->setAlignment(Qt::AlignCenter);
            QFont small = shown[w]->font();
            small.setPointSizeF(QFontInfo(small).pointSizeF() - 1);
            shown[w]->setFont(small);
            // As high as its line and a pixel above and below, so that the
            // line stands where the rings reckon it.
            const int high = QFontMetrics(small).height() + 2;
            shown[w]->setGeometry(columns[w / 2], top + w % 2 * wordHigh + (wordHigh - high) / 2, 44, high);
            *marks[w] = Maker::ring(frame, (rings[w] + i).c_str(), columns[w / 2], top + w % 2 * wordHigh, 44);
        }
        QLabel* after = Maker::caption(frame, fixedNames[n][0], QString::fromUtf8(fixedTexts[0]), 384, y, 20);
        // Each ring holds its word and touches no other ink: its room runs
        // midway to the words beside it, from the trade box to the text
        // after the words, and up to the other word of its pair (never
        // ringed with it) within the line.
        for (int w = 0; w < 4; ++w) {
            const QRectF ink = Maker::inkOf(*shown[w]);
            const int other = w % 2 ? w - 1 : w + 1;
            const QRectF otherInk = Maker::inkOf(*shown[other]);
            const double left = w < 2 ? l.gyousyu->geometry().right() + 1
                                      : (Maker::inkOf(*shown[w - 2]).right() + ink.left()) / 2;
            const double right = w >= 2 ? (ink.right() + Maker::inkOf(*after).left()) / 2
                                        : (ink.right() + Maker::inkOf(*shown[w + 2]).left()) / 2;
            const double upper = w % 2 ? otherInk.bottom() + 2 : (above + ink.top()) / 2;
            const double lower = w % 2 ? top + 2 * wordHigh : otherInk.top() - 2;
            Maker::ringWord(**marks[w], *shown[w], QRectF(left, upper, right - left, lower - upper));
        }
        above = Maker::inkOf(*shown[1]).bottom();
        l.tokuhanNo = Maker::textBox(frame, ("txtTokuhanNo" + i).c_str(), 405, y, 40);
        Maker::caption(frame, fixedNames[n][1], QString::fromUtf8(fixedTexts[1]), 448, y, 20);
        l.kyokaNo = Maker::textBox(frame, ("txtKyokaNo" + i).c_str(), 470, y, 80);
        Maker::caption(frame, fixedNames[n][2], QString::fromUtf8(fixedTexts[2]), 552, y, 20);
        l.dateKyoka = Maker::textBox(frame, ("dateKyoka" + i).c_str(), 590, y, 145);
    }
}

void LicenceBlock::clear()
{
    for (LicenceLine& l : lines) {
        for (QLineEdit* box : {l.gyousyu, l.tokuhanNo, l.kyokaNo, l.dateKyoka})
            box->clear();
        for (QLabel* r : {l.daijin, l.tiji, l.tokutei, l.ippan})
            r->hide();
    }
}

void LicenceBlock::show(const Mod_DBIO::AdoRecordset& rs)
{
    for (int n = 0; n < 2; ++n) {
        const std::string i = std::to_string(n + 1);
        LicenceLine& l = lines[n];
        Maker::setText(l.gyousyu, rs->value("許可業種" + i));
        Maker::setText(l.tokuhanNo, rs->value("特般番号" + i));
        Maker::setText(l.kyokaNo, rs->value("許可番号" + i));
        const std::string dateColumn = "許可日付" + i;
        l.dateKyoka->setText(Maker::masterText(rs->value(dateColumn), dateColumn.c_str()));
        const LicenceMarks m = licenceMarks(rs->value("県外営業所" + i), rs->value("特般区分" + i));
        l.daijin->setVisible(m.daijin);
        l.tiji->setVisible(m.tiji);
        l.tokutei->setVisible(m.tokutei);
        l.ippan->setVisible(m.ippan);
    }
}

} // namespace contract
