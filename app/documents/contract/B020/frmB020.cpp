/*
 * Builds and runs the entry form of the site-status report: three typed boxes for the submission
 * date and the orderer, above read-only boxes for the own company and the job. The constructor
 * pairs each read-only box with a column name in mOwnBoxes or mJobBoxes, and loading and clearing
 * both walk those lists. Loading reads the sheet's row into the typed boxes, then fills the lists
 * through adoKouji and adoKaisya. Saving writes back the three typed values alone, keyed by the
 * sheet's 管理番号.
 */
#include "documents/contract/B020/frmB020.h"

#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/B020/modB020.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using Mod_ValCheck::gfSqlText;

frmB020::frmB020(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB020");
    setWindowTitle(QStringLiteral("工事現場状況等報告書"));
    auto* lblTitle = caption(this, "lblTitle", QStringLiteral("工事現場状況等報告書"), px(3000),
                             px(420), px(3495));
    QFont big = lblTitle->font();
    big.setPointSize(14);
    lblTitle->setFont(big);
    headCell(caption(this, "lblTeisyutuCap", QStringLiteral("提 出 日"), px(6480), px(1270), px(960)));
    txtTeisyutu = textBox(this, "txtTeisyutu", px(7500), px(1200), px(1695));
    headCell(caption(this, "lblSyokumeiCap", QStringLiteral("発注者職名"), px(480), px(1725), px(1200)));
    txtSyokumei = textBox(this, "txtSyokumei", px(1755), px(1680), px(2055), 20);
    headCell(caption(this, "lblHacchuCap", QStringLiteral("発　注　者"), px(480), px(2070), px(1200)));
    txtHacchu = textBox(this, "txtHacchu", px(1755), px(2010), px(2055), 20);
    caption(this, "lblSama", QStringLiteral("様"), px(3960), px(2085), px(255));

    // The final false marks a group that is only shown; its boxes are filled from the own
    // company's record and never saved by this form.
    auto* fraUkeoi = group(this, "fraUkeoi", QRect(px(3360), px(2940), px(6015), px(1500)), false);
    headCell(caption(fraUkeoi, "lblSyozaiCap", QStringLiteral("所　在　地"), px(120), px(105), px(1200)));
    // The string beside each box is the column it shows, so it must match a column of the company
    // record exactly.
    mOwnBoxes.push_back({textBox(fraUkeoi, "txtSyozai", px(1500), px(80), px(4335)), "住所"});
    // The caption's cell ends where its box begins.
    headCell(caption(fraUkeoi, "lblSyougouCap", QStringLiteral("商号又は名称"), 0, px(630), px(1500)));
    mOwnBoxes.push_back(
        {textBox(fraUkeoi, "txtSyougou", px(1500), px(570), px(4335)), "請負者商号"});
    headCell(caption(fraUkeoi, "lblDaihyouCap", QStringLiteral("代表者氏名"), px(120), px(1120), px(1200)));
    mOwnBoxes.push_back(
        {textBox(fraUkeoi, "txtDaiSyoku", px(1500), px(1065), px(1815)), "請負者職名"});
    mOwnBoxes.push_back(
        {textBox(fraUkeoi, "txtDaihyou", px(3450), px(1080), px(2415)), "請負者氏名"});

    caption(
        this, "lblBun",
        QStringLiteral("　下請建設工事現場における施工体系図の掲示については、別添のとおりです。"),
        px(600), px(5220), px(8895));
    caption(this, "lblKi", QStringLiteral("記"), px(4680), px(6180), px(255));
    const char* items[4] = {"１　工　事　名", "２　工 事 場 所", "３　請負代金額",
                            "４　工　　　期"};
    // These tops are form coordinates, while the boxes in fraKouji count from the frame's top at
    // 6660. The first box therefore sits at 6660 + 50 = 6710 beside its caption at 6750, and the
    // second at 6660 + 480 = 7140 beside 7200. Move the two together.
    const int itemTops[4] = {6750, 7200, 7650, 8085};
    for (int i = 0; i < 4; ++i)
        headCell(caption(this, ("lblKoumoku_" + std::to_string(i)).c_str(), QString::fromUtf8(items[i]),
                px(480), px(itemTops[i]), px(1800)));
    auto* fraKouji = group(this, "fraKouji", QRect(px(2340), px(6660), px(7095), px(1800)), false);
    mJobBoxes.push_back({textBox(fraKouji, "txtKoujiMei", px(120), px(50), px(6735)), "工事名称"});
    mJobBoxes.push_back(
        {textBox(fraKouji, "txtKoujiBasyo", px(120), px(480), px(6735)), "工事箇所"});
    mJobBoxes.push_back({textBox(fraKouji, "numKin", px(120), px(970), px(2025)), "請負金額"});
    caption(fraKouji, "lblEn", QStringLiteral("円"), px(2280), px(1020), px(255));
    mJobBoxes.push_back(
        {textBox(fraKouji, "dateStart", px(120), px(1380), px(2160)), "工期開始日"});
    caption(fraKouji, "lblKara", QStringLiteral("～"), px(2385), px(1440), px(240));
    mJobBoxes.push_back({textBox(fraKouji, "dateEnd", px(2940), px(1380), px(2160)), "工期終了日"});

    makeFooter(9480, 5295);
    fraFood->move(px(4320), px(9480));
    // The height is the footer's top plus its own height and 4 pixels, so the footer has to exist
    // before this line.
    setMinimumSize(px(9800), px(9480) + fraFood->height() + 4);
    resize(minimumSize());
    // The address and the job's name and place are two lines high.
    growToTwoLines(*findChild<QLineEdit*>(QStringLiteral("txtSyozai")));
    // The boxes in the two lists have no member pointer, so they are looked up by object name.
    // findChild gives null for an unknown name and the result is dereferenced at once: rename a
    // box here and where it is created together.
    growToTwoLines(*findChild<QLineEdit*>(QStringLiteral("txtKoujiMei")));
    growToTwoLines(*findChild<QLineEdit*>(QStringLiteral("txtKoujiBasyo")));

    setTabOrder(txtTeisyutu, txtSyokumei);
    setTabOrder(txtSyokumei, txtHacchu);
    for (QWidget* w : std::initializer_list<QWidget*>{txtTeisyutu, txtSyokumei, txtHacchu})
        w->installEventFilter(this);
    enterMovesTo(*txtTeisyutu, txtSyokumei, true);
    enterMovesTo(*txtSyokumei, txtHacchu);
}

frmB020::~frmB020()
{
    // Members are destroyed before the QWidget base deletes its children, so the controls go
    // first, while adoKouji and adoKaisya still exist.
    deleteControlsBeforeData();
}

bool frmB020::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* w = qobject_cast<QWidget*>(watched))
            guard([&] {
                // Only the date box gets input mode 3, the date flag and a scroll value of 2; the
                // two text boxes get mode 1 and no scrolling.
                const bool date = w == txtTeisyutu;
                inputGotFocus(*w, date ? 3 : 1, date, date ? 2 : 0, 0);
            });
    // False lets the event go on to the box, which still has to take the focus itself.
    return false;
}

void frmB020::msClearInputs()
{
    for (QLineEdit* box : {txtTeisyutu, txtSyokumei, txtHacchu})
        box->clear();
    // The braces copy both lists, but the copies hold the same box pointers, so the real boxes are
    // cleared.
    for (auto& boxes : {mJobBoxes, mOwnBoxes})
        for (auto [box, column] : boxes)
            box->clear();
}

long frmB020::mfLoadData()
{
    Mod_DBIO::AdoRecordset rs;
    // A local copy is needed because the SELECT builder takes its key by non-const reference.
    long sysId = mtypSheetKey.管理番号;
    if (long s =
            Mod_DBIO::gfOpenRecordset(rs, modB020::gfGetSqlGenbaJoukyou(sysId), Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    // A missing row gives -1, which keeps it apart from the status of a failed open, returned
    // above as it came.
    if (rs->eof())
        return -1;
    txtTeisyutu->setText(eraText(rs->value("提出日付")));
    setText(txtSyokumei, rs->value("発注者職名"));
    setText(txtHacchu, rs->value("発注者名"));
    Mod_DBIO::gfCloseRecordset(rs);
    return showJobAndOwnCompany(adoKouji, mJobBoxes, adoKaisya, mOwnBoxes);
}

long frmB020::mfSaveData()
{
    // The date is checked before anything is written: if it can't be converted, 13 is returned and
    // the row stays as it was.
    const auto teisyutu = saveDate(*txtTeisyutu);
    if (!teisyutu)
        return 13;
    return Mod_DBIO::BoundUpdate("TK工事現場状況")
        .set("提出日付", *teisyutu)
        .set("発注者職名", boxText(txtSyokumei->text()))
        .set("発注者名", boxText(txtHacchu->text()))
        .where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)})
        .run(Mod_DBIO::gAdoCon);
}
