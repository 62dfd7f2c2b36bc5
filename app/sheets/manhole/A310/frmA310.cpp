#include "sheets/manhole/A310/frmA310.h"

#include "core/Mod_CommonForms.h"
#include "ctlSheetLink.h"
#include "core/Mod_Spread.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/family/PrintCuts.h"
#include "sheets/manhole/A310/modA310.h"
#include "sheets/manhole/A310/rptA310.h"
#include "sheets/manhole/ManholeTotals.h"
#include "vb/Conversions.h"

#include <QFrame>
#include <QLabel>

namespace {

using family::newLabel;

constexpr long Cols = 36;

const QString PipeKinds = QStringLiteral(
    "VP100\tVP150\tVP200\tVP250\tVP300\tHP100\tHP150\tHP200\tHP250\tHP300");

// Column captions of the grid (columns 4-36), under the bands of the
// heading where a band groups them.
const char* const Captions[Cols - 3] = {
    "人孔番号", "規格", "人孔深", "鉄蓋", "管種", "数量", "H=0.30", "H=0.45", "H=0.60",
    "H=0.30", "H=0.60", "H=0.90", "H=1.20", "H=1.50", "H=1.80", "H=0.60", "H=0.90", "H=1.20",
    "H=1.50", "H=1.80", "ブロック", "インバート", "H=0.05", "H=0.10", "H=0.15", "固定金具",
    "無収縮モルタル", "モルタル", "構造物取壊", "管種", "数量", "管底差", "箇所数"};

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

frmA310::frmA310(QWidget* parent)
    : QuantityForm(QStringLiteral("frmA310"), Cols, modA310::BodyRows, parent)
{
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA310 layout;
        family::tellPrintCuts(*this, {&layout});
        // The texts of a manhole's row: its class and the kinds of its
        // bored holes and flexible joints.
        family::tellPrintCuts(*sprBody, {&layout}, [](long c, long) {
            return c == 5    ? QStringLiteral("f規格")
                   : c == 8  ? QStringLiteral("f削孔数管種")
                   : c == 33 ? QStringLiteral("f可とう管種")
                             : QString();
        });
    }
}

frmA310::~frmA310()
{
    // The title combo is bound to this form's own list control.
    deleteControlsBeforeData();
}

void frmA310::buildControls()
{
    // The standard, the depth and the number-character columns as wide as
    // their longest values.
    const int bottom = buildTop(QStringLiteral("人孔計算書"), 54, Captions, 4,
                                {{5, 8, false},
                                 {6, 10, true},
                                 {30, 7, true},
                                 {31, 7, true},
                                 {32, 7, true},
                                 {35, 6, true}});
    setHeadingBands({{8, 9, 0, 0, QStringLiteral("削孔数")},
                     {10, 12, 0, 0, QStringLiteral("斜壁")},
                     {13, 18, 0, 0, QStringLiteral("直壁")},
                     {19, 23, 0, 0, QStringLiteral("躯体ブロック")},
                     {24, 25, 0, 0, QStringLiteral("底版")},
                     {26, 28, 0, 0, QStringLiteral("調整リング")},
                     {33, 34, 0, 0, QStringLiteral("可とう継手")},
                     {35, 36, 0, 0, QStringLiteral("副管設置")},
                     // The units in the last line: drilled holes and drop
                     // pipes are counted in places, the parts in pieces.
                     {8, 9, 3, 3, QStringLiteral("(箇所)")},
                     {10, 12, 3, 3, QStringLiteral("(個)")},
                     {13, 18, 3, 3, QStringLiteral("(個)")},
                     {19, 23, 3, 3, QStringLiteral("(個)")},
                     {24, 25, 3, 3, QStringLiteral("(個)")},
                     {26, 28, 3, 3, QStringLiteral("(個)")},
                     {29, 29, 3, 3, QStringLiteral("(個)")},
                     // The mortars and the demolition are measured in m3.
                     {30, 32, 3, 3, QStringLiteral("(m3)")},
                     {33, 34, 3, 3, QStringLiteral("(個)")},
                     {35, 36, 3, 3, QStringLiteral("(箇所)")}});
    newLabel(this, QStringLiteral("lblTitleName"), QStringLiteral("タイトル"),
             QRect(10, 48, 60, 20));
    dbcTitle = new input::DataCombo(this);
    dbcTitle->setObjectName(QStringLiteral("dbcTitle"));
    dbcTitle->setGeometry(72, 46, 180, 24);
    dbcTitle->setEditable(true);
    {
        // The title prints as the sheet's standard class in the head and in
        // the total block: a title either box cuts is told as it is typed.
        const rptA310 layout;
        std::vector<report::Label> printed;
        for (const char* name : {"f規格区分", "fF規格区分"})
            if (const auto* f = layout.control<report::TextControl>(QString::fromUtf8(name)))
                printed.push_back(family::textBoxLike(*f));
        family::tellWhenPrintCut(*dbcTitle->lineEdit(), std::move(printed));
    }
    lblKikakuKubun = newLabel(this, QStringLiteral("lblKikakuKubun"), QString(),
                              QRect(262, 48, 140, 20));
    lblKikakuKubun->setFrameShape(QFrame::Box);
    for (long c = 4; c <= Cols; ++c) {
        sprBody->setCol(c);
        sprBody->setRow(-1);
        if (c == 4 || (c >= 9 && c <= 24) || (c >= 26 && c <= 29) || c == 34 || c == 36) {
            sprBody->setCellType(grid::CellTypeInteger);
            sprBody->setTypeMaxEditLen(c == 4 ? 4 : 3);
            // The manhole number -999 to 999, the counts -99 to 99.
            sprBody->setTypeIntegerMin(c == 4 ? -999 : -99);
            sprBody->setTypeIntegerMax(c == 4 ? 999 : 99);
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

    // Boxes stand under the grid column they total.
    auto* kikaku = footer<input::TextBox>(QStringLiteral("txtFKikaku"), QStringLiteral("F規格区分"), 4, 0, 2);
    // The depth classes side by side under their captions, with the count
    // of every classed manhole after them.
    const char* depths[6] = {"1.01-2.0m", "2.01-3.0m", "3.01-4.0m", "4.01-5.0m", "5.01-6.0m", "6.01m-"};
    for (int i = 1; i <= 6; ++i) {
        footLabel(QStringLiteral("lblJinkoKei_%1").arg(i), QString::fromUtf8(depths[i - 1]), 9 + 2 * i, 3, 2);
        footer<input::TextBox>(QStringLiteral("txtJinkoKei_%1").arg(i), QStringLiteral("人孔深区分%1計").arg(i), 9 + 2 * i, 4, 2);
    }
    footLabel(QStringLiteral("lblGokei"), QStringLiteral("合計"), 23, 3, 2);
    footer<input::TextBox>(QStringLiteral("txtGokei"), QStringLiteral("合計"), 23, 4, 2);
    for (int i = 1; i <= 6; ++i) {
        footer<input::TextBox>(QStringLiteral("txtSakukan_%1").arg(i), QStringLiteral("削孔管種%1").arg(i), 8, i - 1);
        footer<input::TextBox>(QStringLiteral("txtSakukosu_%1").arg(i), QStringLiteral("削孔数計%1").arg(i), 9, i - 1);
        footer<input::TextBox>(QStringLiteral("txtKatoKan_%1").arg(i), QStringLiteral("可とう管種%1").arg(i), 33, i - 1);
        footer<input::TextBox>(QStringLiteral("txtKatou_%1").arg(i), QStringLiteral("可とう数量計%1").arg(i), 34, i - 1);
    }
    // The lid and invert counts beside the list items they count.
    const char* lids[3] = {"M-1", "M-2", "M-3"};
    const char* inverts[3] = {"有", "無", "ｲﾝﾊﾞｰﾄﾉﾐ"};
    for (int i = 1; i <= 3; ++i) {
        footLabel(QStringLiteral("lblTetugai_%1").arg(i), QString::fromUtf8(lids[i - 1]), 6, i - 1);
        footer<input::TextBox>(QStringLiteral("txtTetugai_%1").arg(i), QStringLiteral("鉄蓋計%1").arg(i), 7, i - 1);
        footLabel(QStringLiteral("lblSoko_%1").arg(i), QString::fromUtf8(inverts[i - 1]), 24, i - 1);
        footer<input::TextBox>(QStringLiteral("txtSoko_%1").arg(i), QStringLiteral("底版計%1").arg(i), 25, i - 1);
    }
    for (long c = 4; c <= Cols; ++c)
        if (isSumColumn(c))
            footer<input::TextBox>(QStringLiteral("txtFSum_%1").arg(c), sumColumnName(c), c, 0);
    for (auto* box : m_footBoxes)
        box->setReadOnly(box != kikaku);
    // Counts and sums stand right, as the numbers they add up do in the
    // grid; the kinds and the class are names.
    for (auto it = m_footBoxes.cbegin(); it != m_footBoxes.cend(); ++it)
        if (it.value() != kikaku && !it.key().startsWith(QStringLiteral("削孔管種")) &&
            !it.key().startsWith(QStringLiteral("可とう管種")))
            it.value()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(kikaku, &input::EditBox::evChange, this, [this] { guard([&] { storeRow(adoFoot); }); });
    finishLayout(bottom);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei, [this] { return dbcTitle; });
    // The title only comes into view: the work area is not sent back to its top.
    wireMeasurerCombo(*dbcTitle, adoHead, adoTitle, [this] { return sprBody; }, "MTタイトル", 0, 2);
    connect(dbcTitle, &input::DataCombo::evChange, this, [this] {
        guard([&] {
            // The title is also the sheet's standard class, on the head and
            // the totals.
            const QString title = dbcTitle->Text();
            lblKikakuKubun->setText(title);
            if (const auto rs = adoHead.Recordset(); rs && rs->isOpen() && !rs->eof())
                rs->Fields("規格区分").setValue(vb::Variant(title.toStdString()));
            storeRow(adoHead);
            setFootText(QStringLiteral("F規格区分"), title);
            storeRow(adoFoot);
        });
    });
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
        // A picked entry reads whole in its column.
        family::widenToShow(*sprBody, l.col, l.list.split(QLatin1Char('\t')));
    }
    return 0;
}

long frmA310::mfLoadData()
{
    EventLock lock(*this);
    long status = loadHead(modA310::gfGetSqlHead(mtypSheetKey));
    if (status == 0) {
        lblKikakuKubun->setText(
            QString::fromStdString(vb::CStr(adoHead.Recordset()->Fields("規格区分").Value())));
        status = Mod_Common::gfBindTitleList(*dbcTitle, adoHead, adoTitle);
    }
    if (status) {
        showHeadLoadError();
        return status;
    }
    if ((status = loadBody(modA310::gfGetSqlBody(mtypSheetKey))) ||
        (status = loadFoot(modA310::gfGetSqlFoot(mtypSheetKey)))) {
        showBodyLoadError();
        return status;
    }
    return 0;
}

void frmA310::setFootText(const QString& column, const QString& text)
{
    // A zero total is stored as an empty text.
    setFoot(column, vb::Variant(text.toStdString()));
}

void frmA310::msCalcDepthClasses()
{
    manhole::SpreadCells cells(*sprBody);
    const manhole::DepthTotals t = manhole::depthClasses(cells, 6);
    for (const auto& [row, text] : t.rewritten) {
        if (sprBody->cellText(6, row) == text)
            continue;
        sprBody->SetText(6, row, text);
        Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, 6, row);
    }
    for (int k = 1; k <= 6; ++k)
        setFootText(QStringLiteral("人孔深区分%1計").arg(k), manhole::totalText(t.classes[k - 1], 0));
    setFootText(QStringLiteral("合計"), manhole::totalText(t.classed, 0));
}

void frmA310::msTotalKinds(long kindCol, long qtyCol, const char* kindPrefix,
                           const char* qtyPrefix)
{
    manhole::SpreadCells cells(*sprBody);
    const manhole::KindTotals t = manhole::collectKinds(cells, kindCol, qtyCol);
    for (int s = 1; s <= 6; ++s) {
        const manhole::KindSlot& slot = t.entries[s - 1];
        const bool shown = slot.quantity != 0;
        setFootText(QString::fromUtf8(kindPrefix) + QString::number(s), shown ? slot.kind : QString());
        setFootText(QString::fromUtf8(qtyPrefix) + QString::number(s),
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

void frmA310::msCalcTotals(long col)
{
    manhole::SpreadCells cells(*sprBody);
    if (col == 6) {
        msCalcDepthClasses();
    } else if (col == 7 || col == 25) {
        const auto counts = manhole::countItems(cells, col, modA310::BodyRows);
        for (int k = 1; k <= 3; ++k)
            setFootText((col == 7 ? QStringLiteral("鉄蓋計%1") : QStringLiteral("底版計%1")).arg(k),
                    manhole::totalText(counts[k - 1], 0));
    } else if (col == 8 || col == 9) {
        msTotalKinds(8, 9, "削孔管種", "削孔数計");
    } else if (col == 33 || col == 34) {
        msTotalKinds(33, 34, "可とう管種", "可とう数量計");
    } else if (isSumColumn(col)) {
        setFootText(sumColumnName(col),
                manhole::totalText(manhole::sumColumn(cells, col, modA310::BodyRows),
                                   sumDecimals(col)));
    }
    storeRow(adoFoot);
}
