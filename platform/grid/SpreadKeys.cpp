#include "grid/Spread.h"
#include "grid/SpreadPrivate.h"

#include "forms/NumberRange.h"
#include "forms/OpenList.h"
#include "forms/ScrollBar.h"
#include "forms/TypingLimit.h"
#include "grid/Keys.h"
#include "entry/Entry.h"
#include "vb/Conversions.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QGuiApplication>
#include <QWindow>
#include <functional>
#include <memory>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

namespace grid {

using namespace detail;

namespace {
// The grid whose Shift+click still holds the mouse button: a drag spans on
// from its anchor. One mouse, so one grid at a time.
QPointer<Spread> spanning;
} // namespace

// ---------------------------------------------------------------- the open list

CellCombo::CellCombo(QWidget* parent) : QComboBox(parent)
{
    forms::OpenList& list = forms::OpenList::of(*this);
    list.closed = [this](bool clickedAway) {
        m_typed.clear();
        popupJustClosed = true;
        QTimer::singleShot(0, this, [this] { popupJustClosed = false; });
        if (clickedAway && leftByClick)
            QTimer::singleShot(0, this, [this] {
                if (leftByClick)
                    leftByClick();
            });
    };
    view()->installEventFilter(this);
}

void CellCombo::search(const QString& typed)
{
    const int at = forms::entryTypedFor(*this, m_typed, typed);
    if (at < 0) {
        QApplication::beep();
        return;
    }
    forms::OpenList::of(*this).choose(at);
}

bool CellCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view() || !view()->isVisible())
        return QComboBox::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !t.isEmpty() &&
            t.at(0).isPrint()) {
            search(t);
            return true;
        }
    } else if (event->type() == QEvent::InputMethod) {
        if (const QString t = static_cast<QInputMethodEvent*>(event)->commitString(); !t.isEmpty())
            search(t);
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

// ---------------------------------------------------------------- keys and mouse

bool Spread::viewKey(QKeyEvent* e)
{
    int key = keyCodeOf(e);
    const int shift = shiftStateOf(e);
    if (key == KeyTab) {
        if (shift & (CtrlMask | AltMask))
            return false;
        // Past the grid's last open cell the form's focus chain takes Tab.
        return tabMove(!(shift & ShiftMask) && e->key() != Qt::Key_Backtab);
    }
    // Alt+Down, Alt+Up and F4 open a list cell's list, as a list box's own
    // keys do; the form's arrow handling never sees them as a move.
    if ((((key == KeyDown || key == KeyUp) && (shift & AltMask)) || key == KeyF1 + 3) &&
        m_model->contains(m_activeCol, m_activeRow) &&
        m_model->cell(m_activeCol, m_activeRow).format.type == CellTypeComboBox) {
        if (startEdit(nullptr) && m_comboEdit && m_combo)
            m_combo->showPopup();
        return true;
    }
    emit evKeyDown(key, shift);
    if (key == 0 && keyCodeOf(e) != 0)
        return true;
    if (m_editing) // a handler started editing: the key goes to the editor
        return editorKey(e, true);
    const QString t = e->text();
    // A character outside the basic plane comes as one key of two units; no
    // KeyAscii stands for it, but it starts the edit as any typed character.
    if (!(shift & (CtrlMask | AltMask)) && t.size() >= 2 && t.at(0).isHighSurrogate() &&
        t.at(1).isLowSurrogate()) {
        const QString typed = t.left(2);
        if (!m_editing && !startEdit(&typed) && !editable(m_activeCol, m_activeRow))
            tellRefusedKeys(m_activeCol, m_activeRow, typed, QString());
        return true;
    }
    if (!(shift & (CtrlMask | AltMask)) && !t.isEmpty() && t.at(0).isPrint()) {
        int ascii = t.at(0).unicode();
        emit evKeyPress(ascii);
        // A key the form's handler drops is told at the cell; a cell of
        // digits shows it as typed and refuses the text as the edit ends.
        if (ascii == 0) {
            const QString first = t.left(1);
            if (takesDigits(m_activeCol, m_activeRow) && startEdit(&first)) {
                // Shown as the edit's first character (startEdit put it in).
                if (m_editing)
                    m_keysRefused += narrowNumberChar(t.at(0));
                return true;
            }
            tellRefusedKeys(m_activeCol, m_activeRow, first, QString());
            return true;
        }
        const QString typed = QString(QChar(char16_t(ascii)));
        if (m_model->contains(m_activeCol, m_activeRow) &&
            m_model->cell(m_activeCol, m_activeRow).format.type == CellTypeCheckBox) {
            if (ascii == ' ')
                toggleCheck(m_activeCol, m_activeRow);
            return true;
        }
        if (!m_editing && !startEdit(&typed) && !editable(m_activeCol, m_activeRow))
            tellRefusedKeys(m_activeCol, m_activeRow, typed, QString());
        return true;
    }
    // Every paste key of the platform (Shift+Insert too) pastes on the cell.
    if (e->matches(QKeySequence::Paste)) {
        ClipboardPaste();
        return true;
    }
    if (shift & CtrlMask) {
        switch (e->key()) {
        case Qt::Key_C:
            ClipboardCopy();
            return true;
        case Qt::Key_X:
            ClipboardCut();
            return true;
        default:
            break;
        }
    }
    switch (key) {
    case KeyReturn:
        enterMove();
        return true;
    case KeyF1 + 1:
        startEdit(nullptr);
        return true; // F2
    case KeyLeft:
    case KeyRight:
    case KeyUp:
    case KeyDown: {
        const int dc = key == KeyLeft ? -1 : key == KeyRight ? 1 : 0;
        const int dr = key == KeyUp ? -1 : key == KeyDown ? 1 : 0;
        if (shift & ShiftMask)
            extendBlock(dc, dr);
        else
            moveBy(dc, dr, true);
        return true;
    }
    case KeyHome:
        moveActive(1, m_activeRow, true);
        return true;
    case KeyEnd:
        moveActive(MaxCols(), m_activeRow, true);
        return true;
    case KeyPageUp:
        moveActive(m_activeCol, std::max(1L, m_activeRow - 10), true);
        return true;
    case KeyPageDown:
        moveActive(m_activeCol, std::min(MaxRows(), m_activeRow + 10), true);
        return true;
    default:
        return true;
    }
}

// A key the form refused in a cell of digits being edited (a point in a
// manhole number, a sign in a station): shown as typed, told once as the
// edit ends, where the text is refused whole; the rest never makes another
// number. Other cells tell the key at once and leave it out.
void Spread::showRefusedKey(QChar typed)
{
    const QString shown = typedForCell(m_editCol, m_editRow, QString(typed));
    if (m_comboEdit || shown.isEmpty() || !takesDigits(m_editCol, m_editRow)) {
        tellRefusedKeys(m_editCol, m_editRow, QString(typed), QString());
        return;
    }
    showTyped(shown);
    m_keysRefused += narrowNumberChar(typed);
}

// How many more characters the cell's editor takes in place of its
// selection; `limit` 0 is none.
int Spread::editorRoom(int limit) const
{
    return limit <= 0 ? INT_MAX
                      : limit - entry::characterCount(m_editor->text()) +
                            entry::characterCount(m_editor->selectedText());
}

// Whether the cell of digits being edited refuses its text whole as the
// edit ends once `more` is in it: a key the form refused, or a character
// its rule cannot take.
bool Spread::refusedWhole(const QString& more) const
{
    if (!takesDigits(m_editCol, m_editRow))
        return false;
    if (!m_keysRefused.isEmpty())
        return true;
    QString refused;
    entry::takenText(entryRule(m_editCol, m_editRow), m_editor->text() + more, refused);
    return !refused.isEmpty();
}

// `shown` put in at the caret, over a selection, past the cell's length
// too: a text refused whole is shown as it came and told once, as the edit
// ends, never cut first with a word of its own.
void Spread::showTyped(const QString& shown)
{
    const bool over = m_editor->hasSelectedText();
    const int at = over ? m_editor->selectionStart() : m_editor->cursorPosition();
    QString made = m_editor->text();
    made.replace(at, over ? m_editor->selectedText().size() : 0, shown);
    m_editor->setText(made);
    m_editor->setCursorPosition(at + int(shown.size()));
    m_offerWhole = false; // an edit of the user's, as a key's own
}

// A key refused at the cell's length: the length is told, and what the form
// told of the text typed so far stays after it.
void Spread::tellLengthCut(int limit)
{
    QString text = forms::lengthMessage(limit);
    if (m_typedTextTip)
        if (const QString more = m_typedTextTip(m_editCol, m_editRow, m_editor->text()); !more.isEmpty())
            text += QLatin1Char('\n') + more;
    forms::tellBeside(*m_editor, text);
}

bool Spread::editorKey(QKeyEvent* e, bool keyDownDone)
{
    int key = keyCodeOf(e);
    const int shift = shiftStateOf(e);
    // A fixed list in edit with nothing typed walks its entries by Up and Down
    // on every row: the form hears nothing of them, so that no form's move (on
    // to the next grid from the last row) takes them from the list. Once keys
    // typed have picked an entry, the arrows move on with it as from any cell.
    if (m_comboEdit && !m_combo->isEditable() && !m_comboKeyed && (key == KeyUp || key == KeyDown) &&
        !(shift & (CtrlMask | AltMask)))
        return false;
    if (!keyDownDone) {
        emit evKeyDown(key, shift);
        if (key == 0 && keyCodeOf(e) != 0)
            return true;
    }
    if (!m_editing)
        return true; // a handler ended the edit or moved on
    switch (key) {
    case KeyReturn:
        // Refused, the cell takes the mended value.
        if (editLeft())
            enterMove();
        return true;
    case KeyEscape:
        endEdit(false);
        return true;
    case KeyTab: {
        if (shift & (CtrlMask | AltMask))
            return true;
        const bool forward = !(shift & ShiftMask) && e->key() != Qt::Key_Backtab;
        if (editLeft() && !tabMove(forward)) {
            m_view->setFocus(Qt::TabFocusReason);
            focusNextPrevChild(forward);
        }
        return true;
    }
    case KeyUp:
    case KeyDown:
        // A list that takes typing is left by the arrows as a plain cell is,
        // its typed text taken: its entries are walked only in the open list
        // (Alt+Down or its button), where the keys go to the list itself.
        // A fixed list walks its entries by the arrows, its only typing; once
        // keys typed (or a paste) have chosen what it shows, the arrows leave
        // it with that choice, never with an entry the user has not seen.
        if (m_comboEdit && ((shift & AltMask) || (!m_combo->isEditable() && !m_comboKeyed)))
            return false;
        if (editLeft())
            moveBy(0, key == KeyUp ? -1 : 1, true);
        return true;
    default:
        break;
    }
    if (!m_comboEdit && e->matches(QKeySequence::Paste)) {
        pasteIntoEditor();
        return true;
    }
    if (m_comboEdit && !m_combo->isEditable() && e->matches(QKeySequence::Paste)) {
        pasteIntoList();
        return true;
    }
    const QString t = e->text();
    const bool fixedList = m_comboEdit && !m_combo->isEditable();
    if (!(shift & (CtrlMask | AltMask)) && !t.isEmpty() && t.at(0).isPrint() &&
        (!m_comboEdit || fixedList)) {
        int ascii = t.at(0).unicode();
        emit evKeyPress(ascii);
        if (ascii == 0 && m_editing)
            showRefusedKey(t.at(0));
        if (ascii == 0 || !m_editing)
            return true;
        if (m_comboEdit) {
            comboSearch(QString(QChar(char16_t(ascii))));
            return true;
        }
        const int limit = lengthLimit(m_editCol, m_editRow);
        const QString ch = typedForCell(m_editCol, m_editRow, QString(QChar(char16_t(ascii))));
        const int room = editorRoom(limit);
        // Decimals past what the cell takes are shown as typed and told
        // once, as the edit ends, where the number is refused whole.
        if (!ch.isEmpty() && room > 0)
            m_editor->insert(ch);
        else if (!ch.isEmpty() && refusedWhole(ch))
            showTyped(ch);
        else if (!ch.isEmpty())
            tellLengthCut(limit);
        else
            tellRefusedKeys(m_editCol, m_editRow, QString(QChar(char16_t(ascii))), ch);
        return true;
    }
    return false; // caret keys, Backspace and Delete work in the editor
}

// A press on the cell being typed in (on its editor, or on the edge of the
// cell the editor leaves to the grid; a list cell's too) leaves nothing: the
// edit goes on with the keys in the cell, and a cell a message refused offers its text whole,
// as a box does, until the user types on. The view, which the press would
// make current and give the keys, hears nothing of it, nor of its release.
bool Spread::keepsPressOnEditedCell(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease) {
        const bool kept = m_pressKept && m_pressKept == watched;
        m_pressKept = nullptr;
        return kept;
    }
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !m_editing ||
        (watched != m_editor && watched != m_view->viewport()))
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    if (watched == m_view->viewport()) {
        const QModelIndex i = m_view->indexAt(me->position().toPoint());
        if (!i.isValid() || i.column() + 1 != m_editCol || i.row() + 1 != m_editRow)
            return false;
    } else if (!m_offerWhole || me->button() != Qt::LeftButton) {
        return false; // the caret goes where the press fell
    }
    // The list of a list cell in edit keeps the keys as the line does.
    editorWidget()->setFocus(Qt::MouseFocusReason);
    if (m_offerWhole)
        m_editor->selectAll();
    m_pressKept = watched;
    return true;
}

bool Spread::eventFilter(QObject* watched, QEvent* event)
{
    forms::UserStep step;
    try {
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (watched == m_view)
                return m_editing ? editorKey(ke) : viewKey(ke);
            if (watched == m_editor)
                return editorKey(ke);
            // Tab in the open list leaves the cell with the entry the keys
            // chose there, as Tab leaves the closed list.
            if (m_combo && watched == m_combo->view() && m_comboEdit &&
                (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)) {
                m_combo->hidePopup();
                return editorKey(ke);
            }
            // A list and its line (one that takes typing) pass keys between
            // them: a key is seen once, where it was sent, before the line
            // or the list acts on it.
            const QWidget* line = m_combo ? m_combo->lineEdit() : nullptr;
            if (m_combo && (watched == m_combo || (line && watched == line))) {
                const QWidget* keys = QApplication::focusWidget();
                if (keys && keys != watched && (keys == line || keys == m_combo))
                    return false;
                return editorKey(ke);
            }
        }
        if (watched == m_view && event->type() == QEvent::InputMethod && !m_editing) {
            // The input method is composing: editing starts as for a typed
            // character, announced as the input-method key.
            auto* ime = static_cast<QInputMethodEvent*>(event);
            if (ime->preeditString().isEmpty() && ime->commitString().isEmpty())
                return false;
            int key = KeyProcess;
            emit evKeyDown(key, 0);
            if (key == 0)
                return true;
            // A number cell starts editing only with what can form a number.
            if (takesDigits(m_activeCol, m_activeRow) &&
                typedForCell(m_activeCol, m_activeRow, ime->commitString()).isEmpty()) {
                tellRefusedKeys(m_activeCol, m_activeRow, ime->commitString(), QString());
                return true;
            }
            if (!m_editing && !startEdit(nullptr)) {
                if (!editable(m_activeCol, m_activeRow))
                    tellRefusedKeys(m_activeCol, m_activeRow, ime->commitString(), QString());
                return true;
            }
            if (m_comboEdit) {
                if (!m_combo->isEditable())
                    comboSearch(ime->commitString());
                return true;
            }
            m_editor->clear();
            QApplication::sendEvent(m_editor, event);
            return true;
        }
        if (watched == m_combo && event->type() == QEvent::InputMethod && m_editing &&
            m_comboEdit && !m_combo->isEditable()) {
            // Composed text searches a fixed list as typed keys do.
            comboSearch(static_cast<QInputMethodEvent*>(event)->commitString());
            return true;
        }
        if (watched == m_editor && event->type() == QEvent::InputMethod && m_editing &&
            !m_comboEdit && takesDigits(m_editCol, m_editRow)) {
            // Composed text reaches a cell of digits as the half-width
            // characters it stands for, without what cannot form a number.
            auto* ime = static_cast<QInputMethodEvent*>(event);
            const QString taken = typedForCell(m_editCol, m_editRow, ime->commitString());
            const int limit = lengthLimit(m_editCol, m_editRow);
            const int room = editorRoom(limit);
            if (entry::characterCount(taken) > std::max(room, 0) && refusedWhole(taken)) {
                showTyped(taken);
                return true;
            }
            if (!taken.isEmpty() && room > 0)
                m_editor->insert(entry::leftCharacters(taken, room));
            if (entry::characterCount(taken) > std::max(room, 0))
                tellLengthCut(limit);
            else
                tellRefusedKeys(m_editCol, m_editRow, ime->commitString(), taken);
            return true;
        }
        if (keepsPressOnEditedCell(watched, event))
            return true;
        if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            const QModelIndex i = m_view->indexAt(me->position().toPoint());
            if (me->button() == Qt::RightButton) {
                // The menu acts on the cell it is opened on: a right-click
                // outside the block makes that cell the active one first,
                // through the form's own leave-cell steps. A cell the form
                // keeps the cursor from gets no menu for another cell.
                const long c = i.column() + 1, r = i.row() + 1;
                const bool inBlock = m_hasBlock && c >= std::min(m_blockC1, m_blockC2) &&
                                     c <= std::max(m_blockC1, m_blockC2) &&
                                     r >= std::min(m_blockR1, m_blockR2) &&
                                     r <= std::max(m_blockR1, m_blockR2);
                if (i.isValid() && !inBlock) {
                    if (!owns(QApplication::focusWidget()))
                        m_view->setFocus(Qt::MouseFocusReason);
                    if (c != m_activeCol || r != m_activeRow) {
                        m_hasBlock = false;
                        userMoveTo(c, r);
                    }
                    if (c != m_activeCol || r != m_activeRow)
                        return true;
                }
                const QPoint p = m_view->viewport()->mapTo(this, me->position().toPoint());
                emit evRightClick(1, i.isValid() ? i.column() + 1 : 0,
                                  i.isValid() ? i.row() + 1 : 0, p.x() * TwipsPerPixel,
                                  p.y() * TwipsPerPixel);
                return true;
            }
            // Shift+click spans a block from the active cell, however the
            // active cell got where it is (the view would span it from the
            // last cell clicked). The active cell stays the block's anchor.
            if (me->button() == Qt::LeftButton && (me->modifiers() & Qt::ShiftModifier) &&
                i.isValid()) {
                m_view->setFocus(Qt::MouseFocusReason);
                m_anchorCol = m_activeCol;
                m_anchorRow = m_activeRow;
                SetSelection(m_activeCol, m_activeRow, i.column() + 1, i.row() + 1);
                syncCurrentIndex();
                spanning = this;
                return true;
            }
            if (i.isValid() &&
                m_model->cell(i.column() + 1, i.row() + 1).format.type == CellTypeCheckBox) {
                if (userMoveTo(i.column() + 1, i.row() + 1) ||
                    (m_activeCol == i.column() + 1 && m_activeRow == i.row() + 1))
                    toggleCheck(m_activeCol, m_activeRow);
            }
        }
        if (watched == m_view->viewport() && spanning == this &&
            (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (event->type() == QEvent::MouseButtonRelease || !(me->buttons() & Qt::LeftButton))
                spanning = nullptr;
            else if (const QModelIndex i = m_view->indexAt(me->position().toPoint()); i.isValid())
                SetSelection(m_anchorCol, m_anchorRow, i.column() + 1, i.row() + 1);
            return true;
        }
        if (event->type() == QEvent::Resize && watched == m_view->viewport() && m_editing)
            placeEditor();
    } catch (const std::exception&) {
        // No error may leave an event handler; the grid stays as it is.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Spread::onFocusChanged(QWidget* old, QWidget* now)
{
    if (!now && m_editing && owns(old)) {
        // A widget of ours that held the keyboard is going away (the line of
        // a list cell that stops taking free text): the edit goes on.
        QTimer::singleShot(0, this, [this] {
            if (m_editing && !QApplication::focusWidget())
                editorWidget()->setFocus();
        });
        return;
    }
    const bool inside = owns(now);
    if (inside == m_hasFocus)
        return;
    if (inside) {
        // The grid the keyboard leaves tells so before this one tells it has
        // it, whichever of the two hears of the change first: what the old
        // grid's lost focus clears must not undo this one's got focus.
        for (QWidget* w = old; w; w = w->parentWidget())
            if (auto* left = qobject_cast<Spread*>(w); left && left != this) {
                left->onFocusChanged(old, now);
                break;
            }
    }
    m_hasFocus = inside;
    m_view->viewport()->update();
    if (inside) {
        emit evGotFocus();
    } else {
        Q_UNUSED(old);
        endEdit(true);
        if (m_editing)
            return; // a refusal told by a message box gave the keys back to its cell
        // The block goes; the view stays where the user scrolled it, its
        // active cell perhaps out of sight.
        if (!m_retainSelBlock) {
            m_hasBlock = false;
            syncCurrentIndex(false);
        }
        emit evLostFocus();
    }
}

} // namespace grid
