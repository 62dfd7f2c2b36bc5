#include "input/DataCombo.h"

#include "entry/Entry.h"
#include "forms/OpenList.h"
#include "forms/TypingLimit.h"
#include "input/InputBoxes.h"

#include "ado/Adodc.h"
#include "grid/Keys.h"
#include "vb/Conversions.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace input {

namespace {
QString textOf(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : QString::fromStdString(vb::CStr(v));
}
} // namespace

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Its open list highlights the entry the box shows, so that Enter on a
    // list just opened keeps what is shown.
    forms::OpenList::of(*this);
    // The length check comes first, so that what is written is the cut text.
    forms::limitTyping(*lineEdit(), 0);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& now) {
        m_edited = now; // told before textChanged: what keys or a paste made
        writeToData();
        emit evChange();
    });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        writeToData();
        emit evClick();
        emit evChange();
    });
    // A text the form or the data put into a combo the user is not in reads
    // from its start.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& now) {
        if (!hasFocus() && !lineEdit()->isModified()) // not what keys typed
            showStart(*lineEdit());
        // An entry the user picks from the list, or that completes what he
        // types, is his input too: it is held to what the field stores. The
        // list keeps offering it whole.
        else if (hasFocus() && !m_loading)
            holdToLimit(now == m_edited ? m_shownCount : 0);
        m_edited.clear();
        m_shownCount = entry::characterCount(lineEdit() ? lineEdit()->text() : now);
    });
}

DataCombo::~DataCombo()
{
    if (m_rowSource)
        m_rowSource->unsubscribe(m_rowListener);
    if (m_dataSource)
        m_dataSource->unsubscribe(m_dataListener);
}

void DataCombo::setRowSource(ado::Adodc* control)
{
    if (m_rowSource)
        m_rowSource->unsubscribe(m_rowListener);
    m_rowSource = control;
    if (m_rowSource)
        m_rowListener = m_rowSource->subscribe([this](const ado::RecordsetChange& c) {
            if (c.kind != ado::RecordsetChange::Moved)
                refillList();
        });
    refillList();
}

void DataCombo::setListField(const std::string& field)
{
    m_listField = field;
    refillList();
}

void DataCombo::setDataSource(ado::Adodc* control)
{
    if (m_dataSource)
        m_dataSource->unsubscribe(m_dataListener);
    m_dataSource = control;
    if (m_dataSource)
        m_dataListener = m_dataSource->subscribe([this](const ado::RecordsetChange& c) {
            if (c.kind == ado::RecordsetChange::Reset || c.kind == ado::RecordsetChange::Moved ||
                c.kind == ado::RecordsetChange::RowAdded)
                readFromData();
        });
    readFromData();
}

void DataCombo::setDataField(const std::string& field)
{
    m_dataField = field;
    readFromData();
}

void DataCombo::setText(const QString& text)
{
    // What the program shows is shown whole, even while the user is in the combo.
    const bool loading = std::exchange(m_loading, true);
    showText(text);
    m_loading = loading;
    if (!m_loading)
        writeToData();
}

void DataCombo::holdToLimit(int before)
{
    QLineEdit* edit = lineEdit();
    const int limit = edit ? forms::typingLimit(*edit) : 0;
    // An entry of the list (picked, or completing what was typed: `before` 0)
    // is held to the limit; a typed edit is held as keys are: a text the program showed longer than the limit
    // (a file written elsewhere) stays whole while an edit does not lengthen it.
    if (limit <= 0 || entry::characterCount(edit->text()) <= std::max(limit, before))
        return;
    // A completion stays offered past the caret, selected, as far as it fits.
    const int caret = std::min(edit->cursorPosition(), edit->selectionStart() >= 0
                                                           ? edit->selectionStart()
                                                           : edit->cursorPosition());
    const QString held = entry::leftCharacters(edit->text(), limit);
    edit->setText(held);
    if (caret < held.size())
        edit->setSelection(int(held.size()), caret - int(held.size()));
    forms::tellCut(*edit, limit);
}

void DataCombo::setMaxTextLength(int n)
{
    if (QLineEdit* edit = lineEdit())
        forms::limitTyping(*edit, n);
}

void DataCombo::setListOnly()
{
    const QString keep = currentText();
    m_loading = true;
    setEditable(false);
    showText(keep);
    m_loading = false;
}

void DataCombo::showText(const QString& text)
{
    QLineEdit* edit = lineEdit();
    if (!edit) {
        setCurrentIndex(findText(text));
        return;
    }
    setEditText(text);
    if (!hasFocus())
        showStart(*edit);
}

void DataCombo::refillList()
{
    const QString keep = currentText();
    m_loading = true;
    clear();
    if (m_rowSource && !m_listField.empty()) {
        const auto rs = m_rowSource->Recordset();
        if (rs && rs->isOpen()) {
            int column = -1;
            for (int f = 0; f < rs->fieldCount(); ++f)
                if (QString::fromStdString(rs->Fields(f).Name())
                        .compare(QString::fromStdString(m_listField), Qt::CaseInsensitive) == 0)
                    column = f;
            if (column >= 0)
                for (long r = 0; r < rs->rowCount(); ++r)
                    addItem(textOf(rs->cell(r, column)));
        }
    }
    showText(keep);
    m_loading = false;
}

void DataCombo::readFromData()
{
    if (!m_dataSource || m_dataField.empty())
        return;
    const auto rs = m_dataSource->Recordset();
    if (QLineEdit* edit = lineEdit()) {
        // A text the number field cannot hold would fail the whole record's
        // update, and with it every other value typed into the record: such
        // a combo takes only what can form a number, and a key or a paste it
        // refuses is told beside it (a pasted text whole or not at all).
        const bool number = storesNumber(*m_dataSource, m_dataField);
        static const char* const Held = "velkanNumberTyping";
        if (number) {
            edit->setProperty(Held, true);
            forms::ruleTyping(*edit, {[](char32_t ch) -> char32_t {
                                          ch = entry::narrowNumberChar(ch);
                                          return (ch >= U'0' && ch <= U'9') || ch == U'.' ||
                                                         ch == U'-' || ch == U'+' || ch == U','
                                                     ? ch
                                                     : 0;
                                      },
                                      [] { return QStringLiteral("数値しか入力できません。"); },
                                      [] { return true; },
                                      {}});
        } else if (edit->property(Held).toBool()) {
            edit->setProperty(Held, false);
            forms::ruleTyping(*edit, {});
        }
        // A text field takes no more than it holds.
        forms::limitToStored(*edit, storedTextSize(*m_dataSource, m_dataField));
    }
    m_loading = true;
    QString text;
    try {
        if (rs && rs->isOpen() && !rs->eof() && !rs->bof())
            text = textOf(rs->Fields(m_dataField).Value());
    } catch (const std::exception&) {
    }
    showText(text);
    m_loading = false;
}

void DataCombo::writeToData()
{
    if (m_loading || !m_dataSource || m_dataField.empty())
        return;
    const auto rs = m_dataSource->Recordset();
    if (!rs || !rs->isOpen() || rs->eof() || rs->bof())
        return;
    const QString t = currentText();
    try {
        rs->Fields(m_dataField).setValue(t.isEmpty() ? vb::Variant::null()
                                                     : vb::Variant(t.toStdString()));
    } catch (const std::exception&) {
        // Reached from the combo's own events: the record keeps its value.
    }
}

void DataCombo::focusInEvent(QFocusEvent* e)
{
    // The field's size is known once its record is open, which may be after
    // the combo was bound: the user types no more than it holds.
    if (QLineEdit* edit = lineEdit(); edit && m_dataSource && !m_dataField.empty())
        forms::limitToStored(*edit, storedTextSize(*m_dataSource, m_dataField));
    QComboBox::focusInEvent(e);
    emit evGotFocus();
}

void DataCombo::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    // Its own list taking the focus leaves the combo still being edited.
    if (e->reason() != Qt::PopupFocusReason && lineEdit())
        showStart(*lineEdit());
    emit evLostFocus();
}

void DataCombo::keyPressEvent(QKeyEvent* e)
{
    int key = grid::keyCodeOf(e);
    const int original = key;
    emit evKeyDown(key, grid::shiftStateOf(e));
    if (key == 0 && original != 0)
        return;
    QComboBox::keyPressEvent(e);
}

} // namespace input
