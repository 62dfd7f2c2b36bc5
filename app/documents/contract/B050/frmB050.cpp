#include "documents/contract/B050/frmB050.h"

#include "documents/contract/B050/modB050.h"
#include "forms/MsgBox.h"
#include "sketch/ImageBox.h"
#include "sketch/Mod_Picture.h"
#include "vb/Error.h"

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
    caption(this, "Label26", QStringLiteral("施 工 体 制 台 帳"), px(480), px(150), px(2200));
    caption(this, "Label1", QStringLiteral("別　添"), px(480), px(480), px(1000));
    caption(this, "Label2", QStringLiteral("（施工体系図の掲示状況を示す写真を添付のこと）"),
            px(2100), px(1080), px(6000));
    auto* shape1 = new QFrame(this);
    shape1->setObjectName("Shape1");
    shape1->setFrameShape(QFrame::Box);
    shape1->setGeometry(px(360), px(420), px(1260), px(390));
    shape1->lower();

    for (int i = 0; i < 2; ++i) {
        const int top = px(1500) + i * px(5300);
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("fraPicture_%1").arg(i));
        frame->setGeometry(px(480), top, px(9300), px(5100));
        auto* shp = new QFrame(frame);
        shp->setObjectName(QStringLiteral("shpPicture_%1").arg(i));
        shp->setFrameShape(QFrame::Box);
        shp->setGeometry(0, 0, px(7500), px(5100));
        auto* img = new sketch::ImageBox(frame);
        img->setObjectName(QStringLiteral("imgPicture_%1").arg(i));
        img->setGeometry(2, 2, px(7500) - 4, px(5100) - 4);
        auto* get = new QPushButton(QStringLiteral("写真取込"), frame);
        get->setObjectName(QStringLiteral("cmdGetPicture_%1").arg(i));
        get->setGeometry(px(7700), px(3800), px(1500), px(450));
        auto* del = new QPushButton(QStringLiteral("写真削除"), frame);
        del->setObjectName(QStringLiteral("cmdDelPicture_%1").arg(i));
        del->setGeometry(px(7700), px(4450), px(1500), px(450));
        fraPicture[i] = frame;
        imgPicture[i] = img;
        cmdGetPicture[i] = get;
        cmdDelPicture[i] = del;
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
        imgPicture[i]->setPicture({});
        Mod_Picture::gfLoadPicture(modB050::kTable, modB050::photoColumn(i + 1),
                                   mtypSheetKey.管理番号, *imgPicture[i]);
    }
    return 0;
}

void frmB050::cmdGetPicture_Click(int index)
{
    // Cancel ends the take-in without a word.
    if (const auto path = Mod_Picture::choosePictureFile(cdlOpen))
        Mod_Picture::gfTakePicture(modB050::kTable, modB050::photoColumn(index + 1),
                                   mtypSheetKey.管理番号, *path, *imgPicture[index]);
}

void frmB050::cmdDelPicture_Click(int index)
{
    // A photo that could not be removed is still stored, so it stays shown.
    if (Mod_Picture::gfClearPicture(modB050::kTable, modB050::photoColumn(index + 1),
                                    mtypSheetKey.管理番号) != 0) {
        forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
        return;
    }
    imgPicture[index]->setPicture({});
}

void frmB050::imgPicture_OLEDragDrop(int index, const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    Mod_Picture::gfTakePicture(modB050::kTable, modB050::photoColumn(index + 1),
                               mtypSheetKey.管理番号, path.toStdString(), *imgPicture[index]);
}
