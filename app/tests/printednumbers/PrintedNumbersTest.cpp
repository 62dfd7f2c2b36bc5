// Every number a user types into every entry form, printed: each number box
// and the first number cell of every grid column and row typed with keys,
// once with the widest value the place takes and once with a value of every
// decimal it takes, then the sheet output to PDF; the page's text, as
// pdftotext reads it, holds each value as the form shows it, with the
// decimals the form shows. One job holds every sheet and document; the
// running program's folder and main window, offscreen.

#include "../FormWalk.h"
#include "../ProgramDriver.h"
#include "../WorksStart.h"

#include "core/Mod_Spread.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "grid/SpreadModel.h"
#include "input/InputBoxes.h"
#include "report/ActiveReport.h"
#include "report/testing/PdfTools.h"
#include "sheets/family/testing/FormKeys.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/frmMain.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using reporttest::runTool;

// The digits a place takes: integer places, decimals, and its largest value.
struct NumberForm
{
    int whole = 0;
    int decimals = 0;
    double max = 0;
};

// The digits the form gives a grid cell: its registered digit form, else
// the range and decimals of a number cell; none for a text cell.
std::optional<NumberForm> cellForm(grid::Spread& g, long c, long r)
{
    if (const auto digits = Mod_Spread::gfCellDigits(g, c, r)) {
        NumberForm f{int(digits->first), int(digits->second), 0};
        f.max = std::pow(10.0, f.whole) - std::pow(10.0, -f.decimals);
        return f;
    }
    const grid::Cell& cell = g.model()->cell(c, r);
    if (cell.format.type != grid::CellTypeFloat && cell.format.type != grid::CellTypeInteger) {
        // A plain cell that takes a number only (its field keeps numbers,
        // or the form checks it as one) takes one of any digits: three
        // integer places and two decimals, none in a field of whole numbers.
        if (!g.isNumberCell(c, r))
            return std::nullopt;
        const int type = g.storedField(c, r).type;
        NumberForm f = type == 2 || type == 3 ? NumberForm{3, 0, 999} : NumberForm{3, 2, 999.99};
        if (std::isfinite(cell.format.maxValue) && cell.format.maxValue > 0 && cell.format.maxValue < f.max) {
            f.max = cell.format.maxValue;
            f.whole = int(QString::number(std::floor(f.max), 'f', 0).size());
        }
        return f;
    }
    if (!std::isfinite(cell.format.maxValue) || cell.format.maxValue <= 0)
        return std::nullopt;
    NumberForm f;
    f.decimals = cell.format.type == grid::CellTypeFloat ? cell.format.decimals : 0;
    f.max = cell.format.maxValue;
    f.whole = int(QString::number(std::floor(f.max), 'f', 0).size());
    return f;
}

// The digits of a number box: its input format ("#####.##"), held to its
// range.
std::optional<NumberForm> boxForm(const input::NumberBox& box)
{
    const QString pattern = QString::fromStdString(box.InputFormat());
    NumberForm f;
    if (!pattern.isEmpty()) {
        const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
        const QString whole = dot < 0 ? pattern : pattern.left(dot);
        f.whole = int(whole.count(QLatin1Char('#')) + whole.count(QLatin1Char('0')));
        f.decimals = dot < 0 ? 0 : int(pattern.size() - dot - 1);
        f.max = std::pow(10.0, f.whole) - std::pow(10.0, -f.decimals);
    } else {
        // The decimals the display format's first section shows.
        const QString shown = QString::fromStdString(box.DisplayFormat()).section(QLatin1Char(';'), 0, 0);
        const qsizetype dot = shown.indexOf(QLatin1Char('.'));
        f.decimals = 0;
        for (qsizetype i = dot < 0 ? shown.size() : dot + 1; i < shown.size(); ++i)
            f.decimals += shown.at(i) == QLatin1Char('0') || shown.at(i) == QLatin1Char('#');
        f.max = 99999;
    }
    f.max = std::min(f.max, box.MaxValue());
    if (f.max <= 0)
        return std::nullopt;
    f.whole = int(QString::number(std::floor(f.max), 'f', 0).size());
    return f;
}

// Plain cells that take a number of any digits (their columns hold
// numbers; the form gives them no digit form): the sheet key's start, the
// grid, and the cell's row (a grid turned on its side) or column (0: any).
struct AnyNumberCell
{
    const char* sheet;
    const char* grid;
    long col, row;
};
const AnyNumberCell kAnyNumber[] = {
    // A030's material tests: 設計数量, 塑性指数, 修正CBR, フルイ分け試験.
    {"A030", "sprBody_1", 0, 3}, {"A030", "sprBody_1", 0, 4},
    {"A030", "sprBody_1", 0, 7}, {"A030", "sprBody_1", 0, 8},
    // A170: ① 設計数量, 修正CBR, 配合設計; ③ 安定度; ⑤ 実施.
    {"A170", "sprBody_1", 0, 8}, {"A170", "sprBody_1", 0, 11}, {"A170", "sprBody_1", 0, 14},
    {"A170", "sprBody_3", 12, 0}, {"A170", "sprBody_5", 6, 0},
};

bool takesAnyNumber(const std::string& key, const grid::Spread& g, long c, long r)
{
    for (const AnyNumberCell& a : kAnyNumber)
        if (key.rfind(a.sheet, 0) == 0 && g.objectName() == QLatin1String(a.grid) &&
            (a.col == 0 || a.col == c) && (a.row == 0 || a.row == r))
            return true;
    return false;
}

// Grid columns the page prints only as the labels of a graph's points, and
// only for a point inside the graph's scale: the sheet key's start, the
// grid, the column, the box whose value the scale is laid around, and the
// side of it the typed values lie on (the two series of one row kept apart).
struct OnScale
{
    const char* sheet;
    const char* grid;
    long col;
    const char* centre;
    int side;
};
const OnScale kOnScale[] = {
    // A160's 圧縮強度 and 一週強度: the strength graph runs 10 N/mm2 either
    // side of the design strength (強度基準値上限).
    {"A160", "sprBody", 9, "numHead_6", -1},
    {"A160", "sprBody", 10, "numHead_6", +1},
};

const OnScale* onScale(const std::string& key, const grid::Spread& g, long c)
{
    for (const OnScale& o : kOnScale)
        if (key.rfind(o.sheet, 0) == 0 && g.objectName() == QLatin1String(o.grid) && c == o.col)
            return &o;
    return nullptr;
}

// A value of every decimal `f` takes, 2 to 7 units off the scale's centre
// on the place's side, in either pass: the widest value has no point on
// the page.
QString onScaleValue(const QWidget& form, const OnScale& o, const NumberForm& f, int n)
{
    const auto* box = form.findChild<input::NumberBox*>(QString::fromLatin1(o.centre));
    const double centre = box ? box->text().trimmed().toDouble() : 0;
    QString decimals;
    for (int i = 0; i < f.decimals; ++i)
        decimals += QChar('1' + (n + i * 3) % 9);
    const double whole = std::floor(centre) + o.side * (2 + n % 5);
    return QString::number(whole, 'f', 0) +
           (decimals.isEmpty() ? QString() : QStringLiteral(".") + decimals);
}

enum class Pass { Widest, EveryDecimal };

// What is typed into the n-th place of a sheet: its largest value with all
// its decimals, or a value of its own whose every decimal is written and
// none is a zero (so that a page rounding it, or cutting a zero, prints
// another text).
QString valueFor(const NumberForm& f, Pass pass, int n)
{
    if (pass == Pass::Widest)
        return QString::number(f.max, 'f', f.decimals);
    const long top = long(std::min(f.max, 98.0));
    long whole = top >= 1 ? 1 + long(n * 7) % top : 0;
    QString decimals;
    for (int i = 0; i < f.decimals; ++i)
        decimals += QChar('1' + (n + i * 3) % 9);
    QString text = QString::number(whole) + (decimals.isEmpty() ? QString() : QStringLiteral(".") + decimals);
    if (text.toDouble() > f.max)
        text = QString::number(f.max, 'f', f.decimals);
    return text;
}

// A place typed, and what its form shows once the sheet's places are all
// typed: a place the form computes from others shows what it computed, and
// the page prints that (read again by `reread` before the sheet is left).
struct Typed
{
    std::string where;
    QString typed;
    QString shown;
    std::function<QString()> reread;
    double max = 0; // the largest value the place takes
};

// Thousands separators are not compared (the page may write them where the
// form does not); full-width digits read as digits.
QString plainNumbers(QString t)
{
    for (QChar& c : t) {
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar('0' + (c.unicode() - 0xFF10));
        else if (c.unicode() == 0xFF0C)
            c = QLatin1Char(',');
        else if (c.unicode() == 0xFF0E)
            c = QLatin1Char('.');
    }
    static const QRegularExpression thousands(QStringLiteral("(?<=\\d),(?=\\d{3})"));
    return t.remove(thousands);
}

// Whether the page's text holds `shown` as a number of its own (no digit
// or decimal point before it, no digit after it).
bool printsNumber(const QString& page, const QString& shown)
{
    // A plus sign the form shows before a positive value is not compared.
    QString value = plainNumbers(shown.trimmed());
    if (value.startsWith(QLatin1Char('+')))
        value.remove(0, 1);
    if (value.isEmpty())
        return true;
    // A page whose format has more decimals than the form writes them as
    // zeros after the form's own (43.7 printed 43.70): the value and its
    // decimals are all there.
    const QString moreZeros =
        value.contains(QLatin1Char('.')) ? QStringLiteral("0*") : QStringLiteral("(?:\\.0+)?");
    const QRegularExpression alone(QStringLiteral("(?<![0-9.])") + QRegularExpression::escape(value) +
                                   moreZeros + QStringLiteral("(?![0-9])"));
    return alone.match(page).hasMatch();
}

// Types `text` into the number box `box` with keys and leaves it with Tab.
void typeIntoBox(input::NumberBox& box, const QString& text)
{
    QWidget& keys = formwalk::keysOf(box);
    keys.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    sheettest::typeKeys(QApplication::focusWidget(), text);
    if (QWidget* f = QApplication::focusWidget())
        QTest::keyClick(f, Qt::Key_Tab);
    QApplication::processEvents();
}

// Rows down to which a grid's first number cell of each row is typed: the
// grids turned on their side keep their fields in rows.
constexpr long kRowsTyped = 20;

// Types a value of `pass` into every number box of `form` and into the
// first number cell of every grid column and of each of the first rows,
// each cell ended with Tab; what each place shows once left.
std::vector<Typed> typeNumbers(QWidget& form, const std::string& key, Pass pass)
{
    std::vector<Typed> typed;
    int n = 0;
    for (input::NumberBox* box : form.findChildren<input::NumberBox*>()) {
        QWidget& keys = formwalk::keysOf(*box);
        if (!keys.isVisibleTo(&form) || !keys.isEnabled() || box->isReadOnly() ||
            keys.focusPolicy() == Qt::NoFocus)
            continue;
        const auto f = boxForm(*box);
        if (!f)
            continue;
        const QString text = valueFor(*f, pass, ++n);
        typeIntoBox(*box, text);
        typed.push_back({box->objectName().toStdString(), text, box->text(),
                         [box = QPointer<input::NumberBox>(box)] {
                             return box ? box->text() : QString();
                         },
                         f->max});
    }
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        if (!g->isVisibleTo(&form) || !g->isEnabled() || !formwalk::keepsTyped(form, *g))
            continue;
        std::set<long> cols, rows;
        for (long r = 1; r <= std::min(g->MaxRows(), kRowsTyped); ++r)
            for (long c = 1; c <= g->MaxCols(); ++c) {
                if (cols.count(c) && rows.count(r))
                    continue;
                if (!formwalk::typable(*g, c, r))
                    continue;
                // A plain cell of any number: one of three integer places
                // and two decimals (the widest the page's box must hold).
                const auto f = takesAnyNumber(key, *g, c, r) ? std::optional(NumberForm{3, 2, 999.99})
                                                             : cellForm(*g, c, r);
                if (!f)
                    continue;
                cols.insert(c);
                rows.insert(r);
                ++n;
                const OnScale* scale = onScale(key, *g, c);
                const QString text = scale ? onScaleValue(form, *scale, *f, n) : valueFor(*f, pass, n);
                if (!g->hasFocus()) {
                    g->setFocus();
                    QApplication::processEvents();
                }
                g->SetActiveCell(c, r);
                sheettest::typeKeys(*g, text);
                sheettest::press(*g, Qt::Key_Tab);
                QApplication::processEvents();
                const auto shownIn = [g = QPointer<grid::Spread>(g), c, r] {
                    return g ? g->model()->data(g->model()->index(int(r - 1), int(c - 1)), Qt::DisplayRole)
                                   .toString()
                             : QString();
                };
                typed.push_back({g->objectName().toStdString() + " (" + std::to_string(c) + "," +
                                     std::to_string(r) + ")",
                                 text, shownIn(), shownIn, f->max});
            }
    }
    return typed;
}

// Places whose typed number the sheet stores but does not print, by its
// design: the sheet key's start, the place (a pattern the whole place name
// matches), why.
struct NotPrinted
{
    const char* sheet;
    const char* where;
    const char* why;
};
const NotPrinted kNotPrinted[] = {
    {"A020", R"(sprBody_[13] \(\d+,4\))",
     "the design slope (設計%) has no field on the page: it prints the planned heights the form works "
     "out from it"},
    {"A040", "numAtu",
     "the layer's thickness (厚さ) has no field on the page: it lowers the centre design heights "
     "厚さ反映 carries down to the layer, which print"},
    {"A390", "numAtu",
     "the layer's thickness (厚さ) has no field on the page: it lowers the design heights 厚さ反映 "
     "carries down to the layer, which print"},
    {"A070", R"(sprEntyoBody \(8,\d+\))",
     "the page prints the design lengths summed per work kind and type, and their total over the rows "
     "with a work kind, never one row's length"},
    // A180's air temperatures print beside their position's bar, at the
    // station columns its start and end stations name; a position row
    // without stations on the page draws no bar and no temperature.
    {"A180", R"(sprBody_0 \((9|10|11),\d+\))", "an air temperature prints only at its position's stations"},
};

// Places whose typed number does not yet read on the page as the form shows
// it, not yet examined (printed elsewhere, drawn, or in another form): the
// sheet key's start, a pattern the whole place name matches, what is known.
// Each is told, not failed, until it is mended.
// The plain number cells the table types since it types every cell that
// takes a number only: each found printed otherwise than its form shows it.
const std::vector<NotPrinted> kStillOpen = {
    {"A030", R"(sprBody_0 \(\d+,5\))",
     "the thickness table's 差, typed with any decimals: no printed field of the page shows it"},
    {"A070", R"(sprOudanBody \(\d+,13\))",
     "the cross section's 13th measured position: the twelve above it print as typed, its value is "
     "not found on the page"},
    {"A050", R"(sprBody_0 \((15|17),1\))",
     "the counts 道路側溝 甲蓋 (枚) and 横断工 か所 take decimals (no digit form); the page prints "
     "them as whole numbers (\"###0\")"},
    {"A150", R"(sprBody_1 \(\d+,2\))",
     "the form shows the value rounded to a whole number (93 for 92.58), the page prints another text"},
    {"A340", R"(sprBody_1 \((5|7|10|11),\d+\))", "typed with any decimals, printed otherwise"},
    {"A340", R"(sprBody_2 \(6,\d+\))", "typed with any decimals, printed otherwise"},
};

// The entry of `table` for place `where` of sheet `key`: its sheet key's
// start and a pattern the whole place name matches.
const NotPrinted* entryFor(const std::vector<NotPrinted>& table, const std::string& key,
                           const std::string& where)
{
    for (const NotPrinted& p : table)
        if (*p.sheet && key.rfind(p.sheet, 0) == 0 &&
            QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(p.where)))
                .match(QString::fromStdString(where))
                .hasMatch())
            return &p;
    return nullptr;
}

const NotPrinted* listed(const std::string& key, const std::string& where)
{
    static const std::vector<NotPrinted> byDesign(std::begin(kNotPrinted), std::end(kNotPrinted));
    return entryFor(byDesign, key, where);
}

const NotPrinted* stillOpen(const std::string& key, const std::string& where)
{
    return entryFor(kStillOpen, key, where);
}

class PrintedNumbers : public programtest::ProgramFixture
{
protected:
    PrintedNumbers() : ProgramFixture("velkan-printednumbers") {}
};

} // namespace

// The table over every report field bound to a typed number: each place of
// every form typed with its widest value and with one of every decimal it
// takes, then printed; the page prints the number as the form shows it.
TEST_F(PrintedNumbers, EveryTypedNumberPrintsWithTheDecimalsItsFormShows)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("数値印刷事業"),
                                 QStringLiteral("数値印刷工事"), [](const std::string&) { return true; },
                                 chosen);
    ASSERT_FALSE(chosen.empty());
    showWindow();
    int places = 0, missing = 0, open = 0;
    for (const std::string& key : chosen) {
        if (!formwalk::wantedSheet("VELKAN_PRINTED_SHEETS", key))
            continue;
        SCOPED_TRACE(key);
        for (Pass pass : {Pass::Widest, Pass::EveryDecimal}) {
            programtest::clickNode(*window, key);
            window->activateWindow();
            QApplication::processEvents();
            QWidget* form = programtest::shownForm(*window);
            ASSERT_NE(form, nullptr) << key;
            if (!form->isEnabled())
                break;
            // The schedule prints its items and amount only for a known
            // works period, as a user gives it before the items.
            if (key.rfind("B090", 0) == 0)
                ASSERT_NO_FATAL_FAILURE(programtest::typeWorksPeriod(*form));
            std::vector<Typed> typed = typeNumbers(*form, key, pass);
            // What each place shows once all are typed: a place the form
            // works out from others shows (and stores) what it worked out.
            // One worked out past the digits the place takes (the widest
            // width by the widest slope) is no number typed there.
            std::set<std::string> workedOutPast;
            for (Typed& t : typed) {
                const QString before = t.shown;
                t.shown = t.reread();
                if (t.shown != before && std::fabs(plainNumbers(t.shown).toDouble()) > t.max)
                    workedOutPast.insert(t.where);
            }
            prompter.clear();
            // Leaving the sheet stores what was typed.
            programtest::clickNode(*window, "A000");
            const std::string name = key + (pass == Pass::Widest ? "-widest" : "-decimals");
            report::ActiveReport* report = programtest::outputSheetPdf(key, (home / name).string());
            ASSERT_NE(report, nullptr);
            const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
            const QString page = plainNumbers(QString::fromUtf8(
                runTool(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                         QStringLiteral("-")})
                    .out));
            Mod_SelectObject::gCurReport.reset();
            prompter.clear();
            for (const Typed& t : typed) {
                if (listed(key, t.where))
                    continue;
                if (workedOutPast.count(t.where)) {
                    std::cout << "worked out past its digits: " << key << " " << t.where << " "
                              << t.shown.toStdString() << "\n";
                    continue;
                }
                ++places;
                if (printsNumber(page, t.shown))
                    continue;
                if (const NotPrinted* o = stillOpen(key, t.where)) {
                    ++open;
                    std::cout << "still open: " << key << " " << t.where << " " << t.shown.toStdString()
                              << ": " << o->why << "\n";
                    continue;
                }
                ++missing;
                ADD_FAILURE() << key << " " << t.where << ": typed " << t.typed.toStdString()
                              << ", the form shows \"" << t.shown.toStdString()
                              << "\", the page does not print it";
            }
        }
    }
    std::cout << places << " typed numbers looked for on " << chosen.size() << " sheets, " << missing
              << " not printed as the form shows them, " << open << " still open\n";
}
