/*
 * Builds an entry form, fills it from one record and writes two of its fields back. The date and
 * supervisor wait for mfSaveData, whereas a photo goes to its column at once when it is picked,
 * dropped or removed. mStored remembers which of the two photo columns is filled; loading, taking
 * and removing update it and then call msShowPhotoState, which derives from it what the user can
 * see and press. The job and own-company boxes are filled from their own data and are not saved
 * here.
 */
#include "documents/site_notices/B070/frmB070.h"

#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentPhotos.h"
#include "documents/site_notices/B070/modB070.h"
#include "sketch/ImageBox.h"
#include "sketch/Mod_Picture.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmB070::frmB070(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB070");
    setWindowTitle(QStringLiteral("建設業許可標識掲示完了届"));
    titleLabel(QStringLiteral("建設業許可標識掲示完了届"), px(2400), px(700), px(5400), 16, true);
    caption(this, "lblTeisyutuCap", QStringLiteral("提 出 日"), px(6300), px(240), px(1000));
    txtTeisyutu = textBox(this, "txtTeisyutu", px(7300), px(220), px(2400));
    caption(this, "lblKantokuCap", QStringLiteral("監 督 員"), px(480), px(1500), px(1000));
    auto* fraKan = group(this, "fraKan", QRect(px(1500), px(1440), px(2900), px(420)));
    txtKantoku = textBox(fraKan, "txtKantoku", px(60), px(40), px(2780), 20);
    caption(this, "lblSama", QStringLiteral("様"), px(4500), px(1500), px(300));

    auto* fraUkeoi = group(this, "fraUkeoi", QRect(px(4900), px(2000), px(4900), px(900)), false);
    caption(fraUkeoi, "lblSyougouCap", QStringLiteral("会　社　名"), px(60), px(40), px(1200));
    // Each box is paired with the column it shows, and showJobAndOwnCompany receives the pairs
    // when a sheet is loaded.
    mOwnBoxes.push_back({textBox(fraUkeoi, "txtSyougou", px(1300), px(40), px(3500)), "請負者商号"});
    caption(fraUkeoi, "lblUkeoiCap", QStringLiteral("請負者氏名"), px(60), px(460), px(1200));
    mOwnBoxes.push_back({textBox(fraUkeoi, "txtSyokumei", px(1300), px(460), px(1400)), "請負者職名"});
    mOwnBoxes.push_back({textBox(fraUkeoi, "txtUkeoi", px(2750), px(460), px(2050)), "請負者氏名"});

    auto* statement = caption(
        this, "lblBun",
        QStringLiteral("　次の工事については、建設業法第40条則第25条に係る建設業の許可標識を下記のと"
                       "おり設置いたしましたので届出いたします。"),
        px(480), px(3050), px(9300));
    statement->setWordWrap(true);
    statement->setFixedHeight(px(520));
    caption(this, "lblKi", QStringLiteral("記"), px(4900), px(3650), px(300));
    auto* fraKouji = group(this, "fraKouji", QRect(px(480), px(4000), px(9300), px(860)), false);
    caption(fraKouji, "lblKoujiMeiCap", QStringLiteral("工　事　名"), px(60), px(40), px(1300));
    mJobBoxes.push_back({textBox(fraKouji, "txtKoujiMei", px(1500), px(40), px(7700)), "工事名称"});
    caption(fraKouji, "lblKoujiBasyoCap", QStringLiteral("工 事 場 所"), px(60), px(440), px(1300));
    mJobBoxes.push_back(
        {textBox(fraKouji, "txtKoujiBasyo", px(1500), px(440), px(7700)), "工事箇所"});
    caption(this, "lblKoukiCap", QStringLiteral("工　　　期"), px(540), px(4980), px(1300));
    auto* fraKouki = group(this, "fraKouki", QRect(px(1980), px(4920), px(6000), px(420)), false);
    mJobBoxes.push_back({textBox(fraKouki, "dateStart", px(60), px(40), px(2600)), "工期開始日"});
    caption(fraKouki, "lblKara", QStringLiteral("～"), px(2800), px(40), px(300));
    mJobBoxes.push_back({textBox(fraKouki, "dateEnd", px(3250), px(40), px(2600)), "工期終了日"});

    // Box 0 starts at 480 and box 1 at 480 + 5200 = 5680; with a width of 4900 that leaves a gap
    // of 300 between them.
    for (int i = 0; i < 2; ++i) {
        const contract::PhotoBox box = contract::makePhotoBox(
            this, i, QRect(px(480) + i * px(5200), px(5500), px(4900), px(4400)), px(4095),
            px(2835));
        fraPicture[i] = box.frame;
        imgPicture[i] = box.image;
        cmdDelPicture[i] = box.remove;
        // The handlers capture i by value, since they run long after the loop variable is gone.
        connect(box.take, &QPushButton::clicked, this,
                [this, i] { guard([&] { cmdGetPicture_Click(i); }); });
        connect(box.remove, &QPushButton::clicked, this,
                [this, i] { guard([&] { cmdDelPicture_Click(i); }); });
        connect(box.image, &sketch::ImageBox::OLEDragDrop, this, [this, i](const QString& path) {
            guard([&] { imgPicture_OLEDragDrop(i, path); });
        });
    }

    // The footer comes first because the minimum size below reads the height of fraFood.
    makeFooter(10000, 10500);
    setMinimumSize(px(10600), px(10000) + fraFood->height() + 4);
    resize(minimumSize());

    setTabOrder(txtTeisyutu, txtKantoku);
    focusRule(*txtTeisyutu, 3, true, 2, 0);
    focusRule(*txtKantoku, 1, false, 2, 0);
    enterMovesTo(*txtTeisyutu, txtKantoku, true);
}

frmB070::~frmB070()
{
    // Members such as adoKouji and adoKaisya are destroyed before the base class deletes its child
    // widgets, so the controls have to go while that data still exists.
    deleteControlsBeforeData();
}

void frmB070::msClearInputs()
{
    for (QLineEdit* box : {txtTeisyutu, txtKantoku})
        box->clear();
    // The braces copy both lists, but the copies hold the same box pointers, so the form's own
    // boxes are cleared.
    for (auto& boxes : {mJobBoxes, mOwnBoxes})
        for (auto [box, column] : boxes)
            box->clear();
    fraPicture[1]->hide();
}

// Returns 0 on success, -1 when the sheet has no record, or the status of the step that failed.
// The photos come last, so an earlier failure leaves mStored as it was.
long frmB070::mfLoadData()
{
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, modB070::gfGetSqlHead(mtypSheetKey.管理番号),
                                           Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    if (rs->eof())
        return -1;
    txtTeisyutu->setText(eraText(rs->value("提出日付")));
    setText(txtKantoku, rs->value("監督員"));
    Mod_DBIO::gfCloseRecordset(rs);
    if (long s = showJobAndOwnCompany(adoKouji, mJobBoxes, adoKaisya, mOwnBoxes); s != 0)
        return s;
    // A photo that cannot be read still counts as stored: it can be removed.
    for (int i = 0; i < 2; ++i) {
        // Emptied first, so the picture of a sheet shown before does not stay when this one has
        // none.
        imgPicture[i]->setPicture({});
        const long s = Mod_Picture::gfLoadPicture(modB070::kTable, modB070::photoColumn(i + 1),
                                                  mtypSheetKey.管理番号, *imgPicture[i]);
        mStored[i] = s == 0 || Mod_Picture::cannotBeShown(s);
    }
    msShowPhotoState();
    return 0;
}

// A date that saveDate does not accept ends the save with 13 before anything is written. The photo
// columns are left out because they are already stored.
long frmB070::mfSaveData()
{
    const auto teisyutu = saveDate(*txtTeisyutu);
    if (!teisyutu)
        return 13;
    return Mod_DBIO::BoundUpdate("TK建設業許可")
        .set("提出日付", *teisyutu)
        .set("監督員", boxText(txtKantoku->text()))
        .where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)})
        .run(Mod_DBIO::gAdoCon);
}

// With only photo 1 stored, box 2 shows and photo 1 can be removed; with both stored, photo 1 is
// locked. Box 2 also shows when photo 2 alone is stored, so that photo stays within reach.
void frmB070::msShowPhotoState()
{
    fraPicture[1]->setVisible(mStored[0] || mStored[1]);
    cmdDelPicture[0]->setEnabled(!mStored[1]);
}

// Shared by the file dialog and the drop. When storing fails, mStored and the boxes stay as they
// were.
void frmB070::takePicture(int index, const std::string& path)
{
    if (Mod_Picture::gfTakePicture(modB070::kTable, modB070::photoColumn(index + 1),
                                   mtypSheetKey.管理番号, path, *imgPicture[index]) != 0)
        return;
    mStored[index] = true;
    msShowPhotoState();
}

void frmB070::cmdGetPicture_Click(int index)
{
    if (contract::askPictureFile(cdlOpen))
        takePicture(index, cdlOpen.FileName);
}

// The flag is dropped only after removePhoto reports success, which may hide box 2 or unlock photo
// 1.
void frmB070::cmdDelPicture_Click(int index)
{
    if (!contract::removePhoto(modB070::kTable, modB070::photoColumn(index + 1),
                               mtypSheetKey.管理番号, *imgPicture[index]))
        return;
    mStored[index] = false;
    msShowPhotoState();
}

// The trimmed path serves just to turn away blank drops; the path is passed on untrimmed.
void frmB070::imgPicture_OLEDragDrop(int index, const QString& path)
{
    if (!path.trimmed().isEmpty())
        takePicture(index, path.toStdString());
}
