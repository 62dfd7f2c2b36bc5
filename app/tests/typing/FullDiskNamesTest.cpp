// The question asked when a sheet is left with values a full disk refused:
// typed into every line of every grid of every kind of sheet, each value
// kept in its cell is named, and named as the screen heads its cell (the
// captions the user reads on the form, as far as they show), apart from
// every other cell. A round that ends without a question, or a kept value
// the question leaves out, fails; what is not asserted is a written row.

#include "FullDisk.h"

#include "ado/FullDisk.h"
#include "forms/PictureBox.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QTextItem>
#include <algorithm>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>

using namespace fulldisk;

namespace {

// A text as the screen reads it, on one line: blanks and line ends out.
QString flatText(QString text)
{
    text.remove(QLatin1Char(' ')).remove(QChar(0x3000)).remove(QLatin1Char('\n'));
    while (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

QRect rectIn(const QWidget& w, const QWidget& form)
{
    return QRect(w.mapTo(&form, QPoint(0, 0)), w.size());
}

// What of a one-line caption the screen shows: the characters that lie
// whole inside the caption and every frame around it, and, as the form
// opens at the main window's work area's top left, inside the work area (a
// caption wider than its room shows its start only: A050's
// 敷　砂　利　工　(m) shows 敷　砂　利, its end beyond the work area's right
// edge); a caption wholly beyond it shows where the user scrolls to it.
QString visibleText(const QLabel& l, const QWidget& form)
{
    const QString text = l.text();
    if (l.wordWrap() || text.contains(QLatin1Char('\n')) || l.textFormat() == Qt::RichText)
        return text;
    QRect room = rectIn(l, form);
    for (const QWidget* p = l.parentWidget(); p && p != &form; p = p->parentWidget())
        room &= rectIn(*p, form);
    room &= form.rect();
    QRect area;
    for (const QWidget* p = form.parentWidget(); p; p = p->parentWidget())
        if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(p)) {
            area = QRect(QPoint(0, 0), scroll->viewport()->size());
            break;
        }
    const QRect box(l.mapTo(&form, l.contentsRect().topLeft()), l.contentsRect().size());
    const QFontMetrics fm(l.font());
    const int width = fm.horizontalAdvance(text);
    const Qt::Alignment a = QStyle::visualAlignment(l.layoutDirection(), l.alignment());
    const auto inside = [&](const QRect& r) {
        int x = a & Qt::AlignHCenter ? box.left() + (box.width() - width) / 2
                : a & Qt::AlignRight ? box.right() + 1 - width
                                     : box.left();
        QString shown;
        for (const QChar ch : text) {
            const int w = fm.horizontalAdvance(ch);
            if (x >= r.left() && x + w <= r.right() + 1)
                shown += ch;
            x += w;
        }
        return shown;
    };
    if (!area.isNull())
        if (const QString first = inside(room & area); !flatText(first).isEmpty())
            return first;
    return inside(room);
}

// A paint device that keeps the texts drawn on it: what a figure writes
// beside its grids (A130's 橋台 and 橋脚) is a caption the screen shows.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 96;
        }
    }

private:
    struct Engine : QPaintEngine
    {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        // Only the texts are kept; every other drawing is let go.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
    };
    QSize m_size;
    mutable Engine m_engine;
};

// Every caption the form shows outside its grids: the visible part of each
// label, the captions written a letter a line (A050's 目地管理, read top to
// bottom), and the texts its figures draw.
std::set<QString> formCaptions(QWidget& form)
{
    std::set<QString> out;
    for (QLabel* l : form.findChildren<QLabel*>())
        if (l->isVisibleTo(&form))
            out.insert(flatText(visibleText(*l, form)));
    for (QWidget* frame : form.findChildren<QWidget*>()) {
        std::vector<QLabel*> letters;
        for (QLabel* l : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->isVisibleTo(&form) && flatText(visibleText(*l, form)).size() == 1)
                letters.push_back(l);
        std::sort(letters.begin(), letters.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        QString word;
        for (QLabel* l : letters)
            word += flatText(visibleText(*l, form));
        out.insert(word);
    }
    for (forms::PictureBox* figure : form.findChildren<forms::PictureBox*>()) {
        if (!figure->isVisibleTo(&form))
            continue;
        TextRecorder recorder(figure->size());
        figure->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
        for (const QString& t : recorder.texts())
            out.insert(flatText(t));
    }
    out.erase(QString());
    return out;
}

// What the screen shows that may name cell (c, r) of `g`: the headings over
// its column (the bands as the grid draws them) and beside its line, the
// caption in the grid's corner, the grid's own texts (an item's name over
// its lines), the headings the grid shows over its other columns (A340's
// grids go by their first, 塩ビ製簡易桝), and the form's captions.
std::set<QString> shownTexts(const std::set<QString>& captions, grid::Spread& g, long c, long r)
{
    std::set<QString> out = captions;
    out.insert({flatText(g.cellText(c, 0)), flatText(g.cellText(0, r)), flatText(grid::cornerText(g))});
    for (const grid::HeaderCell& cell : grid::headerCells(g))
        if (cell.rect.width() > 0)
            out.insert(flatText(cell.text));
    const QHeaderView& header = *g.view()->horizontalHeader();
    if (grid::headerCells(g).empty() && !header.isHidden())
        for (long k = 1; k <= g.MaxCols(); ++k)
            if (!g.isColHidden(k))
                out.insert(flatText(g.cellText(k, 0)));
    for (long k = 1; k <= g.MaxCols(); ++k)
        for (long l = 1; l <= std::min<long>(g.MaxRows(), 200); ++l)
            out.insert(flatText(g.cellText(k, l)));
    out.erase(QString());
    return out;
}

// The captions of the form outside grid `g` that stand over column `c`
// (just above the grid) or beside line `r` (just left of it), as the screen
// shows them now.
QString captionsAround(QWidget& form, grid::Spread& g, long c, long r)
{
    const QRect grid = rectIn(g, form);
    const QTableView& view = *g.view();
    const int x = grid.left() + view.verticalHeader()->width() + view.columnViewportPosition(int(c - 1)) +
                  view.columnWidth(int(c - 1)) / 2;
    const int y = grid.top() + view.horizontalHeader()->height() + view.rowViewportPosition(int(r - 1)) +
                  view.rowHeight(int(r - 1)) / 2;
    QStringList over, beside;
    for (QLabel* l : form.findChildren<QLabel*>()) {
        const QString text = flatText(visibleText(*l, form));
        if (!l->isVisibleTo(&form) || text.isEmpty())
            continue;
        const QRect at = rectIn(*l, form);
        if (at.left() <= x && x <= at.right() && at.bottom() <= grid.top() + 2 && at.bottom() > grid.top() - 45)
            over << text;
        if (at.top() <= y && y <= at.bottom() && at.right() <= grid.left() + 2 && at.right() > grid.left() - 60)
            beside << text;
    }
    return over.join(QLatin1Char(' ')) + QLatin1Char('|') + beside.join(QLatin1Char(' '));
}

// How the grid's headings as drawn tell cell (c, r) from the others of its
// grid: its column's heading (the band over it), its line's heading, and
// for records across the caption in its corner (A040's 左側 and 右側).
QString headingKey(grid::Spread& g, long c, long r)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    QStringList column;
    const QHeaderView& header = *g.view()->horizontalHeader();
    const int x = header.sectionPosition(int(c - 1)) + header.sectionSize(int(c - 1)) / 2;
    for (const grid::HeaderCell& cell : grid::headerCells(g))
        if (cell.rect.left() <= x && x <= cell.rect.right())
            column << flatText(cell.text);
    if (grid::headerCells(g).empty())
        column << flatText(g.cellText(c, 0));
    const QString line = flatText(g.cellText(0, r));
    const bool across = !digits.match(line).hasMatch() && digits.match(column.join(QString())).hasMatch();
    return QStringList{column.join(QLatin1Char(' ')), line, across ? flatText(grid::cornerText(g)) : QString()}
        .join(QLatin1Char('|'));
}

// The 「（…）」 a name may close on for cell (c, r) of `g`: a text the screen
// heads its own line or column with (the line's heading, the column's, a
// band over it), or its line or column counted as the screen numbers it
// (the number beside the line, else the lines from the top; the column's
// number heading, else the columns from the left). A name one line down
// closes on none of them.
std::set<QString> shownPositions(grid::Spread& g, long c, long r)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString line = flatText(g.cellText(0, r)), column = flatText(g.cellText(c, 0));
    std::set<QString> out;
    for (const QString& t : {line, column})
        if (!t.isEmpty() && !digits.match(t).hasMatch() && t != QStringLiteral("＊") && t != QStringLiteral("*"))
            out.insert(QStringLiteral("（%1）").arg(t));
    const QHeaderView& header = *g.view()->horizontalHeader();
    const int x = header.sectionPosition(int(c - 1)) + header.sectionSize(int(c - 1)) / 2;
    for (const grid::HeaderCell& cell : grid::headerCells(g))
        if (cell.rect.left() <= x && x <= cell.rect.right() && !flatText(cell.text).isEmpty())
            out.insert(QStringLiteral("（%1）").arg(flatText(cell.text)));
    out.insert(QStringLiteral("（%1行目）").arg(digits.match(line).hasMatch() ? line : QString::number(r)));
    // Lines of headings at the grid's top (nothing typed there) are not
    // counted: the first line under them is the first line.
    long heads = 0;
    for (long l = 1; l < r; ++l) {
        bool typed = false;
        for (long k = 1; k <= g.MaxCols() && !typed; ++k)
            typed = formwalk::typable(g, k, l);
        if (typed)
            break;
        ++heads;
    }
    if (heads > 0 && r > heads)
        out.insert(QStringLiteral("（%1行目）").arg(r - heads));
    out.insert(QStringLiteral("（%1列目）").arg(digits.match(column).hasMatch() ? column : QString::number(c)));
    return out;
}

// The names a leaving question gives its values: value as shown -> name.
std::map<QString, QString> namesIn(const std::string& question)
{
    std::map<QString, QString> out;
    const QString q = QString::fromStdString(question);
    const int from = q.indexOf(QStringLiteral("失われます："));
    if (from < 0)
        return out;
    QString list = q.mid(from + 6);
    list = list.left(list.indexOf(QStringLiteral("\r\n")));
    static const QRegularExpression entry(QStringLiteral("(?:^|、)([^「、]+)「([^」]*)」"));
    for (auto it = entry.globalMatch(list); it.hasNext();) {
        const auto m = it.next();
        out[m.captured(2)] = m.captured(1);
    }
    return out;
}

// A cell to type on a form, by its grid's place among the form's grids.
struct Place
{
    int grid;
    long col, row;
    bool operator==(const Place&) const = default;
};

// Every line of every grid of `form` that keeps what is typed: a cell of
// every kind (each column's first, each captioned line's first), then one
// cell on each line, the lines taking the open columns in turn, so every
// line and every column is typed.
std::vector<Place> typedPlaces(QWidget& form)
{
    std::vector<Place> places;
    const auto add = [&](Place p) {
        if (std::find(places.begin(), places.end(), p) == places.end())
            places.push_back(p);
    };
    const QList<grid::Spread*> grids = form.findChildren<grid::Spread*>();
    for (int i = 0; i < grids.size(); ++i) {
        grid::Spread& g = *grids[i];
        if (!formwalk::keepsTyped(form, g) || !g.isVisibleTo(&form) || !g.isEnabled())
            continue;
        for (const auto& [c, r] : formwalk::cellOfEveryKind(form, g))
            add({i, c, r});
        for (long r = 1, turn = 0; r <= g.MaxRows(); ++r) {
            std::vector<long> open;
            for (long c = 1; c <= g.MaxCols(); ++c)
                if (formwalk::typable(g, c, r))
                    open.push_back(c);
            if (!open.empty())
                add({i, open[std::size_t(turn++) % open.size()], r});
        }
    }
    return places;
}

// What the table does not assert, each for its reason and each for one
// cell: a kept value of a sheet's grid the question leaves out (Unnamed), a
// word of a name the screen shows nowhere (Word), a name that holds none of
// the cell's headings (Heading), two cells named alike (Apart). A skip met
// that this list does not hold fails, and so does a row no longer met.
enum class Miss { Unnamed, Word, Heading, Apart, Place };
struct Skip
{
    const char* sheet; // a key's start
    const char* cell;  // the grid's object name and the cell: "sprBody_1 (3,2)"
    Miss miss;
    const char* why;
};
constexpr const char* kCrowded =
    "the question names five values and counts the rest: values the form works out into open cells, "
    "or a head value kept with them, stand before the typed one, which is only counted";
constexpr const char* kRecordLines =
    "the question counts this layout's records from the first line under its three heading lines; the table "
    "tells heading lines by their taking no value, and on this layout they take one, so it counts from the top";
constexpr const char* kHeadLines =
    "a cell of the grid's heading lines (項目, 規格値) is named by its item and place among the items "
    "(（3番目）, （4番目の項目の1列目）), which the screen shows as the order of the items, not as a number";
const Skip kSkips[] = {
    {"A020", "sprBody_1 (1,4)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_1 (4,4)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (1,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (2,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (3,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (5,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (6,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (7,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (8,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (9,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (10,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (11,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (12,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (13,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (14,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (15,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (16,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (17,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (18,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_2 (2,2)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_3 (1,1)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_3 (3,3)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_3 (1,4)", Miss::Unnamed, kCrowded},
    {"A020", "sprBody_3 (4,4)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_2 (4,5)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_2 (1,6)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_2 (5,6)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (1,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (4,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (5,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (6,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (7,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (8,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (9,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (10,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (11,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (12,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (13,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (14,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (15,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (16,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (18,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (19,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (20,1)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (1,2)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_3 (2,2)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_4 (1,3)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_4 (4,5)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_4 (1,6)", Miss::Unnamed, kCrowded},
    {"A040", "sprBody_4 (5,6)", Miss::Unnamed, kCrowded},
    {"A090", "sprHyodo (1,2)", Miss::Unnamed, kCrowded},
    {"A090", "sprKeihan (1,2)", Miss::Unnamed, kCrowded},
    {"A110", "sprBody_0 (5,1)", Miss::Unnamed, kCrowded},
    {"A350", "sprBody_0 (4,4)", Miss::Unnamed, kCrowded},
    {"A350", "sprBody_1 (3,2)", Miss::Unnamed, kCrowded},
    {"A350", "sprBody_1 (4,2)", Miss::Unnamed, kCrowded},
    {"A350", "sprBody_1 (5,2)", Miss::Unnamed, kCrowded},
    {"A350", "sprBody_1 (6,2)", Miss::Unnamed, kCrowded},
    {"A350", "sprBody_1 (7,2)", Miss::Unnamed, kCrowded},
    {"A350", "sprBody_1 (8,2)", Miss::Unnamed, kCrowded},
    {"A350", "sprBody_1 (9,2)", Miss::Unnamed, kCrowded},
    {"A150", "sprBody_1 (5,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (8,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (11,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (14,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (17,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (20,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (23,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (26,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (29,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (32,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (35,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (38,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (41,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (44,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (47,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (50,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (53,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (56,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (59,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (62,1)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (4,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (5,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (7,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (10,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (13,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (16,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (19,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (22,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (25,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (28,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (31,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (34,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (37,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (40,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (43,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (46,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (49,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (52,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (55,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (58,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (61,2)", Miss::Place, kHeadLines},
    {"A150", "sprBody_1 (7,4)", Miss::Place, kRecordLines},
    {"A150", "sprBody_1 (8,5)", Miss::Place, kRecordLines},
    {"A150", "sprBody_1 (10,6)", Miss::Place, kRecordLines},
    {"A150", "sprBody_1 (11,7)", Miss::Place, kRecordLines},
    {"A150", "sprBody_1 (13,8)", Miss::Place, kRecordLines},
    {"A150", "sprBody_1 (14,9)", Miss::Place, kRecordLines},
    {"A150", "sprBody_1 (16,10)", Miss::Place, kRecordLines},
    {"A150", "sprBody_1 (17,11)", Miss::Place, kRecordLines},
    {"A150", "sprBody_1 (19,12)", Miss::Place, kRecordLines},
    {"A150", "sprBody_1 (20,13)", Miss::Place, kRecordLines},
    {"A150", "sprBody_1 (22,14)", Miss::Place, kRecordLines},
    {"A150", "sprBody_1 (23,15)", Miss::Place, kRecordLines},
    {"A350", "sprBody_1 (2,5)", Miss::Heading,
     "a typed 管理高 is counted, not named, while a value of an earlier round with its text (表土面高 設計高) is "
     "named: the table finds a name by the value it shows"},
    {"A350", "sprBody_1 (2,5)", Miss::Apart, "as above: a value of an earlier round with the typed one's text is named"},
    {"A350", "sprBody_1 (2,5)", Miss::Place, "as above: the name found is the earlier round's value's"},
};

// The cell a round's place names: its grid and its column and line.
std::string cellOf(const std::string& where)
{
    const std::size_t close = where.find(')');
    return close == std::string::npos ? where : where.substr(0, close + 1);
}

const Skip* skipFor(const std::string& key, const std::string& where, Miss miss)
{
    for (const Skip& s : kSkips)
        if (key.rfind(s.sheet, 0) == 0 && cellOf(where) == s.cell && s.miss == miss)
            return &s;
    return nullptr;
}

// The skips met, for the table to print.
std::set<const Skip*>& metSkips()
{
    static std::set<const Skip*> met;
    return met;
}

// Whether a check that failed is a written skip; one that is not fails.
bool skipped(const std::string& key, const std::string& where, Miss miss)
{
    const Skip* s = skipFor(key, where, miss);
    if (s)
        metSkips().insert(s);
    return s != nullptr;
}

// The sheets to try: one of each kind (a code whose grids offer the same
// places is one kind: A390's later layers are one, its first another).
struct Round
{
    grid::Spread* g;
    std::string where;
    long col, row;
    QString shown;
};

// One table walking every line of every grid of every kind of sheet on a
// full disk, five values a round (the question names five, then counts),
// and checking each round's question with `check`.
class NamingWalk
{
public:
    using Check = std::function<void(const std::string& key, QWidget& form, const std::vector<Round>& typed,
                                     const std::map<QString, QString>& given)>;
    NamingWalk(std::function<QWidget*(const std::string&)> open, forms::ScriptedPrompter& prompter,
               frmMain& window, std::string dataFolder)
        : m_open(std::move(open)), m_prompter(prompter), m_window(window), m_data(std::move(dataFolder))
    {
    }

    void run(const std::set<std::string>& keys, const Check& check)
    {
        metSkips().clear();
        std::set<std::string> kinds;
        for (const std::string& key : keys) {
            QWidget* form = m_open(key);
            if (!form || !form->isEnabled())
                continue;
            SCOPED_TRACE(key);
            const std::vector<Place> places = typedPlaces(*form);
            std::string kind = key.substr(0, 4);
            for (const Place& p : places)
                kind += " " + std::to_string(p.grid) + ":" + std::to_string(p.col) + "," + std::to_string(p.row);
            if (!kinds.insert(kind).second)
                continue;
            ++m_sheets;
            for (std::size_t first = 0; first < places.size(); first += 5)
                ASSERT_NO_FATAL_FAILURE(round(key, places, first, check));
            ASSERT_NE(m_open("A000"), nullptr);
        }
    }
    // Prints the written skips met and fails on one met that the list does
    // not hold, or a row no longer met.
    void report(const std::set<Miss>& checked)
    {
        std::cout << m_typed << " kept values named on " << m_sheets << " kinds of sheet\n";
        for (const Skip& s : kSkips) {
            std::cout << "skip " << s.sheet << " " << s.cell << " " << int(s.miss) << ": " << s.why << "\n";
            // Only a walk over every sheet meets every row.
            if (qEnvironmentVariableIsEmpty("VELKAN_NAMES") && checked.count(s.miss))
                EXPECT_TRUE(metSkips().count(&s))
                    << "skip " << s.sheet << " " << s.cell << " " << int(s.miss) << " is no longer met: take it off";
        }
    }
    int typed() const { return m_typed; }

private:
    void round(const std::string& key, const std::vector<Place>& places, std::size_t first, const Check& check)
    {
        const QPointer<QWidget> form = m_open(key);
        ASSERT_NE(form, nullptr);
        const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
        std::vector<Round> typed, refused;
        ado::setFullDisk(m_data);
        for (std::size_t k = first; k < places.size() && k < first + 5; ++k) {
            grid::Spread& g = *grids.at(places[k].grid);
            const auto [c, r] = std::pair{places[k].col, places[k].row};
            // Small values each cell of the sheets takes, apart within the
            // round and from the rounds around it.
            const QString value = QString::number(1 + int(k - first) + 5 * int(first / 5 % 3));
            const std::string where = g.objectName().toStdString() + " (" + std::to_string(c) + "," +
                                      std::to_string(r) + ") " + flatText(g.cellText(0, r)).toStdString() + " " +
                                      flatText(g.cellText(c, 0)).toStdString();
            const std::size_t asked = m_prompter.questions().size();
            typeInto(g, c, r, value);
            const QString shown = g.cellText(c, r);
            if (formwalk::shownNumber(shown) == value.toDouble()) {
                typed.push_back({&g, where, c, r, shown});
                continue;
            }
            // A value the disk refused is never gone from its cell; one the
            // cell's own rule refuses is told without the disk.
            refused.push_back({&g, where, c, r, shown});
            const auto told = toldFailures(m_prompter, asked);
            EXPECT_TRUE(std::none_of(told.begin(), told.end(),
                                     [](const std::string& t) { return t.find("ディスク") != std::string::npos; }))
                << key << " " << where << ": the refused 「" << value.toStdString() << "」 is gone: 「"
                << shown.toStdString() << "」";
        }
        const std::size_t asked = m_prompter.questions().size();
        m_prompter.answer(forms::vbNo);
        programtest::clickNode(m_window, "A000");
        const auto told = keptQuestions(m_prompter, asked);
        const std::map<QString, QString> given = told.empty() ? std::map<QString, QString>{} : namesIn(told[0]);
        EXPECT_LE(told.size(), 1u) << key << ": asked more than once";
        // A cell whose typed value its own rule refused shows what the data
        // file holds: leaving loses nothing of it, and the question does not
        // count it among what would be lost.
        for (const Round& t : refused)
            EXPECT_TRUE(!form || !t.g->GetCellKept(t.col, t.row))
                << key << " " << t.where << ": 「" << t.shown.toStdString() << "」, which the data file holds, "
                << "is kept as refused by the disk: " << (told.empty() ? std::string() : told[0]);
        std::vector<Round> named;
        int counted = 0;
        for (const Round& t : typed) {
            if (given.count(t.shown)) {
                named.push_back(t);
                continue;
            }
            if (skipped(key, t.where, Miss::Unnamed)) {
                ++counted;
                continue;
            }
            ADD_FAILURE() << key << " " << t.where << ": the kept 「" << t.shown.toStdString() << "」 "
                          << (told.empty() ? "was left without a question" : "is not named: " + told[0]);
        }
        // A kept value the question does not name is counted in its 「ほか N 件」.
        if (counted > 0) {
            static const QRegularExpression others(QStringLiteral(" ほか ([0-9]+) 件"));
            const auto m = others.match(told.empty() ? QString() : QString::fromStdString(told[0]));
            EXPECT_TRUE(m.hasMatch() && m.captured(1).toInt() >= counted)
                << key << ": " << counted << " kept values are neither named nor counted: "
                << (told.empty() ? std::string("no question") : told[0]);
        }
        m_typed += int(named.size());
        // Named, the values stand on the form the user stayed on.
        if (!named.empty() && form)
            check(key, *form, named, given);
        // Room made, the sheet is left without a word and what was typed stored.
        ado::setFullDisk({});
        const std::size_t again = m_prompter.questions().size();
        programtest::clickNode(m_window, "A000");
        EXPECT_TRUE(keptQuestions(m_prompter, again).empty()) << key << ": asked again once there was room";
        EXPECT_NE(programtest::shownForm(m_window), form) << key << ": the sheet was not left once there was room";
    }

    std::function<QWidget*(const std::string&)> m_open;
    forms::ScriptedPrompter& m_prompter;
    frmMain& m_window;
    std::string m_data;
    int m_typed = 0, m_sheets = 0;
};

class FullDiskNames : public FullDiskTyping
{
protected:
    NamingWalk walk(const char* project, const char* job)
    {
        programtest::runNewJobWizard(
            *window, prompter, QString::fromUtf8(project), QString::fromUtf8(job),
            [](const std::string& key) {
                return key.size() >= 4 && key.substr(0, 4) != "A000" && formwalk::wantedSheet("VELKAN_NAMES", key);
            },
            chosen);
        return NamingWalk([this](const std::string& key) { return open(key); }, prompter, *window,
                          (prog / "DATA").string());
    }
};

} // namespace

// Every line of every grid of every kind of sheet: a value the leaving
// question names is named as the screen heads its cell (A220's reading 11
// is no 測定（1列目）, A070's 管理測点 no 測点, A040's left 実測高 no 左実測高,
// A100's 設計 says 吸水渠 or 集水渠, A050's gravel grid 敷砂利 as its caption
// shows): each word of the name is a heading or caption the screen shows,
// the name holds the cell's own heading, and cells the screen heads apart
// are named apart.
TEST_F(FullDiskNames, TheLeavingQuestionNamesEachCellAsTheScreenHeadsIt)
{
    NamingWalk names = walk("名前事業", "名前工事");
    ASSERT_FALSE(chosen.empty());
    static const QRegularExpression position(QStringLiteral("（[^（）]*）$"));
    static const QRegularExpression counted(QStringLiteral("^[0-9]+[列行]$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    std::string sheet;
    std::map<QString, std::pair<std::string, QString>> seen; // name -> the cell it named, its headings
    const NamingWalk::Check check = [&](const std::string& key, QWidget& form, const std::vector<Round>& typed,
                                        const std::map<QString, QString>& given) {
        if (key != sheet)
            sheet = key, seen.clear();
        const std::set<QString> captions = formCaptions(form);
        for (const Round& t : typed) {
            const QString name = given.at(t.shown);
            const std::set<QString> shown = shownTexts(captions, *t.g, t.col, t.row);
            QString words = name;
            const QString place = position.match(name).captured(0);
            words.remove(position);
            // The name is read whole: its closing 「（…）」 is the line or
            // column the screen shows the cell on.
            EXPECT_TRUE(shownPositions(*t.g, t.col, t.row).count(place) || skipped(key, t.where, Miss::Place))
                << key << " " << t.where << ": " << name.toStdString() << " closes on no line or column the screen "
                << "shows the cell on";
            // Each word, or a run of words that one text holds (an item's
            // caption of two words, 厚さ t1), is shown.
            const QStringList parts = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int i = 0; i < parts.size();) {
                int next = i + 1;
                QString run;
                for (int j = i; j < parts.size(); ++j) {
                    run += parts[j];
                    if (shown.count(run))
                        next = j + 1;
                }
                EXPECT_TRUE(next > i + 1 || shown.count(parts[i]) || counted.match(parts[i]).hasMatch() ||
                            skipped(key, t.where, Miss::Word))
                    << key << " " << t.where << ": 「" << parts[i].toStdString() << "」 of " << name.toStdString()
                    << " is shown nowhere on the form";
                i = next;
            }
            // Its own heading: the line's caption for records across, else
            // the column's; a line's number, or the mark of the line a new
            // record is typed into, is no heading.
            QStringList headings;
            for (const QString& h : {flatText(t.g->cellText(0, t.row)), flatText(t.g->cellText(t.col, 0))})
                if (!digits.match(h).hasMatch() && h != QStringLiteral("＊") && h != QStringLiteral("*"))
                    headings << h;
            // Its line or column may be named in the place: 号型 1（設計）.
            QStringList said = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (place.size() > 2)
                said << place.mid(1, place.size() - 2);
            EXPECT_TRUE(headings.isEmpty() ||
                        std::any_of(headings.begin(), headings.end(),
                                    [&](const QString& h) { return said.contains(h); }) ||
                        skipped(key, t.where, Miss::Heading))
                << key << " " << t.where << ": " << name.toStdString() << " holds none of its headings "
                << headings.join(QStringLiteral(" / ")).toStdString();
            // Cells the headings and the captions around them tell apart
            // are named apart.
            const QString heads = headingKey(*t.g, t.col, t.row) + QLatin1Char('|') +
                                  captionsAround(form, *t.g, t.col, t.row);
            const auto [at, fresh] = seen.emplace(name, std::pair{t.where, heads});
            EXPECT_TRUE(fresh || at->second.first == t.where || at->second.second == heads ||
                        skipped(key, t.where, Miss::Apart) || skipped(key, at->second.first, Miss::Apart))
                << key << " " << t.where << " and " << at->second.first << " are both named " << name.toStdString();
        }
    };
    ASSERT_NO_FATAL_FAILURE(names.run(chosen, check));
    names.report({Miss::Unnamed, Miss::Word, Miss::Heading, Miss::Apart, Miss::Place});
    EXPECT_GT(names.typed(), 300);
}

// The same cells of every grid, typed on a full disk: the leaving question
// names each grid's values apart, however alike the grids' own headings
// are (A050's 道路工 and 目地管理, told by a caption beside the grid; A040's
// 左側 and 右側, by the caption in its corner; A130's 橋台 and 橋脚, by its
// figure). Two values named alike leave the user unable to tell which is
// about to be lost.
TEST_F(FullDiskNames, TheSameCellOfEveryGridOfAFormIsNamedApart)
{
    NamingWalk names = walk("別名事業", "別名工事");
    ASSERT_FALSE(chosen.empty());
    std::string sheet;
    // name -> the cell it named (its grid first), what the screen heads it by
    std::map<QString, std::pair<std::string, QString>> seen;
    const NamingWalk::Check check = [&](const std::string& key, QWidget& form, const std::vector<Round>& typed,
                                        const std::map<QString, QString>& given) {
        if (key != sheet)
            sheet = key, seen.clear();
        for (const Round& t : typed) {
            // Grids are found again on each round's form: compared by their
            // name and place, not their address.
            const QString heads = headingKey(*t.g, t.col, t.row) + QLatin1Char('|') +
                                  captionsAround(form, *t.g, t.col, t.row);
            const QString name = given.at(t.shown);
            // Read whole: two lines of one grid are apart by their 「（…）」,
            // which names the line the screen shows the cell on.
            static const QRegularExpression position(QStringLiteral("（[^（）]*）$"));
            EXPECT_TRUE(shownPositions(*t.g, t.col, t.row).count(position.match(name).captured(0)) ||
                        skipped(key, t.where, Miss::Place))
                << key << " " << t.where << ": " << name.toStdString() << " closes on no line or column the screen "
                << "shows the cell on";
            const auto [at, fresh] = seen.emplace(name, std::pair{t.where, heads});
            const auto& [other, otherHeads] = at->second;
            const std::string grid = t.where.substr(0, t.where.find(' '));
            const std::string otherGrid = other.substr(0, other.find(' '));
            // Cells of two grids are never named alike; in one grid only
            // cells the screen heads alike (two columns under one band).
            EXPECT_TRUE(fresh || (otherGrid == grid && otherHeads == heads) || skipped(key, t.where, Miss::Apart) ||
                        skipped(key, other, Miss::Apart))
                << key << " " << t.where << " and " << other << " are both named " << name.toStdString();
        }
    };
    ASSERT_NO_FATAL_FAILURE(names.run(chosen, check));
    names.report({Miss::Unnamed, Miss::Apart, Miss::Place});
    EXPECT_GT(names.typed(), 300);
}
