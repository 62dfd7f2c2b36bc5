// The captions, headings and units each entry form names, found on the
// form as the user meets it: a new job with every sheet, each form opened
// from the tree at its designed size. A text counts as shown when a label,
// button, frame title, grid heading, row head, grid corner or locked grid
// cell of the form shows it (alone or as one line of its text), whole at its font in its
// room, inside the form and the frames holding it, and not covered by
// another control. A failing row names the form and the text.

#include "../ProgramDriver.h"

#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "settings/Folders.h"
#include "shell/Mod_Reports.h"
#include "shell/frmMain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

// The form's sheet code and a text it shows, as its design names it.
struct Shown
{
    const char* form;
    const char* text;
};

// clang-format off
const Shown kShown[] = {
#include "FormCaptions.inc"
};
// clang-format on

// A place on the form where a text is drawn: the text, its room in the
// form's coordinates, its font, the widget drawing it, and whether the
// room may scroll out of view (a grid's headings).
struct Spot
{
    QString text;
    QRect room;
    QFont font;
    const QWidget* widget = nullptr;
    bool wrap = false;
    bool scrolls = false;
    int align = Qt::AlignCenter;
};

QRect onForm(const QWidget& w, const QWidget& form, const QRect& r)
{
    return QRect(w.mapTo(&form, r.topLeft()), r.size());
}

QString plainText(const QLabel& l)
{
    if (l.textFormat() == Qt::RichText || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()))) {
        QTextDocument doc;
        doc.setHtml(l.text());
        return doc.toPlainText();
    }
    return l.text();
}

// Every text the form draws, with where it draws it.
std::vector<Spot> spotsOf(const QWidget& form)
{
    std::vector<Spot> out;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&form) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull() || l->objectName() == QLatin1String("cornerText"))
                continue;
            const int m = l->margin();
            out.push_back({plainText(*l), onForm(*l, form, l->contentsRect().adjusted(m, m, -m, -m)),
                           l->font(), l, l->wordWrap(), false, int(l->alignment())});
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            QString t = b->text();
            t.remove(QLatin1Char('&'));
            if (t.isEmpty())
                continue;
            QRect r = b->rect().adjusted(3, 0, -3, 0);
            int align = Qt::AlignCenter;
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
                // Where the style puts the word beside the mark, with the
                // button's own spacing.
                QStyleOptionButton opt;
                opt.initFrom(b);
                opt.text = b->text();
                const QRect word = b->style()->subElementRect(
                    qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                                                   : QStyle::SE_CheckBoxContents,
                    &opt, b);
                r = b->rect().adjusted(word.left(), 0, 0, 0);
                align = Qt::AlignLeft | Qt::AlignVCenter;
            }
            out.push_back({t, onForm(*b, form, r), b->font(), b, false, false, align});
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (!g->title().isEmpty())
                out.push_back({g->title(), onForm(*g, form, QRect(8, 0, g->width() - 16, QFontMetrics(g->font()).height() + 2)),
                               g->font(), g, false, false, Qt::AlignLeft | Qt::AlignVCenter});
        } else if (auto* s = qobject_cast<grid::Spread*>(w)) {
            const QTableView& v = *s->view();
            const QHeaderView& h = *v.horizontalHeader();
            const QHeaderView& vh = *v.verticalHeader();
            if (h.isVisibleTo(&form)) {
                const std::vector<grid::HeaderCell> cells = grid::headerCells(*s);
                const QPoint origin = h.viewport()->mapTo(&form, QPoint(0, 0));
                if (!cells.empty()) {
                    for (const grid::HeaderCell& c : cells)
                        out.push_back({c.text,
                                       c.rect.translated(origin).adjusted(grid::HeaderCellMargin, 0,
                                                                          -grid::HeaderCellMargin, 0),
                                       h.font(), h.viewport(), true, true});
                } else {
                    for (int c = 0; c < h.count(); ++c) {
                        if (h.isSectionHidden(c) || h.sectionSize(c) <= 0)
                            continue;
                        out.push_back({v.model()->headerData(c, Qt::Horizontal).toString(),
                                       QRect(origin + QPoint(h.sectionPosition(c) + 2, 0),
                                             QSize(h.sectionSize(c) - 4, h.height())),
                                       h.font(), h.viewport(), false, true});
                    }
                }
            }
            if (vh.isVisibleTo(&form)) {
                const QPoint origin = vh.viewport()->mapTo(&form, QPoint(0, 0));
                for (int r = 0; r < vh.count(); ++r) {
                    if (vh.isSectionHidden(r) || vh.sectionSize(r) <= 0)
                        continue;
                    out.push_back({v.model()->headerData(r, Qt::Vertical).toString(),
                                   QRect(origin + QPoint(2, vh.sectionPosition(r)),
                                         QSize(vh.width() - 4, vh.sectionSize(r))),
                                   vh.font(), vh.viewport(), false, true});
                }
            }
            // Headings the grid holds in its own locked cells (an item's
            // name over its columns), on as many lines as their row holds
            // when the grid wraps words.
            const QFontMetrics cfm(v.font());
            const QPoint cells = v.viewport()->mapTo(&form, QPoint(0, 0));
            for (long r = 1; r <= s->MaxRows(); ++r)
                for (long c = 1; c <= s->MaxCols(); ++c) {
                    if (s->isColHidden(c) || s->isRowHidden(r) || !s->model()->cell(c, r).format.lock)
                        continue;
                    const QModelIndex i = v.model()->index(int(r - 1), int(c - 1));
                    const QString text = v.model()->data(i).toString();
                    const QRect rect = v.visualRect(i);
                    if (text.isEmpty() || rect.isEmpty())
                        continue;
                    const QVariant align = v.model()->data(i, Qt::TextAlignmentRole);
                    out.push_back({text, rect.translated(cells).adjusted(4, 0, -4, 0), v.font(),
                                   v.viewport(), v.wordWrap() && rect.height() >= 2 * cfm.height(),
                                   true,
                                   align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter)});
                }
            if (const QString corner = grid::cornerText(*s); !corner.isEmpty()) {
                const QWidget* label = v.findChild<QLabel*>(QStringLiteral("cornerText"));
                const QWidget& at = label ? *label : static_cast<const QWidget&>(v);
                const QRect r = label ? label->rect() : QRect(0, 0, vh.width(), h.height());
                out.push_back({corner, onForm(at, form, r.adjusted(2, 0, -2, 0)), h.font(), &at,
                               false, false});
            }
        }
    }
    return out;
}

// Whether `wanted` is the spot's text, or one line of it, or, set upright
// one character a line, its characters without their spacing.
bool names(const QString& text, const QString& wanted)
{
    if (text == wanted)
        return true;
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return false;
    if (lines.contains(wanted))
        return true;
    const bool upright = std::all_of(lines.begin(), lines.end(),
                                     [](const QString& l) { return l.trimmed().size() <= 1; });
    const auto bare = [](const QString& t) {
        QString b;
        for (const QChar c : t)
            if (!c.isSpace())
                b += c;
        return b;
    };
    return upright && bare(text) == bare(wanted);
}

// What keeps the text of `s` from being seen whole; empty when nothing.
std::string fault(const Spot& s, const QWidget& form)
{
    const QFontMetrics fm(s.font);
    const QRect need = s.wrap ? fm.boundingRect(QRect(0, 0, std::max(s.room.width(), 1), 100000),
                                                Qt::TextWordWrap, s.text)
                              : fm.boundingRect(QRect(0, 0, 100000, 100000), 0, s.text);
    if (need.width() > s.room.width() + 1 || need.height() > s.room.height() + 1)
        return "cut: " + std::to_string(need.width()) + "x" + std::to_string(need.height()) +
               "px of text in " + std::to_string(s.room.width()) + "x" +
               std::to_string(s.room.height()) + "px";
    // Where the text's lines stand in its room.
    const QRect ink = QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(s.align),
                                          need.size().boundedTo(s.room.size()), s.room);
    // Inside the form and every frame holding it; a grid's headings and
    // row heads scroll into view.
    if (!s.scrolls) {
        for (const QWidget* p = s.widget->parentWidget(); p && p != &form; p = p->parentWidget()) {
            if (qobject_cast<const QScrollArea*>(p) ||
                (p->parentWidget() && qobject_cast<const QScrollArea*>(p->parentWidget())))
                break;
            const QRect area = onForm(*p, form, p->rect());
            if (!area.adjusted(-1, -1, 1, 1).contains(ink))
                return "outside " + p->objectName().toStdString();
        }
        if (!form.rect().adjusted(-1, -1, 1, 1).contains(ink))
            return "outside the form";
    }
    // No other control over the text: the control the user meets at the
    // text's points is the one drawing it.
    for (const QPoint p : {ink.center(), QPoint(ink.left() + ink.width() / 6, ink.center().y()),
                           QPoint(ink.right() - ink.width() / 6, ink.center().y())}) {
        if (!form.rect().contains(p))
            continue;
        if (s.scrolls && !onForm(*s.widget, form, s.widget->rect()).contains(p))
            continue;
        const QWidget* at = form.childAt(p);
        if (at && at != s.widget && !s.widget->isAncestorOf(at) && !at->isAncestorOf(s.widget))
            return "covered by " + at->objectName().toStdString() + " (" + at->metaObject()->className() + ")";
    }
    return {};
}

class FormCaptions : public programtest::ProgramFixture
{
protected:
    FormCaptions() : ProgramFixture("velkan-formcaptions") {}

    // The form the tree's node `key` shows, after the events of its showing.
    QWidget* shownFormOf(const std::string& key)
    {
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        QApplication::processEvents();
        return form;
    }

    // A new job with the sheets of `codes`.
    void newJobWith(const QString& job, std::initializer_list<const char*> codes)
    {
        programtest::runNewJobWizard(*window, prompter, QStringLiteral("見出事業"), job,
                                     [codes](const std::string& k) {
                                         for (const char* c : codes)
                                             if (k.rfind(c, 0) == 0)
                                                 return true;
                                         return false;
                                     },
                                     chosen);
    }

};

} // namespace

TEST_F(FormCaptions, EveryFormShowsTheCaptionsItsDesignNames)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("見出事業"),
                                 QStringLiteral("見出確認工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_FALSE(chosen.empty());
    std::set<std::string> keys = chosen;
    keys.insert("A000");
    const bool dump = !qgetenv("VELKAN_CAPTION_DUMP").isEmpty();
    // Per row, what kept the text from being seen on each form of its
    // code; a form of the code showing it whole clears it (a layer's
    // caption shows on that layer's form).
    std::map<const Shown*, std::string> faults;
    for (const Shown& row : kShown)
        faults[&row] = "no form of the code was opened";
    for (const std::string& key : keys) {
        QWidget* form = shownFormOf(key);
        ASSERT_NE(form, nullptr) << key;
        const std::string code = form->objectName().mid(3).toStdString();
        const std::vector<Spot> spots = spotsOf(*form);
        if (dump)
            for (const Spot& s : spots)
                std::cout << "SPOT " << code << " " << key << " \""
                          << QString(s.text).replace(QLatin1Char('\n'), QStringLiteral("⏎")).toStdString()
                          << "\" " << fault(s, *form) << "\n";
        for (const Shown& row : kShown) {
            if (code != row.form || faults[&row].empty())
                continue;
            const QString wanted = QString::fromUtf8(row.text);
            // A form that shows the text cut keeps its finding over one
            // that does not show it at all.
            const bool shownCut = faults[&row].find("not on the form") == std::string::npos &&
                                  faults[&row] != "no form of the code was opened";
            std::string why = shownCut ? faults[&row] : key + ": not on the form";
            for (const Spot& s : spots) {
                if (!names(s.text, wanted))
                    continue;
                why = fault(s, *form);
                if (why.empty())
                    break;
                why = key + ": " + why;
            }
            faults[&row] = why;
        }
    }
    for (const Shown& row : kShown)
        EXPECT_TRUE(faults[&row].empty()) << row.form << " \"" << row.text << "\": " << faults[&row];
}

// Captions set where the sheet's page sets them, one against another: the
// measurer first on its line with the design thicknesses after it, the
// cube of a unit raised after its metre, a licence's words one over the
// other.
TEST_F(FormCaptions, CaptionsStandWhereTheirPagesSetThem)
{
    enum class Stands { LeftOf, Over, RaisedAfter };
    const struct
    {
        const char* form;
        const char* text;
        Stands stands;
        const char* other;
    } rows[] = {
        {"A350", "測定者", Stands::LeftOf, "耕作土厚"},
        {"A160", "kg/m", Stands::RaisedAfter, "3"},
        {"B030", "大臣", Stands::Over, "知事"},
        {"B030", "特定", Stands::Over, "一般"},
        {"B040", "大臣", Stands::Over, "知事"},
        {"B040", "特定", Stands::Over, "一般"},
    };
    newJobWith(QStringLiteral("配置確認工事"), {"A350", "A160", "B030", "B040"});
    std::set<std::string> done;
    for (const std::string& key : chosen) {
        QWidget* form = shownFormOf(key);
        ASSERT_NE(form, nullptr) << key;
        const std::string code = form->objectName().mid(3).toStdString();
        const std::vector<Spot> spots = spotsOf(*form);
        // The form's own caption showing a text (not a grid's heading or cell).
        const auto find = [&](const char* text) -> const Spot* {
            for (const Spot& s : spots)
                if (!s.scrolls && s.text == QString::fromUtf8(text))
                    return &s;
            return nullptr;
        };
        for (const auto& row : rows) {
            if (code != row.form || done.count(row.form + std::string(row.text)))
                continue;
            done.insert(row.form + std::string(row.text));
            const Spot* a = find(row.text);
            const Spot* b = find(row.other);
            if (!a || !b) {
                ADD_FAILURE() << key << " does not show both \"" << row.text << "\" and \"" << row.other << "\"";
                continue;
            }
            // Where the ink of each stands in its room.
            const auto ink = [](const Spot& s) {
                const QFontMetrics fm(s.font);
                return QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(s.align),
                                           QSize(fm.horizontalAdvance(s.text), fm.height()).boundedTo(s.room.size()),
                                           s.room);
            };
            const QRect ra = ink(*a), rb = ink(*b);
            const std::string where = key + " \"" + row.text + "\" at " + std::to_string(ra.x()) + "," +
                                      std::to_string(ra.y()) + ", \"" + row.other + "\" at " +
                                      std::to_string(rb.x()) + "," + std::to_string(rb.y());
            switch (row.stands) {
            case Stands::LeftOf:
                EXPECT_LE(ra.right(), rb.left()) << where;
                EXPECT_LT(std::abs(ra.center().y() - rb.center().y()), ra.height()) << where << ": one line";
                break;
            case Stands::Over:
                EXPECT_LE(ra.bottom(), rb.top() + 1) << where;
                EXPECT_TRUE(ra.left() < rb.right() && rb.left() < ra.right()) << where << ": one column";
                break;
            case Stands::RaisedAfter:
                EXPECT_GE(rb.left(), ra.right() - 1) << where;
                EXPECT_LT(rb.center().y(), ra.center().y() - 1) << where << ": raised";
                EXPECT_LT(QFontInfo(b->font).pixelSize(), QFontInfo(a->font).pixelSize()) << where << ": smaller";
                break;
            }
        }
    }
    for (const auto& row : rows)
        EXPECT_TRUE(done.count(row.form + std::string(row.text))) << row.form << " was not opened";
}

// The head cells of the printed documents: white text on the blue cell,
// also inside the frames that only show the job's and the company's data.
TEST_F(FormCaptions, DocumentHeadCellsAreWhiteOnBlue)
{
    newJobWith(QStringLiteral("色確認工事"), {"B010", "B020", "B040", "B120"});
    const Shown cells[] = {
        {"B010", "提 出 日"}, {"B010", "発　注　者"}, {"B010", "商号又は名称"},
        {"B010", "３　請負代金額"}, {"B010", "４　現場配置技術者の種類"},
        {"B020", "発注者職名"}, {"B020", "所　在　地"}, {"B020", "４　工　　　期"},
        {"B040", "提 出 日"}, {"B040", "工 事 名 称"}, {"B040", "契　　約"},
        {"B040", "施工に必要な許可業種"}, {"B040", "元請契約"},
        {"B120", "代表者氏名"}, {"B120", "変更事項"}, {"B120", "１　工　事　名"},
    };
    const QColor blue(58, 110, 165);
    for (const std::string& key : chosen) {
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr) << key;
        QApplication::processEvents();
        const std::string code = form->objectName().mid(3).toStdString();
        const QImage shot = form->grab().toImage();
        const std::vector<Spot> spots = spotsOf(*form);
        for (const Shown& c : cells) {
            if (code != c.form)
                continue;
            const Spot* spot = nullptr;
            for (const Spot& s : spots)
                if (names(s.text, QString::fromUtf8(c.text)))
                    spot = &s;
            ASSERT_NE(spot, nullptr) << c.form << " \"" << c.text << "\"";
            const QRect cell = onForm(*spot->widget, *form, spot->widget->rect());
            int ground = 0, white = 0, other = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QColor p = shot.pixelColor(x, y);
                    if (p == blue)
                        ++ground;
                    else if (qGray(p.rgb()) > 200 && p.blue() > 200)
                        ++white;
                    else
                        ++other;
                }
            const int all = cell.width() * cell.height();
            EXPECT_GT(ground, all / 2) << c.form << " \"" << c.text << "\" is not on blue";
            EXPECT_GT(white, all / 50) << c.form << " \"" << c.text << "\" shows no white text";
        }
    }
}

// The relative luminance of a colour, as contrast ratios are reckoned.
double luminance(QRgb c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

// The contrast of the strongest ink against the ground (the commonest
// colour) in `rect` of `shot`; 1 when nothing is drawn.
double inkContrast(const QImage& shot, const QRect& rect)
{
    std::map<QRgb, int> colours;
    const QRect r = rect.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++colours[shot.pixel(x, y) | 0xff000000u];
    QRgb ground = 0;
    int most = 0;
    for (const auto& [c, n] : colours)
        if (n > most)
            ground = c, most = n;
    const double lg = luminance(ground);
    double best = 1;
    for (const auto& [c, n] : colours) {
        const double l = luminance(c);
        best = std::max(best, (std::max(l, lg) + 0.05) / (std::min(l, lg) + 0.05));
    }
    return best;
}

// Every caption inside a frame that only shows master data (a disabled
// frame) stands out from its ground at least 4.5:1 on the form's pixels,
// as legibly as the captions of the frames the user types in.
TEST_F(FormCaptions, CaptionsOfShownOnlyFramesAreLegible)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("対比事業"),
                                 QStringLiteral("対比確認工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_FALSE(chosen.empty());
    int frames = 0;
    for (const std::string& key : chosen) {
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr) << key;
        QApplication::processEvents();
        const QImage shot = form->grab().toImage();
        for (QGroupBox* frame : form->findChildren<QGroupBox*>()) {
            if (frame->isEnabled() || !frame->isVisibleTo(form) || !form->isEnabled())
                continue;
            ++frames;
            for (QLabel* l : frame->findChildren<QLabel*>()) {
                if (!l->isVisibleTo(form) || l->text().trimmed().isEmpty() || !l->pixmap().isNull())
                    continue;
                const QRect r(l->mapTo(form, QPoint(0, 0)), l->size());
                EXPECT_GE(inkContrast(shot, r), 4.5)
                    << key << " " << frame->objectName().toStdString() << "/"
                    << l->objectName().toStdString() << " \"" << l->text().toStdString() << "\"";
            }
        }
    }
    EXPECT_GT(frames, 10) << "the job's forms show their shown-only frames";
}

// The haulage quantity typed as a user does, shown with its thousands
// separators and three decimals once the cursor leaves it.
TEST_F(FormCaptions, HaulageQuantityShowsThousandsSeparators)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("見出事業"),
                                 QStringLiteral("搬出確認工事"),
                                 [](const std::string& k) { return k.rfind("B080", 0) == 0; },
                                 chosen);
    ASSERT_FALSE(chosen.empty());
    programtest::clickNode(*window, *chosen.begin());
    QWidget* form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    auto* box = form->findChild<input::NumberBox*>(QStringLiteral("numRyou"));
    ASSERT_NE(box, nullptr);
    window->activateWindow();
    box->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("12345.5"));
    // Enter leaves the box for the next field.
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(box->hasFocus());
    EXPECT_EQ(box->text(), QStringLiteral("12,345.500"));
}
