// The notice of completed safety facilities: the record and its ten item
// rows, the grid typed as a user types, the record and the rows stored in
// one transaction, Delete storing at once, and the printed notice.

#include "DocumentFixture.h"
#include "documents/site_notices/B060/frmB060.h"
#include "documents/site_notices/B060/modB060.h"
#include "documents/site_notices/B060/rptB060.h"
#include "grid/Spread.h"
#include "report/ReportControl.h"
#include "sheets/family/testing/FormKeys.h"
#include "vb/DateTime.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

using namespace contracttest;

namespace {

// The helpers and the UPDATE texts below write 360 out, so a change here must reach them too.
constexpr long kSheet = 360;

class B060 : public DocumentData
{
protected:
    // The clock is fixed before the sheet is added, because creation stores today as the
    // submission date. The empty end of the works period is what the print test later expects as
    // an empty lblKoukiEnd.
    void SetUp() override
    {
        DocumentData::SetUp();
        vb::setClock([] { return vb::DateSerial(2003, 4, 1); });
        addSheet("B060", "保安施設設置完了届", kSheet, 46, modB060::gfCreateSheet);
        exec("UPDATE T工事 SET 現場代理人名='代理 次郎', 工期開始日='20030401', 工期終了日=''");
    }
    // Takes the fixed clock away again, so the set day does not reach later tests.
    void TearDown() override
    {
        vb::setClock({});
        DocumentData::TearDown();
    }
    std::string head(const char* columns)
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM TK保安施設設置_HEAD WHERE 管理番号=360");
    }
    std::string body(const char* columns, int counter)
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM TK保安施設設置_BODY WHERE 管理番号=360 AND カウンタ=" +
                    std::to_string(counter));
    }
    // Reads both tables whole, not just sheet 360, so a stray row of another key shows as well.
    // Two empty tables give "/".
    std::string sheetRows()
    {
        return rows("SELECT * FROM TK保安施設設置_HEAD") + "/" +
               rows("SELECT * FROM TK保安施設設置_BODY ORDER BY カウンタ");
    }
};

} // namespace

TEST_F(B060, CreateMakesTheRecordAndTenRowsAndAFailureLeavesNothing)
{
    // The four bars enclose three empty texts; the final 1 is the IS NULL test being true.
    EXPECT_EQ(head("提出日付, 監督員, 現場代理人名, 責任者, 確認済日付 IS NULL"), "2003/04/01||||1");
    EXPECT_EQ(rows("SELECT COUNT(*), MIN(カウンタ), MAX(カウンタ), SUM(数量 IS NULL) FROM "
                   "TK保安施設設置_BODY WHERE 管理番号=360"),
              "10|1|10|10");
    // A failure at any statement of the creation leaves no row behind.
    for (int n = 1; n <= 11; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modB060::gfCreateSheet(361, 1, 0), 0) << n;
        // Switches the failure off before the counting SELECTs, which must run normally.
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM TK保安施設設置_BODY WHERE 管理番号=361"), "0") << n;
        EXPECT_EQ(rows("SELECT COUNT(*) FROM TK保安施設設置_HEAD WHERE 管理番号=361"), "0") << n;
    }
    ASSERT_EQ(modB060::gfDeleteSheet(kSheet, 1, 0), 0);
    EXPECT_EQ(sheetRows(), "/");
}

TEST_F(B060, FormStoresTheRecordAndTheGridTogether)
{
    long status = -1;
    auto form = openForm<frmB060>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box(*form, "txtTeisyutu")->text(), QStringLiteral("平成15年04月01日"));
    EXPECT_EQ(box(*form, "txtKakuninbi")->text(), QString());
    EXPECT_EQ(box(*form, "txtDairinin")->text(), QStringLiteral("代理 次郎"));
    grid::Spread& g = *form->body();
    EXPECT_EQ(g.MaxRows(), 10);
    // Column 3 is the first visible one; mfLoadRows makes it active.
    EXPECT_EQ(g.ActiveCol(), 3);
    form->show();
    typeDate(*box(*form, "txtKakuninbi"), QStringLiteral("令和元年5月7日"));
    EXPECT_TRUE(box(*form, "txtTeisyutu")->hasFocus()) << "Enter goes back to the submission date";
    const QString kakunin = box(*form, "txtKakuninbi")->text();
    // Six digits are read as year, month and day: 030402 is stored as 2003/04/02, as checked
    // below.
    typeDate(*box(*form, "txtTeisyutu"), QStringLiteral("030402"));
    EXPECT_TRUE(box(*form, "txtKantoku1")->hasFocus());
    // The apostrophe here and the one in the grid check that texts are quoted properly for SQL.
    box(*form, "txtKantoku1")->setText(QStringLiteral("O'Brien"));
    box(*form, "txtHoan")->setText(QStringLiteral("保安 太郎"));
    // Columns 3 to 6 are 種類, 数量, 単位 and 備考. Rows 1, 7 and 10 cover the first, a middle and the
    // last row, so a shifted counter would show.
    sheettest::enterCell(g, 3, 1, QStringLiteral("バリケード's"));
    sheettest::enterCell(g, 4, 1, QStringLiteral("12.5"));
    sheettest::enterCell(g, 5, 1, QStringLiteral("基"));
    sheettest::enterCell(g, 4, 7, QStringLiteral("3"));
    sheettest::enterCell(g, 6, 10, QStringLiteral("最終行"));
    keepFormForReview(*form, "frmB060");
    // A failure at any statement of the close stores nothing and keeps
    // the form: the record and the ten rows are one unit.
    const std::string before = sheetRows();
    // Again eleven statements, the record and ten rows. The typed values are not stored yet, so
    // the tables must stay equal to the snapshot after each refused close.
    for (int n = 1; n <= 11; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        const bool closed = form->Form_QueryUnload();
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_FALSE(closed) << n;
        EXPECT_EQ(sheetRows(), before) << "failure at statement " << n;
    }
    // The same form closes now, which shows that the refused attempts lost none of the typed
    // values.
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    // The era date 令和元年5月7日 is stored as 2019/05/07.
    EXPECT_EQ(head("提出日付, 監督員, 責任者, 確認済日付"), "2003/04/02|O'Brien|保安 太郎|2019/05/07");
    EXPECT_EQ(body("種類, 数量, 単位", 1), "バリケード's|12.5|基");
    EXPECT_EQ(body("数量", 7), "3");
    EXPECT_EQ(body("備考", 10), "最終行");

    // Opens the sheet afresh, so the texts compared come from the database and not from the old
    // form.
    form = openForm<frmB060>(kSheet);
    EXPECT_EQ(box(*form, "txtKakuninbi")->text(), kakunin);
    EXPECT_EQ(form->body()->cellText(3, 1), QStringLiteral("バリケード's"));
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

TEST_F(B060, DeleteEmptiesCellsAndStoresThemAtOnce)
{
    exec("UPDATE TK保安施設設置_BODY SET 種類='コーン', 数量=4 WHERE 管理番号=360 AND カウンタ<=3");
    auto form = openForm<frmB060>(kSheet);
    form->show();
    grid::Spread& g = *form->body();
    EXPECT_EQ(g.cellText(3, 2), QStringLiteral("コーン"));
    g.setFocus();
    // Selects columns 3 and 4 of rows 1 and 2. Row 3 holds the same values and stays outside the
    // selection, to show that nothing more is emptied.
    g.SetSelection(3, 1, 4, 2);
    sheettest::press(g, Qt::Key_Delete);
    EXPECT_EQ(g.cellText(3, 1), QString());
    // Read while the form is still open and without Form_QueryUnload, so the key press itself must
    // have stored the cells.
    EXPECT_EQ(body("種類, 数量 IS NULL", 1), "|1");
    EXPECT_EQ(body("種類, 数量 IS NULL", 2), "|1");
    EXPECT_EQ(body("種類, 数量", 3), "コーン|4");
}

TEST_F(B060, PrintedNoticeReadsBack)
{
    exec("UPDATE TK保安施設設置_BODY SET 種類='コーン', 数量=3, 単位='個' WHERE 管理番号=360 AND カウンタ=1");
    exec("UPDATE TK保安施設設置_BODY SET 数量=12.5 WHERE 管理番号=360 AND カウンタ=10");
    rptB060 report;
    const QString pdf = checkedPdf(report, kSheet, "rptB060.pdf", "保 安 施 設 設 置 完 了 届", 1);
    ASSERT_FALSE(pdf.isEmpty());
    auto caption = [&](const char* name) {
        return report.control<report::Label>(QString::fromUtf8(name))->Caption;
    };
    // Quantities print without padding zeros: 3 stays "3" and 12.5 stays "12.5". Rows 1 and 10
    // check both ends of the table.
    EXPECT_EQ(caption("lblSuuryou1"), QStringLiteral("3"));
    EXPECT_EQ(caption("lblSuuryou10"), QStringLiteral("12.5"));
    // A null confirmation date prints as spaced year, month and day signs, not as an empty label.
    EXPECT_EQ(caption("lblKakunin"), QStringLiteral("　　 　　年　　 月　　 日"));
    EXPECT_EQ(caption("lblKoukiEnd"), QString());
    for (const char* shown : {"平成 15年 4月 1日", "コーン", "代理 次郎", "株式会社ソノハ建設",
                              "保安施設の設置を完了したので写真を"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
}

// Texts as long as the form takes and a long job name print whole inside
// their boxes, or are said to be cut when the page is made.
TEST_F(B060, FormLengthTextsPrintWhole)
{
    const QString jobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");
    // gfSqlText supplies the quotes itself, so none are written around the name.
    exec("UPDATE T工事 SET 工事名称=" + Mod_ValCheck::gfSqlText(jobName.toStdString()));
    auto form = openForm<frmB060>(kSheet);
    form->show();
    std::map<QString, QString> typed = typeFormLengthTexts(*form, {{{QStringLiteral("txtTeisyutu"), QStringLiteral("20240506")}, {QStringLiteral("txtKakuninbi"), QStringLiteral("20240510")}}, {}});
    EXPECT_FALSE(typed.empty());
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB060 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B060-long"));
    ASSERT_FALSE(pdf.isEmpty());
    // qpdf --check tests the PDF's structure, apart from what its texts say; exit code 0 means it
    // found no errors or warnings.
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB060-long.pdf"));
    // The job name comes from the job's table, not from the form, so it is added by hand to be
    // checked with the typed texts.
    typed[QStringLiteral("job name")] = jobName;
    expectWholeOrSaidCut(report, pdf, typed);
}

// The supervisor of the twenty characters the form takes, typed as a user
// does: no print-cut tip, and the page prints it whole beside 「様」, its
// lines broken between the words, not inside the name (「…道路課　𠮷」 /
// 「川髙広」 at about 6 pt).
TEST_F(B060, ASupervisorAsLongAsTheFormTakesPrintsItsNameWhole)
{
    // Twenty characters but 21 QChars, as 𠮷 takes a surrogate pair; a limit counted in QChars
    // would cut the last character.
    const QString supervisor = QStringLiteral("ソノハ県髙松土木事務所　道路課　𠮷川髙広");
    auto form = openForm<frmB060>(kSheet);
    form->show();
    auto* box = form->findChild<QLineEdit*>(QStringLiteral("txtKantoku1"));
    ASSERT_NE(box, nullptr);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    // Hides any earlier tip, so that one seen below comes from this entry.
    QToolTip::hideText();
    QInputMethodEvent commit;
    // The name arrives as an input method commits it. setText would not emit textEdited and so
    // would not act like typing.
    commit.setCommitString(supervisor);
    QApplication::sendEvent(box, &commit);
    QApplication::processEvents();
    EXPECT_EQ(box->text(), supervisor) << "the form takes all twenty";
    EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text().contains(frmB060::printCutMessage()))
        << QToolTip::text().toStdString();
    // Leaves the box by Tab, as a user would, before the form closes.
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB060 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B060-supervisor"));
    ASSERT_FALSE(pdf.isEmpty());
    QStringList lines;
    // Collects the printed pieces of the name. The length test drops empty texts, which contains()
    // always accepts, and pieces of one or two units that could match by chance.
    for (const auto& op : report.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op); t && supervisor.contains(t->text) && t->text.size() > 2) {
            lines << t->text;
            EXPECT_TRUE(t->cutFrom.isEmpty());
        }
    // The break falls at the full-width space before the name; that space is in neither line.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("ソノハ県髙松土木事務所　道路課"), QStringLiteral("𠮷川髙広")}));
}

// The page's item rows are narrower than the remarks a cell takes: a remark
// the page would cut is told beside its cell as it is typed; a short one
// tells nothing.
TEST_F(B060, ARemarkThePagePrintsCutIsToldAsItIsTyped)
{
    auto form = openForm<frmB060>(kSheet);
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    // The grid gets the keyboard focus only in an active window, so the typing has to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    grid::Spread& g = *form->body();
    const QString message = frmB060::printCutMessage();
    const struct
    {
        const char* text;
        // Whether the print-cut tip is expected for the text.
        bool told;
    } rows[] = {
        {"撤去済", false},
        {"夜間は工事用照明を点灯し交通誘導員を配置した。昼間は看板と矢印板で片側交互通行と", true}, // the forty it takes
    };
    long r = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        ++r;
        // Puts up a tip with another text first, so a message left from earlier cannot pass for a
        // new one.
        QToolTip::showText(QPoint(0, 0), QStringLiteral("-"));
        g.setFocus();
        g.SetActiveCell(6, r);
        typeKeys(g, QString::fromUtf8(row.text));
        QApplication::processEvents();
        // Checked before Return, while the text is still being typed.
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text().contains(message), row.told)
            << QToolTip::text().toStdString();
        press(g, Qt::Key_Return);
        QApplication::processEvents();
        // The cell keeps the whole text even when the page would cut it: the tip only tells, it
        // does not shorten.
        EXPECT_EQ(g.cellText(6, r), QString::fromUtf8(row.text));
        QToolTip::hideText();
    }
}
