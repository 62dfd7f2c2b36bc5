/*
 * Edits one page of a concrete quality sheet: a heading row bound to combos and number boxes, and
 * a grid of pours that grows when its spare row is filled. gfFormShow keeps the sheet key and
 * loads the heading before the body, because the cell checks read the limits behind the heading's
 * combos. Later edits run through mfGetColKijunti, which finds the limits for a column, and
 * msCheckCell, which colours a value outside them red. EventLock keeps cell writes made by the
 * handlers from being treated as user input.
 */
#include "sheets/concrete/A160/frmA160.h"

#include "sheets/concrete/A160/rptA160.h"
#include "sheets/family/PrintCuts.h"

#include "ado/Errors.h"
#include "core/MOD_ADO.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/concrete/A160/modA160.h"
#include "sheets/concrete/A160/modA160Check.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>

namespace {

using family::newLabel;

// Key codes as evKeyDown delivers them. The arrows form the unbroken run 37 to 40, so
// sprBody_KeyDown can test them as one range.
constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;
// Colour values hold red in the lowest byte, so 255 is pure red.
constexpr long Red = 255;
constexpr long Black = 0;
// The data columns run from 4 to 10 in the order of the titles in mfLoadBody: date, volume, slump,
// air, chloride, compressive strength, one-week strength.
constexpr long ColCounter = 3;
constexpr long ColDate = 4;
constexpr long ColStrength = 9;
constexpr long ColWeek = 10;
constexpr long RowsShown = 22;
constexpr int Width = 900;

// The head columns of numHead(0)..(6).
const char* const HeadFields[7] = {"粗骨材最大寸法",   "W_C",          "スランプ基準値上限",
                                   "スランプ基準値下限", "空気基準値上限", "空気基準値下限",
                                   "強度基準値上限"};

// How one reference combo is fed: listColumn is both shown and stored, prefix selects the
// reference items, and headColumn is the heading field that takes the choice.
struct BaseCombo
{
    const char* listColumn;
    const char* prefix;
    const char* headColumn;
};
// The index is shared with dbcBase, adoCbo and mudtKijunti. Slump and air are chosen by remark,
// strength and chloride by upper limit, so the first two need their limits stored separately.
const BaseCombo Bases[4] = {{"上限", "強度", "強度基準値上限"},
                            {"備考", "ｽﾗﾝﾌﾟ", "スランプ備考"},
                            {"備考", "空気量", "空気備考"},
                            {"上限", "塩化物", "塩化物基準値上限"}};

bool isDateText(const QString& text)
{
    return !text.trimmed().isEmpty() && vb::IsDate(vb::Variant(text.toStdString()));
}

// The list row the combo shows (1 for the first), 0 for none.
long chosenRow(const input::DataCombo& combo)
{
    // The shown text decides, not a kept index. A text that is not in the list gives -1 + 1 = 0,
    // the same answer as an empty combo.
    const QString text = combo.Text();
    return text.isEmpty() ? 0 : combo.findText(text) + 1;
}

} // namespace

// The outputs are written only on a match. Variant 4 gives 24 and its caption; variant 2 has no
// entry, so it returns false and leaves both as the caller set them.
bool frmA160::variantStrength(long edaNo, double& strength, QString& caption)
{
    static const struct
    {
        long eda;
        double strength;
        const char* caption;
    } variants[] = {{1, 18, "設計強度18.0"},
                    {3, 21, "設計強度21.0"},
                    {4, 24, "設計強度24.0"},
                    {5, 30, "設計強度30.0"},
                    {6, 40, "設計強度40.0"}};
    for (const auto& v : variants)
        if (v.eda == edaNo) {
            strength = v.strength;
            caption = QString::fromUtf8(v.caption);
            return true;
        }
    return false;
}

frmA160::frmA160(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA160"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA160 layout;
        // The control is named by its object name, so this must follow buildControls, which
        // creates dbcBase_1.
        family::tellPrintCuts(*this, {&layout},
                              {{QStringLiteral("dbcBase_1"), QStringLiteral("fスランプ備考")}});
    }
}

frmA160::~frmA160()
{
    // m_rows works on the grid and goes first. The controls are bound to the Adodc members, which
    // C++ destroys before the QWidget base deletes its children, so the controls are deleted here
    // to keep them from outliving their data.
    m_rows.reset();
    deleteControlsBeforeData();
}

// Widgets come first, then the tab order and the connections that need them. Object names are more
// than labels: mfGetColKijunti finds the unit labels again by lblTani_ and a number.
void frmA160::buildControls()
{
    auto* title = newLabel(this, QStringLiteral("lblTitle"),
                           QStringLiteral("コ ン ク リ ー ト 品 質 管 理 表"), QRect(150, 8, 420, 30));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    lblEda = newLabel(this, QStringLiteral("lblEda"), QString(), QRect(580, 8, 200, 30));
    lblEda->setFont(tf);
    buildPageAndMeasurer(Width, lblPage, dbcSokutei);
    // Only the frame is hidden; lblPage still exists and mfSetCaption goes on filling it.
    if (auto* fraPage = findChild<QFrame*>(QStringLiteral("fraPage")))
        fraPage->hide();
    if (auto* fraSokutei = findChild<QFrame*>(QStringLiteral("fraSokutei")))
        fraSokutei->move(10, 44);

    auto* fraHead = new QFrame(this);
    fraHead->setObjectName(QStringLiteral("fraHead"));
    fraHead->setGeometry(10, 76, Width - 20, 94);
    const auto place = [&](int line, int slot) { return QPoint(4 + slot * 300, 2 + line * 30); };
    // The order of the rows matters: rows 0 to 2 become dbcBase[1] to dbcBase[3], rows 3 and 4
    // become numHead[0] and numHead[1]. Units 6, 7 and 8 carry the number of the grid column they
    // belong to.
    const struct
    {
        int nameIndex, taniIndex;
        const char* caption;
        const char* unit;
        int line, slot;
    } captions[] = {{3, 6, "スランプ", "cm", 0, 0},
                    {0, 7, "空気量", "％", 0, 1},
                    {5, 8, "塩化物総量", "kg/m", 1, 0},
                    {2, 2, "粗骨材最大寸法", "mm", 2, 0},
                    {4, 4, "Ｗ/Ｃ", "％以下", 2, 1}};
    for (int k = 0; k < 5; ++k) {
        const auto& c = captions[k];
        const QPoint p = place(c.line, c.slot);
        newLabel(fraHead, QStringLiteral("lblName_%1").arg(c.nameIndex),
                 QString::fromUtf8(c.caption), QRect(p.x(), p.y() + 4, 110, 20));
        QLabel* unit = newLabel(fraHead, QStringLiteral("lblTani_%1").arg(c.taniIndex), QString::fromUtf8(c.unit),
                                QRect(p.x() + 230, p.y() + 4, 60, 20));
        if (c.taniIndex == 8) {
            // The cube of the chloride's unit, raised and smaller after its
            // metre.
            unit->resize(QFontMetrics(unit->font()).horizontalAdvance(unit->text()) + 2, unit->height());
            QLabel* cube = newLabel(fraHead, QStringLiteral("lblTani_9"), QStringLiteral("3"),
                                    QRect(unit->geometry().right() + 1, p.y() + 1, 12, 14));
            QFont f = cube->font();
            // QFontInfo gives the point size in use, whereas QFont::pointSizeF is -1 for a font
            // set in pixels. A 10 point unit gets a 7 point cube.
            f.setPointSizeF(QFontInfo(f).pointSizeF() * 0.7);
            cube->setFont(f);
            cube->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        if (k < 3) {
            auto* combo = new input::DataCombo(fraHead);
            combo->setObjectName(QStringLiteral("dbcBase_%1").arg(k + 1));
            combo->setGeometry(p.x() + 112, p.y(), 112, 24);
            dbcBase[k + 1] = combo;
        } else {
            auto* box = new input::NumberBox(fraHead);
            box->setObjectName(QStringLiteral("numHead_%1").arg(k - 3));
            box->setGeometry(p.x() + 112, p.y(), 112, 24);
            // One decimal: a second one is refused, not rounded away.
            box->setInputFormat("###.#");
            box->setRange(-999.9, 999.9);
            box->setDisplayFormat("##0.0;-##0.0;;0");
            numHead[k - 3] = box;
        }
    }
    // The sheet's variant supplies the strength, so this combo stays hidden. It must still exist,
    // because mfLoadHead and the connection loop below go through all four indexes.
    dbcBase[0] = new input::DataCombo(fraHead);
    dbcBase[0]->setObjectName(QStringLiteral("dbcBase_0"));
    dbcBase[0]->hide();
    // These hidden boxes carry limits into the heading row through their binding: 2 and 3 the
    // slump's upper and lower, 4 and 5 the air's, 6 the design strength.
    for (int i = 2; i <= 6; ++i) {
        numHead[i] = new input::NumberBox(fraHead);
        numHead[i]->setObjectName(QStringLiteral("numHead_%1").arg(i));
        numHead[i]->setRange(-999, 999);
        numHead[i]->hide();
    }

    auto* fraSpread = new QFrame(this);
    fraSpread->setObjectName(QStringLiteral("fraSpread"));
    fraSpread->setGeometry(10, 176, Width - 20, 500);
    sprBody = new grid::Spread(fraSpread);
    sprBody->setObjectName(QStringLiteral("sprBody"));
    sprBody->setGeometry(0, 0, Width - 20, 500);
    buildFooter(684, Width, lblFoodNm, lblFoodVer);
    resize(Width, 714);

    setTabOrder(dbcSokutei, dbcBase[1]);
    setTabOrder(dbcBase[1], dbcBase[2]);
    setTabOrder(dbcBase[2], dbcBase[3]);
    setTabOrder(dbcBase[3], numHead[0]);
    setTabOrder(numHead[0], numHead[1]);
    setTabOrder(numHead[1], sprBody);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(dbcBase[1]); });
    connect(dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    for (int i = 0; i < 4; ++i) {
        input::DataCombo* c = dbcBase[i];
        connect(c, &input::DataCombo::evGotFocus, this, [this, c] {
            guard([&] {
                Mod_Common::gsClearStatusBar();
                showControl(*c, 2, 0);
                setIme(3);
            });
        });
        connect(c, &input::DataCombo::evKeyDown, this, [this, i](int& k, int) {
            guard([&] {
                // Enter leads from slump to air to chloride and on to the aggregate size; the
                // hidden strength combo takes no part.
                if (k != KeyReturn || i == 0)
                    return;
                QWidget* next = i == 3 ? static_cast<QWidget*>(numHead[0]) : dbcBase[i + 1];
                Mod_Spread::gsSetFocusIfAble(next);
            });
        });
        // The two events have separate duties: a click stores the chosen limits, a change
        // recolours the grid column judged by them.
        connect(c, &input::DataCombo::evClick, this, [this, i] { guard([&] { dbcBase_Click(i); }); });
        connect(c, &input::DataCombo::evChange, this,
                [this, i] { guard([&] { dbcBase_Change(i); }); });
    }
    for (int i = 0; i < 2; ++i) {
        input::NumberBox* b = numHead[i];
        connect(b, &input::EditBox::evGotFocus, this, [this, b] {
            guard([&] {
                Mod_Common::gsClearStatusBar();
                showControl(*b, 2, 0);
            });
        });
        connect(b, &input::EditBox::evLostFocus, this,
                [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
        connect(b, &input::EditBox::evKeyDown, this, [this, i](int& k, int) {
            guard([&] {
                if (k == KeyReturn)
                    Mod_Spread::gsSetFocusIfAble(i == 0 ? static_cast<QWidget*>(numHead[1])
                                                        : static_cast<QWidget*>(sprBody));
            });
        });
    }

    Mod_Spread::gsSetDateCells(*sprBody, [](long c, long) { return c == ColDate; });
    connect(sprBody, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprBody_Change(c, r); }); });
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprBody_KeyDown(k, s); }); });
    connect(sprBody, &grid::Spread::evEditMode, this, [this](long c, long r, int m, bool) {
        guard([&] {
            // Dates are not judged as numbers. In the other columns 999.9 passes and 1000 is
            // caught, and the lock keeps the correction from running sprBody_Change as well.
            if (c != ColDate) {
                vb::Variant v;
                if (Mod_Spread::gfGetCellNumber(*sprBody, c, r, v) && std::abs(vb::CDbl(v)) >= 1000) {
                    EventLock lock(*this);
                    // A number typed past the column's digits is refused with
                    // the range message and the cell keeps its value; it is
                    // not emptied without a word.
                    if (Mod_Spread::gfCellDigits(*sprBody, c, r))
                        Mod_Spread::gsCheckActiveDigit(*sprBody, 0);
                    else
                        sprBody->SetText(c, r, QString());
                }
            }
            Mod_Spread::gsSelectCellText(*sprBody, c, r, m);
        });
    });
    connect(sprBody, &grid::Spread::evClick, this,
            [this](long c, long) { guard([&] { msDispColKijunti(c); }); });
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
    connect(sprBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            setIme(3);
            // The grid has just received the focus, so it is not requested again.
            msScrollToCell(sprBody->ActiveCol(), sprBody->ActiveRow(), false);
            msDispColKijunti(sprBody->ActiveCol());
        });
    });
    connect(sprBody, &grid::Spread::evLostFocus, this, [this] {
        guard([&] {
            try {
                Mod_Spread::gsSaveBoundCells(*sprBody, 1, 0, sprBody->MaxCols(), sprBody->MaxRows());
            } catch (const std::exception&) {
                // What the disk refused for want of room or rights stays kept
                // in its cells: it was told as it was typed, and the sheet's
                // leaving writes it again or names it in its one question.
                if (!ado::isRoomFault(ado::notedStorageFault()))
                    throw;
            }
        });
    });
    connect(sprBody, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { sprBody_RightClick(); }); });
}

long frmA160::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit specs are not held by this form, so earlier ones are cleared before this grid's
    // are registered. That has to happen before checkDigitsAndShow and the first edit. Chloride,
    // column 8, has a spec of its own.
    Mod_Spread::gsClearDigitSpecs();
    for (long c : {5L, 6L, 7L, 9L, 10L})
        Mod_Spread::gfRegistColDigit(0, c, 3, 1);
    Mod_Spread::gfRegistColDigit(0, 8, 3, 3);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    mfSetCaption();
    if (const long status = mfLoadData())
        return status;
    checkDigitsAndShow(std::span<grid::Spread* const>(&sprBody, 1));
    // From here on, filling the spare row may extend the list. During the first load m_rows can
    // still be null, and this flag keeps sprBody_Change from using it.
    m_rowsReady = true;
    return 0;
}

void frmA160::mfSetCaption()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    double strength = 0;
    QString caption;
    // A variant without a strength leaves the label as it was, which is empty on a new form.
    if (variantStrength(mtypSheetKey.様式枝番号, strength, caption))
        lblEda->setText(QStringLiteral("（") + caption + QStringLiteral("）"));
}

long frmA160::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmA160::mfLoadHead()
{
    // The heading row opens first because the measurer combo, the reference combos and the number
    // boxes are all bound to it.
    if (const long status =
            MOD_ADO::gfOpenAdodc(adoHead, modA160::gfGetSqlConcreteHead(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    // A reference list that cannot be read leaves its column unjudged.
    for (int i = 0; i < 4; ++i)
        modA160Check::gfBindKijuntiCombo(*dbcBase[i], Bases[i].listColumn, Bases[i].prefix,
                                         Bases[i].headColumn, adoHead, adoCbo[i], mtypSheetKey,
                                         mudtKijunti[i]);
    // Binding goes by position, so the order of HeadFields must match the meaning of each numHead
    // index; a swap would store limits in the wrong columns.
    for (int i = 0; i < 7; ++i) {
        numHead[i]->setDataSource(&adoHead);
        numHead[i]->setDataField(HeadFields[i]);
    }
    double strength = 0;
    QString caption;
    // Set after the binding, so that the value reaches the heading field and the update below
    // stores it on each load. Variant 5 puts 30 here, and mfGetColKijunti reads it back from the
    // box.
    if (variantStrength(mtypSheetKey.様式枝番号, strength, caption))
        numHead[6]->setValue(vb::Variant(strength));
    MOD_ADO::gsUpdateAdodc(adoHead);
    return 0;
}

// Serves both the first load and the reload after rows are deleted, so each step has to work on a
// grid that is already filled.
long frmA160::mfLoadBody()
{
    grid::Spread& spr = *sprBody;
    spr.setMaxRows(1);
    const std::vector<const char*> heads = {"打設月日", "打設量",   "スランプ", "空気量",
                                            "塩化物総量", "圧縮強度", "一週強度"};
    if (const long status =
            bindPageGrid(spr, adoBody, m_bodySource, modA160::gfGetSqlConcreteBody(mtypSheetKey),
                         ColDate, heads, std::vector<double>(heads.size(), 9.0)))
        return status;
    // The form needs at least one stored row, which gfCreateSheet and gfAddPage insert. A page
    // without one ends the load with -1.
    if (MOD_ADO::gfGetMaxCounter(mtypSheetKey, modA160::BodyTable) <= 0)
        return -1;
    for (long r = 1; r <= spr.MaxRows(); ++r)
        spr.setRowHeight(r, 10.2);
    spr.SetActiveCell(ColDate, 1);
    // Kept across reloads: sprBody_KeyDown hands mfLoadData to this object as a callback, and
    // replacing it then would destroy it inside its own call.
    if (!m_rows)
        m_rows = std::make_unique<family::GrowingRows>(
            spr, modA160::BodyTable, family::GrowingRows::boundStore(spr, mtypSheetKey), MaxPours);
    m_rows->readCounters(ColCounter);
    msSizeLastColumn();
    for (long r = 1; r <= spr.MaxRows(); ++r) {
        msCheckCell(ColStrength, r);
        msCheckCell(ColWeek, r);
    }
    for (long c : {6L, 7L, 8L})
        for (long r = 1; r <= spr.MaxRows(); ++r)
            msCheckCell(c, r);
    return 0;
}

// The last column is narrower once the grid scrolls. Only its width
// changes: the bound one-week strengths it shows stay as stored.
void frmA160::msSizeLastColumn()
{
    // With 22 rows the column keeps 9.0; the 23rd row brings it down to 7.5.
    sprBody->setColWidth(sprBody->MaxCols(), sprBody->MaxRows() > RowsShown ? 7.5 : 9.0);
}

// Finds the limits from what the heading controls show now, so a new choice counts at once. False
// means the column is not judged: nothing is chosen, no record matches, or the column has no
// limit. The record is reset first, so a false result carries no limits from an earlier call.
bool frmA160::mfGetColKijunti(long col, KijuntiRecord& record) const
{
    const auto element = [&](int i) -> const KijuntiRecord* {
        // The records can be fewer than the list rows, since gfBindKijuntiCombo leaves them
        // unchanged when reading fails; the range check keeps the index inside them.
        const long k = chosenRow(*dbcBase[i]);
        return k >= 1 && k <= long(mudtKijunti[i].size()) ? &mudtKijunti[i][k - 1] : nullptr;
    };
    // The status bar names a limit's unit as the head's unit labels read
    // (the chloride's two joined: its raised cube follows the metre).
    const auto caption = [&](int index) {
        const auto* l = findChild<QLabel*>(QStringLiteral("lblTani_%1").arg(index));
        return l ? l->text().toStdString() : std::string();
    };
    record = KijuntiRecord{};
    switch (col) {
    case 6:
    case 7: {
        const KijuntiRecord* e = element(col == 6 ? 1 : 2);
        if (!e)
            return false;
        record.上限 = e->上限;
        record.下限 = e->下限;
        record.Kind = 0;
        record.単位名称 = caption(int(col));
        break;
    }
    case 8: {
        const KijuntiRecord* e = element(3);
        if (!e)
            return false;
        // The stored limit is judged as it stands (0.33 stays 0.33).
        record.上限 = e->上限;
        record.Kind = 1;
        record.単位名称 = caption(8) + caption(9);
        break;
    }
    case ColStrength: {
        // The box is bound to a field named as an upper limit, but its value is judged as a
        // minimum. With 24, a result of 23.9 turns red and 24.0 stays black.
        const vb::Variant v(numHead[6]->text().trimmed().toStdString());
        if (numHead[6]->text().trimmed().isEmpty() || !vb::IsNumeric(v))
            return false;
        record.下限 = vb::CDbl(v);
        record.Kind = 2;
        record.単位名称 = "N/mm2";
        break;
    }
    // Date, volume and one-week strength end here and are never coloured red.
    default:
        return false;
    }
    record.Found = true;
    return true;
}

void frmA160::msCheckCell(long col, long row)
{
    grid::Spread& spr = *sprBody;
    spr.setCol(col);
    spr.setRow(row);
    // Black comes first, so a corrected value loses its red. Blank, non-numeric and unjudged cells
    // then return early and stay black.
    spr.setForeColor(Black);
    KijuntiRecord record;
    vb::Variant v;
    if (!mfGetColKijunti(col, record) || spr.cellText(col, row).trimmed().isEmpty() ||
        !Mod_Spread::gfGetCellNumber(spr, col, row, v))
        return;
    if (!modA160Check::gfCheckKikakuByKind(vb::CDbl(v), record)) {
        // Col and Row select the cell that setForeColor acts on. They are set again in case the
        // calls in between have moved them.
        spr.setCol(col);
        spr.setRow(row);
        spr.setForeColor(Red);
    }
}

void frmA160::msDispColKijunti(long col)
{
    // Cleared even for a column without limits, so the limits of the column just left do not stay
    // on display.
    Mod_Common::gsClearStatusBar();
    KijuntiRecord record;
    if (mfGetColKijunti(col, record))
        dispKijunti(record);
}

void frmA160::msScrollToCell(long col, long row, bool focus)
{
    grid::Spread& spr = *sprBody;
    if (spr.EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&spr);
    const long hMode = col <= ColDate ? 2 : 0;
    // The first pour comes into view with the grid's headings above it.
    if (row == 1) {
        scrollToCell(spr, col, row, 2, hMode, spr.parentWidget()->mapTo(this, QPoint(0, 0)).y() * 15);
        return;
    }
    // With row 1 at the top, rows up to 21 give 0 and row 22, the last of the 22 shown, gives 1.
    const long vMode = row >= spr.TopRow() + 21 ? 1 : 0;
    showCell(spr, col, row, vMode, hMode);
}

void frmA160::dbcBase_Click(int i)
{
    if (mblnEventLock)
        return;
    const long k = chosenRow(*dbcBase[i]);
    // The slump and air combos store only the remark, so their limits go through the hidden boxes:
    // a slump choice with limits 10.5 and 5.5 fills numHead[2] and numHead[3]. The chloride combo
    // is bound to its upper limit directly.
    if ((i == 1 || i == 2) && k >= 1 && k <= long(mudtKijunti[i].size())) {
        const KijuntiRecord& e = mudtKijunti[i][k - 1];
        input::NumberBox* upper = numHead[i == 1 ? 2 : 4];
        input::NumberBox* lower = numHead[i == 1 ? 3 : 5];
        upper->setValue(vb::Variant(e.上限));
        lower->setValue(vb::Variant(e.下限));
    }
    // Follows the boxes, so the choice and its limits are stored in the same update.
    MOD_ADO::gsUpdateAdodc(adoHead);
}

void frmA160::dbcBase_Change(int i)
{
    if (mblnEventLock)
        return;
    // A combo recolours only the columns it belongs to: combo 2, air, gives column 5 + 2 = 7.
    const std::vector<long> cols = i == 0 ? std::vector<long>{ColStrength, ColWeek}
                                          : std::vector<long>{long(5 + i)};
    for (long c : cols)
        for (long r = 1; r <= sprBody->MaxRows(); ++r)
            msCheckCell(c, r);
}

void frmA160::sprBody_Change(long col, long row)
{
    if (mblnEventLock)
        return;
    grid::Spread& spr = *sprBody;
    {
        // SetText below would raise evChange for the same cell again. The lock ends with this
        // block, before the cell is judged with its final content.
        EventLock lock(*this);
        if (col == ColDate) {
            const QString text = spr.cellText(col, row);
            // Spaces alone are replaced by an empty text. A valid date stays as typed, and any
            // other text is replaced by what gfCheckedDateCell returns.
            if (text.trimmed().isEmpty())
                spr.SetText(col, row, QString());
            else if (!isDateText(text))
                spr.SetText(col, row, Mod_Spread::gfCheckedDateCell(spr, col, row, text));
        } else {
            Mod_Spread::gsCheckActiveDigit(spr, 0);
            vb::Variant v;
            if (Mod_Spread::gfGetCellNumber(spr, col, row, v) && std::abs(vb::CDbl(v)) >= 1000)
                spr.SetText(col, row, QString());
        }
    }
    msCheckCell(col, row);
    // An entry in the spare row may lengthen the list, so row heights and the last column's width,
    // which depends on the row count, are set again.
    if (m_rowsReady && m_rows->isSpareRow(row)) {
        m_rows->rowChanged(row);
        for (long r = 1; r <= spr.MaxRows(); ++r)
            spr.setRowHeight(r, 10.2);
        msSizeLastColumn();
    }
}

void frmA160::sprBody_KeyDown(int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody;
    // During editing, Delete belongs to the cell's editor. Otherwise the key is zeroed, which
    // marks it as used up here.
    if (keyCode == KeyDelete && !spr.EditMode()) {
        keyCode = 0;
        // True means the selection was dealt with as rows; false goes on to empty the selected
        // cells instead.
        if (m_rows->deleteSelectedRows(mtypSheetKey, [this] { mfLoadData(); }))
            return;
        const Block b = selectedBlock(spr);
        Mod_Spread::gsClearSelCells(spr);
        Mod_Spread::gsSaveBoundCells(spr, b.col, b.row, b.col2, b.row2);
        // Emptied cells are judged again so that none keeps its red. The bounds hold the loop to
        // data rows even if the block includes heading row 0 or reaches past the last row.
        for (long c = b.col; c <= b.col2; ++c)
            for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r)
                msCheckCell(c, r);
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        msScrollToCell(spr.ActiveCol(), spr.ActiveRow(), true);
        msDispColKijunti(spr.ActiveCol());
        return;
    }
    // Enter and the arrows have returned by now, so they never reach the start of an edit.
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

void frmA160::sprBody_RightClick()
{
    showPopupMenu(sprBody->IsWholeRowBlock());
}

void frmA160::Form_Unload()
{
    // Stores a heading entry that has not yet been saved by its control losing the focus.
    MOD_ADO::gsUpdateAdodc(adoHead);
    Mod_Common::gsClearStatusBar();
}
