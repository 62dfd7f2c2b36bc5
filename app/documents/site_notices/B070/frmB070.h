#pragma once

// The entry form of the notice of the posted builder-licence sign: the
// submission date and the supervisor, the own company and the job shown
// only, and two photo boxes. Photos are stored the moment they are taken
// in or removed; the second box appears once the first holds a photo, and
// the first photo cannot be removed while the second is stored.

#include "ado/Adodc.h"
#include "documents/contract/DocumentFormFrame.h"
#include "forms/CommonDialog.h"

#include <array>

class QPushButton;
namespace sketch {
class ImageBox;
}

class frmB070 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB070(QWidget* parent = nullptr);
    ~frmB070() override;

    sketch::ImageBox* picture(int index) const { return imgPicture[index]; }

    void cmdGetPicture_Click(int index);
    void cmdDelPicture_Click(int index);
    void imgPicture_OLEDragDrop(int index, const QString& path);

protected:
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;

private:
    void takePicture(int index, const std::string& path);
    // Box 1 shows once a photo is stored; photo 1 stays while photo 2 does.
    void msShowPhotoState();

    QLineEdit* txtTeisyutu = nullptr;
    QLineEdit* txtKantoku = nullptr;
    MasterBoxes mJobBoxes;
    MasterBoxes mOwnBoxes;
    std::array<QFrame*, 2> fraPicture{};
    std::array<sketch::ImageBox*, 2> imgPicture{};
    std::array<QPushButton*, 2> cmdDelPicture{};
    std::array<bool, 2> mStored{};
    forms::CommonDialog cdlOpen;

    ado::Adodc adoKouji;
    ado::Adodc adoKaisya;
};
