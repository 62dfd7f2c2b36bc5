#pragma once

// The entry-form frame of the job documents: the footer with the own
// company and the edition, the show sequence (footer, clear, load, show),
// the load message, era date boxes, and the save on close in one
// transaction. A form whose load failed never saves (its inputs are empty,
// not the record's); a form whose save failed refuses to unload, so the
// user's edits stay on the screen.

#include "core/KeptValues.h"
#include "sheets/family/SheetFormFrame.h"
#include "vb/Variant.h"

#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ado {
class Adodc;
}
namespace grid {
class Spread;
}
class QGroupBox;
class QLabel;
class QLineEdit;
namespace report {
class TextControl;
}

namespace contract {

class DocumentReportFrame;

class DocumentFormFrame : public family::SheetFormFrame, public keptvalues::UnsavedValues
{
    Q_OBJECT
public:
    explicit DocumentFormFrame(QWidget* parent = nullptr);

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    bool Form_QueryUnload() override;
    // The values typed since the record was loaded or last stored: what a
    // close after a refused store loses.
    std::vector<keptvalues::Value> unsavedValues() override;

    // The stored date (read as "yyyy/mm/dd") as era text; Null gives "".
    static QString eraText(const vb::Variant& stored);
    // A text box's value to bind: its text as it stands.
    static vb::Variant boxText(const QString& text);

    // Has `box` tell the user, beside it, when what is typed there no longer
    // prints whole in `printed`, its text's box on the report (even at the
    // smallest size the page shrinks a text to): where the form takes more
    // than the page has room for, the cut is known before printing.
    static void tellWhenPrintCut(QLineEdit& box, const report::TextControl& printed);
    static QString printCutMessage();
    // A box of the form, by name, and the report control its text prints in.
    struct PrintedIn
    {
        QString box;
        QString control;
    };
    // Has each named box of the form (of one line or several) tell when
    // its text no longer prints whole in its control of `layout`, as
    // tellWhenPrintCut above; a box of several lines tells what the user
    // types, not what the form loads.
    void tellWhenPrintCut(const DocumentReportFrame& layout, const std::vector<PrintedIn>& boxes);
    // The same for the text cells of `grid`: `printedIn` names the control
    // of `layout` the cell (col, row) prints in, "" for a cell not printed
    // as a text.
    static void tellWhenPrintCut(grid::Spread& grid, const DocumentReportFrame& layout,
                                 std::function<QString(long col, long row)> printedIn);

    // The value to bind of an era date box at the save: Null when empty,
    // else the day. A date typed in another form is shown in era form
    // first; a text that is no date gets the date check's message and
    // refuses the save, which then tells nothing more.
    std::optional<vb::Variant> saveDate(QLineEdit& box);
    // The same for a date held as text: a date becomes "yyyy/mm/dd" (era
    // text when `era`) in `text`.
    std::optional<vb::Variant> saveDateText(QString& text, bool era);
    // A cell of `grid` still being typed in (a store asked without the
    // sheet being left) ends its edit where every place's edit ends: false
    // when its rule refuses the text (told by its message, the cell keeping
    // it to be mended), and the save is refused.
    bool gridEditEnded(grid::Spread& grid);
    // The value to bind of date cell (col, row) of `grid` at the save, read by
    // the grid's own date rule, the one its typed dates meet; a text that
    // is no date gets the rule's message, becomes the current cell and
    // refuses the save.
    std::optional<vb::Variant> savedGridDate(grid::Spread& grid, long col, long row);

protected:
    // The frame's steps; each returns 0 or the failing status.
    virtual long mfSetFooter();
    virtual void msClearInputs() {}
    virtual long mfLoadData() = 0;
    // Builds and runs the document's UPDATE; 0 or its status.
    virtual long mfSaveData() { return 0; }
    // Whether the form writes its record when it closes.
    virtual bool savesOnClose() const { return true; }
    // Whether a failed load shows the load message (the checklist only
    // returns its status).
    virtual bool showsLoadMessage() const { return true; }
    // Form-specific finishing before the form shows.
    virtual void finishShow() {}

    // Controls of the document forms, placed in pixels: a caption, a
    // one-line text box (limit 0: none), a ring mark "○" hidden until the
    // load shows it, drawn as a ring around the `w` pixels wide word it
    // stands over.
    static QLabel* caption(QWidget* parent, const char* name, const QString& text, int x, int y,
                           int w);
    static QLineEdit* textBox(QWidget* parent, const char* name, int x, int y, int w,
                              int limit = 0);
    static QLabel* ring(QWidget* parent, const char* name, int x, int y, int w = 22);
    // Where the caption `word` draws its ink, in its parent's pixels.
    static QRectF inkOf(const QLabel& word);
    // Places `ring` (made by ring()) round the ink of `word` as the page
    // rings it, within `room` (the free space up to the next ink and rules).
    static void ringWord(QLabel& ring, const QLabel& word, const QRectF& room);
    // A caption cell of the printed form's heads: white on blue and
    // centred (or the given colours, its alignment kept), in a frame of
    // shown-only data as well.
    static QLabel* headCell(QLabel* label);
    static QLabel* paintCell(QLabel* label, const QColor& ground, const QColor& ink);
    // Places `box` (a sibling of `line`) on the run of blanks `blank` that
    // follows `before` in the caption `line`, at most as wide as the run,
    // so the caption's own words on either side stay in view.
    static void fillBlank(QWidget& box, const QLabel& line, const QString& before,
                          const QString& blank);
    // The form's title "lblTitle", centred over `w` pixels in a larger face.
    QLabel* titleLabel(const QString& text, int x, int y, int w, int points, bool bold = false);
    // Pixels of a form position given in twips.
    static constexpr int px(int twips) { return twips / 15; }
    // A frame of controls; a disabled one shows master data only, its
    // captions and texts in dark ink (a disabled frame's pale grey cannot be
    // read).
    static QGroupBox* group(QWidget* parent, const char* name, QRect rect, bool enabled = true);
    // Makes `box` show its text from its start, wrapped over the lines its
    // height holds, whenever it is not being edited (a box in a shown-only
    // frame always): the box's own painting scrolls a long text to its end
    // and never wraps. What the lines cannot hold ends in "…".
    static void showFromStart(QLineEdit* box);
    // The height of a text box showing two lines of its font.
    static int twoLineHeight(const QLineEdit& box);
    // Makes `box` two lines high once the form is built: what lies below
    // its top line, in its frames and on the form, steps down by what it
    // grows, and the frames holding it and the form grow as much.
    void growToTwoLines(QLineEdit& box);
    static std::string trimmedText(const QLineEdit* box);
    // A text without leading and trailing half-width blanks; full-width
    // blanks are the user's.
    static std::string halfWidthTrimmed(const QString& text);
    static void setText(QLineEdit* box, const vb::Variant& value);
    // A job or company value as its shown-only box displays it: the job's
    // period ("yyyymmdd") and licence dates in era form, the rest as text.
    static QString masterText(const vb::Variant& value, const char* column);
    // Opens `dc` on `sql` and shows its row's columns in their boxes; the
    // open's result (0 shown).
    using MasterBoxes = std::vector<std::pair<QLineEdit*, const char*>>;
    static long showMaster(ado::Adodc& dc, const std::string& sql, const MasterBoxes& boxes);
    // The job's row and the own company's (code 0) in their boxes; 0, or
    // the first failed open's result.
    static long showJobAndOwnCompany(ado::Adodc& job, const MasterBoxes& jobBoxes, ado::Adodc& own,
                                     const MasterBoxes& ownBoxes);

    // The footer frame, placed at `top` twips with the given width.
    QGroupBox* makeFooter(int topTwips, int widthTwips);

    // An era date box's edit ended: the typed date becomes era text; a text
    // that is no date gets the date check's message and the box shows the
    // date it had when it got the focus.
    bool confirmDate(QLineEdit& box);

    // What an input does when it gets the focus: a date box selects its
    // text; the work area scrolls the input into view (scroll modes per
    // axis); the input method is switched (1 on, 3 off, 0 unchanged).
    void inputGotFocus(QWidget& input, int imeMode, bool dateBox = false, long vMode = 0,
                       long hMode = 0);
    // Registers what `input` does when it gets the focus (inputGotFocus
    // with these arguments).
    void focusRule(QWidget& input, int imeMode, bool dateBox = false, long vMode = 0,
                   long hMode = 0);
    // Enter in `box` moves the focus to `next` (when it can take it), a date
    // box ending its edit first; `taken` runs between the two (a date box:
    // once its date is taken).
    void enterMovesTo(QLineEdit& box, QWidget* next, bool dateBox = false,
                      std::function<void()> taken = {});
    // `box` takes a date: left by any way (Enter, Tab, a click, another
    // sheet), it ends its edit where every place's edit ends, the typed date
    // becoming era text, a text that is no date refused with the date
    // check's message (enterMovesTo's date boxes are).
    void markDateBox(QLineEdit& box);

    bool loaded() const { return m_loaded; }

public:
    // Whether `box` takes a date (Enter confirms it as one).
    bool takesDate(const QLineEdit& box) const { return m_dateBoxes.count(&box) > 0; }

protected:

    // Enter on `from` (an option button, a list) moves the focus to `to`.
    void enterJumps(QWidget& from, QWidget* to);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Writes the record now in one transaction; a failure is told ("更新に
    //失敗しました", unless a date was refused with its own message) and
    // rolled back. True when stored.
    // `leaving`: the store of the form's closing, whose refusal for want of
    // room the main window's question tells with the values it would lose.
    bool saveNow(bool leaving = false);

    QGroupBox* fraFood = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;

private:
    bool m_loaded = false;
    bool m_dateRefused = false;
    keptvalues::Snapshot m_stored; // the inputs as the record holds them
    // The date (or nothing) each date box held when it last got the focus
    // or last took a date: what a refused text gives way to.
    std::map<const QLineEdit*, QString> m_goodDates;
    void putBackGoodDate(QLineEdit& box);
    std::map<QObject*, QWidget*> m_enterJumps;
    struct FocusRule
    {
        int ime;
        bool date;
        long v, h;
    };
    std::map<QObject*, FocusRule> m_focusRules;
    std::set<const QLineEdit*> m_dateBoxes;
};

} // namespace contract
