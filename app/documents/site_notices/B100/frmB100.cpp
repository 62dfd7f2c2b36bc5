/*
 * Lets the user edit one training report and writes it back under its key, mtypSheetKey.管理番号. The
 * constructor builds and wires the controls, mfLoadData fills them from the stored row, the job
 * and the own company, and mfSaveData checks the dates before it updates the row. Both time boxes
 * feed durationText, which the printed page uses as well. The photo goes its own way: the two
 * buttons and a dropped file act on the table at once, outside mfSaveData. While the user types,
 * the content and the engineer kind are measured against the layout of rptB100.
 */
#include "documents/site_notices/B100/frmB100.h"

#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentPhotos.h"
#include "documents/site_notices/B100/modB100.h"
#include "documents/site_notices/B100/rptB100.h"
#include "input/InputBoxes.h"
#include "forms/TypingLimit.h"
#include "input/LinesBox.h"
#include "sketch/ImageBox.h"
#include "sketch/Mod_Picture.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using Mod_ValCheck::gfSqlText;

namespace {

// Minutes since midnight of a time value.
long minutesOf(const vb::Variant& time)
{
    // Seconds are dropped, so 8:30:59 counts as 510, the same as 8:30:00.
    return vb::Hour(time) * 60L + vb::Minute(time);
}

// Labels draw with WindowText and edit boxes with Text; setting both roles lets one function serve
// lblJikan and timeEnd. Black is set outright, so a call with false takes back an earlier red.
void paint(QWidget& w, bool red)
{
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, red ? Qt::red : Qt::black);
    p.setColor(QPalette::Text, red ? Qt::red : Qt::black);
    w.setPalette(p);
}

} // namespace

frmB100::frmB100(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB100");
    setWindowTitle(QStringLiteral("月度 安全訓練の実施状況報告書"));
    cboMM = new QComboBox(this);
    cboMM->setObjectName("cboMM");
    cboMM->setGeometry(px(1600), px(200), px(900), 26);
    titleLabel(QStringLiteral("月度 安全訓練の実施状況報告書"), px(2600), px(180), px(5600), 16,
               true);
    caption(this, "lblTeisyutuCap", QStringLiteral("提 出 日"), px(5200), px(900), px(1000));
    txtTeisyutu = textBox(this, "txtTeisyutu", px(6300), px(880), px(2600));
    caption(this, "lblKantokuCap", QStringLiteral("監 督 員"), px(480), px(1400), px(1000));
    auto* fraKan = group(this, "fraKan", QRect(px(1500), px(1340), px(2900), px(420)));
    txtKantoku = textBox(fraKan, "txtKantoku", px(60), px(40), px(2780), 20);
    caption(this, "lblSama", QStringLiteral("様"), px(4500), px(1400), px(300));

    auto* fraKouji = group(this, "fraKouji", QRect(px(480), px(1900), px(9300), px(1300)), false);
    caption(fraKouji, "lblKoujiMeiCap", QStringLiteral("工　事　名"), px(60), px(40), px(1300));
    mJobBoxes.push_back({textBox(fraKouji, "txtKoujiMei", px(1500), px(40), px(7700)), "工事名称"});
    caption(fraKouji, "lblKoujiBasyoCap", QStringLiteral("工 事 場 所"), px(60), px(440), px(1300));
    mJobBoxes.push_back(
        {textBox(fraKouji, "txtKoujiBasyo", px(1500), px(440), px(7700)), "工事箇所"});
    caption(fraKouji, "lblUkeoiCap", QStringLiteral("請 負 者 名"), px(60), px(840), px(1300));
    mOwnBoxes.push_back({textBox(fraKouji, "txtUkeoi", px(1500), px(840), px(3300)), "請負者商号"});
    mJobBoxes.push_back({textBox(fraKouji, "txtSyunin", px(6700), px(840), px(2500)), "主任技術者名"});
    // The kind can be edited while its row belongs to the job's frame, so the box is a child of
    // the form laid over that frame: its top of 2740 is the frame's 1900 plus the row's 840.
    // Moving the frame means moving this box and its caption too.
    txtGijyutusyurui = textBox(this, "txtGijyutusyurui", px(5400), px(2740), px(800), 10);
    caption(this, "lblGijyutuCap", QStringLiteral("技術者名"), px(6250), px(2760), px(950));
    // Keeps the box above its sibling fraKouji, which covers the same place and would otherwise
    // hide it if it came to the front.
    txtGijyutusyurui->raise();

    caption(this, "lblJissibiCap", QStringLiteral("実施年月日"), px(480), px(3400), px(1300));
    txtJissibi = textBox(this, "txtJissibi", px(1800), px(3380), px(2600));
    timeStart = new input::TimeBox(this);
    timeStart->setObjectName("timeStart");
    timeStart->setGeometry(px(4500), px(3380), px(900), 22);
    caption(this, "lblKara", QStringLiteral("から"), px(5450), px(3400), px(500));
    timeEnd = new input::TimeBox(this);
    timeEnd->setObjectName("timeEnd");
    timeEnd->setGeometry(px(6000), px(3380), px(900), 22);
    auto* fraJikan = group(this, "fraJikan", QRect(px(7000), px(3320), px(2700), px(420)), false);
    lblJikan = caption(fraJikan, "lblJikan", QStringLiteral("（　　時間　　分）"), px(60), px(40),
                       px(2580));

    caption(this, "lblNaiyouCap", QStringLiteral("実 施 内 容"), px(480), px(3900), px(1300));
    txtNaiyou = new input::LinesBox(this);
    txtNaiyou->setObjectName("txtNaiyou");
    txtNaiyou->setGeometry(px(480), px(4250), px(9300), px(2000));

    const contract::PhotoBox box =
        contract::makePhotoBox(this, 0, QRect(px(480), px(6400), px(7000), px(3600)), px(5055),
                               px(3495));
    imgPicture = box.image;
    // The buttons and the drop change the stored photo directly, so leaving the form without
    // saving does not bring the former photo back.
    connect(box.take, &QPushButton::clicked, this, [this] { guard([&] { cmdGetPicture_Click(); }); });
    connect(box.remove, &QPushButton::clicked, this,
            [this] { guard([&] { cmdDelPicture_Click(); }); });
    connect(box.image, &sketch::ImageBox::OLEDragDrop, this,
            [this](const QString& path) { guard([&] { imgPicture_OLEDragDrop(path); }); });

    makeFooter(10100, 10000);
    // The least height is the page's 10100 plus the footer frame, so the footer is made first.
    setMinimumSize(px(10100), px(10100) + fraFood->height() + 4);
    resize(minimumSize());

    const std::initializer_list<QWidget*> order = {cboMM,      txtTeisyutu, txtKantoku,
                                                   txtGijyutusyurui, txtJissibi, timeStart,
                                                   timeEnd,    txtNaiyou};
    // Links each field to the next one, seven links for eight fields. The loop looks one place
    // ahead and so needs a list that is not empty.
    for (auto it = order.begin(); it + 1 != order.end(); ++it)
        setTabOrder(*it, *(it + 1));
    // The month list and the times leave the input method as it is.
    focusRule(*cboMM, 0, false, 2, 0);
    focusRule(*txtTeisyutu, 3, true, 2, 0);
    focusRule(*txtKantoku, 1, false, 2, 0);
    focusRule(*txtGijyutusyurui, 1, false, 0, 0);
    focusRule(*txtJissibi, 3, true, 0, 0);
    focusRule(*timeStart, 0, true, 0, 0);
    focusRule(*timeEnd, 0, true, 0, 0);
    focusRule(*txtNaiyou, 1, false, 0, 0);
    // Enter is wired here from the month as far as the start time. It follows the same order as
    // the Tab list above; a field put in between has to be added to both.
    enterJumps(*cboMM, txtTeisyutu);
    enterMovesTo(*txtTeisyutu, txtKantoku, true);
    enterMovesTo(*txtKantoku, txtGijyutusyurui);
    enterMovesTo(*txtGijyutusyurui, txtJissibi);
    enterMovesTo(*txtJissibi, timeStart, true);
    // The page holds what fits the content's box: more is told as it is
    // typed.
    tellWhenPrintCut(rptB100(), {{QStringLiteral("txtNaiyou"), QStringLiteral("lblNaiyou")}});
    // The engineer kind, measured as the page places it.
    connect(txtGijyutusyurui, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from the user's typing and not from setText, so loading a record with a
        // long kind raises no message.
        if (!rptB100::printsEngineerKindWhole(txtGijyutusyurui->text()))
            forms::tellAfterLength(*txtGijyutusyurui, forms::typingLimit(*txtGijyutusyurui), printCutMessage());
    });
    // Both boxes refresh the duration on two occasions, on losing the focus and on Enter, which
    // arrives as key 13.
    for (input::TimeBox* t : {timeStart, timeEnd}) {
        connect(t, &input::EditBox::evLostFocus, this, [this] { guard([&] { msShowJikan(); }); });
        // The box takes the typed time after its key event: the duration
        // follows once the key is handled.
        connect(t, &input::EditBox::evKeyDown, this, [this](int& key, int) {
            if (key == 13)
                QMetaObject::invokeMethod(
                    this, [this] { guard([&] { msShowJikan(); }); }, Qt::QueuedConnection);
        });
    }
    mfInitForm();
}

frmB100::~frmB100()
{
    // C++ destroys this class's members before the Qt base class deletes the child widgets.
    // Without this call the controls would still exist after adoKouji, adoKaisya and cdlOpen are
    // gone.
    deleteControlsBeforeData();
}

// Item m stands at index m - 1, which mfLoadData relies on when it selects the stored month. The
// list is cleared first, so a second run does not double the months.
long frmB100::mfInitForm()
{
    cboMM->clear();
    for (int m = 1; m <= 12; ++m)
        cboMM->addItem(QString::number(m));
    return 0;
}

// The month, the duration and the photo keep their state here; mfLoadData sets these three itself.
void frmB100::msClearInputs()
{
    for (QLineEdit* box : {txtTeisyutu, txtKantoku, txtGijyutusyurui, txtJissibi})
        box->clear();
    timeStart->setValue(vb::Variant::null());
    timeEnd->setValue(vb::Variant::null());
    txtNaiyou->clear();
    // The list holds copies of the two sets, but the copied pointers still lead to the boxes on
    // the form.
    for (auto& boxes : {mJobBoxes, mOwnBoxes})
        for (auto [box, column] : boxes)
            box->clear();
}

// Static and free of the form's state, so that rptB100 can call it with stored times. From 13:00
// to 15:05 it gives 2 hours and 05 minutes when padded, 5 when not; equal times give 0 hours, not
// the blank form.
QString frmB100::durationText(const vb::Variant& start, const vb::Variant& end, bool padMinutes)
{
    if (start.isNull() || end.isNull() || Mod_ValCheck::gfNullToStr(start).empty() ||
        Mod_ValCheck::gfNullToStr(end).empty())
        return QStringLiteral("（ 　時間 　分）");
    // Both times are taken as of the same day: 22:00 to 1:00 gives 60 - 1320 = -1260 and so falls
    // under the blank form below.
    const long d = minutesOf(end) - minutesOf(start);
    // An end before the start is no duration: the times are told wrong
    // beside the end box, and no negative figure is shown or printed.
    if (d < 0)
        return QStringLiteral("（ 　時間 　分）");
    // 125 minutes split into 125 / 60 = 2 hours and 125 % 60 = 5 minutes. Both are whole-number
    // operations, and d is not negative at this point.
    const long minutes = d % 60;
    const std::string mm = padMinutes ? vb::Format(vb::Variant(static_cast<double>(minutes)), "00")
                                      : std::to_string(minutes);
    return QStringLiteral("（ %1時間%2分）").arg(d / 60).arg(QString::fromStdString(mm));
}

// False while either time is null and also when both fall in the same minute, as seconds do not
// count.
bool frmB100::startAfterEnd() const
{
    const vb::Variant s = timeStart->Value(), e = timeEnd->Value();
    return !s.isNull() && !e.isNull() && minutesOf(s) > minutesOf(e);
}

void frmB100::msShowJikan()
{
    lblJikan->setText(durationText(timeStart->Value(), timeEnd->Value(), true));
    // The end box and the duration are red while the end comes before the
    // start, and black again as soon as either time mends it.
    paint(*lblJikan, startAfterEnd());
    paint(*timeEnd, startAfterEnd());
    // Told once the focus has settled: a box left by Tab or a click would
    // otherwise close the tip as the next box takes the focus.
    if (startAfterEnd())
        QMetaObject::invokeMethod(
            this, [this] {
                // Asked again because this runs later from the event queue, and the times may have
                // been put right by then.
                if (startAfterEnd())
                    forms::tellBeside(*timeEnd, QStringLiteral("終了時間が開始時間より前です。"));
            },
            Qt::QueuedConnection);
}

// Returns 0 when the form is filled, -1 when the key has no row, and otherwise the status of the
// step that failed.
long frmB100::mfLoadData()
{
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, modB100::gfGetSqlHead(mtypSheetKey.管理番号),
                                           Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    if (rs->eof())
        return -1;
    // A stored "04" selects the month 4.
    const auto month = vb::parseNumber(Mod_ValCheck::gfNullToStr(rs->value("月")));
    // The index is one below the month, so 4 selects index 3. An unreadable month or one outside 1
    // to 12 gives -1, which leaves the list without a selection.
    cboMM->setCurrentIndex(month && *month >= 1 && *month <= 12 ? int(*month) - 1 : -1);
    txtTeisyutu->setText(eraText(rs->value("提出日付")));
    txtJissibi->setText(eraText(rs->value("実施日")));
    setText(txtKantoku, rs->value("監督員"));
    setText(txtGijyutusyurui, rs->value("技術者種類"));
    timeStart->setValue(rs->value("実施開始時間"));
    timeEnd->setValue(rs->value("実施終了時間"));
    // The same display as in msShowJikan but without its message: a record opened with its times
    // the wrong way round turns red and no tip appears.
    lblJikan->setText(durationText(timeStart->Value(), timeEnd->Value(), true));
    paint(*lblJikan, startAfterEnd());
    paint(*timeEnd, startAfterEnd());
    txtNaiyou->setPlainText(QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("実施内容"))));
    Mod_DBIO::gfCloseRecordset(rs);
    if (long s = showJobAndOwnCompany(adoKouji, mJobBoxes, adoKaisya, mOwnBoxes); s != 0)
        return s;
    // Emptied before loading, so the photo of the record shown before cannot remain when this one
    // has none.
    imgPicture->setPicture({});
    Mod_Picture::gfLoadPicture(modB100::kTable, modB100::kPhotoColumn, mtypSheetKey.管理番号,
                               *imgPicture);
    return 0;
}

// Both dates are checked before anything is written; if one cannot be used, 13 is returned and the
// row stays as it was.
long frmB100::mfSaveData()
{
    const auto teisyutu = saveDate(*txtTeisyutu);
    if (!teisyutu)
        return 13;
    const auto jissibi = saveDate(*txtJissibi);
    if (!jissibi)
        return 13;
    // In this format nn stands for minutes, so 9:05 is stored as 09:05:00. A time left empty stays
    // Null and does not become midnight.
    auto time = [](const input::TimeBox& box) {
        const vb::Variant v = box.Value();
        return v.isNull() ? vb::Variant::null() : vb::Variant(vb::Format(v, "hh:nn:ss"));
    };
    // Goes back through a number, so the month is stored without a leading zero, as 4; text that
    // is no number is stored as Null.
    const auto month = vb::parseNumber(cboMM->currentText().toStdString());
    // Saved as typed, with blanks around it; the report trims them when it places the kind. An
    // empty kind becomes Null.
    const std::string kind = txtGijyutusyurui->text().toStdString();
    // The photo column is left out on purpose of this update, since the photo is stored by its own
    // calls. The values are bound to the statement, so a quote in a text needs no doubling.
    return Mod_DBIO::BoundUpdate("TK安全訓練")
        .set("月", month ? vb::Variant(std::to_string(long(*month))) : vb::Variant::null())
        .set("監督員", vb::Variant(halfWidthTrimmed(txtKantoku->text())))
        .set("技術者種類", kind.empty() ? vb::Variant::null() : vb::Variant(kind))
        .set("提出日付", *teisyutu)
        .set("実施日", *jissibi)
        .set("実施開始時間", time(*timeStart))
        .set("実施終了時間", time(*timeEnd))
        .set("実施内容", vb::Variant(halfWidthTrimmed(txtNaiyou->toPlainText())))
        .where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)})
        .run(Mod_DBIO::gAdoCon);
}

// Nothing changes unless askPictureFile reports a chosen file, whose path is then read from
// cdlOpen. The table, column and key must match those in mfLoadData, or the photo would not be
// found again.
void frmB100::cmdGetPicture_Click()
{
    if (contract::askPictureFile(cdlOpen))
        Mod_Picture::gfTakePicture(modB100::kTable, modB100::kPhotoColumn, mtypSheetKey.管理番号,
                                   cdlOpen.FileName, *imgPicture);
}

void frmB100::cmdDelPicture_Click()
{
    contract::removePhoto(modB100::kTable, modB100::kPhotoColumn, mtypSheetKey.管理番号,
                          *imgPicture);
}

void frmB100::imgPicture_OLEDragDrop(const QString& path)
{
    // Trimming serves the test for a blank path; the path itself is passed on untrimmed.
    if (!path.trimmed().isEmpty())
        Mod_Picture::gfTakePicture(modB100::kTable, modB100::kPhotoColumn, mtypSheetKey.管理番号,
                                   path.toStdString(), *imgPicture);
}
