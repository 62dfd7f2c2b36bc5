#pragma once

// The spreadsheet grid of the entry forms: a QTableView over SpreadModel with
// its own cell editor, the members the entry forms and grid services use
// (addressed cell Col/Row, active cell, texts, cell types, locks, colours,
// hidden rows and columns, edit mode, selection block, actions, formulas with
// host functions, binding to a data control) and their events.
//
// Events are signals named ev<Event>; they fire for what the user does, never
// for programmatic writes. Handlers run synchronously, so the by-reference
// arguments (key codes, cancel and status flags) come back to the grid.

#include "entry/Entry.h"
#include "forms/PrintedLines.h"
#include "grid/BoundSource.h"
#include "grid/Formula.h"
#include "grid/SpreadModel.h"

#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QTableView;
class QLineEdit;
class QComboBox;
class QKeyEvent;

namespace grid {

enum EnterAction {
    EnterActionNone = 0,
    EnterActionUp = 1,
    EnterActionDown = 2,
    EnterActionLeft = 3,
    EnterActionRight = 4,
    EnterActionNext = 5,
};

enum SpreadAction {
    ActionActiveCell = 0, // make the addressed cell the active cell
    ActionAddRecord = 7,  // append the addressed row to the bound data as a new record
    ActionClearText = 12, // clear the texts of the addressed cells
    ActionSaveData = 15,  // write the changed cells to the bound data
};

enum CustomParamType { ParamTypeLong = 0, ParamTypeDouble = 1, ParamTypeString = 2 };
enum CustomParamStatus { ParamStatusOk = 0, ParamStatusError = 1, ParamStatusEmpty = 2 };

class Spread : public QWidget
{
    Q_OBJECT
public:
    explicit Spread(QWidget* parent = nullptr);
    ~Spread() override;

    // Extent.
    long MaxCols() const { return m_model->maxCols(); }
    void setMaxCols(long cols);
    long MaxRows() const { return m_model->maxRows(); }
    void setMaxRows(long rows);

    // Addressed cell(s) for the property members; -1 means every column or row.
    long Col() const { return m_col; }
    void setCol(long c) { m_col = c; }
    long Row() const { return m_row; }
    void setRow(long r) { m_row = r; }
    long Col2() const { return m_col2; }
    void setCol2(long c) { m_col2 = c; }
    long Row2() const { return m_row2; }
    void setRow2(long r) { m_row2 = r; }
    bool BlockMode() const { return m_blockMode; }
    void setBlockMode(bool on) { m_blockMode = on; }

    // Active cell.
    long ActiveCol() const { return m_activeCol; }
    long ActiveRow() const { return m_activeRow; }
    void SetActiveCell(long col, long row);

    // Texts.
    QString Text() const;
    void setText(const QString& text);
    bool GetText(long col, long row, QString& text) const;
    QString cellText(long col, long row) const;
    bool SetText(long col, long row, const QString& text);
    bool GetFloat(long col, long row, double& value) const;
    bool GetInteger(long col, long row, long& value) const;

    // Formats of the addressed cells.
    int CellType() const { return format().type; }
    void setCellType(int type);
    bool Lock() const { return format().lock; }
    void setLock(bool on);
    long ForeColor() const { return format().fore; }
    void setForeColor(long c);
    long BackColor() const { return format().back; }
    void setBackColor(long c);
    int TypeMaxEditLen() const { return format().maxLen; }
    void setTypeMaxEditLen(int n);
    // How many characters cell (col, row) takes: its own length, and no
    // more than the text field it is bound to stores; 0 for no limit.
    int lengthLimit(long col, long row) const;
    // The field cell (col, row) is stored in: the data type code (the data
    // layer's codes, 202 text; 0 unknown) and, for a text, how many
    // characters it stores (0 for no limit). The field the grid is bound
    // to, or what the control that writes the grid's cells to the data
    // gives.
    struct StoredField
    {
        int type = 0;
        int size = 0;
    };
    StoredField storedField(long col, long row) const;
    void setStoredField(std::function<StoredField(long col, long row)> f) { m_storedField = std::move(f); }
    int TypeEditCharSet() const { return format().charSet; }
    void setTypeEditCharSet(int set);
    int TypeFloatDecimalPlaces() const { return format().decimals; }
    void setTypeFloatDecimalPlaces(int n);
    // The range of a typed number in the addressed float, integer or number
    // cells: one outside it is refused with the range message and the cell
    // keeps its value. The float and integer names set the same range.
    double TypeFloatMin() const { return format().minValue; }
    void setTypeFloatMin(double v);
    double TypeFloatMax() const { return format().maxValue; }
    void setTypeFloatMax(double v);
    void setTypeIntegerMin(long v) { setTypeFloatMin(double(v)); }
    void setTypeIntegerMax(long v) { setTypeFloatMax(double(v)); }
    bool TypeComboBoxEditable() const { return format().comboEditable; }
    void setTypeComboBoxEditable(bool on);
    QString TypeComboBoxList() const;
    void setTypeComboBoxList(const QString& tabSeparated);
    // The drop-down list of the addressed cell: the index of the item its
    // text is (-1 for none: an empty cell or a typed text that is no item),
    // and the number of items.
    int TypeComboBoxCurSel() const;
    int TypeComboBoxCount() const;
    QString Formula() const;
    void setFormula(const QString& formula);

    // Rows and columns.
    bool ColHidden() const;
    void setColHidden(bool on);
    bool RowHidden() const;
    void setRowHidden(bool on);
    bool isColHidden(long col) const;
    bool isRowHidden(long row) const;
    double ColWidth(long col) const;
    void setColWidth(long col, double chars);
    double RowHeight(long row) const;
    void setRowHeight(long row, double points);

    // Editing.
    bool EditMode() const { return m_editing; }
    void setEditMode(bool on);
    int EditEnterAction() const { return m_enterAction; }
    void setEditEnterAction(int a) { m_enterAction = a; }
    long SelStart() const;
    void setSelStart(long pos);
    long SelLength() const;
    void setSelLength(long len);
    QString SelText() const;
    bool RetainSelBlock() const { return m_retainSelBlock; }
    void setRetainSelBlock(bool on) { m_retainSelBlock = on; }
    bool ChangeMade() const { return m_changeMade; }
    void setChangeMade(bool on) { m_changeMade = on; }

    // Selection block.
    bool IsBlockSelected() const;
    long SelBlockCol() const;
    long SelBlockRow() const;
    long SelBlockCol2() const;
    long SelBlockRow2() const;
    // A column of -1 selects whole rows.
    void SetSelection(long col, long row, long col2, long row2);
    // The selected block spans every column: whole rows (row headers
    // clicked, or SetSelection with column -1).
    bool IsWholeRowBlock() const;
    void ClearSelection();

    // Actions 0, 7, 12 and 15.
    void setAction(int action);

    // Scrolling, positions in twips relative to the grid control.
    long LeftCol() const;
    void setLeftCol(long col);
    long TopRow() const;
    // Scrolls up and down by whole rows (a row is never cut at the top), so
    // that grids scrolled together stay level row by row.
    void setScrollsWholeRows(bool on);
    void setTopRow(long row);
    bool GetCellPos(long col, long row, long& x, long& y, long& width, long& height) const;

    // Binding to a data control.
    void setDataSource(BoundSource* source);
    BoundSource* DataSource() const { return m_sourceAlive.expired() ? nullptr : m_source; }
    QString DataField() const;
    void setDataField(const QString& field);
    void SetCellDirtyFlag(long col, long row, bool dirty);
    bool GetCellDirtyFlag(long col, long row) const;
    // A value the data refused for want of room or rights on the disk, kept
    // in its cell (and changed) for a later write; cleared once written or
    // read again from the data.
    void SetCellKept(long col, long row);
    bool GetCellKept(long col, long row) const;
    void refreshBound();
    // Tells the user of a typed value the data refused (the cell already
    // shows again what the data hold, or keeps a value refused for want of
    // room on the disk); the program installs one for all
    // grids. Action 15 called by a form reports to the form instead.
    static void setRefusalReporter(std::function<void(const std::exception&)> reporter);
    // Brings the active cell of a grid that has the keys into the window's
    // view once it moved (Tab, Enter, the arrows, a form's own step): the
    // grid scrolls its own view to it, and the program installs one for all
    // grids that scrolls what holds the grid.
    static void setActiveCellShower(std::function<void(Spread&)> shower);

    // Formulas and host functions.
    bool AddCustomFunction(const QString& name, int paramCount);
    bool CFGetParamInfo(int param, int& type, int& status) const;
    long CFGetLongParam(int param) const;
    double CFGetDoubleParam(int param) const;
    QString CFGetStringParam(int param) const;
    void CFSetResult(const QVariant& value);
    // Formulas are evaluated again before any cell is read next, and at the
    // latest when the event loop runs: many writes in a row cost one pass.
    void recalc();

    // Clipboard of a block (tab-separated texts).
    void ClipboardCopy();
    void ClipboardCut();
    void ClipboardPaste();

    // Cells that take a number only besides float and integer cells: the
    // cells the forms' number checks cover. One test serves every grid.
    using NumberCellTest = std::function<bool(const Spread&, long col, long row)>;
    static void setNumberCellTest(NumberCellTest test);
    bool isNumberCell(long col, long row) const;
    // The digits (integer, decimal) the forms give a number cell: its bounds
    // and the decimals it shows and stores a number with. One rule serves
    // every grid; nothing for a cell the forms give no digit form.
    using CellDigits =
        std::function<std::optional<std::pair<long, long>>(const Spread&, long col, long row)>;
    static void setCellDigits(CellDigits digits);
    // A number typed or pasted into a cell of this grid with more decimals
    // than its digit form shows is refused with the decimals message, not
    // rounded to them.
    void setRefusingExtraDecimals(bool on) { m_refusingExtraDecimals = on; }
    // Tells of a typed number outside the range of cell (col, row) in the
    // words the forms give it; false leaves it to the range message.
    using RangeTeller =
        std::function<bool(const Spread&, long col, long row, double value, double min, double max)>;
    static void setRangeTeller(RangeTeller teller);
    // The cells of this grid that take a date, and how a form reads a typed
    // date: its text as the cell shows it, or nothing once the reader has
    // told the user why the text is no date.
    struct DateCells
    {
        std::function<bool(long col, long row)> isDate;
        std::function<std::optional<QString>(const QString& typed)> read;
    };
    void setDateCells(DateCells cells);
    // Why cell (col, row) takes nothing for now, or an empty text when it
    // takes what its rule takes: a typed or pasted text is refused with
    // these words at the cell; emptying it stays possible.
    using ClosedCells = std::function<QString(long col, long row)>;
    void setClosedCells(ClosedCells closed) { m_closedCells = std::move(closed); }
    // Why a locked cell of this grid takes nothing, in the words a key typed
    // or a text pasted into it is told with; an empty text leaves it to the
    // grid (a cell the form works out says so, a label nothing).
    using LockedCells = std::function<QString(long col, long row)>;
    void setLockedCells(LockedCells why) { m_lockedCells = std::move(why); }
    // The words the grid tells a key into a locked cell the form works out.
    static QString computedCellMessage();
    // The way in of cell (col, row): the rule a typed or pasted text meets
    // (characters, length, number, date), and what the cell makes of `text`.
    // Only a taken text reaches the cell, its row, a total or the data.
    entry::Rule entryRule(long col, long row) const;
    entry::Verdict admitted(long col, long row, const QString& text) const;
    // Whether the column is bound to a number field of the grid's data.
    bool isBoundNumberColumn(long col) const;
    // The text a value the data hold shows as in the cell: a number in the
    // cell's float decimals or in the forms' digit form of the cell; other
    // texts as they are.
    QString shownForm(long col, long row, const QString& stored) const;
    // Tells the user at the keys, in a tip at the cell, what the cell did
    // to the input: a key it refused, a value it held to its bounds. The
    // typing goes on; nothing is said while the grid lacks the focus.
    void tellAtCell(long col, long row, const QString& text);
    // What a form tells of the text typed into cell (col, row) so far (that
    // its page will print it cut); "" tells nothing. A key the cell's length
    // refuses tells it after the length's words, not in their place.
    using TypedTextTip = std::function<QString(long col, long row, const QString& text)>;
    void setTypedTextTip(TypedTextTip tip) { m_typedTextTip = std::move(tip); }
    const TypedTextTip& typedTextTip() const { return m_typedTextTip; }
    // The text a formula's number takes in a cell that is not a float cell:
    // the form the forms give the cell, or nothing for the plain number.
    // One rule serves every grid.
    using ResultText = std::function<std::optional<QString>(const Spread&, long col, long row,
                                                             double value)>;
    static void setResultText(ResultText text);
    // While the change events of a cell the user changed run, and the
    // edit-mode event that ends that change: the text the cell had before
    // the change.
    bool TextBeforeChange(long col, long row, QString& text) const;
    // A form's own check of a text the user has just typed that refuses it
    // (told by its own message, the cell given its earlier text) says so
    // here, from the change events: the edit ends refused, and the cell
    // takes the keys back as a text the grid refuses does.
    void refuseEdit() { m_formRefused = true; }
    // Whether the grid shows its current cell: only while it has the focus.
    bool showsCurrentCell() const { return m_hasFocus; }
    // A grid whose columns are too narrow for its longest values (several
    // items across one screen) may draw a text that does not fit its cell
    // at a smaller size, down to a size that still reads, instead of cutting
    // it; a text too long even at that size is drawn at it, its end cut.
    // Without it, a grid draws a text that fits its cell at a smaller size
    // only, and one that does not keeps the grid's font (a long remark
    // shows its start as typed); off, every text keeps the grid's font.
    void setShrinkToFit(bool on);
    bool shrinksToFit() const { return m_shrink != Shrink::Off; }
    // The font the text of a cell is drawn at: the grid's own, or with
    // shrinking on, the largest size down to the floor at which the cell
    // shows its text whole (on its lines, where the grid wraps words and
    // the row holds two).
    QFont cellFont(long col, long row) const;
    static constexpr double ShrinkFloorPt = 7.0;
    // A number (with or without its unit) that does not show whole even at
    // the smallest size the grid draws it at is never drawn cut, where its
    // start would read as another number: the cell shows this mark and its
    // tip the whole value.
    static constexpr const char* CutNumberMark = "###";
    bool showsCutMark(long col, long row) const;
    // Both at once: the font a cell's text is drawn at, and whether it shows
    // the mark.
    struct CellLook
    {
        QFont font;
        bool numberCut = false;
    };
    CellLook cellLook(long col, long row) const;
    // The lines a cell's text is drawn in as its wrapped cell lays them out
    // (breaking where a printed page breaks), or its one line when the cell
    // does not wrap.
    QStringList shownLines(long col, long row) const;
    // Has wrapped cells show their text in the lines their page prints it
    // in, where each of those lines fits the cell: `printedIn` gives the
    // page's lines of cell (col, row), none for a cell not printed as a
    // text. Other cells break by the page's rule at their own width.
    using PrintedCellLines = std::function<forms::PrintedLines(long col, long row)>;
    void breakAsPrinted(PrintedCellLines printedIn);
    // A cell's text as a wrapped cell lays it out at `font` in `width`
    // pixels: with a line separator after each of its page's lines, or
    // with word joiners where the page's rule keeps characters together.
    QString wrappedText(long col, long row, const QString& text, const QFont& font, int width) const;
    // The page's lines of a cell's text with a line separator after each,
    // empty where they are not known (`known` false) or one is wider than
    // `width` at `font`.
    QString pageLinesText(long col, long row, const QString& text, const QFont& font, int width,
                          bool* known = nullptr) const;

    QTableView* view() const { return m_view; }
    QWidget* editorWidget() const;
    // The input method of the grid and of its cell editors, which are made
    // later and must follow what the form chose for the grid.
    void setInputMethodEnabled(bool on);
    SpreadModel* model() const { return m_model; }

signals:
    // A new top-left cell after the user scrolled (scroll bar, wheel, keys);
    // setLeftCol and setTopRow never raise it.
    void evTopLeftChange(long oldLeft, long oldTop, long newLeft, long newTop);
    void evChange(long col, long row);
    void evClick(long col, long row);
    void evEditMode(long col, long row, int mode, bool changeMade);
    void evKeyDown(int& keyCode, int shift);
    void evKeyPress(int& keyAscii);
    void evLeaveCell(long col, long row, long newCol, long newRow, bool& cancel);
    void evRightClick(int clickType, long col, long row, long mouseX, long mouseY);
    void evGotFocus();
    void evLostFocus();
    void evCustomFunction(const QString& name, int paramCount, long col, long row, int& status);
    // A check box cell clicked or toggled with the space key (these cells
    // report no evChange); buttonDown is the new state.
    void evButtonClicked(long col, long row, int buttonDown);
    // A bound column was given its field.
    void evDataColConfig(long col, const QString& dataField, int dataType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Range
    {
        long c1, r1, c2, r2;
    };
    Range addressed() const;
    template <class F> void forAddressed(F&& f);
    const CellFormat& format() const;
    template <class F> void setFormat(F&& f);

    bool viewKey(QKeyEvent* e);
    bool editorKey(QKeyEvent* e, bool keyDownDone = false);
    bool startEdit(const QString* typed);
    void endEdit(bool commit);
    bool editLeft();
    bool keepsPressOnEditedCell(QObject* watched, QEvent* event);
    void reopenRefused(long col, long row, bool hadFocus);
    void placeEditor();
    bool owns(const QWidget* w) const;
    bool editorMenu(const QPoint& global);
    bool takesDigits(long col, long row) const;
    QString typedForCell(long col, long row, const QString& typed) const;
    void pasteIntoEditor();
    void pasteIntoList();
    void showRefusedKey(QChar typed);
    char32_t shownChar(long col, long row, char32_t ch) const;
    bool pasteAsTyped(const QString& piece);
    bool isNumberField(long col, long row) const;
    QString refusedKeyMessage(long col, long row) const;
    void tellRefusedKeys(long col, long row, const QString& typed, const QString& taken);
    void tellLengthCut(int limit);
    int editorRoom(int limit) const;
    bool refusedWhole(const QString& more) const;
    void showTyped(const QString& shown);
    void comboSearch(const QString& typed);
    void emitChange(long col, long row, const QString& before);
    template <class Emit>
    void asUserChange(long col, long row, const QString& before, Emit&& emitIt);
    QString normalized(const Cell& c, const QString& text) const;
    bool userMoveTo(long col, long row);
    void moveActive(long col, long row, bool user);
    void moveBy(int dc, int dr, bool user);
    bool tabMove(bool forward);
    void extendBlock(int dc, int dr);
    void enterMove();
    entry::Verdict userSetText(long col, long row, const QString& text);
    // True when the refusal is told by a message the user closes (the cell
    // keeps the keys), false when told at the cell (typing goes on).
    bool tellRefused(long col, long row, const entry::Verdict& v);
    void toggleCheck(long col, long row);
    void saveUserEdits();
    static std::function<void(const std::exception&)>& refusalReporter();
    static std::function<void(Spread&)>& activeCellShower();
    void syncCurrentIndex(bool scroll = true);
    void onFocusChanged(QWidget* old, QWidget* now);
    FormulaValue cellValue(long col, long row) const;
    bool isBoundRecord(long col, long row) const;
    static bool sameValue(const QString& a, const QString& b);
    QString storedText(long col, long row) const;
    bool editable(long col, long row) const;

    SpreadModel* m_model;
    QTableView* m_view;
    QLineEdit* m_editor = nullptr;
    QComboBox* m_combo = nullptr;

    long m_col = 1, m_row = 1, m_col2 = 1, m_row2 = 1;
    bool m_blockMode = false;
    long m_activeCol = 1, m_activeRow = 1;
    long m_anchorCol = 1, m_anchorRow = 1; // block anchor while Shift extends
    bool m_hasBlock = false;
    long m_blockC1 = 0, m_blockR1 = 0, m_blockC2 = 0, m_blockR2 = 0;

    bool m_editing = false;
    bool m_comboEdit = false; // the edit runs in the list editor
    QString m_comboTyped;     // what was typed into a fixed list so far
    bool m_comboKeyed = false; // a fixed list's entry was chosen by keys typed or a paste
    bool m_editRefused = false; // the last edit ended with its text refused
    // How the last edit ended: Refused when a message refused its text (the
    // grid's rule or the form's check), the keys staying in the cell.
    bool m_keysKept = false;
    bool m_formRefused = false; // the form's check refused the text being ended
    bool m_reopening = false;   // the cell a message box refused takes the keys again
    // The cell a message refused offers its text whole, to a press on it
    // too, until the user types on.
    bool m_offerWhole = false;
    QPointer<QObject> m_pressKept; // whose press on the cell being typed in was kept, its release too
    bool m_refusingExtraDecimals = false;
    // Characters of a cell of digits that its form refused at the key (a
    // point, a sign), shown as typed: while the text holds one, the edit's
    // end refuses it whole.
    QString m_keysRefused;
    // The cell whose text the last edit's end refused, as it was while
    // edited: whether it took digits, and the words of a refused key.
    struct
    {
        bool digits = false;
        QString words;
    } m_refusedKind;
    bool m_changing = false;  // the change events of a user's change run
    long m_changeCol = 0, m_changeRow = 0;
    QString m_changeBefore;
    long m_editCol = 0, m_editRow = 0;
    int m_enterAction = EnterActionNone;
    bool m_retainSelBlock = true;
    bool m_changeMade = false;
    bool m_syncing = false;
    bool m_hasFocus = false;
    enum class Shrink { Off, WhereItFits, Always };
    // A value the user can type in full (a number of its column's digits, a
    // code of its column's length) reads whole, if smaller, in every grid.
    Shrink m_shrink = Shrink::WhereItFits;
    PrintedCellLines m_printedIn;
    // The top-left cell last reported, and whether the program is scrolling.
    long m_shownLeft = 1, m_shownTop = 1;
    bool m_programScroll = false;
    void topLeftMoved();

    std::vector<bool> m_colHidden, m_rowHidden;
    std::vector<double> m_colWidth, m_rowHeight;

    BoundSource* m_source = nullptr;
    std::function<StoredField(long, long)> m_storedField;
    TypedTextTip m_typedTextTip;
    DateCells m_dateCells;
    ClosedCells m_closedCells;
    LockedCells m_lockedCells;
    std::weak_ptr<void> m_sourceAlive;
    int m_sourceListener = -1;
    QStringList m_dataFields;      // per column, index c - 1
    std::vector<int> m_boundField; // per column: field index or -1

    QSet<QString> m_customFunctions; // upper case
    std::vector<FormulaValue> m_cfArgs;
    QVariant m_cfResult;
    bool m_cfHasResult = false;
    bool m_recalcing = false;
    mutable bool m_stale = false;
    bool m_recalcQueued = false;
    void ensureCalculated() const;
    void calculateNow();
};

} // namespace grid
