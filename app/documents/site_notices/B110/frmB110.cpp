/*
 * Builds the entry form of the meeting record, shows one stored record in it and writes it back.
 * The constructor creates the boxes and the two sets of four choices, and pairs the read-only
 * boxes with column names in mJobBoxes and mOwnBoxes. mfLoadData reads the record named by
 * mtypSheetKey.管理番号 and then has those pairs filled from the job and the own company, while
 * mfSaveData writes back just the sheet's own texts, dates and choices. The word and column tables
 * at the top tie a button's index to its column, so loading and saving agree.
 */
#include "documents/site_notices/B110/frmB110.h"

#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_ValCheck.h"
#include "documents/site_notices/B110/modB110.h"
#include "documents/site_notices/B110/rptB110.h"
#include "forms/TabChain.h"
#include "input/LinesBox.h"
#include "vb/Conversions.h"
#include "forms/PictureBox.h"

#include <QButtonGroup>
#include <algorithm>
#include <vector>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>

using Mod_ValCheck::gfSqlText;

namespace {

// The light-red circle of one seal space; its label draws 印.
void drawSealCircle(QPainter& p, const QRectF& box)
{
    // The diameter is the shorter side less 2, so an outline of width 1 stays inside the box: a
    // box of 73 by 28 gives a circle of 26, centred both ways.
    p.setPen(QPen(QColor(255, 128, 128), 1));
    const double d = std::min(box.width(), box.height()) - 2;
    p.drawEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
}

// Index i means the same choice in a words table, in its columns table and in the button array;
// reordering one alone would store a choice under another's column. The lower words carry
// full-width spaces that the column names lack, so a caption cannot serve as a column name.
const char* const kUpperWords[4] = {"指示", "承諾", "協議", "提出"};
const char* const kUpperColumns[4] = {"項目1指示", "項目1承諾", "項目1協議", "項目1提出"};
const char* const kLowerWords[4] = {"承　諾", "不承諾", "回　答", "受　理"};
const char* const kLowerColumns[4] = {"項目2承諾", "項目2不承諾", "項目2回答", "項目2受理"};

} // namespace

frmB110::frmB110(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB110");
    setWindowTitle(QStringLiteral("工事打合せ書"));
    caption(this, "lblInCap", QStringLiteral("印　　　覧"), px(4200), px(140), px(1000));
    for (int i = 0; i < 4; ++i) {
        // The limit of 20 characters is the one the report's heading cells are laid out for. The
        // seal spaces use the same left edge and step of 1150, so each title stands over its own
        // circle.
        txtIn[i] = textBox(this, QStringLiteral("txtIn_%1").arg(i).toUtf8().constData(),
                           px(5300) + i * px(1150), px(120), px(1100), 20);
        // The seal space: a light-red circle with 印 in it, where the seal
        // goes on the paper copy.
        auto* pic = new forms::PictureBox(this, drawSealCircle);
        pic->setObjectName(QStringLiteral("picIn_%1").arg(i));
        pic->setGeometry(px(5300) + i * px(1150), px(460), px(1100), px(420));
        auto* in = caption(pic, QStringLiteral("lblIn_%1").arg(i).toUtf8().constData(), QStringLiteral("印"), 0,
                           0, px(1100));
        // The label covers the whole picture so that 印 comes to the middle of the circle; its
        // transparent background lets the circle drawn by its parent show through.
        in->setGeometry(pic->rect());
        in->setAlignment(Qt::AlignCenter);
        in->setStyleSheet(QStringLiteral("color: #ff8080; background: transparent"));
    }
    titleLabel(QStringLiteral("工 事 打 合 せ 書"), px(2400), px(900), px(5400), 16, true);

    auto* fraKouji = group(this, "fraKouji", QRect(px(240), px(1500), px(9600), px(1700)), false);
    const char* jobCaptions[3] = {"工　事　名", "工 事 場 所", "路 線 河 川 名"};
    const char* jobNames[3] = {"txtKoujiMei", "txtKoujiBasyo", "txtRokasen"};
    const char* jobColumns[3] = {"工事名称", "工事箇所", "河川路線名等"};
    for (int i = 0; i < 3; ++i) {
        // Adding 3 skips the prefix "txt", so txtKoujiMei gives its caption the name lblKoujiMei.
        caption(fraKouji, (std::string("lbl") + (jobNames[i] + 3)).c_str(),
                QString::fromUtf8(jobCaptions[i]), px(60), px(40) + i * px(400), px(1500));
        // A pair holds a box and the column shown in it. mfLoadData passes the pairs on and
        // msClearInputs empties them, so a box added here needs no further code in either.
        mJobBoxes.push_back(
            {textBox(fraKouji, jobNames[i], px(1700), px(40) + i * px(400), px(7800)), jobColumns[i]});
    }
    caption(fraKouji, "lblUkeoiCap", QStringLiteral("請 負 業 者"), px(60), px(1240), px(1500));
    mOwnBoxes.push_back({textBox(fraKouji, "txtSyougou", px(1700), px(1240), px(3600)), "請負者商号"});
    mOwnBoxes.push_back({textBox(fraKouji, "txtSyokumei", px(5400), px(1240), px(1800)), "請負者職名"});
    mOwnBoxes.push_back({textBox(fraKouji, "txtUkeoi", px(7300), px(1240), px(2200)), "請負者氏名"});

    caption(this, "lblJikou", QStringLiteral("事　　　　　　　　　　　　項"), px(3000), px(3300),
            px(4000));
    caption(this, "lblKoumoku1Cap", QStringLiteral("項　　　　目"), px(240), px(3650), px(2400));
    caption(this, "lblHatugiCap", QStringLiteral("発議年月日"), px(2960), px(3650), px(2080));
    caption(this, "lblKantoku1Cap", QStringLiteral("監　督　員"), px(5100), px(3650), px(2200));
    // One line over the frame of the agent's name.
    caption(this, "lblDairinin1Cap", QStringLiteral("現 場 代 理 人"), px(7400), px(3650), px(2200))
        ->resize(px(2200), px(3940) - px(3650));
    // Four choices side by side: each word close to its own mark, the frame's
    // spare width between the choices, so that no mark reads as belonging to
    // the word before it.
    fraKoumoku1 = group(this, "fraKoumoku1", QRect(px(240), px(3950), px(2700), px(420)));
    // The group makes the four choices exclude each other; mfLoadData reaches it through group()
    // to lift that rule for a moment.
    auto* upper = new QButtonGroup(this);
    int natural = 0;
    for (int i = 0; i < 4; ++i) {
        optKoumoku1[i] = new QRadioButton(QString::fromUtf8(kUpperWords[i]), fraKoumoku1);
        optKoumoku1[i]->setObjectName(QStringLiteral("optKoumoku1_%1").arg(i));
        // The spacing is set before sizeHint is read, because it is part of the width summed up in
        // natural.
        optKoumoku1[i]->setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"));
        natural += optKoumoku1[i]->sizeHint().width();
        upper->addButton(optKoumoku1[i]);
    }
    const int margin = px(40);
    // Four buttons have three gaps between them. With a frame of 180, margins of 2 and buttons of
    // 140 in all, (180 - 4 - 140) / 3 gives gaps of 12. Buttons too wide for the frame give 0,
    // since a negative gap would make them overlap.
    const int gap = std::max(0, (fraKoumoku1->width() - 2 * margin - natural) / 3);
    for (int i = 0, x = margin; i < 4; ++i) {
        const int w = optKoumoku1[i]->sizeHint().width();
        optKoumoku1[i]->setGeometry(x, px(60), w, 22);
        x += w + gap;
    }
    txtHatugi = textBox(this, "txtHatugi", px(2960), px(3980), px(2080));
    txtKantoku1 = textBox(this, "txtKantoku1", px(5100), px(3980), px(2200), 20);
    auto* fraDairinin = group(this, "fraDairinin", QRect(px(7400), px(3940), px(2400), px(420)), false);
    // This agent's name comes from the job, so its box joins mJobBoxes although it stands apart
    // from the others. The lower one, txtDairinin2, is typed in and saved with the sheet.
    mJobBoxes.push_back({textBox(fraDairinin, "txtDairinin1", px(40), px(40), px(2300)), "現場代理人名"});
    txtMemo = new input::LinesBox(this);
    txtMemo->setObjectName("txtMemo");
    txtMemo->setGeometry(px(240), px(4450), px(9600), px(2600));

    // The line break stacks the two characters, and the fixed height below gives both lines room.
    auto* vertical = caption(this, "lblKoumoku2Cap", QStringLiteral("項\n目"), px(240), px(7250), px(300));
    vertical->setFixedHeight(px(900));
    caption(this, "lblJouki", QStringLiteral("上記について"), px(600), px(7500), px(1300));
    fraKoumoku2 = group(this, "fraKoumoku2", QRect(px(1900), px(7150), px(1100), px(1250)));
    // A second group keeps the answer's choice independent of the raised item's.
    auto* lower = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        optKoumoku2[i] = new QRadioButton(QString::fromUtf8(kLowerWords[i]), fraKoumoku2);
        optKoumoku2[i]->setObjectName(QStringLiteral("optKoumoku2_%1").arg(i));
        optKoumoku2[i]->setGeometry(px(40), px(20) + i * px(300), px(1000), 20);
        lower->addButton(optKoumoku2[i]);
    }
    caption(this, "lblTaiouCap", QStringLiteral("年 月 日"), px(3100), px(7150), px(2200));
    caption(this, "lblKantoku2Cap", QStringLiteral("監　督　員"), px(5400), px(7150), px(2200));
    caption(this, "lblDairinin2Cap", QStringLiteral("現 場 代 理 人"), px(7700), px(7150), px(2100));
    txtTaiou = textBox(this, "txtTaiou", px(3100), px(7600), px(2200));
    txtKantoku2 = textBox(this, "txtKantoku2", px(5400), px(7600), px(2200), 20);
    txtDairinin2 = textBox(this, "txtDairinin2", px(7700), px(7600), px(2100), 20);
    caption(this, "lblRiyuuCap", QStringLiteral("理　　　　　　　　　　　　由"), px(240),
            px(8500), px(3000));
    txtRiyuu = new input::LinesBox(this);
    txtRiyuu->setObjectName("txtRiyuu");
    txtRiyuu->setGeometry(px(240), px(8850), px(9600), px(1800));

    // 10800 is the top of the footer here and again in the minimum height below, so the two must
    // change together.
    makeFooter(10800, 10000);
    setMinimumSize(px(10100), px(10800) + fraFood->height() + 4);
    resize(minimumSize());

    // The texts first, the item choices after them all.
    std::vector<QWidget*> order = {txtIn[0],    txtIn[1],    txtIn[2],     txtIn[3],
                                   txtHatugi,   txtKantoku1, txtMemo,      txtTaiou,
                                   txtKantoku2, txtDairinin2, txtRiyuu};
    order.insert(order.end(), optKoumoku1.begin(), optKoumoku1.end());
    order.insert(order.end(), optKoumoku2.begin(), optKoumoku2.end());
    forms::setTabChain(order);
    // The seal titles act on leaving; the option buttons scroll their frame.
    for (QLineEdit* in : txtIn)
        in->installEventFilter(this);
    for (auto* opt : optKoumoku1)
        opt->installEventFilter(this);
    for (auto* opt : optKoumoku2)
        opt->installEventFilter(this);
    focusRule(*txtHatugi, 3, true);
    focusRule(*txtTaiou, 3, true);
    for (QWidget* w : std::initializer_list<QWidget*>{txtMemo, txtKantoku2, txtRiyuu})
        focusRule(*w, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{txtKantoku1, txtDairinin2})
        focusRule(*w, 0);
    enterMovesTo(*txtHatugi, txtMemo, true);
    enterMovesTo(*txtTaiou, txtKantoku2, true);
    enterMovesTo(*txtKantoku2, txtRiyuu);
    // The page holds what fits the memo's and the reason's boxes: more is
    // told as it is typed.
    tellWhenPrintCut(rptB110(), {{QStringLiteral("txtMemo"), QStringLiteral("lblMemo")},
                                 {QStringLiteral("txtRiyuu"), QStringLiteral("lblRiyuu")},
                                 {QStringLiteral("txtIn_0"), QStringLiteral("lblYaku1")},
                                 {QStringLiteral("txtIn_1"), QStringLiteral("lblYaku2")},
                                 {QStringLiteral("txtIn_2"), QStringLiteral("lblYaku3")},
                                 {QStringLiteral("txtIn_3"), QStringLiteral("lblYaku4")}});
}

frmB110::~frmB110()
{
    // Members such as adoKouji are destroyed after this body but before QWidget deletes its
    // children. Without this call the controls would outlive the data they were shown from.
    deleteControlsBeforeData();
}

bool frmB110::eventFilter(QObject* watched, QEvent* event)
{
    // A watched object that is no widget gives null here and skips both tests below.
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && event->type() == QEvent::FocusOut &&
        std::find(txtIn.begin(), txtIn.end(), w) != txtIn.end())
        guard([&] { inputGotFocus(*w, 1, false, 2, 0); });
    if (w && event->type() == QEvent::FocusIn) {
        // The frame is passed on in place of the button, so the four choices count as one field;
        // it stays null for other widgets.
        QWidget* frame = nullptr;
        if (std::find(optKoumoku1.begin(), optKoumoku1.end(), w) != optKoumoku1.end())
            frame = fraKoumoku1;
        else if (std::find(optKoumoku2.begin(), optKoumoku2.end(), w) != optKoumoku2.end())
            frame = fraKoumoku2;
        if (frame)
            guard([&] { inputGotFocus(*frame, 0); });
    }
    // This filter never swallows an event itself: the base class sees each one and decides whether
    // it goes further.
    return DocumentFormFrame::eventFilter(watched, event);
}

std::string frmB110::mfBoolenCnv(const vb::Variant& value)
{
    // The Null test comes first and short-circuits, so CBool is not called on a Null column.
    return !value.isNull() && vb::CBool(value) ? "1" : "0";
}

void frmB110::msClearInputs()
{
    // The option buttons are not touched by this method; mfLoadData unchecks them before it
    // applies a record.
    for (QLineEdit* box : txtIn)
        box->clear();
    for (QLineEdit* box : {txtHatugi, txtKantoku1, txtTaiou, txtKantoku2, txtDairinin2})
        box->clear();
    txtMemo->clear();
    txtRiyuu->clear();
    // The braces copy both lists, but the copies hold the same box pointers, so the real boxes are
    // emptied.
    for (auto& boxes : {mJobBoxes, mOwnBoxes})
        for (auto [box, column] : boxes)
            box->clear();
}

long frmB110::mfLoadData()
{
    Mod_DBIO::AdoRecordset rs;
    // A failed open returns its own error number and a missing record returns -1, in both cases
    // before a box has been changed.
    if (long s = Mod_DBIO::gfOpenRecordset(rs, modB110::gfGetSqlHead(mtypSheetKey.管理番号),
                                           Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    if (rs->eof())
        return -1;
    for (int i = 0; i < 4; ++i)
        setText(txtIn[i], rs->value("印覧" + std::to_string(i + 1)));
    // Several True columns show the last of them chosen, as the buttons
    // of a group clear each other.
    auto choose = [&](std::array<QRadioButton*, 4>& group, const char* const columns[4]) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusion is
        // lifted while all four are cleared. Without this, a record with no choice would keep
        // showing the one from before.
        group[0]->group()->setExclusive(false);
        for (auto* opt : group)
            opt->setChecked(false);
        group[0]->group()->setExclusive(true);
        // With 指示 and 協議 both True, 協議 ends up checked, and a later save then stores 指示 as False.
        // With no True column all four stay unchecked.
        for (int i = 0; i < 4; ++i)
            if (mfBoolenCnv(rs->value(columns[i])) == "1")
                group[i]->setChecked(true);
    };
    choose(optKoumoku1, kUpperColumns);
    choose(optKoumoku2, kLowerColumns);
    // The boxes hold dates as era text; mfSaveData reads them back through saveDate.
    txtHatugi->setText(eraText(rs->value("発議年月日")));
    txtTaiou->setText(eraText(rs->value("対応年月日")));
    setText(txtKantoku1, rs->value("監督員1"));
    setText(txtKantoku2, rs->value("監督員2"));
    setText(txtDairinin2, rs->value("現場代理人名2"));
    txtMemo->setPlainText(QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("メモ"))));
    txtRiyuu->setPlainText(QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("理由"))));
    Mod_DBIO::gfCloseRecordset(rs);
    // The result of filling the master boxes is the result of the load, so a failure there fails
    // the load even though the sheet's own boxes are already filled.
    return showJobAndOwnCompany(adoKouji, mJobBoxes, adoKaisya, mOwnBoxes);
}

long frmB110::mfSaveData()
{
    // Both dates are checked before the update is built, so a refused date returns 13 with nothing
    // written.
    const auto hatugi = saveDate(*txtHatugi);
    if (!hatugi)
        return 13;
    const auto taiou = saveDate(*txtTaiou);
    if (!taiou)
        return 13;
    auto text = [](const QString& t) { return vb::Variant(halfWidthTrimmed(t)); };
    Mod_DBIO::BoundUpdate update("TK工事打合せ書");
    for (int i = 0; i < 4; ++i)
        update.set("印覧" + std::to_string(i + 1), text(txtIn[i]->text()));
    // All four flags are written, not just the chosen one, so that an earlier True is overwritten:
    // choosing 協議 stores False, False, True, False.
    for (int i = 0; i < 4; ++i)
        update.set(kUpperColumns[i], vb::Variant(optKoumoku1[i]->isChecked()));
    update.set("発議年月日", *hatugi);
    update.set("監督員1", text(txtKantoku1->text()));
    update.set("メモ", text(txtMemo->toPlainText()));
    for (int i = 0; i < 4; ++i)
        update.set(kLowerColumns[i], vb::Variant(optKoumoku2[i]->isChecked()));
    update.set("対応年月日", *taiou);
    update.set("監督員2", text(txtKantoku2->text()));
    update.set("現場代理人名2", text(txtDairinin2->text()));
    update.set("理由", text(txtRiyuu->toPlainText()));
    // One statement writes the whole sheet, so its fields change together. The key is bound like
    // the values, and the job and company boxes are left out because they belong to other tables.
    return update.where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)}).run(Mod_DBIO::gAdoCon);
}
