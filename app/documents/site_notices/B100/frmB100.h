#pragma once

// The entry form of the monthly safety-training report: the month, the
// submission date, the supervisor, the engineer kind, the training day and
// times with their duration, the content and one photo, stored the moment
// it is taken in or removed; the job and the own company shown only.

#include "ado/Adodc.h"
#include "documents/contract/DocumentFormFrame.h"
#include "forms/CommonDialog.h"

class QComboBox;
class QPlainTextEdit;
namespace input {
class TimeBox;
}
namespace sketch {
class ImageBox;
}

class frmB100 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB100(QWidget* parent = nullptr);
    ~frmB100() override;

    sketch::ImageBox* picture() const { return imgPicture; }

    void cmdGetPicture_Click();
    void cmdDelPicture_Click();
    void imgPicture_OLEDragDrop(const QString& path);

    // The duration "（ h時間mm分）" of two times; the blank form when one is
    // missing.
    static QString durationText(const vb::Variant& start, const vb::Variant& end, bool padMinutes);

protected:
    long mfInitForm();
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;

private:
    // The duration in lblJikan, red when the start lies after the end.
    void msShowJikan();
    bool startAfterEnd() const;

    QComboBox* cboMM = nullptr;
    QLineEdit* txtTeisyutu = nullptr;
    QLineEdit* txtKantoku = nullptr;
    QLineEdit* txtGijyutusyurui = nullptr;
    QLineEdit* txtJissibi = nullptr;
    input::TimeBox* timeStart = nullptr;
    input::TimeBox* timeEnd = nullptr;
    QLabel* lblJikan = nullptr;
    QPlainTextEdit* txtNaiyou = nullptr;
    sketch::ImageBox* imgPicture = nullptr;
    MasterBoxes mJobBoxes;
    MasterBoxes mOwnBoxes;
    forms::CommonDialog cdlOpen;

    ado::Adodc adoKouji;
    ado::Adodc adoKaisya;
};
