// The job backup and restore dialogs driven by the keys alone: every list
// follows the arrow, Home and End keys as it follows a click, OK acts on
// what is highlighted, the restore's lists keep reading their file after a
// question answered No or a refused OK, and every backup the dialog writes,
// whatever its name begins with, is listed by the restore and comes back.

#include "ExchangeFixture.h"

#include "exchange/ExchangeDialogs.h"
#include "exchange/mod_BackUpUtil.h"
#include "exchange/mod_SelectBackUp.h"

#include "forms/MsgBox.h"
#include "shell/ExchangeDialogs.h"
#include "shell/ModalRunner.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace exchangetest {
namespace {

const char kSuffix[] = "出来形ﾊﾞｯｸｱｯﾌﾟ.mdb";

// A text as an SQL literal's inside: apostrophes doubled.
std::string quoted(const std::string& text)
{
    return QString::fromStdString(text).replace("'", "''").toStdString();
}

QStringList texts(const QListWidget& list)
{
    QStringList all;
    for (int i = 0; i < list.count(); ++i)
        all << list.item(i)->text();
    return all;
}

QString highlighted(const QListWidget& list)
{
    const QListWidgetItem* item = list.currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

class DialogKeysTest : public ExchangeDialogsTest
{
protected:
    // Three projects of one, two and three jobs.
    void addProjects()
    {
        ASSERT_EQ(runSql(dataFile, R"(
            INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, 'P1'), (2, 'P2'), (3, 'P3');
            INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分, 請負金額) VALUES
              (1, 1, 'J1a', 1, 10), (2, 2, 'J2a', 1, 20), (3, 2, 'J2b', 1, 30),
              (4, 3, 'J3a', 1, 40), (5, 3, 'J3b', 1, 50), (6, 3, 'J3c', 1, 60);
        )"),
                  "");
    }

    // The dialog shown and active, so that keys reach its focused control.
    static void show(QDialog& d)
    {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        QApplication::setActiveWindow(&d);
    }

    static QListWidget& list(QDialog& d, const char* name)
    {
        auto* l = d.findChild<QListWidget*>(name);
        EXPECT_TRUE(l) << name;
        return *l;
    }

    // Gives the list the focus and presses `key` on the focused control.
    static void press(QDialog& d, const char* name, Qt::Key key)
    {
        list(d, name).setFocus();
        QTest::keyClick(QApplication::focusWidget(), key);
    }

    // The projects by Down (from the cursor the focus puts on the first),
    // End, Home and End, each followed by the job list; the jobs by Down,
    // End, Home and Down: P3's second job, J3b.
    static void chooseP3J3bByKeys(QDialog& d)
    {
        const struct
        {
            Qt::Key key;
            const char* project;
            QStringList jobs;
        } projectSteps[] = {
            {Qt::Key_Down, "P2", {"J2a", "J2b"}},
            {Qt::Key_End, "P3", {"J3a", "J3b", "J3c"}},
            {Qt::Key_Home, "P1", {"J1a"}},
            {Qt::Key_End, "P3", {"J3a", "J3b", "J3c"}},
        };
        auto* ok = d.findChild<QPushButton*>("cmdOK");
        for (const auto& s : projectSteps) {
            press(d, "lstJigyou", s.key);
            EXPECT_EQ(highlighted(list(d, "lstJigyou")).toStdString(), s.project);
            EXPECT_EQ(texts(list(d, "lstKouji")), s.jobs) << s.project;
            EXPECT_FALSE(ok->isEnabled());
        }
        const struct
        {
            Qt::Key key;
            const char* job;
        } jobSteps[] = {{Qt::Key_Down, "J3b"}, {Qt::Key_End, "J3c"}, {Qt::Key_Home, "J3a"},
                        {Qt::Key_Down, "J3b"}};
        for (const auto& s : jobSteps) {
            press(d, "lstKouji", s.key);
            EXPECT_EQ(highlighted(list(d, "lstKouji")).toStdString(), s.job);
            EXPECT_TRUE(ok->isEnabled());
        }
    }
};

// Each job dialog as a row: its lists driven by keys, then OK.
struct DialogRow
{
    const char* name;
    void (shell::IExchangeDialogs::*open)();
    // Before the project and job lists: the backup file reached by keys.
    bool files;
};

class DialogKeysTable : public DialogKeysTest, public testing::WithParamInterface<DialogRow>
{};

TEST_P(DialogKeysTable, ListsFollowTheKeysAndOKTakesWhatIsHighlighted)
{
    const DialogRow& row = GetParam();
    addProjects();
    if (row.files) {
        // A job backup of P1 and the whole data backup, which holds P3 too.
        ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), {1, "P1", 1, "J1a"}), 0);
        ASSERT_EQ(mod_BackUpUtil::gfBackupAllData(backups.string()), 0);
        ASSERT_EQ(exec("DELETE FROM T工事"), 0);
        ASSERT_EQ(exec("DELETE FROM T事業"), 0);
        prompter.answer(forms::vbYes);
    }
    std::string result;
    shell::ModalDriverScope scope([&](QDialog& d) {
        show(d);
        d.findChild<QLineEdit*>("txtPath")->setText(QString::fromStdString(backups.string()));
        if (row.files) {
            emit d.findChild<QLineEdit*>("txtPath")->editingFinished();
            // The file list followed the keys only by a click: End left
            // the project list empty.
            press(d, "FilBakuUpList", Qt::Key_Down);
            EXPECT_EQ(highlighted(list(d, "FilBakuUpList")), kSuffix);
            EXPECT_EQ(texts(list(d, "lstJigyou")), (QStringList{"P1", "P2", "P3"}));
            press(d, "FilBakuUpList", Qt::Key_Home);
            EXPECT_EQ(texts(list(d, "lstJigyou")), QStringList{"P1"});
            press(d, "FilBakuUpList", Qt::Key_End);
            EXPECT_EQ(highlighted(list(d, "FilBakuUpList")), kSuffix);
            EXPECT_EQ(texts(list(d, "lstJigyou")), (QStringList{"P1", "P2", "P3"}));
        }
        chooseP3J3bByKeys(d);
        d.findChild<QPushButton*>("cmdOK")->click();
        result = d.result() == QDialog::Accepted ? "closed" : "open";
    });
    (shell::exchangeDialogs().*row.open)();
    EXPECT_EQ(result, "closed") << messages();
    if (row.files) {
        // The question and the restore name the highlighted project and job.
        EXPECT_EQ(prompter.questions().end()[-2].text,
                  "「事業：P3 工事：J3b」を新規に追加し、バックアップ回復します。\r\nバックアップ回復しますか？");
        EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
        EXPECT_EQ(queryText(dataFile, "SELECT group_concat(ENT_NAME || ':' || 工事名称 || ':' || 請負金額) "
                                      "FROM T工事 JOIN T事業 USING (ENT_RECNO)"),
                  "P3:J3b:50.0");
    } else {
        EXPECT_EQ(prompter.last()->text, "バックアップデータを作成しました。") << messages();
        const fs::path file = backups / (std::string("P3事業J3b工事") + kSuffix);
        EXPECT_EQ(queryText(file, "SELECT group_concat(工事名称) FROM T工事"), "J3b");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogKeysTable,
    testing::Values(DialogRow{"SelectBackUp", &shell::IExchangeDialogs::frmSelectBackUp, false},
                    DialogRow{"SelectBackKaifuku", &shell::IExchangeDialogs::frmSelectBackKaifuku, true}),
    [](const auto& info) { return std::string(info.param.name); });

// After the question answered No and after every OK refused, the restore's
// lists still read their file: a project chosen again lists its jobs and OK
// asks again about what is highlighted.
TEST_F(DialogKeysTest, TheRestoreListsKeepTheirFileAfterNoAndAfterARefusal)
{
    addProjects();
    ASSERT_EQ(mod_BackUpUtil::gfBackupAllData(backups.string()), 0);
    std::vector<std::string> asked;
    shell::ModalDriverScope scope([&](QDialog& d) {
        show(d);
        auto* path = d.findChild<QLineEdit*>("txtPath");
        path->setText(QString::fromStdString(backups.string()));
        emit path->editingFinished();
        press(d, "FilBakuUpList", Qt::Key_Down);
        chooseP3J3bByKeys(d);
        auto* ok = d.findChild<QPushButton*>("cmdOK");
        prompter.answer(forms::vbNo);
        ok->click();
        EXPECT_EQ(prompter.last()->text, "バックアップ回復を中断します。");
        asked.push_back(prompter.questions().end()[-2].text);
        // The job list read through a closed file: no job was listed.
        press(d, "lstJigyou", Qt::Key_Home);
        EXPECT_EQ(texts(list(d, "lstKouji")), QStringList{"J1a"});
        press(d, "lstKouji", Qt::Key_Down);
        // A refused OK (no folder) keeps the lists too.
        path->setText(QString());
        ok->click();
        EXPECT_EQ(prompter.last()->text, "フォルダが指定されていません。");
        path->setText(QString::fromStdString(backups.string()));
        press(d, "lstJigyou", Qt::Key_Down);
        EXPECT_EQ(texts(list(d, "lstKouji")), (QStringList{"J2a", "J2b"}));
        press(d, "lstKouji", Qt::Key_End);
        EXPECT_EQ(highlighted(list(d, "lstKouji")).toStdString(), "J2b");
        prompter.answer(forms::vbNo);
        ok->click();
        asked.push_back(prompter.questions().end()[-2].text);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    shell::exchangeDialogs().frmSelectBackKaifuku();
    ASSERT_EQ(asked.size(), 2u) << messages();
    EXPECT_NE(asked[0].find("「事業：P3・工事：J3b」を発見しました。"), std::string::npos) << asked[0];
    EXPECT_NE(asked[1].find("「事業：P2・工事：J2b」を発見しました。"), std::string::npos) << asked[1];
}

// Backup then restore through the dialogs of a job whose names begin with
// a dot, two dots, a blank or a full-width blank: the restore lists the
// file the backup wrote, and the job comes back under its own names.
struct NameRow
{
    const char* name;
    const char* project;
    const char* job;
};

class OddNames : public DialogKeysTest, public testing::WithParamInterface<NameRow>
{};

TEST_P(OddNames, TheRestoreListsAndRestoresEveryBackupWritten)
{
    const NameRow& row = GetParam();
    ASSERT_EQ(exec(std::string("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '") +
                   quoted(row.project) + "')"),
              0);
    ASSERT_EQ(exec(std::string("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分, 請負金額) "
                               "VALUES (1, 1, '") +
                   row.job + "', 1, 5)"),
              0);
    QStringList listed;
    shell::ModalDriverScope scope([&](QDialog& d) {
        show(d);
        auto* path = d.findChild<QLineEdit*>("txtPath");
        path->setText(QString::fromStdString(backups.string()));
        if (d.objectName() == "frmSelectBackKaifuku") {
            emit path->editingFinished();
            listed = texts(list(d, "FilBakuUpList"));
            press(d, "FilBakuUpList", Qt::Key_Down);
        }
        press(d, "lstJigyou", Qt::Key_Down);
        press(d, "lstKouji", Qt::Key_Down);
        d.findChild<QPushButton*>("cmdOK")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted) << d.objectName().toStdString() << messages();
    });
    shell::exchangeDialogs().frmSelectBackUp();
    ASSERT_EQ(prompter.last()->text, "バックアップデータを作成しました。") << messages();
    const std::set<std::string> written = namesIn(backups);
    ASSERT_EQ(written.size(), 1u);

    ASSERT_EQ(exec("DELETE FROM T工事"), 0);
    ASSERT_EQ(exec("DELETE FROM T事業"), 0);
    prompter.answer(forms::vbYes);
    shell::exchangeDialogs().frmSelectBackKaifuku();
    // Hidden files were skipped: a name beginning with a dot was not listed.
    EXPECT_EQ(listed, QStringList{QString::fromStdString(*written.begin())});
    EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。") << messages();
    EXPECT_EQ(queryText(dataFile, "SELECT quote(ENT_NAME) || quote(工事名称) FROM T工事 JOIN T事業 "
                                  "USING (ENT_RECNO)"),
              "'" + quoted(row.project) + "''" + row.job + "'");
}

INSTANTIATE_TEST_SUITE_P(
    Names, OddNames,
    testing::Values(NameRow{"Dot", ".県道", ".第1工区"}, NameRow{"TwoDots", "..", "..工区"},
                    NameRow{"Path", "../../x'; DROP TABLE T事業;--", "第1工区"},
                    NameRow{"Blank", " 県道", " 第1工区"},
                    NameRow{"FullWidthBlank", "\u3000県道", "\u3000第1工区"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace exchangetest
