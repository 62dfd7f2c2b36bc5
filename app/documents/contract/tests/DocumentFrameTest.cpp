// The document form frame on a small document of its own: footer, era date
// boxes, the save on close in one transaction, and the two faults of the
// close: a failed save lost the edits, a failed load saved emptied inputs.

#include "sheets/family/testing/ReportSupport.h"

#include "ado/Errors.h"
#include "core/BoundSql.h"
#include "report/PageCheck.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "grid/Spread.h"
#include "grid/testing/KeyPress.h"
#include "input/InputBoxes.h"
#include "vb/Format.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentDates.h"
#include "documents/contract/DocumentFormFrame.h"
#include "shell/Mod_Reports.h"
#include "vb/DateTime.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QInputMethodEvent>
#include <QTest>

using namespace sheettest;

namespace {

// A document with one era date box and one text box.
class frmTest : public contract::DocumentFormFrame
{
public:
    explicit frmTest(int footerWidth = 9000)
    {
        txtTeisyutu = new QLineEdit(this);
        txtTeisyutu->setObjectName("txtTeisyutu");
        txtSyokumei = new QLineEdit(this);
        txtSyokumei->setObjectName("txtSyokumei");
        makeFooter(3000, footerWidth);
    }
    using DocumentFormFrame::caption;
    using DocumentFormFrame::focusRule;
    using DocumentFormFrame::inkOf;
    using DocumentFormFrame::ring;
    using DocumentFormFrame::ringWord;
    using DocumentFormFrame::group;
    using DocumentFormFrame::growToTwoLines;
    using DocumentFormFrame::halfWidthTrimmed;
    using DocumentFormFrame::headCell;
    using DocumentFormFrame::masterText;
    using DocumentFormFrame::titleLabel;
    using DocumentFormFrame::twoLineHeight;
    void enterDate() { confirmDate(*txtTeisyutu); }
    void wireEnter() { enterMovesTo(*txtTeisyutu, txtSyokumei, true); }

    QLineEdit* txtTeisyutu;
    QLineEdit* txtSyokumei;

protected:
    void msClearInputs() override
    {
        txtTeisyutu->clear();
        txtSyokumei->clear();
    }
    long mfLoadData() override
    {
        Mod_DBIO::AdoRecordset rs;
        if (long s = Mod_DBIO::gfOpenRecordset(
                rs,
                "SELECT 提出日付, 職名 FROM TK試験 WHERE 管理番号=" +
                    std::to_string(mtypSheetKey.管理番号),
                Mod_DBIO::gAdoCon);
            s != 0)
            return s;
        if (rs->eof())
            return -1;
        txtTeisyutu->setText(eraText(rs->value("提出日付")));
        txtSyokumei->setText(
            QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("職名"))));
        Mod_DBIO::gfCloseRecordset(rs);
        return 0;
    }
    long mfSaveData() override
    {
        const auto date = saveDate(*txtTeisyutu);
        if (!date)
            return 13;
        return Mod_DBIO::BoundUpdate("TK試験")
            .set("提出日付", *date)
            .set("職名", boxText(txtSyokumei->text()))
            .where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)})
            .run(Mod_DBIO::gAdoCon);
    }
};

class DocumentFrame : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        exec("CREATE TABLE TK試験 (管理番号 INTEGER, 提出日付 DATETIME, 職名 VARCHAR(50))");
        exec("INSERT INTO TK試験 VALUES (1, '2003/04/01', '所長')");
    }
    long open(long sysId = 1)
    {
        form = std::make_unique<frmTest>();
        long a = sysId, b = 0, c = 0;
        return form->gfFormShow(a, b, c);
    }
    // Shows the form as the active window, the keys going to it.
    void showActive()
    {
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    std::unique_ptr<frmTest> form;
};

} // namespace

TEST_F(DocumentFrame, LoadShowsEraDateAndFooter)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(form->txtTeisyutu->text(), QStringLiteral("平成15年04月01日"));
    EXPECT_EQ(form->findChild<QLabel*>("lblFoodNm")->text(), QStringLiteral("株式会社ソノハ建設"));
    EXPECT_EQ(form->findChild<QLabel*>("lblFoodVer")->text(),
              QStringLiteral("(ソノハ県監修 Ver6.2)"));
}

// The own company's name in a footer of a narrow form (B020's and B120's
// are 5295 twips wide) ends whole inside the footer, set smaller, or with
// "…" and the whole name in its tip: it was cut inside a character
// (「…総合建設工」).
TEST_F(DocumentFrame, ALongCompanyNameEndsWholeInItsFooter)
{
    const QString name = QStringLiteral("株式会社ソノハ県𠮷岡髙架北山総合建設工業");
    for (const QString& stored : {name, name + QStringLiteral("北山南山東山西山支店")}) {
        SCOPED_TRACE(stored.toStdString());
        Mod_Reports::setCompanyReader([stored] {
            return Mod_Reports::CompanyRow{0, true, stored.toStdString()};
        });
        form = std::make_unique<frmTest>(5295);
        long a = 1, b = 0, c = 0;
        ASSERT_EQ(form->gfFormShow(a, b, c), 0);
        const auto* label = form->findChild<QLabel*>("lblFoodNm");
        const auto* footer = form->findChild<QWidget*>("fraFood");
        ASSERT_NE(label, nullptr);
        const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
        EXPECT_LE(label->x() + width, footer->width()) << "inside the footer";
        EXPECT_LE(width, label->width()) << "whole in its label";
        // Its room reaches to 8 pixels short of the edition's text.
        const auto* edition = form->findChild<QLabel*>("lblFoodVer");
        EXPECT_EQ(label->geometry().right() + 1 + 8, edition->x());
        const QString read = QString::fromStdString(Mod_Reports::gfGetFooterCompanyName());
        EXPECT_TRUE(stored.startsWith(read)) << read.toStdString();
        if (label->text() != read) {
            EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
            EXPECT_EQ(label->toolTip(), read);
        }
    }
}

TEST_F(DocumentFrame, EnterTurnsTypedDatesIntoEraText)
{
    vb::ScopedClock clock(vb::DateSerial(2004, 6, 1));
    ASSERT_EQ(open(), 0);
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {{"030401", "平成15年04月01日"},
                 {"H150401", "平成15年04月01日"},
                 {"150401", "平成27年04月01日"},
                 {"", ""}};
    for (const auto& c : cases) {
        form->txtTeisyutu->setText(QString::fromUtf8(c.typed));
        form->enterDate();
        EXPECT_EQ(form->txtTeisyutu->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST_F(DocumentFrame, CloseSavesEmptyDateAsNullAndTextsQuoted)
{
    ASSERT_EQ(open(), 0);
    form->txtTeisyutu->clear();
    form->txtSyokumei->setText(QStringLiteral("O'Brien所長"));
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 提出日付 IS NULL, 職名 FROM TK試験"), "1|O'Brien所長");
    ASSERT_EQ(open(), 0);
    form->txtTeisyutu->setText(QStringLiteral("令和元年05月01日"));
    form->txtSyokumei->clear();
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 提出日付, 職名 IS NULL FROM TK試験"), "2019/05/01|0");
}

// A failed save used to roll back and close the form: the edits were lost.
TEST_F(DocumentFrame, FailedSaveIsToldAndTheFormStays)
{
    ASSERT_EQ(open(), 0);
    form->txtSyokumei->setText(QStringLiteral("課長"));
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_FALSE(form->Form_QueryUnload());
    Mod_DBIO::gAdoCon->failStatement(0);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "更新に失敗しました");
    EXPECT_EQ(prompter.questions()[0].title, "更新エラー");
    EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
    EXPECT_EQ(rows("SELECT 職名 FROM TK試験"), "所長");
    EXPECT_EQ(form->txtSyokumei->text(), QStringLiteral("課長")) << "the edits are still there";
    // A date that is not one refuses the close as well, and stores nothing.
    prompter.clear();
    form->txtTeisyutu->setText(QStringLiteral("そのうち"));
    EXPECT_FALSE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 職名 FROM TK試験"), "所長");
    form->txtTeisyutu->setText(QStringLiteral("平成16年01月05日"));
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 提出日付, 職名 FROM TK試験"), "2004/01/05|課長");
}

// Leaving on a full disk with nothing typed since the record was stored
// loses nothing: the form closes without a word, the refusal forgotten.
TEST_F(DocumentFrame, AFullDiskOnLeavingWithNothingTypedClosesWithoutAWord)
{
    ASSERT_EQ(open(), 0);
    ado::noteStorageFault(ado::StorageFault::DiskFull, "data");
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_TRUE(form->Form_QueryUnload());
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_FALSE(ado::storageFaultNoted());
}

// A failed load leaves the inputs empty; saving them used to overwrite the
// record with nothing.
TEST_F(DocumentFrame, FailedLoadNeverSaves)
{
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_NE(open(), 0);
    Mod_DBIO::gAdoCon->failStatement(0);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "データ取得に失敗しました\r\n処理を中止します");
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 提出日付, 職名 FROM TK試験"), "2003/04/01|所長");
}

TEST_F(DocumentFrame, EnterInADateBoxConfirmsTheDateAndMovesOn)
{
    vb::ScopedClock clock(vb::DateSerial(2004, 6, 1));
    ASSERT_EQ(open(), 0);
    form->wireEnter();
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    form->txtTeisyutu->setFocus();
    form->txtTeisyutu->setText(QStringLiteral("H160105"));
    QTest::keyClick(form->txtTeisyutu, Qt::Key_Return);
    EXPECT_EQ(form->txtTeisyutu->text(), QStringLiteral("平成16年01月05日"));
    EXPECT_TRUE(form->txtSyokumei->hasFocus());
    // Not a date: the check's message with what is wrong, the box keeps its
    // date (it was emptied) and the keys, its text selected for the mended
    // date: the focus once moved all the same, and the corrected date went
    // into the next box.
    form->txtTeisyutu->setFocus();
    form->txtTeisyutu->setText(QStringLiteral("1234567890"));
    QTest::keyClick(form->txtTeisyutu, Qt::Key_Return);
    EXPECT_EQ(form->txtTeisyutu->text(), QStringLiteral("平成16年01月05日"));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().title, "日付変換エラー");
    EXPECT_NE(messages.back().prompt.find("（年月日を2026/04/01 か 20260401 の形で入力してください）"),
              std::string::npos)
        << messages.back().prompt;
    EXPECT_TRUE(form->txtTeisyutu->hasFocus());
    EXPECT_EQ(form->txtTeisyutu->selectedText(), form->txtTeisyutu->text());
    QTest::keyClicks(form->txtTeisyutu, QStringLiteral("H160106"));
    QTest::keyClick(form->txtTeisyutu, Qt::Key_Return);
    EXPECT_EQ(form->txtTeisyutu->text(), QStringLiteral("平成16年01月06日"));
    EXPECT_TRUE(form->txtSyokumei->hasFocus());
}

// The job's period dates are eight-digit texts rebuilt piece by piece, so a
// shorter text that still reads as a date prints as that date.
TEST(DocumentDates, PeriodDigitsPrintAsTheDateTheyRebuildTo)
{
    const struct
    {
        vb::Variant stored;
        const char* printed;
    } cases[] = {
        {vb::Variant(std::string("20040401")), "平成 16年04月01日"},
        {vb::Variant(std::string(" 20040401 ")), "平成 16年04月01日"},
        {vb::Variant(std::string("2004041")), "平成 16年04月01日"},
        {vb::Variant(std::string("2004")), ""}, // "2004//" is no date
        {vb::Variant(std::string("   ")), ""},
        {vb::Variant::null(), ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(contract::eraOfDigits(cases[i].stored), cases[i].printed) << "case " << i;
}

// The job's period and the licence dates shown beside a document's own
// dates read in one form: the era year without a leading zero. The period
// showed 「令和08年04月01日」 beside a typed 「令和8年05月01日」.
TEST(DocumentDates, ShownMasterDatesWriteTheEraYearAsTheDocumentsDatesDo)
{
    const struct
    {
        const char* column;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"工期開始日", "20260401", "令和8年04月01日"},
        {"工期終了日", "20270331", "令和9年03月31日"},
        {"工期開始日", "20190501", "令和1年05月01日"},
        {"許可日付1", "2004/04/01", "平成16年04月01日"},
        {"許可日付2", "2020/07/01", "令和2年07月01日"},
        {"工期開始日", "", ""},
        {"工期開始日", "未定", "未定"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmTest::masterText(vb::Variant(std::string(c.stored)), c.column).toStdString(),
                  c.shown)
            << c.column << " " << c.stored;
    // A date typed into a document's box is shown in the same form.
    EXPECT_EQ(contract::DocumentFormFrame::eraText(vb::Variant(std::string("2026/05/01"))),
              QStringLiteral("令和8年05月01日"));
}

// One reading of a typed date in every kind of date place, typed as the
// user types it: a document's date box (left by Enter, shown in era form),
// a masked date box (left by Tab), a grid's date cell written "yyyy/mm/dd"
// and one written in era form (each left by Enter). A text that is no date
// is told and the place keeps the date it had; the expected texts are
// written out by hand (today is 2026/06/01).
TEST_F(DocumentFrame, ATypedDateReadsAlikeInEveryKindOfDatePlace)
{
    vb::ScopedClock clock(vb::DateSerial(2026, 6, 1));
    ASSERT_EQ(open(), 0);
    form->wireEnter();
    // The masked box in a window of its own, with a box beside it.
    QWidget boxes;
    input::DateBox dateBox(&boxes);
    dateBox.setObjectName("dateBox");
    QLineEdit after(&boxes);
    after.move(0, 40);
    // The grids stand on the form, in its window.
    auto* slashedGrid = new grid::Spread(form.get());
    auto* eraGrid = new grid::Spread(form.get());
    grid::Spread& seireki = *slashedGrid;
    grid::Spread& wareki = *eraGrid;
    int top = 280;
    for (auto [g, era] : {std::pair{slashedGrid, false}, std::pair{eraGrid, true}}) {
        g->setMaxCols(2);
        g->setMaxRows(2);
        g->setGeometry(0, top, 400, 120);
        top += 130;
        Mod_Spread::gsSetDateCells(*g, [](long c, long) { return c == 1; }, era);
    }
    form->resize(600, 600);
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QApplication::processEvents();

    // Keys as the user presses them; what no key gives comes composed by the
    // input method.
    auto keysInto = [](QWidget* w, const QString& text) {
        for (QChar ch : text) {
            if (ch.unicode() < 0x80) {
                QTest::keyClicks(w, QString(ch));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QApplication::sendEvent(w, &commit);
            }
        }
    };
    enum Kind { Document, Masked, CellSlashed, CellEra };
    const char* const kindNames[] = {"document box", "masked box", "cell yyyy/mm/dd", "cell in era form"};
    auto enter = [&](Kind kind, const QString& typed) {
        if (kind == Document) {
            form->txtTeisyutu->setFocus();
            form->txtTeisyutu->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(form->txtTeisyutu, Qt::Key_Delete);
            keysInto(form->txtTeisyutu, typed);
            QTest::keyClick(form->txtTeisyutu, Qt::Key_Return);
        } else if (kind == Masked) {
            boxes.show();
            boxes.activateWindow();
            if (!QTest::qWaitForWindowActive(&boxes))
                ADD_FAILURE() << "the masked box's window is not active";
            // Clicked into as the user clicks it: the box takes the keys.
            QTest::mouseClick(&dateBox, Qt::LeftButton);
            dateBox.selectAll();
            if (typed.isEmpty())
                QTest::keyClick(&dateBox, Qt::Key_Delete);
            keysInto(&dateBox, typed);
            // Left by a click on the box beside it.
            QTest::mouseClick(&after, Qt::LeftButton);
        } else {
            grid::Spread& g = kind == CellSlashed ? seireki : wareki;
            g.setFocus();
            g.SetActiveCell(1, 1);
            gridtesting::press(g, Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(g.editorWidget());
            if (!editor) {
                ADD_FAILURE() << "no editor";
                return;
            }
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            keysInto(editor, typed);
            gridtesting::press(g, Qt::Key_Return);
            // A refused date keeps the keys in its cell; Escape leaves it as it was.
            if (g.EditMode())
                gridtesting::press(g, Qt::Key_Escape);
        }
        QApplication::processEvents();
    };
    auto shown = [&](Kind kind) {
        switch (kind) {
        case Document: return form->txtTeisyutu->text();
        case Masked: // what the box holds (a refused text stays shown, selected, to be mended)
            return dateBox.Value().isNull()
                       ? QString()
                       : QString::fromStdString(vb::Format(dateBox.Value(), "yyyy/mm/dd"));
        case CellSlashed: return seireki.cellText(1, 1);
        case CellEra: return wareki.cellText(1, 1);
        }
        return QString();
    };
    const char* const before[] = {"令和5年01月02日", "2023/01/02", "2023/01/02", "令和5年01月02日"};
    const char* const Refused = "refused"; // told, and the place keeps its date
    const char* const NotTyped = nullptr;  // a place no key of it reaches
    const struct
    {
        const char* typed;
        const char* shown[4]; // document, masked, cell yyyy/mm/dd, cell in era form
    } rows[] = {
        {"20260230", {Refused, Refused, Refused, Refused}},
        {"2026/02/30", {Refused, Refused, Refused, Refused}},
        {"2026/13/01", {Refused, Refused, Refused, Refused}},
        {"2025/02/29", {Refused, Refused, Refused, Refused}},
        {"2024/02/29", {"令和6年02月29日", "2024/02/29", "2024/02/29", "令和6年02月29日"}},
        {"20240229", {"令和6年02月29日", "2024/02/29", "2024/02/29", "令和6年02月29日"}},
        {"2026/2/3", {"令和8年02月03日", "2026/02/03", "2026/02/03", "令和8年02月03日"}},
        // The mask takes no letter (a letter typed over the selected date
        // empties the box, a fault of its own, left to the boxes' keys).
        {"abc", {Refused, NotTyped, Refused, Refused}},
        {"0301", {"令和8年03月01日", Refused, "2026/03/01", "令和8年03月01日"}},
        {"R080301", {"令和8年03月01日", NotTyped, "2026/03/01", "令和8年03月01日"}},
        {"令和8年3月1日", {"令和8年03月01日", NotTyped, "2026/03/01", "令和8年03月01日"}},
        {"", {"", "", "", ""}},
    };
    for (const auto& row : rows) {
        for (Kind kind : {Document, Masked, CellSlashed, CellEra}) {
            const char* expected = row.shown[kind];
            if (!expected)
                continue;
            SCOPED_TRACE(std::string(kindNames[kind]) + " typed \"" + row.typed + "\"");
            enter(kind, QString::fromUtf8(before[kind]));
            ASSERT_EQ(shown(kind), QString::fromUtf8(before[kind]));
            messages.clear();
            prompter.clear();
            enter(kind, QString::fromUtf8(row.typed));
            const bool told = !messages.empty() || !prompter.questions().empty();
            if (expected == Refused) {
                EXPECT_EQ(shown(kind), QString::fromUtf8(before[kind]));
                EXPECT_TRUE(told);
            } else {
                EXPECT_EQ(shown(kind), QString::fromUtf8(expected));
                EXPECT_FALSE(told);
            }
        }
    }
    // What the masked box holds is the day it shows.
    enter(Masked, QStringLiteral("2024/02/29"));
    EXPECT_EQ(vb::Format(dateBox.Value(), "yyyy/mm/dd"), "2024/02/29");
    enter(Masked, QString());
    EXPECT_TRUE(dateBox.Value().isNull());
}

// A head cell of the printed form is centred, white on blue in every state
// of its frame, and a caption wider than its cell is set smaller until it
// fits; the title is centred in its larger face, bold when asked.
TEST_F(DocumentFrame, HeadCellsAndTitleShowAsThePrintedFormHeadsIt)
{
    ASSERT_EQ(open(), 0);
    QWidget* shownOnly = frmTest::group(form.get(), "fraShown", QRect(0, 0, 300, 100), false);
    for (auto [text, width] : {std::pair{"提 出 日", 80}, std::pair{"監督員名(主任技術者名)", 130}}) {
        SCOPED_TRACE(text);
        auto* l = new QLabel(QString::fromUtf8(text), shownOnly);
        l->setGeometry(0, 0, width, 22);
        const QFont before = l->font();
        frmTest::headCell(l);
        EXPECT_TRUE(l->alignment() == Qt::AlignCenter);
        EXPECT_TRUE(l->autoFillBackground());
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            EXPECT_EQ(l->palette().color(group, QPalette::Window), QColor(58, 110, 165)) << group;
            EXPECT_EQ(l->palette().color(group, QPalette::WindowText), QColor(Qt::white)) << group;
        }
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width() - 2);
        if (QFontMetrics(before).horizontalAdvance(l->text()) <= l->width() - 2)
            EXPECT_EQ(l->font(), before) << "a caption that fits keeps its face";
    }
    for (bool bold : {false, true}) {
        QLabel* title = form->titleLabel(QStringLiteral("工事打合簿"), 0, 0, 400, 16, bold);
        EXPECT_EQ(title->font().pointSize(), 16);
        EXPECT_EQ(title->font().bold(), bold);
        EXPECT_TRUE(title->alignment() == Qt::AlignCenter);
        delete title;
    }
}

// A box made two lines high pushes down what stands below its top line,
// in its frame and on the form, and the frame and the form grow as much;
// what stands on its line, above it, or outside the form stays.
TEST_F(DocumentFrame, ABoxGrownToTwoLinesPushesDownWhatIsBelowIt)
{
    ASSERT_EQ(open(), 0);
    QWidget area;
    area.resize(800, 900);
    QWidget outside(&area);
    outside.setGeometry(0, 700, 50, 20);
    form->setParent(&area);
    form->setGeometry(0, 0, 600, 600);
    QWidget* frame = frmTest::group(form.get(), "fraUkeoi", QRect(0, 100, 500, 200));
    auto* box = new QLineEdit(frame);
    box->setGeometry(10, 40, 300, 22);
    QLabel beside(QStringLiteral("所在地"), frame); // on the box's line, a little lower
    beside.setGeometry(320, 44, 60, 22);
    QLabel above(QStringLiteral("商号"), frame);
    above.setGeometry(10, 10, 60, 22);
    QLabel under(QStringLiteral("代表者"), frame);
    under.setGeometry(10, 70, 60, 22);
    QLabel formBelow(QStringLiteral("印"), form.get());
    formBelow.setGeometry(0, 400, 60, 22);
    QLabel formAbove(QStringLiteral("提出日"), form.get());
    formAbove.setGeometry(0, 20, 60, 22);
    const int minimum = form->minimumHeight();
    const int d = frmTest::twoLineHeight(*box) - 22;
    EXPECT_EQ(frmTest::twoLineHeight(*box), 2 * QFontMetrics(box->font()).lineSpacing() + 6);
    ASSERT_GT(d, 0);
    form->growToTwoLines(*box);
    EXPECT_EQ(box->geometry(), QRect(10, 40, 300, 22 + d));
    EXPECT_EQ(beside.pos(), QPoint(320, 44));
    EXPECT_EQ(above.pos(), QPoint(10, 10));
    EXPECT_EQ(under.pos(), QPoint(10, 70 + d));
    EXPECT_EQ(frame->geometry(), QRect(0, 100, 500, 200 + d));
    EXPECT_EQ(formBelow.pos(), QPoint(0, 400 + d));
    EXPECT_EQ(formAbove.pos(), QPoint(0, 20));
    EXPECT_EQ(form->height(), 600 + d);
    EXPECT_EQ(form->minimumHeight(), minimum + d);
    EXPECT_EQ(outside.pos(), QPoint(0, 700));
    EXPECT_EQ(area.size(), QSize(800, 900));
    // A box already two lines high stays as it is.
    form->growToTwoLines(*box);
    EXPECT_EQ(box->height(), 22 + d);
    EXPECT_EQ(under.pos(), QPoint(10, 70 + d));
    form->setParent(nullptr);
}

// Half-width blanks round a text go; full-width ones are the user's.
TEST(DocumentTexts, HalfWidthBlanksRoundATextGo)
{
    const struct
    {
        const char* text;
        const char* kept;
    } cases[] = {
        {"  所長  ", "所長"}, {"所長 ", "所長"}, {" 所 長", "所 長"}, {"　所長　 ", "　所長　"}, {"   ", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmTest::halfWidthTrimmed(QString::fromUtf8(c.text)), c.kept) << "\"" << c.text << "\"";
}

// A date box given its focus rule selects its date as it gets the focus.
TEST_F(DocumentFrame, ADateBoxSelectsItsDateAsItGetsTheFocus)
{
    ASSERT_EQ(open(), 0);
    form->focusRule(*form->txtTeisyutu, 0, true);
    showActive();
    form->txtSyokumei->setFocus();
    QApplication::processEvents();
    form->txtTeisyutu->deselect();
    // Clicked into: a box selects nothing of itself but on a Tab.
    form->txtTeisyutu->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(form->txtTeisyutu->selectedText(), QStringLiteral("平成15年04月01日"));
}

// An input taking the focus is scrolled into view in the work area, its
// bottom 80 twips above the area's lower edge.
TEST_F(DocumentFrame, AnInputTakingTheFocusScrollsIntoView)
{
    ASSERT_EQ(open(), 0);
    QScrollBar across(Qt::Horizontal), down(Qt::Vertical);
    Mod_Scroll::setScrollBars(&across, &down);
    Mod_Scroll::gsSetScrollClient(6000, 3000);
    Mod_Scroll::gsSetScrollForm(9000, 9000);
    Mod_Scroll::gsShowScrollBars();
    form->resize(600, 600);
    form->txtSyokumei->setGeometry(100, 300, 100, 22);
    form->focusRule(*form->txtSyokumei, 0);
    showActive();
    form->txtTeisyutu->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(down.value(), 0);
    ASSERT_GE(down.maximum(), 2000);
    form->txtSyokumei->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(down.value(), (300 + 22) * 15 - 3000 + 80);
    Mod_Scroll::setScrollBars(nullptr, nullptr);
}

// A ring the room leaves too small to round its ends rounds its corners
// only as tightly as holds its word, as the page does: square where the
// room is its word's own white, all but square (under a pixel) where it
// is a hair wider; given room, its ends are round.
TEST(DocumentRings, ARingTheRoomPressesKeepsItsCorners)
{
    QWidget parent;
    parent.resize(300, 120);
    QLabel* word = frmTest::caption(&parent, "lblTokuteiWord1", QStringLiteral("特定"), 100, 40, 60);
    QLabel* ring = frmTest::ring(&parent, "lblTokutei1", 0, 0);
    const QRectF ink = frmTest::inkOf(*word);
    // The white a ring keeps beside its word: half its 1.5 pixel pen and a
    // twip over the page's clearance, on either side of the stroke (twips).
    const double white = 2 * (1.5 * 15 / 2 + report::kRingClearance + 1);
    const struct
    {
        const char* name;
        double margin; // twips of room round the ink
        bool cornered;
    } rooms[] = {
        {"the word's own white", white, true},
        {"three twips more", white + 3, true},
        {"two characters", 2 * 15 * 16, false},
    };
    for (const auto& room : rooms) {
        SCOPED_TRACE(room.name);
        const double m = room.margin / 15;
        frmTest::ringWord(*ring, *word, ink.adjusted(-m, -m, m, m));
        ring->show();
        const QImage img = ring->grab().toImage();
        // The stroke's corner stands within the widget's second pixel.
        EXPECT_EQ(qGray(img.pixel(1, 1)) < 128, room.cornered) << qGray(img.pixel(1, 1));
        EXPECT_LT(qGray(img.pixel(img.width() / 2, 1)), 160) << "the ring's top edge is drawn";
    }
}
