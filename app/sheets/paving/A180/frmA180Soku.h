#pragma once

// The station-range dialog of the A180 entry form ("測点設定"): a first and
// a last station number. Closing it otherwise than by OK is キャンセル.

#include "core/SheetKey.h"

#include <QDialog>

namespace input {
class NumberBox;
}
class QPushButton;

class frmA180Soku : public QDialog
{
    Q_OBJECT
public:
    explicit frmA180Soku(QWidget* parent = nullptr);

    // Opens the dialog modally from its design state; the results are then
    // in glngSokuStart and glngSokuEnd.
    void showModal();
    // Keeps the sheet key and shows the dialog without waiting; 0.
    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo);

    void cmdOK_Click();
    void cmdCancel_Click();

    // -1 and -1 after キャンセル.
    static long glngSokuStart;
    static long glngSokuEnd;

protected:
    void reject() override;

private:
    SheetKey mtypSheetKey;
    input::NumberBox* numSoku[2] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
