/*
 * Lets the user enter the chamber rows of one page and keeps the page totals below them up to
 * date. The constructor builds the grid and the footer boxes; gfFormShow then sets the key,
 * prepares the size column and loads the three records. After that msCalcTotals recomputes the
 * totals that depend on an edited column and stores the foot record. Grid column c belongs to
 * entry c - 4 of modA330::bodyColumns(), and the footer boxes are addressed by the names of the
 * foot totals, so grid, captions and both name lists must keep the same order.
 */
#include "sheets/manhole/A330/frmA330.h"

#include "sheets/manhole/A330/rptA330.h"
#include "sheets/family/PrintCuts.h"

#include "core/Mod_Spread.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/manhole/A330/modA330.h"
#include "sheets/manhole/ChamberTotals.h"
#include "vb/Format.h"

#include <QLabel>

namespace {

// Columns 1-3 have no caption here; the 32 captions and the named BODY columns begin at column 4.
constexpr long Cols = 35;
// One riser column per size class. The classes start at columns 9, 18 and 27, nine columns each,
// and the riser is the eighth: 9 + 7 = 16.
constexpr long Risers[3] = {16, 25, 34};

// Column captions of the grid (columns 4-35); the fittings' captions stand
// under the band of their size class.
const char* const Captions[Cols - 3] = {
    "人孔番号", "規格", "人孔深", "鉄蓋", "内蓋",
#define FITTINGS "中間点・曲点", "合流点片側", "合流点両側", "起点", "ドロップ", "自在継ぎ手", \
                 "止水キャップ", "立上管（直管）", "自在継手"
    FITTINGS, FITTINGS, FITTINGS};
#undef FITTINGS

// Has to name the same columns as Risers; msCalcTotals also tells them apart by number.
bool isRiser(long col)
{
    return col == 16 || col == 25 || col == 34;
}

QString totalOf(long col)
{
    // Column 9 is entry 5, 中間点1, and gives 中間点1計. Not used for the riser columns, whose summed
    // figures go to several totals with names of their own. A column below 4 makes at() throw.
    return QString::fromStdString(modA330::bodyColumns().at(col - 4)) + QStringLiteral("計");
}

} // namespace

frmA330::frmA330(QWidget* parent)
    : QuantityForm(QStringLiteral("frmA330"), Cols, modA330::BodyRows, parent)
{
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA330 layout;
        // The report object is never printed here: its constructor lays out the fields, and that
        // is enough to tell what fits into them.
        family::tellPrintCuts(*this, {&layout});
        // The texts of a basin's row: its number and its class.
        family::tellPrintCuts(*sprBody, {&layout}, [](long c, long) {
            // The names must be those rptA330 gives its detail fields, "f" and the BODY column.
            // The empty name leaves the other columns unchecked.
            return c == 4   ? QStringLiteral("f人孔番号")
                   : c == 5 ? QStringLiteral("f規格")
                            : QString();
        });
    }
}

void frmA330::buildControls()
{
    // The number-character columns as wide as their longest values.
    std::vector<LongestValue> longest = {{6, 7, true}};
    // The lengths 7 and 8 are the edit limits set for these columns further down; change them
    // together.
    for (long c : Risers)
        longest.push_back({c, 8, true});
    const int bottom = buildTop(QStringLiteral("塩化ビニル製特殊桝計算書"), 54, Captions, 4, longest);
    // Each band covers nine columns, from the first fitting of a size class to the joint after its
    // riser.
    setHeadingBands({{9, 17, 0, 0, QStringLiteral("Φ150-300")},
                     {18, 26, 0, 0, QStringLiteral("Φ200-300")},
                     {27, 35, 0, 0, QStringLiteral("Φ250-300")}});
    for (long c = 4; c <= Cols; ++c) {
        sprBody->setCol(c);
        // Row -1 addresses the whole column, so the settings hold for all rows.
        sprBody->setRow(-1);
        // Column 5 is passed over in this chain because gfFormShow turns it into a combo box.
        if (c == 4)
            sprBody->setTypeMaxEditLen(60);
        else if (c == 6)
            sprBody->setTypeMaxEditLen(7);
        else if (isRiser(c))
            sprBody->setTypeMaxEditLen(8);
        else if (c != 5) {
            // The lids and the fitting counts: -99 to 99.
            sprBody->setCellType(grid::CellTypeInteger);
            // Three characters are just enough for -99.
            sprBody->setTypeMaxEditLen(3);
            sprBody->setTypeIntegerMin(-99);
            sprBody->setTypeIntegerMax(99);
        }
    }
    const char* sizes[3] = {"150-300", "200-300", "250-300"};
    // One line per size class, its label under the size column and its three totals under columns
    // 6, 7 and 8.
    for (int k = 1; k <= 3; ++k) {
        footer<input::NumberBox>(QStringLiteral("numFootSum_%1").arg(k), QStringLiteral("合計%1").arg(k), 6, k - 1);
        footer<input::NumberBox>(QStringLiteral("numTetuKei_%1").arg(k), QStringLiteral("鉄蓋%1計").arg(k), 7, k - 1);
        footer<input::NumberBox>(QStringLiteral("numNaiKei_%1").arg(k), QStringLiteral("内蓋%1計").arg(k), 8, k - 1);
        auto* l = family::newLabel(fraFoot, QStringLiteral("lblKikakuKei_%1").arg(k),
                                   QString::fromUtf8(sizes[k - 1]), QRect(colLeft(5), (k - 1) * 22, colsWidth(5, 1) - 2, 20));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The risers are skipped here because each needs a block of boxes instead of one, built in the
    // next loop.
    for (long c = 9; c <= Cols; ++c)
        if (!isRiser(c))
            footer<input::NumberBox>(QStringLiteral("numFoot_%1").arg(c), totalOf(c), c, 0);
    // The block spreads around riser column c. For c = 16 the three length totals stand in column
    // 16, the length class captions over 13-14 with their counts in 15, and the chamber count and
    // the divisor in 17.
    for (int n = 1; n <= 3; ++n) {
        const long c = Risers[n - 1];
        const QString s = QString::number(n);
        auto money = [](input::NumberBox* b) { b->setDisplayFormat("####0.00;;"); };
        money(footer<input::NumberBox>(QStringLiteral("numFoot_%1").arg(c), QStringLiteral("直管%1計").arg(n), c, 0));
        money(footer<input::NumberBox>(QStringLiteral("numChokuKei_%1").arg(c), QStringLiteral("立上管%1計").arg(n), c, 1));
        money(footer<input::NumberBox>(QStringLiteral("numChoku2_%1").arg(c), QStringLiteral("立上管%1計算計").arg(n), c, 2));
        footer<input::NumberBox>(QStringLiteral("numMasu_%1").arg(c), QStringLiteral("桝設置工%1計").arg(n), c + 1, 1);
        // The riser length classes beside their counts, and the divisor of
        // the riser's computed total beside it.
        const QString classes[4] = {
            QString::fromStdString(vb::Format(vb::Variant(0.0), "###0") + "～" +
                                   vb::Format(vb::Variant(1.0), "###0.0") + "m"),
            QString::fromStdString(vb::Format(vb::Variant(1.01), "###0.00") + "～" +
                                   vb::Format(vb::Variant(1.5), "###0.0") + "m"),
            QString::fromStdString(vb::Format(vb::Variant(1.51), "###0.00") + "～" +
                                   vb::Format(vb::Variant(2.0), "###0.0") + "m"),
            QString::fromStdString(vb::Format(vb::Variant(2.01), "###0.00") + "ｍ以上")};
        // The captions only describe the classes; the counts beside them come from
        // manhole::riserTotals.
        for (int k = 1; k <= 4; ++k) {
            footer<input::NumberBox>(QStringLiteral("numRange%1_%2").arg(k).arg(c),
                                     QStringLiteral("範囲%1_%2計").arg(k).arg(n), c - 1, k);
            footLabel(QStringLiteral("lblMasu%1_%2").arg(n).arg(k), classes[k - 1], c - 3, k, 2)
                ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        footLabel(QStringLiteral("lblTateKeisuu_%1").arg(c),
                  QString::fromStdString(vb::Format(vb::Variant(4.0), "###0.0")), c + 1, 2);
    }
    // The totals are computed and not typed. This has to follow the creation of the last footer
    // box, or later ones would stay open to input.
    for (auto* box : m_footBoxes)
        box->setReadOnly(true);
    finishLayout(bottom);
    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei, [this] { return sprBody; });
}

// Prepares and loads the form for one page; a status other than 0 means that loading failed and
// the form was not shown.
long frmA330::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit specs are kept outside the form, so those registered earlier are cleared before
    // this sheet adds its own.
    Mod_Spread::gsClearDigitSpecs();
    Mod_Spread::gfRegistColDigit(0, 6, 2, 2);
    for (long c : Risers)
        Mod_Spread::gfRegistColDigit(0, c, 3, 2);
    // mfLoadData builds its SELECT texts from this key, so it is set first.
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    sprBody->setCol(5);
    sprBody->setRow(-1);
    sprBody->setCellType(grid::CellTypeComboBox);
    // The tab separates the entries of the list, and the same text is split again below to widen
    // the column.
    const QString sizes = QStringLiteral("150-300\t200-300\t250-300");
    sprBody->setTypeComboBoxList(sizes);
    // Only the three sizes can be picked, which the totals per size class rely on.
    sprBody->setTypeComboBoxEditable(false);
    // A picked size reads whole in its column.
    family::widenToShow(*sprBody, 5, sizes.split(QLatin1Char('\t')));
    if (const long status = mfLoadData()) {
        forms::gfMsgError("データ取得に失敗しました\r\n処理を中止します", forms::applicationTitle());
        return status;
    }
    grid::Spread* const grids[] = {sprBody};
    checkDigitsAndShow(grids);
    return 0;
}

// Loads head, body and foot in that order and returns the first status other than 0; the foot is
// not tried once the body has failed.
long frmA330::mfLoadData()
{
    // Held until the function returns by whichever path, so that filling the controls is not taken
    // for the user's edits.
    EventLock lock(*this);
    if (const long status = loadHead(modA330::gfGetSqlHead(mtypSheetKey))) {
        showHeadLoadError();
        return status;
    }
    long status = loadBody(modA330::gfGetSqlBody(mtypSheetKey));
    if (status == 0)
        status = loadFoot(modA330::gfGetSqlFoot(mtypSheetKey));
    if (status)
        showBodyLoadError();
    return status;
}

// Recomputes only what depends on the edited column. Columns without a total, such as 4 and 6,
// change no figure, yet the foot record is still stored at the end.
void frmA330::msCalcTotals(long col)
{
    manhole::SpreadCells cells(*sprBody);
    // The lids are summed per size class, so a changed size moves a row's lids to another class.
    // Any of the three columns therefore renews all nine totals.
    if (col == 5 || col == 7 || col == 8) {
        const manhole::SizeTotals t = manhole::sizeTotals(cells, 5, 7, 8);
        for (int k = 1; k <= 3; ++k) {
            setFoot(QStringLiteral("合計%1").arg(k), t.count[k - 1]);
            setFoot(QStringLiteral("鉄蓋%1計").arg(k), t.iron[k - 1]);
            setFoot(QStringLiteral("内蓋%1計").arg(k), t.inner[k - 1]);
        }
    } else if (isRiser(col)) {
        // The number of the size class, used in the names of the totals: column 25 gives 2 and
        // sets 直管2計 and 範囲1_2計 to 範囲4_2計.
        const int n = col == 16 ? 1 : col == 25 ? 2 : 3;
        const manhole::RiserTotals t = manhole::riserTotals(cells, col);
        setFoot(QStringLiteral("直管%1計").arg(n), t.straight);
        setFoot(QStringLiteral("立上管%1計").arg(n), t.riser);
        setFoot(QStringLiteral("立上管%1計算計").arg(n), t.riserCalc);
        for (int k = 1; k <= 4; ++k)
            setFoot(QStringLiteral("範囲%1_%2計").arg(k).arg(n), t.ranges[k - 1]);
        setFoot(QStringLiteral("桝設置工%1計").arg(n), t.chambers);
    } else if (col >= 9 && col <= Cols) {
        // The riser columns were taken by the branch above, so totalOf is right for what is left:
        // column 18 is entry 14, 中間点2, and sets 中間点2計.
        setFoot(totalOf(col), manhole::fittingTotal(cells, col));
    }
    storeRow(adoFoot);
}
