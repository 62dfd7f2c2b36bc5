/*
 * Lays out the entry form of one notice, fills it from its head record and item rows, and writes
 * both back under the key in mtypSheetKey. The constructor builds the controls and their rules;
 * mfLoadData reads the head, then the rows, then the job and company data. mfSaveData writes the
 * head and hands over to mfSaveBody, which deleteCells also runs on its own. The load and save
 * steps return 0 on success, and a nonzero status ends the work at that point. Job and company
 * boxes are filled for display and are not saved.
 */
#include "documents/site_notices/B060/frmB060.h"

#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "documents/site_notices/B060/modB060.h"
#include "documents/site_notices/B060/rptB060.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "grid/SpreadModel.h"
#include "sheets/family/SheetRecords.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using Mod_ValCheck::gfSqlText;

namespace {

// The units offered in column 5.
const char* const kUnits = "ｍ\t㎝\t㎜\tｍ2\tｍ3\tａ\t基\t枚\t式\t個";
// The four columns handed to buildGrid are addressed as 3 to 6, so a change of their order there
// has to be matched here, in mfLoadData and in mfSaveBody.
constexpr long ColKind = 3, ColQuantity = 4, ColUnit = 5, ColRemark = 6;

} // namespace

frmB060::frmB060(QWidget* parent) : sitenotices::GridNoticeForm(parent)
{
    setObjectName("frmB060");
    setWindowTitle(QStringLiteral("保安施設設置完了届"));
    caption(this, "lblTeisyutuCap", QStringLiteral("提 出 日"), px(6300), px(240), px(1000));
    txtTeisyutu = textBox(this, "txtTeisyutu", px(7300), px(220), px(2400));
    titleLabel(QStringLiteral("保安施設設置完了届"), px(2400), px(700), px(5400), 16, true);
    caption(this, "lblKantoku1Cap", QStringLiteral("監　督　員"), px(480), px(1500), px(1100));
    txtKantoku1 = textBox(this, "txtKantoku1", px(1600), px(1480), px(2600), 20);
    caption(this, "lblSama", QStringLiteral("様"), px(4300), px(1500), px(300));

    auto* fraUkeoi = group(this, "fraUkeoi", QRect(px(4600), px(1950), px(5200), px(860)), false);
    caption(fraUkeoi, "lblUkeoiCap", QStringLiteral("請負会社名"), px(60), px(40), px(1500));
    // Each entry pairs a box with the column that fills it; showJobAndOwnCompany later takes the
    // list together with its data source.
    mOwnBoxes.push_back({textBox(fraUkeoi, "txtUkeoi", px(1700), px(40), px(3400)), "請負者商号"});
    caption(fraUkeoi, "lblDairininCap", QStringLiteral("現場代理人氏名"), px(60), px(440), px(1600));
    mJobBoxes.push_back({textBox(fraUkeoi, "txtDairinin", px(1700), px(440), px(3400)), "現場代理人名"});

    auto* statement = caption(
        this, "lblBun",
        QStringLiteral("　次の工事については、下記のとおり保安施設の設置を完了したので写真を添付して"
                       "提出します。"),
        px(480), px(2950), px(9300));
    statement->setWordWrap(true);
    statement->setFixedHeight(px(520));
    auto* fraKouji = group(this, "fraKouji", QRect(px(480), px(3550), px(9300), px(860)), false);
    caption(fraKouji, "lblKoujiMeiCap", QStringLiteral("工　事　名"), px(60), px(40), px(1300));
    mJobBoxes.push_back({textBox(fraKouji, "txtKoujiMei", px(1500), px(40), px(7700)), "工事名称"});
    caption(fraKouji, "lblKoujiBasyoCap", QStringLiteral("工 事 場 所"), px(60), px(440), px(1300));
    mJobBoxes.push_back(
        {textBox(fraKouji, "txtKoujiBasyo", px(1500), px(440), px(7700)), "工事箇所"});
    caption(this, "lblKoukiCap", QStringLiteral("工　　　期"), px(540), px(4520), px(1300));
    auto* fraKouki = group(this, "fraKouki", QRect(px(1980), px(4460), px(6000), px(420)), false);
    mJobBoxes.push_back({textBox(fraKouki, "dateStart", px(60), px(40), px(2600)), "工期開始日"});
    caption(fraKouki, "lblKara", QStringLiteral("～"), px(2800), px(40), px(300));
    mJobBoxes.push_back({textBox(fraKouki, "dateEnd", px(3250), px(40), px(2600)), "工期終了日"});
    caption(this, "lblKi", QStringLiteral("記"), px(4900), px(5000), px(300));

    buildGrid(px(480), px(5300), modB060::kBodyRows,
              {{"種　　　　類", 20, 30, true},
               {"数 量", 8, 0, false},
               {"単 位", 7, 10, false},
               {"備　　　　　　考", 30, 40, true}});
    // Row -1 addresses the whole column, so the cell type and limits set next hold for every item
    // row.
    sprBody->setCol(ColQuantity);
    sprBody->setRow(-1);
    sprBody->setCellType(grid::CellTypeFloat);
    sprBody->setTypeFloatDecimalPlaces(3);
    // No wider than the column shows with its three decimals (eight
    // characters): a wider number was taken and shown 「###」.
    sprBody->setTypeFloatMin(-9999.999);
    sprBody->setTypeFloatMax(9999.999);
    sprBody->setCol(ColUnit);
    sprBody->setRow(-1);
    sprBody->setCellType(grid::CellTypeComboBox);
    sprBody->setTypeComboBoxList(QString::fromUtf8(kUnits));
    // A unit that is not in the list can still be typed.
    sprBody->setTypeComboBoxEditable(true);
    // The page's item rows are narrower than the kinds and remarks the
    // cells take: a cut is told as the cell is typed.
    tellWhenPrintCut(*sprBody, rptB060(), [](long col, long row) {
        const QString n = QString::number(row);
        // Row 3 of the unit column gives lblTani3; a column without a case here, such as the
        // quantity, gives an empty name.
        return col == ColKind     ? QStringLiteral("lblSyurui") + n
               : col == ColUnit   ? QStringLiteral("lblTani") + n
               : col == ColRemark ? QStringLiteral("lblBikou") + n
                                  : QString();
    });
    // The controls under the grid are placed from its lower edge, so this has to follow buildGrid.
    const int below = sprBody->parentWidget()->geometry().bottom() + px(150);

    caption(this, "lblHoanCap", QStringLiteral("保 安 施 設 取 扱 責 任 者"), px(480), below,
            px(2900));
    txtHoan = textBox(this, "txtHoan", px(3500), below, px(3600), 20);
    caption(this, "lblKakuninCap", QStringLiteral("確　認　済"), px(480), below + px(450), px(1300));
    txtKakuninbi = textBox(this, "txtKakuninbi", px(1800), below + px(430), px(2600));
    auto* fraKantoku = group(this, "fraKantoku", QRect(px(4600), below + px(390), px(3500), px(420)), false);
    caption(fraKantoku, "lblKantoku2Cap", QStringLiteral("監　督　員"), px(60), px(40), px(1100));
    txtKantoku2 = textBox(fraKantoku, "txtKantoku2", px(1200), px(40), px(2200));

    // The position is in pixels, while makeFooter and px take form units of 15 to the pixel: 600
    // pixels become 9000.
    const int footerTop = (below + px(1000)) * 15;
    makeFooter(footerTop, 10000);
    // Reads the height of fraFood, so the footer must be made before the form is sized.
    setMinimumSize(px(10100), px(footerTop) + fraFood->height() + 4);
    resize(minimumSize());

    // Qt links these pairs into one chain, each call starting from the box where the last one
    // ended, so their order matters.
    setTabOrder(txtTeisyutu, txtKantoku1);
    setTabOrder(txtKantoku1, sprBody);
    setTabOrder(sprBody, txtHoan);
    setTabOrder(txtHoan, txtKakuninbi);
    focusRule(*txtTeisyutu, 3, true, 2, 0);
    focusRule(*txtKantoku1, 1, false, 0, 0);
    focusRule(*txtHoan, 1, false, 1, 0);
    focusRule(*txtKakuninbi, 3, true, 1, 0);
    enterMovesTo(*txtTeisyutu, txtKantoku1, true);
    tellWhenPrintCut(rptB060(), {{QStringLiteral("txtKantoku1"), QStringLiteral("lblKantoku1")},
                                 {QStringLiteral("txtHoan"), QStringLiteral("lblSekinin")}});
    // Enter in the last box leads back to the first.
    enterMovesTo(*txtKakuninbi, txtTeisyutu, true);
}

// Members such as adoKouji and adoKaisya are destroyed before the base class deletes the child
// widgets. The controls therefore have to go here, while the data they may use still exists.
frmB060::~frmB060()
{
    deleteControlsBeforeData();
}

void frmB060::msClearInputs()
{
    for (QLineEdit* box : {txtTeisyutu, txtKantoku1, txtHoan, txtKakuninbi, txtKantoku2})
        box->clear();
    // The braces copy both lists, but the copies hold the same box pointers, so the form's own
    // boxes are cleared.
    for (auto& boxes : {mJobBoxes, mOwnBoxes})
        for (auto [box, column] : boxes)
            box->clear();
}

// Returns the status of the first step that fails, or -1 when no head record has this key; the
// later steps are then skipped and their boxes stay as they were.
long frmB060::mfLoadData()
{
    const long sysId = mtypSheetKey.管理番号;
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, modB060::gfGetSqlHead(sysId), Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    if (rs->eof())
        return -1;
    txtTeisyutu->setText(eraText(rs->value("提出日付")));
    txtKakuninbi->setText(eraText(rs->value("確認済日付")));
    setText(txtKantoku1, rs->value("監督員"));
    setText(txtHoan, rs->value("責任者"));
    Mod_DBIO::gfCloseRecordset(rs);

    // The names follow the grid's columns from kind to remark, the same pairing mfSaveBody uses.
    if (long s = mfLoadRows(modB060::gfGetSqlBody(sysId), {"種類", "数量", "単位", "備考"}); s != 0)
        return s;
    return showJobAndOwnCompany(adoKouji, mJobBoxes, adoKaisya, mOwnBoxes);
}

// Grid row r is stored in the row whose カウンタ is r. It only updates, so the rows must already have
// been made by gfCreateSheet.
long frmB060::mfSaveBody()
{
    // Closes a cell still being edited, so that its text is in the grid before the cells are read.
    endCellEdit();
    for (long r = 1; r <= sprBody->MaxRows(); ++r) {
        Mod_DBIO::BoundUpdate update("TK保安施設設置_BODY");
        update.set("種類", boxText(sprBody->cellText(ColKind, r)))
            .set("数量", Mod_ValCheck::numberOrNull(
                             vb::Variant(sprBody->cellText(ColQuantity, r).toStdString())))
            .set("単位", boxText(sprBody->cellText(ColUnit, r)))
            .set("備考", boxText(sprBody->cellText(ColRemark, r)))
            .where("管理番号=? AND カウンタ=?", {vb::Variant(mtypSheetKey.管理番号), vb::Variant(r)});
        // Rows before the failing one have already been updated, so callers need a transaction
        // around this method to undo them.
        if (long s = update.run(Mod_DBIO::gAdoCon); s != 0)
            return s;
    }
    return 0;
}

long frmB060::mfSaveData()
{
    // Both dates are checked before anything is written: if either cannot be used, 13 is returned
    // and the record is untouched.
    const auto teisyutu = saveDate(*txtTeisyutu);
    if (!teisyutu)
        return 13;
    const auto kakunin = saveDate(*txtKakuninbi);
    if (!kakunin)
        return 13;
    // 現場代理人名 is left out although the head has that column, because the form shows the agent from
    // the job's data.
    if (long s = Mod_DBIO::BoundUpdate("TK保安施設設置_HEAD")
                     .set("提出日付", *teisyutu)
                     .set("監督員", boxText(txtKantoku1->text()))
                     .set("責任者", boxText(txtHoan->text()))
                     .set("確認済日付", *kakunin)
                     .where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)})
                     .run(Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    // The item rows go with the record, in its transaction.
    return mfSaveBody();
}

// The base class empties the cells first, then mfSaveBody writes every item row, not only the
// emptied ones. Other edits in the grid are therefore stored too, while the head boxes wait for
// mfSaveData. A failure is reported by a message, and the cells are not refilled here.
void frmB060::deleteCells()
{
    GridNoticeForm::deleteCells();
    // Emptied cells reach the item rows at once.
    if (family::runInTransaction({[this] { return mfSaveBody(); }}) != 0)
        forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
}
