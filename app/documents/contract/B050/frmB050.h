#pragma once

// The entry form of the posted system-diagram photos: two photos, each
// taken in from a picture file (by the file dialog or by dropping a file on
// it) or removed. Every take-in and removal is stored at once; closing the
// form writes nothing.

#include "documents/contract/DocumentFormFrame.h"
#include "forms/CommonDialog.h"

#include <array>

class QPushButton;
namespace sketch {
class ImageBox;
}

class frmB050 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB050(QWidget* parent = nullptr);
    ~frmB050() override;

    sketch::ImageBox* picture(int index) const { return imgPicture[index]; }

    void cmdGetPicture_Click(int index);
    void cmdDelPicture_Click(int index);
    void imgPicture_OLEDragDrop(int index, const QString& path);

protected:
    long mfLoadData() override;
    bool savesOnClose() const override { return false; }

private:
    std::array<QFrame*, 2> fraPicture{};
    std::array<sketch::ImageBox*, 2> imgPicture{};
    std::array<QPushButton*, 2> cmdGetPicture{};
    std::array<QPushButton*, 2> cmdDelPicture{};
    forms::CommonDialog cdlOpen;
};
