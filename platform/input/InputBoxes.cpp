#include "input/InputBoxes.h"
#include "input/TypedDate.h"

#include "forms/TypingLimit.h"

#include "entry/Entry.h"
#include "entry/Rounded.h"

#include "ado/Adodc.h"
#include "forms/EditEnd.h"
#include "forms/MsgBox.h"
#include "forms/NumberRange.h"
#include "grid/BoundSource.h"
#include "grid/Keys.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace input {

// ---------------------------------------------------------------- helpers

namespace {

// The click that gave a box the focus, while the box holds the whole text
// selected: the press (and the drag and release that follow it) go no
// further, so the caret is not put where the mouse fell.
class ClickKeepsSelection : public QObject
{
public:
    static constexpr const char* Name = "clickKeepsSelection";
    explicit ClickKeepsSelection(QLineEdit& box) : QObject(&box), m_box(box)
    {
        setObjectName(QString::fromLatin1(Name));
        box.installEventFilter(this);
    }
    // Armed until the events already under way are delivered: a click that
    // gives the focus delivers its press right after the focus.
    void arm()
    {
        m_armed = true;
        QTimer::singleShot(0, this, [this] { m_armed = false; });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (!std::exchange(m_armed, false) ||
                static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
                return false;
            m_box.selectAll();
            m_swallowing = true;
            return true;
        case QEvent::MouseMove:
            return m_swallowing;
        case QEvent::MouseButtonRelease:
            return std::exchange(m_swallowing, false);
        case QEvent::FocusOut:
            m_armed = m_swallowing = false;
            return false;
        default:
            return false;
        }
    }

private:
    QLineEdit& m_box;
    bool m_armed = false;
    bool m_swallowing = false;
};

} // namespace

void selectWholeText(QLineEdit& box)
{
    box.setSelection(0, int(box.text().size()));
    // The input boxes keep the selection through the focusing click themselves.
    if (qobject_cast<EditBox*>(&box))
        return;
    auto* keeper = static_cast<ClickKeepsSelection*>(box.findChild<QObject*>(
        QString::fromLatin1(ClickKeepsSelection::Name), Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new ClickKeepsSelection(box);
    keeper->arm();
}

void showStart(QLineEdit& box)
{
    box.setCursorPosition(0);
}

std::string lengthMessage(int maxLength)
{
    return forms::lengthMessage(maxLength).toStdString();
}

// ---------------------------------------------------------------- EditBox

EditBox::EditBox(QWidget* parent) : QLineEdit(parent)
{
    // A text the form puts into a box the user is not in reads from its
    // start, as the box shows it once left.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!hasFocus() && !isModified()) // not what keys typed
            showStart(*this);
    });
    // Typing on after a refusal is the correction: the box no longer offers
    // its text whole, nor brings the refused text back.
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_offerWhole = false;
        m_refusedText.clear();
    });
    // A click elsewhere and the program's step before another sheet end the
    // box's edit where every place's ends; the box ends it itself as the
    // keys leave it (focusOutEvent).
    forms::setEditEnder(
        *this,
        [this] {
            if (!hasFocus())
                return forms::EditEnd::Taken; // it shows its value, not a typed text
            return commitTyped();
        },
        false);
}

EditBox::~EditBox()
{
    if (m_control)
        m_control->unsubscribe(m_listener);
}

bool EditBox::setValue(const vb::Variant& v)
{
    const std::optional<vb::Variant> accepted =
        v.isNull() || v.isEmpty() ? std::optional<vb::Variant>(vb::Variant::null()) : accept(v);
    if (!accepted)
        return false;
    const bool changed = !(*accepted == m_value);
    // A value given replaces a refused text; the same value read again
    // from the data (the form storing its record as the box is left) keeps
    // the text before the eyes.
    if (changed || !m_loading)
        m_refusedText.clear();
    m_value = *accepted;
    showValue();
    if (changed && !m_loading) {
        writeToData();
        emit evChange();
    }
    return true;
}

std::optional<vb::Variant> EditBox::accept(const vb::Variant& v) const
{
    return parse(QString::fromStdString(v.isString() ? *v.get<std::string>() : vb::CStr(v)));
}

QString EditBox::editText() const
{
    return m_refusedText.isEmpty() ? editValue(m_value) : m_refusedText;
}

void EditBox::showValue()
{
    setText(hasFocus() ? editText() : formatValue(m_value));
    if (!hasFocus())
        showStart(*this);
}

forms::EditEnd EditBox::commitTyped()
{
    const QString typed = text();
    // Left again as the message left it, the refused text gives way to the
    // value the box kept: told once, it stops no second move.
    if (!m_refusedText.isEmpty() && typed == m_refusedText) {
        m_refusedText.clear();
        showValue();
        return forms::EditEnd::Taken;
    }
    const auto v = parseTyped(typed);
    if (!v) {
        // Refused: the previous value comes back while the refusal is told.
        showValue();
        // Entered again, the box offers its text whole for correction, so
        // the next typing replaces it instead of merging into it.
        m_offerWhole = true;
        const bool byMessage = refused(typed);
        m_keysKept = m_keysKept || byMessage;
        // Refused by a message, the typed text is before the eyes again as
        // the box takes the keys back: the user sees what was wrong.
        if (byMessage)
            m_refusedText = typed;
        // Still in the box, the user types over what it shows.
        if (hasFocus()) {
            showValue();
            selectAll();
        }
        return byMessage ? forms::EditEnd::Refused : forms::EditEnd::Taken;
    }
    const bool changed = !(*v == m_value);
    m_value = *v;
    if (changed) {
        m_offerWhole = false;
        writeToData();
        emit evChange();
    }
    return forms::EditEnd::Taken;
}

void EditBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Back from the box's own menu (or another pop-up): the edit goes on
    // with its text and selection as they were.
    if (e->reason() == Qt::PopupFocusReason)
        return;
    setText(editText());
    // Reached by the keys (Tab, Shift+Tab, a form's Enter handing it on),
    // the box offers its whole text, so the keys typed next replace it; a
    // click puts the caret where it fell.
    const bool byKeys = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
                        e->reason() == Qt::ShortcutFocusReason;
    if ((m_offerWhole || (byKeys && !m_value.isNull())) && !text().isEmpty())
        selectAll();
    else if (!inputMask().isEmpty() && m_value.isNull())
        setCursorPosition(0); // an empty mask is filled from its start
    else if (!inputMask().isEmpty())
        selectAll(); // a filled mask (a date, a time) is typed over whole
    emit evGotFocus();
    m_keepSelectionOnClick = e->reason() == Qt::MouseFocusReason && !text().isEmpty() &&
                             selectedText() == text();
}

bool EditBox::emptyMask() const
{
    const QString shown = text();
    return !inputMask().isEmpty() &&
           std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A click into a mask that holds nothing yet starts it from its start, as
// the focus does: typed digits fill it whole wherever it was clicked.
void EditBox::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    // A box that refused its text and kept the keys offers its value whole
    // to a click too, until the user types on: the click of a user going
    // back to mend it never puts the caret inside the kept value.
    const bool keepWhole = std::exchange(m_keepSelectionOnClick, false) || m_offerWhole;
    if (keepWhole && e->button() == Qt::LeftButton && !text().isEmpty())
        selectAll();
    else if (emptyMask())
        setCursorPosition(0);
}

void EditBox::focusOutEvent(QFocusEvent* e)
{
    m_keepSelectionOnClick = false;
    // Left for a menu or a list of its own, the box is still being edited:
    // a paste from its menu replaces the selection the user made.
    if (e->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    const forms::EditEnd ended = commitTyped();
    QLineEdit::focusOutEvent(e);
    setText(formatValue(m_value));
    showStart(*this);
    emit evLostFocus();
    // A text refused by a message box as the box was left: once the message
    // is closed the keys come back here, its value selected, so the mended
    // value typed next lands in this box and not in the one the user was
    // going to.
    if (ended == forms::EditEnd::Refused && e->reason() != Qt::ActiveWindowFocusReason &&
        isVisible() && isEnabled() && window()->isVisible())
        forms::giveKeysBack(*this);
}

void EditBox::keyPressEvent(QKeyEvent* e)
{
    // A form's Enter may move the focus on first: the box refuses its text
    // as it is left, and takes the keys back.
    m_keysKept = false;
    int key = grid::keyCodeOf(e);
    const int original = key;
    emit evKeyDown(key, grid::shiftStateOf(e));
    if (key == 0 && original != 0)
        return;
    if (original == grid::KeyReturn) {
        // Ended where every place's edit ends: refused, the keys stay here.
        // Refused already as the Enter handler moved the focus on, the text
        // it refused is shown, not left again.
        if (!m_keysKept)
            forms::endEdit(this);
        // An Enter handler may have moved the cursor on: the box left
        // shows its value formatted.
        showValue();
        // Refused, the box offers its kept value whole to the next keys.
        if (m_offerWhole && hasFocus())
            selectAll();
        // Refused by a message box, here or as the Enter handler moved the
        // focus on: Enter goes no further, and the box takes the mended value.
        if (m_keysKept) {
            e->accept();
            return;
        }
    }
    // A mask takes only its digits and separators. A letter typed over a
    // selected date would take the selection away before the mask refuses
    // it, emptying the box: the key goes nowhere, the value stays. A key
    // with Ctrl or Alt is a command (a paste), whatever its text.
    const QString typed = e->text();
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!inputMask().isEmpty() && !command && !typed.isEmpty() &&
        std::none_of(typed.begin(), typed.end(), [this](QChar c) {
            return c.isNumber() || !c.isPrint() || inputMask().contains(c);
        })) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void EditBox::setDataSource(ado::Adodc* control)
{
    if (m_control)
        m_control->unsubscribe(m_listener);
    m_control = control;
    if (m_control)
        m_listener = m_control->subscribe([this](const ado::RecordsetChange& c) {
            if (c.kind == ado::RecordsetChange::Reset || c.kind == ado::RecordsetChange::Moved ||
                c.kind == ado::RecordsetChange::RowAdded)
                readFromData();
        });
    readFromData();
}

void EditBox::setDataField(const std::string& field)
{
    m_field = field;
    readFromData();
}

bool storesNumber(const ado::Adodc& control, const std::string& field)
{
    const auto rs = control.Recordset();
    if (!rs || !rs->isOpen() || field.empty())
        return false;
    try {
        return grid::isNumberType(rs->Fields(field).Type());
    } catch (const std::exception&) {
        return false;
    }
}

int storedTextSize(const ado::Adodc& control, const std::string& field)
{
    const auto rs = control.Recordset();
    if (!rs || !rs->isOpen() || field.empty())
        return 0;
    try {
        return rs->Fields(field).TextSize();
    } catch (const std::exception&) {
        return 0;
    }
}

void EditBox::readFromData()
{
    if (!m_control || m_field.empty())
        return;
    // A text box takes no more than its field holds.
    if (qobject_cast<TextBox*>(this))
        forms::limitToStored(*this, storedTextSize(*m_control, m_field));
    const auto rs = m_control->Recordset();
    vb::Variant v = vb::Variant::null();
    try {
        if (rs && rs->isOpen() && !rs->eof() && !rs->bof())
            v = rs->Fields(m_field).Value();
    } catch (const std::exception&) {
        v = vb::Variant::null(); // a field the record does not have shows nothing
    }
    m_loading = true;
    if (!setValue(v)) {
        // A stored value the box cannot show is shown as it is, never lost.
        m_value = v;
        setText(QString::fromStdString(v.isNull() ? std::string() : vb::CStr(v)));
        if (!hasFocus())
            showStart(*this);
    }
    m_loading = false;
}

void EditBox::writeToData()
{
    if (!m_control || m_field.empty())
        return;
    const auto rs = m_control->Recordset();
    if (!rs || !rs->isOpen() || rs->eof() || rs->bof())
        return;
    try {
        rs->Fields(m_field).setValue(m_value);
    } catch (const std::exception&) {
        // Reached from the box's own events: a record that refuses the value
        // keeps its old one, as the box's next write will find.
    }
}

// ---------------------------------------------------------------- NumberBox

NumberBox::NumberBox(QWidget* parent) : EditBox(parent)
{
    setAlignment(Qt::AlignRight);
    // Keys typed are read when the box is left; the box's own menu pastes
    // as the paste key does.
    forms::ruleTyping(*this, {[](char32_t ch) { return ch; }, {}, {}, [this] { pasteWhole(); }});
}

void NumberBox::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) && !isReadOnly()) {
        pasteWhole();
        return;
    }
    EditBox::keyPressEvent(e);
}

void NumberBox::pasteWhole()
{
    // Inserted at the caret as the same keys typed are: the box takes the
    // text it makes, or refuses it whole, as it is left.
    const QString piece = QGuiApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    if (!piece.isEmpty())
        insert(piece);
}

void NumberBox::setDisplayFormat(const std::string& pattern)
{
    m_format = pattern;
    showValue();
}

void NumberBox::setInputFormat(const std::string& pattern)
{
    m_inputFormat = pattern;
    m_inputDecimals = forms::patternDecimals(pattern);
    if (!m_rangeGiven) {
        const double bound = forms::patternBound(pattern);
        m_min = -bound;
        m_max = bound;
    }
}

void NumberBox::setRange(double minValue, double maxValue)
{
    m_rangeGiven = true;
    m_min = minValue;
    m_max = maxValue;
}

std::optional<vb::Variant> NumberBox::parse(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return vb::Variant::null();
    // Digits, sign and point typed with the input method on read as the
    // number they stand for, as in the grids.
    const auto d = vb::parseNumber(grid::narrowNumberText(text.trimmed()).toStdString());
    if (!d || *d < m_min || *d > m_max)
        return std::nullopt;
    return vb::Variant(*d);
}

entry::Rule NumberBox::entryRule() const
{
    entry::Rule rule;
    rule.kind = entry::Kind::Number;
    rule.min = m_min;
    rule.max = m_max;
    rule.decimals = m_inputDecimals;
    // What is stored is what the box shows: a number is kept with the
    // decimals of its display format.
    const int shown = m_format.empty() ? -1 : forms::patternDecimals(m_format);
    rule.shownDecimals = shown >= 0 && (m_inputDecimals < 0 || shown < m_inputDecimals) ? shown : -1;
    return rule;
}

std::optional<vb::Variant> NumberBox::parseTyped(const QString& text) const
{
    // What the box shows of its value is taken back as it is, whatever its
    // decimals: only what the user typed keeps to the input format.
    if (text == editValue(Value()))
        return Value();
    m_verdict = entry::admit(entryRule(), text);
    if (!m_verdict.taken())
        return std::nullopt;
    // Taken rounded to the decimals the box shows: said beside the box as a
    // refused key is, once the focus has gone where the box was left for
    // (the focus arriving closes a tip shown before).
    if (const QString told = entry::roundedLine(entryRule(), text, m_verdict); !told.isEmpty()) {
        auto* box = const_cast<NumberBox*>(this);
        QMetaObject::invokeMethod(box, [box, told] { forms::tellBeside(*box, told); },
                                  Qt::QueuedConnection);
    }
    if (!m_verdict.number)
        return vb::Variant::null();
    return vb::Variant(*m_verdict.number);
}

bool NumberBox::refused(const QString&)
{
    // The old value comes back either way; the user is told which rule the
    // typed text broke, so a reading is not lost without a word. Where the
    // words are fixed, the cause follows on a second line.
    const entry::Rule rule = entryRule();
    switch (m_verdict.cause) {
    case entry::Cause::NotANumber:
        forms::MsgBox(NotANumberMessage, forms::vbExclamation, NotANumberTitle);
        break;
    case entry::Cause::Range:
        forms::tellOutOfRange(m_min, m_max);
        break;
    default:
        forms::MsgBox(rangeMessage() + "\r\n" + entry::causeLine(rule, m_verdict).toStdString(),
                      forms::vbExclamation, forms::NumberCheckTitle);
        break;
    }
    return true;
}

std::string NumberBox::rangeMessage() const
{
    return forms::rangeMessage(m_min, m_max);
}

QString NumberBox::formatValue(const vb::Variant& v) const
{
    if (v.isNull())
        return {};
    return QString::fromStdString(vb::Format(v, m_format));
}

QString NumberBox::editValue(const vb::Variant& v) const
{
    return v.isNull() ? QString() : QString::fromStdString(vb::CStr(v));
}

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(QWidget* parent) : EditBox(parent) {}

std::optional<vb::Variant> TextBox::parse(const QString& text) const
{
    if (text.isEmpty())
        return vb::Variant::null();
    if (maxLength() > 0 && text.size() > maxLength())
        return std::nullopt;
    return vb::Variant(text.toStdString());
}

QString TextBox::formatValue(const vb::Variant& v) const
{
    return v.isNull() ? QString() : QString::fromStdString(vb::CStr(v));
}

// ---------------------------------------------------------------- DateBox

DateBox::DateBox(QWidget* parent) : EditBox(parent)
{
    setInputMask(QStringLiteral("9999/99/99;_"));
}

std::optional<vb::Variant> DateBox::parse(const QString& text) const
{
    // The mask's blanks are no part of what was typed ("2026/2_/3_").
    const QString t = QString(text).remove('_').trimmed();
    if (QString(t).remove('/').trimmed().isEmpty())
        return vb::Variant::null(); // the empty mask
    const TypedDate read = readTypedDate(t.toStdString());
    if (read.kind != TypedDate::Kind::Day)
        return std::nullopt;
    return vb::Variant(read.day);
}

std::string dateFault(int year, int month, int day)
{
    if (month < 1 || month > 12)
        return "（" + std::to_string(month) + "月という月はありません）";
    if (!vb::makeDate(year, month, day))
        return "（" + std::to_string(year) + "年" + std::to_string(month) + "月" +
               std::to_string(day) + "日という日はありません）";
    return {};
}

std::string dateFormFault()
{
    return "（年月日を2026/04/01 か 20260401 の形で入力してください）";
}

bool DateBox::refused(const QString& text)
{
    // The old value is back; the second line says what was wrong with the typed one.
    static const QRegularExpression parts(
        QStringLiteral("^(\\d{4})/?(\\d{1,2})/?(\\d{1,2})$"));
    std::string fault = dateFormFault();
    if (const auto m = parts.match(QString(text).remove('_').trimmed()); m.hasMatch())
        if (std::string f = dateFault(m.captured(1).toInt(), m.captured(2).toInt(),
                                      m.captured(3).toInt());
            !f.empty())
            fault = f;
    forms::MsgBox(std::string(NotADateMessage) + "\r\n" + fault, forms::vbExclamation,
                  NotADateTitle);
    return true;
}

std::optional<vb::Variant> DateBox::accept(const vb::Variant& v) const
{
    if (v.kind() == vb::VarKind::Date) {
        const vb::DateParts d = vb::dateParts(*v.get<vb::Date>());
        return vb::Variant(*vb::makeDate(d.year, d.month, d.day)); // the date without its time
    }
    return EditBox::accept(v);
}

QString DateBox::formatValue(const vb::Variant& v) const
{
    return v.isNull() ? QString() : QString::fromStdString(vb::Format(v, "yyyy/mm/dd"));
}

// ---------------------------------------------------------------- TimeBox

TimeBox::TimeBox(QWidget* parent) : EditBox(parent)
{
    setInputMask(QStringLiteral("99:99;_"));
}

std::optional<vb::Variant> TimeBox::parse(const QString& text) const
{
    const QString t = text.trimmed();
    if (QString(t).remove(':').remove('_').trimmed().isEmpty())
        return vb::Variant::null(); // the empty mask
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):?(\\d{2})$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt(), n = m.captured(2).toInt();
    if (h > 23 || n > 59)
        return std::nullopt;
    return vb::Variant(vb::TimeSerial(h, n, 0));
}

bool TimeBox::refused(const QString& /*text*/)
{
    // Told as a date box tells a date that does not exist: by a message the
    // user closes, the box keeping the keys with the typed time selected.
    forms::MsgBox(NotATimeMessage, forms::vbExclamation, NotATimeTitle);
    return true;
}

std::optional<vb::Variant> TimeBox::accept(const vb::Variant& v) const
{
    if (v.kind() == vb::VarKind::Date) {
        const vb::DateParts d = vb::dateParts(*v.get<vb::Date>());
        return vb::Variant(vb::TimeSerial(d.hour, d.minute, 0));
    }
    return EditBox::accept(v);
}

QString TimeBox::formatValue(const vb::Variant& v) const
{
    return v.isNull() ? QString() : QString::fromStdString(vb::Format(v, "hh:nn"));
}

} // namespace input
