#include "GuiTestEnv.h"

#include "grid/Keys.h"
#include "grid/Spread.h"
#include "vb/Error.h"

#include <QAbstractItemModelTester>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace grid;

namespace {

// A shown grid with recorders for its events.
struct GridFixture : ::testing::Test
{
    std::unique_ptr<Spread> g;
    QStringList events;

    void SetUp() override
    {
        guiApp();
        g = std::make_unique<Spread>();
        g->setMaxCols(5);
        g->setMaxRows(4);
        g->resize(500, 300);
        g->show();
        g->activateWindow();
        g->setFocus();
        QApplication::processEvents();
        QObject::connect(g.get(), &Spread::evChange, [this](long c, long r) {
            events << QString("Change %1,%2 %3").arg(c).arg(r).arg(g->cellText(c, r));
        });
        QObject::connect(g.get(), &Spread::evEditMode, [this](long c, long r, int m, bool ch) {
            events << QString("EditMode %1,%2 %3 %4").arg(c).arg(r).arg(m).arg(ch);
        });
    }
    // Keys go where a user's keys go: the editor while editing, else the grid.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(g->EditMode() ? g->editorWidget() : g->view(), k, m);
    }
    void type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            QTest::keyClick(g->EditMode() ? g->editorWidget() : g->view(), *p);
    }
};

TEST_F(GridFixture, TypingStartsEditingWithTheTypedCharacterAndEnterCommits)
{
    g->SetText(2, 1, "old");
    g->SetActiveCell(2, 1);
    type("7");
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(g->cellText(2, 1), "7"); // the typed key replaces the old text
    type("5");
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->cellText(2, 1), "75");
    EXPECT_EQ(events, QStringList({"EditMode 2,1 1 0", "EditMode 2,1 0 1", "Change 2,1 75"}));
    EXPECT_TRUE(g->ChangeMade());
}

TEST_F(GridFixture, EscapeCancelsAndUnchangedTextFiresNoChange)
{
    g->SetText(1, 1, "12");
    g->SetActiveCell(1, 1);
    type("9");
    key(Qt::Key_Escape);
    EXPECT_EQ(g->cellText(1, 1), "12");
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    EXPECT_FALSE(events.join(';').contains("Change"));
}

TEST_F(GridFixture, InputMethodTextStartsEditing)
{
    int announced = 0;
    QObject::connect(g.get(), &Spread::evKeyDown, [&](int& k, int) {
        if (k == KeyProcess)
            ++announced;
    });
    g->SetText(1, 2, "old");
    g->SetActiveCell(1, 2);
    QInputMethodEvent compose;
    compose.setCommitString(QStringLiteral("測点"));
    QApplication::sendEvent(g->view(), &compose);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(announced, 1);
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(1, 2), "測点");
}

TEST_F(GridFixture, ProgrammaticWritesFireNoChange)
{
    g->SetText(1, 1, "a");
    g->setCol(2);
    g->setRow(2);
    g->setText("b");
    g->setCol(-1);
    g->setRow(-1);
    g->setAction(ActionClearText);
    g->SetActiveCell(3, 3);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(g->cellText(1, 1), "");
}

TEST_F(GridFixture, CharacterSetAndLengthFilterTypedKeys)
{
    struct Row
    {
        const char* name;
        int type, charSet, maxLen;
        const char* typed;
        const char* stored;
    } rows[] = {
        {"digits only", CellTypeEdit, CharSetNumeric, 4, "1a2.3", "123"},
        {"letters and digits", CellTypeEdit, CharSetAlphanumeric, 7, "a-1.b", "a1b"},
        {"length limit", CellTypeEdit, CharSetAscii, 3, "abcdef", "abc"},
        {"float cell", CellTypeFloat, CharSetAscii, 10, "-1x2.5", "-12.50"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        g->setCol(1);
        g->setRow(1);
        g->setCellType(r.type);
        g->setTypeEditCharSet(r.charSet);
        g->setTypeMaxEditLen(r.maxLen);
        g->SetText(1, 1, "");
        g->SetActiveCell(1, 1);
        key(Qt::Key_F2);
        type(r.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(g->cellText(1, 1), r.stored);
    }
}

TEST_F(GridFixture, ArrowsMoveSkipHiddenColumnsAndStayInside)
{
    g->setCol(3);
    g->setColHidden(true);
    g->SetActiveCell(2, 1);
    key(Qt::Key_Right);
    EXPECT_EQ(g->ActiveCol(), 4);
    key(Qt::Key_Up);
    EXPECT_EQ(g->ActiveRow(), 1);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(g->ActiveCol(), 5);
}

TEST_F(GridFixture, KeyDownHandlerCanConsumeTheKey)
{
    QObject::connect(g.get(), &Spread::evKeyDown, [](int& k, int) {
        if (k == KeyDown)
            k = 0;
    });
    g->SetActiveCell(1, 1);
    key(Qt::Key_Down);
    EXPECT_EQ(g->ActiveRow(), 1);
}

TEST_F(GridFixture, LockedCellsDoNotEdit)
{
    g->setCol(1);
    g->setRow(1);
    g->setLock(true);
    g->SetActiveCell(1, 1);
    type("5");
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->cellText(1, 1), "");
}

TEST_F(GridFixture, ShiftArrowsSelectABlockAndCutPasteChangeCells)
{
    g->SetText(1, 1, "a");
    g->SetText(2, 1, "b");
    g->SetActiveCell(1, 1);
    key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(g->IsBlockSelected());
    EXPECT_EQ(g->SelBlockCol2(), 2);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(g->cellText(1, 1), "");
    g->SetActiveCell(1, 3);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->cellText(1, 3), "a");
    EXPECT_EQ(g->cellText(2, 3), "b");
    EXPECT_TRUE(events.contains("Change 2,3 b"));
}

TEST_F(GridFixture, FormulasUseHostFunctions)
{
    g->AddCustomFunction("CDBL", 1);
    QObject::connect(g.get(), &Spread::evCustomFunction,
                     [this](const QString& name, int, long, long, int& status) {
                         int type = 0, st = 0;
                         g->CFGetParamInfo(1, type, st);
                         if (st == ParamStatusEmpty) {
                             g->CFSetResult(QString());
                             status = 0;
                             return;
                         }
                         g->CFSetResult(g->CFGetStringParam(1).toDouble());
                         status = 0;
                     });
    g->setCol(3);
    g->setRow(-1);
    g->setFormula(R"(if(isempty(A#)=1|isempty(B#)=1,"",CDbl(B#)-CDbl(A#)))");
    g->SetText(1, 2, "10.5");
    EXPECT_EQ(g->cellText(3, 2), "");
    g->SetText(2, 2, "12");
    EXPECT_EQ(g->cellText(3, 2), "1.5");
}

TEST(Formula, EvaluatesWhatTheSheetsWrite)
{
    FormulaContext ctx;
    ctx.col = 3;
    ctx.row = 1;
    ctx.cell = [](long c, long r) {
        if (c == 1 && r == 1)
            return FormulaValue::ofNumber(4);
        if (c == 2 && r == 1)
            return FormulaValue::ofText("x");
        return FormulaValue{};
    };
    struct Row
    {
        const char* f;
        bool ok;
        const char* text;
    } rows[] = {
        {"A1*2+1", true, "9"},          {"(A1-1)/2", true, "1.5"},
        {"if(A1>3,\"big\",1/0)", true, "big"}, // the branch not taken is not evaluated
        {"isempty(C1)=1&A1=4", true, "1"}, {"B1+1", false, ""},
        {"1/0", false, ""},             {"UNKNOWN(1)", false, ""},
        {"round(2.345,2)", true, "2.35"}, {"-A1", true, "-4"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.f);
        FormulaValue v;
        ASSERT_EQ(evaluateFormula(r.f, ctx, v), r.ok);
        if (r.ok) {
            EXPECT_EQ(v.kind == FormulaValue::Number ? numberText(v.number) : v.text, r.text);
        }
    }
}

TEST(BoundGrid, FillsFromTheDataAndWritesChangedCellsBack)
{
    guiApp();
    TableSource data({"No", "Name", "Value"}, {{"1", "a", "1.5"}, {"2", "b", "2.5"}});
    Spread g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    g.setDataSource(&data);
    EXPECT_EQ(g.MaxCols(), 3);
    EXPECT_EQ(g.MaxRows(), 2);
    EXPECT_EQ(g.cellText(2, 2), "b");
    EXPECT_EQ(g.cellText(3, 0), "Value"); // field names head the columns

    g.SetText(3, 2, "9");
    g.SetCellDirtyFlag(3, 2, true);
    g.setAction(ActionSaveData);
    EXPECT_EQ(data.records()[1][2], "9");
    EXPECT_FALSE(g.GetCellDirtyFlag(3, 2));

    data.failWritesTo(0, 1);
    g.SetText(2, 1, "z");
    g.SetCellDirtyFlag(2, 1, true);
    EXPECT_THROW(g.setAction(ActionSaveData), vb::Error);

    data.setRecords({{"7", "q", "0"}});
    EXPECT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(g.cellText(2, 1), "q");
}

TEST(BoundGrid, DataFieldsPickColumns)
{
    guiApp();
    TableSource data({"A", "B", "C"}, {{"a1", "b1", "c1"}});
    Spread g;
    g.setCol(1);
    g.setDataField("C");
    g.setCol(2);
    g.setDataField("A");
    g.setDataSource(&data);
    EXPECT_EQ(g.MaxCols(), 2);
    EXPECT_EQ(g.cellText(1, 1), "c1");
    EXPECT_EQ(g.cellText(2, 1), "a1");
}

TEST_F(GridFixture, ScrollPositionsAndCellPositions)
{
    g->setMaxRows(200);
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(g->GetCellPos(2, 1, x, y, w, h));
    EXPECT_GT(x, 0);
    EXPECT_EQ(x % 15, 0); // twips of whole pixels
    EXPECT_FALSE(g->GetCellPos(2, 150, x, y, w, h));
    g->setTopRow(150);
    EXPECT_EQ(g->TopRow(), 150);
    EXPECT_TRUE(g->GetCellPos(2, 150, x, y, w, h));
}

} // namespace
