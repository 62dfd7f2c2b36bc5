#include "core/Mod_Spread.h"

#include "core/MOD_ADO.h"
#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "forms/EditEnd.h"
#include "forms/MsgBox.h"
#include "forms/NumberRange.h"
#include "grid/Keys.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>
#include <array>
#include <cmath>
#include <optional>

namespace Mod_Spread {

namespace {

constexpr int GridCount = 11;
constexpr int ListSize = 48;

struct DigitEntry
{
    long pos = 0; // column or row of the grid
    long intDigits = 0;
    long decDigits = 0;
};

struct DigitList
{
    long count = 0;
    std::array<DigitEntry, ListSize + 1> entries{}; // 1-based
};

struct DigitSpecTable
{
    std::array<DigitList, GridCount> cols{};
    std::array<DigitList, GridCount> rows{};
};

DigitSpecTable& digitSpecs()
{
    static DigitSpecTable table;
    return table;
}

std::optional<double> numberOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return vb::parseNumber(grid::narrowNumberText(text).toStdString());
}

long appendEntry(std::array<DigitList, GridCount>& lists, int gridNo, long pos, long i, long k)
{
    // More grids or entries than the registry holds are a limit the callers
    // keep to; anything beyond is ignored rather than written out of bounds.
    if (gridNo >= 0 && gridNo < GridCount && lists[gridNo].count < ListSize) {
        DigitList& l = lists[gridNo];
        ++l.count;
        l.entries[l.count] = {pos, i, k};
    }
    long highest = 0;
    for (int g = 0; g < GridCount; ++g)
        if (lists[g].count > 0)
            highest = g;
    return highest;
}

long mfMaxColGrid()
{
    long highest = 0;
    for (int g = 0; g < GridCount; ++g)
        if (digitSpecs().cols[g].count > 0)
            highest = g;
    return highest;
}

long mfMaxRowGrid()
{
    long highest = 0;
    for (int g = 0; g < GridCount; ++g)
        if (digitSpecs().rows[g].count > 0)
            highest = g;
    return highest;
}

void warnDigits(double value, const std::string& cause = {})
{
    Mod_Main::gfMsgWarning(std::string(value > 0 ? "指定桁数を超えた数値が入力されました。"
                                                 : "指定桁数未満の数値が入力されました。") +
                               (cause.empty() ? "" : "\r\n" + cause),
                           "数値チェック");
}

// A typed number past a registered cell's seven digits is told in the
// registry's words, its range on the line under them.
bool tellRegisteredRange(const grid::Spread& spr, long col, long row, double value, double min,
                         double max)
{
    if (std::fabs(value) <= 9999999.0 || !gfCellDigits(spr, col, row))
        return false;
    warnDigits(value, forms::rangeMessage(min, max));
    return true;
}

// The value in the digit form, or nothing when its integer part is wider than
// the integer digits: such a value is refused, never cut to the width.
std::optional<QString> mfFormatDigits(double value, long intDigits, long decDigits)
{
    const long i = std::max(1L, intDigits);
    std::string pattern(std::size_t(i - 1), '#');
    pattern += '0';
    if (decDigits > 0)
        pattern += '.' + std::string(std::size_t(decDigits), '0');
    const QString text = QString::fromStdString(vb::Format(vb::Variant(value), pattern));
    QString whole = text.section('.', 0, 0);
    whole.remove('-');
    if (whole.size() > i)
        return std::nullopt;
    return text;
}

// A value wider than its digit form: its whole integer part with the form's
// decimals.
QString mfWholeDigits(double value, long decDigits)
{
    std::string pattern = "0";
    if (decDigits > 0)
        pattern += '.' + std::string(std::size_t(decDigits), '0');
    return QString::fromStdString(vb::Format(vb::Variant(value), pattern));
}

void msFormatCellDigit(grid::Spread& spr, long col, long row, long spec)
{
    spr.setCol(col);
    spr.setRow(row);
    const QString text = grid::narrowNumberText(spr.Text());
    const auto value = numberOf(text);
    if (!value) {
        // A text the user has just put into a number cell that is no number
        // gives the cell back its value; anything else not a number is cleared.
        QString before;
        if (!text.trimmed().isEmpty() && spr.TextBeforeChange(col, row, before) &&
            (before.trimmed().isEmpty() || numberOf(before))) {
            QApplication::beep();
            spr.setText(before);
            return;
        }
        spr.setText(QString());
        return;
    }
    bool warned = false;
    if (std::fabs(*value) > 9999999.0) {
        warnDigits(*value);
        warned = true;
    }
    long i = 0, k = 0;
    if (spec >= 10) {
        i = spec / 10;
        k = spec % 10;
    } else if (spec == 1) {
        i = 7, k = 0;
    } else if (spec == 2) {
        i = 6, k = 1;
    } else if (spec == 3) {
        i = 4, k = 3;
    } else {
        const long n = gfCountDigits(text, 0);
        if (n >= 7)
            i = 7, k = 0;
        else if (n == 6)
            i = 6, k = 1;
        else if (n == 5)
            i = 5, k = 2;
        else
            i = n, k = 3;
    }
    const auto formatted = mfFormatDigits(*value, i, k);
    if (!formatted) {
        // Wider than the cell's digits: a number the user has just typed is
        // refused whole and the cell gets back its value; a wider number found
        // in the cell otherwise (worked out, or held by the data) is shown
        // whole with the form's decimals, never hidden.
        QString before;
        if (!spr.TextBeforeChange(col, row, before)) {
            spr.setText(mfWholeDigits(*value, k));
            return;
        }
        if (!warned)
            forms::tellOutOfRange(-forms::digitsBound(i, k), forms::digitsBound(i, k));
        spr.setText(numberOf(before) ? before : QString());
        spr.refuseEdit();
        return;
    }
    spr.setText(*formatted);
}

void errorUpdate()
{
    forms::MsgBox("更新に失敗しました", forms::vbCritical);
}

// A value typed into a bound grid that the data refuse is told as the
// grid-bridge's refusals are (the cause line follows from the data layer).
const bool g_refusalReporterInstalled = [] {
    grid::Spread::setRefusalReporter([](const std::exception&) { errorUpdate(); });
    return true;
}();

constexpr const char* DigitGridProperty = "digitGridNo";

// Each clearing of the registry starts a new set of registrations.
qint64& registryGeneration()
{
    static qint64 generation = 0;
    return generation;
}

// The registry number a digit check last used for a grid since the registry
// was last cleared; -1 for a grid no check of the current form has named.
int digitGridOf(const grid::Spread& spr)
{
    const QVariant linked = spr.property(DigitGridProperty);
    if (!linked.isValid())
        return -1;
    const qint64 v = linked.toLongLong();
    return (v >> 8) == registryGeneration() ? int(v & 0xFF) : -1;
}

bool isRegisteredNumberCell(const grid::Spread& spr, long col, long row)
{
    const int g = digitGridOf(spr);
    if (g < 0 || g >= GridCount)
        return false;
    const DigitSpecTable& t = digitSpecs();
    // A registered cell is checked as a number: a text there would be
    // emptied, so it is refused as it is typed or pasted, with a word. A
    // column registered without digits (its check gives them) holds its
    // item's name in its first row, a text.
    for (long e = 1; e <= t.cols[g].count; ++e) {
        const DigitEntry& d = t.cols[g].entries[e];
        if (d.pos == col && (d.intDigits * 10 + d.decDigits > 9 ||
                             (d.intDigits == 0 && d.decDigits == 0 && row > 1)))
            return true;
    }
    for (long e = 1; e <= t.rows[g].count; ++e)
        if (t.rows[g].entries[e].pos == row &&
            t.rows[g].entries[e].intDigits * 10 + t.rows[g].entries[e].decDigits > 9)
            return true;
    return false;
}

// A formula's result shows in the digit form of its cell, as typed values of
// the cell do.
std::optional<QString> registeredResultText(const grid::Spread& spr, long col, long row,
                                            double value)
{
    return gfDigitText(digitGridOf(spr), col, row, value);
}

// Grids take into the cells the registry covers only what can form a number.
void linkDigitGrid(grid::Spread& spr, int gridNo)
{
    static const bool installed = [] {
        grid::Spread::setNumberCellTest(isRegisteredNumberCell);
        grid::Spread::setResultText(registeredResultText);
        grid::Spread::setCellDigits(gfCellDigits);
        grid::Spread::setRangeTeller(tellRegisteredRange);
        return true;
    }();
    (void)installed;
    if (digitGridOf(spr) != gridNo) {
        spr.setProperty(DigitGridProperty, (registryGeneration() << 8) | qint64(gridNo));
        // Results computed before the grid was known take its digit form now.
        spr.recalc();
    }
}

} // namespace

// ---------------------------------------------------------------- digit registry

void gsClearDigitSpecs()
{
    digitSpecs() = DigitSpecTable{};
    ++registryGeneration();
    grid::Spread::setNumberCellTest(isRegisteredNumberCell);
    grid::Spread::setResultText(registeredResultText);
    grid::Spread::setCellDigits(gfCellDigits);
    grid::Spread::setRangeTeller(tellRegisteredRange);
}

long gfRegistColDigit(int gridNo, long col, long intDigits, long decDigits)
{
    return appendEntry(digitSpecs().cols, gridNo, col, intDigits, decDigits);
}

long gfRegistRowDigit(int gridNo, long row, long intDigits, long decDigits)
{
    return appendEntry(digitSpecs().rows, gridNo, row, intDigits, decDigits);
}

long gfMaxDigitGrid()
{
    return std::max(mfMaxColGrid(), mfMaxRowGrid());
}

void gsCheckCellDigit(grid::Spread& spr, int gridNo, long col, long row, long& spec)
{
    if (gridNo < 0 || gridNo >= GridCount)
        return;
    linkDigitGrid(spr, gridNo);
    const DigitList& cols = digitSpecs().cols[gridNo];
    for (long e = 1; e <= cols.count; ++e) {
        const DigitEntry& d = cols.entries[e];
        if (d.pos != col)
            continue;
        const long s = d.intDigits * 10 + d.decDigits;
        if (spec == 0 && s > 9)
            spec = s;
        msFormatCellDigit(spr, col, row, spec);
    }
    const DigitList& rows = digitSpecs().rows[gridNo];
    for (long e = 1; e <= rows.count; ++e) {
        const DigitEntry& d = rows.entries[e];
        if (d.pos != row)
            continue;
        const long s = d.intDigits * 10 + d.decDigits;
        if (spec == 0 && s > 9)
            spec = s;
        msFormatCellDigit(spr, col, row, spec);
    }
}

void gsLinkDigitGrid(grid::Spread& spr, int gridNo)
{
    if (gridNo >= 0 && gridNo < GridCount)
        linkDigitGrid(spr, gridNo);
}

void gsCheckAllDigits(grid::Spread& spr, int gridNo)
{
    const long oldCol = spr.Col(), oldRow = spr.Row();
    for (long c = 1; c <= spr.MaxCols(); ++c)
        for (long r = 1; r <= spr.MaxRows(); ++r) {
            long spec = 0;
            gsCheckCellDigit(spr, gridNo, c, r, spec);
        }
    spr.setCol(oldCol);
    spr.setRow(oldRow);
}

void gsCheckActiveDigit(grid::Spread& spr, int gridNo)
{
    long spec = 0;
    gsCheckActiveDigitEx(spr, gridNo, spec);
}

void gsCheckActiveDigitEx(grid::Spread& spr, int gridNo, long& spec)
{
    const long oldCol = spr.Col(), oldRow = spr.Row();
    gsCheckCellDigit(spr, gridNo, spr.ActiveCol(), spr.ActiveRow(), spec);
    spr.setCol(oldCol);
    spr.setRow(oldRow);
}

namespace {
// The digit specification the registry gives a cell, its column first, then
// its row; 0 when it gives none.
long registeredSpec(int gridNo, long col, long row)
{
    if (gridNo < 0 || gridNo >= GridCount)
        return 0;
    long spec = 0;
    for (const auto* list : {&digitSpecs().cols[gridNo], &digitSpecs().rows[gridNo]}) {
        const long pos = list == &digitSpecs().cols[gridNo] ? col : row;
        for (long e = 1; e <= list->count && spec == 0; ++e) {
            const DigitEntry& d = list->entries[e];
            if (d.pos == pos && d.intDigits * 10 + d.decDigits > 9)
                spec = d.intDigits * 10 + d.decDigits;
        }
    }
    return spec;
}
} // namespace

std::optional<QString> gfDigitText(int gridNo, long col, long row, double value)
{
    const long spec = registeredSpec(gridNo, col, row);
    if (spec == 0)
        return std::nullopt;
    return mfFormatDigits(value, spec / 10, spec % 10).value_or(mfWholeDigits(value, spec % 10));
}

std::optional<std::pair<long, long>> gfCellDigits(const grid::Spread& spr, long col, long row)
{
    const long spec = registeredSpec(digitGridOf(spr), col, row);
    if (spec == 0)
        return std::nullopt;
    return std::pair{spec / 10, spec % 10};
}

long gfCountDigits(const QString& numberText, long flag)
{
    const qsizetype dot = numberText.indexOf('.');
    if (flag == 0)
        return dot < 0 ? long(numberText.size()) : long(dot);
    return dot < 0 ? 0 : long(numberText.size() - dot - 1);
}

// ---------------------------------------------------------------- keys and editing

void gsMoveCellByKey(grid::Spread& spr, int& keyCode, int shift)
{
    using namespace grid;
    try {
        const bool arrow = keyCode >= KeyLeft && keyCode <= KeyDown;
        if (arrow && (shift != 0 || spr.EditMode()))
            return;
        if (!arrow && keyCode != KeyReturn)
            return;
        spr.setEditEnterAction(EnterActionNone);
        const long mode = Mod_Main::gEnterMode;
        // What was typed is written before the move is worked out: a value
        // typed into the blank last row adds the row Enter then goes on to.
        // Refused, the cell is in edit again for the mended value: the key
        // moves nowhere.
        if (keyCode == KeyReturn && (mode == 2 || mode == 5) &&
            forms::endEdit(&spr) == forms::EditEnd::Refused) {
            keyCode = 0;
            return;
        }
        const long startCol = spr.ActiveCol(), startRow = spr.ActiveRow();
        long c = startCol, r = startRow;
        // A row goes on at its first shown column and a column at its first
        // shown row, wherever the grid is scrolled: from the place the view
        // shows, a grid wider than its frame would take the next row's
        // values into the wrong columns.
        auto blocked = [&](long cc, long rr) {
            spr.setCol(cc);
            spr.setRow(rr);
            return spr.Lock() || spr.ColHidden() || spr.RowHidden();
        };
        bool stay = keyCode == KeyReturn && mode != 2 && mode != 5;
        while (!stay) {
            bool past = false;
            switch (keyCode) {
            case KeyReturn:
                if (mode == 2) {
                    if (++r > spr.MaxRows()) {
                        r = 1;
                        past = ++c > spr.MaxCols();
                    }
                } else {
                    if (++c > spr.MaxCols()) {
                        if (r < spr.MaxRows()) {
                            ++r;
                            c = 1;
                        } else {
                            past = true;
                        }
                    }
                }
                break;
            case KeyLeft:
                past = --c < 1;
                break;
            case KeyRight:
                past = ++c > spr.MaxCols();
                break;
            case KeyDown:
                past = ++r > spr.MaxRows();
                break;
            case KeyUp:
                past = --r < 1;
                break;
            }
            if (past) {
                c = startCol;
                r = startRow;
                break;
            }
            if (!blocked(c, r))
                break;
        }
        spr.setCol(c);
        spr.setRow(r);
        spr.setAction(ActionActiveCell);
        spr.setChangeMade(true);
        spr.setAction(ActionSaveData);
        spr.setChangeMade(false);
        keyCode = 0;
    } catch (...) {
        // Any failure ends the movement silently; the key stays with the grid.
    }
}

QString gfKeyToEditChar(int keyCode, int shift, grid::Spread& spr)
{
    if (spr.EditMode())
        return {};
    const bool shifted = shift != 0;
    if (keyCode == '0')
        return shifted ? QString() : QStringLiteral("0");
    if (keyCode >= '1' && keyCode <= '9')
        return QString(QChar(char16_t(shifted ? keyCode - 16 : keyCode)));
    if (keyCode >= 'A' && keyCode <= 'Z')
        return QString(QChar(char16_t(shifted ? keyCode + 32 : keyCode)));
    if (keyCode >= 96 && keyCode <= 105)
        return QString(QChar(char16_t(keyCode - 48)));
    if (keyCode == 106 || keyCode == 107 || keyCode == 109 || keyCode == 110 || keyCode == 111)
        return QString(QChar(char16_t(keyCode - 64)));
    if (keyCode == grid::KeyProcess) {
        spr.setCol(spr.ActiveCol());
        spr.setRow(spr.ActiveRow());
        spr.setEditMode(true);
    }
    return {};
}

long gfSetIme(int mode, QWidget* control)
{
    if (mode != 1 && mode != 3)
        return mode - 3;
    // The input method follows the focused widget here; switching it on is
    // as far as the platform lets a program go.
    if (auto* spr = qobject_cast<grid::Spread*>(control)) {
        spr->setInputMethodEnabled(mode == 1);
    } else if (control) {
        control->setAttribute(Qt::WA_InputMethodEnabled, mode == 1);
        if (QWidget* f = control->focusWidget(); f && f != control)
            f->setAttribute(Qt::WA_InputMethodEnabled, mode == 1);
    }
    if (auto* im = QGuiApplication::inputMethod()) {
        if (mode == 3)
            im->reset();
        im->update(Qt::ImEnabled);
    }
    return 0;
}

void gsAddCustomFunction(grid::Spread& spr)
{
    spr.AddCustomFunction(QStringLiteral("CDBL"), 1);
    spr.AddCustomFunction(QStringLiteral("VAL"), 1);
}

void gsCustomFunction(grid::Spread& spr, const QString& name, int paramCount, long col, long row,
                      int& status)
{
    int type = 0, paramStatus = 0;
    spr.CFGetParamInfo(1, type, paramStatus);
    if (paramStatus == grid::ParamStatusEmpty) {
        spr.CFSetResult(QString());
        status = 0;
        return;
    }
    if (paramStatus != 0)
        return;
    double d = 0;
    QString s;
    switch (type) {
    case grid::ParamTypeLong:
        spr.CFGetLongParam(1);
        break;
    case grid::ParamTypeDouble:
        d = spr.CFGetDoubleParam(1);
        break;
    case grid::ParamTypeString:
        s = spr.CFGetStringParam(1);
        break;
    default:
        break;
    }
    status = 2;
    const QString fn = name.toUpper();
    std::optional<double> result;
    if (fn == "CDBL") {
        if (type == grid::ParamTypeDouble)
            result = d;
        else if (type == grid::ParamTypeString)
            result = numberOf(s); // a text that is no number leaves status 2
    } else if (fn == "VAL") {
        if (type == grid::ParamTypeString)
            result = vb::Val(s.toStdString());
    }
    if (result) {
        status = 0;
        spr.CFSetResult(*result);
    }
}

long gsClearSelCells(grid::Spread& spr)
{
    if (spr.EditMode())
        return 0;
    auto clearIfUnlocked = [&](long c, long r) {
        spr.setCol(c);
        spr.setRow(r);
        if (!spr.Lock())
            spr.setText(QString());
    };
    if (spr.IsBlockSelected()) {
        long c1 = spr.SelBlockCol(), c2 = spr.SelBlockCol2();
        long r1 = spr.SelBlockRow(), r2 = spr.SelBlockRow2();
        if (c1 == -1 || c2 == -1)
            c1 = 1, c2 = spr.MaxCols();
        if (r1 == -1 || r2 == -1)
            r1 = 1, r2 = spr.MaxRows();
        for (long c = c1; c <= c2; ++c)
            for (long r = r1; r <= r2; ++r)
                clearIfUnlocked(c, r);
    } else {
        clearIfUnlocked(spr.ActiveCol(), spr.ActiveRow());
    }
    spr.setChangeMade(false);
    return 0;
}

bool gfClearSpread(grid::Spread& spr)
{
    spr.setCol(-1);
    spr.setRow(-1);
    spr.setBlockMode(true);
    spr.setAction(grid::ActionClearText);
    spr.setBlockMode(false);
    return true;
}

long gsSelectCellText(grid::Spread& spr, long col, long row, int mode)
{
    if (mode != 1)
        return 0;
    spr.setCol(col);
    spr.setRow(row);
    spr.setSelStart(0);
    spr.setSelLength(spr.Text().size());
    return 0;
}

void gsResetSelBlock(grid::Spread& spr)
{
    spr.setRetainSelBlock(false);
}

void gsSetFocusIfAble(QWidget* control)
{
    if (!control || !control->isEnabled() || !control->isVisible())
        return;
    // A grid being typed in takes the keys at its cell editor, never at its
    // view: the view taking them drew them from the editor, which lost the
    // selection of a refused cell's kept text, and the correction typed
    // next went beside it. A control that holds the keys keeps them as
    // they are.
    QWidget* target = control;
    if (auto* spr = dynamic_cast<grid::Spread*>(control); spr && spr->EditMode() && spr->editorWidget())
        target = spr->editorWidget();
    const QWidget* keys = QApplication::focusWidget();
    if (keys && (keys == target || (target == control && control->isAncestorOf(keys))))
        return;
    target->setFocus();
}

bool gfFocusByPress()
{
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

// ---------------------------------------------------------------- cell forms

namespace {

// A cell whose display form is its number behind a prefix ("No.", "1/"):
// editing shows the bare number, leaving puts the prefix back once.
long setPrefixedCell(grid::Spread& spr, long col, long row, long mode, const QString& prefix,
                     int displaySet, long displayLen)
{
    spr.setCol(col);
    spr.setRow(row);
    if (mode == 1) {
        QString t = spr.Text();
        if (t.startsWith(prefix))
            t = t.mid(prefix.size());
        if (!numberOf(t))
            t.clear();
        spr.setText(t);
        spr.setTypeEditCharSet(grid::CharSetNumeric);
        spr.setTypeMaxEditLen(4);
    } else {
        spr.setTypeEditCharSet(displaySet);
        spr.setTypeMaxEditLen(displayLen);
        const QString t = spr.Text();
        // A text already in display form keeps its single prefix.
        if (!t.isEmpty() && !t.startsWith(prefix))
            spr.setText(prefix + t);
    }
    return 0;
}

} // namespace

long gsSetNoCell(grid::Spread& spr, long col, long row, long mode)
{
    return setPrefixedCell(spr, col, row, mode, QStringLiteral("No."), grid::CharSetAlphanumeric,
                           7);
}

QString signCellBoundsMessage()
{
    return QStringLiteral("-20から+20までしか入力できません。");
}

long gsSetSignCell(grid::Spread& spr, long col, long row, long mode)
{
    spr.setCol(col);
    spr.setRow(row);
    if (mode == 1) {
        // Only a plus sign is dropped: dropping a minus would turn -3 into +3
        // when the cell goes back to its display form.
        QString t = spr.Text();
        if (t.startsWith('+'))
            t = t.mid(1);
        if (!numberOf(t))
            t.clear();
        spr.setText(t);
        spr.setTypeEditCharSet(grid::CharSetNumeric);
        spr.setTypeMaxEditLen(3);
    } else {
        spr.setTypeEditCharSet(grid::CharSetAscii);
        spr.setTypeMaxEditLen(3);
        const QString t = spr.Text();
        if (t.isEmpty())
            return 0;
        const auto v = numberOf(t);
        if (!v) {
            spr.setText(QString());
            return 0;
        }
        const double n = std::clamp(vb::Round(*v), -20.0, 20.0);
        // A typed value held to the bounds is said, as a cut text is.
        if (n != vb::Round(*v))
            spr.tellAtCell(col, row, signCellBoundsMessage());
        spr.setText(QString::fromStdString(vb::Format(vb::Variant(n), "+#0;-#0")));
    }
    return 0;
}

long gsSetScaleCell(grid::Spread& spr, long col, long row, long mode)
{
    return setPrefixedCell(spr, col, row, mode, QStringLiteral("1/"), grid::CharSetAscii, 6);
}

void gsSetLastRowMark(grid::Spread& spr)
{
    spr.setCol(0);
    spr.setRow(-1);
    spr.setAction(grid::ActionClearText);
    spr.SetText(0, spr.MaxRows(), QStringLiteral("＊"));
}

void gsSetColWidthByRows(grid::Spread& spr, long col, long rowCount, double scrollWidth,
                         double width)
{
    // Only the width: the sized columns hold the sheet's own values (a
    // bound remark column), which clearing would hide until the next load.
    spr.setColWidth(col, spr.MaxRows() > rowCount ? scrollWidth : width);
}

bool gfGetCellNumber(grid::Spread& spr, long col, long row, vb::Variant& value)
{
    const long oldCol = spr.Col(), oldRow = spr.Row();
    bool result = false;
    value = vb::Variant(0.0);
    try {
        spr.setCol(col);
        spr.setRow(row);
        switch (spr.CellType()) {
        case grid::CellTypeEdit: {
            QString t;
            spr.GetText(col, row, t);
            if (const auto v = numberOf(t)) {
                value = vb::Variant(*v);
                result = true;
            }
            break;
        }
        case grid::CellTypeFloat: {
            double d = 0;
            result = spr.GetFloat(col, row, d);
            if (result)
                value = vb::Variant(d);
            break;
        }
        case grid::CellTypeInteger: {
            long l = 0;
            result = spr.GetInteger(col, row, l);
            if (result)
                value = vb::Variant(double(l));
            break;
        }
        default:
            break;
        }
    } catch (...) {
    }
    spr.setCol(oldCol);
    spr.setRow(oldRow);
    return result;
}

void gsSetCellFormula(grid::Spread& spr, long col, long row, const QString& formula)
{
    spr.setCol(col);
    spr.setRow(row);
    spr.setFormula(formula);
}

// ---------------------------------------------------------------- grid bridge

long gfLoadSpreadData(grid::AdodcSource& adodc, grid::ISheetLink& link, grid::Spread& spr,
                      const std::string& sql, long direction)
{
    const long status = MOD_ADO::gfOpenAdodc(adodc.control(), sql);
    if (status != 0)
        return status;
    link.setProp_Direction(direction);
    link.setProp_DataSource(&adodc);
    link.setProp_Spread(&spr);
    return link.gfGetData() ? 0 : 1;
}

bool gfSaveSpreadData(grid::ISheetLink& link, long col, long row, long lastCol, long lastRow)
{
    if (lastCol == -1 || lastRow == -1) {
        long c = col, r = row;
        const bool ok = link.gfSetData(c, r);
        if (!ok)
            errorUpdate();
        return ok;
    }
    // A failing cell ends its column; the next columns are still written, and
    // the result tells whether any cell failed.
    bool allWritten = true;
    for (long c = col; c <= lastCol; ++c)
        for (long r = row; r <= lastRow; ++r) {
            long cc = c, rr = r;
            if (!link.gfSetData(cc, rr)) {
                errorUpdate();
                allWritten = false;
                break;
            }
        }
    return allWritten;
}

void gsSaveBoundCells(grid::Spread& spr, long col, long row, long lastCol, long lastRow)
{
    if (lastCol == -1 || lastRow == -1) {
        spr.SetCellDirtyFlag(col, row, true);
    } else {
        for (long c = col; c <= lastCol; ++c)
            for (long r = row; r <= lastRow; ++r)
                spr.SetCellDirtyFlag(c, r, true);
    }
    spr.setAction(grid::ActionSaveData);
    spr.setChangeMade(false);
}

QString gfCheckedDateCell(grid::Spread& spr, long col, long row, const QString& typed,
                          bool wareki)
{
    if (const auto checked = Mod_ValCheck::gfCheckTypedDate(typed.toStdString(), wareki))
        return QString::fromStdString(*checked);
    QString before;
    if (!spr.TextBeforeChange(col, row, before))
        return QString();
    spr.refuseEdit();
    return before;
}

void gsSetDateCells(grid::Spread& spr, std::function<bool(long col, long row)> isDate,
                    bool wareki)
{
    spr.setDateCells({std::move(isDate), [wareki](const QString& typed) -> std::optional<QString> {
                          // The date check tells the user why a text is no date.
                          if (const auto checked =
                                  Mod_ValCheck::gfCheckTypedDate(typed.toStdString(), wareki))
                              return QString::fromStdString(*checked);
                          return std::nullopt;
                      }});
}

} // namespace Mod_Spread
