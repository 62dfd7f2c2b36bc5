/*
 * Builds and runs the entry form of the subcontractor particulars, where a company picked in a
 * list supplies the read-only address and licence boxes and the rest is typed. Filling the list,
 * loading the row and picking by hand all change the combo box, so mintListFilling and loaded()
 * decide what a change may do: nothing, show the company, or show and store it. Company codes
 * travel through mlngKaisyaCd, which goes with the list's entries. The two radio buttons are
 * mirrored in the hidden txtSennin, whose text is what saving writes. The static methods rename
 * the sheet's tree node after a company.
 */
#include "documents/contract/B030/frmB030.h"

#include "core/MOD_ADO.h"
#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/B030/modB030.h"
#include "documents/contract/CompanyChoice.h"
#include "forms/MsgBox.h"
#include "input/InputBoxes.h"
#include "jobs/modKaisyaMNT.h"
#include "jobs/modKojiMNT.h"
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

// The width in pixels; the frames are 20 less, which leaves 10 on either side.
constexpr int FormWidth = 760;

} // namespace

frmB030::frmB030(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB030");
    setWindowTitle(QStringLiteral("下請負人に関する事項"));
    buildControls();
}

frmB030::~frmB030()
{
    // The job boxes are bound to adoKouji, a member that would otherwise be destroyed before the
    // base class deletes them.
    deleteControlsBeforeData();
}

void frmB030::buildControls()
{
    auto* lblTitle =
        caption(this, "lblTitle", QStringLiteral("（下請負人に関する事項）"), 250, 8, 300);
    QFont big = lblTitle->font();
    big.setPointSize(14);
    lblTitle->setFont(big);

    caption(this, "lblKeiyaku", QStringLiteral("契　約　日"), 20, 44, 100);
    txtKeiyaku = textBox(this, "txtKeiyaku", 130, 44, 160);
    cboKaisya = new QComboBox(this);
    cboKaisya->setObjectName("cboKaisya");
    cboKaisya->setGeometry(320, 44, 300, 22);

    // The chosen company, shown only.
    auto* fraKouji = group(this, "fraKouji", QRect(10, 74, FormWidth - 20, 110), false);
    caption(fraKouji, "lblKaisya", QStringLiteral("会　社　名"), 10, 8, 100);
    txtKaisya = textBox(fraKouji, "txtKaisya", 120, 8, 280);
    caption(fraKouji, "lblDaihyou", QStringLiteral("代 表 者 名"), 410, 8, 90);
    txtDaiSyoku = textBox(fraKouji, "txtDaiSyoku", 500, 8, 100);
    txtDaihyou = textBox(fraKouji, "txtDaihyou", 605, 8, 130);
    caption(fraKouji, "lblAddress", QStringLiteral("住　　　所"), 10, 40, 100);
    txtAddress = textBox(fraKouji, "txtAddress", 120, 40, 615);
    caption(fraKouji, "lblYuubin", QStringLiteral("郵 便 番 号"), 10, 72, 100);
    txtYuubin = textBox(fraKouji, "txtYuubin", 120, 72, 100);
    caption(fraKouji, "lblTel", QStringLiteral("電 話 番 号"), 410, 72, 90);
    txtTel = textBox(fraKouji, "txtTel", 500, 72, 235);

    // The job, shown only.
    auto* fraKouki = group(this, "fraKouki", QRect(10, 188, FormWidth - 20, 44), false);
    caption(fraKouki, "lblKoujiMei", QStringLiteral("工 事 名 称"), 10, 12, 100);
    // This box and the two dates are input boxes rather than plain line edits because mfLoadData
    // binds them to a data source and field.
    txtKoujiMei = new input::TextBox(fraKouki);
    txtKoujiMei->setObjectName("txtKoujiMei");
    txtKoujiMei->setGeometry(120, 12, 330, 22);
    caption(fraKouki, "lblKouki", QStringLiteral("工　期"), 460, 12, 50);
    dateStart = new input::DateBox(fraKouki);
    dateStart->setObjectName("dateStart");
    dateStart->setGeometry(510, 12, 105, 22);
    dateEnd = new input::DateBox(fraKouki);
    dateEnd->setObjectName("dateEnd");
    dateEnd->setGeometry(630, 12, 105, 22);

    caption(this, "lblKoujiNaiyou", QStringLiteral("工 事 内 容"), 20, 240, 100);
    txtKoujiNaiyou = textBox(this, "txtKoujiNaiyou", 130, 240, 610, 160);

    // The company's two licences, shown only.
    auto* fraKyoka = group(this, "fraKyoka", QRect(10, 264, FormWidth - 20, 104), false);
    // One name triple for each of the two licences, followed by the fixed texts set around their
    // parts.
    mLicence.build(fraKyoka,
                   {{{"imText1", "imText4", "imText6"}, {"imText2", "imText5", "imText7"}}},
                   {"－", "第 ", " 号"});

    // The subcontract as typed.
    auto* fraKaisya = group(this, "fraKaisya", QRect(10, 372, FormWidth - 20, 130));
    caption(fraKaisya, "lblDairinin", QStringLiteral("現場代理人名"), 10, 8, 110);
    txtDairinin = textBox(fraKaisya, "txtDairinin", 120, 8, 200, 20);
    caption(fraKaisya, "lblMouside", QStringLiteral("権 限 及 び 意見申出方法"), 330, 8, 170);
    txtMouside = textBox(fraKaisya, "txtMouside", 500, 8, 235, 50);
    // The radio buttons have a frame of their own: Qt makes radio buttons with the same parent
    // exclude each other.
    auto* fraSennin = group(fraKaisya, "fraSennin", QRect(10, 38, 100, 60));
    optSennin[0] = new QRadioButton(QStringLiteral("専任"), fraSennin);
    optSennin[0]->setObjectName("optSennin_0");
    optSennin[0]->setGeometry(8, 6, 86, 22);
    optSennin[1] = new QRadioButton(QStringLiteral("非専任"), fraSennin);
    optSennin[1]->setObjectName("optSennin_1");
    optSennin[1]->setGeometry(8, 32, 86, 22);
    caption(fraKaisya, "lblSyunin", QStringLiteral("※主任技術者名"), 120, 40, 110);
    txtSyunin = textBox(fraKaisya, "txtSyunin", 230, 40, 200, 20);
    caption(fraKaisya, "lblSyuSikaku", QStringLiteral("資 格 内 容"), 120, 72, 110);
    txtSyuSikaku = textBox(fraKaisya, "txtSyuSikaku", 230, 72, 505, 50);
    // Never visible: it holds "0" for the first radio button and "1" for the second, between
    // loading, clicking and saving.
    txtSennin = textBox(this, "txtSennin", 0, 0, 10, 1);
    txtSennin->hide();

    // Each row also carries the address of the member pointer, so the loop below both creates the
    // box and stores it in its member. A further row needs only a member and a column in loading,
    // clearing and saving.
    const struct
    {
        const char* label;
        const char* name;
        const char* text;
        int limit;
        QLineEdit** box;
    } rest[] = {
        {"lblAnSekinin", "txtAnSekinin", "安全衛生責任者名", 20, &txtAnSekinin},
        {"lblAnSuisin", "txtAnSuisin", "安全衛生推進者名", 20, &txtAnSuisin},
        {"lblKoyou", "txtKoyou", "雇用管理責任者名", 20, &txtKoyou},
        {"lblSenmon", "txtSenmon", "※専門技術者名", 20, &txtSenmon},
        {"lblSenSikaku", "txtSenSikaku", "資 格 内 容", 50, &txtSenSikaku},
        {"lblTanTou", "txtTanTou", "担当工事内容", 50, &txtTanTou},
    };
    // Six rows of 28 pixels starting at 512 leave y at 680 after the loop.
    int y = 512;
    for (const auto& r : rest) {
        caption(this, r.label, QString::fromUtf8(r.text), 20, y, 130);
        *r.box = textBox(this, r.name, 150, y, 400, r.limit);
        y += 28;
    }
    // The footer takes its position in units of 15 to the pixel, unlike the pixel values used
    // elsewhere in this method. With y at 680 the top is 688 * 15 = 10320 and the width 760 * 15 =
    // 11400.
    makeFooter((y + 8) * 15, FormWidth * 15);
    setMinimumSize(FormWidth, y + 8 + fraFood->height() + 4);
    resize(minimumSize());

    // Focus: scrolling into view and the input method; Enter moves on.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtKeiyaku, cboKaisya, txtKoujiNaiyou, txtDairinin, txtMouside, optSennin[0],
             optSennin[1], txtSyunin, txtSyuSikaku, txtAnSekinin, txtAnSuisin, txtKoyou, txtSenmon,
             txtSenSikaku, txtTanTou})
        w->installEventFilter(this);
    // Enter leads from the first radio button to the second and then on to the engineer's name,
    // without changing the choice.
    enterJumps(*optSennin[0], optSennin[1]);
    enterJumps(*optSennin[1], txtSyunin);
    enterJumps(*cboKaisya, txtKoujiNaiyou);
    // Enter on the contract date goes straight to the site agent, passing over the company list
    // and the work description.
    enterMovesTo(*txtKeiyaku, txtDairinin, true);
    enterMovesTo(*txtMouside, optSennin[0]);
    // The last box leads back to the work description, so Enter goes round the form rather than
    // into the footer.
    enterMovesTo(*txtTanTou, txtKoujiNaiyou);
    for (QLineEdit* box : {txtKoujiNaiyou, txtDairinin, txtSyunin, txtSyuSikaku, txtAnSekinin,
                           txtAnSuisin, txtKoyou, txtSenmon, txtSenSikaku})
        connect(box, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    // This signal also fires when code changes the index, not just when the user picks, which is
    // why cboKaisya_Click has to check the form's state.
    connect(cboKaisya, &QComboBox::currentIndexChanged, this,
            [this](int) { guard([this] { cboKaisya_Click(); }); });
    // A change of choice toggles both buttons, one off and one on; only the one switched on is
    // acted upon.
    for (QRadioButton* b : optSennin)
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                guard([this] { optSennin_Click(); });
        });
}

bool frmB030::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    if (event->type() == QEvent::FocusIn) {
        guard([&] {
            const bool date = w == txtKeiyaku;
            const bool radio = w == optSennin[0] || w == optSennin[1];
            // The radio buttons get input mode 0, the date and the company list 3, and the text
            // boxes 1.
            const int ime = radio ? 0 : (date || w == cboKaisya) ? 3 : 1;
            // Only the boxes named here ask for scrolling: the company list in both directions,
            // the others vertically.
            long h = 0, v = 0;
            if (w == cboKaisya)
                h = v = 2;
            else if (w == txtDairinin || w == txtMouside || w == txtSyunin || w == txtSyuSikaku ||
                     w == txtTanTou)
                v = 2;
            inputGotFocus(*w, ime, date, v, h);
        });
    }
    return DocumentFormFrame::eventFilter(watched, event);
}

long frmB030::mfSetFooter()
{
    // Filling the list moves its current index, and -1 makes cboKaisya_Click ignore that. The flag
    // returns to 0 even if the filling fails, as otherwise later picks would be ignored too.
    mintListFilling = -1;
    DocumentFormFrame::mfSetFooter();
    const long status = contract::fillCompanyList(*cboKaisya, mlngKaisyaCd);
    mintListFilling = 0;
    return status;
}

void frmB030::msClearInputs()
{
    for (QLineEdit* box :
         {txtKeiyaku, txtKoujiNaiyou, txtDairinin, txtMouside, txtSyunin, txtSyuSikaku,
          txtAnSekinin, txtAnSuisin, txtKoyou, txtSenmon, txtSenSikaku, txtTanTou, txtKaisya,
          txtDaiSyoku, txtDaihyou, txtAddress, txtYuubin, txtTel})
        box->clear();
    // The bound boxes are emptied by a null value, since they hold a value rather than plain text.
    for (input::EditBox* box : {txtKoujiMei, dateStart, dateEnd})
        box->setValue(vb::Variant::null());
    mLicence.clear();
}

long frmB030::mfLoadData()
{
    Mod_DBIO::AdoRecordset rs;
    long sysId = mtypSheetKey.管理番号;
    if (long s =
            Mod_DBIO::gfOpenRecordset(rs, modB030::gfGetSqlSitaukeJikou(sysId), Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    if (rs->eof())
        return -1;
    // The list and mlngKaisyaCd must already be filled by mfSetFooter, because the stored code is
    // looked up among them.
    contract::selectCompany(*cboKaisya, mlngKaisyaCd, rs->value("請負者コード"));
    setText(txtKoujiNaiyou, rs->value("工事内容"));
    setText(txtDairinin, rs->value("現場代理人名"));
    setText(txtMouside, rs->value("権限意見申出"));
    txtKeiyaku->setText(eraText(rs->value("契約日")));
    // A null 専任区分 counts as 0, which selects the first button.
    setText(txtSennin, Mod_ValCheck::gfNz(rs->value("専任区分"), 0));
    // Any value but 0 selects the second button.
    optSennin[txtSennin->text() != QLatin1String("0") ? 1 : 0]->setChecked(true);
    // A button that is already checked sends no signal, so the hidden text is set here directly. A
    // stored 2, for example, checks the second button and the text becomes "1", which is what the
    // next save writes.
    optSennin_Click();
    setText(txtSyunin, rs->value("主任技術者名"));
    setText(txtSyuSikaku, rs->value("主任資格内容"));
    setText(txtAnSekinin, rs->value("安全責任者名"));
    setText(txtAnSuisin, rs->value("安全推進者名"));
    setText(txtKoyou, rs->value("雇用責任者名"));
    setText(txtSenmon, rs->value("専門技術者名"));
    setText(txtSenSikaku, rs->value("専門資格内容"));
    setText(txtTanTou, rs->value("担当工事内容"));
    Mod_DBIO::gfCloseRecordset(rs);

    // The sheet's own set is closed by now; the job comes from a separate set that stays open
    // behind the bound boxes.
    if (long s = MOD_ADO::gfOpenAdodc(adoKouji, modKojiMNT::gfGetSqlKouji()); s != 0)
        return s;
    const std::pair<input::EditBox*, const char*> bound[] = {
        {txtKoujiMei, "工事名称"}, {dateStart, "工期開始日"}, {dateEnd, "工期終了日"}};
    for (auto [box, field] : bound) {
        box->setDataSource(&adoKouji);
        box->setDataField(field);
    }
    return 0;
}

// Returns 0 when shown, 1 when there is no such company, and the negated error number when the
// open fails, so that an error can't be taken for the 1. The boxes are touched only once a row is
// found, so on failure they keep the former company.
long frmB030::mfShowCompany(long code)
{
    Mod_DBIO::AdoRecordset rs;
    if (long s =
            Mod_DBIO::gfOpenRecordset(rs, modKaisyaMNT::gfGetSqlKaisya(code), Mod_DBIO::gAdoCon);
        s != 0)
        return -s;
    if (rs->eof())
        return 1;
    setText(txtAddress, rs->value("住所"));
    setText(txtKaisya, rs->value("請負者商号"));
    setText(txtDaiSyoku, rs->value("請負者職名"));
    setText(txtDaihyou, rs->value("請負者氏名"));
    setText(txtYuubin, rs->value("請負者郵便番号"));
    setText(txtTel, rs->value("請負者電話番号"));
    mLicence.show(rs);
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

long frmB030::selectedCode() const
{
    // The callers treat a negative result as no company chosen.
    return contract::selectedCompany(*cboKaisya, mlngKaisyaCd);
}

void frmB030::cboKaisya_Click()
{
    if (mintListFilling == -1)
        return;
    const long code = selectedCode();
    if (code < 0)
        return;
    // Both the missing company and a database error end here, before anything is stored, so a pick
    // that can't be shown is not saved.
    if (mfShowCompany(code) != 0) {
        forms::MsgBox("明細データ取得に失敗しました\r\n処理を中止します", forms::vbExclamation,
                      "DBエラー");
        return;
    }
    // While the sheet is still loading, the company is only shown. Storing then would write back a
    // code that has just been read.
    if (loaded())
        contract::storeCompanyPick("TK下請負人事項", mtypSheetKey.管理番号, code);
}

long frmB030::mfRenameNode(long lngSys, long alngUkeoicd)
{
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, modKaisyaMNT::gfGetSqlKaisya(alngUkeoicd),
                                           Mod_DBIO::gAdoCon);
        s != 0)
        return -s;
    if (rs->eof())
        return 1;
    // The name is copied out before the set is closed, and an empty field becomes an empty text.
    const std::string name = gfNullToStr(rs->value("請負者商号"));
    Mod_DBIO::gfCloseRecordset(rs);
    // The row is matched by sheet, entry and job number together, the last two being those
    // currently open in the main program. The method therefore works only for a sheet of the open
    // job.
    if (long s = Mod_DBIO::BoundUpdate("Tレポートツリー")
                     .set("TREE_TEXT", vb::Variant(name))
                     .where("管理番号=? AND 事業番号=? AND 工事番号=?",
                            {vb::Variant(lngSys), vb::Variant(Mod_Main::gEntRecNo),
                             vb::Variant(Mod_Main::gConRecNo)})
                     .run(Mod_DBIO::gAdoCon);
        s != 0)
        return -s;
    return 0;
}

long frmB030::gfCompanyUpdateReportTree(long& lngSys, long alngUkeoicd)
{
    // The tree is reloaded only after a successful rename; 1 and negative statuses are passed on
    // unchanged.
    if (long s = mfRenameNode(lngSys, alngUkeoicd); s != 0)
        return s;
    // Without a main window there is no tree to reload, and the rename still counts as done.
    if (Mod_Main::gMainForm)
        Mod_Main::gMainForm->gsFileReOpen();
    return 0;
}

void frmB030::optSennin_Click()
{
    // Anything other than the first button being checked gives "1", including neither being
    // checked.
    txtSennin->setText(optSennin[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
}

long frmB030::mfSaveData()
{
    // The date comes first because it is the input that can be refused: 13 is returned before any
    // column is written.
    const auto keiyaku = saveDate(*txtKeiyaku);
    if (!keiyaku)
        return 13;
    const long code = selectedCode();
    // The typed texts are trimmed before they are stored, so spaces at the ends don't survive a
    // save.
    auto text = [](const QLineEdit* box) { return vb::Variant(trimmedText(box)); };
    Mod_DBIO::BoundUpdate update("TK下請負人事項");
    // With no company chosen the code is stored as null, not as the negative number that stands
    // for it in the form.
    update.set("請負者コード", code < 0 ? vb::Variant::null() : vb::Variant(code))
        .set("工事内容", text(txtKoujiNaiyou))
        .set("契約日", *keiyaku)
        .set("現場代理人名", text(txtDairinin))
        .set("権限意見申出", text(txtMouside))
        .set("専任区分", vb::Variant(vb::CLng(vb::Variant(txtSennin->text().toStdString()))));
    // These column names have to match the ones read in mfLoadData, or a text would come back in a
    // different box.
    const std::pair<const char*, QLineEdit*> texts[] = {
        {"主任技術者名", txtSyunin},    {"主任資格内容", txtSyuSikaku},
        {"安全責任者名", txtAnSekinin}, {"安全推進者名", txtAnSuisin},
        {"雇用責任者名", txtKoyou},     {"専門技術者名", txtSenmon},
        {"専門資格内容", txtSenSikaku}, {"担当工事内容", txtTanTou}};
    for (auto [column, box] : texts)
        update.set(column, text(box));
    // Nothing reaches the database until run, so all columns go out in one UPDATE for this sheet,
    // and its status is the result of the save.
    return update.where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)}).run(Mod_DBIO::gAdoCon);
}
