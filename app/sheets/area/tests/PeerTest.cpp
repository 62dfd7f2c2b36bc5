// An independent reader in exact fractions (tests/heron_peer.py) checks what
// the forms stored and how the net was laid out: the Heron areas, the
// shoelace total of the placed triangles, and the average-width sums.

#include "core/Mod_Main.h"
#include "core/Mod_Spread.h"
#include "sheets/area/A200/frmA200.h"
#include "sheets/area/A200/modA200.h"
#include "sheets/area/A210/frmA210.h"
#include "sheets/area/A210/modA210.h"
#include "sheets/area/mod_MensurationIO.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"

#include <QTextStream>
#include <fstream>
#include <iomanip>

using namespace sheettest;

namespace {

// Types five triangles and five stations through the real A200 and A210 forms, so that what is
// checked has gone through the forms' own calculation and saving. The stored triangles are then
// loaded back as a net, laid out and written to a text file of vertices. A Python process gets the
// database file, the vertices file and the two sheet numbers, and its exit code is the verdict.
// Order matters: the forms must be unloaded, the vertices file closed and the database connection
// closed before that process starts.
class AreaPeer : public ReportData
{
};

TEST_F(AreaPeer, ExactFractionsAgree)
{
    Mod_Main::gHeronDialog = 1;
    Mod_Main::gEnterMode = 0;
    treeRow(200, 20, 1);
    treeRow(210, 21, 1);
    ASSERT_EQ(modA200::gfCreateSheet(200, 1, 0), 0);
    ASSERT_EQ(modA210::gfCreateSheet(210, 1, 0), 0);
    // Triangles typed side by side, laid on different sides and ends.
    const struct
    {
        const char *a, *b, *c, *opposite, *self, *point;
    } tris[] = {{"3", "4", "5", "", "", ""},
                {"4.5", "3.2", "5.1", "B", "A", "終点"},
                {"2.75", "4.4", "3.9", "C", "B", "始点"},
                {"6.01", "5.5", "4.25", "A", "C", "終点"},
                {"1", "1", "1", "B", "B", "始点"}};
    {
        frmA200 form;
        long a = 200, b = 1, c = 0;
        ASSERT_EQ(form.gfFormShow(a, b, c), 0);
        auto& g = *form.findChild<grid::Spread*>(QStringLiteral("sprBody"));
        long row = 1;
        for (const auto& t : tris) {
            enterCell(g, 8, row, QString::fromUtf8(t.a));
            enterCell(g, 9, row, QString::fromUtf8(t.b));
            enterCell(g, 10, row, QString::fromUtf8(t.c));
            // The three attachment cells are set as text instead of being typed, so
            // gsSaveBoundCells has to store columns 12 to 14 of the row afterwards. The first
            // triangle has nothing to be laid on, so its three texts are empty.
            g.SetText(12, row, QString::fromUtf8(t.opposite));
            g.SetText(13, row, QString::fromUtf8(t.self));
            g.SetText(14, row, QString::fromUtf8(t.point));
            Mod_Spread::gsSaveBoundCells(g, 12, row, 14, row);
            ++row;
        }
        form.Form_Unload();
    }
    mod_Mensuration::Net net;
    // The net is read from the table, not from the form, so a triangle that was not stored shows
    // up here as a count other than 5.
    const long n = mod_Mensuration::mfLoadNetFromTable(net, 200, 1);
    ASSERT_EQ(n, 5);
    mod_Mensuration::mfLayoutNet(net, 1, n);
    const std::string vertices = (dir / "vertices.txt").string();
    {
        std::ofstream out(vertices);
        // Seventeen significant digits let a double be read back as exactly the same value, so
        // writing the file adds no error to the shoelace total.
        out << std::setprecision(17);
        // Triangles and their corners are both counted from 1. A line of the file holds one
        // triangle as six numbers: x and y of corners 1, 2 and 3. The stream closes at the end of
        // this block, which puts the whole file on disk for the reader.
        for (long i = 1; i <= n; ++i) {
            for (int k = 1; k <= 3; ++k)
                out << net.t[std::size_t(i)].Pt[std::size_t(k)].x << ' '
                    << net.t[std::size_t(i)].Pt[std::size_t(k)].y << ' ';
            out << '\n';
        }
    }
    // Stations summed by the form.
    {
        frmA210 form;
        long a = 210, b = 1, c = 0;
        ASSERT_EQ(form.gfFormShow(a, b, c), 0);
        auto& g = *form.findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
        const char* const values[][2] = {
            {"", "10.25"}, {"20.333", "12.7"}, {"15.5", "11.05"}, {"7.125", "9.9"}, {"12", "10"}};
        long row = 1;
        for (const auto& v : values) {
            // The first station has no station before it to measure a distance from, so only its
            // width is typed.
            if (row > 1)
                enterCell(g, 8, row, QString::fromUtf8(v[0]));
            enterCell(g, 9, row, QString::fromUtf8(v[1]));
            ++row;
        }
        g.setFocus();
        // Space is pressed on column 4 of row 3 and on column 5 of row 4, so the reader meets two
        // differently marked rows among plain ones.
        g.SetActiveCell(4, 3);
        press(g, Qt::Key_Space, QStringLiteral(" "));
        g.SetActiveCell(5, 4);
        press(g, Qt::Key_Space, QStringLiteral(" "));
        QApplication::processEvents();
        form.Form_Unload();
    }
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    const ToolRun run = runTool(
        QStringLiteral("python3"),
        {QStringLiteral(VELKAN_TEST_DATA "/heron_peer.py"), QString::fromStdString(file.string()),
         QString::fromStdString(vertices), QStringLiteral("200"), QStringLiteral("210")});
    // EXPECT, not ASSERT: a failing reader must not end the test here, because the shared
    // connection still has to be opened again below.
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, file.string()), 0);
}

} // namespace
