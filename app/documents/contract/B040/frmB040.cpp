/*
 * Shows and edits the record of one construction ledger in TK施工体制台帳, beside data of its job and of
 * two companies. buildControls creates the boxes and notes in mJobBoxes and mOwnBoxes which column
 * feeds each display box. mfSetFooter fills the company list, mfLoadData then selects the stored
 * company and fills the rest, and mfSaveData writes the typed inputs back in one update. A change
 * of company runs cboKaisya_Click, which fetches the address and stores the pick. mlngKaisyaCode
 * links the list's entries to company codes, so the list has to be filled before a company is
 * selected or read.
 */
#include "documents/contract/B040/frmB040.h"

#include "core/MOD_ADO.h"
#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/B040/modB040.h"
#include "documents/contract/B040/rptB040.h"
#include "documents/contract/CompanyChoice.h"
#include "entry/Entry.h"
#include "forms/MsgBox.h"
#include "forms/TypingLimit.h"
#include "forms/TabChain.h"
#include "jobs/modKaisyaMNT.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using Mod_ValCheck::gfNullToStr;
using Mod_ValCheck::gfSqlText;

namespace {

constexpr int FormWidth = 760;
// The height of the contract block's heading line, which moves the blocks
// under it down.
constexpr int ContractHead = 40;

} // namespace

frmB040::frmB040(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB040");
    setWindowTitle(QStringLiteral("施工体制台帳"));
    buildControls();
}

frmB040::~frmB040()
{
    // Qt deletes child widgets in the base class destructor, after this class's own members are
    // gone. Removing the controls first keeps a late signal or focus event from reaching members
    // that no longer exist.
    deleteControlsBeforeData();
}

void frmB040::buildControls()
{
    auto* lblTitle = caption(this, "lblTitle", QStringLiteral("施 工 体 制 台 帳"), 280, 8, 200);
    lblTitle->setStyleSheet(QStringLiteral("color: white; background: #3A6EA5;"));
    lblTitle->setAlignment(Qt::AlignCenter);
    caption(this, "lblTeisyutu", QStringLiteral("提 出 日"), 520, 8, 70);
    txtTeisyutu = textBox(this, "txtTeisyutu", 590, 8, 150);

    // The groups built with a final false hold boxes that are shown but not typed into; none of
    // their boxes is in the Enter or Tab order below. Inputs have to sit on the form itself or in
    // a group without it.
    auto* fraKaisya = group(this, "fraKaisya", QRect(10, 36, FormWidth - 20, 36), false);
    caption(fraKaisya, "lblKaisya", QStringLiteral("[会 社 名]"), 10, 7, 90);
    auto* txtKaisya = textBox(fraKaisya, "txtKaisya", 100, 7, 400);
    caption(this, "lblJigyou", QStringLiteral("[事業所名]"), 20, 78, 90);
    txtJigyou = textBox(this, "txtJigyou", 110, 78, 400, 50);

    // The own company's licences.
    auto* fraKyoka = group(this, "fraKyoka", QRect(10, 102, FormWidth - 20, 104), false);
    mLicence.build(fraKyoka,
                   {{{"imText4", "imText2", "imText6"}, {"imText5", "imText3", "imText7"}}},
                   {" -", " 第", " 号"});
    // Each pair joins a box to the column that feeds it. mfLoadData passes the whole list to
    // showJobAndOwnCompany, and msClearInputs empties the same boxes, so a new display box needs
    // just an entry here.
    mOwnBoxes.push_back({txtKaisya, "請負者商号"});

    auto* fraKoujimei = group(this, "fraKoujimei", QRect(10, 206, FormWidth - 20, 36), false);
    caption(fraKoujimei, "lblKoujiMei", QStringLiteral("工 事 名 称"), 10, 7, 90);
    mJobBoxes.push_back({textBox(fraKoujimei, "txtKoujiMei", 100, 7, 630), "工事名称"});
    caption(this, "lblKoujiNaiyou", QStringLiteral("工 事 内 容"), 20, 248, 90);
    txtKoujiNaiyou = textBox(this, "txtKoujiNaiyou", 110, 248, 630, 160);

    auto* fraHacchuu = group(this, "fraHacchuu", QRect(10, 274, FormWidth - 20, 66));
    caption(fraHacchuu, "lblHacchu", QStringLiteral("発 注 者 名"), 10, 7, 90);
    txtHacchu = textBox(fraHacchuu, "txtHacchu", 100, 7, 300, 20);
    // The orderer's name comes from the job, but its group also holds the postcode and address
    // inputs, so the box itself is made read-only instead of the group being built with false.
    txtHacchu->setReadOnly(true);
    mJobBoxes.push_back({txtHacchu, "発注者小分類"});
    caption(fraHacchuu, "lblHYuubin", QStringLiteral("郵 便 番 号"), 10, 36, 90);
    txtHYuubin = textBox(fraHacchuu, "txtHYuubin", 100, 36, 90, 8);
    // A postcode takes half-width digits and signs (123-4567); a digit or
    // sign typed full-width is taken as its half-width one.
    forms::ruleTyping(*txtHYuubin,
                      {[](char32_t ch) -> char32_t {
                           // Narrowing comes first so that the range tests below need to know only
                           // half-width characters: a full-width １ becomes 1 and passes.
                           ch = entry::narrowNumberChar(ch);
                           // The four ranges are the ASCII signs around the digits and letters.
                           // The hyphen of 123-4567 falls in the first one, while a space lies
                           // just below '!' and is left out.
                           const bool sign = (ch >= U'!' && ch <= U'/') || (ch >= U':' && ch <= U'@') ||
                                             (ch >= U'[' && ch <= U'`') || (ch >= U'{' && ch <= U'~');
                           // Returning 0 means the character is not taken, which is the case for
                           // letters and kana.
                           return (ch >= U'0' && ch <= U'9') || sign ? ch : 0;
                       },
                       [] { return QStringLiteral("半角の数字と記号しか入力できません。"); },
                       {},
                       {}});
    caption(fraHacchuu, "lblHAddress", QStringLiteral("住　　　所"), 200, 36, 80);
    txtHAddress = textBox(fraHacchuu, "txtHAddress", 280, 36, 450, 80);

    auto* fraUkeoi = group(this, "fraUkeoi", QRect(10, 344, 420, 36), false);
    caption(fraUkeoi, "lblKouki", QStringLiteral("工　期　　自"), 10, 7, 90);
    mJobBoxes.push_back({textBox(fraUkeoi, "dateStart", 100, 7, 140), "工期開始日"});
    caption(fraUkeoi, "lblKoukiEnd", QStringLiteral("至"), 250, 7, 20);
    mJobBoxes.push_back({textBox(fraUkeoi, "dateEnd", 270, 7, 140), "工期終了日"});
    caption(this, "lblKeiyaku", QStringLiteral("契　約　日"), 440, 352, 80);
    txtKeiyaku = textBox(this, "txtKeiyaku", 520, 352, 150);

    // The prime contract is the own company's; the subcontract is chosen.
    auto* fraKeiyaku =
        group(this, "fraKeiyaku", QRect(10, 384, FormWidth - 20, 92 + ContractHead));
    // The block's heading line: the kind of contract, the company's name
    // and its office's address.
    const struct
    {
        const char* name;
        const char* text;
        int x, w;
    } heads[] = {{"lblKeiyakuKubun", "契　　約\n区　　分", 10, 66},
                 {"lblMeisyou", "名　　　　　　　　称", 80, 250},
                 {"lblEigyousyo", "営 業 所", 340, 70},
                 {"lblJyuusyo", "住　　　　　　　　所", 412, 318}};
    for (const auto& h : heads) {
        QLabel* l = caption(fraKeiyaku, h.name, QString::fromUtf8(h.text), h.x, 2, h.w);
        l->setFixedHeight(ContractHead - 4);
        l->setAlignment(Qt::AlignCenter);
    }
    auto* fraMoto =
        group(fraKeiyaku, "fraMoto", QRect(0, ContractHead, FormWidth - 20, 44), false);
    caption(fraMoto, "lblMoto", QStringLiteral("元請契約"), 10, 10, 70);
    mOwnBoxes.push_back({textBox(fraMoto, "txtMotouke", 80, 10, 250, 40), "請負者商号"});
    mOwnBoxes.push_back({textBox(fraMoto, "txtMotoAdd_0", 340, 2, 390, 80), "請負者住所_1行目"});
    mOwnBoxes.push_back({textBox(fraMoto, "txtMotoAdd_1", 340, 22, 390, 80), "請負者住所_2行目"});
    caption(fraKeiyaku, "lblSita", QStringLiteral("下請契約"), 10, 56 + ContractHead, 70);
    // The list is a child of fraKeiyaku itself, not of a group built with false like its
    // neighbours fraMoto and fraSita, because it is the one input in this block.
    cboKaisya = new QComboBox(fraKeiyaku);
    cboKaisya->setObjectName("cboKaisya");
    cboKaisya->setGeometry(80, 56 + ContractHead, 250, 22);
    auto* fraSita =
        group(fraKeiyaku, "fraSita", QRect(340, 44 + ContractHead, 400, 46), false);
    // These lines follow the chosen company: mfLoadSitaukeAddress fills them, and mfSaveData does
    // not write them, since the ledger stores the company's code.
    txtSitaAdd[0] = textBox(fraSita, "txtSitaAdd_0", 0, 2, 390, 80);
    txtSitaAdd[1] = textBox(fraSita, "txtSitaAdd_1", 0, 22, 390, 80);

    auto* fraHKantoku = group(this, "fraHKantoku", QRect(10, 480 + ContractHead, 360, 36), false);
    caption(fraHKantoku, "lblHKantoku", QStringLiteral("発 注 者 の監 督 員 名"), 10, 7, 140);
    mJobBoxes.push_back({textBox(fraHKantoku, "txtHKantoku", 150, 7, 200, 20), "監督員名"});
    caption(this, "lblMouside1", QStringLiteral("　権限及び　　　意見申出方法"), 380, 488 + ContractHead, 170);
    txtMouside1 = textBox(this, "txtMouside1", 550, 488 + ContractHead, 190, 50);

    auto* fraKaisya2 = group(this, "fraKaisya2", QRect(10, 520 + ContractHead, 360, 66), false);
    caption(fraKaisya2, "lblKantoku", QStringLiteral("監 督 員 名(主任技術者名)"), 10, 7, 140);
    txtKantoku = textBox(fraKaisya2, "txtKantoku", 150, 7, 200, 20);
    // The box shows the job's 主任技術者名, yet mfSaveData writes its text to the ledger's 監督員名. That is
    // why it has a member of its own as well as an entry in the list.
    mJobBoxes.push_back({txtKantoku, "主任技術者名"});
    caption(fraKaisya2, "lblDairinin", QStringLiteral("現 　　　場代 理 人 名"), 10, 36, 140);
    mJobBoxes.push_back({textBox(fraKaisya2, "txtDairinin", 150, 36, 200, 20), "現場代理人名"});
    caption(this, "lblMouside2", QStringLiteral("　権限及び　　　意見申出方法"), 380, 528 + ContractHead, 170);
    txtMouside2 = textBox(this, "txtMouside2", 550, 528 + ContractHead, 190, 50);
    caption(this, "lblMouside3", QStringLiteral("　権限及び　　　意見申出方法"), 380, 558 + ContractHead, 170);
    txtMouside3 = textBox(this, "txtMouside3", 550, 558 + ContractHead, 190, 50);

    caption(this, "lblKanGijyutu", QStringLiteral("監　　　 理技 術 者 名"), 20, 596 + ContractHead, 140);
    txtKanGijyutu = textBox(this, "txtKanGijyutu", 160, 596 + ContractHead, 150, 20);
    // The two buttons share a parent of their own, which makes them exclude each other. Index 0 is
    // 専任 and index 1 is 非専任 wherever optSennin is used.
    auto* fraSennin = group(this, "fraSennin", QRect(316, 590 + ContractHead, 80, 56));
    optSennin[0] = new QRadioButton(QStringLiteral("専任"), fraSennin);
    optSennin[0]->setObjectName("optSennin_0");
    optSennin[0]->setGeometry(6, 4, 70, 22);
    optSennin[1] = new QRadioButton(QStringLiteral("非専任"), fraSennin);
    optSennin[1]->setObjectName("optSennin_1");
    optSennin[1]->setGeometry(6, 28, 70, 22);
    caption(this, "lblSikaku", QStringLiteral("資 格 内 容"), 410, 596 + ContractHead, 90);
    txtSikaku = textBox(this, "txtSikaku", 500, 596 + ContractHead, 240, 50);

    // Two engineers with three boxes each, the first at x 20 and the second at 390. The box field
    // points at the form's member pointer, so the loop below can create the widget and store it in
    // one step.
    const struct
    {
        const char* label;
        const char* text;
        const char* name;
        int limit;
        QLineEdit** box;
        int x, y;
    } engineers[] = {
        {"lblSenGijyutu1", "専　　　 門技 術 者 名", "txtSenGijyutu1", 20, &txtSenGijyutu1, 20,
         654 + ContractHead},
        {"lblSenSikaku1", "資格内容", "txtSenSikaku1", 50, &txtSenSikaku1, 20, 682 + ContractHead},
        {"lblTantou1", "担　　当工事内容", "txtTantou1", 50, &txtTantou1, 20, 710 + ContractHead},
        {"lblSenGijyutu2", "専　　　 門技 術 者 名", "txtSenGijyutu2", 20, &txtSenGijyutu2, 390,
         654 + ContractHead},
        {"lblSenSikaku2", "資格内容", "txtSenSikaku2", 50, &txtSenSikaku2, 390, 682 + ContractHead},
        {"lblTantou2", "担　　当工事内容", "txtTantou2", 50, &txtTantou2, 390, 710 + ContractHead},
    };
    for (const auto& e : engineers) {
        caption(this, e.label, QString::fromUtf8(e.text), e.x, e.y, 140);
        *e.box = textBox(this, e.name, e.x + 140, e.y, 210, e.limit);
    }
    // The ledger's head cells: white on blue, in the shown-only frames too.
    for (const char* name :
         {"lblTeisyutu", "lblKaisya", "lblJigyou", "lblKyokaTitle", "lblGyousyuTitle",
          "lblKyokaNoTitle", "lblKyokaDateTitle", "lblKoujiMei", "lblKoujiNaiyou", "lblHacchu",
          "lblHYuubin", "lblHAddress", "lblKouki", "lblKeiyaku", "lblKeiyakuKubun", "lblMeisyou",
          "lblEigyousyo", "lblJyuusyo", "lblMoto", "lblSita", "lblHKantoku", "lblMouside1",
          "lblKantoku", "lblDairinin", "lblMouside2", "lblMouside3", "lblKanGijyutu", "lblSikaku",
          "lblSenGijyutu1", "lblSenSikaku1", "lblTantou1", "lblSenGijyutu2", "lblSenSikaku2",
          "lblTantou2"})
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            headCell(l);
    // makeFooter is given 15 units per pixel, so the top of 744 + 40 = 784 pixels is passed as
    // 11760 and the width of 760 as 11400.
    makeFooter((744 + ContractHead) * 15, FormWidth * 15);
    // This has to follow makeFooter, because the footer's height is part of the minimum size.
    setMinimumSize(FormWidth, 744 + ContractHead + fraFood->height() + 4);
    resize(minimumSize());

    // Enter's cycle of the inputs: the full-time choice straight after the
    // first authority text.
    const std::vector<QWidget*> order = {
        txtTeisyutu,   txtJigyou,      txtKoujiNaiyou, txtHYuubin,    txtHAddress,
        txtKeiyaku,    cboKaisya,      txtMouside1,    optSennin[0],  optSennin[1],
        txtKanGijyutu, txtSenGijyutu1, txtSenSikaku1,  txtTantou1,    txtMouside2,
        txtMouside3,   txtSikaku,      txtSenGijyutu2, txtSenSikaku2, txtTantou2};
    // Tab's: the typed inputs as the ledger numbers them, the choice after
    // them all. The orderer's name shown from the job is selected by a
    // click only.
    forms::setTabChain({txtTeisyutu,    txtJigyou,     txtKoujiNaiyou, txtHYuubin,     txtHAddress,
                        txtKeiyaku,     cboKaisya,     txtMouside1,    txtKanGijyutu,  txtSenGijyutu1,
                        txtSenSikaku1,  txtTantou1,    txtMouside2,    txtMouside3,    txtSikaku,
                        txtSenGijyutu2, txtSenSikaku2, txtTantou2,     optSennin[0],   optSennin[1]});
    txtHacchu->setFocusPolicy(Qt::ClickFocus);
    // The filter lets eventFilter see each input receive the focus. txtHacchu is not in the order
    // but can be clicked, so it is added separately.
    for (QWidget* w : order)
        w->installEventFilter(this);
    txtHacchu->installEventFilter(this);
    // Buttons and the company list are not line edits and are passed over by the loop further
    // down, so their Enter steps are set one by one. The second button leads on to txtKanGijyutu,
    // as in the order above.
    enterJumps(*optSennin[0], optSennin[1]);
    enterJumps(*optSennin[1], txtKanGijyutu);
    enterJumps(*cboKaisya, txtMouside1);
    // The sheet's lines hold fewer characters than most boxes take (two
    // small lines for the job's content under its name).
    tellWhenPrintCut(rptB040(), {{QStringLiteral("txtJigyou"), QStringLiteral("lblJigyou")},
                                 {QStringLiteral("txtKoujiNaiyou"), QStringLiteral("lblNaiyou")},
                                 {QStringLiteral("txtHYuubin"), QStringLiteral("lblPostcode")},
                                 {QStringLiteral("txtHAddress"), QStringLiteral("lblHacchuAdd")},
                                 {QStringLiteral("txtMouside1"), QStringLiteral("lblKengen1")},
                                 {QStringLiteral("txtMouside2"), QStringLiteral("lblKengen2")},
                                 {QStringLiteral("txtMouside3"), QStringLiteral("lblKengen3")},
                                 {QStringLiteral("txtKanGijyutu"), QStringLiteral("lblKanriNm")},
                                 {QStringLiteral("txtSikaku"), QStringLiteral("lblSikaku")},
                                 {QStringLiteral("txtSenGijyutu1"), QStringLiteral("lblSenmon1")},
                                 {QStringLiteral("txtSenSikaku1"), QStringLiteral("lblSenSikaku1")},
                                 {QStringLiteral("txtTantou1"), QStringLiteral("lblTantou1")},
                                 {QStringLiteral("txtSenGijyutu2"), QStringLiteral("lblSenmon2")},
                                 {QStringLiteral("txtSenSikaku2"), QStringLiteral("lblSenSikaku2")},
                                 {QStringLiteral("txtTantou2"), QStringLiteral("lblTantou2")}});
    enterMovesTo(*txtTeisyutu, txtJigyou, true);
    enterMovesTo(*txtKeiyaku, cboKaisya, true);
    enterMovesTo(*txtMouside1, optSennin[0]);
    // The last input leads back to the first, closing the cycle; the loop below stops one short of
    // the end and would not do this.
    enterMovesTo(*txtTantou2, txtTeisyutu);
    // The remaining line edits each lead to their successor, for example txtHAddress to
    // txtKeiyaku. The cast gives null for the buttons and the list, and the three boxes wired
    // above are excluded so that they are not wired twice.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        if (auto* box = qobject_cast<QLineEdit*>(order[i]);
            box && box != txtTeisyutu && box != txtKeiyaku && box != txtMouside1)
            enterMovesTo(*box, order[i + 1]);

    // currentIndexChanged is also raised when code changes the selection, not just by the user.
    // cboKaisya_Click therefore checks mblnListLoading and loaded() before it acts on a change.
    connect(cboKaisya, &QComboBox::currentIndexChanged, this,
            [this](int) { guard([this] { cboKaisya_Click(); }); });
}

// Prepares an input when it receives the focus and then passes the event on to the frame, so
// nothing is swallowed here. A watched object that is not a widget is left alone.
bool frmB040::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    if (event->type() == QEvent::FocusIn) {
        guard([&] {
            const bool date = w == txtTeisyutu || w == txtKeiyaku;
            const bool unchanged = w == txtHacchu || w == optSennin[0] || w == optSennin[1];
            // The value depends on the kind of input: 0 for the read-only name and the two
            // buttons, 3 for the dates, the postcode and the company list, and 1 for the other
            // texts.
            const int ime = unchanged ? 0 : (date || w == txtHYuubin || w == cboKaisya) ? 3 : 1;
            inputGotFocus(*w, ime, date, w == txtTeisyutu ? 2 : 0, 0);
        });
    }
    return DocumentFormFrame::eventFilter(watched, event);
}

long frmB040::mfSetFooter()
{
    // Filling the list moves its current index and so raises the change signal. While the flag is
    // set, cboKaisya_Click returns at once, and no address is fetched or pick stored for an entry
    // nobody chose.
    mblnListLoading = true;
    DocumentFormFrame::mfSetFooter();
    // This fills mlngKaisyaCode along with the list; selectCompany and selectedCompany need both
    // to match. The status of this call is what the method returns.
    const long status = contract::fillCompanyList(*cboKaisya, mlngKaisyaCode);
    mblnListLoading = false;
    return status;
}

void frmB040::msClearInputs()
{
    for (QLineEdit* box :
         {txtJigyou, txtKoujiNaiyou, txtHYuubin, txtHAddress, txtKeiyaku, txtMouside1,
          txtKanGijyutu, txtSenGijyutu1, txtSenSikaku1, txtTantou1, txtMouside2, txtMouside3,
          txtSikaku, txtSenGijyutu2, txtSenSikaku2, txtTantou2, txtSitaAdd[0], txtSitaAdd[1]})
        box->clear();
    // The braced list copies both vectors, but their entries point at the widgets, so the real
    // boxes are cleared.
    for (auto& boxes : {mJobBoxes, mOwnBoxes})
        for (auto [box, column] : boxes)
            box->clear();
    mLicence.clear();
}

// Returns 0 when the sheet is shown, the negated status when the ledger query fails to open, and 1
// when the sheet has no record. The ledger's own columns are shown first, then the job's and the
// own company's.
long frmB040::mfLoadData()
{
    Mod_DBIO::AdoRecordset rs;
    long sysId = mtypSheetKey.管理番号;
    if (long s =
            Mod_DBIO::gfOpenRecordset(rs, modB040::gfGetSqlSekouTaisei(sysId), Mod_DBIO::gAdoCon);
        s != 0)
        return -s;
    if (rs->eof())
        return 1;
    // Selecting the stored company can raise the change signal, and cboKaisya_Click then fills the
    // subcontractor's address lines. The method has no other step for them, so the signal must not
    // be blocked here.
    contract::selectCompany(*cboKaisya, mlngKaisyaCode, rs->value("請負者コード"));
    txtTeisyutu->setText(eraText(rs->value("提出日付")));
    setText(txtJigyou, rs->value("事業所名"));
    setText(txtKoujiNaiyou, rs->value("工事内容"));
    setText(txtHYuubin, rs->value("発注者郵便番号"));
    setText(txtHAddress, rs->value("発注者住所"));
    txtKeiyaku->setText(eraText(rs->value("契約日")));
    setText(txtMouside1, rs->value("権限意見申出1"));
    setText(txtMouside2, rs->value("権限意見申出2"));
    setText(txtMouside3, rs->value("権限意見申出3"));
    // Both flags False leaves neither button selected.
    const bool sennin = vb::CBool(Mod_ValCheck::gfNz(rs->value("専任"), 0));
    const bool hiSennin = vb::CBool(Mod_ValCheck::gfNz(rs->value("非専任"), 0));
    // Qt does not let an exclusive button be unchecked from code while it is the checked one. With
    // both flags False the previous sheet's choice would remain, so exclusivity is lifted while
    // the two states are set.
    for (QRadioButton* b : optSennin)
        b->setAutoExclusive(false);
    optSennin[0]->setChecked(sennin);
    optSennin[1]->setChecked(hiSennin);
    // Restored at once, so that a click on one button releases the other again.
    for (QRadioButton* b : optSennin)
        b->setAutoExclusive(true);
    const std::pair<QLineEdit*, const char*> texts[] = {
        {txtKanGijyutu, "監理技術者名"},   {txtSenGijyutu1, "専門技術者名1"},
        {txtSenGijyutu2, "専門技術者名2"}, {txtSenSikaku1, "専門資格内容1"},
        {txtSenSikaku2, "専門資格内容2"},  {txtTantou1, "担当工事内容1"},
        {txtTantou2, "担当工事内容2"},     {txtSikaku, "資格内容"}};
    for (auto [box, column] : texts)
        setText(box, rs->value(column));
    Mod_DBIO::gfCloseRecordset(rs);

    // Opens the job and the own company and fills the boxes listed in mJobBoxes and mOwnBoxes. A
    // failure is returned as it comes, with the ledger's own values already on the form.
    if (long s = showJobAndOwnCompany(adoKouji, mJobBoxes, adoKaisya, mOwnBoxes); s != 0)
        return s;
    // The licences are read from the own company's recordset, so this can run only after the call
    // above has succeeded.
    mLicence.show(adoKaisya.Recordset());
    return 0;
}

// Fetches the two address lines of one company. It keeps the convention of mfLoadData: 0 for
// success, a negated status if the query does not open, 1 if the code has no record. In the last
// two cases the address boxes keep their text.
long frmB040::mfLoadSitaukeAddress(long code)
{
    Mod_DBIO::AdoRecordset rs;
    if (long s =
            Mod_DBIO::gfOpenRecordset(rs, modKaisyaMNT::gfGetSqlKaisya(code), Mod_DBIO::gAdoCon);
        s != 0)
        return -s;
    if (rs->eof())
        return 1;
    setText(txtSitaAdd[0], rs->value("請負者住所_1行目"));
    setText(txtSitaAdd[1], rs->value("請負者住所_2行目"));
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

void frmB040::cboKaisya_Click()
{
    if (mblnListLoading)
        return;
    // A negative code stands for no company. Nothing is looked up then, and the handler does not
    // store a pick.
    const long code = contract::selectedCompany(*cboKaisya, mlngKaisyaCode);
    if (code < 0)
        return;
    // A missing company counts as a failure as well, since the loader returns 1 for it. The
    // message is shown and the pick is not stored.
    if (mfLoadSitaukeAddress(code) != 0) {
        forms::MsgBox("明細データ取得に失敗しました\r\n処理を中止します", forms::vbExclamation,
                      "DBエラー");
        return;
    }
    // Once the sheet is loaded, the pick goes to the ledger row here, without waiting for
    // mfSaveData. Before that the change comes from filling the form and must not be written back.
    if (loaded())
        contract::storeCompanyPick("TK施工体制台帳", mtypSheetKey.管理番号, code);
}

// Writes the ledger's inputs in a single update and returns its status. Apart from txtKantoku, the
// boxes filled from the job, the own company or the subcontractor's address are not written.
long frmB040::mfSaveData()
{
    // Both dates are checked before the update is put together. If either gives no value, 13 is
    // returned and nothing has been written, not even the other inputs.
    const auto teisyutu = saveDate(*txtTeisyutu);
    if (!teisyutu)
        return 13;
    const auto keiyaku = saveDate(*txtKeiyaku);
    if (!keiyaku)
        return 13;
    const long code = contract::selectedCompany(*cboKaisya, mlngKaisyaCode);
    Mod_DBIO::BoundUpdate update("TK施工体制台帳");
    // Pairs each column with its box and takes the trimmed text. An input added to mfLoadData
    // needs its pair here too, or its changes are lost on the next load.
    auto texts = [&](std::initializer_list<std::pair<const char*, QLineEdit*>> list) {
        for (auto [column, box] : list)
            update.set(column, vb::Variant(trimmedText(box)));
    };
    // No selection is stored as Null and not as the negative code, the same state rptB030 tests
    // for in its own table.
    update.set("請負者コード", code < 0 ? vb::Variant::null() : vb::Variant(code));
    update.set("提出日付", *teisyutu);
    texts({{"事業所名", txtJigyou},
           {"工事内容", txtKoujiNaiyou},
           {"発注者郵便番号", txtHYuubin},
           {"発注者住所", txtHAddress}});
    update.set("契約日", *keiyaku);
    texts({{"権限意見申出1", txtMouside1},
           {"権限意見申出2", txtMouside2},
           {"権限意見申出3", txtMouside3},
           {"監督員名", txtKantoku}});
    // The buttons are stored as two separate flags, so a sheet with neither chosen is saved as
    // False and False and comes back that way in mfLoadData.
    update.set("専任", vb::Variant(optSennin[0]->isChecked()));
    update.set("非専任", vb::Variant(optSennin[1]->isChecked()));
    texts({{"監理技術者名", txtKanGijyutu},
           {"専門技術者名1", txtSenGijyutu1},
           {"専門技術者名2", txtSenGijyutu2},
           {"専門資格内容1", txtSenSikaku1},
           {"専門資格内容2", txtSenSikaku2},
           {"担当工事内容1", txtTantou1},
           {"担当工事内容2", txtTantou2},
           {"資格内容", txtSikaku}});
    // The key is bound to the question mark, which limits the update to this sheet's record.
    return update.where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)}).run(Mod_DBIO::gAdoCon);
}
