// The new-job, open-job, job-information and delete-job dialogs, driven as
// a user drives them, with the database state after each step.

#include "forms/testing/ItemClicks.h"
#include "JobsFixture.h"
#include "grid/Spread.h"
#include "jobs/frmFileDelete.h"
#include "jobs/frmFileNew.h"
#include "jobs/frmFileOpen.h"
#include "jobs/frmKojiMNT.h"
#include "jobs/modJob.h"
#include "jobs/modPhotoLink.h"
#include "jobs/modReportTreeRec.h"
#include "forms/QtPrompter.h"
#include "vb/Error.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QMessageBox>
#include <QAbstractButton>
#include <QApplication>

using namespace jobstest;
using namespace modJob;

namespace {

// Drives the dialogs with clicks and keys and keeps the wizard step in `step`, whose address the
// tests hand to JobsHost. A dialog sets 2 to go on and 0 when cancelled; 1 means it stayed where
// it was.
class JobDialogs : public JobsTest
{
protected:
    // Looks through all messages since the recorder was last cleared, so a test that expects
    // silence has to clear it or check the list itself.
    bool hasMessage(const std::string& title, const std::string& part) const
    {
        for (const auto& q : prompter.questions())
            if (q.title == title && q.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Chooses an entry with a click instead of setting the current row, since the dialogs react to
    // the user's choice and not to the list cursor. A text that is not listed fails the test.
    static void select(QListWidget* list, const QString& text)
    {
        const auto items = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << text.toStdString();
        ASSERT_TRUE(formstest::clickItem(*list, items.first())) << text.toStdString();
    }

    static QStringList texts(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // The confirmation step of the main window's sequence.
    void confirm()
    {
        // Takes over what the dialog left in the gNew globals, as the main window does between the
        // dialog and the job form. This has to run before anything that needs the new job's
        // record.
        gPicEntRecNo = gNewPicEntRecNo;
        gPicEntName = gNewEntName;
        gPicConRecNo = gNewPicConRecNo;
        gPicConName = gNewConName;
        // The code comes before the call that sets the name from it; later the opened job shows
        // 土木部.
        gBukyokuCode = 1;
        gsSetBukyokuName();
        gAuthorName = gNewAuthorName;
        ASSERT_TRUE(modPhotoLink::gfConstructionCopy(gNewEntName, gNewConName));
        // Three nodes for the tree write. ROOT carries the group value -2001 and so gets a row
        // without sheet records; A000 and A020 are sheets.
        list.clear();
        list.add("ROOT", "", -1, -2001, -2001, 0);
        list.add("A000", "ROOT", 0, 0, 0, 0);
        list.add("A020", "ROOT", 2, 0, 0);
    }

    // Types into a grid cell as a user does, and leaves it with Enter.
    static void typeCell(grid::Spread* spr, long row, const char* text)
    {
        // As each key may open the editor, the target is looked up again before every key press.
        // The text is sent byte by byte and has to be ASCII.
        spr->SetActiveCell(1, row);
        QWidget* target = spr->view();
        for (const char* p = text; *p; ++p)
            QTest::keyClick(spr->EditMode() ? spr->editorWidget() : target, *p);
        QTest::keyClick(spr->EditMode() ? spr->editorWidget() : target, Qt::Key_Return);
    }

    // Starts at 1, the wizard's first step, so an unchanged 1 proves that a dialog did not move
    // on.
    int step = 1;
};

// The whole life of a job: create it, fill in its information, write its tree, open it again, be
// refused while it is open, and finally delete it. Each stage uses the database state left by the
// one before.
TEST_F(JobDialogs, NewJobWithoutLinkThroughToDeletion)
{
    JobsHost::setNewJobStep(&step);
    {
        frmFileNewOneself dlg;
        EXPECT_TRUE(texts(dlg.lstJigyou).isEmpty());
        // The apostrophes stay in the names to the end of the test, so each statement that carries
        // them must quote them properly.
        dlg.txtJigyou->setText("道路'改良'事業");
        dlg.txtKouji->setText("舗装工事");
        // The answer is set before the click because the question is asked and answered inside
        // click().
        prompter.answer(forms::vbYes);
        dlg.cmdOK->click();
        EXPECT_EQ(step, 2);
        ASSERT_TRUE(prompter.last());
        EXPECT_EQ(prompter.last()->text,
                  "新規事業:道路'改良'事業・新規工事:舗装工事を作成します。");
        EXPECT_EQ(prompter.last()->title, "新規工事");
        EXPECT_FALSE(modPhotoLink::gPicAdoCon) << "the photo connection closes with the dialog";
    }
    EXPECT_EQ(gNewEntName, "道路'改良'事業");
    // -1 stands for a project that has no record in the photo database yet.
    EXPECT_EQ(gNewPicEntRecNo, -1);
    confirm();

    // Job information in new mode, dates typed in short forms.
    {
        frmKojiMNT form;
        // Shown first, because isVisible() is false for the children of a form not on screen and
        // the cmd_Clear check would then prove nothing.
        form.show();
        // false asks for the new-job mode, with its own title and no cmd_Clear button; later tests
        // pass true to edit a stored job.
        ASSERT_TRUE(form.prepare(false));
        EXPECT_EQ(form.windowTitle(), "工事情報入力");
        EXPECT_FALSE(form.cmd_Clear->isVisible());
        EXPECT_EQ(form.sprBody->cellText(1, 1), "舗装工事");
        typeCell(form.sprBody, 6, "2024/4/1");
        EXPECT_EQ(form.sprBody->cellText(1, 6), "2024/04/01");
        // A two-digit year is completed: 24/9/30 becomes 2024/09/30.
        typeCell(form.sprBody, 7, "24/9/30");
        EXPECT_EQ(form.sprBody->cellText(1, 7), "2024/09/30");
        form.sprBody->SetText(1, 5, "北区'三丁目'");
        form.sprBody->SetText(1, 19, "専任");
        form.cmd_Ok->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // Dates are stored without separators, the amount left empty becomes 0, and 専任 is stored as 0.
    EXPECT_EQ(
        data("SELECT 工事名称, 工事箇所, 工期開始日, 工期終了日, 請負金額, 専任区分 FROM T工事"),
        "舗装工事|北区'三丁目'|20240401|20240930|0|0");
    // The photo database holds its own copy of the place and start date, which is brought up to
    // date by this separate step.
    EXPECT_TRUE(modPhotoLink::gfUpdatePicConstruction());
    EXPECT_EQ(photo("SELECT 工事箇所, 工期開始日 FROM CONSTRUCTION"), "北区'三丁目'|20240401");
    // Returns -1 unless gConRecNo and gEntRecNo are both at least 1, so 0 also shows that the
    // steps before have set the new job's numbers.
    ASSERT_EQ(modReportTreeRec::gfNewReportTree(), 0);
    // One row for each of the three nodes, but two sheet heads, since the group node ROOT has no
    // sheet.
    EXPECT_EQ(data("SELECT COUNT(*) FROM Tレポートツリー"), "3");
    EXPECT_EQ(data("SELECT COUNT(*) FROM T試験_HEAD"), "2");

    // Open it again from scratch.
    resetOpenJob();
    {
        frmFileOpen dlg;
        EXPECT_EQ(texts(dlg.lstJigyou), QStringList{"道路'改良'事業"});
        // Pressed with nothing chosen: the dialog must complain and stay usable for the selections
        // that follow.
        dlg.cmdOK->click();
        EXPECT_TRUE(hasMessage("工事を開く", "工事が選択されていません。"));
        select(dlg.lstJigyou, "道路'改良'事業");
        EXPECT_EQ(texts(dlg.lstKouji), QStringList{"舗装工事"});
        select(dlg.lstKouji, "舗装工事");
        dlg.cmdOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(gConRecNo, 1);
    EXPECT_EQ(gEntName, "道路'改良'事業");
    EXPECT_EQ(gBukyokuName, "土木部");
    // Loading clears the list before filling it, so there are three nodes and not the old ones
    // plus three.
    EXPECT_EQ(list.m_nodes.size(), 3u);

    // The open job cannot be deleted.
    {
        frmFileDelete dlg;
        select(dlg.lstJigyou, "道路'改良'事業");
        select(dlg.lstKouji, "舗装工事");
        dlg.cmdOK->click();
        EXPECT_TRUE(hasMessage("工事削除", "現在作業中のファイルは削除できません。"));
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }

    // With no job open, a failure in the middle leaves the job whole; the
    // next try deletes everything.
    resetOpenJob();
    // The state every failed deletion is compared with; it is taken once, as no failed try may
    // change anything.
    const std::string before = snapshot();
    int failures = 0;
    // Try n makes the n-th statement after OK fail. If a deletion needs five statements, tries 1
    // to 5 fail, the sixth gets through and ends the loop with failures at 5. The limit of 12
    // keeps a deletion that never succeeds from looping on.
    for (int n = 1; n < 12; ++n, ++failures) {
        SCOPED_TRACE(n);
        frmFileDelete dlg;
        select(dlg.lstJigyou, "道路'改良'事業");
        select(dlg.lstKouji, "舗装工事");
        prompter.answer(forms::vbYes);
        // Set after the two selections, so the statements that fill the lists are not counted.
        Mod_DBIO::gAdoCon->failStatement(n);
        dlg.cmdOK->click();
        Mod_DBIO::gAdoCon->failStatement(0);
        if (data("SELECT COUNT(*) FROM T工事") == "0")
            break;
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_GE(failures, 4) << "the sweep reached the sheet, job and tree statements";
    // The three counts are joined as text, so "000" means that each table is empty.
    EXPECT_EQ(data("SELECT COUNT(*) FROM T工事") + data("SELECT COUNT(*) FROM Tレポートツリー") +
                  data("SELECT COUNT(*) FROM T試験_HEAD"),
              "000");
    EXPECT_EQ(data("SELECT ENT_NAME FROM T事業"), "道路'改良'事業")
        << "a job deletion keeps its project";
}

// Answers the next box the Qt prompter shows, as a user does: notes its
// buttons, then clicks the one captioned `press`, or presses Escape.
static QStringList sortedTexts(QStringList texts)
{
    texts.sort();
    return texts;
}

static void answerNextBox(const char* press, QStringList& buttons)
{
    buttons.clear();
    // The timer is set before the click that opens the box and fires once the box runs its own
    // event loop; a direct call would come too early or never, since the click does not return
    // until the box closes. `buttons` is held by reference and must outlive the box.
    QTimer::singleShot(0, [press, &buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        buttons.sort(); // the order on screen is the desktop's button layout
        if (!press) {
            QTest::keyClick(box, Qt::Key_Escape);
            if (box->isVisible())
                box->done(0); // Escape did nothing; the box must not hang the test
            return;
        }
        // The caption has to match in full, with its accelerator mark, as in はい(&Y).
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QString::fromUtf8(press))
                b->click();
    });
}

// The existing pair's box had only OK; Escape on the creation question
// answered Yes and went on to the next step.
TEST_F(JobDialogs, ExistingPairBoxAndCreationQuestionAsAUserAnswersThem)
{
    // A stored pair with the same two names that the loop below types, so that each OK meets the
    // existing-job box.
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '林道事業')");
    exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (1, 1, '林道2号')");
    JobsHost::setNewJobStep(&step);
    // Replaces the recording prompter with real message boxes for the rest of the test. The
    // prompter is declared before the scope that uses it and so outlives it.
    forms::QtPrompter qt;
    forms::PrompterScope answeredOnScreen(qt);
    frmFileNewOneself dlg;
    dlg.show();
    QStringList buttons;
    // Whichever button (or Escape): both boxes emptied, the dialog stays.
    for (const char* press : {"キャンセル", "再実行(&T)", "続行(&C)", static_cast<const char*>(nullptr)}) {
        const std::string row = press ? press : "Escape";
        // Both names are typed again in each round, because the round before emptied them.
        dlg.txtJigyou->setText("林道事業");
        dlg.txtKouji->setText("林道2号");
        answerNextBox(press, buttons);
        dlg.cmdOK->click();
        // Both sides are sorted, as the order of the buttons differs between desktops.
        EXPECT_EQ(buttons, sortedTexts({"キャンセル", "再実行(&T)", "続行(&C)"})) << row;
        EXPECT_TRUE(dlg.txtJigyou->text().isEmpty()) << row;
        EXPECT_TRUE(dlg.txtKouji->text().isEmpty()) << row;
        EXPECT_EQ(step, 1) << row;
        EXPECT_TRUE(dlg.isVisible()) << row;
    }
    // Escape on the creation question is No: the wizard stays at its first
    // step with the names typed.
    dlg.txtJigyou->setText("新しい事業");
    dlg.txtKouji->setText("新しい工事");
    answerNextBox(nullptr, buttons);
    dlg.cmdOK->click();
    EXPECT_EQ(buttons, sortedTexts({"はい(&Y)", "いいえ(&N)"}));
    EXPECT_EQ(step, 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.txtKouji->text(), QStringLiteral("新しい工事"));
    EXPECT_TRUE(gNewEntName.empty()) << "nothing handed on to the next step";
    // No name is typed again: Yes works with the texts that Escape left in the boxes.
    answerNextBox("はい(&Y)", buttons);
    dlg.cmdOK->click();
    EXPECT_EQ(step, 2);
}

// With the photo database linked, the lists show projects of both databases, and a chosen photo
// job is tied to the new job instead of being created a second time.
TEST_F(JobDialogs, NewJobWithLinkChoosesPhotoJobs)
{
    // This switch is what sets the scene: the photo data below holds two jobs of 林道事業, one of
    // which, 林道2号, is also in the data file.
    Mod_Main::gPhotoLinked = true;
    execPhoto("INSERT INTO ENTERPRISE VALUES (3, 0, '林道事業', ' ', '0')");
    execPhoto("INSERT INTO CONSTRUCTION (CON_RECNO, ENT_RECNO, 工事名称, 工事箇所) VALUES (8, 3, "
              "'林道1号', '山'), (9, 3, '林道2号', '谷')");
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '林道事業'), (2, 'データだけの事業')");
    exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (1, 1, '林道2号')");
    JobsHost::setNewJobStep(&step);
    frmFileNewPicture dlg;
    // Shown, so that its lists are laid out where the pointer reaches them.
    dlg.show();
    QApplication::processEvents();
    // 林道事業 is in both databases but is listed once; the project known to the data file alone
    // follows it.
    EXPECT_EQ(texts(dlg.lstJigyou), (QStringList{"林道事業", "データだけの事業"}));
    select(dlg.lstJigyou, "データだけの事業");
    EXPECT_TRUE(texts(dlg.lstKouji).isEmpty());
    select(dlg.lstJigyou, "林道事業");
    EXPECT_EQ(texts(dlg.lstKouji), QStringList{"林道1号"})
        << "jobs the data file holds are left out";

    // An existing pair is refused and both boxes are emptied.
    dlg.txtKouji->setText("林道2号");
    dlg.cmdOK->click();
    EXPECT_TRUE(hasMessage("新規工事", "事業:林道事業・工事:林道2号は既に存在します。"));
    EXPECT_TRUE(dlg.txtKouji->text().isEmpty());
    EXPECT_EQ(step, 1);

    select(dlg.lstKouji, "林道1号");
    // After No the chosen names must still be there, since the next OK asks again without a new
    // selection.
    prompter.answer(forms::vbNo);
    dlg.cmdOK->click();
    EXPECT_EQ(prompter.last()->text, "事業:林道事業・新規工事:林道1号を作成します。");
    EXPECT_EQ(step, 1) << "No keeps the dialog open";
    prompter.answer(forms::vbYes);
    dlg.cmdOK->click();
    EXPECT_EQ(step, 2);
    // 3 and 8 are the photo database's own record numbers, which differ from those in the data
    // file.
    EXPECT_EQ(gNewPicEntRecNo, 3);
    EXPECT_EQ(gNewPicConRecNo, 8);

    confirm();
    // The counts are joined as text: "20" is two CONSTRUCTION rows, the ones put in above, and no
    // CABINET row. Linking adds no photo records.
    EXPECT_EQ(photo("SELECT COUNT(*) FROM CONSTRUCTION") + photo("SELECT COUNT(*) FROM CABINET"),
              "20");
    // The job becomes number 2 under the stored project 1, points to photo job 8 and takes its
    // place 山 from there.
    EXPECT_EQ(data("SELECT CON_RECNO, ENT_RECNO, PIC_CON_RECNO, 工事箇所 FROM T工事 WHERE 工事名称 "
                   "= '林道1号'"),
              "2|1|8|山");
}

// The Cancel button and closing the window both set the step to 0, which ends the sequence. The
// last part opens the dialog with a photo database that cannot be reached.
TEST_F(JobDialogs, CancelAndCloseEndTheSequence)
{
    JobsHost::setNewJobStep(&step);
    {
        frmFileNewOneself dlg;
        dlg.cmdCancel->click();
        EXPECT_EQ(step, 0);
    }
    step = 1;
    {
        frmFileNewOneself dlg;
        dlg.show();
        dlg.reject();
        EXPECT_EQ(step, 0);
    }
    step = 1;
    // The folder does not exist, so the connection fails while the dialog is being built.
    Mod_Main::gPhotoDBPath = (dir / "none").string() + "/";
    frmFileNewOneself dlg;
    EXPECT_TRUE(hasMessage("新規工事", "擬似写真ＤＢの接続に失敗しました。"));
    // The message names the database and the provider's own reason.
    std::string reason;
    // Opens the same path directly to learn the provider's reason, so that the expected message
    // does not depend on the wording of its version.
    try {
        std::make_shared<ado::Connection>()->Open(Mod_DBIO::gfConnectionString(photoPath()));
    } catch (const vb::Error& e) {
        reason = e.description();
    }
    ASSERT_FALSE(reason.empty());
    EXPECT_TRUE(hasMessage("新規工事", "擬似写真ＤＢ:" + photoPath() + "\r\nSystemMessage:" + reason))
        << prompter.last()->text;
    // The dialog still answers after the failed connection and makes its usual check for a missing
    // project name.
    dlg.cmdOK->click();
    EXPECT_TRUE(hasMessage("新規工事", "事業名が指定されていません。"));
}

// Three ways a job form can refuse: an empty name, a statement that fails during the save, and a
// job number without a row.
TEST_F(JobDialogs, JobInformationRefusesAnEmptyNameAndRollsBackAFailedSave)
{
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '事業')");
    // '7' is neither of the two known codes of 専任区分; the form shows it as empty and the later save
    // stores it as empty.
    exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 専任区分, 請負金額) VALUES (1, 1, "
         "'工事', '7', 1500000)");
    gEntRecNo = 1;
    gConRecNo = 1;
    frmKojiMNT form;
    ASSERT_TRUE(form.prepare(true));
    EXPECT_EQ(form.windowTitle(), "工事情報編集");
    EXPECT_EQ(form.sprBody->cellText(1, 19), "") << "a stored code other than 0 or 1 shows empty";
    EXPECT_EQ(form.sprBody->cellText(1, 15), "1500000");
    form.sprBody->SetText(1, 1, "");
    form.cmd_Ok->click();
    EXPECT_TRUE(hasMessage("工事情報更新", "工事名称が入力されていません。"));
    form.sprBody->SetText(1, 1, "新しい名前");
    // Fails the first statement of the save; the first click was stopped by its name check, before
    // this was set.
    Mod_DBIO::gAdoCon->failStatement(1);
    form.cmd_Ok->click();
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_TRUE(hasMessage("更新ｴﾗｰ", "工事情報の更新に失敗しました。"));
    EXPECT_EQ(data("SELECT 工事名称 FROM T工事"), "工事");
    // Level 0 means the failed save did not leave its transaction open, which the second OK relies
    // on.
    EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
    form.cmd_Ok->click();
    EXPECT_EQ(data("SELECT 工事名称, 専任区分 FROM T工事"), "新しい名前|");
    EXPECT_EQ(gConName, "") << "the open job's name global is not touched";

    // No job 5 exists, so prepare must report the failed read and return false rather than show an
    // empty form.
    gConRecNo = 5;
    frmKojiMNT missing;
    EXPECT_FALSE(missing.prepare(true));
    EXPECT_TRUE(hasMessage("DBエラー", "明細データ取得に失敗しました"));
}

// The contract amount is a whole number: a fraction typed into it is
// refused with the number message and its cause, the cell keeps its amount
// and the job stores it; a whole amount typed is taken as typed.
TEST_F(JobDialogs, TheContractAmountRefusesAFraction)
{
    // The two rows give the form a job with a whole amount, against which both the refused and the
    // accepted entry are measured.
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '事業')");
    exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 請負金額) VALUES (1, 1, '工事', 1500000)");
    gEntRecNo = 1;
    gConRecNo = 1;
    frmKojiMNT form;
    form.show();
    ASSERT_TRUE(form.prepare(true));
    form.sprBody->setFocus();
    typeCell(form.sprBody, 15, "1500000.5");
    EXPECT_TRUE(hasMessage("数値チェック", "小数は入力できません。"));
    EXPECT_EQ(form.sprBody->cellText(1, 15), "1500000");
    // Saving after the refusal writes the old amount, which shows that the fraction was neither
    // rounded nor kept in the background.
    form.cmd_Ok->click();
    EXPECT_EQ(data("SELECT 請負金額 FROM T工事"), "1500000");
    // The refusal from the first form is still recorded; without this the check for no messages
    // below would fail.
    prompter.clear();
    frmKojiMNT again;
    again.show();
    ASSERT_TRUE(again.prepare(true));
    again.sprBody->setFocus();
    typeCell(again.sprBody, 15, "2750000");
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_EQ(again.sprBody->cellText(1, 15), "2750000");
    again.cmd_Ok->click();
    EXPECT_EQ(data("SELECT 請負金額 FROM T工事"), "2750000");
}

// The texts are marked by the same rules as gfFilterInputChar, but only in certain rows: ＡＢＣ is
// red in the job name and stays plain in the ordering year.
TEST_F(JobDialogs, UnsuitableTextsShowRedInScreenedRowsOnly)
{
    exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注年度, 工事箇所) VALUES (1, 1, "
         "'ＡＢＣ工事', 'ＡＢＣ', '北区')");
    gEntRecNo = 1;
    gConRecNo = 1;
    frmKojiMNT form;
    form.show();
    ASSERT_TRUE(form.prepare(true));
    // ForeColor() answers for the cell set by column and row, so both are set on every call. In
    // this colour format red is the lowest byte, so pure red is 255.
    auto colour = [&form](long row) {
        form.sprBody->setCol(1);
        form.sprBody->setRow(row);
        return form.sprBody->ForeColor();
    };
    EXPECT_EQ(colour(1), 255) << "full-width letters in the job name";
    EXPECT_EQ(colour(2), 0) << "the ordering year is not screened";
    EXPECT_EQ(colour(5), 0);
    // Row 4 was left out of the insert and is empty, which the character check refuses as well.
    EXPECT_EQ(colour(4), 255) << "an empty screened cell is marked too";
    // Half-width letters, digits and brackets are all accepted, so the cell stays plain after the
    // edit.
    typeCell(form.sprBody, 5, "abc(1)");
    EXPECT_EQ(colour(5), 0);
}

// A list that gets the focus shows a cursor on an entry nobody chose. That must not count as a
// choice, while a click on that entry, or a key that moves on, must.
TEST_F(JobDialogs, TheListCursorOfTheFocusChoosesNothing)
{
    JobsHost::setNewJobStep(&step);
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '甲'), (2, '乙')");
    exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (1, 1, 'a'), (2, 2, 'b')");
    // Clicks the middle of the row on screen, so the dialog has to be shown and laid out before it
    // is used.
    auto clickRow = [](QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    };
    {
        // The project list has the focus when the dialog opens.
        frmFileDelete dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        EXPECT_EQ(dlg.lstKouji->count(), 0);
        dlg.cmdOK->click();
        EXPECT_TRUE(prompter.questions().empty()) << "nothing chosen, nothing asked";
        // The cursor may already stand on this entry, so the dialog cannot rely on a change of row
        // to notice the choice.
        clickRow(dlg.lstJigyou, 0);
        EXPECT_EQ(texts(dlg.lstKouji), QStringList{"a"}) << "a click on that entry chooses it";
    }
    {
        frmFileNewOneself dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        // Only the job is typed. A project taken from the list cursor would let the dialog go on
        // instead of asking for the name.
        dlg.txtKouji->setText("新");
        dlg.cmdOK->click();
        EXPECT_TRUE(hasMessage("新規工事", "事業名が指定されていません。"));
        EXPECT_EQ(step, 1);
    }
    {
        frmFileOpen dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        EXPECT_EQ(dlg.lstKouji->count(), 0);
        // The cursor starts on the first project, so one press of Down reaches 乙 and lists its job
        // b.
        QTest::keyClick(dlg.lstJigyou, Qt::Key_Down);
        EXPECT_EQ(texts(dlg.lstKouji), QStringList{"b"}) << "a key moves to the next project";
    }
}

// Choosing in the open dialog must not touch the globals of the job in work, whether OK is refused
// or the dialog is cancelled.
TEST_F(JobDialogs, AnotherProjectClearsTheJobChoiceAndCancelKeepsTheOpenJob)
{
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '甲'), (2, '乙')");
    exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (1, 1, 'a'), (2, 2, 'b')");
    // These four globals stand for job a of project 甲 being open.
    gEntRecNo = 1;
    gEntName = "甲";
    gConRecNo = 1;
    gConName = "a";
    frmFileOpen dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    select(dlg.lstJigyou, "甲");
    select(dlg.lstKouji, "a");
    // The change of project comes after a job was chosen, and job a does not belong to 乙.
    select(dlg.lstJigyou, "乙");
    dlg.cmdOK->click();
    EXPECT_TRUE(hasMessage("工事を開く", "工事が選択されていません。"))
        << "the job chosen under the first project is not kept";
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(gConRecNo, 1);
    // Now both choices are valid, so only Cancel is left to keep them from being taken over.
    select(dlg.lstKouji, "b");
    dlg.cmdCancel->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(gEntRecNo, 1);
    EXPECT_EQ(gEntName, "甲");
    EXPECT_EQ(gConRecNo, 1) << "Cancel leaves the open job open";
    EXPECT_EQ(gConName, "a");
}

// The delete question has three answers, and the two that do not delete differ: No goes back to
// the dialog, Cancel closes it as well.
TEST_F(JobDialogs, NoKeepsTheDeleteDialogOpenAndCancelClosesIt)
{
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '甲'), (2, '乙')");
    exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (1, 1, 'a'), (2, 2, 'b')");
    frmFileDelete dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // No job is chosen, so the question concerns the whole project.
    select(dlg.lstJigyou, "乙");
    prompter.answer(forms::vbNo);
    dlg.cmdOK->click();
    // In a message-box style the low four bits hold the button set; the mask removes the icon and
    // default-button bits above them.
    EXPECT_EQ(prompter.last()->style & 0x0F, forms::vbYesNoCancel) << "the question offers Cancel";
    EXPECT_TRUE(dlg.isVisible()) << "No stays in the dialog";
    prompter.answer(forms::vbCancel);
    dlg.cmdOK->click();
    EXPECT_FALSE(dlg.isVisible()) << "Cancel closes it";
    EXPECT_EQ(data("SELECT COUNT(*) FROM T事業"), "2");
    EXPECT_EQ(data("SELECT COUNT(*) FROM T工事"), "2") << "neither answer deletes";
}

// With a project but no job chosen, OK deletes the project and all its jobs. Both jobs have the
// same name, so a deletion that went by job name would also hit the wrong one.
TEST_F(JobDialogs, DeletingAProjectAsksWithItsOwnText)
{
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '甲'), (2, '乙')");
    exec(
        "INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (1, 1, '同名'), (2, 2, '同名')");
    // The name of the open project alone is enough for its deletion to be refused; no record
    // number is set here.
    gEntName = "甲";
    {
        frmFileDelete dlg;
        select(dlg.lstJigyou, "甲");
        dlg.cmdOK->click();
        EXPECT_TRUE(hasMessage("工事削除", "現在作業中のファイルは削除できません。"));
        select(dlg.lstJigyou, "乙");
        prompter.answer(forms::vbNo);
        dlg.cmdOK->click();
        EXPECT_NE(prompter.last()->text.find("この事業に所属する工事はすべて削除されます。"),
                  std::string::npos);
        // After No both projects are still there and the selection still stands, so the next OK
        // can use it.
        EXPECT_EQ(data("SELECT COUNT(*) FROM T事業"), "2");
        prompter.answer(forms::vbYes);
        dlg.cmdOK->click();
    }
    // Only 甲 is left, with its job 1.
    EXPECT_EQ(data("SELECT ENT_NAME FROM T事業"), "甲");
    EXPECT_EQ(data("SELECT CON_RECNO FROM T工事"), "1")
        << "the same-named job of the other project stays";
}

} // namespace
