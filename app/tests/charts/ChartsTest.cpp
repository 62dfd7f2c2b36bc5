// The charts of the entry forms and printed pages as the user reads them:
// every chart of every form and page of a job with every sheet draws its
// value labels whole and signed; the land-levelling plan numbers each chart's
// points and marks its band, so a point out of tolerance is found under its
// number; the pipe-mouth sheet shows each pipe between its manholes and
// draws the chosen limits across its chart. Asserted on what the charts draw
// (their drawing recorded as page operations) and on the printed text.

#include "../ProgramDriver.h"

#include "chart/Chart.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "report/ActiveReport.h"
#include "report/PageRecorder.h"
#include "report/PdfExport.h"
#include "report/testing/PdfTools.h"
#include "report/ReportControl.h"
#include "report/Section.h"
#include "settings/Folders.h"
#include "sheets/family/SheetReportFrame.h"
#include "sheets/family/testing/GridKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

constexpr double PixelTwips = 15.0;

// A chart's drawing as the form paints it, in twips of the chart.
std::vector<report::DrawOp> drawingOf(chart::Chart& ch)
{
    std::vector<report::DrawOp> ops;
    report::PageRecorder device(ops, QRectF(0, 0, ch.width() * PixelTwips, ch.height() * PixelTwips),
                                PixelTwips);
    QPainter p(&device);
    p.setFont(ch.font());
    ch.render(p, QRectF(0, 0, ch.width(), ch.height()));
    p.end();
    return ops;
}

struct Run
{
    QString text;
    double left, right, baseline;
};

// The number texts a drawing holds.
std::vector<Run> numberRuns(const std::vector<report::DrawOp>& ops)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?$"));
    std::vector<Run> runs;
    for (const auto& op : ops)
        if (const auto* t = std::get_if<report::TextOp>(&op))
            if (number.match(t->text.trimmed()).hasMatch())
                runs.push_back({t->text.trimmed(), t->origin.x(), t->origin.x() + t->width, t->origin.y()});
    return runs;
}

// What the value axis of one drawn chart shows: the labels right-aligned in
// the column left of the plot, read from the top. Faults found: a label
// below the zero label without its minus sign, one above it with one, and
// a label reaching out of the chart (cut where the chart ends).
struct AxisReading
{
    std::vector<QString> labels;
    std::vector<QString> negatives;
    std::vector<std::string> faults;
};

AxisReading readValueAxis(const std::vector<report::DrawOp>& ops, const QRectF& area)
{
    AxisReading out;
    std::vector<Run> runs = numberRuns(ops);
    if (runs.empty())
        return out;
    // The value labels share the right edge nearest the chart's left.
    double edge = runs.front().right;
    for (const Run& r : runs)
        edge = std::min(edge, r.right);
    std::vector<Run> axis;
    for (const Run& r : runs)
        if (std::abs(r.right - edge) <= 2 * PixelTwips)
            axis.push_back(r);
    if (axis.size() < 2)
        return out; // no value labels: the numbers are the row numbers
    std::sort(axis.begin(), axis.end(), [](const Run& a, const Run& b) { return a.baseline < b.baseline; });
    const auto zero = std::find_if(axis.begin(), axis.end(), [](const Run& r) { return r.text.toDouble() == 0; });
    for (const Run& r : axis) {
        out.labels.push_back(r.text);
        if (r.left < area.left() - 1 || r.right > area.right() + 1)
            out.faults.push_back("\"" + r.text.toStdString() + "\" reaches out of the chart");
        if (zero == axis.end())
            continue;
        const bool below = r.baseline > zero->baseline + 1, above = r.baseline < zero->baseline - 1;
        const bool signedNegative = r.text.startsWith(QLatin1Char('-'));
        if (below && !signedNegative)
            out.faults.push_back("\"" + r.text.toStdString() + "\" below the zero label has no minus sign");
        if (above && signedNegative)
            out.faults.push_back("\"" + r.text.toStdString() + "\" above the zero label has a minus sign");
        if (below && signedNegative)
            out.negatives.push_back(r.text);
    }
    return out;
}

std::string joined(const std::vector<QString>& v)
{
    std::string s;
    for (const QString& t : v)
        s += (s.empty() ? "" : " ") + t.toStdString();
    return s;
}

// The centre of a widget's rectangle in the form's coordinates.
QPointF centreOn(const QWidget& w, const QWidget& form)
{
    return QRectF(w.mapTo(&form, QPoint(0, 0)), QSizeF(w.size())).center();
}

class Charts : public programtest::ProgramFixture
{
protected:
    Charts() : ProgramFixture("velkan-charts") {}

    void newJob(const std::function<bool(const std::string&)>& wanted)
    {
        programtest::runNewJobWizard(*window, prompter, QStringLiteral("図表事業"),
                                     QStringLiteral("図表確認工事"), wanted, chosen);
        ASSERT_FALSE(chosen.empty());
    }
    // The shown form of the sheet whose form has `formName`.
    QWidget* openForm(const char* formName)
    {
        for (const std::string& key : chosen) {
            programtest::clickNode(*window, key);
            QWidget* form = programtest::shownForm(*window);
            if (form && form->objectName() == QLatin1String(formName))
                return form;
        }
        ADD_FAILURE() << "no sheet shows " << formName;
        return nullptr;
    }
    // The report of the sheet `key` written as PDF beside the home folder;
    // nullptr for a document (no sheet frame, no chart).
    family::SheetReportFrame* sheetPrinted(const std::string& key)
    {
        const mod_ReportTree::ReportNodeInfo info =
            mod_ReportTree::gfCreateSheetObject(Mod_SelectObject::soNewReport, key);
        EXPECT_TRUE(Mod_SelectObject::gCurReport) << key;
        auto* report = dynamic_cast<family::SheetReportFrame*>(Mod_SelectObject::gCurReport.get());
        if (!report)
            return nullptr;
        Mod_Reports::gPdfFilePath = (home / key).string();
        EXPECT_EQ(report->gfReportOutput(2, info.管理番号, info.ページ番号, info.様式枝番号), 0) << key;
        return report;
    }
    // Each chart every sheet's form shows, the sheet's form opened from the
    // job tree as a user opens it.
    void forEachShownChart(const std::function<void(const std::string& key, chart::Chart&)>& visit)
    {
        for (const std::string& key : chosen) {
            programtest::clickNode(*window, key);
            QWidget* form = programtest::shownForm(*window);
            ASSERT_NE(form, nullptr) << key;
            for (chart::Chart* ch : form->findChildren<chart::Chart*>())
                if (ch->isVisibleTo(form) && ch->width() > 0 && ch->height() > 0)
                    visit(key, *ch);
        }
    }

};

} // namespace

// Every chart of every entry form and of every printed page: the labels of
// the value axis stand whole inside the chart, and each label below zero
// carries its minus sign (a point at -5 stands beside "-5", not beside a
// bare "5"). A chart that shows value labels on a scale reaching below zero
// shows negative labels at all; the printed text holds them as drawn.
TEST_F(Charts, EveryValueLabelBelowZeroCarriesItsSign)
{
    newJob([](const std::string&) { return true; });
    int checked = 0;
    std::set<std::string> negativeForms, negativePages;
    forEachShownChart([&](const std::string& key, chart::Chart& ch) {
        const std::string what = key + " form " + ch.objectName().toStdString();
        const AxisReading axis =
            readValueAxis(drawingOf(ch), QRectF(0, 0, ch.width() * PixelTwips, ch.height() * PixelTwips));
        for (const std::string& f : axis.faults)
            ADD_FAILURE() << what << ": " << f << " (labels " << joined(axis.labels) << ")";
        const auto& ax = ch.plot().axis(chart::AxisIdY);
        if (ax.showLabels && ch.valueScale().first < 0) {
            EXPECT_FALSE(axis.negatives.empty()) << what << " draws no label below zero: " << joined(axis.labels);
        }
        if (!axis.negatives.empty())
            negativeForms.insert(key.substr(0, 4));
        std::cout << what << ": " << joined(axis.labels) << "\n";
        ++checked;
    });
    for (const std::string& key : chosen) {
        const mod_ReportTree::ReportNodeInfo info =
            mod_ReportTree::gfCreateSheetObject(Mod_SelectObject::soNewReport, key);
        ASSERT_TRUE(Mod_SelectObject::gCurReport) << key;
        auto* report = dynamic_cast<report::ActiveReport*>(Mod_SelectObject::gCurReport.get());
        ASSERT_NE(report, nullptr) << key;
        Mod_Reports::gPdfFilePath = (home / key).string();
        ASSERT_EQ(Mod_SelectObject::gCurReport->gfReportOutput(2, info.管理番号, info.ページ番号,
                                                              info.様式枝番号),
                  0)
            << key;
        QString printed;
        for (const auto& section : report->sections())
            for (const auto& control : section->controls()) {
                if (control->kind() != report::ControlKind::Chart || !control->Visible)
                    continue;
                const std::string what = key + " page " + control->Name().toStdString();
                std::vector<report::DrawOp> ops;
                control->render(ops, QPointF(0, 0));
                const AxisReading axis = readValueAxis(ops, control->rect());
                for (const std::string& f : axis.faults)
                    ADD_FAILURE() << what << ": " << f << " (labels " << joined(axis.labels) << ")";
                if (axis.negatives.empty())
                    continue;
                negativePages.insert(key.substr(0, 4));
                if (printed.isEmpty())
                    printed = sheettest::squeeze(sheettest::typedSigns(sheettest::pdfText(
                        QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"))));
                for (const QString& label : axis.negatives)
                    EXPECT_TRUE(printed.contains(label)) << what << ": \"" << label.toStdString()
                                                         << "\" is not in the printed text";
                std::cout << what << ": " << joined(axis.labels) << "\n";
                ++checked;
            }
    }
    std::cout << checked << " charts read\n";
    // The sheets whose charts label their value axes below zero.
    for (const char* sheet : {"A040", "A350"}) {
        EXPECT_TRUE(negativeForms.count(sheet)) << sheet << " form";
        EXPECT_TRUE(negativePages.count(sheet)) << sheet << " page";
    }
}

namespace {

// The centres of the markers a drawn chart shows, in pixels of the chart.
std::vector<QPointF> markerCentres(const std::vector<report::DrawOp>& ops)
{
    std::vector<QPointF> out;
    for (const auto& op : ops)
        if (const auto* r = std::get_if<report::RectOp>(&op); r && r->ellipse)
            out.push_back(r->rect.center() / PixelTwips);
    std::sort(out.begin(), out.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    return out;
}

// The lines a drawn chart shows in `color`: each as its leftmost and
// rightmost point, in pixels of the chart.
std::vector<QLineF> linesIn(const std::vector<report::DrawOp>& ops, const QColor& color)
{
    std::vector<QLineF> out;
    for (const auto& op : ops)
        if (const auto* p = std::get_if<report::PolygonOp>(&op);
            p && !p->closed && p->pen.color == color && p->points.size() >= 2) {
            const QRectF b = p->points.boundingRect();
            out.emplace_back(QPointF(b.left(), b.center().y()) / PixelTwips,
                             QPointF(b.right(), b.center().y()) / PixelTwips);
        }
    return out;
}

// The centre of grid column `c` in the form's coordinates.
double columnCentre(grid::Spread& g, long c, const QWidget& form)
{
    QTableView* v = g.view();
    const int x = v->columnViewportPosition(int(c - 1)) + v->columnWidth(int(c - 1)) / 2;
    return v->viewport()->mapTo(&form, QPoint(x, 0)).x();
}

} // namespace

// The plan of the land-levelling sheet on the form: over each chart a strip
// "測点" numbers the chart's nine points with the group's own numbers (10-18
// for the second chart, not 1-9 again), the band's marks "+5cm", "0cm" and
// "-5cm" stand level with the band the chart draws, and the canal side runs
// along the plan's edge. A foresight out of tolerance is red in its grid and
// its chart point lies beyond the "-5cm" mark, under its own number.
TEST_F(Charts, LandLevellingPlanNumbersEachPointAndMarksTheBand)
{
    newJob([](const std::string& k) { return k.rfind("A090", 0) == 0; });
    QWidget* form = openForm("frmA090");
    ASSERT_NE(form, nullptr);
    // Points 10-18 of the left plot: eight at 1.200 m, point 14 at 1.300 m,
    // 8.9 cm below the plot's mean.
    auto* group = form->findChild<grid::Spread*>(QStringLiteral("sprLBody_1"));
    ASSERT_NE(group, nullptr);
    // (The last point first: Enter there runs on into the next grid.)
    for (long c : {9, 1, 2, 3, 4, 5, 6, 7, 8})
        sheettest::enterCell(*group, c, 1, c == 5 ? QStringLiteral("1.300") : QStringLiteral("1.200"));
    ASSERT_FALSE(group->EditMode());
    group->setCol(5);
    group->setRow(1);
    EXPECT_EQ(group->ForeColor(), 255) << "point 14 is out of tolerance";
    QApplication::processEvents();

    const char* sides[2] = {"L", "R"};
    const char* marks[3] = {"+5cm", "0cm", "-5cm"};
    for (int h = 0; h < 2; ++h) {
        auto* canal = form->findChild<QLabel*>(QStringLiteral("lblYousui_%1").arg(h));
        ASSERT_NE(canal, nullptr) << h;
        EXPECT_EQ(canal->text(), QStringLiteral("用　　　　水　　　　路　　　　側"));
        EXPECT_TRUE(canal->isVisibleTo(form));
        for (int g = 0; g < 4; ++g) {
            auto* ch = form->findChild<chart::Chart*>(QStringLiteral("ch%1Body_%2").arg(sides[h]).arg(g));
            ASSERT_NE(ch, nullptr);
            const QRect chart(ch->mapTo(form, QPoint(0, 0)), ch->size());
            const std::vector<report::DrawOp> ops = drawingOf(*ch);
            EXPECT_TRUE(numberRuns(ops).empty())
                << sides[h] << g << ": the chart numbers its points itself";
            const QRect side(canal->mapTo(form, QPoint(0, 0)), canal->size());
            EXPECT_TRUE(side.top() <= chart.top() && side.bottom() >= chart.bottom() &&
                        side.right() < chart.left())
                << "the canal side runs beside chart " << g;
            auto* strip = form->findChild<QLabel*>(QStringLiteral("lblChSokuten_%1_%2").arg(h).arg(g));
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(strip->text(), QStringLiteral("測点"));
            EXPECT_LE(strip->mapTo(form, QPoint(0, strip->height())).y(), chart.top() + 1);
            for (int i = 1; i <= 9; ++i) {
                const int point = 9 * g + i;
                auto* no = form->findChild<QLabel*>(QStringLiteral("lblChNo_%1_%2").arg(h).arg(point));
                ASSERT_NE(no, nullptr) << point;
                EXPECT_EQ(no->text(), QString::number(point));
                EXPECT_TRUE(no->isVisibleTo(form)) << point;
                // Point i of the chart is drawn in the middle of its ninth.
                const double slot = chart.left() + (i - 0.5) * chart.width() / 9.0;
                EXPECT_NEAR(centreOn(*no, *form).x(), slot, 3.0) << "number " << point;
                EXPECT_LE(no->mapTo(form, QPoint(0, no->height())).y(), chart.top() + 1) << point;
            }
            double markY[3];
            for (int m = 0; m < 3; ++m) {
                auto* l = form->findChild<QLabel*>(QStringLiteral("lblMark_%1_%2_%3").arg(h).arg(g).arg(m));
                ASSERT_NE(l, nullptr) << m;
                EXPECT_EQ(l->text(), QString::fromLatin1(marks[m]));
                EXPECT_LE(l->mapTo(form, QPoint(l->width(), 0)).x(), chart.left() + 1);
                markY[m] = centreOn(*l, *form).y();
            }
            if (h != 0 || g != 1)
                continue;
            // The drawn band lies level with its marks.
            const std::vector<QLineF> band = linesIn(ops, QColor(Qt::red));
            ASSERT_EQ(band.size(), 2u) << "the upper and lower limit lines";
            std::vector<double> bandY{chart.top() + band[0].y1(), chart.top() + band[1].y1()};
            std::sort(bandY.begin(), bandY.end());
            EXPECT_NEAR(bandY[0], markY[0], 2.0) << "+5cm";
            EXPECT_NEAR(bandY[1], markY[2], 2.0) << "-5cm";
            // Each point is drawn under its number; point 14 beyond -5cm.
            const std::vector<QPointF> points = markerCentres(ops);
            ASSERT_EQ(points.size(), 9u);
            for (int i = 1; i <= 9; ++i) {
                auto* no = form->findChild<QLabel*>(QStringLiteral("lblChNo_0_%1").arg(9 + i));
                const QPointF at = points[i - 1] + QPointF(chart.topLeft());
                EXPECT_NEAR(at.x(), centreOn(*no, *form).x(), 3.0) << "point " << 9 + i;
                if (9 + i == 14)
                    EXPECT_GT(at.y(), markY[2] + 3) << "point 14 lies beyond -5cm";
                else
                    EXPECT_TRUE(at.y() > markY[0] && at.y() < markY[2]) << "point " << 9 + i;
            }
        }
    }
}

// The pipe-mouth sheet's distance grid shows the six pipes, each between
// the two manholes it joins; choosing "基準値 ±30" draws both limit lines
// across the whole chart at once, level with the "+30mm" and "-30mm" marks,
// before any difference is typed.
TEST_F(Charts, PipeMouthSheetShowsPipesBetweenManholesAndItsLimitsAcross)
{
    newJob([](const std::string& k) { return k.rfind("A300", 0) == 0; });
    QWidget* form = openForm("frmA300");
    ASSERT_NE(form, nullptr);
    auto* manholes = form->findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
    auto* pipes = form->findChild<grid::Spread*>(QStringLiteral("sprBody_1"));
    ASSERT_TRUE(manholes && pipes);
    EXPECT_TRUE(pipes->isColHidden(1));
    EXPECT_TRUE(pipes->view()->isColumnHidden(0)) << "no pipe before the first manhole";
    for (long c = 2; c <= 7; ++c) {
        const double between =
            (columnCentre(*manholes, c - 1, *form) + columnCentre(*manholes, c, *form)) / 2;
        EXPECT_NEAR(columnCentre(*pipes, c, *form), between, 2.0) << "pipe " << c;
    }

    auto* ch = form->findChild<chart::Chart*>(QStringLiteral("chKantei"));
    auto* choice = form->findChild<QComboBox*>(QStringLiteral("cboBase"));
    ASSERT_TRUE(ch && choice);
    EXPECT_TRUE(linesIn(drawingOf(*ch), QColor(Qt::red)).empty()) << "no tolerance yet";
    const int item = choice->findText(QStringLiteral("基準値 ±30"));
    ASSERT_GE(item, 0);
    choice->setCurrentIndex(item);
    emit choice->activated(item);
    QApplication::processEvents();
    const std::vector<QLineF> band = linesIn(drawingOf(*ch), QColor(Qt::red));
    ASSERT_EQ(band.size(), 2u) << "the upper and lower limit lines";
    const QRect chart(ch->mapTo(form, QPoint(0, 0)), ch->size());
    std::vector<double> bandY;
    for (const QLineF& l : band) {
        // From the first point's slot to the last's.
        EXPECT_NEAR(l.x1(), 0.5 * chart.width() / 14.0, 2.0);
        EXPECT_NEAR(l.x2(), 13.5 * chart.width() / 14.0, 2.0);
        bandY.push_back(chart.top() + l.y1());
    }
    std::sort(bandY.begin(), bandY.end());
    auto* upper = form->findChild<QLabel*>(QStringLiteral("lblScale0_0"));
    auto* lower = form->findChild<QLabel*>(QStringLiteral("lblScale0_6"));
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->text(), QStringLiteral("+30mm"));
    EXPECT_EQ(lower->text(), QStringLiteral("-30mm"));
    EXPECT_NEAR(bandY[0], centreOn(*upper, *form).y(), 2.0);
    EXPECT_NEAR(bandY[1], centreOn(*lower, *form).y(), 2.0);
}

namespace {

// One point of series 1 set beyond each end of a chart's value axis (a
// scale that follows its data has no beyond): what the chart draws for
// them, the drawing from `draw` in twips of `area`. Each must show a mark of
// its series' colour at the edge it passed, with its value beside the mark
// whole inside the chart: a point cut away with nothing to show it reads as
// a sheet within its limits. The values drawn are added to `values`.
std::vector<std::string> beyondAxisFaults(chart::Chart& ch, const QRectF& area,
                                          const std::function<std::vector<report::DrawOp>()>& draw,
                                          std::vector<QString>& values)
{
    std::vector<std::string> faults;
    const auto [lo, hi] = ch.valueScale();
    const long rows = ch.RowCount();
    if (ch.plot().axis(chart::AxisIdY).autoScale || rows < 1 || ch.ColumnCount() < 1)
        return faults;
    const struct
    {
        long row;
        double value;
        const char* side;
    } points[] = {{1, std::round((hi + 0.37 * (hi - lo)) * 100) / 100, "above"},
                  {std::min(2L, rows), std::round((lo - 0.37 * (hi - lo)) * 100) / 100, "below"}};
    for (const auto& pt : points) {
        ch.setRow(pt.row);
        ch.setColumn(1);
        ch.setData(pt.value);
    }
    const std::vector<report::DrawOp> ops = draw();
    for (const auto& pt : points) {
        if (pt.row == 1 && rows == 1 && pt.value < lo)
            continue; // one row holds one point: the last set
        const QString label = ch.outsideLabel(pt.row, 1);
        std::optional<QRectF> text;
        for (const auto& op : ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && t->text == label)
                text = QRectF(t->origin.x(), t->origin.y() - 1, t->width, 2);
        const std::string what = std::string(pt.side) + " (" + label.toStdString() + ")";
        if (!text) {
            faults.push_back("no value shown for the point " + what);
            continue;
        }
        values.push_back(label);
        if (text->left() < area.left() - 1 || text->right() > area.right() + 1)
            faults.push_back("the value of the point " + what + " reaches out of the chart");
        bool mark = false;
        for (const auto& op : ops)
            if (const auto* p = std::get_if<report::PolygonOp>(&op);
                p && p->closed && p->points.size() >= 3 && p->points.size() <= 4 && p->fill == ch.series(1).color) {
                const QRectF b = p->points.boundingRect();
                // Under or over its value, pointing past the edge; where the
                // points stand on the page's rules, the value beside it.
                const bool placed = ch.plot().pointsOnRules
                    ? text->left() >= b.right() - PixelTwips && text->left() - b.right() < 4 * PixelTwips
                    : std::abs(b.center().x() - text->center().x()) < 2 * PixelTwips;
                mark = mark || (placed && (pt.value > hi ? b.top() < text->top() : b.bottom() > text->bottom()));
            }
        if (!mark)
            faults.push_back("no mark at the edge for the point " + what);
    }
    return faults;
}

} // namespace

// Every chart of every entry form and of every printed page with a point
// beyond each end of its value axis: each shows a mark at the edge and its
// value, on the form, on the page and in the printed text.
TEST_F(Charts, EveryPointBeyondTheAxisIsMarkedWithItsValue)
{
    newJob([](const std::string&) { return true; });
    int forms = 0, pages = 0;
    std::set<std::string> formSheets, pageSheets;
    forEachShownChart([&](const std::string& key, chart::Chart& ch) {
        std::vector<QString> values;
        const QRectF area(0, 0, ch.width() * PixelTwips, ch.height() * PixelTwips);
        for (const std::string& f : beyondAxisFaults(ch, area, [&ch] { return drawingOf(ch); }, values))
            ADD_FAILURE() << key << " form " << ch.objectName().toStdString() << ": " << f;
        forms += values.empty() ? 0 : 1;
        if (!values.empty())
            formSheets.insert(key.substr(0, 4));
    });
    QTemporaryDir dir;
    for (const std::string& key : chosen) {
        family::SheetReportFrame* report = nullptr;
        ASSERT_NO_FATAL_FAILURE(report = sheetPrinted(key));
        if (!report)
            continue;
        // The charts' drawing with the points beyond, printed as a page.
        report::Page paper{report->pages().at(0).size, {}};
        std::vector<QString> printedValues;
        for (const auto& section : report->sections())
            for (const auto& control : section->controls()) {
                chart::Chart* source = report->chartSource(control->Name());
                if (control->kind() != report::ControlKind::Chart || !control->Visible || !source)
                    continue;
                std::vector<report::DrawOp> drawn;
                auto draw = [&] {
                    drawn.clear();
                    control->render(drawn, QPointF(0, 0));
                    return drawn;
                };
                std::vector<QString> values;
                for (const std::string& f : beyondAxisFaults(*source, control->rect(), draw, values))
                    ADD_FAILURE() << key << " page " << control->Name().toStdString() << ": " << f;
                pages += values.empty() ? 0 : 1;
                if (values.empty())
                    continue;
                pageSheets.insert(key.substr(0, 4));
                paper.ops.insert(paper.ops.end(), drawn.begin(), drawn.end());
                printedValues.insert(printedValues.end(), values.begin(), values.end());
            }
        Mod_SelectObject::gCurReport.reset();
        if (printedValues.empty())
            continue;
        report::PdfExport filter;
        filter.FileName = dir.filePath(QString::fromStdString(key) + QStringLiteral(".pdf"));
        filter.Export({paper});
        const QString text = QString::fromUtf8(
            reporttest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                            filter.FileName, QStringLiteral("-")})
                .out);
        for (const QString& v : printedValues)
            EXPECT_TRUE(text.contains(v)) << key << ": \"" << v.toStdString() << "\" is not printed";
    }
    std::cout << forms << " form charts and " << pages << " page charts marked:";
    for (const std::string& sheet : formSheets)
        std::cout << " " << sheet << (pageSheets.count(sheet) ? "" : " (form only)");
    std::cout << "\n";
    // The sheets whose forms and pages draw charts on a fixed scale (A030 and
    // A040 scale theirs to their data).
    for (const char* sheet : {"A020", "A090", "A110", "A300", "A350"}) {
        EXPECT_TRUE(formSheets.count(sheet)) << sheet << " form";
        EXPECT_TRUE(pageSheets.count(sheet)) << sheet << " page";
    }
}

namespace {

// A text drawn on a page, as the box its line takes (twips of its section).
QRectF textBoxOf(const report::TextOp& t)
{
    const double em = t.font.size * 20;
    return QRectF(t.origin.x(), t.origin.y() - 0.8 * em, t.width, em);
}

// What the charts of a report's sections draw as the last page left them:
// each chart's texts with their boxes. Faults found: a text reaching out of
// its chart's rectangle (the page cuts it there: a minus lost at the edge)
// or lying on a box of another text of the page (a value row), and value
// labels at steps that are not one round division.
struct ChartReading
{
    std::vector<std::string> faults;
    std::vector<QString> texts;
    std::map<QString, std::vector<QString>> axes; // value labels of each chart, top down
};

ChartReading readPageCharts(family::SheetReportFrame& report)
{
    ChartReading out;
    for (const auto& section : report.sections()) {
        // The boxes of the section's other texts: fields always (a value row
        // empty on this page holds a value on another), labels with a text.
        std::vector<std::pair<QString, QRectF>> others;
        for (const auto& control : section->controls()) {
            if (!control->Visible || control->kind() == report::ControlKind::Chart)
                continue;
            const auto* text = dynamic_cast<const report::TextControl*>(control.get());
            if (text && (control->kind() == report::ControlKind::Field || !text->displayText().trimmed().isEmpty()))
                others.emplace_back(control->Name(), control->rect());
        }
        for (const auto& control : section->controls()) {
            // The charts of the chart control (sketches and pictures drawn
            // on the page are not).
            if (control->kind() != report::ControlKind::Chart || !control->Visible ||
                !report.chartSource(control->Name()))
                continue;
            const QString chartName = control->Name();
            std::vector<report::DrawOp> ops;
            control->render(ops, QPointF(0, 0));
            const QRectF band = control->rect();
            std::vector<Run> axis;
            for (const auto& op : ops) {
                const auto* t = std::get_if<report::TextOp>(&op);
                if (!t || t->text.trimmed().isEmpty())
                    continue;
                const QRectF box = textBoxOf(*t);
                const std::string what = chartName.toStdString() + " \"" + t->text.toStdString() + "\"";
                out.texts.push_back(t->text);
                if (box.left() < band.left() - 1 || box.right() > band.right() + 1 || box.top() < band.top() - 1 ||
                    box.bottom() > band.bottom() + 1)
                    out.faults.push_back(what + " reaches out of its chart");
                // Line boxes may touch; ink may not meet.
                const QRectF ink = box.adjusted(1, box.height() * 0.2, -1, -box.height() * 0.2);
                for (const auto& [name, rect] : others)
                    if (rect.intersects(ink))
                        out.faults.push_back(what + " lies on " + name.toStdString());
            }
            // The value labels: the numbers sharing the right edge nearest the
            // chart's left, read top down.
            for (const Run& r : numberRuns(ops))
                axis.push_back(r);
            if (axis.empty())
                continue;
            double edge = axis.front().right;
            for (const Run& r : axis)
                edge = std::min(edge, r.right);
            std::erase_if(axis, [&](const Run& r) { return std::abs(r.right - edge) > 2 * PixelTwips; });
            std::sort(axis.begin(), axis.end(), [](const Run& a, const Run& b) { return a.baseline < b.baseline; });
            std::vector<QString>& labels = out.axes[chartName];
            for (const Run& r : axis)
                labels.push_back(r.text);
            for (std::size_t i = 2; i < axis.size(); ++i) {
                const double a = axis[i - 2].text.toDouble(), b = axis[i - 1].text.toDouble(),
                             c = axis[i].text.toDouble();
                if (std::abs((a - b) - (b - c)) > 1e-9 * std::max(1.0, std::abs(a)) ||
                    !chart::Chart::isRoundStep(std::abs(a - b)))
                    out.faults.push_back(chartName.toStdString() + " labels " + joined(labels) +
                                         " are not at one round step");
            }
        }
    }
    return out;
}

} // namespace

// The charts of the pages at the extremes their columns hold, typed with
// keys into the forms: a pipe's difference far below its scale shows its
// value with its minus inside the plot (it once lost the minus at the
// plot's left edge); and on every page of every sheet each chart's labels
// stand inside the chart's own rectangle at one round step, never on a
// value row (the road-profile sheet once printed its row numbers into the
// next block's values).
TEST_F(Charts, PageChartLabelsAtTheExtremesStayInTheirBands)
{
    newJob([](const std::string&) { return true; });
    // The pipe-mouth sheet: the first point's difference far below its
    // scale, its design and measured height at the ends of their column
    // (-19999998 mm).
    QWidget* a300 = openForm("frmA300");
    ASSERT_NE(a300, nullptr);
    grid::Spread* points = nullptr;
    for (auto* g : a300->findChildren<grid::Spread*>())
        if (g->MaxCols() == 14)
            points = g;
    ASSERT_NE(points, nullptr);
    sheettest::enterCell(*points, 1, 1, QStringLiteral("9999.999"));
    sheettest::enterCell(*points, 1, 2, QStringLiteral("-9999.999"));
    EXPECT_EQ(points->cellText(1, 4), QStringLiteral("-19999998mm"));
    programtest::clickNode(*window, "A000");

    std::set<std::string> sheets;
    bool farBelow = false;
    for (const std::string& key : chosen) {
        family::SheetReportFrame* report = nullptr;
        ASSERT_NO_FATAL_FAILURE(report = sheetPrinted(key));
        if (!report)
            continue; // a document: no chart
        const ChartReading page = readPageCharts(*report);
        for (const std::string& f : page.faults)
            ADD_FAILURE() << key << " page: " << f;
        for (const auto& [name, labels] : page.axes)
            std::cout << key << " page " << name.toStdString() << ": " << joined(labels) << "\n";
        if (!page.texts.empty())
            sheets.insert(key.substr(0, 4));
        if (key.rfind("A300", 0) == 0 &&
            std::find(page.texts.begin(), page.texts.end(), QStringLiteral("-19999998")) != page.texts.end()) {
            farBelow = true;
            const QString printed = sheettest::squeeze(sheettest::typedSigns(
                sheettest::pdfText(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"))));
            EXPECT_TRUE(printed.contains(QStringLiteral("-19999998"))) << "not printed with its minus";
        }
        Mod_SelectObject::gCurReport.reset();
    }
    for (const char* sheet : {"A030", "A040", "A300"})
        EXPECT_TRUE(sheets.count(sheet)) << sheet << " page draws no chart text";
    EXPECT_TRUE(farBelow) << "the difference far below the scale is not shown whole with its minus";
}
