// Every entry form of the program as the user meets it: a new job with every
// sheet, each form opened from the tree at its designed size and measured
// (texts whole in their rectangles, no control covering another, nothing
// outside the form). One line per finding; a finding fails the test unless
// the table below holds its place with the reason the layout makes it so.

#include "../ProgramDriver.h"

#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/TypingLimit.h"
#include "settings/Folders.h"
#include "shell/Mod_Reports.h"
#include "shell/frmMain.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "report/ActiveReport.h"
#include "report/ReportViewer.h"
#include "shell/Mod_SelectObject.h"
#include "shell/mod_ReportTree.h"
#include "sheets/family/testing/LayoutCheck.h"
#include "LayoutTables.h"


#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using namespace formlayout;

// The horizontal extent of the ink of `rect` in `shot` (dark pixels); an
// empty range when none.
std::pair<int, int> inkSpan(const QImage& shot, const QRect& rect)
{
    int left = INT_MAX, right = INT_MIN;
    const QRect r = rect.adjusted(1, 1, -1, -1).intersected(shot.rect());
    // The ground is the rectangle's commonest grey; ink stands off it.
    std::map<int, int> greys;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++greys[qGray(shot.pixel(x, y))];
    int ground = 255, most = 0;
    for (const auto& [g, n] : greys)
        if (n > most)
            ground = g, most = n;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (std::abs(qGray(shot.pixel(x, y)) - ground) > 90) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// The width of the ink of `text` drawn alone at `font`, dark on light.
int inkWidthOf(const QString& text, const QFont& font)
{
    const QFontMetrics fm(font);
    QImage img(fm.horizontalAdvance(text) + 20, fm.height() + 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(10, 4 + fm.ascent(), text);
    p.end();
    const auto [left, right] = inkSpan(img, img.rect().adjusted(-1, -1, 1, 1));
    return right - left + 1;
}

// `text` drawn whole in `rect` of the form's picture: ink inside, as wide as
// the text at `font` (an elided text is narrower by far). With `exact`, the
// ink must be as wide as the text's own ink, to a pixel: a text cut by a
// few pixels fails too.
void expectDrawnWhole(const QImage& shot, const QRect& rect, const QString& text, const QFont& font,
                      const std::string& what, int room = 0, bool exact = false)
{
    const auto [left, right] = inkSpan(shot, rect);
    ASSERT_LE(left, right) << what << ": nothing drawn";
    if (exact) {
        // A caption of two lines is as wide as its widest line.
        int own = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            own = std::max(own, inkWidthOf(line, font));
        EXPECT_GE(right - left + 1, own - 1) << what << ": \"" << text.toStdString() << "\" drawn "
                                             << right - left + 1 << "px of its " << own << "px of ink";
        return;
    }
    // Wrapped into `room`, the text is as wide as its widest line.
    const int wide = room > 0 ? QFontMetrics(font)
                                    .boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text)
                                    .width()
                              : QFontMetrics(font).horizontalAdvance(text);
    EXPECT_GE(right - left + 1, wide * 8 / 10) << what << ": \"" << text.toStdString()
                                               << "\" drawn " << right - left + 1 << "px of " << wide;
}

// Fills the cells of `form`'s grids as a user may: each open drop-down
// cell with the widest entry of its list, each open number cell with a
// number of its decimals, so that the check sees the widest
// texts the cells are made to show.
void fillAsAUserMay(QWidget& form)
{
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        if (!g->isVisibleTo(&form))
            continue;
        const QFontMetrics fm(g->view()->font());
        for (long r = 1; r <= g->MaxRows(); ++r)
            for (long c = 1; c <= g->MaxCols(); ++c) {
                if (g->isColHidden(c) || g->isRowHidden(r))
                    continue;
                const grid::Cell& cell = g->model()->cell(c, r);
                if (cell.format.lock || !g->model()->formula(c, r).isEmpty())
                    continue;
                if (cell.format.type == grid::CellTypeComboBox) {
                    QString widest;
                    for (const QString& item : g->model()->comboList(c, r))
                        if (fm.horizontalAdvance(item) > fm.horizontalAdvance(widest))
                            widest = item;
                    if (!widest.isEmpty())
                        g->SetText(c, r, widest);
                } else if (cell.format.type == grid::CellTypeFloat) {
                    g->SetText(c, r, QStringLiteral("8") +
                                         (cell.format.decimals > 0
                                              ? QStringLiteral(".") + QString(cell.format.decimals, QLatin1Char('8'))
                                              : QString()));
                }
            }
    }
    QApplication::processEvents();
}

// Every row head a grid of `form` shows is drawn whole on the form's
// pixels: its text's ink, as wide as the text's own, inside its section.
void expectRowHeadsDrawnWhole(QWidget& form, const std::string& key)
{
    const QImage shot = form.grab().toImage();
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        const QHeaderView* vh = g->view()->verticalHeader();
        if (!vh->isVisibleTo(&form) || vh->width() <= 0)
            continue;
        for (int r = 0; r < vh->count(); ++r) {
            const QString text = vh->model()->headerData(r, Qt::Vertical).toString().trimmed();
            const int y = vh->sectionViewportPosition(r);
            if (text.isEmpty() || vh->isSectionHidden(r) || vh->sectionSize(r) <= 0 || y < 0 ||
                y + vh->sectionSize(r) > vh->viewport()->height())
                continue;
            const QRect section(vh->viewport()->mapTo(&form, QPoint(0, y)),
                                QSize(vh->width(), vh->sectionSize(r)));
            expectDrawnWhole(shot, section, text, vh->font(),
                             key + " " + g->objectName().toStdString() + " row head " +
                                 std::to_string(r + 1),
                             0, true);
        }
    }
}

// The texts the job's and the company's masters give the shown-only
// boxes, as long as their entry forms let the user type them: the box's
// name and the text.
struct MasterText
{
    const char* box;
    const char* text;
};


// 住所 is the company's two address lines joined (40 and 24 characters);
// 工事名称 and 工事箇所 take the job grid's 60.
const MasterText kMasterTexts[] = {
    {"txtSyozai", "ノハ県北山市中央町一丁目二番地三号北山中央ビル四階"},
    {"txtAddress", "ノハ県北山市中央町一丁目二番地三号北山中央ビル四階"},
    {"txtKoujiMei", "北山川中流部河川改修工事（第二工区）護岸"},
    {"txtKoujiBasyo", "ノハ県北山市中央町地内から南町地内まで"},
    {"txtGyousyu1", "土木工事業・とび土工工事業・舗装工事業"},
    {"txtGyousyu2", "土木工事業・とび土工工事業・舗装工事業"},
    {"txtSyougou", "株式会社北山中央建設工業"},
    {"txtKaisya", "株式会社北山中央建設工業"},
    {"txtMotouke", "株式会社北山中央建設工業"},
};

int masterLength(const QString& box)
{
    if (box == QLatin1String("txtSyozai") || box == QLatin1String("txtAddress"))
        return 64;
    if (box.startsWith(QLatin1String("txtKouji")))
        return 60;
    if (box.startsWith(QLatin1String("txtGyousyu")))
        return 32;
    return 28;
}


// Grid columns whose longest value is not a text of their length: what the
// form writes there at its widest (the sheet, the grid, the column, the
// value).
struct WidestValue
{
    const char* sheet;
    const char* grid;
    long col;
    const char* text;
};

const WidestValue kWidestValues[] = {
    {"A180", "sprBody_0", 8, "2024/12/28"}, // a date as the form writes it
};

// Grids whose columns of numbers take the largest value their decimals
// allow (seven digits in all: 9999999, 999999.9, 9999.999), and whose row of
// names takes a name of the length given: the sheet, the grid, the row of
// names, the name's length and the first row of numbers.
struct WidestCells
{
    const char* sheet;
    const char* grid;
    long nameRow;
    int nameLength;
    long firstNumberRow;
};

const WidestCells kWidestCells[] = {
    {"A150", "sprBody_1", 1, 12, 4}, // five items across: the names and values of each
};

const WidestCells* widestCellsOf(const std::string& key, const grid::Spread& g)
{
    for (const WidestCells& w : kWidestCells)
        if (key.rfind(w.sheet, 0) == 0 && g.objectName() == QLatin1String(w.grid))
            return &w;
    return nullptr;
}

// The largest number of seven digits with `decimals` of them after the
// point.
QString widestNumber(int decimals)
{
    const int d = std::clamp(decimals, 0, 6);
    return d == 0 ? QString(7, QLatin1Char('9'))
                  : QString(7 - d, QLatin1Char('9')) + QLatin1Char('.') + QString(d, QLatin1Char('9'));
}

// Boxes that take a name of a length their form shows, though they refuse
// no longer text (a stored value is never cut on loading): the sheet, the
// box's name (its start) and the length.
struct NameLength
{
    const char* sheet;
    const char* box;
    int length;
};

const NameLength kNameLengths[] = {
    {"A170", "txtFuruiName_", 10}, // the mixture names
};

int nameLengthOf(const std::string& key, const QLineEdit& box)
{
    for (const NameLength& n : kNameLengths)
        if (key.rfind(n.sheet, 0) == 0 && box.objectName().startsWith(QLatin1String(n.box)))
            return n.length;
    return 0;
}

const char* widestValueOf(const std::string& key, const grid::Spread& g, long col)
{
    for (const WidestValue& w : kWidestValues)
        if (key.rfind(w.sheet, 0) == 0 && g.objectName() == QLatin1String(w.grid) && w.col == col)
            return w.text;
    return nullptr;
}

// Fills every box and grid column of `form` that takes a text with one as
// long as it allows: a typed box up to its limit, a shown-only box with the
// master's longest text, a grid column up to its cells' limit (a column
// without a limit of its own keeps the grid's default and is left; a column
// of the table above takes its widest value). Returns
// what puts the form's values back (a form must store its own values as it
// closes: a long text in a date box would refuse the save).
std::function<void()> fillToTheirLengths(QWidget& form, const std::string& key)
{
    std::vector<std::pair<QPointer<QLineEdit>, QString>> boxes, named;
    std::vector<std::tuple<QPointer<grid::Spread>, long, long, QString>> cells;
    const char* typed = "北山川中流部河川改修工事護岸基礎";
    for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
        if (!box->isVisibleTo(&form) || qobject_cast<input::NumberBox*>(box) ||
            qobject_cast<input::DateBox*>(box) || qobject_cast<input::TimeBox*>(box) ||
            qobject_cast<QAbstractSpinBox*>(box->parentWidget()) ||
            qobject_cast<QComboBox*>(box->parentWidget()) ||
            box->parentWidget()->inherits("QAbstractItemView"))
            continue;
        if (box->isEnabledTo(&form)) {
            if (const int n = nameLengthOf(key, *box); n > 0 && !box->isReadOnly()) {
                named.emplace_back(box, box->text());
                // As typed: the form shows the name wherever it repeats it.
                box->setText(textOf(typed, n));
                emit box->textEdited(box->text());
                continue;
            }
            if (forms::typingLimit(*box) <= 0 || box->isReadOnly())
                continue;
            const bool digits = !box->inputMask().isEmpty() || box->validator();
            boxes.emplace_back(box, box->text());
            box->setText(digits ? QString(forms::typingLimit(*box), QLatin1Char('8'))
                                : textOf(typed, forms::typingLimit(*box)));
            continue;
        }
        for (const MasterText& m : kMasterTexts)
            if (box->objectName() == QLatin1String(m.box)) {
                boxes.emplace_back(box, box->text());
                box->setText(textOf(m.text, masterLength(box->objectName())));
            }
    }
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        if (!g->isVisibleTo(&form))
            continue;
        for (long r = 1; r <= g->MaxRows(); ++r)
            for (long c = 1; c <= g->MaxCols(); ++c) {
                if (g->isColHidden(c) || g->isRowHidden(r))
                    continue;
                const grid::Cell& cell = g->model()->cell(c, r);
                if (const WidestCells* w = widestCellsOf(key, *g);
                    w && g->model()->formula(c, r).isEmpty() &&
                    ((r == w->nameRow && cell.format.type == grid::CellTypeEdit) ||
                     (r >= w->firstNumberRow && !cell.format.lock &&
                      cell.format.type == grid::CellTypeFloat))) {
                    cells.emplace_back(g, c, r, g->cellText(c, r));
                    g->SetText(c, r,
                               r == w->nameRow ? textOf("鉄筋のかぶり厚さ左側上段下段", w->nameLength)
                                               : widestNumber(cell.format.decimals));
                    continue;
                }
                if (const char* widest = widestValueOf(key, *g, c);
                    widest && !cell.format.lock && g->model()->formula(c, r).isEmpty()) {
                    cells.emplace_back(g, c, r, g->cellText(c, r));
                    g->SetText(c, r, QString::fromUtf8(widest));
                    continue;
                }
                if (cell.format.lock || cell.format.type != grid::CellTypeEdit ||
                    cell.format.maxLen == grid::CellFormat{}.maxLen ||
                    !g->model()->formula(c, r).isEmpty())
                    continue;
                const int n = cell.format.maxLen;
                cells.emplace_back(g, c, r, g->cellText(c, r));
                // A cell of number characters takes digits only, whatever
                // its character set.
                g->SetText(c, r,
                           cell.format.charSet == grid::CharSetNumeric || g->isNumberCell(c, r)
                               ? QString(n, QLatin1Char('8'))
                           : cell.format.charSet == grid::CharSetAscii ? textOf(typed, n)
                                                                       : QString(n, QLatin1Char('H')));
            }
    }
    QApplication::processEvents();
    return [boxes, named, cells] {
        for (const auto& [box, text] : boxes)
            if (box)
                box->setText(text);
        for (const auto& [box, text] : named)
            if (box) {
                box->setText(text);
                emit box->textEdited(text);
            }
        for (const auto& [g, c, r, text] : cells)
            if (g)
                g->SetText(c, r, text);
    };
}

class FormLayout : public programtest::ProgramFixture
{
protected:
    FormLayout() : ProgramFixture("velkan-formlayout") {}

    // A new job holding every sheet the program offers; its sheets' tree
    // keys with the checklist's.
    std::set<std::string> everySheet(const QString& project, const QString& job)
    {
        programtest::runNewJobWizard(*window, prompter, project, job,
                                     [](const std::string&) { return true; }, chosen);
        std::set<std::string> sheets = chosen;
        if (!chosen.empty())
            sheets.insert("A000");
        return sheets;
    }
};

} // namespace

TEST_F(FormLayout, EveryFormShowsItsTextsWholeInsideItsArea)
{
    const std::set<std::string> sheets =
        everySheet(QStringLiteral("配置事業"), QStringLiteral("配置確認工事"));
    ASSERT_FALSE(chosen.empty());
    int unlisted = 0, listed = 0;
    for (const std::string& key : sheets) {
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr) << key;
        fillAsAUserMay(*form);
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            form->grab().save(QString::fromLocal8Bit(shots) +
                              QStringLiteral("/layout-frm%1.png").arg(QString::fromStdString(key)));
        for (const layoutcheck::Finding& f : layoutcheck::check(*form)) {
            const std::string line = f.line();
            const bool isPlaced = listedIn(kPlaced, std::size(kPlaced), key, line);
            (isPlaced ? listed : unlisted)++;
            std::cout << (isPlaced ? "placed " : "FINDING ") << key << " " << line << "\n";
        }
        expectRowHeadsDrawnWhole(*form, key);
    }
    std::cout << unlisted << " findings, " << listed << " placed by their layouts\n";
    EXPECT_EQ(unlisted, 0) << "findings outside the table: the FINDING lines above";
}

// The places the review found cut, covered or missing, on the form's own
// pixels: each caption drawn whole where the layout puts it, typed values
// whole in their cells, and the names the viewer and the spooler give the
// printed sheets.
TEST_F(FormLayout, MendedPlacesShowWholeOnTheFormsPixels)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("配置事業"),
                                 QStringLiteral("画素確認工事"),
                                 [](const std::string& k) {
                                     for (const char* c : {"A090", "A180", "A310", "A330", "A340",
                                                           "A370", "A300", "A130", "A110", "A120",
                                                           "A350", "B010"})
                                         if (k.rfind(c, 0) == 0)
                                             return true;
                                     return false;
                                 },
                                 chosen);
    auto keyOf = [&](const char* code) {
        for (const std::string& k : chosen)
            if (k.rfind(code, 0) == 0)
                return k;
        return std::string(code);
    };

    // Captions (label name and text) and grid headings (grid name and
    // heading text) by sheet.
    struct Caption
    {
        const char* sheet;
        const char* control;
        const char* text;
    };
    const Caption captions[] = {
        {"A090", "lblHyodoKijun", "管理基準 9点/3000m2"},
        {"A090", "lblH5", "(H-5)="},
        {"A090", "lblHyodoAve", "表土厚平均"},
        {"A090", "lblIti", "位　置"},
        {"A090", "lblKeihanKikaku", "管理規格値 は-5cmとする"},
        {"A180", "lblTitle", "アスファルト舗装工事品質管理表"},
        {"A310", "lblJinkoKei_1", "1.01-2.0m"},
        {"A310", "lblJinkoKei_6", "6.01m-"},
        {"A310", "lblTetugai_3", "M-3"},
        {"A310", "lblSoko_3", "ｲﾝﾊﾞｰﾄﾉﾐ"},
        {"A330", "lblMasu1_1", "0～1.0m"},
        {"A330", "lblMasu2_3", "1.51～2.0m"},
        {"A330", "lblMasu3_4", "2.01ｍ以上"},
        {"A330", "lblTateKeisuu_16", "4.0"},
        {"A340", "lblTitle", "使 用 資 材 調 査 票"},
        {"A370", "lblHeadGroup_8", "表土厚(t1)"},
        {"A370", "lblHeadGroup_12", "耕作土厚(t2)"},
        {"A110", "lblEda", "河川"},
        {"A110", "lblTitle", "（流路工）出来形管理表"},
        {"A350", "lblMade_0", "±0.05ｍ まで"},
        {"A350", "lblMade_3", "－0.05ｍ まで"},
    };
    const Caption headings[] = {
        {"A090", "sprKeihan", "項目"},
        {"A180", "sprBody_5", "敷均左"},
        {"A180", "sprBody_5", "敷均右"},
        {"A310", "sprBody", "人孔番号"},
        {"A310", "sprBody", "削孔数"},
        {"A310", "sprBody", "躯体ブロック"},
        {"A310", "sprBody", "H=0.30"},
        {"A330", "sprBody", "Φ150-300"},
        {"A330", "sprBody", "止水キャップ"},
        {"A120", "sprBody", "NO"},
    };
    for (const char* sheet :
         {"A090", "A180", "A310", "A330", "A340", "A370", "A110", "A120", "A350", "B010"}) {
        programtest::clickNode(*window, keyOf(sheet));
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr) << sheet;
        if (std::string(sheet) == "A090") {
            // A typed foresight is shown whole.
            auto* fs = form->findChild<grid::Spread*>(QStringLiteral("sprRBody_0"));
            ASSERT_NE(fs, nullptr);
            fs->SetText(1, 1, QStringLiteral("1.180"));
            fs->SetText(9, 1, QStringLiteral("2.345"));
        }
        if (std::string(sheet) == "A180") {
            // The head boxes show their signed formats.
            auto* box = form->findChild<input::NumberBox*>(QStringLiteral("numHead_5"));
            ASSERT_NE(box, nullptr);
            box->setValue(vb::Variant(12.0));
            EXPECT_EQ(box->text(), QStringLiteral("+12.0"));
            auto* density = form->findChild<input::NumberBox*>(QStringLiteral("numHead_21"));
            density->setValue(vb::Variant(-2.5));
            EXPECT_EQ(density->text(), QStringLiteral("-2.500"));
        }
        QApplication::processEvents();
        const QImage shot = form->grab().toImage();
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            shot.save(QString::fromLocal8Bit(shots) + QStringLiteral("/layout-%1.png").arg(QLatin1String(sheet)));
        for (const layoutcheck::Finding& f : layoutcheck::check(*form))
            if (!listedIn(kPlaced, std::size(kPlaced), sheet, f.line()))
                ADD_FAILURE() << sheet << " " << f.line();
        for (const Caption& c : captions) {
            if (std::string(c.sheet) != sheet)
                continue;
            auto* l = form->findChild<QLabel*>(QString::fromLatin1(c.control));
            ASSERT_NE(l, nullptr) << sheet << " " << c.control;
            EXPECT_TRUE(l->isVisible()) << c.control;
            EXPECT_EQ(l->text(), QString::fromUtf8(c.text)) << c.control;
            const QRect r(l->mapTo(form, QPoint(0, 0)), l->size());
            expectDrawnWhole(shot, r, l->text(), l->font(), std::string(sheet) + " " + c.control,
                             l->wordWrap() ? r.width() : 0);
        }
        if (std::string(sheet) == "B010") {
            // The number boxes fill the statement's blanks: the words
            // between and after them stay in view.
            auto* line = form->findChild<QLabel*>(QStringLiteral("lblTyusaku_3"));
            auto* copies = form->findChild<QWidget*>(QStringLiteral("numBusuu"));
            auto* total = form->findChild<QWidget*>(QStringLiteral("numGoukei"));
            ASSERT_TRUE(line && copies && total);
            const QFontMetrics fm(line->font());
            const QRect l(line->mapTo(form, QPoint(0, 0)), line->size());
            const QRect c(copies->mapTo(form, QPoint(0, 0)), copies->size());
            const QRect t(total->mapTo(form, QPoint(0, 0)), total->size());
            const QString between = QStringLiteral("部）のとおり業者を選定し、合計");
            const QString after = QStringLiteral("円を");
            expectDrawnWhole(shot, QRect(c.right() + 1, l.top(), t.left() - c.right() - 1, l.height()),
                             between, line->font(), "B010 words between the boxes");
            expectDrawnWhole(shot, QRect(t.right() + 1, l.top(), fm.horizontalAdvance(after) + 6, l.height()),
                             after, line->font(), "B010 words after the total");
        }
        for (const Caption& c : headings) {
            if (std::string(c.sheet) != sheet)
                continue;
            auto* g = form->findChild<grid::Spread*>(QString::fromLatin1(c.control));
            ASSERT_NE(g, nullptr) << sheet << " " << c.control;
            const QString text = QString::fromUtf8(c.text);
            QRect r;
            QFont font = g->view()->horizontalHeader()->font();
            if (grid::cornerText(*g) == text) {
                auto* corner = g->view()->findChild<QLabel*>(QStringLiteral("cornerText"));
                r = QRect(corner->mapTo(form, QPoint(0, 0)), corner->size());
                font = corner->font();
            } else {
                for (const grid::HeaderCell& h : grid::headerCells(*g))
                    if (h.text == text)
                        r = h.rect.translated(g->view()->horizontalHeader()->mapTo(form, QPoint(0, 0)));
            }
            ASSERT_FALSE(r.isEmpty()) << sheet << " heading " << c.text;
            expectDrawnWhole(shot, r, text, font, std::string(sheet) + " heading " + c.text,
                             r.width() - 2 * grid::HeaderCellMargin);
        }
        if (std::string(sheet) == "A090") {
            auto* fs = form->findChild<grid::Spread*>(QStringLiteral("sprRBody_0"));
            for (long col : {1L, 9L}) {
                const QRect cell = fs->view()->visualRect(fs->model()->index(0, int(col - 1)));
                const QRect r(fs->view()->viewport()->mapTo(form, cell.topLeft()), cell.size());
                expectDrawnWhole(shot, r, fs->cellText(col, 1), fs->view()->font(),
                                 "A090 typed foresight");
            }
        }
    }

    // The viewer's title and the spooler's name of the printed sheets.
    const std::pair<const char*, const char*> names[] = {
        {"A300-001", "管渠工　出来形管理表"}, // the normal control, A250's report
        {"A300-002", "管渠工　出来形管理表"},
        {"A130", "橋梁(橋台工、橋脚工) 出来型管理表"},
    };
    for (const auto& [code, name] : names) {
        mod_ReportTree::gfCreateSheetObject(Mod_SelectObject::soNewReport, keyOf(code));
        auto* report = dynamic_cast<report::ActiveReport*>(Mod_SelectObject::gCurReport.get());
        ASSERT_NE(report, nullptr) << code;
        EXPECT_EQ(report->documentName, QString::fromUtf8(name)) << code;
        report::ReportViewer viewer(report);
        EXPECT_EQ(viewer.windowTitle(), QString::fromUtf8(name)) << code;
        Mod_SelectObject::gCurReport.reset();
    }
}

// A value as long as its box or column allows, on every form: shown from
// its start, whole or wrapped over the box's lines. A cut that stays names
// its control in the table above.
TEST_F(FormLayout, EveryBoxAndColumnShowsALongValueFromItsStart)
{
    const std::set<std::string> sheets =
        everySheet(QStringLiteral("長値事業"), QStringLiteral("長値確認工事"));
    ASSERT_FALSE(chosen.empty());
    int unlisted = 0;
    for (const std::string& key : sheets) {
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr) << key;
        const std::function<void()> restore = fillToTheirLengths(*form, key);
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            form->grab().save(QString::fromLocal8Bit(shots) +
                              QStringLiteral("/long-frm%1.png").arg(QString::fromStdString(key)));
        for (const layoutcheck::Finding& f : layoutcheck::check(*form)) {
            const std::string line = f.line();
            if (listedIn(kPlaced, std::size(kPlaced), key, line))
                continue;
            const bool kept = listedIn(kKeptCuts, std::size(kKeptCuts), key, line) ||
                              showsFromItsStart(*form, f.control);
            unlisted += kept ? 0 : 1;
            std::cout << (kept ? "kept " : "FINDING ") << key << " " << line << "\n";
        }
        restore();
    }
    EXPECT_EQ(unlisted, 0) << "long values cut outside the table: the FINDING lines above";
}

// Boxes that belong to grid rows or columns stand beside them: A350's
// average boxes beside the difference row they average, A050's common
// design value of c to f over those four columns (not over 地耐力's).
TEST_F(FormLayout, BoxesStandBesideTheRowsAndColumnsTheyBelongTo)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("位置事業"),
                                 QStringLiteral("位置確認工事"),
                                 [](const std::string& k) {
                                     return k.rfind("A350", 0) == 0 || k.rfind("A050", 0) == 0;
                                 },
                                 chosen);
    auto keyOf = [&](const char* code) {
        for (const std::string& k : chosen)
            if (k.rfind(code, 0) == 0)
                return k;
        return std::string(code);
    };
    // The vertical span of row `r` (1-based) of `g`, in `form`'s coordinates.
    auto rowSpan = [](grid::Spread& g, QWidget& form, long r) {
        const QTableView& v = *g.view();
        const int y = v.viewport()->mapTo(&form, QPoint(0, v.rowViewportPosition(int(r - 1)))).y();
        return std::pair{y, y + v.rowHeight(int(r - 1))};
    };
    programtest::clickNode(*window, keyOf("A350"));
    QWidget* form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    struct Average
    {
        const char* box;
        const char* grid;
        long row;
        const char* caption; // the row head of the block the row ends
    };
    const Average averages[] = {
        {"numHead_0", "sprBody_0", 5, "差　引　高"},   {"numHead_1", "sprBody_1", 3, "耕土高 設計高"},
        {"numHead_2", "sprBody_1", 6, "基盤高 設計高"}, {"numHead_3", "sprBody_1", 9, "表土厚 設計厚"},
        {"numHead_4", "sprBody_1", 12, "耕土厚 設計厚"},
    };
    for (const Average& a : averages) {
        auto* box = form->findChild<QWidget*>(QString::fromLatin1(a.box));
        auto* g = form->findChild<grid::Spread*>(QString::fromLatin1(a.grid));
        ASSERT_TRUE(box && g) << a.box;
        const int mid = box->mapTo(form, QPoint(0, box->height() / 2)).y();
        const auto [top, bottom] = rowSpan(*g, *form, a.row);
        EXPECT_TRUE(mid >= top && mid < bottom)
            << a.box << " (" << a.caption << "'s average) stands at " << mid << ", its row "
            << a.row << " at " << top << "-" << bottom;
    }

    programtest::clickNode(*window, keyOf("A050"));
    form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    auto* box = form->findChild<QWidget*>(QStringLiteral("numcdefSekkei"));
    auto* g = form->findChild<grid::Spread*>(QStringLiteral("sprBody_1"));
    ASSERT_TRUE(box && g);
    const QTableView& v = *g->view();
    auto colX = [&](long c) {
        return v.viewport()->mapTo(form, QPoint(v.columnViewportPosition(int(c - 1)), 0)).x();
    };
    const int left = box->mapTo(form, QPoint(0, 0)).x();
    const int right = left + box->width();
    EXPECT_GE(left, colX(9)) << "the c-f design box starts left of column ｃ";
    EXPECT_LE(right, colX(12) + v.columnWidth(11)) << "the c-f design box reaches past column ｆ";
}

// Option buttons side by side, on every form that has them: each circle
// stands nearer its own word than the word before it ends, and each word
// is whole inside its button. B110's four items once stood so close that a
// circle read as the previous word's (「承諾◉ 協議」 with 協議 chosen).
TEST_F(FormLayout, EveryOptionCircleStandsByItsOwnWord)
{
    const std::set<std::string> sheets =
        everySheet(QStringLiteral("選択肢事業"), QStringLiteral("選択肢確認工事"));
    ASSERT_FALSE(chosen.empty());
    struct Placed
    {
        QRect circle, word, button; // in the parent's coordinates
    };
    const auto placed = [](QRadioButton& b) {
        QStyleOptionButton opt;
        opt.initFrom(&b);
        opt.text = b.text();
        const QRect indicator = b.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, &b);
        const QRect contents = b.style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, &b);
        const int textWidth = b.fontMetrics().horizontalAdvance(b.text());
        const QPoint at = b.pos();
        return Placed{indicator.translated(at),
                      QRect(contents.left(), contents.top(), textWidth, contents.height())
                          .translated(at),
                      b.geometry()};
    };
    int pairs = 0;
    std::set<std::string> forms;
    for (const std::string& key : sheets) {
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr) << key;
        std::map<QWidget*, std::vector<QRadioButton*>> byParent;
        for (QRadioButton* b : form->findChildren<QRadioButton*>())
            if (b->isVisibleTo(form))
                byParent[b->parentWidget()].push_back(b);
        for (auto& [parent, buttons] : byParent) {
            std::sort(buttons.begin(), buttons.end(),
                      [](QRadioButton* a, QRadioButton* b) { return a->x() < b->x(); });
            for (QRadioButton* b : buttons) {
                const Placed p = placed(*b);
                EXPECT_LE(p.word.right(), p.button.right())
                    << key << " " << b->objectName().toStdString() << ": its word is cut";
            }
            for (size_t i = 0; i + 1 < buttons.size(); ++i) {
                QRadioButton *left = buttons[i], *right = buttons[i + 1];
                const Placed l = placed(*left), r = placed(*right);
                // Side by side: on one line, the right one after the left.
                if (l.button.bottom() < r.button.top() || r.button.bottom() < l.button.top() ||
                    r.button.left() < l.button.right())
                    continue;
                ++pairs;
                forms.insert(key.substr(0, 4));
                const int own = r.word.left() - r.circle.right();
                const int before = r.circle.left() - l.word.right();
                EXPECT_GE(before, 2 * own)
                    << key << " " << right->objectName().toStdString() << ": its circle stands "
                    << before << " px after 「" << left->text().toStdString() << "」 and " << own
                    << " px before its own 「" << right->text().toStdString() << "」";
            }
        }
    }
    std::cout << pairs << " option pairs side by side on the forms";
    for (const std::string& f : forms)
        std::cout << " " << f;
    std::cout << "\n";
    EXPECT_TRUE(forms.count("B110")) << "B110 has options side by side";
}
