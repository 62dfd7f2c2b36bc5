/*
 * Builds the entry sheet in code, fills it from four data sources and writes each edit back as it
 * is made. gfFormShow drives one showing: digit limits, lists, clearing, loading, the difference
 * formula and a digit check, and only then show(). From there the signals take over: a grid edit
 * goes through sprBody_Change to ctlSheetLink1, and a text box updates its own Adodc when focus
 * leaves it. Filling and correcting cells from code runs under an EventLock, because
 * sprBody_Change returns at once while mblnEventLock is set.
 */
#include "sheets/roadbase/A010/frmA010.h"

#include "sheets/roadbase/A010/rptA010.h"
#include "sheets/family/PrintCuts.h"

#include "core/MOD_ADO.h"
#include "core/Mod_Common.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "ctlSheetLink.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "sheets/roadbase/A010/modA010.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <utility>

namespace {

using family::newLabel;

// Grid columns count from 1: work kind, grade, unit, design (4), as-built (5), difference (6),
// remark (7). The order matches the first seven columns of gfGetSqlA010Body, so both must change
// together.
constexpr long Cols = 7;
// Must equal modA010::BodyRows, the number of records made for a page, and the report's own line
// count.
constexpr long Lines = 30;
constexpr long DiffCol = 6;
constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
// KeyLeft to KeyDown span 37 to 40, the four arrow keys, so one range test covers them.
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;

void showLoadError()
{
    forms::gfMsgError("データ取得に失敗しました\r\n処理を中止します", forms::applicationTitle());
}

} // namespace

// The controls must exist before the print-cut helpers run: these are handed *sprBody and the
// object names that buildControls sets.
frmA010::frmA010(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA010"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA010 layout;
        family::tellPrintCuts(*this, {&layout}, {{QStringLiteral("txtNaiyo"), QStringLiteral("f内容")}});
        // The place prints in two lines of 30 characters.
        family::tellSplitPrintCuts(*this, {&layout},
                                   {{QStringLiteral("txtKoujiBasyo"),
                                     {},
                                     {{QStringLiteral("f工事場所1"), 30}, {QStringLiteral("f工事場所2"), 30}}}});
        // A row prints its work, class, unit and remark in boxes of their own.
        family::tellPrintCuts(*sprBody, {&layout}, [](long c, long) {
            // The names are those of the report's fields, so column 2 answers 規格 although its
            // table column is 種別. Columns 4 to 6 hold numbers and give an empty name.
            return c == 1   ? QStringLiteral("工種")
                   : c == 2 ? QStringLiteral("規格")
                   : c == 3 ? QStringLiteral("単位")
                   : c == 7 ? QStringLiteral("備考")
                            : QString();
        });
    }
}

frmA010::~frmA010()
{
    // The bound text boxes point at the Adodc members. Members are destroyed before the base class
    // deletes its child widgets, so without this call the boxes would outlive their data.
    deleteControlsBeforeData();
}

void frmA010::buildControls()
{
    constexpr int width = 860;
    lblTitle = newLabel(this, QStringLiteral("lblTitle"), QStringLiteral("総   括   表"),
                         QRect(0, 8, width, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblPagemei = newLabel(this, QStringLiteral("lblPagemei"), QStringLiteral("ページ"),
                           QRect(width - 140, 44, 60, 20));
    lblPage = newLabel(this, QStringLiteral("lblPage"), QString(), QRect(width - 70, 44, 60, 20));

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("fraHead"));
    header->setGeometry(10, 70, width - 20, 96);
    const char* captions[3] = {"工 事 名", "工事場所", "内    容"};
    for (int i = 0; i < 3; ++i)
        newLabel(header, QStringLiteral("Label1_%1").arg(i), QString::fromUtf8(captions[i]),
                  QRect(4, 4 + i * 30, 80, 24));
    // Uses the same 4 + row * 30 as the captions, so each box lines up with its label; row 2
    // starts at 64.
    auto box = [&](const QString& name, int row) {
        auto* t = new input::TextBox(header);
        t->setObjectName(name);
        t->setGeometry(90, 4 + row * 30, width - 120, 24);
        return t;
    };
    txtKoujiMei = box(QStringLiteral("txtKoujiMei"), 0);
    txtKoujiBasyo = box(QStringLiteral("txtKoujiBasyo"), 1);
    txtNaiyo = box(QStringLiteral("txtNaiyo"), 2);
    // The job's name is shown only: the job tree and every sheet go by it.
    // Its place is typed here, into the job's own record, which the printed
    // list shows.
    txtKoujiMei->setReadOnly(true);

    sprBody = new grid::Spread(this);
    sprBody->setObjectName(QStringLiteral("sprBody"));
    // Room for the heading row and 30 lines at 22 pixels each, plus 6: 22 * 31 + 6 = 688.
    sprBody->setGeometry(10, 172, width - 20, 22 * (Lines + 1) + 6);
    sprBody->setMaxCols(Cols);
    sprBody->setMaxRows(Lines);
    const char* heads[Cols] = {"工      種", "規      格", "単位",      "設  計",
                               "管  理",     "差",         "備      考"};
    const double widths[Cols] = {20, 18, 6, 10, 10, 10, 22};
    for (long c = 1; c <= Cols; ++c) {
        // Row 0 is the heading row. Columns count from 1 and the arrays from 0, hence c - 1.
        sprBody->SetText(c, 0, QString::fromUtf8(heads[c - 1]));
        sprBody->setColWidth(c, widths[c - 1]);
    }
    ctlSheetLink1 = family::newSheetLink(this, QStringLiteral("ctlSheetLink1"));

    // bottom() is the last pixel inside the rectangle: 172 + 688 - 1 = 859. The footer therefore
    // starts at 865 and the form is 895 high.
    const int footTop = sprBody->geometry().bottom() + 6;
    fraFood = new QFrame(this);
    fraFood->setObjectName(QStringLiteral("fraFood"));
    fraFood->setGeometry(0, footTop, width, 26);
    lblFoodNm = newLabel(fraFood, QStringLiteral("lblFoodNm"), QString(), QRect(10, 3, 400, 20));
    lblFoodVer =
        newLabel(fraFood, QStringLiteral("lblFoodVer"), QString(), QRect(width - 260, 3, 250, 20));
    lblFoodVer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resize(width, footTop + 30);

    connect(sprBody, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprBody_Change(c, r); }); });
    // The key code travels by reference, so a handler that sets it to 0 reports the key as used
    // up.
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprBody_KeyDown(k, s); }); });
    connect(sprBody, &grid::Spread::evEditMode, this, [this](long c, long r, int m, bool) {
        guard([&] { Mod_Spread::gsSelectCellText(*sprBody, c, r, m); });
    });
    connect(sprBody, &grid::Spread::evCustomFunction, this,
            [this](const QString& name, int count, long c, long r, int& status) {
                guard([&] { Mod_Spread::gsCustomFunction(*sprBody, name, count, c, r, status); });
            });
    // Leaving a cell marks it dirty and asks the grid to save it; headings (column or row below 1)
    // are passed over. The input mode is then set for nc, the column being entered, not for the
    // one being left.
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long c, long r, long nc, long, bool&) {
                guard([&] {
                    if (c >= 1 && r >= 1) {
                        sprBody->SetCellDirtyFlag(c, r, true);
                        sprBody->setAction(grid::ActionSaveData);
                    }
                    msSetImeByCol(nc);
                });
            });
    connect(sprBody, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
    connect(sprBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            msScrollToCell(sprBody->ActiveCol(), sprBody->ActiveRow());
            msSetImeByCol(sprBody->ActiveCol());
        });
    });
    // Each text box stores its record when it is left.
    const std::pair<input::TextBox*, ado::Adodc*> stored[] = {{txtNaiyo, &adoHead_Naiyo},
                                                              {txtKoujiBasyo, &adoKoujiBasyo}};
    // The lambdas copy the box and data pointers, so they stay valid after this local array is
    // gone.
    for (auto [box, data] : stored) {
        connect(box, &input::EditBox::evGotFocus, this, [this, box] {
            guard([&] {
                setIme(1);
                long v = 2, h = 2;
                Mod_Scroll::gsScrollToControl(box->mapTo(this, QPoint(0, 0)).y() * 15,
                                              box->height() * 15, v,
                                              box->mapTo(this, QPoint(0, 0)).x() * 15, 0, h);
            });
        });
        connect(box, &input::EditBox::evLostFocus, this,
                [this, data] { guard([&] { MOD_ADO::gsUpdateAdodc(*data); }); });
    }
}

// Returns 0 once the form is shown. A nonzero status from the lists or the load is reported to the
// user and returned before show() is reached.
long frmA010::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit limits are not kept per form, as neither call names one. They are cleared first so
    // that only columns 4 and 5 of this sheet are registered.
    Mod_Spread::gsClearDigitSpecs();
    Mod_Spread::gfRegistColDigit(0, 4, 6, 1);
    Mod_Spread::gfRegistColDigit(0, 5, 6, 1);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfInitForm()) {
        showLoadError();
        return status;
    }
    mfClearForm();
    if (const long status = mfLoadData()) {
        showLoadError();
        return status;
    }
    msSetDiffFormula();
    {
        // The check may correct cells. The lock keeps such corrections from being taken for user
        // edits and stored by sprBody_Change.
        EventLock lock(*this);
        Mod_Spread::gsCheckAllDigits(*sprBody, 0);
    }
    Mod_Spread::gsResetSelBlock(*sprBody);
    show();
    return 0;
}

// Appends one field of every record to list, each followed by a tab: the records m and kg give
// "m", tab, "kg", tab. This is the form setTypeComboBoxList is given. If the query cannot be
// opened, list stays as it was and the status is returned.
long frmA010::readList(const std::string& sql, const char* field, QString& list)
{
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon))
        return status;
    for (; !rs->eof(); rs->MoveNext())
        list +=
            QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value(field))) + QLatin1Char('\t');
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

long frmA010::mfInitForm()
{
    struct ListColumn
    {
        long col;
        std::string sql;
        const char* field;
    };
    const ListColumn lists[] = {
        {1, Mod_Common::gfSqlKousyuList(), "項目名"},
        {2, Mod_Common::gfSqlSyubetuList(), "項目名"},
        {3, "SELECT 単位番号,単位名称 FROM MT単位 ORDER BY 単位番号", "単位名称"},
    };
    for (const auto& l : lists) {
        QString list;
        if (const long status = readList(l.sql, l.field, list))
            return status;
        // Row -1 addresses the whole column, so the cell type and list apply to all 30 lines.
        sprBody->setCol(l.col);
        sprBody->setRow(-1);
        // Work kind and grade take typed text besides their histories; the
        // unit comes from its list only.
        sprBody->setCellType(grid::CellTypeComboBox);
        sprBody->setTypeComboBoxList(list);
        sprBody->setTypeComboBoxEditable(l.col != 3);
    }
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    return 0;
}

void frmA010::mfClearForm()
{
    EventLock lock(*this);
    txtKoujiMei->setValue(vb::Variant::null());
    txtKoujiBasyo->setValue(vb::Variant::null());
    txtNaiyo->setValue(vb::Variant::null());
    // Column -1 and row -1 in block mode select the whole grid, so one action clears every text.
    // Block mode is switched off afterwards so that later cell settings do not act on a block.
    sprBody->setCol(-1);
    sprBody->setRow(-1);
    sprBody->setBlockMode(true);
    sprBody->setAction(grid::ActionClearText);
    sprBody->setBlockMode(false);
}

// Opens each source before binding its text box, then loads the grid. The lock covers the whole
// load, so values arriving from the database are not written back as edits.
long frmA010::mfLoadData()
{
    EventLock lock(*this);
    long status = MOD_ADO::gfOpenAdodc(AdoHeda, modA010::gfGetSqlA010Head(mtypSheetKey));
    if (status)
        return status;
    txtKoujiMei->setDataSource(&AdoHeda);
    txtKoujiMei->setDataField("工事名称");
    // A sheet of a job whose row is gone shows an empty place, as the
    // header does.
    status = MOD_ADO::gfOpenAdodc(adoKoujiBasyo, modA010::gfGetSqlA010Place(mtypSheetKey));
    // Status 1 is let through for the place alone; for the header and the content text, any
    // nonzero status ends the load.
    if (status != 0 && status != 1)
        return status;
    txtKoujiBasyo->setDataSource(&adoKoujiBasyo);
    txtKoujiBasyo->setDataField("工事箇所");
    // The header query also returns 内容, but the box is bound to this single-table query because
    // edits are written through it.
    if ((status = MOD_ADO::gfOpenAdodc(adoHead_Naiyo, modA010::gfGetSqlA010Naiyo(mtypSheetKey))))
        return status;
    txtNaiyo->setDataSource(&adoHead_Naiyo);
    txtNaiyo->setDataField("内容");
    // Created on the first load and reused when the same form is shown again; it works on the
    // adoBody member.
    if (!m_bodySource)
        m_bodySource = std::make_unique<grid::AdodcSource>(adoBody);
    return Mod_Spread::gfLoadSpreadData(*m_bodySource, *ctlSheetLink1, *sprBody,
                                        modA010::gfGetSqlA010Body(mtypSheetKey), 0);
}

void frmA010::msSetDiffFormula()
{
    // The custom functions are registered before any formula is set; the grid asks for their
    // results through evCustomFunction.
    Mod_Spread::gsAddCustomFunction(*sprBody);
    for (long n = 1; n <= Lines; ++n) {
        const QString r = QString::number(n);
        Mod_Spread::gsSetCellFormula(*sprBody, DiffCol, n,
                                     QStringLiteral("if(isempty(E") + r +
                                         QStringLiteral(")=1|isempty(D") + r +
                                         QStringLiteral(")=1,\"\",CDbl(E") + r +
                                         QStringLiteral(")-CDbl(D") + r + QStringLiteral("))"));
    }
    sprBody->setCol(DiffCol);
    sprBody->setRow(-1);
    // A number with one decimal, as its two values: the subtraction's binary
    // remainder is neither shown nor stored.
    sprBody->setCellType(grid::CellTypeFloat);
    sprBody->setTypeFloatDecimalPlaces(1);
    // The column is computed, so it is locked against typing and shown grey, with equal red, green
    // and blue parts of 192.
    sprBody->setLock(true);
    sprBody->setBackColor(192 + 192 * 256 + 192 * 65536);
}

void frmA010::storeDifference(long row)
{
    // The difference is what the grid shows for the row's two values; it is
    // stored with them so that the printed list never shows an old one.
    long col = DiffCol, r = row;
    if (!ctlSheetLink1->gfSetData(col, r))
        forms::gfMsgError("更新に失敗しました", forms::applicationTitle());
}

// Stores the edited cell, and after a design or as-built value also the difference of that row: an
// edit in column 4 of row 3 writes cells (4,3) and (6,3). If the first write fails, the difference
// is not written either, so the stored pair stays consistent.
void frmA010::sprBody_Change(long col, long row)
{
    if (mblnEventLock)
        return;
    {
        // The digit check may change the active cell; the lock stops that change from entering
        // this handler again.
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody, 0);
    }
    // Copies are passed on, so the column test below still sees the column that was edited.
    long c = col, r = row;
    if (!ctlSheetLink1->gfSetData(c, r)) {
        forms::gfMsgError("更新に失敗しました", forms::applicationTitle());
        return;
    }
    if (col == 4 || col == 5)
        storeDifference(row);
}

void frmA010::deleteBlock()
{
    // The block is read before the clearing, and its corners then tell which cells to save.
    auto [c1, r1, c2, r2] = selectedBlock(*sprBody);
    Mod_Spread::gsClearSelCells(*sprBody);
    EventLock lock(*this);
    Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, c1, r1, c2, r2);
    // A cleared value changes its row's difference, which is stored with it.
    if (c1 <= 5 && c2 >= 4 && !(c1 <= DiffCol && c2 >= DiffCol))
        for (long r = std::max(1L, r1); r <= r2 && r <= Lines; ++r)
            storeDifference(r);
}

void frmA010::sprBody_KeyDown(int& keyCode, int shift)
{
    // In edit mode Delete belongs to the text being typed, so it clears the block only outside it.
    // The key code is set to 0 so that the grid does not act on the key as well.
    if (keyCode == KeyDelete && !sprBody->EditMode()) {
        deleteBlock();
        keyCode = 0;
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(*sprBody, keyCode, shift);
        // The move comes first, so ActiveCol and ActiveRow now give the new cell, whose input mode
        // and visibility matter.
        msSetImeByCol(sprBody->ActiveCol());
        msScrollToCell(sprBody->ActiveCol(), sprBody->ActiveRow());
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, *sprBody);
}

// Unit, design and as-built values share one input mode; the other columns take the same mode as
// the text boxes above the grid.
void frmA010::msSetImeByCol(long col)
{
    setIme(col == 3 || col == 4 || col == 5 ? 3 : 1);
}

void frmA010::msScrollToCell(long col, long row)
{
    // A cell at or before the first visible column or row gets 2, one in the last column or row
    // gets 1, and others get 0. With the grid at its top left, cell (1,1) gives 2 and 2, (7,30)
    // gives 1 and 1, and (4,10) gives 0 and 0. Note that showCell takes the vertical mode first.
    const long hMode = col <= sprBody->LeftCol() ? 2 : (col >= Cols ? 1 : 0);
    const long vMode = row <= sprBody->TopRow() ? 2 : (row >= Lines ? 1 : 0);
    showCell(*sprBody, col, row, vMode, hMode);
}
