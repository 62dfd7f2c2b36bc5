// The own-company and subcontractor forms, driven as a user drives them.

#include "JobsFixture.h"
#include "grid/Spread.h"
#include "jobs/frmKaisyaMNT.h"
#include "jobs/frmSitaukeMNT.h"
#include "jobs/modKaisyaMNT.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QApplication>
#include <QTest>

using namespace jobstest;

namespace {

// Adds real key input and read-back of lists and messages to the shared job fixture, so the tests
// pass through the grid's own editing and checking rather than setting values behind it.
class CompanyForms : public JobsTest
{
protected:
    // Sends text as key presses and ends with Enter. The receiver is chosen anew for each key,
    // because the first one goes to the view and may open the editor that must get the rest. Text
    // goes byte by byte, so it has to be ASCII; Japanese texts are set with SetText instead.
    static void typeCell(grid::Spread* spr, long row, const char* text)
    {
        spr->SetActiveCell(1, row);
        for (const char* p = text; *p; ++p)
            QTest::keyClick(
                spr->EditMode() ? spr->editorWidget() : static_cast<QWidget*>(spr->view()), *p);
        QTest::keyClick(spr->EditMode() ? spr->editorWidget() : static_cast<QWidget*>(spr->view()),
                        Qt::Key_Return);
    }

    static QStringList texts(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // The title must match exactly, the text only in part. It searches all messages recorded so
    // far, so an earlier one of the same kind also counts.
    bool hasMessage(const std::string& title, const std::string& part) const
    {
        for (const auto& q : prompter.questions())
            if (q.title == title && q.text.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// Follows one edit of the own company from the stored row through the grid, the database and a
// second form, then checks that Cancel stores nothing.
TEST_F(CompanyForms, OwnCompanySavesAndReloads)
{
    exec("INSERT INTO MT会社 (請負者コード, 請負者商号, 建設業許可1, 許可日付2) VALUES (0, "
         "'旧商号', '1', '2001/02/03')");
    {
        frmKaisyaMNT form;
        form.show();
        EXPECT_EQ(form.windowTitle(), "会社情報編集");
        EXPECT_EQ(form.sprBody->cellText(1, 2), "旧商号");
        // The stored code '1' is shown as 不許可; choosing 許可 further down is stored as 0.
        EXPECT_EQ(form.sprBody->cellText(1, 9), "不許可");
        EXPECT_EQ(form.sprBody->cellText(1, 22), "2001/02/03");
        EXPECT_TRUE(form.sprBody->isRowHidden(1));
        // The user's window: the keys go where the user sees the cursor.
        form.activateWindow();
        // Qt reports a focus widget only for the active window, so the checks on
        // QApplication::focusWidget below depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.sprBody->view()->setFocus();
        form.sprBody->SetText(1, 2, "株式会社 'ミロ' 建設");
        form.sprBody->SetText(1, 9, "許可");
        // Digits only: a text with other characters is refused whole, told
        // once; never stored without them.
        const size_t asked = prompter.questions().size();
        // The hyphens make the whole text invalid. The message count is taken just before, so that
        // exactly one new message can be proved.
        typeCell(form.sprBody, 7, "026-200-0000");
        EXPECT_EQ(prompter.questions().size(), asked + 1) << "told once";
        // The refused cell keeps the keys, as every grid's cell does: the
        // number typed next lands in it.
        EXPECT_TRUE(form.sprBody->EditMode());
        EXPECT_EQ(form.sprBody->ActiveRow(), 7);
        EXPECT_EQ(QApplication::focusWidget(), form.sprBody->editorWidget());
        EXPECT_EQ(form.sprBody->cellText(1, 7), "");
        // These keys go to whatever holds the focus. typeCell would set the active cell again and
        // so hide a refused cell that had lost it.
        for (const char ch : std::string("0262000000"))
            QTest::keyClick(QApplication::focusWidget(), ch);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(form.sprBody->cellText(1, 7), "0262000000");
        typeCell(form.sprBody, 15, "abc");
        EXPECT_EQ(form.sprBody->cellText(1, 15), "") << "a text that is no date is emptied";
        EXPECT_TRUE(hasMessage("日付変換エラー", "日付入力に誤りがあります。"));
        typeCell(form.sprBody, 15, "2003/4/1");
        EXPECT_EQ(form.sprBody->cellText(1, 15), "2003/04/01");
        // An emptied date has to reach the table as NULL, which the query below asks for.
        form.sprBody->SetText(1, 22, "");
        form.cmd_Ok->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // 県外営業所1 was neither stored nor set, so its place between the last two bars is empty.
    EXPECT_EQ(data("SELECT 請負者商号, 建設業許可1, 請負者電話番号, 県外営業所1, 許可日付2 IS NULL "
                   "FROM MT会社"),
              "株式会社 'ミロ' 建設|0|0262000000||1");
    // A new form reads the row again, so these values come from the database and not from the
    // first grid.
    frmKaisyaMNT again;
    EXPECT_EQ(again.sprBody->cellText(1, 2), "株式会社 'ミロ' 建設");
    EXPECT_EQ(again.sprBody->cellText(1, 15), "2003/04/01");
    EXPECT_EQ(again.sprBody->cellText(1, 9), "許可");
    // Cancel writes nothing.
    again.sprBody->SetText(1, 2, "変更");
    again.cmd_Clear->click();
    EXPECT_EQ(data("SELECT 請負者商号 FROM MT会社"), "株式会社 'ミロ' 建設");
}

TEST_F(CompanyForms, RightClickOpensTheMainWindowsPopup)
{
    exec("INSERT INTO MT会社 (請負者コード) VALUES (0)");
    frmKaisyaMNT form;
    form.show();
    QWidget* asked = nullptr;
    // The click lands on the view's viewport, but the handler must be given the Spread itself,
    // which the final comparison checks.
    JobsHost::setGridPopup([&asked](QWidget* grid, int, int) { asked = grid; });
    QTest::mouseClick(form.sprBody->view()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    // The handler holds a reference to the local `asked`, so it must be taken out before the test
    // returns.
    JobsHost::setGridPopup(nullptr);
    EXPECT_EQ(asked, form.sprBody);
}

// A failed save must leave the row as it was, report the error, and keep the form open with the
// typed name.
TEST_F(CompanyForms, OwnCompanyFailedSaveStaysOpen)
{
    exec("INSERT INTO MT会社 (請負者コード, 請負者商号) VALUES (0, '商号')");
    frmKaisyaMNT form;
    form.sprBody->SetText(1, 2, "新商号");
    // Set after the form has been built, so its own loading is not hit and the save's first
    // statement fails. Setting 0 afterwards lets the checking queries run.
    Mod_DBIO::gAdoCon->failStatement(1);
    form.cmd_Ok->click();
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_TRUE(hasMessage("更新ｴﾗｰ", "会社情報の更新に失敗しました。"));
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(data("SELECT 請負者商号 FROM MT会社"), "商号");
    EXPECT_EQ(form.sprBody->cellText(1, 2), "新商号");
}

// One pass through the subcontractor form: add three entries, move among them, delete the middle
// one, save, and open again.
TEST_F(CompanyForms, SubcontractorsAddEditNavigateAndDelete)
{
    exec("INSERT INTO MT会社 (請負者コード, 請負者商号) VALUES (0, '自社')");
    {
        frmSitaukeMNT form;
        form.show();
        // The own company, code 0, is in the table but must not be listed, and with no entry
        // Insert and Delete are disabled.
        EXPECT_TRUE(texts(form.lstKaisya).isEmpty());
        EXPECT_EQ(form.lblCounter->text(), "");
        EXPECT_FALSE(form.cmdInsert->isEnabled());
        EXPECT_FALSE(form.cmdDelete->isEnabled());

        form.cmdNew->click();
        EXPECT_EQ(texts(form.lstKaisya), QStringList{"新規"});
        EXPECT_EQ(form.lblCounter->text(), "1/1");
        EXPECT_TRUE(form.cmdInsert->isEnabled());
        typeCell(form.sprBody, 2, "O'Neil Kogyo");
        EXPECT_EQ(texts(form.lstKaisya), QStringList{"O'Neil Kogyo"})
            << "the list follows the typed name";

        // Adding saves the entry on display first.
        form.cmdNew->click();
        EXPECT_EQ(texts(form.lstKaisya), (QStringList{"O'Neil Kogyo", "新規"}));
        EXPECT_EQ(form.lblCounter->text(), "2/2");
        form.sprBody->SetText(1, 2, "山'田組");
        // Makes a third entry, and by doing so saves the second under its new name, which the
        // delete question later quotes.
        form.cmdNew->click();
        // The four buttons go to the first, previous, next and last entry, in the order of their
        // index. At either end the outward step leaves the row where it is.
        form.cmdYa[0]->click();
        EXPECT_EQ(form.lstKaisya->currentRow(), 0);
        EXPECT_EQ(form.sprBody->cellText(1, 2), "O'Neil Kogyo");
        form.cmdYa[1]->click();
        EXPECT_EQ(form.lstKaisya->currentRow(), 0) << "< on the first entry stays";
        form.cmdYa[3]->click();
        EXPECT_EQ(form.lstKaisya->currentRow(), 2);
        form.cmdYa[2]->click();
        EXPECT_EQ(form.lstKaisya->currentRow(), 2);

        // Delete the middle entry: the one that moved up is shown.
        form.cmdYa[0]->click();
        // First and then next: this puts the middle one of the three entries on display.
        form.cmdYa[2]->click();
        prompter.answer(forms::vbYes);
        form.cmdDelete->click();
        EXPECT_EQ(prompter.last()->text, "山'田組の情報を削除しますか？");
        EXPECT_EQ(texts(form.lstKaisya), (QStringList{"O'Neil Kogyo", "新規"}));
        // Row 1 is now the former third entry, so the texts set next belong to that one.
        EXPECT_EQ(form.lstKaisya->currentRow(), 1);
        form.sprBody->SetText(1, 3, "所長");
        form.sprBody->SetText(1, 2, "佐藤'建設");
        form.cmdInsert->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // The entries keep the codes 1 and 3; the deleted 2 is not filled by moving the later one
    // down.
    EXPECT_EQ(data(modKaisyaMNT::gfGetSqlKaisyaList()), "1|O'Neil Kogyo;3|佐藤'建設");
    EXPECT_EQ(data("SELECT 請負者職名 FROM MT会社 WHERE 請負者コード = 3"), "所長");

    // Reopened, the first entry shows; Cancel drops its edits.
    frmSitaukeMNT form;
    EXPECT_EQ(form.sprBody->cellText(1, 2), "O'Neil Kogyo");
    form.cmdYa[3]->click();
    EXPECT_EQ(form.sprBody->cellText(1, 2), "佐藤'建設");
    EXPECT_EQ(form.sprBody->cellText(1, 3), "所長");
    form.cmdYa[0]->click();
    // Leaving through cmd_End must not save the entry on display, although adding an entry does.
    form.sprBody->SetText(1, 2, "変えた");
    form.cmd_End->click();
    EXPECT_EQ(data("SELECT 請負者商号 FROM MT会社 WHERE 請負者コード = 1"), "O'Neil Kogyo");
}

// After the last entry is gone the form has nothing to edit: list, counter and cells are empty,
// Insert is disabled and the name cell is locked.
TEST_F(CompanyForms, DeletingTheOnlyEntryLocksTheGrid)
{
    exec("INSERT INTO MT会社 (請負者コード, 請負者商号) VALUES (4, '唯一')");
    frmSitaukeMNT form;
    prompter.answer(forms::vbYes);
    form.cmdDelete->click();
    EXPECT_TRUE(texts(form.lstKaisya).isEmpty());
    EXPECT_EQ(form.lblCounter->text(), "");
    EXPECT_FALSE(form.cmdInsert->isEnabled());
    EXPECT_EQ(form.sprBody->cellText(1, 2), "");
    // Lock() answers for the cell chosen by the column and row set before it.
    form.sprBody->setCol(1);
    form.sprBody->setRow(2);
    EXPECT_TRUE(form.sprBody->Lock());
    EXPECT_EQ(data("SELECT COUNT(*) FROM MT会社"), "0");
}

} // namespace
