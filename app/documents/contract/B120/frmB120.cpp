/*
 * Edits the notice of changed subcontract work, one row of TK下請施工状況変更届. The user types two dates,
 * the orderer's post and name, and the changes; the job's and own company's boxes are filled from
 * their own rows and never saved. Loading reads the ledger row first and then those two, and
 * saving checks both dates before it writes anything. An event filter prepares each typed box as
 * it gets the focus.
 */
#include "documents/contract/B120/frmB120.h"

#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/B120/modB120.h"
#include "documents/contract/B120/rptB120.h"
#include "input/LinesBox.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using Mod_ValCheck::gfSqlText;

namespace {

// Counted in QString units, so a character outside the basic Unicode plane counts as two.
constexpr int kHenkouLimit = 600;

} // namespace

frmB120::frmB120(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB120");
    setWindowTitle(QStringLiteral("下請施工状況変更届"));
    auto* lblTitle = caption(this, "lblTitle", QStringLiteral("下請施工状況変更届"), px(3000),
                             px(420), px(3615));
    QFont big = lblTitle->font();
    big.setPointSize(14);
    lblTitle->setFont(big);
    headCell(caption(this, "lblTeisyutuCap", QStringLiteral("提 出 日"), px(6360), px(1140), px(960)));
    txtTeisyutu = textBox(this, "txtTeisyutu", px(7380), px(1080), px(1920));
    headCell(caption(this, "lblSyokumeiCap", QStringLiteral("発注者職名"), px(600), px(1725), px(1200)));
    txtSyokumei = textBox(this, "txtSyokumei", px(1875), px(1680), px(2055), 20);
    headCell(caption(this, "lblHacchuCap", QStringLiteral("発　注　者"), px(600), px(2070), px(1200)));
    txtHacchu = textBox(this, "txtHacchu", px(1875), px(2010), px(2055), 20);
    caption(this, "lblSama", QStringLiteral("様"), px(4080), px(2085), px(255));

    auto* fraUkeoi = group(this, "fraUkeoi", QRect(px(3360), px(2640), px(6015), px(1500)), false);
    headCell(caption(fraUkeoi, "lblSyozaiCap", QStringLiteral("所　在　地"), px(120), px(130), px(1200)));
    // Each pair ties a box to the column shown in it. The lists are used to clear and to fill the
    // boxes, so one added here needs no further code for either.
    mOwnBoxes.push_back({textBox(fraUkeoi, "txtSyozai", px(1500), px(80), px(4335)), "住所"});
    headCell(caption(fraUkeoi, "lblSyougouCap", QStringLiteral("商号又は名称"), px(120), px(630), px(1200)));
    mOwnBoxes.push_back(
        {textBox(fraUkeoi, "txtSyougou", px(1500), px(570), px(4335)), "請負者商号"});
    headCell(caption(fraUkeoi, "lblDaihyouCap", QStringLiteral("代表者氏名"), px(120), px(1120), px(1200)));
    mOwnBoxes.push_back(
        {textBox(fraUkeoi, "txtDaiSyoku", px(1500), px(1065), px(1815)), "請負者職名"});
    mOwnBoxes.push_back(
        {textBox(fraUkeoi, "txtDaihyou", px(3450), px(1065), px(2415)), "請負者氏名"});

    const char* items[3] = {"１　工　事　名", "２　工　　　期", "３　請負代金額"};
    // These heights line up with the rows inside fraKouji, which starts at 4470: the amount box
    // lies at 4470 + 960 = 5430, level with the third caption. Moving the group means moving these
    // too.
    const int itemTops[3] = {4515, 4980, 5430};
    for (int i = 0; i < 3; ++i)
        headCell(caption(this, ("lblKoumoku_" + std::to_string(i)).c_str(), QString::fromUtf8(items[i]),
                px(600), px(itemTops[i]), px(1800)));
    auto* fraKouji = group(this, "fraKouji", QRect(px(2460), px(4470), px(7095), px(1350)), false);
    mJobBoxes.push_back({textBox(fraKouji, "txtKoujiMei", px(120), 0, px(6735)), "工事名称"});
    mJobBoxes.push_back({textBox(fraKouji, "dateStart", px(150), px(450), px(1920)), "工期開始日"});
    caption(fraKouji, "lblKara", QStringLiteral("～"), px(2385), px(500), px(240));
    mJobBoxes.push_back({textBox(fraKouji, "dateEnd", px(2900), px(450), px(2040)), "工期終了日"});
    mJobBoxes.push_back({textBox(fraKouji, "numKin", px(120), px(960), px(2025)), "請負金額"});
    caption(fraKouji, "lblEn", QStringLiteral("円"), px(2220), px(990), px(255));

    // The sentence runs on in the report-date box: its first part ends
    // where the box begins.
    caption(this, "lblBun1", QStringLiteral("　上記建設工事に関し、"), px(840), px(6060),
            px(3360 - 840));
    txtHoukoku = textBox(this, "txtHoukoku", px(3360), px(6030), px(2040));
    caption(this, "lblBun2", QStringLiteral("付けで報告した事項について、"), px(5460), px(6060),
            px(3700));
    caption(this, "lblBun3", QStringLiteral("下記のとおり変更したので届出をします。"), px(840),
            px(6480), px(8355));
    caption(this, "lblKi", QStringLiteral("記"), px(4800), px(7200), px(255));
    headCell(caption(this, "lblHenkouCap", QStringLiteral("変更事項"), px(590), px(7750), px(960)));
    txtHenkou = new input::LinesBox(this);
    txtHenkou->setObjectName("txtHenkou");
    txtHenkou->setGeometry(px(1800), px(7680), px(7280), px(1450));
    // The box holds at most its limit: what is pasted beyond it is cut.
    connect(txtHenkou, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtHenkou->toPlainText();
        if (text.size() > kHenkouLimit) {
            // Setting the text fires textChanged again. With 650 characters the first pass cuts to
            // 600, and the second finds 600, which is not over the limit, and stops. The cut takes
            // the end of the whole text, wherever the paste went in. The cursor is then put at the
            // end, as setPlainText sends it to the start.
            txtHenkou->setPlainText(text.left(kHenkouLimit));
            txtHenkou->moveCursor(QTextCursor::End);
        }
    });

    makeFooter(9600, 5295);
    fraFood->move(px(4800), px(9600));
    setMinimumSize(px(10100), px(9600) + fraFood->height() + 4);
    resize(minimumSize());
    // The address and the job's name are two lines high.
    growToTwoLines(*findChild<QLineEdit*>(QStringLiteral("txtSyozai")));
    growToTwoLines(*findChild<QLineEdit*>(QStringLiteral("txtKoujiMei")));

    // The tab chain is built pair by pair from the front, each call continuing from the box that
    // the one before it placed.
    setTabOrder(txtTeisyutu, txtSyokumei);
    setTabOrder(txtSyokumei, txtHacchu);
    setTabOrder(txtHacchu, txtHoukoku);
    setTabOrder(txtHoukoku, txtHenkou);
    // Only the typed boxes get the filter. The list needs its type spelt out because the last box
    // is not a QLineEdit.
    for (QWidget* w : std::initializer_list<QWidget*>{txtTeisyutu, txtSyokumei, txtHacchu,
                                                      txtHoukoku, txtHenkou})
        w->installEventFilter(this);
    enterMovesTo(*txtTeisyutu, txtSyokumei, true);
    enterMovesTo(*txtSyokumei, txtHacchu);
    enterMovesTo(*txtHacchu, txtHoukoku);
    enterMovesTo(*txtHoukoku, txtHenkou, true);
    // The page holds what fits its changes' box: more is told as it is typed.
    tellWhenPrintCut(rptB120(), {{QStringLiteral("txtHenkou"), QStringLiteral("lblHenkou")}});
}

frmB120::~frmB120()
{
    // Members are destroyed before the QWidget base deletes its child widgets. Removing the
    // controls first keeps a late signal or focus event from reaching members that are already
    // gone.
    deleteControlsBeforeData();
}

// Tells inputGotFocus what kind of box is entered. The submission date passes 3, true, 2, 0; the
// report date 3, true, 0, 0; the orderer's boxes 1, false, 2, 2; and the changes 1, false, 0, 0.
// It returns false so that the box still handles the event itself.
bool frmB120::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* w = qobject_cast<QWidget*>(watched))
            guard([&] {
                const bool date = w == txtTeisyutu || w == txtHoukoku;
                const bool orderer = w == txtSyokumei || w == txtHacchu;
                inputGotFocus(*w, date ? 3 : 1, date, w == txtTeisyutu || orderer ? 2 : 0,
                              orderer ? 2 : 0);
            });
    return false;
}

void frmB120::msClearInputs()
{
    for (QLineEdit* box : {txtTeisyutu, txtSyokumei, txtHacchu, txtHoukoku})
        box->clear();
    // The braces copy the two lists, but the copies hold the same box pointers, so the real boxes
    // are cleared.
    for (auto& boxes : {mJobBoxes, mOwnBoxes})
        for (auto [box, column] : boxes)
            box->clear();
    txtHenkou->clear();
}

// Returns the database status if the row cannot be opened, -1 if there is no row, and otherwise
// the status of filling the job and company boxes. The typed boxes are filled first, so they
// already show their values if that last step fails.
long frmB120::mfLoadData()
{
    Mod_DBIO::AdoRecordset rs;
    long sysId = mtypSheetKey.管理番号;
    if (long s =
            Mod_DBIO::gfOpenRecordset(rs, modB120::gfGetSqlSitaukeHenkou(sysId), Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    if (rs->eof())
        return -1;
    txtTeisyutu->setText(eraText(rs->value("提出日付")));
    setText(txtSyokumei, rs->value("発注者職名"));
    setText(txtHacchu, rs->value("発注者名"));
    txtHoukoku->setText(eraText(rs->value("報告日付")));
    // This also fires textChanged, so the length limit applies to a loaded text as well.
    txtHenkou->setPlainText(
        QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("変更事項"))));
    Mod_DBIO::gfCloseRecordset(rs);
    return showJobAndOwnCompany(adoKouji, mJobBoxes, adoKaisya, mOwnBoxes);
}

// Writes the five typed values to the sheet's row. Both dates are converted before the update is
// built, so one that cannot be converted returns 13 and leaves the whole row unchanged.
long frmB120::mfSaveData()
{
    const auto teisyutu = saveDate(*txtTeisyutu);
    if (!teisyutu)
        return 13;
    const auto houkoku = saveDate(*txtHoukoku);
    if (!houkoku)
        return 13;
    // The values are set column by column instead of being joined into the SQL text, so a quote
    // typed by the user needs no doubling here.
    return Mod_DBIO::BoundUpdate("TK下請施工状況変更届")
        .set("提出日付", *teisyutu)
        .set("発注者職名", boxText(txtSyokumei->text()))
        .set("発注者名", boxText(txtHacchu->text()))
        .set("報告日付", *houkoku)
        .set("変更事項", boxText(txtHenkou->toPlainText()))
        .where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)})
        .run(Mod_DBIO::gAdoCon);
}
