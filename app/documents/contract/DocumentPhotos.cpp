/*
 * Builds the widgets of one photo slot on a form, asks the user for a picture file, and clears a
 * stored photo. The slot's buttons are only created here, with no signals connected. Removal
 * changes the record first and the screen second, so the two stay in step when the update fails.
 */
#include "documents/contract/DocumentPhotos.h"

#include "forms/CommonDialog.h"
#include "forms/MsgBox.h"
#include "sketch/ImageBox.h"
#include "sketch/Mod_Picture.h"
#include "vb/Error.h"

#include <QFrame>
#include <QPushButton>

namespace contract {

PhotoBox makePhotoBox(QWidget* parent, int index, QRect rect, int imageWidth, int imageHeight)
{
    // Qt parents own every widget made here, so the returned box holds plain pointers that die
    // with `parent`.
    PhotoBox box;
    box.frame = new QFrame(parent);
    box.frame->setObjectName(QStringLiteral("fraPicture_%1").arg(index));
    box.frame->setGeometry(rect);
    auto* shp = new QFrame(box.frame);
    shp->setObjectName(QStringLiteral("shpPicture_%1").arg(index));
    shp->setFrameShape(QFrame::Box);
    shp->setGeometry(0, 0, imageWidth, imageHeight);
    box.image = new sketch::ImageBox(box.frame);
    box.image->setObjectName(QStringLiteral("imgPicture_%1").arg(index));
    // Inset by 2 pixels on each side so the border drawn by the sibling frame stays visible.
    box.image->setGeometry(2, 2, imageWidth - 4, imageHeight - 4);
    const int buttonWidth = 100, buttonHeight = 30;
    box.take = new QPushButton(QStringLiteral("写真取込"), box.frame);
    box.take->setObjectName(QStringLiteral("cmdGetPicture_%1").arg(index));
    box.remove = new QPushButton(QStringLiteral("写真削除"), box.frame);
    box.remove->setObjectName(QStringLiteral("cmdDelPicture_%1").arg(index));
    // An image 320 wide needs a rect at least 433 wide (320 + 13 + 100) for this branch.
    if (imageWidth + 13 + buttonWidth <= rect.width()) {
        // Beside the photo's lower end.
        box.take->setGeometry(imageWidth + 13, imageHeight - 2 * buttonHeight - 27, buttonWidth,
                              buttonHeight);
        box.remove->setGeometry(imageWidth + 13, imageHeight - buttonHeight - 13, buttonWidth,
                                buttonHeight);
    } else {
        // A frame with no room beside the photo has them side by side under it.
        box.take->setGeometry(0, imageHeight + 8, buttonWidth, buttonHeight);
        box.remove->setGeometry(buttonWidth + 8, imageHeight + 8, buttonWidth, buttonHeight);
    }
    return box;
}

bool askPictureFile(forms::CommonDialog& dialog)
{
    return Mod_Picture::choosePictureFile(dialog).has_value();
}

bool removePhoto(const char* table, const char* column, long sysId, sketch::ImageBox& image)
{
    // A nonzero status leaves the shown picture untouched, since the record may still hold it.
    if (Mod_Picture::gfClearPicture(table, column, sysId) != 0) {
        forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
        return false;
    }
    image.setPicture({});
    return true;
}

} // namespace contract
