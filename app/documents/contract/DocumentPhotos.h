#pragma once

// The photo boxes of the job documents: a frame holding a bordered image
// and the buttons "写真取込" and "写真削除", the open dialog for picture
// files, and the removal of a stored photo.

#include <QRect>

#include <string>

class QFrame;
class QPushButton;
class QWidget;
namespace forms {
class CommonDialog;
}
namespace sketch {
class ImageBox;
}

namespace contract {

struct PhotoBox
{
    QFrame* frame = nullptr;
    sketch::ImageBox* image = nullptr;
    QPushButton* take = nullptr;
    QPushButton* remove = nullptr;
};

// Photo box `index` (its controls named fraPicture_i, shpPicture_i,
// imgPicture_i, cmdGetPicture_i, cmdDelPicture_i) in `frame` (pixels), the
// image `imageWidth` by `imageHeight` pixels at the frame's top left and
// the buttons to its right, at its foot.
PhotoBox makePhotoBox(QWidget* parent, int index, QRect frame, int imageWidth, int imageHeight);

// The open dialog for one picture file; false when the user cancels.
bool askPictureFile(forms::CommonDialog& dialog);

// Empties the stored photo and its box; a photo that could not be removed
// is still stored, so it stays shown after "更新に失敗しました". True when
// removed.
bool removePhoto(const char* table, const char* column, long sysId, sketch::ImageBox& image);

} // namespace contract
