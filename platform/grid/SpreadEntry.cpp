#include "grid/Spread.h"
#include "grid/SpreadPrivate.h"

#include "forms/EditEnd.h"
#include "forms/MsgBox.h"
#include "forms/NumberRange.h"
#include "forms/OpenList.h"
#include "forms/ScrollBar.h"
#include "forms/TypingLimit.h"
#include "grid/Keys.h"
#include "entry/Entry.h"
#include "entry/Rounded.h"
#include "vb/Conversions.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

namespace grid {

using namespace detail;

void Spread::setNumberCellTest(NumberCellTest test)
{
    formRules().numberCellTest = std::move(test);
}

void Spread::setResultText(ResultText text)
{
    formRules().resultText = std::move(text);
}

bool Spread::isNumberCell(long col, long row) const
{
    if (!m_model->contains(col, row))
        return false;
    const int type = m_model->cell(col, row).format.type;
    if (type == CellTypeFloat || type == CellTypeInteger)
        return true;
    if (type != CellTypeEdit)
        return false;
    // A cell of a number field takes a number only: the data could not
    // keep a text typed there.
    if (isNumberField(col, row))
        return true;
    const auto& test = formRules().numberCellTest;
    return test && test(*this, col, row);
}

bool Spread::isNumberField(long col, long row) const
{
    return isBoundNumberColumn(col) || isNumberType(storedField(col, row).type);
}

bool Spread::isBoundNumberColumn(long col) const
{
    if (!DataSource() || col < 1 || col > long(m_boundField.size()))
        return false;
    const int field = m_boundField[col - 1];
    return field >= 0 && isNumberType(m_source->fieldType(field));
}

bool Spread::TextBeforeChange(long col, long row, QString& text) const
{
    if (!m_changing || col != m_changeCol || row != m_changeRow)
        return false;
    text = m_changeBefore;
    return true;
}

// Runs `emitIt` as part of the user's change of a cell: a check there can
// give the cell back the text it had (TextBeforeChange).
template <class Emit>
void Spread::asUserChange(long col, long row, const QString& before, Emit&& emitIt)
{
    struct Restore
    {
        Spread& g;
        bool was;
        long col, row;
        QString before;
        ~Restore()
        {
            g.m_changing = was;
            g.m_changeCol = col;
            g.m_changeRow = row;
            g.m_changeBefore = before;
        }
    } restore{*this, m_changing, m_changeCol, m_changeRow, m_changeBefore};
    m_changing = true;
    m_changeCol = col;
    m_changeRow = row;
    m_changeBefore = before;
    emitIt();
}

void Spread::emitChange(long col, long row, const QString& before)
{
    asUserChange(col, row, before, [&] { emit evChange(col, row); });
}


// ---------------------------------------------------------------- editing

bool Spread::editable(long col, long row) const
{
    if (!m_model->contains(col, row))
        return false;
    const Cell& c = m_model->cell(col, row);
    return !c.format.lock && c.format.type != CellTypeStaticText &&
           m_model->formula(col, row).isEmpty();
}

namespace {

bool isDigit32(char32_t ch)
{
    return ch >= U'0' && ch <= U'9';
}

// The numbers the computed cells of `g` show, by cell key: in the grid's
// order, so that results told together are told in the same order each time.
using ComputedNumbers = QMap<quint64, double>;

ComputedNumbers computedNumbers(const Spread& g)
{
    ComputedNumbers out;
    for (auto it = g.model()->formulas().cbegin(); it != g.model()->formulas().cend(); ++it) {
        double d = 0;
        const long c = SpreadModel::keyCol(it.key()), r = SpreadModel::keyRow(it.key());
        if (isNumberText(g.cellText(c, r).remove(QLatin1Char(',')), &d))
            out.insert(it.key(), d);
    }
    return out;
}

// A value the user typed that puts a computed cell's result outside the
// range of that cell is taken (it is what was measured), and the result is
// shown and stored whole; the user is told at the typed cell, after what
// was said of the typed value itself.
void tellResultsPastRange(Spread& g, long col, long row, const ComputedNumbers& before,
                          const QString& toldFirst)
{
    if (g.model()->formulas().isEmpty())
        return;
    QStringList past;
    const ComputedNumbers after = computedNumbers(g);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto was = before.constFind(it.key());
        if (was != before.cend() && was.value() == it.value())
            continue;
        const long c = SpreadModel::keyCol(it.key()), r = SpreadModel::keyRow(it.key());
        const entry::Rule rule = g.entryRule(c, r);
        constexpr double slack = 1e-9;
        if (rule.kind == entry::Kind::Number &&
            (it.value() < rule.min - slack || it.value() > rule.max + slack))
            past << QStringLiteral("計算結果「%1」が%2～%3の範囲を超えています。")
                        .arg(g.cellText(c, r), numberText(rule.min), numberText(rule.max));
    }
    if (past.isEmpty())
        return;
    if (!toldFirst.isEmpty())
        past.prepend(toldFirst);
    g.tellAtCell(col, row, past.join(QLatin1Char('\n')));
}

// What is said of a number typed as `typed` that the cell holds as `now`
// with fewer decimals, rounded by the cell's own decimals or by the form's
// digit steps; "" when it stands as typed (its decimals written out too).
QString roundedText(const QString& typed, const QString& now)
{
    const int places = entry::typedDecimals(now);
    if (entry::typedDecimals(typed) <= places)
        return {};
    entry::Rule rule;
    rule.kind = entry::Kind::Number;
    rule.shownDecimals = places;
    entry::Verdict v;
    v.text = now;
    v.number = entry::readNumber(now);
    return entry::roundedLine(rule, typed, v);
}

} // namespace

entry::Rule Spread::entryRule(long col, long row) const
{
    entry::Rule rule;
    if (!m_model->contains(col, row))
        return rule;
    const CellFormat f = m_model->cell(col, row).format;
    const bool number = isNumberCell(col, row);
    const bool digits = number || f.charSet == CharSetNumeric;
    double min = f.minValue, max = f.maxValue;
    rule.maxLength = lengthLimit(col, row);
    if (number) {
        rule.kind = entry::Kind::Number;
        if (f.type == CellTypeFloat)
            rule.shownDecimals = f.decimals;
        else if (f.type == CellTypeInteger)
            rule.shownDecimals = rule.decimals = 0; // a fraction is refused, never rounded
        // The digit form the forms give a cell bounds it and is how it shows
        // (and so stores) a number.
        if (const auto& given = formRules().cellDigits; given)
            if (const auto d = given(*this, col, row)) {
                const double bound = std::pow(10.0, d->first) - std::pow(10.0, -d->second);
                min = std::max(min, -bound);
                max = std::min(max, bound);
                rule.shownDecimals = d->second;
                if (m_refusingExtraDecimals)
                    rule.decimals = d->second;
            }
        rule.min = min;
        rule.max = max;
    } else if (m_dateCells.isDate && m_dateCells.isDate(col, row)) {
        rule.kind = entry::Kind::Date;
        rule.readDate = [read = m_dateCells.read](const QString& typed, QString&) {
            return read(typed);
        };
    }
    // A list that takes only its entries takes a text, typed or pasted, only
    // when it is one of them: nothing else may reach its row or its page.
    if (f.type == CellTypeComboBox) {
        rule.list = m_model->comboList(col, row);
        rule.listOnly = !f.comboEditable;
    }
    if (m_closedCells)
        rule.closed = m_closedCells(col, row);
    const int type = f.type, charSet = f.charSet;
    rule.take = [type, charSet, number, digits, min](char32_t ch) -> char32_t {
        if (digits && ch <= 0xFFFF)
            ch = narrowNumberChar(QChar(char16_t(ch))).unicode();
        // A cell that takes no negative number takes no minus key.
        if (ch == U'-' && number && min >= 0)
            return 0;
        if (type == CellTypeFloat)
            return isDigit32(ch) || ch == U'.' || ch == U'-' || ch == U',' ? ch : 0;
        // A whole-number cell takes the point as typed: the fraction it
        // makes is refused whole, told as the point is typed and again as
        // the edit ends, in the same words, and the cell shows what it
        // refuses (the point dropped made 1.5 read 15).
        if (type == CellTypeInteger)
            return isDigit32(ch) || ch == U'-' || ch == U',' || ch == U'.' ? ch : 0;
        switch (charSet) {
        case CharSetAlpha:
            return QChar::isLetter(ch) ? ch : 0;
        case CharSetAlphanumeric:
            return QChar::isLetterOrNumber(ch) ? ch : 0;
        case CharSetNumeric:
            return isDigit32(ch) ? ch : 0;
        default:
            break;
        }
        // A number cell takes only what can form a number.
        if (number)
            return isDigit32(ch) || ch == U'.' || ch == U'-' || ch == U'+' || ch == U',' ? ch : 0;
        return QChar::isPrint(ch) ? ch : 0;
    };
    return rule;
}

entry::Verdict Spread::admitted(long col, long row, const QString& text) const
{
    const entry::Rule rule = entryRule(col, row);
    entry::Verdict v = entry::admit(rule, text);
    // A number typed into a plain cell of a number field shows as the data
    // give it back (100.00 is 100), so the cell reads the same before and
    // after the form is opened again.
    if (v.taken() && v.number && rule.shownDecimals < 0 &&
        m_model->cell(col, row).format.type == CellTypeEdit && isNumberField(col, row))
        v.text = numberText(*v.number);
    return v;
}

bool Spread::takesDigits(long col, long row) const
{
    return m_model->contains(col, row) &&
           (isNumberCell(col, row) || m_model->cell(col, row).format.charSet == CharSetNumeric);
}

// A cell of digits (a number, a station, a count) shows what is typed or
// pasted as it comes: a character it cannot take is refused with the whole
// text as the edit ends, never left out so that the rest makes another
// number ("12-3" is not 123). Other cells leave out what they do not take.
char32_t Spread::shownChar(long col, long row, char32_t ch) const
{
    const entry::Rule rule = entryRule(col, row);
    if (const char32_t taken = entry::takenChar(rule, ch))
        return taken;
    // Characters come whole (a lone surrogate is read as U+FFFD).
    const bool shown = takesDigits(col, row) && rule.closed.isEmpty() && !entry::isControl(ch) &&
                       entry::drawable(ch);
    return shown ? ch : 0;
}

QString Spread::typedForCell(long col, long row, const QString& typed) const
{
    QString out;
    for (char32_t ch : typed.toUcs4())
        if (const char32_t shown = shownChar(col, row, ch))
            out += QString::fromUcs4(&shown, 1);
    return out;
}

// A paste key while a cell is edited: the clipboard's first line. The
// editor's rule (set as it is made) holds it to the cell's characters and
// length, as it does typed keys, a paste from the editor's menu or a drop:
// a cell of digits shows it as it comes and takes it or refuses it whole
// as the edit ends.
void Spread::pasteIntoEditor()
{
    const QString piece = QApplication::clipboard()->text().section('\n', 0, 0).remove('\r');
    // A cell of digits refuses whole, as the edit ends, a text with a
    // character it cannot take: such a piece is shown whole where it goes,
    // never cut at the length first, so that the paste is told once.
    if (takesDigits(m_editCol, m_editRow)) {
        QString refused;
        entry::takenText(entryRule(m_editCol, m_editRow), piece, refused);
        if (!refused.isEmpty()) {
            showTyped(typedForCell(m_editCol, m_editRow, piece));
            return;
        }
    }
    // Inserted at the caret (over a selection) as the same keys typed are.
    m_editor->insert(piece);
}

void Spread::setCellDigits(CellDigits digits)
{
    formRules().cellDigits = std::move(digits);
}

void Spread::setRangeTeller(RangeTeller teller)
{
    formRules().rangeTeller = std::move(teller);
}

void Spread::setDateCells(DateCells cells)
{
    m_dateCells = std::move(cells);
}

// A number the data hold, in the form its cell shows numbers in (a float
// cell's decimals, the forms' digit form of the cell); other texts as they are.
QString Spread::shownForm(long col, long row, const QString& stored) const
{
    double d = 0;
    if (!m_model->contains(col, row) || !isNumberText(stored, &d))
        return stored;
    const Cell& cell = m_model->cell(col, row);
    if (cell.format.type == CellTypeFloat || cell.format.type == CellTypeInteger)
        return normalized(cell, stored);
    if (const auto& shown = formRules().resultText; shown)
        if (const auto text = shown(*this, col, row, d))
            return *text;
    return stored;
}

QString Spread::refusedKeyMessage(long col, long row) const
{
    if (m_closedCells)
        if (QString why = m_closedCells(col, row); !why.isEmpty())
            return why;
    const Cell& c = m_model->cell(col, row);
    if (c.format.type == CellTypeEdit) {
        switch (c.format.charSet) {
        case CharSetAlpha:
            return QStringLiteral("英字しか入力できません。");
        case CharSetAlphanumeric:
            return QStringLiteral("英数字しか入力できません。");
        case CharSetNumeric:
            return QStringLiteral("数字しか入力できません。");
        default:
            break;
        }
    }
    if (c.format.type == CellTypeInteger)
        return QStringLiteral("整数しか入力できません。");
    return QStringLiteral("数値しか入力できません。");
}

void Spread::tellAtCell(long col, long row, const QString& text)
{
    // Only to the user at the keys: a form that shows a stored value in
    // its cell's form tells nobody.
    if (!m_hasFocus)
        return;
    if (m_editing && col == m_editCol && row == m_editRow && editorWidget()->isVisible()) {
        forms::tellBeside(*editorWidget(), text);
        return;
    }
    forms::tellBeside(*m_view->viewport(), text,
                      m_view->visualRect(m_model->index(int(row - 1), int(col - 1))));
}

QString Spread::computedCellMessage()
{
    return QStringLiteral("計算で求める値のため、入力できません。");
}

void Spread::tellRefusedKeys(long col, long row, const QString& typed, const QString& taken)
{
    bool refused = false;
    for (char32_t ch : typed.toUcs4())
        refused = refused || (QChar::isPrint(ch) && !QChar::isSpace(ch));
    if (!refused || taken.size() >= typed.size() || !m_model->contains(col, row))
        return;
    // A key typed into a locked cell is told why, not dropped without a
    // word: in the form's words (a value carried from another layer), else
    // for a cell the form works out (a number, a formula's result).
    if (!editable(col, row)) {
        QString why = m_lockedCells ? m_lockedCells(col, row) : QString();
        const int type = m_model->cell(col, row).format.type;
        if (why.isEmpty() && type != CellTypeStaticText && type != CellTypeCheckBox &&
            (!m_model->formula(col, row).isEmpty() || isNumberCell(col, row)))
            why = computedCellMessage();
        if (!why.isEmpty()) {
            QApplication::beep();
            tellAtCell(col, row, why);
        }
        return;
    }
    // A character no face draws is named: it is the character, not the
    // cell, that nothing takes.
    if (const QString undrawable = entry::undrawableCharacters(typed); !undrawable.isEmpty()) {
        tellAtCell(col, row, entry::undrawableLine(undrawable));
        return;
    }
    // A point or a minus the cell's rule takes was dropped by the form's own
    // key handling (a station, a position): told by what it is.
    entry::Rule rule = entryRule(col, row);
    if (rule.closed.isEmpty() && typed.size() == 1 &&
        entry::takenChar(rule, typed.at(0).unicode()) != 0) {
        const QChar ch = narrowNumberChar(typed.at(0));
        entry::Verdict v;
        v.cause = ch == QLatin1Char('.')   ? entry::Cause::Decimals
                  : ch == QLatin1Char('-') ? entry::Cause::Negative
                                           : entry::Cause::None;
        rule.decimals = 0;
        const QString line = entry::causeLine(rule, v);
        tellAtCell(col, row, line.isEmpty() ? refusedKeyMessage(col, row) : line);
        return;
    }
    // A point refused by a cell of digits (a station, a count) is told as
    // the fraction it would make, not as any character but a digit.
    if (rule.closed.isEmpty() && typed.size() == 1 &&
        narrowNumberChar(typed.at(0)) == QLatin1Char('.') &&
        m_model->cell(col, row).format.charSet == CharSetNumeric) {
        entry::Verdict v;
        v.cause = entry::Cause::Decimals;
        rule.decimals = 0;
        tellAtCell(col, row, entry::causeLine(rule, v));
        return;
    }
    // A minus refused by a cell that takes no number below zero says so,
    // not that only numbers are taken.
    if (rule.closed.isEmpty() && rule.kind == entry::Kind::Number && rule.min >= 0 &&
        narrowNumberText(typed).contains(QLatin1Char('-'))) {
        entry::Verdict v;
        v.cause = entry::Cause::Negative;
        tellAtCell(col, row, entry::causeLine(rule, v));
        return;
    }
    tellAtCell(col, row, refusedKeyMessage(col, row));
}

QString Spread::normalized(const Cell& c, const QString& text) const
{
    double d = 0;
    const QString bare = QString(text).remove(QChar(','));
    if (c.format.type == CellTypeFloat && isNumberText(bare, &d))
        return entry::numberText(d, c.format.decimals);
    if (c.format.type == CellTypeInteger && isNumberText(bare, &d))
        return entry::numberText(d, 0);
    return text;
}

// Tells the user at the cell why a text put into it was refused; the cell
// keeps the value it had.
bool Spread::tellRefused(long col, long row, const entry::Verdict& v)
{
    const entry::Rule rule = entryRule(col, row);
    switch (v.cause) {
    case entry::Cause::Range:
        guarded([&] {
            if (const auto& words = formRules().rangeTeller;
                !(words && v.number && words(*this, col, row, *v.number, rule.min, rule.max)))
                forms::tellOutOfRange(rule.min, rule.max);
        });
        return true;
    case entry::Cause::Date:
        // The date reader has told why already, in its message.
        if (v.fault.isEmpty())
            return true;
        tellAtCell(col, row, v.fault);
        return false;
    case entry::Cause::NotANumber:
    case entry::Cause::Character:
    case entry::Cause::Negative:
        // A cell of digits showed the text as typed: it is refused whole by
        // a message, and the cell keeps the keys with the text selected.
        if (m_refusedKind.digits) {
            // A point alone is told as the fraction it makes.
            entry::Rule whole = rule;
            whole.decimals = 0;
            entry::Verdict fraction;
            fraction.cause = entry::Cause::Decimals;
            const QString line = v.cause == entry::Cause::Negative ? entry::causeLine(rule, v)
                                 : v.refused == QStringLiteral(".") ? entry::causeLine(whole, fraction)
                                                                    : m_refusedKind.words;
            guarded([&] {
                const bool ranged = rule.kind == entry::Kind::Number && std::isfinite(rule.min) &&
                                    std::isfinite(rule.max);
                forms::MsgBox((ranged ? forms::rangeMessage(rule.min, rule.max) + "\r\n" : std::string()) +
                                  line.toStdString(),
                              forms::vbExclamation, forms::NumberCheckTitle);
            });
            return true;
        }
        // Only a number cell refuses a minus, and it is a cell of digits.
        QApplication::beep();
        tellAtCell(col, row, m_refusedKind.words);
        return false;
    case entry::Cause::Decimals:
        // Told as the range is, its cause on a second line, as a number box
        // tells it: the reading is refused whole, never rounded. A cell of
        // digits (a station) has no range: the cause alone.
        guarded([&] {
            if (rule.kind != entry::Kind::Number) {
                entry::Rule whole = rule;
                whole.decimals = 0;
                forms::MsgBox(entry::causeLine(whole, v).toStdString(), forms::vbExclamation,
                              forms::NumberCheckTitle);
                return;
            }
            forms::MsgBox(forms::rangeMessage(rule.min, rule.max) + "\r\n" +
                              entry::causeLine(rule, v).toStdString(),
                          forms::vbExclamation, forms::NumberCheckTitle);
        });
        return true;
    default:
        QApplication::beep();
        tellAtCell(col, row, entry::causeLine(rule, v));
        return false;
    }
}

QWidget* Spread::editorWidget() const
{
    if (m_comboEdit)
        return m_combo;
    return m_editor;
}

bool Spread::editorMenu(const QPoint& global)
{
    // A right-click on the open editor brings the menu a right-click on the
    // cell brings, for the cell being edited; the edit stays open, so that
    // the menu's paste goes into the text being typed. Where the form
    // brings no menu for the cell, the editor's own comes.
    if (!m_editing || !isSignalConnected(QMetaMethod::fromSignal(&Spread::evRightClick)))
        return false;
    const QWidget* before = QApplication::activePopupWidget();
    const QPoint p = mapFromGlobal(global);
    guarded([&] {
        emit evRightClick(1, m_editCol, m_editRow, p.x() * TwipsPerPixel, p.y() * TwipsPerPixel);
    });
    return QApplication::activePopupWidget() && QApplication::activePopupWidget() != before;
}

void Spread::placeEditor()
{
    const QRect r = m_view->visualRect(m_model->index(int(m_editRow - 1), int(m_editCol - 1)));
    QWidget* w = editorWidget();
    w->setGeometry(r);
}

bool Spread::owns(const QWidget* w) const
{
    // Across window boundaries: the drop-down of a list cell is a window of
    // its own, but choosing from it does not leave the grid.
    for (; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void Spread::setInputMethodEnabled(bool on)
{
    setAttribute(Qt::WA_InputMethodEnabled, on);
    for (QWidget* w : {static_cast<QWidget*>(m_view), static_cast<QWidget*>(m_editor),
                       static_cast<QWidget*>(m_combo)})
        if (w)
            w->setAttribute(Qt::WA_InputMethodEnabled, on);
}

bool Spread::startEdit(const QString* typed)
{
    if (m_editing)
        return true;
    if (!editable(m_activeCol, m_activeRow))
        return false;
    Cell& cell = m_model->cell(m_activeCol, m_activeRow);
    if (cell.format.type == CellTypeCheckBox)
        return false;
    // The active cell the user scrolled out of sight (the wheel, a bar)
    // comes back into view to take the keys.
    m_view->scrollTo(m_model->index(int(m_activeRow - 1), int(m_activeCol - 1)));
    if (!m_editor) {
        m_editor = new QLineEdit(m_view->viewport());
        m_editor->setObjectName(QStringLiteral("spreadEditor"));
        m_editor->setFrame(false);
        m_editor->installEventFilter(this);
        m_editor->hide();
        connect(m_editor, &QLineEdit::textEdited, this, [this] { m_offerWhole = false; });
        // Whatever way text comes into the cell (keys, a paste by key or by
        // the editor's menu, a drop, the input method), it meets the rule
        // typed keys meet.
        forms::ruleTyping(*m_editor,
                          {[this](char32_t ch) {
                               return m_editing && !m_comboEdit
                                          ? shownChar(m_editCol, m_editRow, ch)
                                          : ch;
                           },
                           [this] { return refusedKeyMessage(m_editCol, m_editRow); },
                           {},
                           // The editor's own menu pastes as the paste key
                           // does, one way for both.
                           [this] {
                               guarded([&] {
                                   if (m_editing && !m_comboEdit)
                                       pasteIntoEditor();
                               });
                           }});
        forms::giveOwnMenu(*m_editor, [this](const QPoint& at) { return editorMenu(at); });
    }
    // The editor takes the input method the form chose for the cell, which
    // it set on the grid while the cell was active.
    const bool inputMethod = m_view->testAttribute(Qt::WA_InputMethodEnabled);
    m_editor->setAttribute(Qt::WA_InputMethodEnabled, inputMethod);
    m_editing = true;
    m_editCol = m_activeCol;
    m_editRow = m_activeRow;
    m_hasBlock = false;
    m_offerWhole = false;
    m_keysRefused.clear();
    if (cell.format.type == CellTypeComboBox) {
        if (!m_combo) {
            auto* combo = new CellCombo(m_view->viewport());
            m_combo = combo;
            m_combo->setObjectName(QStringLiteral("spreadCombo"));
            m_combo->installEventFilter(this);
            m_combo->view()->installEventFilter(this);
            // A click away from the open list leaves the cell with what the
            // list shows (the entry the keys chose there).
            combo->leftByClick = [this] {
                guarded([&] {
                    if (m_comboEdit)
                        endEdit(true);
                });
            };
            connect(m_combo, &QComboBox::activated, this, [this, combo] {
                if (!combo->popupJustClosed)
                    return;
                // Picked from the list: the pick is the cell's new value.
                QTimer::singleShot(0, this, [this] {
                    guarded([&] {
                        if (m_comboEdit)
                            endEdit(true);
                    });
                });
            });
        }
        m_combo->setAttribute(Qt::WA_InputMethodEnabled, inputMethod);
        // The line a list that takes typing left behind goes now, not later:
        // its deferred deletion would take the keyboard from the list that
        // is being edited by then.
        QPointer<QLineEdit> oldLine = cell.format.comboEditable ? nullptr : m_combo->lineEdit();
        m_combo->setEditable(cell.format.comboEditable);
        delete oldLine.data();
        // A list that takes typing stores what was typed: an entry it begins
        // is taken only when the user picks it from the open list, never
        // completed into the line behind the user's back.
        if (m_combo->isEditable())
            m_combo->setCompleter(nullptr);
        // A list that takes typing takes no more than the cell's length.
        if (QLineEdit* edit = m_combo->lineEdit()) {
            forms::limitTyping(*edit, lengthLimit(m_editCol, m_editRow));
            forms::giveOwnMenu(*edit, [this](const QPoint& at) { return editorMenu(at); });
            edit->installEventFilter(this);
        }
        m_combo->clear();
        m_combo->addItems(m_model->comboList(m_editCol, m_editRow));
        // An empty cell (or a text not in a fixed list) starts with nothing
        // chosen, so Down picks the first entry.
        const int at = m_combo->findText(cell.text);
        m_combo->setCurrentIndex(at);
        if (cell.format.comboEditable)
            m_combo->setEditText(cell.text);
        m_editor->setText(cell.text);
        m_comboEdit = true;
        placeEditor();
        m_combo->show();
        m_combo->setFocus();
        m_comboTyped.clear();
        m_comboKeyed = false;
        emit evEditMode(m_editCol, m_editRow, 1, false);
        if (typed && m_editing && cell.format.comboEditable)
            m_combo->setEditText(*typed);
        else if (typed && m_editing)
            comboSearch(*typed);
        return true;
    }
    // The cell's length limits what is typed, pasted or composed into it,
    // with a word when something is cut; a longer text it holds stays whole.
    forms::limitTyping(*m_editor, lengthLimit(m_editCol, m_editRow));
    m_editor->setText(cell.text);
    placeEditor();
    m_editor->show();
    m_editor->setFocus();
    emit evEditMode(m_editCol, m_editRow, 1, false);
    if (!m_editing)
        return false; // a handler ended the edit
    // A handler may give the cell another length while it is edited.
    forms::limitTyping(*m_editor, lengthLimit(m_editCol, m_editRow));
    if (typed) {
        // The typed character replaces the text, under the cell's current
        // character set (a handler may have changed it).
        const QString first = entry::leftCharacters(*typed, 1);
        const QString taken = typedForCell(m_editCol, m_editRow, first);
        if (!taken.isEmpty())
            m_editor->setText(taken);
        else
            m_editor->selectAll();
        tellRefusedKeys(m_editCol, m_editRow, first, taken);
    } else if (!m_editor->hasSelectedText()) {
        m_editor->end(false);
    }
    return true;
}

// Typing into a list that takes only its entries chooses the first entry
// that begins with what was typed since the edit began (or with the last
// character alone when nothing begins so).
void Spread::comboSearch(const QString& typed)
{
    if (!m_comboEdit || typed.isEmpty())
        return;
    const int at = forms::entryTypedFor(*m_combo, m_comboTyped, typed);
    m_comboKeyed = true;
    if (at >= 0) {
        m_combo->setCurrentIndex(at);
        return;
    }
    // Keys that begin no entry are told; the entry shown (or none) stays
    // what the edit ends with.
    QApplication::beep();
    entry::Verdict v;
    v.cause = entry::Cause::List;
    tellAtCell(m_editCol, m_editRow, entry::causeLine(entryRule(m_editCol, m_editRow), v));
}

// A paste into a list that takes only its entries, while it is open for
// editing: a text that is one of them is picked, any other is refused.
void Spread::pasteIntoList()
{
    const QString piece = QApplication::clipboard()->text().section('\n', 0, 0).remove('\r');
    const entry::Rule rule = entryRule(m_editCol, m_editRow);
    entry::Verdict v = entry::admit(rule, piece);
    // What is no entry is told as such, whatever else it breaks (its length).
    if (!v.taken() && rule.listOnly && v.cause != entry::Cause::Undrawable)
        v.cause = entry::Cause::List;
    if (v.taken()) {
        if (const int at = m_combo->findText(v.text); at >= 0) {
            m_combo->setCurrentIndex(at);
            m_comboTyped.clear();
            m_comboKeyed = true;
        }
        return;
    }
    QApplication::beep();
    const QString line = entry::causeLine(rule, v);
    tellAtCell(m_editCol, m_editRow, line.isEmpty() ? refusedKeyMessage(m_editCol, m_editRow) : line);
}

void Spread::setEditMode(bool on)
{
    if (on)
        startEdit(nullptr);
    else
        endEdit(true);
}

void Spread::endEdit(bool commit)
{
    if (!m_editing)
        return;
    const long col = m_editCol, row = m_editRow;
    QString typed = m_comboEdit ? m_combo->currentText() : m_editor->text();
    // A fixed list with nothing chosen keeps the cell's text (one the list
    // does not hold, or none).
    if (m_comboEdit && !m_combo->isEditable() && m_combo->currentIndex() < 0 &&
        m_model->contains(col, row))
        typed = m_model->cell(col, row).text;
    const bool fixedListEdit = m_comboEdit && !m_combo->isEditable();
    const bool hadFocus = editorWidget()->hasFocus() ||
                          (m_comboEdit && owns(QApplication::focusWidget()));
    m_editing = false;
    m_comboEdit = false;
    // The grid takes the focus before the editor hides: a focused widget that
    // hides hands the focus to the next control of the form.
    if (hadFocus)
        m_view->setFocus();
    m_editor->hide();
    if (m_combo)
        m_combo->hide();
    bool changed = false;
    QString before;
    std::optional<entry::Verdict> refused;
    m_formRefused = false;
    QString accepted; // the text the cell took
    QString roundedTold; // what is said of a number taken rounded
    const ComputedNumbers resultsBefore = commit ? computedNumbers(*this) : ComputedNumbers();
    // The typed text meets the cell's whole rule before the cell takes it: a
    // refused text reaches no row, no total and no data, at no moment.
    if (commit && m_model->contains(col, row) && !fixedListEdit) {
        Cell& cell = m_model->cell(col, row);
        entry::Verdict v = admitted(col, row, typed);
        // A point or a sign the form refused at the key stands in the text
        // as typed: a text the cell's rule would take is refused whole, never
        // taken with it; one the rule refuses is told as a paste of it is.
        const QString narrow = narrowNumberText(typed);
        for (const QChar ch : std::as_const(m_keysRefused))
            if (narrow.contains(ch) && v.taken()) {
                v = {};
                v.cause = ch == QLatin1Char('.')   ? entry::Cause::Decimals
                          : ch == QLatin1Char('-') ? entry::Cause::Negative
                                                   : entry::Cause::NotANumber;
                break;
            }
        if (!v.taken()) {
            refused = v;
            // What the cell was as it refused: a form's edit-end step may
            // give it another character set (digits only while edited).
            m_refusedKind = {takesDigits(col, row), refusedKeyMessage(col, row)};
        } else if (v.text != cell.text) {
            before = cell.text;
            accepted = v.text;
            m_model->setText(col, row, v.text);
            m_model->cell(col, row).dirty = true;
            m_changeMade = true;
            changed = true;
            recalc();
        }
    } else if (commit && m_model->contains(col, row) && typed != m_model->cell(col, row).text) {
        // A pick from a fixed list is one of its entries.
        Cell& cell = m_model->cell(col, row);
        before = cell.text;
        accepted = typed;
        m_model->setText(col, row, typed);
        cell.dirty = true;
        m_changeMade = true;
        changed = true;
        recalc();
    }
    // A form that checks the digits as the edit ends gives a refused number
    // back the text the cell had, as its change event would.
    if (changed)
        asUserChange(col, row, before, [&] { emit evEditMode(col, row, 0, changed); });
    else
        emit evEditMode(col, row, 0, changed);
    m_editRefused = refused.has_value();
    bool byMessage = false;
    if (refused)
        byMessage = tellRefused(col, row, *refused);
    if (changed) {
        emitChange(col, row, before);
        // Taken otherwise than typed, rounded by the cell's decimals or by
        // the form's own digit steps: the user is told once, at the cell,
        // what it holds now.
        if (!m_formRefused && m_model->contains(col, row)) {
            roundedTold = roundedText(typed, m_model->cell(col, row).text);
            if (!roundedTold.isEmpty())
                tellAtCell(col, row, roundedTold);
        }
        saveUserEdits();
        tellResultsPastRange(*this, col, row, resultsBefore, roundedTold);
    }
    // Refused and told by a message box the user closed (by the grid's rule,
    // or by the form's own check that gave the cell back its earlier text;
    // a value the data refuse stays in the cell and is no refusal of it), the
    // cell takes the keys again: whatever move ended the edit stops here, so
    // the mended value typed next lands in it, never in the next cell.
    m_keysKept = byMessage || (m_formRefused && changed);
    m_formRefused = false;
    if (m_keysKept && m_model->contains(col, row))
        reopenRefused(col, row, hadFocus);
}

// The edit ended as the user's key leaves the cell, where every place's
// edit ends: false when it was refused, the cell keeping the keys with its
// text selected, so the move stops.
bool Spread::editLeft()
{
    return forms::endEdit(this) != forms::EditEnd::Refused;
}

// The cell whose typed text a message box refused, current again and in
// edit with its earlier value selected: the next keys replace it. The grid
// takes the keyboard back from wherever the move that ended the edit put
// it, while it is still shown.
void Spread::reopenRefused(long col, long row, bool hadFocus)
{
    if (m_editing || m_reopening || !isVisible() || !m_model->contains(col, row) ||
        !editable(col, row))
        return;
    if (!hadFocus && !m_hasFocus && !owns(QApplication::focusWidget()))
        return; // a form's own step ended an edit the user had left
    const QScopedValueRollback<bool> once(m_reopening, true);
    m_activeCol = col;
    m_activeRow = row;
    m_hasBlock = false;
    syncCurrentIndex();
    if (!startEdit(nullptr) || !m_editing)
        return;
    if (m_comboEdit) {
        if (QLineEdit* line = m_combo->lineEdit())
            line->selectAll();
    } else {
        m_editor->selectAll();
        m_offerWhole = true;
    }
    forms::giveKeysBack(*this);
}

// A bound grid stores what the user changed once the change events have run
// (so a re-formatted text is what is stored). A value the data refuse goes
// back to what the data hold, and the user is told.
void Spread::saveUserEdits()
{
    if (!DataSource())
        return;
    try {
        setAction(ActionSaveData);
    } catch (const std::exception& e) {
        if (refusalReporter())
            guarded([&] { refusalReporter()(e); });
    }
}

std::function<void(const std::exception&)>& Spread::refusalReporter()
{
    static std::function<void(const std::exception&)> reporter;
    return reporter;
}

void Spread::setRefusalReporter(std::function<void(const std::exception&)> reporter)
{
    refusalReporter() = std::move(reporter);
}

long Spread::SelStart() const
{
    if (!m_editing)
        return 0;
    return m_editor->hasSelectedText() ? m_editor->selectionStart() : m_editor->cursorPosition();
}

void Spread::setSelStart(long pos)
{
    if (m_editing)
        m_editor->setCursorPosition(int(pos));
}

long Spread::SelLength() const
{
    return m_editing ? m_editor->selectedText().size() : 0;
}

void Spread::setSelLength(long len)
{
    if (!m_editing)
        return;
    const int start = m_editor->cursorPosition();
    m_editor->setSelection(start, int(len));
}

QString Spread::SelText() const
{
    return m_editing ? m_editor->selectedText() : QString();
}

// The text a cell would hold for `text` put in by the user: half-width
// digits in a cell of digits, in the form the cell keeps numbers in.
entry::Verdict Spread::userSetText(long col, long row, const QString& text)
{
    if (!editable(col, row))
        return {};
    Cell& cell = m_model->cell(col, row);
    const entry::Verdict v = admitted(col, row, text);
    if (!v.taken() || v.text == cell.text)
        return v;
    const QString before = cell.text;
    m_model->setText(col, row, v.text);
    m_model->cell(col, row).dirty = true;
    m_changeMade = true;
    recalc();
    emitChange(col, row, before);
    saveUserEdits();
    return v;
}

void Spread::toggleCheck(long col, long row)
{
    if (!editable(col, row))
        return;
    const bool down = m_model->text(col, row) != "1";
    m_model->setText(col, row, down ? "1" : "0");
    m_model->cell(col, row).dirty = true;
    m_changeMade = true;
    recalc();
    emit evButtonClicked(col, row, down ? 1 : 0);
    saveUserEdits();
}

// ---------------------------------------------------------------- clipboard

void Spread::ClipboardCopy()
{
    ensureCalculated();
    QStringList lines;
    for (long r = SelBlockRow(); r <= SelBlockRow2(); ++r) {
        QStringList cells;
        for (long c = SelBlockCol(); c <= SelBlockCol2(); ++c)
            cells << m_model->text(c, r);
        lines << cells.join('\t');
    }
    QApplication::clipboard()->setText(lines.join('\n'));
}

void Spread::ClipboardCut()
{
    ClipboardCopy();
    for (long r = SelBlockRow(); r <= SelBlockRow2(); ++r)
        for (long c = SelBlockCol(); c <= SelBlockCol2(); ++c)
            userSetText(c, r, QString());
}

void Spread::ClipboardPaste()
{
    QString text = QApplication::clipboard()->text();
    if (text.endsWith('\n'))
        text.chop(1);
    const QStringList lines = text.split('\n');
    // One piece onto the cell the user stands on is put in as typing puts
    // it: through the cell's editor, so the form's edit form of the cell
    // (digits only, a shorter length) and every refusal apply alike.
    if (lines.size() == 1 && !lines[0].contains('\t') && pasteAsTyped(lines[0]))
        return;
    int cutAt = 0;
    QString refused;
    QString refusedWhole;                 // said of a cell that kept its value
    std::optional<entry::Rule> beyond;    // the range a pasted number was outside of
    QString typedTip;                     // what the form tells of a text typed alike
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split('\t');
        for (int j = 0; j < cells.size(); ++j) {
            const long c = SelBlockCol() + j, r = SelBlockRow() + i;
            if (!m_model->contains(c, r) || !editable(c, r))
                continue;
            QString piece = QString(cells[j]).remove('\r');
            const entry::Rule rule = entryRule(c, r);
            // A pasted text of a text cell passes the cell's rule for typed
            // characters, and one longer than its cell takes is cut as typing
            // is; a number is taken whole or not at all.
            if (rule.kind != entry::Kind::Number) {
                // A cell of digits takes the piece whole or refuses it.
                if (!takesDigits(c, r))
                    piece = entry::takenText(rule, piece, refused);
                if (rule.maxLength > 0 && entry::characterCount(piece) > rule.maxLength) {
                    // Cut before a number or count it would split, as a box is.
                    QString run;
                    piece = forms::cutBeforeRun({}, piece, rule.maxLength, run);
                    cutAt = rule.maxLength;
                }
            }
            const entry::Verdict v = userSetText(c, r, piece);
            if (v.taken() && m_typedTextTip && typedTip.isEmpty())
                typedTip = m_typedTextTip(c, r, cellText(c, r));
            if (v.cause == entry::Cause::Range && !beyond)
                beyond = rule;
            else if (!v.taken() && v.cause != entry::Cause::Range && refusedWhole.isEmpty())
                refusedWhole = v.cause == entry::Cause::NotANumber ? refusedKeyMessage(c, r)
                                                                   : entry::causeLine(rule, v);
        }
    }
    QStringList told;
    if (!refusedWhole.isEmpty())
        told << refusedWhole;
    if (!refused.isEmpty())
        told << forms::refusedCharsMessage(refused);
    if (cutAt > 0)
        told << forms::lengthMessage(cutAt);
    if (!typedTip.isEmpty())
        told << typedTip;
    if (!told.isEmpty())
        forms::tellBeside(*m_view->viewport(), told.join('\n'),
                          m_view->visualRect(m_model->index(int(SelBlockRow() - 1),
                                                            int(SelBlockCol() - 1))));
    if (beyond)
        guarded([&] { forms::tellOutOfRange(beyond->min, beyond->max); });
}

bool Spread::pasteAsTyped(const QString& piece)
{
    if (m_editing || (m_hasBlock && (SelBlockCol() != SelBlockCol2() || SelBlockRow() != SelBlockRow2())))
        return false;
    if (!editable(m_activeCol, m_activeRow)) {
        // A locked cell takes nothing, and says why as for a key.
        tellRefusedKeys(m_activeCol, m_activeRow, piece, QString());
        return true;
    }
    const int type = m_model->cell(m_activeCol, m_activeRow).format.type;
    if (type != CellTypeEdit && type != CellTypeFloat && type != CellTypeInteger)
        return false;
    const long col = m_activeCol, row = m_activeRow;
    if (!startEdit(nullptr) || !m_editing || m_comboEdit)
        return true;
    // A number is taken whole or refused whole (its cause told as the edit
    // ends); of a text, what the cell's rule leaves out or its length cuts
    // is told at the cell once the edit ends: the editor's own tip goes as
    // the focus leaves it.
    const entry::Rule rule = entryRule(col, row);
    QString refused;
    QString taken = QString(piece).remove('\r');
    bool cut = false;
    QString splitRun; // the number or count a cut at the length left out
    if (rule.kind != entry::Kind::Number) {
        // A cell of digits takes the piece as it comes, whole or not at all.
        taken = takesDigits(col, row) ? typedForCell(col, row, taken)
                                      : entry::takenText(rule, taken, refused);
        // A paste of which the cell takes no character is refused: the cell
        // keeps its value, never emptied by it.
        if (taken.isEmpty() && !refused.isEmpty()) {
            endEdit(false);
            tellAtCell(col, row, forms::refusedCharsMessage(refused));
            return true;
        }
        cut = rule.maxLength > 0 && entry::characterCount(taken) > rule.maxLength;
        if (cut)
            taken = forms::cutBeforeRun({}, taken, rule.maxLength, splitRun);
    }
    m_editor->setText(taken);
    // Whether the cell took it is what the edit's end found: the text is
    // read once (a date reader tells the user why a text is no date).
    endEdit(true);
    const bool refusedWhole = m_editRefused;
    QStringList told;
    if (!refused.isEmpty())
        told << forms::refusedCharsMessage(refused);
    if (cut)
        told << forms::lengthMessage(rule.maxLength);
    if (cut && !splitRun.isEmpty())
        told << forms::runCutMessage(splitRun);
    // What the form says of the text the cell now holds (its page prints it
    // cut) follows, as it does for typed keys.
    if (m_typedTextTip && !refusedWhole)
        if (const QString more = m_typedTextTip(col, row, taken); !more.isEmpty())
            told << more;
    if (!refusedWhole && !told.isEmpty())
        tellAtCell(col, row, told.join('\n'));
    return true;
}

} // namespace grid
