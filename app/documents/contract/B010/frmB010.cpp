/*
 * Shows one construction status record for editing and writes it back. buildControls creates the
 * widgets and pairs each display-only box with its column name; the base class's gfFormShow runs
 * under mblnLoading, and mfLoadData fills the boxes from the record, the job and the own company.
 * The radio buttons and ticks are mirrored in numGijyutu and numBun, and mfSaveData stores these
 * two codes, not the widgets' state. Code that changes a choice must therefore keep widget and
 * code in step.
 */
#include "documents/contract/B010/frmB010.h"

#include "core/MOD_ADO.h"
#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/B010/modB010.h"
#include "documents/contract/LicenceMarks.h"
#include "input/InputBoxes.h"
#include "vb/Conversions.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <tuple>

using Mod_ValCheck::gfNullToStr;
using Mod_ValCheck::gfSqlText;

namespace {

constexpr int FormWidth = 760;

// A number box's value to bind: its number, Null when empty.
vb::Variant boxNumber(const input::NumberBox& box)
{
    return Mod_ValCheck::numberOrNull(box.Value());
}

} // namespace

frmB010::frmB010(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB010");
    setWindowTitle(QStringLiteral("施工状況報告書"));
    buildControls();
}

frmB010::~frmB010()
{
    // Qt would delete the child widgets only in the base QWidget destructor, when this class's own
    // members, adoKouji and adoKaisya among them, are already gone; hence the explicit call here.
    deleteControlsBeforeData();
}

void frmB010::buildControls()
{
    auto* lblTitle =
        caption(this, "lblTitle", QStringLiteral("施 工 状 況 報 告 書"), 200, 20, 250);
    QFont big = lblTitle->font();
    big.setPointSize(14);
    lblTitle->setFont(big);
    headCell(caption(this, "lblTeisyutuCap", QStringLiteral("提 出 日"), 460, 64, 70));
    txtTeisyutu = textBox(this, "txtTeisyutu", 532, 64, 113);
    headCell(caption(this, "lblSyokumeiCap", QStringLiteral("発注者職名"), 40, 96, 90));
    txtSyokumei = textBox(this, "txtSyokumei", 133, 96, 137, 20);
    headCell(caption(this, "lblHacchuCap", QStringLiteral("発　注　者"), 40, 120, 90));
    txtHacchu = textBox(this, "txtHacchu", 133, 120, 137, 20);
    caption(this, "lblSama", QStringLiteral("様"), 275, 120, 20);

    auto* fraUkeoi = group(this, "fraUkeoi", QRect(248, 176, 401, 145), false);
    headCell(caption(fraUkeoi, "lblSyozaiCap", QStringLiteral("所　在　地"), 6, 8, 90));
    // Each pair names the own-company column shown in the box. A pair added to this list is
    // cleared by msClearInputs and handed to showJobAndOwnCompany without further code.
    mOwnBoxes.push_back({textBox(fraUkeoi, "txtSyozai", 100, 8, 290), "住所"});
    headCell(caption(fraUkeoi, "lblSyougouCap", QStringLiteral("商号又は名称"), 6, 36, 90));
    mOwnBoxes.push_back({textBox(fraUkeoi, "txtSyougou", 100, 36, 290), "請負者商号"});
    headCell(caption(fraUkeoi, "lblDaihyouCap", QStringLiteral("代表者氏名"), 6, 64, 90));
    mOwnBoxes.push_back({textBox(fraUkeoi, "txtDaiSyoku", 100, 64, 120), "請負者職名"});
    mOwnBoxes.push_back({textBox(fraUkeoi, "txtDaihyou", 225, 64, 165), "請負者氏名"});
    headCell(caption(fraUkeoi, "lblKyokaCap", QStringLiteral("許可番号"), 6, 100, 70));
    // "般" over "特", one line each.
    // Each word centred in the box its ring is drawn round, so the ring
    // holds the word's ink.
    for (auto [word, name, y] : {std::tuple{"般", "lblHanWord", 92}, std::tuple{"特", "lblTokuWord", 110}}) {
        // Word and ring share position and size, 22 by 18 at x 79. The second row starts at 92 +
        // 18 = 110, so the two rings touch but do not overlap.
        QLabel* l = caption(fraUkeoi, name, QString::fromUtf8(word), 79, y, 22);
        l->resize(22, 18);
        l->setAlignment(Qt::AlignCenter);
    }
    lblHan = ring(fraUkeoi, "lblHan", 79, 92);
    lblHan->resize(22, 18);
    lblToku = ring(fraUkeoi, "lblToku", 79, 110);
    lblToku->resize(22, 18);
    QLabel* kakko = paintCell(
        caption(fraUkeoi, "lblKakko", QStringLiteral("（　　－　　　　）　第"), 104, 100, 150),
        QColor(224, 224, 224), Qt::black);
    QLineEdit* thNo = textBox(fraUkeoi, "numTHNo", 126, 100, 30);
    // The two strings are the caption's text before the blank and the blank itself. They repeat
    // part of lblKakko's text character for character, so a change to that caption has to be made
    // here too.
    fillBlank(*thNo, *kakko, QStringLiteral("（　　－"), QStringLiteral("　　　　"));
    mOwnBoxes.push_back({thNo, "特般番号1"});
    mOwnBoxes.push_back({textBox(fraUkeoi, "numKyokaNo", 256, 100, 90), "許可番号1"});
    caption(fraUkeoi, "lblGou", QStringLiteral("号"), 350, 100, 20);

    auto* fraKouki = group(this, "fraKouki", QRect(216, 344, 413, 78), false);
    headCell(caption(fraKouki, "lblKoujiMeiCap", QStringLiteral("１　工 事 名"), 6, 6, 100));
    mJobBoxes.push_back({textBox(fraKouki, "txtKoujiMei", 110, 6, 295), "工事名称"});
    headCell(caption(fraKouki, "lblKoukiCap", QStringLiteral("２　工　　期"), 6, 30, 100));
    mJobBoxes.push_back({textBox(fraKouki, "dateStart", 110, 30, 135), "工期開始日"});
    caption(fraKouki, "lblKara", QStringLiteral("～"), 250, 30, 20);
    mJobBoxes.push_back({textBox(fraKouki, "dateEnd", 270, 30, 135), "工期終了日"});
    headCell(caption(fraKouki, "lblKinCap", QStringLiteral("３　請負代金額"), 6, 54, 100));
    caption(fraKouki, "lblKin", QStringLiteral("金"), 110, 54, 20);
    mJobBoxes.push_back({textBox(fraKouki, "numKin", 130, 54, 150), "請負金額"});
    caption(fraKouki, "lblEn", QStringLiteral("円"), 285, 54, 20);

    headCell(caption(this, "lblGijyutuCap", QStringLiteral("４　現場配置技術者の種類"), 20, 430, 180));
    auto* fraGijyutu = group(this, "fraGijyutu", QRect(200, 424, 385, 41));
    optGijyutu[0] = new QRadioButton(QStringLiteral("監理技術者"), fraGijyutu);
    optGijyutu[0]->setObjectName("optGijyutu_0");
    optGijyutu[0]->setGeometry(20, 10, 108, 22);
    optGijyutu[1] = new QRadioButton(QStringLiteral("主任技術者"), fraGijyutu);
    optGijyutu[1]->setObjectName("optGijyutu_1");
    optGijyutu[1]->setGeometry(128, 10, 120, 22);
    // One button is checked from the start and the two exclude each other, so optGijyutu_Click can
    // take "not the first" to mean the second.
    optGijyutu[0]->setChecked(true);

    auto* fraCheck2 = group(this, "fraCheck2", QRect(40, 488, 25, 121));
    // Unlike the radio buttons, both ticks may be set, or neither. They sit beside the first line
    // of their statement: 488 + 28 = 516 against 492 + 25 = 517 for ①, and 488 + 80 = 568 against
    // 492 + 75 = 567 for ②.
    chkLine[0] = new QCheckBox(fraCheck2);
    chkLine[0]->setObjectName("chkLine_0");
    chkLine[0]->setGeometry(4, 28, 18, 18);
    chkLine[1] = new QCheckBox(fraCheck2);
    chkLine[1]->setObjectName("chkLine_1");
    chkLine[1]->setGeometry(4, 80, 18, 18);
    static const char* const statements[5] = {
        "上記建設工事の施工にあたっては、",
        "①全て請負人が施工し、他の建設業を営む者に請け負わせる（労務提供契約等を含む）",
        "ことは一切いたしません。",
        "②別添施工体制台帳写（　    　部）のとおり業者を選定し、合計　　　　　　　　 円を",
        "下請けに付しましたので、報告します。"};
    QLabel* lines[5] = {};
    for (int i = 0; i < 5; ++i)
        lines[i] = caption(this, ("lblTyusaku_" + std::to_string(i)).c_str(),
                           QString::fromUtf8(statements[i]), 70, 492 + i * 25, 670);
    // The copies and the total are typed into the blanks of statement ②.
    numBusuu = new input::NumberBox(this);
    numBusuu->setObjectName("numBusuu");
    numBusuu->setGeometry(212, 568, 39, 20);
    numBusuu->setRange(0, 999);
    // As with the licence number, prefix and blank must match the wording of statements[3], spaces
    // included; numGoukei below splits the same line at its second blank.
    fillBlank(*numBusuu, *lines[3], QStringLiteral("②別添施工体制台帳写（"),
              QStringLiteral("　    　"));
    numGoukei = new input::NumberBox(this);
    numGoukei->setObjectName("numGoukei");
    numGoukei->setGeometry(440, 568, 95, 20);
    // Ten digits, as many as the report's amount format has places for; the limit is a double
    // because it does not fit a 32-bit integer.
    numGoukei->setRange(0, 9999999999.0);
    // An amount in whole yen, as every money box takes: a fraction is
    // refused, never stored as typed and printed rounded.
    numGoukei->setInputFormat("##########");
    fillBlank(*numGoukei, *lines[3],
              QStringLiteral("②別添施工体制台帳写（　    　部）のとおり業者を選定し、合計"),
              QStringLiteral("　　　　　　　　 "));

    // The footer takes its measures at fifteen units to the pixel: 630 gives 9450 and 760 gives
    // 11400.
    makeFooter(630 * 15, FormWidth * 15);
    setMinimumSize(FormWidth, 630 + fraFood->height() + 4);
    resize(minimumSize());
    // The address box is two lines high.
    growToTwoLines(*findChild<QLineEdit*>(QStringLiteral("txtSyozai")));

    setTabOrder(txtTeisyutu, txtSyokumei);
    setTabOrder(txtSyokumei, txtHacchu);
    setTabOrder(txtHacchu, numBusuu);
    setTabOrder(numBusuu, numGoukei);
    setTabOrder(numGoukei, chkLine[0]);
    setTabOrder(chkLine[0], chkLine[1]);
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtTeisyutu, txtSyokumei, txtHacchu, numBusuu, numGoukei})
        w->installEventFilter(this);
    // Enter runs through the five inputs and wraps from the total back to the date, whereas Tab
    // goes on from the total to the two ticks.
    enterMovesTo(*txtTeisyutu, txtSyokumei, true);
    enterMovesTo(*txtSyokumei, txtHacchu);
    enterMovesTo(*txtHacchu, numBusuu);
    enterMovesTo(*numBusuu, numGoukei);
    enterMovesTo(*numGoukei, txtTeisyutu);
    // clicked is emitted for the user's action but not by setChecked, so filling the form does not
    // reach these handlers.
    for (QRadioButton* b : optGijyutu)
        connect(b, &QRadioButton::clicked, this, [this] { guard([this] { optGijyutu_Click(); }); });
    for (QCheckBox* c : chkLine)
        connect(c, &QCheckBox::clicked, this, [this] { guard([this] { chkLine_Click(); }); });
}

bool frmB010::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus-in matters, and every path returns false so that the box still receives the event
    // itself. The first code passed on is 0 for the two number boxes, 3 for the date and 1 for the
    // two text boxes.
    if (event->type() != QEvent::FocusIn)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    guard([&] {
        const bool number = w == numBusuu || w == numGoukei;
        inputGotFocus(*w,
                      number             ? 0
                      : w == txtTeisyutu ? 3
                                         : 1,
                      w == txtTeisyutu, number ? 0 : 2, 0);
    });
    return false;
}

long frmB010::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The clear and the load select and tick without storing anything.
    mblnLoading = true;
    // While the flag is set both click handlers return at once, so showing a record cannot write
    // it back half loaded.
    const long status = DocumentFormFrame::gfFormShow(alngSysId, alngPageNo, alngEdaNo);
    mblnLoading = false;
    return status;
}

// Empties the boxes and hides the rings but leaves the radio buttons, the ticks and their codes
// alone; mfLoadData sets those from the record.
void frmB010::msClearInputs()
{
    for (QLineEdit* box : {txtTeisyutu, txtSyokumei, txtHacchu})
        box->clear();
    // Null, not 0: an empty box is stored as Null, while 0 would be a value.
    numBusuu->setValue(vb::Variant::null());
    numGoukei->setValue(vb::Variant::null());
    // The braces copy both lists, but the copies hold the same widget pointers, so the boxes on
    // the form are cleared.
    for (auto& boxes : {mJobBoxes, mOwnBoxes})
        for (auto [box, column] : boxes)
            box->clear();
    lblHan->hide();
    lblToku->hide();
}

// Returns 0, the status of the failing step, or -1 when the sheet has no record. The form's own
// record is read and closed before the job and company data are fetched.
long frmB010::mfLoadData()
{
    Mod_DBIO::AdoRecordset rs;
    long sysId = mtypSheetKey.管理番号;
    if (long s =
            Mod_DBIO::gfOpenRecordset(rs, modB010::gfGetSqlSekouJoukyou(sysId), Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    if (rs->eof())
        return -1;
    txtTeisyutu->setText(eraText(rs->value("提出日付")));
    setText(txtSyokumei, rs->value("発注者職名"));
    setText(txtHacchu, rs->value("発注者名"));
    // Null counts as 0, the first button. A code other than 0 or 1 checks neither button anew but
    // stays in numGijyutu, and is saved again until the user clicks one.
    numGijyutu = vb::CLng(Mod_ValCheck::gfNz(rs->value("技術者選択"), 0));
    const vb::Variant bun = rs->value("文選択");
    // A new record has Null here, which is taken as 3, no statement ticked.
    numBun = bun.isNull() ? 3 : vb::CLng(bun);
    numBusuu->setValue(rs->value("部数"));
    numGoukei->setValue(rs->value("合計額"));
    Mod_DBIO::gfCloseRecordset(rs);
    if (numGijyutu == 0 || numGijyutu == 1)
        optGijyutu[numGijyutu]->setChecked(true);
    chkLine[0]->setChecked(numBun == 0 || numBun == 1);
    chkLine[1]->setChecked(numBun == 0 || numBun == 2);

    // Has to precede the licence marks, which are read from adoKaisya's recordset.
    if (long s = showJobAndOwnCompany(adoKouji, mJobBoxes, adoKaisya, mOwnBoxes); s != 0)
        return s;
    const contract::LicenceMarks m =
        contract::licenceMarks({}, adoKaisya.Recordset()->value("特般区分1"));
    lblHan->setVisible(m.ippan);
    lblToku->setVisible(m.tokutei);
    return 0;
}

void frmB010::optGijyutu_Click()
{
    if (mblnLoading)
        return;
    numGijyutu = optGijyutu[0]->isChecked() ? 0 : 1;
    saveNow();
}

void frmB010::chkLine_Click()
{
    if (mblnLoading)
        return;
    const bool one = chkLine[0]->isChecked(), two = chkLine[1]->isChecked();
    // The code is not a bit mask: 0 means both statements, 1 the first, 2 the second and 3
    // neither. Ticking ② while ① is ticked thus turns 1 into 0. mfLoadData and the report decode
    // the same numbers.
    numBun = one && two ? 0 : one ? 1 : two ? 2 : 3;
    saveNow();
}

// Writes all the editable columns together, so saving after a click also stores text typed
// meanwhile. The first save replaces a new record's Null choices with the codes held, 0 and 3 if
// nothing was clicked. 請負代金額 is not among the columns and keeps its value.
long frmB010::mfSaveData()
{
    // A date that cannot be taken ends the save with 13 before anything is written.
    const auto teisyutu = saveDate(*txtTeisyutu);
    if (!teisyutu)
        return 13;
    return Mod_DBIO::BoundUpdate("TK施工状況")
        .set("提出日付", *teisyutu)
        .set("発注者職名", boxText(txtSyokumei->text()))
        .set("発注者名", boxText(txtHacchu->text()))
        .set("技術者選択", vb::Variant(long(numGijyutu)))
        .set("文選択", vb::Variant(long(numBun)))
        .set("部数", boxNumber(*numBusuu))
        .set("合計額", boxNumber(*numGoukei))
        .where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)})
        .run(Mod_DBIO::gAdoCon);
}
