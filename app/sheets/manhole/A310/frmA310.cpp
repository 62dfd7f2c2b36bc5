#include "sheets/manhole/A310/frmA310.h"

#include "core/MOD_ADO.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Spread.h"
#include "ctlSheetLink.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/manhole/A310/modA310.h"
#include "sheets/manhole/ManholeTotals.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {

using family::newLabel;

constexpr long Cols = 36;
constexpr int KeyReturn = 13;
constexpr int KeyDelete = 46;
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;
constexpr int RowPixels = 22;
constexpr int FootLines = 6;

const QString PipeKinds = QStringLiteral(
    "VP100\tVP150\tVP200\tVP250\tVP300\tHP100\tHP150\tHP200\tHP250\tHP300");

// Column captions of the grid (columns 4-36).
const char* const Captions[Cols - 3] = {
    "人孔番号", "規格", "人孔深(m)", "鉄蓋", "削孔管種", "削孔数量", "斜壁0.30", "斜壁0.45",
    "斜壁0.60", "直壁0.30", "直壁0.60", "直壁0.90", "直壁1.20", "直壁1.50", "直壁1.80",
    "躯体0.60", "躯体0.90", "躯体1.20", "躯体1.50", "躯体1.80", "底版ﾌﾞﾛｯｸ", "ｲﾝﾊﾞｰﾄ",
    "調整0.05", "調整0.10", "調整0.15", "固定金具", "無収縮ﾓﾙﾀﾙ", "ﾓﾙﾀﾙ", "構造物取壊",
    "可とう管種", "可とう数量", "副管管底差", "副管箇所数"};

// The grid as the totals read it.
class SpreadCells : public manhole::GridCells
{
public:
    explicit SpreadCells(grid::Spread& spr) : m_spr(spr) {}
    QString text(long col, long row) const override { return m_spr.cellText(col, row); }
    int selectedIndex(long col, long row) const override
    {
        m_spr.setCol(col);
        m_spr.setRow(row);
        return m_spr.TypeComboBoxCurSel();
    }
    int listCount(long col) const override
    {
        m_spr.setCol(col);
        m_spr.setRow(1);
        return m_spr.TypeComboBoxCount();
    }
    std::optional<double> number(long col, long row) const override
    {
        vb::Variant v;
        if (!Mod_Spread::gfGetCellNumber(m_spr, col, row, v))
            return std::nullopt;
        return vb::CDbl(v);
    }

private:
    grid::Spread& m_spr;
};

// The sum columns and the decimals of their totals.
int sumDecimals(long col)
{
    if (col == 35)
        return 1;
    if (col >= 30 && col <= 32)
        return 2;
    return 0;
}

bool isSumColumn(long col)
{
    return (col >= 10 && col <= 23) || (col >= 26 && col <= 32) || col == 35 || col == 36;
}

QString sumColumnName(long col)
{
    return QString::fromStdString(modA310::bodyColumns().at(col - 4)) + QStringLiteral("計");
}

} // namespace

frmA310::frmA310(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA310"));
    buildControls();
}

frmA310::~frmA310()
{
    deleteControlsBeforeData();
}

void frmA310::buildControls()
{
    sprBody = new grid::Spread;
    sprBody->setMaxCols(Cols);
    sprBody->setMaxRows(modA310::BodyRows);
    const int colPixels = 46;
    const int width = 40 + int(Cols - 3) * colPixels + 20;

    lblTitle = newLabel(this, QStringLiteral("lblTitle"), QStringLiteral("人孔計算書"),
                        QRect(0, 8, width, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);
    buildPageAndMeasurer(width, lblPage, dbcSokutei);
    newLabel(this, QStringLiteral("lblTitleName"), QStringLiteral("タイトル"),
             QRect(10, 48, 60, 20));
    dbcTitle = new input::DataCombo(this);
    dbcTitle->setObjectName(QStringLiteral("dbcTitle"));
    dbcTitle->setGeometry(72, 46, 180, 24);
    dbcTitle->setEditable(true);
    lblKikakuKubun = newLabel(this, QStringLiteral("lblKikakuKubun"), QString(),
                              QRect(262, 48, 140, 20));
    lblKikakuKubun->setFrameShape(QFrame::Box);

    auto* fraBody = new QFrame(this);
    fraBody->setObjectName(QStringLiteral("fraBody"));
    const int gridHeight = (int(modA310::BodyRows) + 1) * RowPixels + 8;
    fraBody->setGeometry(0, 80, width, gridHeight);
    sprBody->setParent(fraBody);
    sprBody->setObjectName(QStringLiteral("sprBody"));
    sprBody->setGeometry(0, 0, width - 10, gridHeight);
    sprBody->view()->verticalHeader()->setFixedWidth(30);
    for (long c = 1; c <= 3; ++c) {
        sprBody->setCol(c);
        sprBody->setRow(-1);
        sprBody->setColHidden(true);
    }
    for (long c = 4; c <= Cols; ++c) {
        sprBody->SetText(c, 0, QString::fromUtf8(Captions[c - 4]));
        sprBody->view()->setColumnWidth(int(c - 1), colPixels);
        sprBody->setCol(c);
        sprBody->setRow(-1);
        if (c == 4 || (c >= 9 && c <= 24 && c != 25) || (c >= 26 && c <= 29) || c == 34 ||
            c == 36) {
            sprBody->setCellType(grid::CellTypeInteger);
            sprBody->setTypeMaxEditLen(c == 4 ? 4 : 3);
        } else if (c == 5) {
            sprBody->setTypeMaxEditLen(8);
        } else if (c == 6) {
            sprBody->setTypeMaxEditLen(10);
        } else if (c >= 30 && c <= 32) {
            sprBody->setTypeMaxEditLen(7);
        } else if (c == 35) {
            sprBody->setTypeMaxEditLen(6);
        }
    }
    ctlSheetLink1 = new ctlSheetLink(this);
    ctlSheetLink1->setObjectName(QStringLiteral("ctlSheetLink1"));
    ctlSheetLink1->setGeometry(0, 0, 1, 1);
    ctlSheetLink1->hide();

    const int footTop = 80 + gridHeight + 6;
    buildFooter(footTop, width);
    wireFootKikaku();
    const int bottom = footTop + FootLines * RowPixels + 40;
    SheetFormFrame::buildFooter(bottom, width, lblFoodNm, lblFoodVer);
    resize(width, bottom + 30);

    connect(sprBody, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprBody_Change(c, r); }); });
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprBody_KeyDown(k, s); }); });
    connect(sprBody, &grid::Spread::evEditMode, this, [this](long c, long r, int m, bool) {
        guard([&] { Mod_Spread::gsSelectCellText(*sprBody, c, r, m); });
    });
    connect(sprBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            msScrollCell(sprBody->ActiveCol(), sprBody->ActiveRow(), false);
            setIme(3);
        });
    });
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
    connect(sprBody, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei, [this] { return dbcTitle; });
    wireMeasurerCombo(*dbcTitle, adoHead, adoTitle, [this] { return sprBody; }, "MTタイトル");
    connect(dbcTitle, &input::DataCombo::evChange, this, [this] {
        guard([&] {
            // The title is also the sheet's standard class, on the head and
            // the totals.
            const QString title = dbcTitle->Text();
            lblKikakuKubun->setText(title);
            if (const auto rs = adoHead.Recordset(); rs && rs->isOpen() && !rs->eof())
                rs->Fields("規格区分").setValue(vb::Variant(title.toStdString()));
            storeRow(adoHead);
            setFoot(QStringLiteral("F規格区分"), title);
            storeFoot();
        });
    });
}

void frmA310::wireFootKikaku()
{
    auto* box = m_footBoxes.value(QStringLiteral("F規格区分"));
    connect(box, &input::EditBox::evChange, this,
            [this] { guard([&] { storeFoot(); }); });
}

void frmA310::buildFooter(int top, int width)
{
    auto* fraFoot = new QFrame(this);
    fraFoot->setObjectName(QStringLiteral("fraFoot"));
    fraFoot->setGeometry(0, top, width, FootLines * RowPixels + 30);
    // Boxes stand under the grid column they total.
    auto colLeft = [&](long col) { return 30 + (int(col) - 4) * 46; };
    auto box = [&](const QString& name, const QString& column, long col, int line, int span = 1) {
        auto* b = new input::TextBox(fraFoot);
        b->setObjectName(name);
        b->setGeometry(colLeft(col), line * RowPixels, 46 * span - 2, RowPixels - 2);
        b->setReadOnly(column != QStringLiteral("F規格区分"));
        m_footBoxes.insert(column, b);
    };
    box(QStringLiteral("txtFKikaku"), QStringLiteral("F規格区分"), 4, 0, 2);
    box(QStringLiteral("txtGokei"), QStringLiteral("合計"), 4, 1);
    for (int i = 1; i <= 6; ++i) {
        box(QStringLiteral("txtJinkoKei_%1").arg(i), QStringLiteral("人孔深区分%1計").arg(i), 6, i - 1);
        box(QStringLiteral("txtSakukan_%1").arg(i), QStringLiteral("削孔管種%1").arg(i), 8, i - 1);
        box(QStringLiteral("txtSakukosu_%1").arg(i), QStringLiteral("削孔数計%1").arg(i), 9, i - 1);
        box(QStringLiteral("txtKatoKan_%1").arg(i), QStringLiteral("可とう管種%1").arg(i), 33, i - 1);
        box(QStringLiteral("txtKatou_%1").arg(i), QStringLiteral("可とう数量計%1").arg(i), 34, i - 1);
    }
    for (int i = 1; i <= 3; ++i) {
        box(QStringLiteral("txtTetugai_%1").arg(i), QStringLiteral("鉄蓋計%1").arg(i), 7, i - 1);
        box(QStringLiteral("txtSoko_%1").arg(i), QStringLiteral("底版計%1").arg(i), 25, i - 1);
    }
    for (long c = 4; c <= Cols; ++c)
        if (isSumColumn(c))
            box(QStringLiteral("txtFSum_%1").arg(c), sumColumnName(c), c, 0);
    newLabel(fraFoot, QStringLiteral("lblFootCaption"), QStringLiteral("計"),
             QRect(4, 0, 24, RowPixels));
}

long frmA310::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    Mod_Spread::gsClearDigitSpecs();
    Mod_Spread::gfRegistColDigit(0, 6, 6, 2);
    for (long c : {30, 31, 32})
        Mod_Spread::gfRegistColDigit(0, c, 2, 2);
    Mod_Spread::gfRegistColDigit(0, 35, 2, 1);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfInitForm())
        return status;
    if (const long status = mfLoadData()) {
        forms::gfMsgError("データ取得に失敗しました\r\n処理を中止します", forms::applicationTitle());
        return status;
    }
    grid::Spread* const grids[] = {sprBody};
    checkDigitsAndShow(grids);
    return 0;
}

long frmA310::mfInitForm()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    dbcTitle->setMaxTextLength(6);
    const struct
    {
        long col;
        QString list;
        bool editable;
    } lists[] = {{7, QStringLiteral("M-1\tM-2\tM-3"), false},
                 {8, PipeKinds, true},
                 {25, QStringLiteral("有\t無\tｲﾝﾊﾞｰﾄﾉﾐ"), false},
                 {33, PipeKinds, true}};
    for (const auto& l : lists) {
        sprBody->setCol(l.col);
        sprBody->setRow(-1);
        sprBody->setCellType(grid::CellTypeComboBox);
        sprBody->setTypeComboBoxList(l.list);
        sprBody->setTypeComboBoxEditable(l.editable);
    }
    return 0;
}

long frmA310::mfLoadData()
{
    EventLock lock(*this);
    if (const long status = mfLoadHead()) {
        showHeadLoadError();
        return status;
    }
    if (const long status = mfLoadBody()) {
        showBodyLoadError();
        return status;
    }
    if (const long status = mfLoadFoot()) {
        showBodyLoadError();
        return status;
    }
    return 0;
}

long frmA310::mfLoadHead()
{
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA310::gfGetSqlHead(mtypSheetKey)))
        return status;
    lblKikakuKubun->setText(
        QString::fromStdString(vb::CStr(adoHead.Recordset()->Fields("規格区分").Value())));
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    return Mod_Common::gfBindTitleList(*dbcTitle, adoHead, adoTitle);
}

long frmA310::mfLoadBody()
{
    if (!m_bodySource)
        m_bodySource = std::make_unique<grid::AdodcSource>(adoBody);
    ctlSheetLink1->setProp_StartCol(0);
    ctlSheetLink1->setProp_EndCol(Cols - 1);
    const long status = Mod_Spread::gfLoadSpreadData(*m_bodySource, *ctlSheetLink1, *sprBody,
                                                     modA310::gfGetSqlBody(mtypSheetKey), 0);
    if (status == 0)
        sprBody->SetActiveCell(4, 1);
    return status;
}

long frmA310::mfLoadFoot()
{
    if (const long status = MOD_ADO::gfOpenAdodc(adoFoot, modA310::gfGetSqlFoot(mtypSheetKey)))
        return status;
    for (auto it = m_footBoxes.cbegin(); it != m_footBoxes.cend(); ++it) {
        it.value()->setDataSource(&adoFoot);
        it.value()->setDataField(it.key().toStdString());
    }
    return 0;
}

void frmA310::setFoot(const QString& column, const QString& text)
{
    // Written to the record itself: a zero total is stored as an empty text,
    // which a text box would store as Null.
    const auto rs = adoFoot.Recordset();
    if (!rs || !rs->isOpen() || rs->eof())
        return;
    rs->Fields(column.toStdString()).setValue(vb::Variant(text.toStdString()));
    if (auto* b = m_footBoxes.value(column))
        b->readFromData();
}

void frmA310::msCalcDepthClasses()
{
    SpreadCells cells(*sprBody);
    const manhole::DepthTotals t = manhole::depthClasses(cells, 6);
    for (const auto& [row, text] : t.rewritten) {
        if (sprBody->cellText(6, row) == text)
            continue;
        sprBody->SetText(6, row, text);
        Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, 6, row);
    }
    for (int k = 1; k <= 6; ++k)
        setFoot(QStringLiteral("人孔深区分%1計").arg(k), manhole::totalText(t.classes[k - 1], 0));
    setFoot(QStringLiteral("合計"), manhole::totalText(t.classed, 0));
}

void frmA310::msTotalKinds(long kindCol, long qtyCol, const char* kindPrefix,
                           const char* qtyPrefix)
{
    SpreadCells cells(*sprBody);
    const manhole::KindTotals t = manhole::collectKinds(cells, kindCol, qtyCol);
    for (int s = 1; s <= 6; ++s) {
        const manhole::KindSlot& slot = t.entries[s - 1];
        const bool shown = slot.quantity != 0;
        setFoot(QString::fromUtf8(kindPrefix) + QString::number(s), shown ? slot.kind : QString());
        setFoot(QString::fromUtf8(qtyPrefix) + QString::number(s),
                shown ? manhole::totalText(slot.quantity, 0) : QString());
    }
    // A seventh kind has no place in the totals: its cells turn red and the
    // user is told, rather than the rows dropping out unseen.
    for (long r = 1; r <= modA310::BodyRows; ++r) {
        sprBody->setCol(kindCol);
        sprBody->setRow(r);
        sprBody->setForeColor(0);
    }
    if (t.leftOutRow) {
        const QString left = sprBody->cellText(kindCol, t.leftOutRow);
        for (long r = 1; r <= modA310::BodyRows; ++r)
            if (sprBody->cellText(kindCol, r) == left) {
                sprBody->setCol(kindCol);
                sprBody->setRow(r);
                sprBody->setForeColor(255);
            }
        forms::gfMsgWarning("集計できる管種は6種類までです。\r\n" + left.toStdString() +
                                " は合計に含まれません。",
                            forms::applicationTitle());
    }
}

void frmA310::storeFoot()
{
    storeRow(adoFoot);
}

void frmA310::storeRow(ado::Adodc& dc)
{
    // What the form shows must be what is stored: a refused write is
    // reported and the footer goes back to what the data file holds.
    const auto rs = dc.Recordset();
    if (!rs || !rs->isOpen() || rs->eof())
        return;
    try {
        rs->Update();
        return;
    } catch (const vb::Error&) {
    }
    try {
        rs->CancelUpdate();
    } catch (const vb::Error&) {
    }
    for (auto* box : m_footBoxes)
        box->readFromData();
    forms::gfMsgError("更新に失敗しました", forms::applicationTitle());
}

void frmA310::msCalcTotals(long col)
{
    SpreadCells cells(*sprBody);
    if (col == 6) {
        msCalcDepthClasses();
    } else if (col == 7 || col == 25) {
        const auto counts = manhole::countItems(cells, col, modA310::BodyRows);
        for (int k = 1; k <= 3; ++k)
            setFoot((col == 7 ? QStringLiteral("鉄蓋計%1") : QStringLiteral("底版計%1")).arg(k),
                    manhole::totalText(counts[k - 1], 0));
    } else if (col == 8 || col == 9) {
        msTotalKinds(8, 9, "削孔管種", "削孔数計");
    } else if (col == 33 || col == 34) {
        msTotalKinds(33, 34, "可とう管種", "可とう数量計");
    } else if (isSumColumn(col)) {
        setFoot(sumColumnName(col),
                manhole::totalText(manhole::sumColumn(cells, col, modA310::BodyRows),
                                   sumDecimals(col)));
    }
    storeFoot();
}

void frmA310::sprBody_Change(long col, long row)
{
    if (mblnEventLock)
        return;
    {
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody, 0);
    }
    Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, col, row);
    msCalcTotals(col);
}

void frmA310::sprBody_KeyDown(int& keyCode, int shift)
{
    if (keyCode == KeyDelete) {
        if (sprBody->EditMode())
            return;
        long c1 = sprBody->ActiveCol(), r1 = sprBody->ActiveRow(), c2 = c1, r2 = r1;
        if (sprBody->IsBlockSelected()) {
            c1 = std::max(4L, sprBody->SelBlockCol());
            r1 = std::max(1L, sprBody->SelBlockRow());
            c2 = std::min(Cols, sprBody->SelBlockCol2());
            r2 = std::min(modA310::BodyRows, sprBody->SelBlockRow2());
        }
        Mod_Spread::gsClearSelCells(*sprBody);
        Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, c1, r1, c2, r2);
        for (long c = c1; c <= c2; ++c)
            msCalcTotals(c);
        keyCode = 0;
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(*sprBody, keyCode, shift);
        setIme(3);
        msScrollCell(sprBody->ActiveCol(), sprBody->ActiveRow(), true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, *sprBody);
}

void frmA310::msScrollCell(long col, long row, bool focus)
{
    if (sprBody->EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(sprBody);
    const long hMode = col <= 4 ? 2 : (col >= Cols ? 1 : 0);
    const long vMode = row <= sprBody->TopRow() ? 2 : (row >= modA310::BodyRows ? 1 : 0);
    showCell(*sprBody, col, row, vMode, hMode);
}

void frmA310::Form_Unload()
{
    Mod_Common::gsClearStatusBar();
}
