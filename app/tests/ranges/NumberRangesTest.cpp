// The number boxes and number columns of the entry forms typed past their
// bounds and at them, as a user types: keys into the focused box or cell,
// left with Tab or with a click on another control. One past a bound is
// refused with the range message and the box or cell keeps its value; the
// bound is taken, shown and still there when the form is opened again.

#include "../ProgramDriver.h"
#include "../WorksStart.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "forms/NumberRange.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "shell/frmMain.h"
#include "sheets/family/testing/LayoutCheck.h"
#include "vb/Conversions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

const char* const DigitsOver = "指定桁数を超えた数値が入力されました。";

// A number box or one cell of a grid, with the range and decimals its form
// gives it.
struct Field
{
    const char* sheet;  // sheet code of the form (its first variant), or a variant's tree key
    const char* name;   // the box's or the grid's objectName
    long col, row;      // the cell of a grid; 0 for a box
    double min, max;
    int decimals;
    const char* clickTo; // a control a box is left for with a click
};

// Every row names the fault it guards against where there was one.
const Field fields[] = {
    // A090: each typed head box of both halves, after the form's per-box table
    // (every box took ±99999999.999).
    {"A090", "numLHead_0", 0, 0, -9999.999, 9999.999, 3, "txtLKouku"},
    {"A090", "numLHead_1", 0, 0, -99999.999, 99999.999, 3, "txtLKouku"},
    {"A090", "numLHead_2", 0, 0, -99999.999, 99999.999, 3, "txtLKouku"},
    {"A090", "numLHead_8", 0, 0, -99999.999, 99999.999, 3, "txtLKouku"},
    {"A090", "numLHead_9", 0, 0, -99999.999, 99999.999, 3, "txtLKouku"},
    {"A090", "numRHead_0", 0, 0, -99999.999, 99999.999, 3, "txtRKouku"},
    {"A090", "numRHead_1", 0, 0, -99999.999, 99999.999, 3, "txtRKouku"},
    {"A090", "numRHead_2", 0, 0, -99999.999, 99999.999, 3, "txtRKouku"},
    {"A090", "numRHead_8", 0, 0, -99999.999, 99999.999, 3, "txtRKouku"},
    {"A090", "numRHead_9", 0, 0, -99999.999, 99999.999, 3, "txtRKouku"},
    // A090: the design thickness keeps to one decimal (rounded a second
    // away); the foresights keep what the grids keep (1000 was emptied).
    {"A090", "numHyodoPlan", 0, 0, -99999.9, 99999.9, 1, "txtLKouku"},
    {"A090", "sprLBody_0", 1, 1, -999.999, 999.999, 3, ""},
    {"A090", "sprRBody_3", 9, 1, -999.999, 999.999, 3, ""},
    // A050: the width and the common design value keep the decimals their
    // page prints (took any).
    {"A050", "numHabain", 0, 0, -9999.9, 9999.9, 1, "txtRosen"},
    {"A050", "numcdefSekkei", 0, 0, -999.99, 999.99, 2, "txtRosen"},
    // A350: the design thicknesses take five integer digits (took four).
    {"A350", "numHyodo", 0, 0, -99999.99, 99999.99, 2, "txtHead"},
    {"A350", "numKousaku", 0, 0, -99999.99, 99999.99, 2, "txtHead"},
    {"A350", "sprBody_0", 1, 3, -9999.99, 9999.99, 2, ""},
    {"A350", "sprBody_1", 1, 2, -9999.99, 9999.99, 2, ""},
    // A210: the typed head boxes keep to two decimals (took a third).
    {"A210", "numHead_0", 0, 0, -9999.99, 9999.99, 2, "txtBiko"},
    {"A210", "numHead_3", 0, 0, -9999.99, 9999.99, 2, "txtBiko"},
    {"A210", "numHead_5", 0, 0, -9999.99, 9999.99, 2, "txtBiko"},
    // A200: the design area; 位置 is 0 to 999 (stored 123456); the sides.
    {"A200", "numHead_0", 0, 0, 0, 99999.99, 2, "txtBiko"},
    {"A200", "sprBody", 7, 1, 0, 999, 0, ""},
    {"A200", "sprBody", 8, 1, -999.999, 999.999, 3, ""},
    // A230 and A240: the pile's diameter and length; A240's Ｈ columns
    // (an Ｈ of eight digits was cut to six) and its metre columns.
    {"A230", "numHead_0", 0, 0, 0, 99999, 0, "numHead_1"},
    {"A230", "numHead_1", 0, 0, 0, 99.99, 2, "numHead_0"},
    {"A230", "sprBody", 1, 1, 0, 9999, 0, ""},
    {"A230", "sprBody", 2, 1, -999, 999, 0, ""}, // took 9999
    {"A230", "sprBody", 6, 1, -999, 999, 0, ""},
    {"A240", "numHead_0", 0, 0, 0, 99999, 0, "numHead_1"},
    {"A240", "numHead_1", 0, 0, 0, 99.99, 2, "numHead_0"},
    {"A240", "sprBody", 2, 1, -999.999, 999.999, 3, ""},
    {"A240", "sprBody", 5, 1, -99999, 99999, 0, ""},
    {"A240", "sprBody", 6, 1, -99999, 99999, 0, ""},
    {"A240", "sprBody", 11, 1, -99999, 99999, 0, ""},
    {"A240", "sprBody", 15, 1, -99999, 99999, 0, ""},
    {"A240", "sprBody", 18, 1, -999.999, 999.999, 3, ""},
    // A110 to A140: the bench marks and slopes keep to three decimals (took
    // a fourth).
    {"A110", "numBM", 0, 0, -9999.999, 9999.999, 3, "dbcSokutei"},
    {"A120", "numBM", 0, 0, -9999.999, 9999.999, 3, "dbcSokutei"},
    {"A120", "numZisok_0", 0, 0, -9999.999, 9999.999, 3, "dbcSokutei"},
    {"A120", "numPlan_3", 0, 0, -9999.999, 9999.999, 3, "dbcSokutei"},
    {"A130", "numBM_0", 0, 0, -9999.999, 9999.999, 3, "dbcSokutei"},
    {"A130", "numBM_1", 0, 0, -9999.999, 9999.999, 3, "dbcSokutei"},
    {"A140", "numBM", 0, 0, -9999.999, 9999.999, 3, "dbcSokutei"},
    // A320: the counts and the bend angle (took 99999 and 9999); A310: the
    // manhole number.
    {"A320", "sprBody", 13, 1, -9999, 9999, 0, ""},
    {"A320", "sprBody", 16, 1, -999, 999, 0, ""},
    {"A310", "sprBody", 4, 1, -999, 999, 0, ""},
    {"A310", "sprBody", 9, 1, -99, 99, 0, ""}, // took 999
    {"A310", "sprBody", 36, 1, -99, 99, 0, ""},
    // A180: a temperature and a density keep to one and three decimals.
    {"A180", "numHead_0", 0, 0, -999.9, 999.9, 1, "dbcSokutei"},
    {"A180", "numHead_21", 0, 0, -999.999, 999.999, 3, "dbcSokutei"},
    // A050: the lengths, the road and the gravel grids.
    {"A050", "sprBody_0", 5, 1, -9999.9, 9999.9, 1, ""},
    {"A050", "sprBody_1", 6, 1, -999.99, 999.99, 2, ""},
    {"A050", "sprBody_2", 6, 1, -999.99, 999.99, 2, ""},
    // A060: the design and measured lengths and widths.
    {"A060", "sprBody", 6, 1, -9999.99, 9999.99, 2, ""},
    {"A060", "sprBody", 10, 1, -9999.99, 9999.99, 2, ""},
    // A340: the registered columns of the pipe and the chamber grids.
    {"A340", "sprBody_0", 7, 1, -99999.99, 99999.99, 2, ""},
    {"A340", "sprBody_0", 11, 1, -99999.9, 99999.9, 1, ""},
    {"A340", "sprBody_2", 10, 1, -99999.9, 99999.9, 1, ""},
    {"A340", "sprBody_0", 9, 1, -99999.99, 99999.99, 2, ""},
    // A010: the design and control values.
    {"A010", "sprBody", 4, 1, -999999.9, 999999.9, 1, ""},
    {"A010", "sprBody", 5, 1, -999999.9, 999999.9, 1, ""},
    // A020: the heights, widths and slopes of the three sections (rows of
    // the transposed grids).
    {"A020", "sprBody_1", 1, 2, -9999.999, 9999.999, 3, ""},
    {"A020", "sprBody_1", 2, 4, -9999.999, 9999.999, 3, ""},
    {"A020", "sprBody_2", 3, 1, -9999.999, 9999.999, 3, ""},
    {"A020", "sprBody_3", 4, 3, -9999.999, 9999.999, 3, ""},
    // A030: the station values, the test rows and the thickness column.
    {"A030", "sprBody_0", 1, 4, -99999.9, 99999.9, 1, ""},
    {"A030", "sprBody_1", 1, 5, -9999.999, 9999.999, 3, ""},
    {"A030", "sprBody_1", 2, 6, -99999.99, 99999.99, 2, ""},
    {"A030", "sprBody_2", 6, 1, -9999.999, 9999.999, 3, ""},
    // A040: the left edge, the centre line and the right edge of the topmost
    // layer.
    {"A040-004", "sprBody_2", 1, 1, -9999.999, 9999.999, 3, ""},
    {"A040-004", "sprBody_3", 2, 1, -9999.999, 9999.999, 3, ""},
    {"A040-004", "sprBody_4", 3, 1, -9999.999, 9999.999, 3, ""},
    // A050: the remaining length and width columns.
    {"A050", "sprBody_0", 11, 1, -9999.9, 9999.9, 1, ""},
    {"A050", "sprBody_1", 14, 1, -999.99, 999.99, 2, ""},
    {"A050", "sprBody_2", 19, 1, -999.99, 999.99, 2, ""},
    // A060: the width columns.
    {"A060", "sprBody", 7, 1, -9999.99, 9999.99, 2, ""},
    {"A060", "sprBody", 9, 1, -9999.99, 9999.99, 2, ""},
    // The channel form: the lengths and the longitudinal levels (a number
    // refused as its edit ended emptied the cell).
    {"A070", "sprEntyoBody", 8, 1, -9999.99, 9999.99, 2, ""},
    {"A070", "sprEntyoBody", 9, 1, -9999.99, 9999.99, 2, ""},
    {"A070", "sprJudanBody_0", 1, 3, -9999.999, 9999.999, 3, ""},
    {"A070", "sprJudanBody_1", 2, 1, -9999.999, 9999.999, 3, ""},
    // A100: the design and measured values of both lines.
    {"A100", "sprBody", 7, 1, -9999.99, 9999.99, 2, ""},
    {"A100", "sprBody", 11, 1, -9999.99, 9999.99, 2, ""},
    // A150: the design and measured values of an item in millimetres (took
    // any number).
    {"A150", "sprBody_1", 4, 4, -9999999, 9999999, 0, ""},
    {"A150", "sprBody_1", 5, 4, -9999999, 9999999, 0, ""},
    // A160: the aggregate size and W/C (a second decimal was rounded away);
    // the test columns (a number of four digits was emptied without a word).
    {"A160", "numHead_0", 0, 0, -999.9, 999.9, 1, "dbcSokutei"},
    {"A160", "numHead_1", 0, 0, -999.9, 999.9, 1, "dbcSokutei"},
    {"A160", "sprBody", 5, 1, -999.9, 999.9, 1, ""},
    {"A160", "sprBody", 8, 1, -999.999, 999.999, 3, ""},
    {"A160", "sprBody", 10, 1, -999.9, 999.9, 1, ""},
    // A170: every digit form of its grids.
    {"A170", "sprBody_1", 1, 10, -9999.999, 9999.999, 3, ""},
    {"A170", "sprBody_1", 2, 12, -999.9, 999.9, 1, ""},
    {"A170", "sprBody_2", 5, 1, -9999.9, 9999.9, 1, ""},
    {"A170", "sprBody_3", 7, 1, -999.999, 999.999, 3, ""},
    {"A170", "sprBody_3", 9, 1, -999.9, 999.9, 1, ""},
    {"A170", "sprBody_3", 13, 1, -9999.9, 9999.9, 1, ""},
    {"A170", "sprBody_4", 3, 1, -9999.999, 9999.999, 3, ""},
    {"A170", "sprBody_5", 5, 1, -9999.9, 9999.9, 1, ""},
    {"A170", "sprBody_5", 8, 1, -9999.999, 9999.999, 3, ""},
    {"A170", "sprBody_6", 5, 1, -9999.99, 9999.99, 2, ""},
    {"A170", "sprBody_6", 6, 1, -9999.9, 9999.9, 1, ""},
    // A300: the distances, ground and pipe-bottom heights.
    {"A300", "sprBody_1", 2, 1, -9999.99, 9999.99, 2, ""},
    {"A300", "sprBody_2", 2, 1, -9999.999, 9999.999, 3, ""},
    {"A300", "sprBody_3", 3, 1, -9999.999, 9999.999, 3, ""},
    // A330: the depth, the counts (took any number) and the riser lengths.
    {"A330", "sprBody", 6, 1, -99.99, 99.99, 2, ""},
    {"A330", "sprBody", 7, 1, -99, 99, 0, ""},
    {"A330", "sprBody", 20, 1, -99, 99, 0, ""},
    {"A330", "sprBody", 16, 1, -999.99, 999.99, 2, ""},
    // A310: the depth and the fall columns.
    {"A310", "sprBody", 6, 1, -999999.99, 999999.99, 2, ""},
    {"A310", "sprBody", 30, 1, -99.99, 99.99, 2, ""},
    {"A310", "sprBody", 35, 1, -99.9, 99.9, 1, ""},
    // A320: the distances and heights.
    {"A320", "sprBody", 6, 1, -9999.9, 9999.9, 1, ""},
    {"A320", "sprBody", 8, 1, -9999.99, 9999.99, 2, ""},
    {"A320", "sprBody", 17, 1, -9999, 9999, 0, ""},
    // A360 and A370: the topsoil and tilth thicknesses.
    {"A360", "sprBody", 7, 1, -999.9, 999.9, 1, ""},
    {"A360", "sprBody", 11, 1, -999.9, 999.9, 1, ""},
    {"A370", "sprBody", 8, 1, -999.9, 999.9, 1, ""},
    {"A370", "sprBody", 14, 1, -999.9, 999.9, 1, ""},
    // A380: the number -999 to 999 (took any number) and the heights.
    {"A380", "sprBody", 6, 1, -999, 999, 0, ""},
    {"A380", "sprBody", 7, 1, -999.99, 999.99, 2, ""},
    {"A380", "sprBody", 10, 1, -999.99, 999.99, 2, ""},
    // The documents: the copies and the amount of the subcontract ledger
    // (room for three and ten digits on the sheet), the soil hauled (three
    // decimals, never negative; a fourth decimal was rounded away), the
    // schedule's quantities.
    {"B010", "numBusuu", 0, 0, 0, 999, 0, "txtTeisyutu"},
    {"B010", "numGoukei", 0, 0, 0, 9999999999.0, 0, "txtTeisyutu"},
    {"B080", "numRyou", 0, 0, 0, 999999999.999, 3, "txtTeisyutu"},
    {"B090", "sprBody_0", 3, 1, -999999.99, 999999.99, 2, ""},
    // B090: a share and a progress rate over 100 are refused (they were held
    // to 100, without a word before); neither takes a minus (a negative rate
    // was dropped when the report was stored, a negative share made a total
    // below 0).
    {"B090", "sprBody_0", 5, 1, 0, 100, 1, ""},
    {"B090", "sprBody_2", 1, 1, 0, 100, 1, ""},
    {"B090", "sprBody_2", 2, 2, 0, 100, 1, ""},
    // A390: the design and measured values of a first layer and the measured
    // values of a later one take four digits and three decimals.
    {"A390", "sprBody_0", 5, 4, -9999.999, 9999.999, 3, ""},
    {"A390", "sprBody_0", 12, 5, -9999.999, 9999.999, 3, ""},
    {"A390-003", "sprBody_0", 9, 4, -9999.999, 9999.999, 3, ""},
    // A390 and A040: a later layer's thickness takes the digits of the
    // heights it is added to (took any number); A390's FH what its printed
    // field shows whole, two decimals (took any number).
    {"A390-003", "numAtu", 0, 0, -9999.999, 9999.999, 3, "numFH"},
    {"A040", "numAtu", 0, 0, -9999.999, 9999.999, 3, "dbcSokutei"},
    {"A390-003", "numFH", 0, 0, -999.99, 999.99, 2, "numAtu"},
    {"A390", "numFH", 0, 0, -999.99, 999.99, 2, "dbcSokutei"},
    // A030: the design thickness keeps to the one decimal of the measured
    // thicknesses (took a second).
    {"A030", "txtPlan", 0, 0, -99999.9, 99999.9, 1, "dbcSokutei"},
    // A220: the strengths keep to one decimal (took more); a reading is a
    // rebound number, 0 to 999 (one of eight digits and its deviation showed
    // cut in their columns).
    {"A220", "numHead_0", 0, 0, -999.9, 999.9, 1, "txtBiko"},
    {"A220", "numHead_1", 0, 0, -999.9, 999.9, 1, "txtBiko"},
    {"A220", "sprBody_0", 1, 1, 0, 999, 0, ""},
    {"A220", "sprBody_1", 10, 1, 0, 999, 0, ""},
    // A350: the planned heights of the net.
    {"A350", "sprBody_0", 2, 3, -9999.99, 9999.99, 2, ""},
};

QString numberText(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

class NumberRanges : public programtest::ProgramFixture
{
protected:
    NumberRanges() : ProgramFixture("velkan-ranges") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
        std::set<std::string> sheets;
        for (const Field& f : fields)
            sheets.insert(f.sheet);
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("範囲事業"), QStringLiteral("範囲工事"),
            [&](const std::string& key) {
                // One page of each sheet: its first variant, and the variants
                // named by their keys.
                if (sheets.count(key))
                    return nodeOf[key] = key, true;
                const std::string code = key.substr(0, 4);
                return sheets.count(code) && !nodeOf.count(code) && (nodeOf[code] = key, true);
            },
            chosen);
    }

    QWidget* open(const std::string& sheet)
    {
        EXPECT_TRUE(nodeOf.count(sheet)) << sheet << " is in the job";
        programtest::clickNode(*window, nodeOf[sheet]);
        window->activateWindow();
        QApplication::processEvents();
        return programtest::shownForm(*window);
    }

    // The messages asked since the last call.
    std::vector<std::string> told()
    {
        std::vector<std::string> out;
        for (std::size_t i = m_seen; i < prompter.questions().size(); ++i)
            out.push_back(prompter.questions()[i].text);
        m_seen = prompter.questions().size();
        return out;
    }

    void typeIntoBox(input::NumberBox& box, const QString& text)
    {
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() / 2, box.height() / 2));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), &box) << "a click gives the box the keyboard";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    void typeIntoCell(grid::Spread& g, long col, long row, const QString& text)
    {
        const QModelIndex index = g.model()->index(int(row - 1), int(col - 1));
        g.view()->scrollTo(index);
        QApplication::processEvents();
        const QRect r = g.view()->visualRect(index);
        QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
        EXPECT_EQ(g.ActiveCol(), col);
        EXPECT_EQ(g.ActiveRow(), row);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    void leaveWithTab()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }

    std::map<std::string, std::string> nodeOf; // sheet code → tree key
    std::size_t m_seen = 0;
};

// The number a box or a cell holds now; nothing when empty.
std::optional<double> held(QWidget& form, const Field& f)
{
    if (!f.col) {
        auto* box = form.findChild<input::NumberBox*>(QString::fromLatin1(f.name));
        if (!box || box->Value().isNull())
            return std::nullopt;
        return vb::CDbl(box->Value());
    }
    auto* g = form.findChild<grid::Spread*>(QString::fromLatin1(f.name));
    double d = 0;
    const QString t = g ? g->cellText(f.col, f.row).remove(',') : QString();
    bool ok = false;
    d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

TEST_F(NumberRanges, OnePastTheBoundIsRefusedAndTheBoundIsKept)
{
    int refusals = 0;
    std::map<std::string, std::vector<const Field*>> bySheet;
    for (const Field& f : fields)
        bySheet[f.sheet].push_back(&f);
    for (const auto& [sheet, rows] : bySheet) {
        QWidget* form = open(sheet);
        ASSERT_NE(form, nullptr) << sheet;
        told();
        if (sheet == std::string("B090")) {
            ASSERT_NO_FATAL_FAILURE(programtest::typeWorksStart(*form));
            told();
        }
        for (const Field* f : rows) {
            const std::string where = std::string(sheet) + " " + f->name +
                                      (f->col ? " column " + std::to_string(f->col) : "");
            SCOPED_TRACE(where);
            const double unit = std::pow(10.0, -f->decimals);
            const std::string message = forms::rangeMessage(f->min, f->max);
            const auto type = [&](const QString& text) {
                if (f->col) {
                    auto* g = form->findChild<grid::Spread*>(QString::fromLatin1(f->name));
                    ASSERT_NE(g, nullptr);
                    typeIntoCell(*g, f->col, f->row, text);
                } else {
                    auto* box = form->findChild<input::NumberBox*>(QString::fromLatin1(f->name));
                    ASSERT_NE(box, nullptr);
                    EXPECT_EQ(box->MinValue(), f->min);
                    EXPECT_EQ(box->MaxValue(), f->max);
                    typeIntoBox(*box, text);
                }
            };
            const auto leaveWithClick = [&] {
                if (!f->col) {
                    QWidget* other = form->findChild<QWidget*>(QString::fromLatin1(f->clickTo));
                    ASSERT_NE(other, nullptr) << f->clickTo;
                    // A history list is clicked in its text.
                    if (auto* combo = qobject_cast<QComboBox*>(other); combo && combo->lineEdit())
                        other = combo->lineEdit();
                    QTest::mouseClick(other, Qt::LeftButton, {},
                                      QPoint(other->width() / 2, other->height() / 2));
                    QApplication::processEvents();
                } else {
                    leaveWithTab();
                }
            };
            // `cause`: the line under the range message that names what is
            // wrong when the number is inside the range.
            const auto refused = [&](const QString& text, const std::optional<double>& before,
                                     bool click, const std::string& cause = {}) {
                // A number longer than the cell takes is cut as it is typed
                // (and told so), so it cannot be typed past the bound whole.
                if (f->col) {
                    auto* g = form->findChild<grid::Spread*>(QString::fromLatin1(f->name));
                    g->setCol(f->col);
                    g->setRow(f->row);
                    if (g->TypeMaxEditLen() > 0 && text.size() > g->TypeMaxEditLen())
                        return;
                }
                type(text);
                click ? leaveWithClick() : leaveWithTab();
                ++refusals;
                const auto asked = told();
                ASSERT_EQ(asked.size(), 1u) << "\"" << text.toStdString() << "\" is told of once";
                const std::string expected = cause.empty() ? message : message + "\r\n" + cause;
                EXPECT_TRUE(asked[0] == expected || asked[0].find(DigitsOver) != std::string::npos)
                    << "\"" << text.toStdString() << "\": " << asked[0];
                const auto now = held(*form, *f);
                EXPECT_EQ(now.has_value(), before.has_value()) << text.toStdString();
                if (now && before)
                    EXPECT_NEAR(*now, *before, unit / 2) << "\"" << text.toStdString() << "\" is not taken";
            };
            const auto taken = [&](double value, bool click) {
                type(numberText(value, f->decimals));
                click ? leaveWithClick() : leaveWithTab();
                EXPECT_TRUE(told().empty()) << value << " is taken without a word";
                const auto now = held(*form, *f);
                ASSERT_TRUE(now.has_value()) << value;
                EXPECT_NEAR(*now, value, unit / 2);
            };
            refused(numberText(f->max + unit, f->decimals), held(*form, *f), false);
            // A cell that takes no negative number refuses a minus typed
            // before a number with the number, as past its range, never
            // taking the digits after it as another number.
            if (f->col && f->min == 0)
                refused(QStringLiteral("-5"), held(*form, *f), false);
            taken(f->max, true);
            if (f->min < 0) {
                refused(numberText(f->min - unit, f->decimals), f->max, true);
                taken(f->min, false);
            }
            // A decimal more than the box takes is refused too, told as such
            // (it was told as out of its range).
            if (f->decimals > 0 && !f->col) {
                const double kept = f->min < 0 ? f->min : f->max;
                refused(numberText(1.0, f->decimals + 1).replace(QChar('0'), QChar('1')), kept,
                        false,
                        "小数は" + std::to_string(f->decimals) + "桁までしか入力できません。");
            }
        }
        // Opened again, the form shows what the data file kept.
        std::map<const Field*, std::optional<double>> kept;
        for (const Field* f : rows)
            kept[f] = held(*form, *f);
        open(sheet == std::string("A090") ? "A350" : "A090");
        form = open(sheet);
        ASSERT_NE(form, nullptr);
        for (const Field* f : rows) {
            const auto now = held(*form, *f);
            ASSERT_TRUE(now.has_value()) << sheet << " " << f->name << " kept nothing";
            EXPECT_NEAR(*now, f->min < 0 ? f->min : f->max, std::pow(10.0, -f->decimals) / 2)
                << sheet << " " << f->name << " " << f->col;
            EXPECT_NEAR(*now, *kept[f], 1e-9);
        }
        told();
    }
    std::cout << refusals << " numbers typed past a bound into " << std::size(fields)
              << " boxes and cells of " << bySheet.size() << " forms\n";
}

// The boxes a form works out itself take no typing, and each shows whole the
// widest value the typed values it is worked out from give: every line of a
// fixed list, one line of a list that grows, one point of the levelling rows.
TEST_F(NumberRanges, WorkedOutBoxesAreLockedAndShowTheirWidestValueWhole)
{
    struct Typed
    {
        const char* name; // a grid, or a box when col is 0
        long col, firstRow, lastRow;
        const char* text;
    };
    struct Case
    {
        const char* sheet;
        std::vector<Typed> typed;
        std::vector<const char*> boxes;
    } cases[] = {
        {"A060",
         {{"sprBody", 6, 1, 1, "-9999.99"}, {"sprBody", 7, 1, 1, "9999.99"}},
         {"numPlan", "numKanri", "numSa"}},
        {"A350",
         {{"numHyodo", 0, 0, 0, "-99999.99"},
          {"numKousaku", 0, 0, 0, "99999.99"},
          {"sprBody_0", 1, 3, 3, "-9999.99"},
          {"sprBody_0", 1, 4, 4, "9999.99"},
          {"sprBody_1", 1, 2, 2, "-9999.99"},
          {"sprBody_1", 1, 5, 5, "9999.99"}},
         {"numHead_0", "numHead_1", "numHead_2", "numHead_3", "numHead_4"}},
        {"A330",
         {{"sprBody", 9, 1, 15, "-99"}, {"sprBody", 16, 1, 15, "-999.99"},
          {"sprBody", 25, 1, 15, "2.01"}},
         {"numFoot_9", "numFoot_16", "numChokuKei_16", "numChoku2_16", "numRange4_25",
          "numMasu_25", "numFoot_25"}},
        // Given the layer when the form opens, never shown.
        {"A030", {}, {"txtKbn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        QWidget* form = open(c.sheet);
        ASSERT_NE(form, nullptr);
        told();
        for (const Typed& t : c.typed) {
            if (!t.col) {
                auto* box = form->findChild<input::NumberBox*>(QString::fromLatin1(t.name));
                ASSERT_NE(box, nullptr) << t.name;
                typeIntoBox(*box, QString::fromLatin1(t.text));
                leaveWithTab();
                continue;
            }
            auto* g = form->findChild<grid::Spread*>(QString::fromLatin1(t.name));
            ASSERT_NE(g, nullptr) << t.name;
            for (long r = t.firstRow; r <= t.lastRow; ++r) {
                typeIntoCell(*g, t.col, r, QString::fromLatin1(t.text));
                leaveWithTab();
            }
        }
        EXPECT_TRUE(told().empty()) << "every typed value lies within its place";
        std::vector<layoutcheck::Finding> findings = layoutcheck::check(*form);
        for (const char* name : c.boxes) {
            SCOPED_TRACE(name);
            auto* box = form->findChild<input::NumberBox*>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr);
            if (!box->isVisibleTo(form))
                continue; // never shown, so never typed into
            EXPECT_TRUE(box->isReadOnly()) << "a worked-out value takes no typing";
            EXPECT_FALSE(box->text().trimmed().isEmpty()) << "the typed values give it a value";
            for (const layoutcheck::Finding& f : findings) {
                const std::string& p = f.control;
                const std::string n = name;
                if (p == n || (p.size() > n.size() && p.compare(p.size() - n.size() - 1,
                                                                 std::string::npos, "/" + n) == 0))
                    ADD_FAILURE() << f.line() << " (shows \"" << box->text().toStdString()
                                  << "\")";
            }
        }
    }
}

// The land-levelling form's head boxes, every one of both halves, with the
// display format, input format and range the form gives each.
TEST_F(NumberRanges, LandLevellingHeadBoxesHaveTheirFormats)
{
    struct Box
    {
        int index;
        const char* leftDisplay;
        const char* leftInput;
        const char* rightDisplay;
        const char* rightInput;
        double leftBound, rightBound;
    } boxes[] = {
        {0, "###0.000;-###0.000;;0", "####.###", "####0.000;-####0.000;;0", "#####.###", 9999.999,
         99999.999},
        {1, "####0.000;-####0.000;;0", "#####.###", "####0.000;-####0.000;;0", "####0.000",
         99999.999, 99999.999},
        {2, "####0.000;-####0.000;;0", "#####.###", "####0.000;-####0.000;;0", "####0.000",
         99999.999, 99999.999},
        {3, "######0.000;-######0.000;;0", "", "######0.000;-######0.000;;0", "", 9999999.999,
         9999999.999},
        {4, "########0.000;-########0.000;;0", "", "######0.000;-######0.000;;0", "",
         99999999.999, 999999.999},
        {5, "#0;-#0;;0", "", "#0;-#0;;0", "", 99, 99},
        {6, "######0.000;-######0.000;;0", "", "######0.000;-######0.000;;0", "", 99999999.999,
         99999999.999},
        {7, "######0.000;-######0.000;;0", "", "######0.000;-######0.000;;0", "", 99999999.999,
         99999999.999},
        {8, "####0.000;-####0.000;;0", "#####.###", "####0.000;-####0.000;;0", "#####.###",
         99999.999, 99999.999},
        {9, "####0.000;-####0.000;;0", "#####.###", "####0.000;-####0.000;;0", "#####.###",
         99999.999, 99999.999},
    };
    QWidget* form = open("A090");
    ASSERT_NE(form, nullptr);
    for (const Box& b : boxes)
        for (int half = 0; half < 2; ++half) {
            const QString name = QStringLiteral("num%1Head_%2").arg(half ? 'R' : 'L').arg(b.index);
            SCOPED_TRACE(name.toStdString());
            auto* box = form->findChild<input::NumberBox*>(name);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->DisplayFormat(), half ? b.rightDisplay : b.leftDisplay);
            EXPECT_EQ(box->InputFormat(), half ? b.rightInput : b.leftInput);
            const double bound = half ? b.rightBound : b.leftBound;
            EXPECT_EQ(box->MinValue(), -bound);
            EXPECT_EQ(box->MaxValue(), bound);
        }
}

// A240's differences are worked out from two typed values, each within its
// column's range, so a difference may lie past the range of its own cell
// (measured 999.999 against design -999.999 is 1999.998). It is shown and
// stored whole, never cut to the cell's range, and is there again when the
// form is opened again.
TEST_F(NumberRanges, PileDifferencesPastTheirCellsAreShownAndStoredWhole)
{
    struct Pair
    {
        const char* name;
        long design, measured, diff;
        const char* designText;
        const char* measuredText;
        double expected;
        const char* field;
    } pairs[] = {
        {"pile length", 2, 3, 4, "-999.999", "999.999", 1999.998, "杭長差"},
        {"pile length reversed", 2, 3, 4, "999.999", "-999.999", -1999.998, "杭長差"},
        {"Ｈ", 5, 6, 7, "-99999", "99999", 199998, "H差"},
        {"pile top", 17, 18, 19, "999.999", "-999.999", -1999.998, "杭高差"},
    };
    QWidget* form = open("A240");
    ASSERT_NE(form, nullptr);
    told();
    const auto stored = [](const char* field) {
        Mod_DBIO::AdoRecordset rs;
        const std::string sql =
            std::string("SELECT ") + field + " FROM T基礎杭頭_BODY WHERE カウンタ = 1";
        EXPECT_EQ(Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon), 0) << sql;
        return rs && !rs->eof() ? Mod_ValCheck::gfNullToStr(rs->Fields(0).Value())
                                : std::string("(none)");
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        auto* g = form->findChild<grid::Spread*>(QStringLiteral("sprBody"));
        ASSERT_NE(g, nullptr);
        typeIntoCell(*g, p.design, 1, QString::fromLatin1(p.designText));
        leaveWithTab();
        typeIntoCell(*g, p.measured, 1, QString::fromLatin1(p.measuredText));
        leaveWithTab();
        EXPECT_TRUE(told().empty()) << "both values lie within their columns";
        EXPECT_DOUBLE_EQ(g->cellText(p.diff, 1).remove(',').toDouble(), p.expected)
            << g->cellText(p.diff, 1).toStdString();
        EXPECT_DOUBLE_EQ(std::stod(stored(p.field)), p.expected) << stored(p.field);
    }
    open("A090");
    form = open("A240");
    ASSERT_NE(form, nullptr);
    auto* g = form->findChild<grid::Spread*>(QStringLiteral("sprBody"));
    for (long col : {4L, 7L, 19L}) {
        const Pair& last = *std::find_if(std::rbegin(pairs), std::rend(pairs),
                                         [&](const Pair& p) { return p.diff == col; });
        EXPECT_DOUBLE_EQ(g->cellText(col, 1).remove(',').toDouble(), last.expected)
            << last.name << ": " << g->cellText(col, 1).toStdString();
    }
    EXPECT_TRUE(told().empty());
}

} // namespace
