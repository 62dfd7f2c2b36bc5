#pragma once

// The data-bound combo box: its list comes from one data control (RowSource,
// the ListField of every row) and its text is bound to a field (DataField) of
// another data control's current record (DataSource). Typing or choosing an
// item puts the text into that record; the record is stored when its data
// control updates it.

#include <QComboBox>

#include <string>

namespace ado {
class Adodc;
}

namespace input {

class DataCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit DataCombo(QWidget* parent = nullptr);
    ~DataCombo() override;

    void setRowSource(ado::Adodc* control);
    ado::Adodc* RowSource() const { return m_rowSource; }
    void setListField(const std::string& field);
    const std::string& ListField() const { return m_listField; }
    void setBoundColumn(const std::string& field) { m_boundColumn = field; }
    const std::string& BoundColumn() const { return m_boundColumn; }
    void setDataSource(ado::Adodc* control);
    ado::Adodc* DataSource() const { return m_dataSource; }
    void setDataField(const std::string& field);
    const std::string& DataField() const { return m_dataField; }

    QString Text() const { return currentText(); }
    void setText(const QString& text);
    // The most characters the user may type (0: no limit).
    void setMaxTextLength(int n);
    // The text is one of the list's entries only: the user picks one with
    // the list or with keys, and types none. A stored text the list lacks
    // shows no entry chosen and stays stored until one is picked.
    void setListOnly();

    void refillList();
    void readFromData();

signals:
    void evChange();
    void evClick();
    void evGotFocus();
    void evLostFocus();
    void evKeyDown(int& keyCode, int shift);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void writeToData();
    // Cuts a text longer than the combo takes, with a word.
    void holdToLimit(int before);
    // Shows `text`: as the typed text, or as the chosen entry of a list only.
    void showText(const QString& text);

    ado::Adodc* m_rowSource = nullptr;
    ado::Adodc* m_dataSource = nullptr;
    int m_rowListener = 0;
    int m_dataListener = 0;
    std::string m_listField;
    std::string m_boundColumn;
    std::string m_dataField;
    bool m_loading = false;
    int m_shownCount = 0; // characters shown before the latest change
    QString m_edited;     // the text the user's latest edit made
};

} // namespace input
