#pragma once

// The input boxes of the entry forms: number, text, date and time boxes over
// QLineEdit. Each holds a Value that is Null while the box is empty, shows a
// display format while it does not have the focus and the bare value while it
// is edited, refuses what its type or range does not allow (the box keeps its
// previous value), and can be bound to a field of a data control's current
// record: the field's value is shown when the record changes, and an edited
// value is put into the record (stored when the data control updates it).

#include "forms/EditEnd.h"
#include "entry/Entry.h"
#include "vb/Variant.h"

#include <QLineEdit>

#include <optional>
#include <string>

namespace ado {
class Adodc;
}

namespace input {

// Selects the whole text of `box`, as a form does when a box gets the focus
// so that what is typed replaces the value. When the focus comes from a
// click, that click keeps the whole text selected instead of putting the
// caret where the mouse fell. Call it while the box takes the focus.
void selectWholeText(QLineEdit& box);

// Scrolls `box` back to the start of its text, as a box the user has left
// shows it: a value longer than the box reads from its first character, not
// its last. Every input box and data combo does so when left, whatever way
// its text came in.
void showStart(QLineEdit& box);

// The words that name a box's length limit (forms::lengthMessage).
std::string lengthMessage(int maxLength);

// Whether `field` of the control's recordset holds numbers: a list bound to
// it takes only what forms a number.
bool storesNumber(const ado::Adodc& control, const std::string& field);
// The characters `field` of the control's recordset holds when it is a
// text field of a given size; 0 otherwise (a number, a memo, no recordset).
int storedTextSize(const ado::Adodc& control, const std::string& field);

class EditBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit EditBox(QWidget* parent = nullptr);
    ~EditBox() override;

    // Null when the box is empty.
    vb::Variant Value() const { return m_value; }
    // A value the box cannot hold is refused with false; the box is unchanged.
    bool setValue(const vb::Variant& v);

    // Binding to a field of the data control's current record.
    void setDataSource(ado::Adodc* control);
    ado::Adodc* DataSource() const { return m_control; }
    void setDataField(const std::string& field);
    const std::string& DataField() const { return m_field; }
    void readFromData();

signals:
    void evChange();
    void evGotFocus();
    void evLostFocus();
    void evKeyDown(int& keyCode, int shift);

protected:
    // The value a typed text stands for: Null for an empty text, nothing when
    // the text is not acceptable.
    virtual std::optional<vb::Variant> parse(const QString& text) const = 0;
    // The value a text the user typed stands for; a box may take less from
    // the keyboard than from the program.
    virtual std::optional<vb::Variant> parseTyped(const QString& text) const { return parse(text); }
    // A value given by the program or the data; by default read as its text.
    virtual std::optional<vb::Variant> accept(const vb::Variant& v) const;
    virtual QString formatValue(const vb::Variant& v) const = 0;
    virtual QString editValue(const vb::Variant& v) const { return formatValue(v); }
    // Tells the user why a typed text was refused; the box shows its value
    // again first. True when it is told by a message the user closes: the
    // refusal stops whatever move left the box, and the box keeps the keys.
    virtual bool refused(const QString& /*text*/) { return false; }

    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void showValue();

private:
    bool emptyMask() const;
    // What the box shows while it has the keys: a text a message refused,
    // else its value as typed.
    QString editText() const;
    // Ends the edit: Refused when the typed text is refused by a message
    // (the keys stay here); a text refused by a word beside the box lets
    // the move go on.
    forms::EditEnd commitTyped();
    // The last commit was refused by a message: a key's own steps ask it.
    bool m_keysKept = false;
    // The click that gave the focus keeps a whole-text selection the form
    // made on the focus, so what is typed next replaces the value.
    bool m_keepSelectionOnClick = false;
    // A refused text: the box offers its value whole (selected) whenever it
    // is entered, until the user types on or a value is taken.
    bool m_offerWhole = false;
    // The text a message refused, shown (selected) while the box has the
    // keys back, until the user types on or a value is taken.
    QString m_refusedText;
    void writeToData();

    vb::Variant m_value = vb::Variant::null();
    ado::Adodc* m_control = nullptr;
    std::string m_field;
    int m_listener = 0;
    bool m_loading = false;
};

class NumberBox : public EditBox
{
    Q_OBJECT
public:
    explicit NumberBox(QWidget* parent = nullptr);
    // What the box says of a typed text that is no number (its value stays).
    static constexpr const char* NotANumberMessage = "数値を入力してください。";
    static constexpr const char* NotANumberTitle = "数値チェック";
    // What it says of a number outside its range, under the same title.
    std::string rangeMessage() const;
    // Display format in the program's number patterns ("##0.000").
    void setDisplayFormat(const std::string& pattern);
    // Input format in the same patterns ("#####.###"): the digits a typed
    // number may have. A typed number with more decimals is refused, told
    // as such under the range message; a box given no range of its own
    // takes up to what the format holds (±99999.999 here). A number is
    // stored with the decimals the display format shows.
    void setInputFormat(const std::string& pattern);
    const std::string& InputFormat() const { return m_inputFormat; }
    const std::string& DisplayFormat() const { return m_format; }
    void setRange(double minValue, double maxValue);
    double MinValue() const { return m_min; }
    double MaxValue() const { return m_max; }

protected:
    std::optional<vb::Variant> parse(const QString& text) const override;
    std::optional<vb::Variant> parseTyped(const QString& text) const override;
    QString formatValue(const vb::Variant& v) const override;
    QString editValue(const vb::Variant& v) const override;
    bool refused(const QString& text) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // A paste inserts its first line at the caret, as the same keys typed:
    // "T-14" is refused whole as the box is left, its digits never make
    // another number.
    void pasteWhole();
    // The way in of a typed number: range, decimals, and the decimals shown.
    entry::Rule entryRule() const;
    mutable entry::Verdict m_verdict; // of the last typed text
    std::string m_format;
    std::string m_inputFormat;
    int m_inputDecimals = -1; // -1: any
    bool m_rangeGiven = false;
    double m_min = -1e15;
    double m_max = 1e15;
};

class TextBox : public EditBox
{
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

protected:
    std::optional<vb::Variant> parse(const QString& text) const override;
    QString formatValue(const vb::Variant& v) const override;
};

// What is wrong with the date year/month/day typed, as the line under the
// date-error message: "（13月という月はありません）", "（2026年2月30日という日は
// ありません）"; "" when the date exists.
std::string dateFault(int year, int month, int day);
// The same line for a text that is not a date in any form the box reads.
std::string dateFormFault();

// Dates typed into the mask "____/__/__" and shown as "yyyy/mm/dd".
class DateBox : public EditBox
{
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    // What the box says of a typed text that is no date (its value stays).
    static constexpr const char* NotADateMessage =
        "日付入力に誤りがあります。半角英数字にて正しい値を入力してください。";
    static constexpr const char* NotADateTitle = "日付変換エラー";

protected:
    bool refused(const QString& text) override;
    std::optional<vb::Variant> accept(const vb::Variant& v) const override;
    std::optional<vb::Variant> parse(const QString& text) const override;
    QString formatValue(const vb::Variant& v) const override;
};

// Times typed into the mask "__:__" and shown as "hh:nn".
class TimeBox : public EditBox
{
    Q_OBJECT
public:
    explicit TimeBox(QWidget* parent = nullptr);
    // What the box says of a typed time that does not exist (its value stays).
    static constexpr const char* NotATimeMessage = "00:00～23:59の範囲で入力してください。";
    static constexpr const char* NotATimeTitle = "時刻チェック";

protected:
    bool refused(const QString& text) override;
    std::optional<vb::Variant> accept(const vb::Variant& v) const override;
    std::optional<vb::Variant> parse(const QString& text) const override;
    QString formatValue(const vb::Variant& v) const override;
};

} // namespace input
