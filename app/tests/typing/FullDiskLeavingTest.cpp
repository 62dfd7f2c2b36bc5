// Leaving a sheet that keeps values a full disk refused: on every way out
// the kept values are written, or named by one question with their cause;
// the user may stay, and once room is made the same way leaves and writes
// them. Head boxes, measurer combos, the boxes forms write themselves, and
// the documents that store their record when they close.

#include "forms/testing/MenuClicks.h"
#include "FullDisk.h"

#include "ado/Adodc.h"
#include "ado/FullDisk.h"
#include "exchange/ExchangeDialogs.h"
#include "gdi/Printers.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "settings/SettingStore.h"
#include "shell/ExchangeDialogs.h"
#include "shell/ModalRunner.h"
#include "shell/frmMain.h"
#include "vb/Conversions.h"

#include <QAction>
#include <QDate>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>

namespace fs = std::filesystem;
using namespace fulldisk;

namespace {

// The dialogs the commands of the test opened.
int dialogsOpened = 0;

void triggerItem(frmMain& w, const char* item)
{
    // Every dialog the command shows is closed as its close box does.
    shell::ModalDriverScope driver([](QDialog& d) {
        ++dialogsOpened;
        d.close();
    });
    EXPECT_TRUE(formstest::chooseFromMenuBar(
        *w.menuBar(), w.findChild<QAction*>(QString::fromLatin1(item))));
    QApplication::processEvents();
}

// A way of leaving the shown sheet; `kept` answers the question on the
// values the disk refused, in its turn among the way's own questions.
// What a way of leaving shows once the sheet is left.
enum class Opens { Nothing, Dialog, Preview };

struct Leaving
{
    const char* name;
    Opens opens;
    std::function<void(frmMain&, forms::ScriptedPrompter&, std::optional<int> kept)> leave;
};

void answerKept(forms::ScriptedPrompter& p, std::optional<int> kept)
{
    if (kept)
        p.answer(*kept);
}

const Leaving kLeavings[] = {
    {"another sheet", Opens::Nothing,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         programtest::clickNode(w, "A000");
     }},
    {"job close", Opens::Nothing,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFileClose");
     }},
    {"backup (F8)", Opens::Dialog,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         p.answer(forms::vbYes); // "バックアップ作成の為、現在使用中のデータを閉じます。"
         answerKept(p, kept);
         triggerItem(w, "mnuToolBackup");
     }},
    {"program end", Opens::Nothing,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFileEnd");
     }},
    {"job open", Opens::Dialog,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFileOpen");
     }},
    {"close box", Opens::Nothing,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         w.close();
         QApplication::processEvents();
     }},
    {"file output", Opens::Dialog,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFileOutput");
     }},
    {"preview", Opens::Preview,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFilePrintPreview");
     }},
    {"print", Opens::Dialog,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFilePrint");
     }},
};

// The previews shown: a preview is a window of its own, not a dialog.
int previewsShown()
{
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += w->objectName() == QLatin1String("ReportViewer") && w->isVisible();
    return shown;
}

void closePreviews()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ReportViewer") && w->isVisible())
            w->close();
    QApplication::processEvents();
}

// What the disk does when the sheet is left, and what the user answers.
enum class Disk { RoomMade, StillFullStay, StillFullLeave };

// What the user types before leaving: a grid cell of the bridge path, the
// measurer combo and a head box, each a value of its own per row.
struct Subject
{
    const char* name;
    const char* code;
    // Types `value` on `form`; the FROM … WHERE … that finds it in the data
    // file (?1 the value) and how the question names it.
    std::function<void(QWidget& form, const QString& value, std::string& where, std::string& named)> type;
    bool number;
    int decimals = 3; // of a number as its cell shows it
    // The value of the table's row `n`, where the row's own number or text
    // ("R<n>") is not one the place takes.
    std::function<QString(int n)> valueOf = {};
};

std::string headTable(QWidget& control)
{
    ado::Adodc* dc = nullptr;
    if (auto* box = qobject_cast<input::EditBox*>(&control))
        dc = box->DataSource();
    else if (auto* combo = qobject_cast<input::DataCombo*>(&control))
        dc = combo->DataSource();
    return dc && dc->Recordset() ? dc->Recordset()->baseTable() : std::string();
}

const Subject kSubjects[] = {
    {"A020 cell", "A020",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         // Station 1's planned centre height (路盤工（砂利道） 計画高).
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprBody_2"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 1, 1, value);
         where = "FROM T路盤工_砂利_BODY WHERE カウンタ = 1 AND abs(縦断計画高 - ?1) < 1e-9";
         named = "「" + value.toStdString() + "」";
     },
     true},
    {"A020 測定者", "A020",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         auto* combo = form.findChild<input::DataCombo*>(QStringLiteral("dbcSokutei"));
         ASSERT_NE(combo, nullptr);
         typeIntoBox(*combo, value);
         where = "FROM \"" + headTable(*combo) + "\" WHERE 測定者 = ?1";
         named = "測定者「" + value.toStdString() + "」";
     },
     false},
    {"A050 号型", "A050",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         // Station 1's first 号型, which the 延長 total beside it adds up:
         // the total is written when the sheet closes.
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 5, 1, value);
         where = "FROM T道路_敷砂利延長 WHERE カウンタ = 1 AND abs(号型1 - ?1) < 1e-9";
         named = "「" + value.toStdString() + "」";
     },
     true, 1},
    {"A050 路線名", "A050",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         auto* box = form.findChild<input::TextBox*>(QStringLiteral("txtRosen"));
         ASSERT_NE(box, nullptr);
         typeIntoBox(*box, value);
         where = "FROM \"" + headTable(*box) + "\" WHERE 路線名 = ?1";
         named = "路線名「" + value.toStdString() + "」";
     },
     false},
    // A line of a grid across, written through its bridge with the lines
    // worked out from it: its refused value was once shown empty at once
    // and lost without a question (the first 縦断 grid, station 2's 追加距離).
    {"A070 追加距離", "A070",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprJudanBody_0"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 2, 2, value);
         where = "FROM T水路工縦断_BODY1 WHERE カウンタ = 2 AND abs(追加距離 - ?1) < 1e-9";
         named = "「" + value.toStdString() + "」";
     },
     true},
    // A form that stores its item grid when the sheet is left: the question
    // once named nothing, so a Yes dropped the value unseen.
    {"A150 設計値", "A150",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         // The first item's design value on the second line.
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprBody_1"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 4, 5, value);
         where = "FROM T各種構造物_BODY WHERE カウンタ = 2 AND abs(設計値1 - ?1) < 1e-9";
         named = "設計値（2行目）「" + value.toStdString() + "」";
     },
     true, 0},
    // Cells of forms that write their grids with statements of their own.
    {"A350 説明", "A350",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         // The first point's description, on the line under 管理点 that
         // shows no caption, beside the grid's caption 表土面高.
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 1, 2, value);
         where = "FROM T畑整地_BODY WHERE カウンタ = 1 AND 説明 = ?1";
         named = "表土面高 2行（1列目）「" + value.toStdString() + "」";
     },
     false},
    // A bound grid saved whole as it loses the keys: its refused line,
    // the one a new record is typed into (＊), once told 更新に失敗しました
    // again as the sheet was left, without a question.
    {"A160 打設量", "A160",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprBody"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 5, 1, value);
         where = "FROM Tコンクリート_BODY WHERE カウンタ = 1 AND abs(打設量 - ?1) < 1e-9";
         named = "打設量（1行目）「" + value.toStdString() + "」";
     },
     true, 1},
    {"A180 日付", "A180",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         // The first paving position's date.
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 8, 1, value);
         where = "FROM Tアスファルト管理位置_BODY WHERE カウンタ = 1 AND 日付 = ?1";
         named = "日付（1行目）「" + value.toStdString() + "」";
     },
     false, 3,
     [](int n) { return QDate(2024, 4, 1).addDays(n).toString(QStringLiteral("yyyy/MM/dd")); }},
};

} // namespace

// A value refused for a full disk and kept in its cell, box or combo is
// written at every moment the program leaves its sheet; where the disk
// still refuses it, the user is asked once, naming the value with its box
// and the cause, and may stay: the sheet, the job and the program stay as
// they were, the step that asked stops (no output of other values than the
// screen's) and the value is written once room is made. Read back from the
// data file each time.
TEST_F(FullDiskTyping, AKeptValueIsWrittenOrToldOnEveryWayOfLeavingItsSheet)
{
    exchange::installExchangeDialogs();
    // A printer, so that 印刷 can be asked for.
    gdi::PrinterOverride printers;
    printers.names = {QStringLiteral("Test PDF")};
    printers.current = printers.names.front();
    printers.outputFile = QString::fromStdString((prog / "printed.pdf").string());
    gdi::setPrinterOverride(printers);
    const auto noPrinter = qScopeGuard([] { gdi::setPrinterOverride(std::nullopt); });
    const std::vector<std::string> codes = {"A020", "A050", "A350", "A180", "A070", "A150", "A160"};
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("満杯離脱事業"), QStringLiteral("満杯離脱工事"),
        [&](const std::string& key) {
            return std::find(codes.begin(), codes.end(), key.substr(0, 4)) != codes.end();
        },
        chosen);
    std::map<std::string, std::string> sheets; // code -> key
    for (const std::string& key : chosen)
        sheets.emplace(key.substr(0, 4), key);
    ASSERT_EQ(sheets.size(), codes.size());
    const long entRecNo = Mod_Main::gEntRecNo, conRecNo = Mod_Main::gConRecNo;
    const fs::path data = prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb";
    // Whether the data file holds the typed value where it belongs, read by
    // a reader of its own.
    std::string where; // "FROM … WHERE …" of the value, ?1 the value
    const auto holds = [&](const QString& value, bool number) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db, ("SELECT count(*) " + where).c_str(), -1, &st, nullptr) == SQLITE_OK) {
            const std::string text = value.toStdString();
            if (number)
                sqlite3_bind_double(st, 1, value.toDouble());
            else
                sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return found;
    };
    const std::string dataFolder = (prog / "DATA").string();
    const auto runningWithTheJob = [&] {
        if (!window || !window->isVisible()) {
            programtest::closeProgram(window, prompter);
            settings::SaveSetting("velkan", "Settings", "EnterpriseRecNo", std::to_string(entRecNo));
            settings::SaveSetting("velkan", "Settings", "ConstructionRecNo", std::to_string(conRecNo));
            ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
            showWindow();
        } else if (Mod_Main::gConRecNo != conRecNo) {
            programtest::openJobByMenu(*window, "満杯離脱事業", "満杯離脱工事");
        }
        ASSERT_EQ(Mod_Main::gConRecNo, conRecNo);
    };

    int n = 0;
    for (const Subject& subject : kSubjects)
        for (const Leaving& way : kLeavings)
            for (const Disk disk : {Disk::RoomMade, Disk::StillFullStay, Disk::StillFullLeave}) {
                const char* diskName = disk == Disk::RoomMade        ? "room made"
                                       : disk == Disk::StillFullStay ? "still full, the user stays"
                                                                     : "still full, the user leaves";
                SCOPED_TRACE(std::string(subject.name) + ", " + way.name + ", " + diskName);
                ASSERT_NO_FATAL_FAILURE(runningWithTheJob());
                // A preview left its sheet's node chosen with no form shown.
                if (!programtest::shownForm(*window))
                    programtest::clickNode(*window, "A000");
                QPointer<QWidget> form = open(sheets[subject.code]);
                ASSERT_TRUE(form);
                // A value of its own per row, so no row passes on an earlier one's.
                ++n;
                const QString value = subject.valueOf ? subject.valueOf(n)
                                      : subject.number ? QString::number(60.125 + n, 'f', subject.decimals)
                                                       : QStringLiteral("R%1").arg(n);
                ado::setFullDisk(dataFolder);
                prompter.clear();
                std::string named;
                ASSERT_NO_FATAL_FAILURE(subject.type(*form, value, where, named));
                ASSERT_FALSE(holds(value, subject.number)) << where;

                std::optional<int> kept;
                if (disk == Disk::RoomMade)
                    ado::setFullDisk({});
                else
                    kept = disk == Disk::StillFullStay ? forms::vbNo : forms::vbYes;
                const std::size_t asked = prompter.questions().size();
                const int dialogs = dialogsOpened;
                const int previews = previewsShown();
                way.leave(*window, prompter, kept);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                const bool previewed = previewsShown() > previews;
                // The leaving question, whether the value was kept in its
                // place or the form stores it on closing.
                std::vector<std::string> told;
                for (std::size_t i = asked; i < prompter.questions().size(); ++i)
                    if (prompter.questions()[i].text.find("保存せずに閉じますか") != std::string::npos)
                        told.push_back(prompter.questions()[i].text);
                const bool stillShown =
                    form && window && window->isVisible() && programtest::shownForm(*window) == form;
                closePreviews();
                // Once the sheet is left, the output the user asked for follows.
                const bool output = way.opens == Opens::Preview ? previewed
                                    : way.opens == Opens::Dialog ? dialogsOpened > dialogs
                                                                 : true;
                if (disk != Disk::StillFullStay)
                    EXPECT_TRUE(output) << "the step went on after the sheet was left";
                if (disk == Disk::RoomMade) {
                    EXPECT_TRUE(told.empty()) << told.front();
                    EXPECT_FALSE(stillShown) << "the sheet was left";
                    EXPECT_TRUE(holds(value, subject.number)) << "the kept value is in the data file";
                    continue;
                }
                ASSERT_EQ(told.size(), 1u) << "the user is asked once";
                EXPECT_NE(told[0].find(named), std::string::npos) << told[0];
                EXPECT_NE(told[0].find("原因：ディスクの空き容量が不足しています"), std::string::npos)
                    << told[0];
                EXPECT_NE(told[0].find("失われます"), std::string::npos) << told[0];
                EXPECT_FALSE(holds(value, subject.number)) << "nothing could be written";
                if (disk == Disk::StillFullLeave) {
                    EXPECT_FALSE(stillShown) << "the sheet was left at the user's word";
                    // What the sheet could not store was given up with the
                    // Yes: no failure of its closing is told after it (A050's
                    // 延長 totals, worked out, once said 更新に失敗しました).
                    const auto after = toldFailures(prompter, asked);
                    EXPECT_EQ(after.size(), 1u) << after.back();
                    ado::setFullDisk({});
                    continue;
                }
                // The user stayed: everything as it was, the value still
                // shown; once room is made the same way leaves and writes it.
                ASSERT_TRUE(stillShown) << "the sheet stays shown";
                // A No stops the step that asked: no output of the stored
                // values instead of the shown ones, no job chosen.
                EXPECT_EQ(dialogsOpened, dialogs) << "a dialog of the step opened after the No";
                EXPECT_EQ(previewsShown(), previews) << "a preview opened after the No";
                EXPECT_EQ(Mod_Main::gConRecNo, conRecNo) << "the job stays open";
                ado::setFullDisk({});
                way.leave(*window, prompter, std::nullopt);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(holds(value, subject.number)) << "written once room is made";
            }
    shell::setExchangeDialogs(nullptr);
}

namespace {

// A box, date box or combo bound to a field of its sheet's head record, as
// the user types into it.
struct HeadBox
{
    QWidget* keys;      // takes the keys
    QLineEdit* edit;    // shows the text
    std::string table;  // the record's table in the data file
    std::string field;
    // Date: kept as a date; Digits: a date kept as its eight digits.
    enum Kind { Text, Number, Date, Digits } kind;
    std::string name;   // for the failure messages
};

// Boxes their forms write themselves, bound to no data control: where the
// data file keeps each.
const struct OwnBox
{
    const char* code;
    const char* box;
    const char* table;
    const char* field;
    HeadBox::Kind kind;
} kOwnBoxes[] = {
    {"A180", "txtHead", "Tアスファルト_HEAD", "名称", HeadBox::Text},
    {"A350", "txtHead", "T畑整地_HEAD", "ほ区番号", HeadBox::Text},
    {"A350", "numKousaku", "T畑整地_HEAD", "耕作土厚", HeadBox::Number},
    {"A170", "dateStart", "T工事", "工期開始日", HeadBox::Digits},
    {"A170", "dateEnd", "T工事", "工期終了日", HeadBox::Digits},
    // A lower layer's design thickness was refused and dropped unnamed.
    {"A030", "txtPlan", "T路盤工_舗装_HEAD", "設計厚", HeadBox::Number},
};

// Boxes the screen heads otherwise than by their field, as the user reads
// them: A130's bench marks are the figure's 「B.M.」 under 橋台 and 橋脚.
const struct ShownName
{
    const char* code;
    const char* box;
    const char* name;
} kShownNames[] = {
    {"A130", "numBM_0", "橋台 B.M."},
    {"A130", "numBM_1", "橋脚 B.M."},
};

// How the leaving question names box `b` of the sheet `code`.
std::string namedAs(const std::string& code, const HeadBox& b)
{
    for (const ShownName& s : kShownNames)
        if (code == s.code && b.name == s.box)
            return s.name;
    return b.field;
}

std::vector<HeadBox> headBoxes(QWidget& form, const std::string& code)
{
    std::vector<HeadBox> out;
    const auto usable = [&form](QWidget& w) {
        return w.isVisibleTo(&form) && w.isEnabled() && w.focusPolicy() != Qt::NoFocus;
    };
    const auto tableOf = [](ado::Adodc* dc) {
        const auto rs = dc ? dc->Recordset() : nullptr;
        return rs && rs->isOpen() && rs->isUpdatable() ? rs->baseTable() : std::string();
    };
    for (input::EditBox* box : form.findChildren<input::EditBox*>()) {
        if (!box->DataSource() || box->DataField().empty() || box->isReadOnly() || !usable(*box) ||
            qobject_cast<input::TimeBox*>(box))
            continue;
        const std::string table = tableOf(box->DataSource());
        if (table.empty())
            continue;
        const HeadBox::Kind kind = qobject_cast<input::NumberBox*>(box) ? HeadBox::Number
                                   : qobject_cast<input::DateBox*>(box) ? HeadBox::Date
                                                                         : HeadBox::Text;
        out.push_back({box, box, table, box->DataField(), kind, box->objectName().toStdString()});
    }
    for (input::DataCombo* combo : form.findChildren<input::DataCombo*>()) {
        if (!combo->DataSource() || combo->DataField().empty() || !combo->isEditable() ||
            !combo->lineEdit() || !usable(*combo))
            continue;
        const std::string table = tableOf(combo->DataSource());
        if (!table.empty())
            out.push_back({combo, combo->lineEdit(), table, combo->DataField(), HeadBox::Text,
                           combo->objectName().toStdString()});
    }
    for (const OwnBox& own : kOwnBoxes) {
        auto* box = form.findChild<input::EditBox*>(QString::fromLatin1(own.box));
        if (code == own.code && box && usable(*box))
            out.push_back({box, box, own.table, own.field, own.kind, own.box});
    }
    // Two boxes on one field show one value: the first stands for both.
    std::set<std::pair<std::string, std::string>> fields;
    std::erase_if(out, [&](const HeadBox& b) { return !fields.insert({b.table, b.field}).second; });
    return out;
}

// The text typed into `b` for the n-th box: a value of its own the box takes.
std::optional<QString> valueFor(const HeadBox& b, int n)
{
    switch (b.kind) {
    case HeadBox::Number: {
        auto* box = static_cast<input::NumberBox*>(b.edit);
        const double lo = std::ceil(std::max(box->MinValue(), 1.0));
        const double hi = std::floor(std::min(box->MaxValue(), 99.0));
        if (lo > hi)
            return std::nullopt;
        for (int k = 0; k <= hi - lo; ++k) {
            const double v = lo + std::fmod(n + k, hi - lo + 1);
            if (box->Value().isNull() || vb::CDbl(box->Value()) != v)
                return QString::number(v);
        }
        return std::nullopt;
    }
    case HeadBox::Date:
    case HeadBox::Digits:
        return QStringLiteral("202503%1").arg(10 + n % 18);
    case HeadBox::Text:
        break;
    }
    const int limit = b.edit->maxLength() > 0 && b.edit->maxLength() < 32767 ? b.edit->maxLength() : 8;
    return QStringLiteral("K%1").arg(n).left(std::max(limit, 1));
}

// How many rows of the box's table hold what the box shows, read by a reader
// of its own.
int rowsHolding(const fs::path& data, const HeadBox& b, const QString& shown)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string column = "\"" + b.field + "\"";
    const bool date = b.kind == HeadBox::Date || b.kind == HeadBox::Digits;
    const std::string test = b.kind == HeadBox::Number ? "abs(" + column + " - ?1) < 1e-9"
                             : b.kind == HeadBox::Date ? "substr(" + column + ", 1, 10) = ?1"
                                                       : column + " = ?1";
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM \"" + b.table + "\" WHERE " + test).c_str(), -1,
                           &st, nullptr) == SQLITE_OK) {
        if (b.kind == HeadBox::Number) {
            sqlite3_bind_double(st, 1, formwalk::shownNumber(shown).value_or(-1));
        } else if (date) {
            // The date the box shows, in its era or year, as the file keeps it.
            static const QRegularExpression digits(QStringLiteral("[0-9]+"));
            std::vector<int> parts;
            for (auto it = digits.globalMatch(shown); it.hasNext();)
                parts.push_back(it.next().captured(0).toInt());
            const int year = parts.size() == 3 && parts[0] < 100 ? parts[0] + 2018 : parts.empty() ? 0 : parts[0];
            const QString form = b.kind == HeadBox::Digits ? QStringLiteral("%1%2%3")
                                                            : QStringLiteral("%1-%2-%3");
            const std::string iso = parts.size() == 3 ? QString(form)
                                                            .arg(year, 4, 10, QLatin1Char('0'))
                                                            .arg(parts[1], 2, 10, QLatin1Char('0'))
                                                            .arg(parts[2], 2, 10, QLatin1Char('0'))
                                                            .toStdString()
                                                      : std::string("?");
            sqlite3_bind_text(st, 1, iso.c_str(), -1, SQLITE_TRANSIENT);
        } else {
            const std::string t = shown.toStdString();
            sqlite3_bind_text(st, 1, t.c_str(), -1, SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

} // namespace

// Every head box, date box and measurer combo bound to its sheet's record,
// and the boxes a form writes itself (A180's 名称, A350's ほ区番号, A170's
// works period), on every form: a value typed on a full disk and left with Tab stays in
// its box; leaving the sheet while the disk is still full asks, naming the
// box's field and the value, and the user stays with the value shown (it
// was dropped without a word); once room is made the same way leaves and the
// data file holds the value.
TEST_F(FullDiskTyping, EveryHeadBoxKeepsARefusedValueAndNamesItWhenTheSheetIsLeft)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("満杯見出し事業"),
                                 QStringLiteral("満杯見出し工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_FALSE(chosen.empty());
    const std::string dataFolder = (prog / "DATA").string();
    const fs::path data = prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb";
    int n = 0, boxes = 0;
    std::set<std::string> forms, kinds, boxesTried;
    for (const std::string& key : chosen) {
        SCOPED_TRACE(key);
        QWidget* form = open(key);
        if (!form || !form->isEnabled())
            continue;
        const std::vector<HeadBox> all = headBoxes(*form, key.substr(0, 4));
        // One box at a time: a form may fill one box from another (A310's
        // footer), and each box's value is to be named and kept on its own.
        constexpr std::size_t Batch = 1;
        for (std::size_t first = 0; first < all.size(); first += Batch) {
            form = open(key);
            ASSERT_TRUE(form);
            const std::vector<HeadBox> round(all.size() ? headBoxes(*form, key.substr(0, 4)) : all);
            struct Typed
            {
                HeadBox box;
                QString shown;
                int before;
            };
            std::vector<Typed> typed;
            ado::setFullDisk(dataFolder);
            for (std::size_t i = first; i < round.size() && i < first + Batch; ++i) {
                const HeadBox& b = round[i];
                const std::string where = key + " " + b.name;
                const auto value = valueFor(b, ++n);
                if (!value)
                    continue;
                b.keys->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                b.edit->selectAll();
                QTest::keyClicks(b.keys, *value);
                QTest::keyClick(b.keys, Qt::Key_Tab);
                QApplication::processEvents();
                const QString shown = b.edit->text();
                if (shown.isEmpty())
                    continue; // a box whose own rule refuses the text typed
                typed.push_back({b, shown, rowsHolding(data, b, shown)});
                ++boxes;
                forms.insert(key.substr(0, 4));
                boxesTried.insert(key.substr(0, 4) + " " + b.name);
                kinds.insert(b.kind == HeadBox::Number ? "number" : b.kind != HeadBox::Text ? "date"
                             : qobject_cast<input::DataCombo*>(b.keys)          ? "combo"
                                                                                 : "text");
            }
            if (typed.empty()) {
                ado::setFullDisk({});
                continue;
            }
            // Still full: the user is asked once, naming every box, and the
            // default answer keeps the sheet with what it shows.
            std::size_t asked = prompter.questions().size();
            programtest::clickNode(*window, "A000");
            auto told = keptQuestions(prompter, asked);
            // A refusal told while the edit ends (A160's limits fill its
            // grid) stops the leaving before the question: the sheet stays
            // with the value, which is then not lost either.
            const bool stopped = told.empty() && programtest::shownForm(*window) == form &&
                                 !failures(prompter, asked).empty();
            if (!stopped)
                ASSERT_EQ(told.size(), 1u)
                    << key << " " << typed[0].box.name << ": the values the disk refused were dropped without a word";
            EXPECT_EQ(programtest::shownForm(*window), form) << key << ": the sheet stays";
            for (const Typed& t : typed) {
                const std::string where = key + " " + t.box.name;
                if (!stopped)
                    EXPECT_NE(told[0].find(namedAs(key.substr(0, 4), t.box) + "「" + t.shown.toStdString() + "」"),
                              std::string::npos)
                        << where << ": " << told[0];
                if (t.box.kind == HeadBox::Number)
                    EXPECT_EQ(formwalk::shownNumber(t.box.edit->text()), formwalk::shownNumber(t.shown))
                        << where << " keeps its value";
                else
                    EXPECT_EQ(t.box.edit->text(), t.shown) << where << " keeps its value";
                EXPECT_EQ(rowsHolding(data, t.box, t.shown), t.before) << where << ": nothing written";
            }
            // Room made: the same way leaves without a word and writes them.
            ado::setFullDisk({});
            asked = prompter.questions().size();
            programtest::clickNode(*window, "A000");
            told = keptQuestions(prompter, asked);
            EXPECT_TRUE(told.empty()) << key << ": " << (told.empty() ? "" : told[0]);
            EXPECT_NE(programtest::shownForm(*window), form) << key << ": the sheet was left";
            for (const Typed& t : typed)
                EXPECT_EQ(rowsHolding(data, t.box, t.shown), t.before + 1)
                    << key << " " << t.box.name << ": \"" << t.shown.toStdString()
                    << "\" is not in the data file";
        }
    }
    std::string tried;
    for (const std::string& f : forms)
        tried += f + " ";
    std::cout << boxes << " head boxes on " << forms.size() << " forms: " << tried << "\n";
    for (const char* code : {"A020", "A050", "A090", "A200", "A390"})
        EXPECT_TRUE(forms.count(code)) << code << " has head boxes: " << tried;
    for (const char* kind : {"text", "number", "date", "combo"})
        EXPECT_TRUE(kinds.count(kind)) << "a " << kind << " box is tried";
    for (const OwnBox& own : kOwnBoxes)
        EXPECT_TRUE(boxesTried.count(std::string(own.code) + " " + own.box)) << own.code << " " << own.box << " is tried";
    for (const ShownName& shown : kShownNames)
        EXPECT_TRUE(boxesTried.count(std::string(shown.code) + " " + shown.box))
            << shown.code << " " << shown.box << " is tried";
}

// The documents store their record when they close: on a full disk the
// store is refused, and the question before closing without it names each
// value typed with its box (it named none); the user stays, and once room is
// made the close stores them. Read back from the data file.
TEST_F(FullDiskTyping, ADocumentsRefusedStoreNamesTheTypedValuesBeforeTheyAreLost)
{
    const struct
    {
        const char* code;
        const char* box;
        const char* caption;
        const char* stored; // FROM … WHERE …, ?1 the value
    } documents[] = {
        {"B100", "txtKantoku", "監督員", "FROM TK安全訓練 WHERE 監督員 = ?1"},
        {"B090", "txtKoujiMei_0", "工事名", "FROM TK工程報告書_HEAD WHERE 工事名1 = ?1"},
    };
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("満杯書類事業"), QStringLiteral("満杯書類工事"),
        [](const std::string& key) { return key.rfind("B100", 0) == 0 || key.rfind("B090", 0) == 0; },
        chosen);
    const fs::path data = prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb";
    const auto holds = [&](const std::string& where, const std::string& value) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db, ("SELECT count(*) " + where).c_str(), -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, value.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return found;
    };
    const long conRecNo = Mod_Main::gConRecNo;
    for (const auto& d : documents) {
        SCOPED_TRACE(d.code);
        std::string key;
        for (const std::string& k : chosen)
            if (k.rfind(d.code, 0) == 0)
                key = k;
        ASSERT_FALSE(key.empty());
        if (Mod_Main::gConRecNo != conRecNo)
            programtest::openJobByMenu(*window, "満杯書類事業", "満杯書類工事");
        QPointer<QWidget> form = open(key);
        ASSERT_TRUE(form);
        auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(d.box));
        ASSERT_NE(box, nullptr);
        const std::string value = std::string("Full-") + d.code;
        ado::setFullDisk((prog / "DATA").string());
        typeIntoBox(*box, QString::fromStdString(value));
        prompter.clear();
        triggerItem(*window, "mnuFileClose");
        const forms::ScriptedPrompter::Question* asked = nullptr;
        for (const auto& q : prompter.questions())
            if (q.text.find("入力内容を保存できませんでした。") != std::string::npos)
                asked = &q;
        ASSERT_NE(asked, nullptr) << "the close asks";
        EXPECT_NE(asked->text.find(std::string(d.caption) + "「" + value + "」"), std::string::npos)
            << asked->text;
        // The cause stands before the question, as on a sheet of grids.
        EXPECT_NE(asked->text.find("原因：ディスクの空き容量が不足しています"), std::string::npos)
            << asked->text;
        EXPECT_TRUE(asked->text.ends_with("\r\n保存せずに閉じますか？")) << asked->text;
        EXPECT_NE(asked->text.find("失われます"), std::string::npos) << asked->text;
        ASSERT_TRUE(form && programtest::shownForm(*window) == form) << "the user stays";
        EXPECT_EQ(box->text().toStdString(), value);
        EXPECT_FALSE(holds(d.stored, value));
        ado::setFullDisk({});
        prompter.clear();
        triggerItem(*window, "mnuFileClose");
        for (const auto& q : prompter.questions())
            EXPECT_EQ(q.text.find("保存できませんでした"), std::string::npos) << q.text;
        EXPECT_TRUE(holds(d.stored, value)) << "stored once room is made";
    }
}

