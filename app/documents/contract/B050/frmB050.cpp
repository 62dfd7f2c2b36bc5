/*
 * Shows the two photos of one sheet and passes each user action on to the shared photo services.
 * Buttons and drops arrive with the box's index, and the handler turns that index into a column of
 * TK施工掲示 for the current 管理番号. Loading goes through the same column mapping.
 */
#include "documents/contract/B050/frmB050.h"

#include "documents/contract/B050/modB050.h"
#include "documents/contract/DocumentPhotos.h"
#include "sketch/ImageBox.h"
#include "sketch/Mod_Picture.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

frmB050::frmB050(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB050");
    setWindowTitle(QStringLiteral("施工体系図掲示状況"));
    titleLabel(QStringLiteral("施 工 体 系 図 掲 示 状 況"), px(2700), px(360), px(4800), 16,
               true);
    // One line over the box that frames "別　添".
    caption(this, "Label26", QStringLiteral("施 工 体 制 台 帳"), px(480), px(150), px(2200))
        ->resize(px(2200), px(420) - px(150));
    caption(this, "Label1", QStringLiteral("別　添"), px(480), px(480), px(1000));
    caption(this, "Label2", QStringLiteral("（施工体系図の掲示状況を示す写真を添付のこと）"),
            px(2100), px(1080), px(6000));
    // The frame is created after the captions and would lie on top of them, so it is lowered
    // behind its siblings.
    auto* shape1 = new QFrame(this);
    shape1->setObjectName("Shape1");
    shape1->setFrameShape(QFrame::Box);
    shape1->setGeometry(px(360), px(420), px(1260), px(390));
    shape1->lower();

    // The second box starts 5300 below the first; with a height of 5100 that leaves a gap of 200
    // between them. It ends at 11900, above the footer at 12300.
    for (int i = 0; i < 2; ++i) {
        const contract::PhotoBox box = contract::makePhotoBox(
            this, i, QRect(px(480), px(1500) + i * px(5300), px(9300), px(5100)), px(7500),
            px(5100));
        auto* img = box.image;
        auto* get = box.take;
        auto* del = box.remove;
        fraPicture[i] = box.frame;
        imgPicture[i] = img;
        cmdGetPicture[i] = get;
        cmdDelPicture[i] = del;
        // The index is captured by value because the handlers run long after the loop variable is
        // gone.
        connect(get, &QPushButton::clicked, this, [this, i] { guard([&] { cmdGetPicture_Click(i); }); });
        connect(del, &QPushButton::clicked, this, [this, i] { guard([&] { cmdDelPicture_Click(i); }); });
        connect(img, &sketch::ImageBox::OLEDragDrop, this,
                [this, i](const QString& path) { guard([&] { imgPicture_OLEDragDrop(i, path); }); });
    }

    makeFooter(12300, 9800);
    setMinimumSize(px(10100), px(12300) + fraFood->height() + 4);
    resize(minimumSize());
}

frmB050::~frmB050() = default;

long frmB050::mfLoadData()
{
    // A photo that is missing or cannot be read leaves its box empty.
    for (int i = 0; i < 2; ++i) {
        // The box is emptied first, so that a photo of the sheet shown before does not stay when
        // this one has none.
        imgPicture[i]->setPicture({});
        Mod_Picture::gfLoadPicture(modB050::kTable, modB050::photoColumn(i + 1),
                                   mtypSheetKey.管理番号, *imgPicture[i]);
    }
    return 0;
}

void frmB050::cmdGetPicture_Click(int index)
{
    if (!contract::askPictureFile(cdlOpen))
        return;
    // The boxes count from 0, the photo columns from 1. photoColumn gives 写真2 for anything but 1,
    // so leaving out the + 1 would swap the two photos without an error.
    Mod_Picture::gfTakePicture(modB050::kTable, modB050::photoColumn(index + 1),
                               mtypSheetKey.管理番号, cdlOpen.FileName, *imgPicture[index]);
}

void frmB050::cmdDelPicture_Click(int index)
{
    contract::removePhoto(modB050::kTable, modB050::photoColumn(index + 1), mtypSheetKey.管理番号,
                          *imgPicture[index]);
}

// Takes the dropped file the same way as a file from the dialog. A blank path is ignored;
// otherwise the path is passed on as it came, untrimmed.
void frmB050::imgPicture_OLEDragDrop(int index, const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    Mod_Picture::gfTakePicture(modB050::kTable, modB050::photoColumn(index + 1),
                               mtypSheetKey.管理番号, path.toStdString(), *imgPicture[index]);
}
