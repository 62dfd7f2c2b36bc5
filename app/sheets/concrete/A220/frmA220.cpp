/*
 * Runs the entry form for rebound hammer readings: a head bound to adoHead, twenty readings in two
 * stacked grids of ten, and a photo. gfFormShow loads the sheet; afterwards a changed reading goes
 * through storeReadings, which stores it, has the database evaluate the page, reloads both grids
 * and saves the head. The counts, sums, means and reference strength come from the grids and the
 * angle. mblnEventLock, held through EventLock, keeps the refilling of the grids from starting
 * another store.
 */
#include "sheets/concrete/A220/frmA220.h"

#include "sheets/concrete/A220/rptA220.h"
#include "sheets/family/PrintCuts.h"

#include "core/KeptValues.h"
#include "core/MOD_ADO.h"
#include "core/Mod_AutoComp.h"
#include "core/Mod_CommonForms.h"
#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "ctlSheetLink.h"
#include "forms/EditEnd.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/concrete/A220/modA220.h"
#include "sheets/concrete/A220/modA220Check.h"
#include "sheets/family/SheetRecords.h"
#include "sketch/ImageBox.h"
#include "sketch/Mod_Picture.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Format.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

using family::newLabel;

constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
// The four arrow codes run from 37 to 40 without a gap, and the range test in sprBody_KeyDown
// depends on that.
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;
constexpr int Width = 900;
constexpr long Columns = 10;
// A rebound number of the hammer: never below zero, and three digits hold
// every reading a hammer gives. So bounded, a reading and its deviation
// from the page mean (at most 1900 %) show whole in their columns.
constexpr long ReadingBound = 999;


// A text as a whole number when it is numeric (halves to even).
bool wholeNumber(const QString& text, long& value)
{
    // On a false result value is left as it was, so the callers set it to zero first. A half goes
    // to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    const vb::Variant v(text.trimmed().toStdString());
    if (text.trimmed().isEmpty() || !vb::IsNumeric(v))
        return false;
    value = vb::CLng(v);
    return true;
}

// Zero stands for an empty box, a text that is no number and a real 0 alike. The callers take a
// zero count or sum as nothing to divide.
long boxNumber(const input::TextBox& box)
{
    long v = 0;
    return wholeNumber(box.text(), v) ? v : 0;
}

} // namespace

// The controls have to exist before tellPrintCuts is called, because it works on the form's entry
// fields. The page layout is built just for this call and ends with the block.
frmA220::frmA220(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA220"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA220 layout;
        family::tellPrintCuts(*this, {&layout});
    }
}

// The bound controls use data members of this form. C++ destroys the members before the QWidget
// base deletes its children, so the controls have to go first.
frmA220::~frmA220()
{
    deleteControlsBeforeData();
}

void frmA220::buildControls()
{
    auto* title = newLabel(this, QStringLiteral("lblTitle"),
                           QStringLiteral("シュミットハンマーによる圧縮強度測定表"),
                           QRect(0, 8, Width, 30));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    newLabel(this, QStringLiteral("lblPageNm"), QStringLiteral("ページ"), QRect(Width - 60, 44, 50, 20));
    lblPage = newLabel(this, QStringLiteral("lblPage"), QString(), QRect(Width - 110, 44, 44, 20));
    lblPage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* fraHead = new QFrame(this);
    fraHead->setObjectName(QStringLiteral("fraHead"));
    fraHead->setGeometry(10, 70, 430, 214);
    const auto caption = [&](QWidget* parent, const char* name, const char* text, int y) {
        newLabel(parent, QString::fromUtf8(name), QString::fromUtf8(text), QRect(4, y + 4, 90, 20));
    };
    caption(fraHead, "lblKousyu", "構造物名", 0);
    dbcKousyu = new input::DataCombo(fraHead);
    dbcKousyu->setObjectName(QStringLiteral("dbcKousyu"));
    dbcKousyu->setEditable(true);
    dbcKousyu->setGeometry(96, 0, 320, 24);
    caption(fraHead, "lblPlanKyodo", "設計強度", 30);
    dbcPlanKyodo = new input::DataCombo(fraHead);
    dbcPlanKyodo->setObjectName(QStringLiteral("dbcPlanKyodo"));
    dbcPlanKyodo->setEditable(true);
    dbcPlanKyodo->setGeometry(96, 30, 100, 24);
    const char* const numCaptions[2] = {"管理強度", "試験強度"};
    // numHead[0] holds 管理強度 and numHead[1] 試験強度; mfLoadHead binds them by the same index.
    for (int i = 0; i < 2; ++i) {
        caption(fraHead, i == 0 ? "lblKanri" : "lblSiken", numCaptions[i], 60 + 30 * i);
        numHead[i] = new input::NumberBox(fraHead);
        numHead[i]->setObjectName(QStringLiteral("numHead_%1").arg(i));
        numHead[i]->setGeometry(96, 60 + 30 * i, 100, 24);
        // A strength in N/mm2 to one decimal, as its range gives it: a second
        // decimal is refused, not stored unseen.
        numHead[i]->setRange(-999.9, 999.9);
        numHead[i]->setInputFormat("###.#");
    }
    for (int i = 0; i < 3; ++i)
        newLabel(fraHead, QStringLiteral("lblTani_%1").arg(i), QStringLiteral("N/mm2"),
                 QRect(200, 4 + 30 * (i + 1), 50, 20));
    newLabel(fraHead, QStringLiteral("lblSanko"), QStringLiteral("参考管理強度"),
             QRect(250, 64, 90, 20));
    // Shows a computed figure that msEstimate fills in. It is bound to no column of the head, so
    // it is worked out again instead of being stored.
    imnumSanko = new input::NumberBox(fraHead);
    imnumSanko->setObjectName(QStringLiteral("imnumSanko"));
    imnumSanko->setGeometry(340, 60, 76, 24);
    imnumSanko->setReadOnly(true);
    imnumSanko->setFocusPolicy(Qt::NoFocus);
    caption(fraHead, "lblAngle", "傾斜角度", 120);
    cboAngle = new input::DataCombo(fraHead);
    cboAngle->setObjectName(QStringLiteral("cboAngle"));
    cboAngle->setListOnly();
    cboAngle->setGeometry(96, 120, 100, 24);
    caption(fraHead, "lblSokutei", "試験者", 150);
    dbcSokutei = new input::DataCombo(fraHead);
    dbcSokutei->setObjectName(QStringLiteral("dbcSokutei"));
    dbcSokutei->setEditable(true);
    dbcSokutei->setGeometry(96, 150, 320, 24);

    auto* fraDay = new QFrame(this);
    fraDay->setObjectName(QStringLiteral("fraDay"));
    fraDay->setGeometry(450, 70, 440, 100);
    caption(fraDay, "lblSikenBi", "試験年月", 0);
    txtSiken = new input::DateBox(fraDay);
    txtSiken->setObjectName(QStringLiteral("txtSiken"));
    txtSiken->setGeometry(96, 0, 120, 24);
    caption(fraDay, "lblDasin", "打設年月", 30);
    txtDasin = new input::DateBox(fraDay);
    txtDasin->setObjectName(QStringLiteral("txtDasin"));
    txtDasin->setGeometry(96, 30, 120, 24);
    caption(fraDay, "lblZairei", "材　　令", 60);
    cboZairei = new input::DataCombo(fraDay);
    cboZairei->setObjectName(QStringLiteral("cboZairei"));
    cboZairei->setEditable(true);
    cboZairei->setGeometry(96, 60, 120, 24);
    newLabel(this, QStringLiteral("lblNote1"),
             QStringLiteral("ただし偏差が平均値の±２０％以上のものはこれを捨てて、これに代わるものを"
                            "補ってから採用値の平均を求める。"),
             QRect(450, 176, 440, 40))
        ->setWordWrap(true);
    newLabel(this, QStringLiteral("lblNote2"),
             QStringLiteral("本測定　　１５点で内１０点の値を採用簡便法　　８点で内５点の値を採用"),
             QRect(450, 220, 440, 40))
        ->setWordWrap(true);

    for (int i = 0; i < 2; ++i) {
        auto* fra = new QFrame(this);
        fra->setObjectName(QStringLiteral("fraSpread_%1").arg(i));
        fra->setGeometry(10, 292 + 110 * i, 590, 104);
        buildGrid(i, fra, QRect(0, 0, 590, 104));
    }
    auto* fraAve = new QFrame(this);
    fraAve->setObjectName(QStringLiteral("fraAve"));
    fraAve->setGeometry(604, 292, 290, 214);
    newLabel(fraAve, QStringLiteral("lblAve"), QStringLiteral("補正後の平均値"), QRect(4, 0, 200, 20));
    // Row 0 holds the figures of all readings (測定値), row 1 those of the adopted ones (採用値). The
    // same index runs through imnumCnt, imnumSum, imtxtSiki and imtxtAve.
    for (int r = 0; r < 2; ++r) {
        const int y = 26 + 90 * r;
        newLabel(fraAve, QStringLiteral("lblAveRow_%1").arg(r),
                 r == 0 ? QStringLiteral("測定値") : QStringLiteral("採用値"), QRect(4, y + 4, 60, 20));
        const auto box = [&](const QString& name, QRect rect) {
            auto* b = new input::TextBox(fraAve);
            b->setObjectName(name);
            b->setGeometry(rect);
            b->setReadOnly(true);
            b->setFocusPolicy(Qt::NoFocus);
            return b;
        };
        // Wide enough for the sum of twenty readings at their bound
        // (-1999999980) and for their mean (-99999999.0).
        imnumCnt[r] = box(QStringLiteral("imnumCnt_%1").arg(r), QRect(70, y, 44, 24));
        imnumSum[r] = box(QStringLiteral("imnumSum_%1").arg(r), QRect(118, y, 100, 24));
        imtxtSiki[r] = box(QStringLiteral("imtxtSiki_%1").arg(r), QRect(70, y + 30, 128, 24));
        imtxtAve[r] = box(QStringLiteral("imtxtAve_%1").arg(r), QRect(202, y + 30, 86, 24));
    }

    newLabel(this, QStringLiteral("lblBiko"), QStringLiteral("備考"), QRect(10, 520, 40, 20));
    txtBiko = new input::TextBox(this);
    txtBiko->setObjectName(QStringLiteral("txtBiko"));
    txtBiko->setGeometry(56, 516, 834, 24);
    newLabel(this, QStringLiteral("lblPicture"), QStringLiteral("写　真　・　記　録　・　備　考 等"),
             QRect(10, 550, 30, 220))
        ->setWordWrap(true);
    imgPicture = new sketch::ImageBox(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setGeometry(56, 550, 320, 220);
    const char* const buttons[2] = {"写真取込", "写真削除"};
    for (int i = 0; i < 2; ++i) {
        cmdPicture[i] = new QPushButton(QString::fromUtf8(buttons[i]), this);
        cmdPicture[i]->setObjectName(QStringLiteral("cmdPicture_%1").arg(i));
        cmdPicture[i]->setGeometry(390, 550 + 34 * i, 100, 28);
        connect(cmdPicture[i], &QPushButton::clicked, this,
                [this, i] { guard([&] { cmdPicture_Click(i); }); });
    }
    // A dropped file takes the same path as one chosen with the button; a drop without a path is
    // ignored.
    connect(imgPicture, &sketch::ImageBox::OLEDragDrop, this, [this](const QString& path) {
        guard([&] {
            if (!path.trimmed().isEmpty())
                takePicture(path.toStdString());
        });
    });
    buildFooter(780, Width, lblFoodNm, lblFoodVer);
    resize(Width, 810);

    // Enter moves through the head.
    const auto enterTo = [this](auto* from, QWidget* to) {
        // Only Enter is acted on, and the key code is left as it came.
        connect(from, &std::remove_pointer_t<decltype(from)>::evKeyDown, this,
                [this, to](int& k, int) {
                    guard([&] {
                        if (k == KeyReturn)
                            Mod_Spread::gsSetFocusIfAble(to);
                    });
                });
    };
    enterTo(dbcKousyu, dbcPlanKyodo);
    enterTo(dbcPlanKyodo, numHead[0]);
    enterTo(cboAngle, dbcSokutei);
    enterTo(dbcSokutei, txtSiken);
    enterTo(static_cast<input::EditBox*>(txtSiken), txtDasin);
    enterTo(static_cast<input::EditBox*>(txtDasin), cboZairei);
    enterTo(cboZairei, sprBody[0]);

    // The name and age combos save on each change, while the strengths, the dates and the remark
    // save when they lose the focus. One saver serves them all, because it writes the bound head
    // row as a whole.
    const auto headSaver = [this] { guard([&] { saveHead(); }); };
    connect(dbcKousyu, &input::DataCombo::evChange, this, headSaver);
    connect(dbcSokutei, &input::DataCombo::evChange, this, headSaver);
    connect(cboZairei, &input::DataCombo::evChange, this, headSaver);
    connect(cboZairei, &input::DataCombo::evLostFocus, this, headSaver);
    connect(dbcPlanKyodo, &input::DataCombo::evLostFocus, this, headSaver);
    for (input::EditBox* b : std::initializer_list<input::EditBox*>{numHead[0], numHead[1], txtSiken,
                                                                    txtDasin, txtBiko})
        connect(b, &input::EditBox::evLostFocus, this, headSaver);
    connect(dbcKousyu, &input::DataCombo::evLostFocus, this, [this] {
        guard([&] {
            // The name goes into the history first, so that the refreshed list can offer it. A
            // failed Refresh is passed over: the list only helps with typing, and the name itself
            // is saved through evChange.
            Mod_AutoComp::gfAddHistory("MT工種", dbcKousyu->Text().toStdString());
            try {
                adoKousyu.Refresh();
            } catch (const vb::Error&) {
            }
        });
    });
    connect(dbcSokutei, &input::DataCombo::evLostFocus, this, [this] {
        guard([&] {
            // Same order as for the structure name: history first, then the list, with a failed
            // Refresh passed over.
            Mod_AutoComp::gfAddHistory("MT職員", dbcSokutei->Text().toStdString());
            try {
                adoSokutei.Refresh();
            } catch (const vb::Error&) {
            }
        });
    });
    for (auto* c : {dbcKousyu, dbcSokutei, cboZairei})
        connect(c, &input::DataCombo::evGotFocus, this, [this, c] {
            guard([&] {
                showControl(*c, 2, 0);
                setIme(1);
            });
        });
    for (auto* c : {dbcPlanKyodo, cboAngle})
        connect(c, &input::DataCombo::evGotFocus, this, [this, c] {
            guard([&] {
                showControl(*c, 2, 0);
                setIme(3);
            });
        });
    // The dates are typed in half-width figures, the remark in Japanese; the
    // strengths keep the input method as it was.
    const std::pair<input::EditBox*, int> focusIme[] = {
        {txtSiken, 3}, {txtDasin, 3}, {txtBiko, 1}, {numHead[0], 0}, {numHead[1], 0}};
    for (const auto& [box, ime] : focusIme)
        connect(box, &input::EditBox::evGotFocus, this, [this, box, ime] {
            guard([&] {
                showControl(*box, 2, 0);
                // A 0 in the list means that the input method is not touched.
                if (ime)
                    setIme(ime);
            });
        });
    // The angle is written as soon as it is chosen, so a closing that never
    // comes (the program ended) does not lose it.
    connect(cboAngle, qOverload<int>(&QComboBox::activated), this, [this](int) {
        guard([&] {
            // Qt sends activated when the user picks an entry, not when mfSetAngleCombo sets the
            // index. The estimate is shown before the save, since it depends on the angle on
            // screen and not on the stored one.
            if (mblnEventLock)
                return;
            msEstimate();
            msSaveAngle();
        });
    });
}

// Builds one of the two grids. Row 1 takes the readings, hidden row 2 the deviation as a plain
// number, row 3 the same as a percentage, and row 4 the result.
void frmA220::buildGrid(int i, QWidget* parent, const QRect& rect)
{
    auto* spr = new grid::Spread(parent);
    spr->setObjectName(QStringLiteral("sprBody_%1").arg(i));
    spr->setGeometry(rect);
    spr->setMaxCols(Columns);
    spr->setMaxRows(4);
    const QString captions[4] = {QStringLiteral("測定"), QString(), QStringLiteral("偏差"),
                                 QStringLiteral("結果")};
    for (int r = 0; r < 4; ++r)
        spr->SetText(0, r + 1, captions[r]);
    spr->view()->verticalHeader()->setFixedWidth(44);
    for (long c = 1; c <= Columns; ++c) {
        // The headings number the readings through both grids, 1 to 10 and 11 to 20.
        // mfSaveReadings uses the same formula to find a reading's record.
        spr->SetText(c, 0, QString::number(10 * i + c));
        spr->setColWidth(c, 6);
    }
    // Column -1 addresses the whole row. Row 2 is hidden but still needed, as msRefreshBody makes
    // the percentage in row 3 from it.
    spr->setCol(-1);
    spr->setRow(2);
    spr->setRowHidden(true);
    // These rows are results, filled from the database or by msRefreshBody, so the user can type
    // in row 1 alone.
    for (long r : {2L, 3L, 4L}) {
        spr->setCol(-1);
        spr->setRow(r);
        spr->setLock(true);
    }
    // A reading is stored as a whole number (a Long), and the page's twenty
    // are summed into one too.
    spr->setCol(-1);
    spr->setRow(1);
    spr->setTypeIntegerMin(0);
    spr->setTypeIntegerMax(ReadingBound);
    sprBody[i] = spr;
    ctlSheetLink_[i] = family::newSheetLink(this, QStringLiteral("ctlSheetLink_%1").arg(i));
    // The row of the change is not needed, because row 1 is the one row open for typing. Column
    // and grid number are enough to find the reading.
    connect(spr, &grid::Spread::evChange, this,
            [this, i](long c, long) { guard([&] { storeReadings(i, c, c); }); });
    connect(spr, &grid::Spread::evKeyDown, this,
            [this, i](int& k, int s) { guard([&] { sprBody_KeyDown(i, k, s); }); });
    connect(spr, &grid::Spread::evGotFocus, this, [this, i] {
        guard([&] {
            setIme(3);
            showStackedCell(*sprBody[i], i, 2, sprBody[i]->ActiveCol(), sprBody[i]->ActiveRow(),
                            Columns, false);
        });
    });
    connect(spr, &grid::Spread::evLeaveCell, this,
            [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
    connect(spr, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
}

// Loads the sheet under the given key and shows it. A load that fails returns its status before
// the form is shown.
long frmA220::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The readings have no digit form of their own: the registry of the form
    // shown before must not format or refuse them.
    Mod_Spread::gsClearDigitSpecs();
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    cboZairei->clear();
    // The box stays editable, so an age other than these two can be typed in.
    cboZairei->addItem(QStringLiteral("７日"));
    cboZairei->addItem(QStringLiteral("２８日"));
    if (const long status = mfLoadData())
        return status;
    checkDigitsAndShow(std::span<grid::Spread* const>(sprBody, 2));
    return 0;
}

// Loads the head before the body, then works out the derived rows and boxes once both are there.
long frmA220::mfLoadData()
{
    const long status =
        loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
    if (status == 0) {
        // Refilling the grids can raise change events. With the lock held, storeReadings returns
        // at once and does not write back what was just read.
        EventLock lock(*this);
        msRefreshBody();
    }
    return status;
}

// Opens the head row and ties the controls to it. adoHead has to be open first, because the combos
// and boxes below take it as their data source.
long frmA220::mfLoadHead()
{
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA220::gfGetSqlSchmidtHead(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindKousyuList(*dbcKousyu, adoHead, adoKousyu))
        return status;
    if (const long status = mfCreatePlanKyodoCombo(*dbcPlanKyodo, adoHead, adoKyodo))
        return status;
    cboAngle->clear();
    for (const char* a : {"±0", "-45", "+45", "-90", "+90"})
        cboAngle->addItem(QString::fromUtf8(a));
    // Qt selects the first entry when items are added to an empty combo. Without this reset a
    // sheet with no stored angle would show ±0.
    cboAngle->setCurrentIndex(-1);
    mfSetAngleCombo();
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    // The counts and sums are bound too, so saveHead stores what msCalcAve and msCalcSaiyo put
    // into them. The means and their formula texts are not bound, as msRefreshBody makes them
    // anew.
    const std::pair<input::EditBox*, const char*> bound[] = {
        {txtSiken, "試験日"},       {txtDasin, "打設日"},   {numHead[0], "管理強度"},
        {numHead[1], "試験強度"},   {imnumCnt[0], "測定数"}, {imnumCnt[1], "採用数"},
        {imnumSum[0], "測定値合計"}, {imnumSum[1], "採用値合計"}, {txtBiko, "備考"}};
    for (const auto& [box, field] : bound) {
        box->setDataSource(&adoHead);
        box->setDataField(field);
    }
    cboZairei->setDataSource(&adoHead);
    cboZairei->setDataField("材令");
    // A stored photo that cannot be shown leaves the box empty (after its
    // message); only a failed read stops the load.
    const long picture = Mod_Picture::gfLoadPicture(modA220::HeadTable, "写真",
                                                    mtypSheetKey.管理番号, *imgPicture);
    if (picture != 0 && picture != -2 && !Mod_Picture::cannotBeShown(picture))
        return picture;
    return 0;
}

// Binds the design strength to two sources: the choices come from 上限 in the list query, and the
// chosen or typed value goes to 設計強度 in the head.
long frmA220::mfCreatePlanKyodoCombo(input::DataCombo& aobjdbcKyodo, ado::Adodc& aobjAdoCtl_Head,
                                     ado::Adodc& aobjAdoCtl_Kyodo)
{
    const long status = MOD_ADO::gfOpenAdodc(aobjAdoCtl_Kyodo, modA220::gfGetSqlPlanKyodoList(mtypSheetKey));
    // A status of 1 is accepted like 0, and the combo is bound in both cases; other values stop
    // the load.
    if (status != 0 && status != 1)
        return status;
    aobjdbcKyodo.setDataSource(&aobjAdoCtl_Head);
    aobjdbcKyodo.setRowSource(&aobjAdoCtl_Kyodo);
    aobjdbcKyodo.setListField("上限");
    aobjdbcKyodo.setBoundColumn("上限");
    aobjdbcKyodo.setDataField("設計強度");
    return 0;
}

// The angle is not bound to adoHead, so it is read on its own and looked up among the entries. The
// entries must therefore be in the combo before this runs. An empty angle leaves the combo without
// a choice.
long frmA220::mfSetAngleCombo()
{
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs,
            "SELECT 傾斜角度 FROM Tシュミット_HEAD WHERE 管理番号 = " +
                std::to_string(mtypSheetKey.管理番号),
            Mod_DBIO::gAdoCon))
        return status;
    if (!rs->eof()) {
        const QString angle = QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("傾斜角度")));
        if (!angle.isEmpty()) {
            // The stored text has to match an entry. When it does not, the index is -1 and the
            // combo stays empty after the message.
            const int index = cboAngle->findText(angle);
            if (index < 0)
                forms::MsgBox("HEADデータ取得に失敗しました\r\n処理を中止します", forms::vbExclamation);
            cboAngle->setCurrentIndex(index);
        }
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

// Loads readings 1 to 10 into the first grid and 11 to 20 into the second. The first failure ends
// the load with its status.
long frmA220::mfLoadBody()
{
    for (int i = 0; i < 2; ++i) {
        // A source is made once and kept, so loading again reuses the one tied to its adoBody
        // entry.
        if (!m_bodySource[i])
            m_bodySource[i] = std::make_unique<grid::AdodcSource>(adoBody[i]);
        // Fields 3 to 6 are four in number, one for each of the grid's four rows, as the grids lie
        // sideways (横) with one reading to a column.
        ctlSheetLink_[i]->setProp_StartCol(3);
        ctlSheetLink_[i]->setProp_EndCol(6);
        if (const long status = Mod_Spread::gfLoadSpreadData(
                *m_bodySource[i], *ctlSheetLink_[i], *sprBody[i],
                modA220::gfGetSqlSchmidtBody(mtypSheetKey, 10 * i + 1, 10 * i + 10), grid::横))
            return status;
    }
    return 0;
}

// Counts and sums the readings of both grids as they stand on screen, stored or not. A blank cell
// is skipped, while a reading of 0 counts. The bound boxes take the result, so the next saveHead
// stores it.
void frmA220::msCalcAve()
{
    long count = 0, sum = 0;
    for (auto* spr : sprBody)
        for (long c = 1; c <= Columns; ++c)
            if (long v = 0; wholeNumber(spr->cellText(c, 1), v)) {
                ++count;
                sum += v;
            }
    imnumCnt[0]->setValue(vb::Variant(std::to_string(count)));
    imnumSum[0]->setValue(vb::Variant(std::to_string(sum)));
}

// Does the same for the adopted readings, those with OK in row 4. That mark comes from the
// database, so the grids must be reloaded before this gives the current figures.
void frmA220::msCalcSaiyo()
{
    long count = 0, sum = 0;
    for (auto* spr : sprBody)
        for (long c = 1; c <= Columns; ++c)
            if (long v = 0; wholeNumber(spr->cellText(c, 1), v) &&
                            spr->cellText(c, 4).trimmed() == QStringLiteral("OK")) {
                ++count;
                sum += v;
            }
    imnumCnt[1]->setValue(vb::Variant(std::to_string(count)));
    imnumSum[1]->setValue(vb::Variant(std::to_string(sum)));
}

// Stores the readings in columns c1 to c2 of grid i and evaluates the page anew. Both steps share
// one transaction: if either returns a status other than 0, that status goes back to
// storeReadings.
long frmA220::mfSaveReadings(int i, long c1, long c2)
{
    long status = 0;
    // The evaluation reads the page's stored readings, so it stays within
    // the same transaction as the store.
    const auto store = [&]() -> long {
        // The reading number runs over both grids: column 3 of the second grid is reading 13.
        for (long c = c1; c <= c2; ++c) {
            const vb::Variant cell(sprBody[i]->cellText(c, 1).toStdString());
            if (const long s = family::executeStatement(
                    modA220::gfGetSqlSokuteiUpdate(mtypSheetKey, cell, 10 * i + c)))
                return s;
        }
        return 0;
    };
    const auto evaluate = [&]() -> long {
        // The grids already hold the typed values, so the count includes them. The boxes keep
        // these figures even when the transaction fails, which is why storeReadings counts again
        // after a failure.
        msCalcAve();
        const long n = boxNumber(*imnumCnt[0]);
        const long s = boxNumber(*imnumSum[0]);
        // Fifteen readings that sum to 450 give a mean of 30. A count or a sum of zero gives 0
        // without dividing.
        const double mean = n != 0 && s != 0 ? double(s) / double(n) : 0;
        if (const long st = family::executeStatement(modA220::gfGetSqlHensaUpdate(mtypSheetKey, mean)))
            return st;
        // From 15 readings on, 10 are adopted; with fewer it is 5, so 14 readings still give 5.
        // The numbers are those of the note in lblNote2.
        return family::executeStatement(modA220::gfGetSqlSaiyoUpdate(mtypSheetKey, n >= 15 ? 10 : 5));
    };
    status = family::runInTransaction({store, evaluate});
    return status;
}

// Stores a range of readings and brings the whole form up to date, whether the store worked or
// not. One changed reading shifts the mean and with it the deviations of the others, so both grids
// are reloaded.
void frmA220::storeReadings(int i, long c1, long c2)
{
    if (mblnEventLock)
        return;
    // The range is held to the ten columns, and c2 is never below c1: 0 to 12 becomes 1 to 10.
    c1 = std::clamp(c1, 1L, Columns);
    c2 = std::clamp(c2, c1, Columns);
    const long status = mfSaveReadings(i, c1, c2);
    // Readings the disk refused for want of room stay typed, kept for the
    // next store or the sheet's leaving.
    keptvalues::TypedCells typed({{sprBody[0], ctlSheetLink_[0]}, {sprBody[1], ctlSheetLink_[1]}});
    if (status != 0)
        forms::MsgBox("更新に失敗しました", forms::vbExclamation);
    {
        // The lock covers the rewriting of the grids. The kept texts go back after the refresh,
        // which would otherwise overwrite them.
        EventLock lock(*this);
        msRefreshBody();
        typed.putBack();
        // After a refused store the counts are those of the stored readings
        // the grids show again, never of the texts that were typed.
        if (status != 0)
            msCalcAve();
    }
    // The counts and sums belong to the head row, so it is saved once they are final.
    saveHead();
}

// Reloads both grids and rebuilds what is derived from them. Call it with the event lock held, as
// both callers do, because it writes into the grids.
void frmA220::msRefreshBody()
{
    for (int i = 0; i < 2; ++i) {
        try {
            // After a failed Refresh the links still fill the grids from what the source holds,
            // and the remaining steps go on.
            adoBody[i].Refresh();
        } catch (const vb::Error&) {
        }
        ctlSheetLink_[i]->gfGetData();
    }
    for (auto* spr : sprBody)
        for (long c = 1; c <= Columns; ++c) {
            // The percent format multiplies by 100, so 0.125 shows as 12.5% and -0.2 as -20.0%. A
            // blank or non-numeric deviation leaves row 3 blank.
            const vb::Variant v(spr->cellText(c, 2).trimmed().toStdString());
            spr->SetText(c, 3,
                         !spr->cellText(c, 2).trimmed().isEmpty() && vb::IsNumeric(v)
                             ? QString::fromStdString(vb::Format(vb::Variant(vb::CDbl(v)),
                                                                 "#0.0%;-#0.0%;0.0%"))
                             : QString());
        }
    // This has to come before the loop below, which reads the count and sum of the adopted
    // readings from the boxes it fills.
    msCalcSaiyo();
    msEstimate();
    for (int r = 0; r < 2; ++r) {
        const long s = boxNumber(*imnumSum[r]);
        const long n = boxNumber(*imnumCnt[r]);
        // A sum of 500 over 15 readings shows as 500／15 with the mean 33.3333; the format keeps
        // one to four decimals. With no count or sum both boxes are emptied, so no division by
        // zero can arise.
        if (s != 0 && n != 0) {
            imtxtSiki[r]->setValue(vb::Variant(imnumSum[r]->text().trimmed().toStdString() + "／" +
                                               imnumCnt[r]->text().trimmed().toStdString()));
            imtxtAve[r]->setValue(
                vb::Variant(vb::Format(vb::Variant(double(s) / double(n)), "#0.0###")));
        } else {
            imtxtSiki[r]->setValue(vb::Variant::null());
            imtxtAve[r]->setValue(vb::Variant::null());
        }
    }
    for (auto* spr : sprBody)
        spr->update();
}

// Takes the mean of all the readings in row 0, not of the adopted ones, together with the chosen
// angle. Without readings the reference strength is 0.
void frmA220::msEstimate()
{
    const long s = boxNumber(*imnumSum[0]);
    const long n = boxNumber(*imnumCnt[0]);
    const double estimate =
        s == 0 || n == 0
            ? 0
            : modA220Check::gfCalcSchmidtKyodo(cboAngle->currentText().toStdString(),
                                               double(s) / double(n));
    imnumSanko->setValue(vb::Variant(estimate));
}

// Writes the angle in a transaction of its own, since saveHead does not cover it. An empty choice
// is stored as null, which mfSetAngleCombo reads back as no choice.
void frmA220::msSaveAngle()
{
    const QString angle = cboAngle->currentText();
    const Mod_DBIO::BoundUpdate update =
        std::move(Mod_DBIO::BoundUpdate("Tシュミット_HEAD")
                      .set("傾斜角度", angle.isEmpty() ? vb::Variant::null()
                                                        : vb::Variant(angle.toStdString()))
                      .where("管理番号 = ?", {vb::Variant(mtypSheetKey.管理番号)}));
    if (family::runInTransaction({[&] { return update.run(Mod_DBIO::gAdoCon); }}) != 0)
        forms::MsgBox("更新に失敗しました", forms::vbExclamation);
}

// Writes the head row with the values of its bound controls, among them the counts and sums that
// the form works out itself.
void frmA220::saveHead()
{
    MOD_ADO::gsUpdateAdodc(adoHead);
}

// Makes the two grids behave like one table of twenty readings. Setting keyCode to 0 uses the key
// up, so the grid does not act on it a second time.
void frmA220::sprBody_KeyDown(int i, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[i];
    const bool editing = spr.EditMode();
    const long col = spr.ActiveCol();
    if (keyCode == KeyDelete) {
        // The selection is noted before the cells are cleared, and its columns are then stored in
        // one go, so the page is evaluated once for the whole block.
        const Block b = selectedBlock(spr);
        Mod_Spread::gsClearSelCells(spr);
        storeReadings(i, b.col, b.col2);
        return;
    }
    // Goes to row 1 of the given grid, the row that takes readings.
    const auto moveTo = [&](int g, long c) {
        keyCode = 0;
        moveToStackedCell(*sprBody[g], g, 2, c, 1, Columns, true);
        setIme(3);
    };
    // A reading typed into the last column of the first grid and ended with
    // Enter goes on to reading 11, as Enter does there without typing, when
    // Enter moves at all: otherwise the next readings would overwrite it.
    if (editing && keyCode == KeyReturn && i == 0 && col == Columns &&
        (Mod_Main::gEnterMode == 2 || Mod_Main::gEnterMode == 5)) {
        // Stored before the cursor leaves its grid.
        if (forms::endEdit(&spr) == forms::EditEnd::Refused) {
            keyCode = 0; // the cell takes the mended value
            return;
        }
        return moveTo(1, 1);
    }
    // Outside editing the cursor crosses between the grids: Right or Enter on reading 10 goes to
    // 11, Left on 11 goes back to 10, and Up and Down keep the column, as from 3 to 13. While a
    // cell is edited these keys belong to the text.
    if (!editing) {
        if ((keyCode == KeyReturn || keyCode == KeyRight) && i == 0 && col == Columns)
            return moveTo(1, 1);
        if (keyCode == KeyLeft && i == 1 && col == 1)
            return moveTo(0, Columns);
        if (keyCode == KeyUp && i == 1)
            return moveTo(0, col);
        if (keyCode == KeyDown && i == 0)
            return moveTo(1, col);
        // There is no grid below the second one, so Down is used up here and the cursor stays
        // where it is.
        if (keyCode == KeyDown && i == 1) {
            keyCode = 0;
            return;
        }
    }
    // Moves inside one grid end up here, as do Enter and the arrows during editing when no case
    // above has taken them. The cell reached is then scrolled into view.
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        showStackedCell(spr, i, 2, spr.ActiveCol(), spr.ActiveRow(), Columns, true);
        return;
    }
    // Other keys go on to the grid, where they may begin the typing of a reading.
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

// Button 1 removes the photo and button 0 takes a new one. The stored photo is cleared first and
// the box after it, so the screen agrees with the database if the first step fails.
void frmA220::cmdPicture_Click(int index)
{
    if (index == 1) {
        // A photo that could not be removed is still stored, so it stays shown.
        if (Mod_Picture::gfClearPicture(modA220::HeadTable, "写真", mtypSheetKey.管理番号) != 0) {
            forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
            return;
        }
        imgPicture->setPicture({});
        return;
    }
    // Without a chosen file there is no path, and the present photo stays.
    if (const auto path = Mod_Picture::choosePictureFile(cdlOpen))
        takePicture(*path);
}

// A file that cannot be shown is refused (with the reason) and never
// stored, so the sheet always opens again.
void frmA220::takePicture(const std::string& path)
{
    Mod_Picture::gfTakePicture(modA220::HeadTable, "写真", mtypSheetKey.管理番号, path, *imgPicture);
}

// Saves the head once more on closing, which catches an entry whose box has not lost the focus
// yet.
void frmA220::Form_Unload()
{
    saveHead();
    Mod_Common::gsClearStatusBar();
}
