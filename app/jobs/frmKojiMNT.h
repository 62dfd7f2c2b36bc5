#pragma once

// The job-information form: the open job's row of T工事 in a one-column
// grid of 22 fields, written back with one UPDATE in one transaction.

#include <QDialog>

class QGroupBox;
class QPushButton;
namespace grid {
class Spread;
}

class frmKojiMNT : public QDialog
{
public:
    explicit frmKojiMNT(QWidget* owner = nullptr);

    // Edit mode when `ablnFlag` is True, new mode otherwise; shows the form
    // modally unless its row cannot be read. Always 0.
    long gfFromShow(bool ablnFlag);
    // Everything gfFromShow does before it shows the form; False when the
    // row could not be read (the messages have been shown).
    bool prepare(bool ablnFlag);

    grid::Spread* sprBody;
    QPushButton* cmd_Ok;
    QPushButton* cmd_Clear;
    QGroupBox* fraBody;
    QGroupBox* fraButtons;

    void cmd_Ok_Click();
    void cmd_Clear_Click();

private:
    bool load();
    void colourRow(long row);
    void sprBody_Change(long col, long row);
    void sprBody_KeyDown(int& keyCode, int shift);
    void setImeByRow(long row);
};
