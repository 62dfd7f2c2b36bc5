// The subcontractor particulars: records, the entry form driven as a user
// drives it, the company pick that renames the tree node, and the printed
// sheet read back from its PDF.

#include "DocumentFixture.h"
#include "documents/contract/B030/frmB030.h"
#include "documents/contract/B030/modB030.h"
#include "documents/contract/B030/rptB030.h"
#include "report/ReportControl.h"
#include "vb/DateTime.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace contracttest;

namespace {

constexpr long kSheet = 110;

class B030 : public DocumentData
{
protected:
    void SetUp() override
    {
        DocumentData::SetUp();
        vb::setClock([] { return vb::DateSerial(2021, 6, 3); });
        addSheet("B030", "下請負人に関する事項", kSheet, 43, modB030::gfCreateSheet);
        ASSERT_EQ(modA000::gfCreateSheet(100, 0, 0), 0);
    }
    void TearDown() override
    {
        vb::setClock({});
        DocumentData::TearDown();
    }
    std::string record(const char* columns)
    {
        return rows(std::string("SELECT ") + columns + " FROM TK下請負人事項 WHERE 管理番号=110");
    }
    std::string nodeText()
    {
        return rows("SELECT TREE_TEXT FROM Tレポートツリー WHERE 管理番号=110");
    }
    // Picks the company list's entry as the user does.
    static void pick(frmB030& form, const QString& name)
    {
        auto* list = box<QComboBox>(form, "cboKaisya");
        list->setCurrentIndex(list->findText(name));
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(B030, NewRecordHoldsTodayNoCompanyAndEmptyTexts)
{
    EXPECT_EQ(
        record("請負者コード IS NULL, 契約日, 専任区分, 工事内容 IS NULL, 工事内容, 担当工事内容"),
        "1|2021/06/03|0|0||");
    ASSERT_EQ(modB030::gfDeleteSheet(kSheet, 1, 0), 0);
    EXPECT_EQ(record("COUNT(*)"), "0");
    // A failing INSERT leaves nothing behind.
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_NE(modB030::gfCreateSheet(kSheet, 1, 0), 0);
    EXPECT_EQ(record("COUNT(*)"), "0");
    EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
}

TEST_F(B030, NewSheetOpensEmptyAndClosesUnchanged)
{
    long status = -1;
    auto form = openForm<frmB030>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box<QComboBox>(*form, "cboKaisya")->currentIndex(), -1);
    EXPECT_EQ(box<QComboBox>(*form, "cboKaisya")->count(), 2) << "subcontractors only";
    EXPECT_EQ(box(*form, "txtKeiyaku")->text(), QStringLiteral("令和3年06月03日"));
    EXPECT_EQ(box(*form, "txtKaisya")->text(), QString());
    EXPECT_TRUE(box<QRadioButton>(*form, "optSennin_0")->isChecked());
    EXPECT_EQ(box(*form, "txtKoujiMei")->text(), QStringLiteral("県道改良工事"));
    EXPECT_FALSE(box(*form, "txtKaisya")->isEnabled()) << "master data is shown only";
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(record("請負者コード IS NULL, 契約日, 専任区分"), "1|2021/06/03|0");
    EXPECT_EQ(nodeText(), "下請負人に関する事項") << "the load's selection renames nothing";
}

// The pick used to rename the node at once but store the code only on close:
// a failed close left the tree naming a company the record did not hold.
TEST_F(B030, PickingACompanyStoresItsCodeAndRenamesTheNodeTogether)
{
    auto form = openForm<frmB030>(kSheet);
    pick(*form, QStringLiteral("O'Hara建設"));
    EXPECT_EQ(nodeText(), "O'Hara建設");
    EXPECT_EQ(record("請負者コード"), "1") << "stored at the pick";
    EXPECT_EQ(main.reloads, 1);
    EXPECT_NE(rows("SELECT COUNT(*) FROM T提出書類 WHERE 書類名='O''Hara建設'"), "0")
        << "the checklist names the sheet after its company";
    EXPECT_EQ(box(*form, "txtKaisya")->text(), QStringLiteral("O'Hara建設"));
    EXPECT_EQ(box(*form, "txtAddress")->text(), QStringLiteral("北区一丁目2番3号"));
    EXPECT_EQ(box(*form, "dateKyoka1")->text(), QStringLiteral("平成16年04月01日"));
    EXPECT_FALSE(box<QLabel>(*form, "lblDaijin1")->isHidden());
    EXPECT_FALSE(box<QLabel>(*form, "lblTokutei1")->isHidden());
    EXPECT_TRUE(box<QLabel>(*form, "lblTiji1")->isHidden());
    EXPECT_TRUE(box<QLabel>(*form, "lblIppan1")->isHidden());
    EXPECT_TRUE(box<QLabel>(*form, "lblDaijin2")->isHidden()) << "Null rings nothing";
    // The licence number reads as this form spells it: 「－」 year 「第 」 number 「 号」.
    for (const auto& [name, text] : {std::pair{"imText1", "－"}, {"imText4", "第 "},
                                     {"imText6", " 号"}, {"imText2", "－"}, {"imText7", " 号"}})
        EXPECT_EQ(box<QLabel>(*form, name)->text(), QString::fromUtf8(text)) << name;

    // A pick whose rename fails stores neither the code nor the name.
    Mod_DBIO::gAdoCon->failStatement(3);
    pick(*form, QStringLiteral("山田工業"));
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(nodeText(), "O'Hara建設");
    EXPECT_EQ(record("請負者コード"), "1");
    EXPECT_EQ(main.reloads, 1);
    EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
}

TEST_F(B030, EverythingTypedComesBackAfterCloseAndReopen)
{
    auto form = openForm<frmB030>(kSheet);
    form->show();
    pick(*form, QStringLiteral("山田工業"));
    typeDate(*box(*form, "txtKeiyaku"), QStringLiteral("030401"));
    EXPECT_EQ(box(*form, "txtKeiyaku")->text(), QStringLiteral("平成15年04月01日"));
    EXPECT_TRUE(box(*form, "txtDairinin")->hasFocus()) << "Enter moves on";
    const std::pair<const char*, const char*> typed[] = {{"txtKoujiNaiyou", "O'Neil's 舗装"},
                                                         {"txtDairinin", "現場'代理"},
                                                         {"txtMouside", "口頭"},
                                                         {"txtSyunin", "主任'"},
                                                         {"txtSyuSikaku", "1級土木"},
                                                         {"txtAnSekinin", "安全"},
                                                         {"txtAnSuisin", "推進"},
                                                         {"txtKoyou", "雇用"},
                                                         {"txtSenmon", "専門"},
                                                         {"txtSenSikaku", "2級"},
                                                         {"txtTanTou", "舗装'工"}};
    for (auto [name, text] : typed)
        box(*form, name)->setText(QString::fromUtf8(text));
    box<QRadioButton>(*form, "optSennin_1")->click();
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("請負者コード, 契約日, 専任区分"), "2|2003/04/01|1");

    form = openForm<frmB030>(kSheet);
    EXPECT_EQ(box<QComboBox>(*form, "cboKaisya")->currentText(), QStringLiteral("山田工業"));
    EXPECT_EQ(box(*form, "txtKeiyaku")->text(), QStringLiteral("平成15年04月01日"));
    for (auto [name, text] : typed)
        EXPECT_EQ(box(*form, name)->text(), QString::fromUtf8(text)) << name;
    EXPECT_TRUE(box<QRadioButton>(*form, "optSennin_1")->isChecked());
    EXPECT_FALSE(box<QLabel>(*form, "lblTiji1")->isHidden());
    EXPECT_FALSE(box<QLabel>(*form, "lblIppan1")->isHidden());

    // A 令和 date, and one typed without Enter, are stored as dates.
    box(*form, "txtKeiyaku")->setText(QStringLiteral("令和02年02月29日"));
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(record("契約日"), "2020/02/29");
    form = openForm<frmB030>(kSheet);
    box(*form, "txtKeiyaku")->setText(QStringLiteral("030401"));
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(record("契約日"), "2003/04/01");
}

// A date never confirmed went into the UPDATE as typed.
TEST_F(B030, AnUnconfirmedNonDateRefusesTheCloseWithTheDateMessage)
{
    auto form = openForm<frmB030>(kSheet);
    box(*form, "txtDairinin")->setText(QStringLiteral("山本"));
    box(*form, "txtKeiyaku")->setText(QStringLiteral("来月"));
    messages.clear();
    prompter.clear();
    EXPECT_FALSE(form->Form_QueryUnload());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "日付変換エラー");
    EXPECT_TRUE(prompter.questions().empty()) << "no second message";
    EXPECT_EQ(record("契約日, 現場代理人名"), "2021/06/03|");
    EXPECT_EQ(box(*form, "txtDairinin")->text(), QStringLiteral("山本")) << "nothing lost";
    // An injected UPDATE failure leaves the record as it was.
    box(*form, "txtKeiyaku")->clear();
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_FALSE(form->Form_QueryUnload());
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(record("契約日, 現場代理人名"), "2021/06/03|");
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

TEST_F(B030, ReportPrintsTheCompanyWithItsRings)
{
    exec("UPDATE TK下請負人事項 SET 請負者コード=1, 現場代理人名='O''Neil', 工事内容='舗装工' "
         "WHERE 管理番号=110");
    exec("UPDATE T工事 SET 工期開始日='20040401', 工期終了日='20050331'");
    rptB030 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B030"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB030.pdf"));
    for (const char* shown :
         {"〈下請負人に関する事項〉", "O'Hara建設", "小原一郎", "平成 16年04月01日",
          "平成 17年03月31日", "令和 3年06月03日", "O'Neil", "株式会社ソノハ建設"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
    EXPECT_TRUE(plainText(pdf).contains(QStringLiteral("〈下請負人に関する事項〉")));
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblDaihyou"))->Caption,
              QStringLiteral("代表取締役　小原一郎"));
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblTelNo"))->Caption,
              QStringLiteral("０１１－２３４－５６７８"));
    auto visible = [&](const char* name) {
        return report.control<report::ReportControl>(QString::fromUtf8(name))->Visible;
    };
    EXPECT_TRUE(visible("lblDaijin1"));
    EXPECT_TRUE(visible("lblTokutei1"));
    EXPECT_FALSE(visible("lblChiji1"));
    EXPECT_FALSE(visible("lblIppan2"));
    EXPECT_TRUE(visible("shpSennin"));
    // A short text stands where the layout has it, beside its caption.
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblNaiyou"))->rect(),
              QRectF(2268, 3969, 8334, 226));
    EXPECT_FALSE(visible("shpHiSennin"));
}

// Every licence word and both engineer kinds ringed in turn: each ring
// keeps the page's white to every rule, word and other ring (rings touched
// each other and their neighbours' words). Kept for the review's page check
// as rptB030-rings<n>.pdf.
TEST_F(B030, ReportPrintsTheCompanyWithEveryRingClearOfRulesWordsAndRings)
{
    exec("UPDATE TK下請負人事項 SET 請負者コード=1, 工事内容='舗装工' WHERE 管理番号=110");
    exec("UPDATE MT会社 SET 許可業種2='舗装', 許可番号2='067890' WHERE 請負者コード=1");
    expectEveryLicenceRingClear<rptB030>(kSheet, 1, "rptB030", 5, [&](int n) {
        exec(std::string("UPDATE TK下請負人事項 SET 専任区分='") + (n % 2 ? "0" : "1") + "' WHERE 管理番号=110");
    });
}

TEST_F(B030, ReportWithoutCompanyOrRecord)
{
    {
        // No company: the page prints with an empty company block.
        rptB030 report;
        const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B030-empty"));
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblKaisya"))->Caption, QString());
        EXPECT_FALSE(report.control<report::Label>(QStringLiteral("lblDaijin1"))->Visible);
    }
    ASSERT_EQ(modB030::gfDeleteSheet(kSheet, 1, 0), 0);
    rptB030 report;
    long status = 0;
    EXPECT_TRUE(writePdf(report, kSheet, 1, QStringLiteral("B030-none"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

// The rendered page rings the licence words that apply: the same page
// without the licence kinds has less ink there.
TEST_F(B030, RenderedPageRingsTheLicenceWords)
{
    exec("UPDATE TK下請負人事項 SET 請負者コード=1 WHERE 管理番号=110");
    // The detail starts at the top margin, 200 twips.
    auto inkAt = [&](const QImage& page, int left, int top) {
        return darkPixels(page, left, 200 + top, 397, 284);
    };
    // The ink about a word, a ring's thin stroke a little beyond the word's
    // box on every side: each pixel by how dark it is (a stroke thinner than
    // a pixel here greys two rows where it falls between them).
    auto inkAbout = [&](const QImage& page, int left, int top) {
        double ink = 0;
        for (int y = (200 + top - 60) / 20; y < (200 + top + 284 + 60) / 20 && y < page.height(); ++y)
            for (int x = (left - 60) / 20; x < (left + 397 + 60) / 20 && x < page.width(); ++x)
                ink += (255 - qGray(page.pixel(x, y))) / 255.0;
        return ink;
    };
    auto render = [&](const QString& name) {
        rptB030 report;
        const QString pdf = writePdf(report, kSheet, 1, name);
        EXPECT_FALSE(pdf.isEmpty());
        return renderedPage(pdf);
    };
    const QImage ringed = render(QStringLiteral("B030-ringed"));
    exec("UPDATE MT会社 SET 県外営業所1=NULL, 特般区分1=NULL WHERE 請負者コード=1");
    const QImage plain = render(QStringLiteral("B030-plain"));
    ASSERT_FALSE(ringed.isNull());
    ASSERT_FALSE(plain.isNull());
    EXPECT_GT(inkAbout(ringed, 4422, 5914), inkAbout(plain, 4422, 5914) + 15) << "ring over 大臣";
    EXPECT_GT(inkAbout(ringed, 5046, 5924), inkAbout(plain, 5046, 5924) + 15) << "ring over 特定";
    EXPECT_EQ(inkAt(ringed, 4422, 6300), inkAt(plain, 4422, 6300)) << "知事 stays as printed";
}

// Texts as long as the form takes, a long job name and a long licence line
// print whole inside their boxes, or are said to be cut when the page is made.
TEST_F(B030, FormLengthTextsPrintWhole)
{
    const QString jobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");
    const QString licence = QStringLiteral("土木工事業、建築工事業、とび・土工工事業、舗装工事業、しゅんせつ工事業");
    exec("UPDATE T工事 SET 工事名称=" + Mod_ValCheck::gfSqlText(jobName.toStdString()));
    exec("UPDATE MT会社 SET 許可業種1=" + Mod_ValCheck::gfSqlText(licence.toStdString()));
    exec("UPDATE TK下請負人事項 SET 請負者コード=1 WHERE 管理番号=110");
    auto form = openForm<frmB030>(kSheet);
    form->show();
    std::map<QString, QString> typed = typeFormLengthTexts(*form, {{{QStringLiteral("txtKeiyaku"), QStringLiteral("20240506")}}, {}});
    EXPECT_FALSE(typed.empty());
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB030 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B030-long"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB030-long.pdf"));
    typed[QStringLiteral("job name")] = jobName;
    expectWholeOrSaidCut(report, pdf, typed);
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblNaiyou"))->rect(),
              QRectF(2268, 3900, 8334, 390))
        << "the long content takes the free room of its frame";
}
