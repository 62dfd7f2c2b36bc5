#pragma once

// What a form shows the user, measured at its designed size: every label,
// caption, button, box, grid heading and grid value is drawn whole in its
// rectangle at its font, no two visible controls cover each other, and no
// control reaches outside its parent (the form's designed area for the
// form's own controls). Each finding is one line naming the control and
// what is wrong; the callers hold the places their layout makes so.

#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "sheets/family/testing/DrawnTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QToolButton>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace layoutcheck {

// Pixels a text may exceed its room by before it counts as cut (rounding
// of the font's advances), and pixels two controls may share (a common
// border line).
constexpr int Slack = 1;
constexpr int Shared = 2;

struct Finding
{
    std::string control; // the control's path from the form, e.g. fraHead/lblTitle
    std::string what;    // what is wrong, in the check's own words
    std::string line() const { return control + ": " + what; }
};

inline std::string nameOf(const QWidget& w)
{
    if (!w.objectName().isEmpty())
        return w.objectName().toStdString();
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(&w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(&w))
        text = b->text();
    std::string n = w.metaObject()->className();
    if (!text.isEmpty())
        n += "\"" + text.left(12).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() + "\"";
    return n;
}

inline std::string pathOf(const QWidget& w, const QWidget& form)
{
    std::string p = nameOf(w);
    for (const QWidget* x = w.parentWidget(); x && x != &form; x = x->parentWidget())
        if (!x->objectName().isEmpty() && x->objectName() != QLatin1String("qt_scrollarea_viewport"))
            p = x->objectName().toStdString() + "/" + p;
    return p;
}

inline std::string px(int n)
{
    return std::to_string(n) + "px";
}

// A text's lines against a room of w x h pixels: how much too wide and too
// high it is (0 when it fits).
struct Excess
{
    int wide = 0, high = 0;
    bool any() const { return wide > Slack || high > Slack; }
    std::string say(const QString& text) const
    {
        std::string s = "\"" + QString(text).replace(QLatin1Char('\n'), QLatin1String("⏎")).toStdString() + "\"";
        if (wide > Slack)
            s += " is " + px(wide) + " too wide";
        if (high > Slack)
            s += std::string(wide > Slack ? " and " : " is ") + px(high) + " too high";
        return s + " for its room";
    }
};

inline Excess excessOf(const QFontMetrics& fm, const QString& text, int w, int h, bool wrap = false)
{
    Excess e;
    if (text.isEmpty())
        return e;
    if (wrap) {
        const QRect r = fm.boundingRect(QRect(0, 0, std::max(w, 1), 100000),
                                        Qt::TextWordWrap, text);
        // A word wider than the room overflows it even when wrapped.
        e.wide = r.width() - w;
        e.high = r.height() - h;
        return e;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& l : lines)
        widest = std::max(widest, fm.horizontalAdvance(l));
    e.wide = widest - w;
    // The lines' height as they are drawn: each line as high as the faces
    // it uses (a fallback face's line may be lower than the font's).
    e.high = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text).height() - h;
    return e;
}

// A control the check measures as a whole (it does not walk into it).
inline bool isLeaf(const QWidget& w)
{
    return qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
           qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const grid::Spread*>(&w) ||
           (qobject_cast<const QAbstractScrollArea*>(&w) && !qobject_cast<const QScrollArea*>(&w));
}

// A control drawing only a line or an empty box (a shape of the layout):
// it may frame, cross or touch other controls.
inline bool isShape(const QWidget& w)
{
    if (isLeaf(w))
        return false;
    for (QObject* o : w.children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && c->isVisibleTo(&w))
            return false;
    return true;
}

inline bool isLine(const QWidget& w)
{
    auto* f = qobject_cast<const QFrame*>(&w);
    return (f && (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine)) ||
           w.width() <= 2 || w.height() <= 2;
}

class Checker
{
public:
    explicit Checker(const QWidget& form) : m_form(form) {}

    std::vector<Finding> run()
    {
        walk(m_form, m_form.rect());
        return m_findings;
    }

private:
    void add(const QWidget& w, std::string what)
    {
        m_findings.push_back({pathOf(w, m_form), std::move(what)});
    }

    // The controls of `parent`, whose shown area is `area` (its own
    // coordinates).
    void walk(const QWidget& parent, const QRect& area)
    {
        std::vector<const QWidget*> shown;
        for (QObject* o : parent.children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisibleTo(&m_form) || w->width() <= 0 || w->height() <= 0)
                continue;
            if (w->objectName().startsWith(QLatin1String("qt_")) && !qobject_cast<const QScrollArea*>(&parent))
                continue;
            shown.push_back(w);
        }
        for (const QWidget* w : shown) {
            const QRect g = w->geometry();
            if (!area.adjusted(-Slack, -Slack, Slack, Slack).contains(g))
                add(*w, "lies outside " + (&parent == &m_form ? std::string("the form") : nameOf(parent)) +
                            " (" + rectText(g) + " in " + rectText(area) + ")");
            if (auto* s = qobject_cast<const QScrollArea*>(w)) {
                if (s->widget())
                    walk(*s->widget(), s->widget()->rect());
                continue;
            }
            if (isLeaf(*w)) {
                measure(*w);
                measureDrawn(*w);
                if (auto* g = qobject_cast<const grid::Spread*>(w))
                    scrollsNeedlessly(*g);
            }
            else if (auto* gb = qobject_cast<const QGroupBox*>(w); gb && !gb->title().isEmpty())
                fitLine(*w, gb->font(), gb->title(), w->width() - 16, w->height());
            if (!isLeaf(*w))
                walk(*w, w->rect());
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                overlap(*shown[i], *shown[j]);
    }

    static std::string rectText(const QRect& r)
    {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
               "x" + std::to_string(r.height());
    }

    void overlap(const QWidget& a, const QWidget& b)
    {
        const QRect i = a.geometry().intersected(b.geometry());
        if (i.width() <= Shared || i.height() <= Shared)
            return;
        // A box of the layout framing or crossing controls, and a line
        // drawn across them, are the layout's own drawing.
        const bool aShape = isShape(a), bShape = isShape(b);
        if (aShape && bShape)
            return;
        if ((aShape && (isLine(a) || a.geometry().contains(b.geometry()))) ||
            (bShape && (isLine(b) || b.geometry().contains(a.geometry()))))
            return;
        // A control lying inside a frame drawn as a box of the layout is
        // framed by it, not covered.
        if ((aShape && i == b.geometry()) || (bShape && i == a.geometry()))
            return;
        const QWidget& upper = a.parentWidget()->children().indexOf(const_cast<QWidget*>(&a)) >
                                       a.parentWidget()->children().indexOf(const_cast<QWidget*>(&b))
                                   ? a
                                   : b;
        const QWidget& lower = &upper == &a ? b : a;
        m_findings.push_back({pathOf(upper, m_form),
                              "covers " + nameOf(lower) + " by " + std::to_string(i.width()) + "x" +
                                  std::to_string(i.height()) + "px"});
    }

    void fitLine(const QWidget& w, const QFont& font, const QString& text, int width, int height,
                 const std::string& what = {}, bool wrap = false)
    {
        const Excess e = excessOf(QFontMetrics(font), text, width, height, wrap);
        if (e.any())
            add(w, (what.empty() ? std::string() : what + " ") + e.say(text));
    }

    // A picture larger than the room its control gives it is clipped by
    // the control's edge or drawn over its frame.
    void fitPicture(const QWidget& w, const QSize& picture, const QSize& room)
    {
        if (picture.isEmpty())
            return;
        const int wide = picture.width() - room.width(), high = picture.height() - room.height();
        if (wide > Slack || high > Slack)
            add(w, "picture of " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) +
                       "px is larger than its room of " + std::to_string(room.width()) + "x" +
                       std::to_string(room.height()) + "px");
    }

    void measurePicture(const QWidget& w)
    {
        if (auto* l = qobject_cast<const QLabel*>(&w)) {
            const QPixmap pm = l->pixmap();
            if (!pm.isNull() && !l->hasScaledContents())
                fitPicture(w, pm.deviceIndependentSize().toSize(), l->contentsRect().size());
            return;
        }
        // A push button draws its picture inside its frame; a tool button
        // sizes itself to its picture.
        auto* b = qobject_cast<const QPushButton*>(&w);
        if (!b || b->icon().isNull())
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.features = b->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        fitPicture(w, b->iconSize(), room.size());
    }

    // A text given as lines of its own (a help panel's lines) that its box
    // wraps reads broken off at the box's edge, the rest of the line on
    // the next.
    void keepsLines(const QLabel& l, int room)
    {
        const QStringList lines = l.text().split(QLatin1Char('\n'));
        if (lines.size() < 2)
            return;
        const QFontMetrics fm(l.font());
        for (const QString& line : lines)
            if (const int over = fm.horizontalAdvance(line) - room; over > Slack) {
                add(l, "line \"" + line.toStdString() + "\" is broken by its box's wrap, " + px(over) +
                           " too wide");
                return;
            }
    }

    void measure(const QWidget& w)
    {
        measurePicture(w);
        if (auto* l = qobject_cast<const QLabel*>(&w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull())
                return;
            const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(),
                                                       -l->margin());
            QString text = l->text();
            if (l->textFormat() == Qt::RichText ||
                (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
                QTextDocument doc;
                doc.setDefaultFont(l->font());
                doc.setDocumentMargin(0);
                doc.setHtml(text);
                if (l->wordWrap())
                    doc.setTextWidth(r.width());
                const int wide = int(std::ceil(doc.idealWidth())) - r.width();
                const int high = int(std::ceil(doc.size().height())) - r.height();
                Excess e{l->wordWrap() ? 0 : wide, high};
                if (e.any())
                    add(w, e.say(doc.toPlainText()));
                return;
            }
            fitLine(w, l->font(), text, r.width(), r.height(), {}, l->wordWrap());
            if (l->wordWrap())
                keepsLines(*l, r.width());
            return;
        }
        if (auto* b = qobject_cast<const QAbstractButton*>(&w)) {
            if (b->text().isEmpty())
                return;
            int room = b->width() - 6;
            if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
                // Where the style puts the word beside the mark, with the
                // button's own spacing.
                QStyleOptionButton opt;
                opt.initFrom(b);
                opt.text = b->text();
                const bool radio = qobject_cast<const QRadioButton*>(b);
                const QRect word = b->style()->subElementRect(
                    radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
                room = b->width() - word.left();
            }
            // A picture beside the word takes its part of the room.
            const auto* tool = qobject_cast<const QToolButton*>(b);
            if (!b->icon().isNull() && (!tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon))
                room -= b->iconSize().width() + 4;
            QString t = b->text();
            t.remove(QLatin1Char('&'));
            fitLine(w, b->font(), t, room, b->height());
            return;
        }
        if (auto* e = qobject_cast<const QLineEdit*>(&w)) {
            const QMargins m = e->textMargins();
            // The frame and the editor's own side margins.
            const int frame = e->hasFrame() ? 2 * 2 : 0;
            const int room = e->width() - frame - 2 * 2 - m.left() - m.right();
            const int high = e->height() - frame - m.top() - m.bottom();
            // A box painted from its start wraps its text over its lines
            // (when it is not being edited).
            const bool wraps = e->property("wrapsFromStart").toBool() &&
                               high >= 2 * QFontMetrics(e->font()).lineSpacing();
            fitLine(w, e->font(), e->displayText(), room, high + Slack, {}, wraps);
            return;
        }
        if (auto* c = qobject_cast<const QComboBox*>(&w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            opt.editable = c->isEditable();
            const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                           QStyle::SC_ComboBoxEditField, c);
            fitLine(w, c->font(), c->currentText(), field.width() - 2, field.height() + 2);
            return;
        }
        if (auto* s = qobject_cast<const grid::Spread*>(&w))
            measureGrid(*s);
    }

    // What the control paints: a text the style shortened ("…") or that its
    // clip cuts is not read whole by the user. In a grid a run is judged in
    // its own cell or heading section; what the grid's scrolling hides at
    // its edges is not cut.
    void measureDrawn(const QWidget& w)
    {
        const auto* s = qobject_cast<const grid::Spread*>(&w);
        m_drawnAt.clear();
        // Each text, and whether the view scrolls on to it where it is cut,
        // judged as the view stood when it was drawn.
        std::vector<std::pair<DrawnText, bool>> texts;
        const auto take = [&] {
            for (DrawnText& d : drawnTexts(w)) {
                const bool reach = !s && reachable(w, d);
                texts.emplace_back(std::move(d), reach);
            }
        };
        take();
        // A list or tree also as scrolled sideways to its end: a text the
        // view does not scroll far enough to is cut there.
        const auto* view = qobject_cast<const QAbstractItemView*>(&w);
        if (view && !s && view->horizontalScrollBar()->value() < view->horizontalScrollBar()->maximum()) {
            QScrollBar& bar = *view->horizontalScrollBar();
            const int was = bar.value();
            bar.setValue(bar.maximum());
            take();
            bar.setValue(was);
        }
        for (const auto& [d, reach] : texts) {
            std::string where;
            QRectF area(QPointF(0, 0), QSizeF(w.size()));
            if (s) {
                const QPoint at = d.rect.center().toPoint();
                const QTableView& v = *s->view();
                const QWidget* part = w.childAt(at);
                if (!part)
                    continue;
                area = QRectF(QRect(part->mapTo(&w, QPoint(0, 0)), part->size()));
                if (part == v.viewport()) {
                    const QModelIndex i = v.indexAt(v.viewport()->mapFrom(&w, at));
                    if (!i.isValid())
                        continue;
                    where = "cell " + std::to_string(i.column() + 1) + "," + std::to_string(i.row() + 1) + " ";
                } else if (part == v.horizontalHeader()->viewport() || part == v.horizontalHeader()) {
                    const QHeaderView& h = *v.horizontalHeader();
                    where = "heading of column " +
                            std::to_string(h.logicalIndexAt(h.viewport()->mapFrom(&w, at).x()) + 1) + " ";
                } else if (part == v.verticalHeader()->viewport() || part == v.verticalHeader()) {
                    const QHeaderView& h = *v.verticalHeader();
                    where = "row head " +
                            std::to_string(h.logicalIndexAt(h.viewport()->mapFrom(&w, at).y()) + 1) + " ";
                } else if (part->objectName() == QLatin1String("cornerText")) {
                    where = "corner ";
                } else {
                    continue;
                }
                // One finding a cell or heading, but every line of a
                // wrapped text is judged.
                if (m_drawnAt.count(where))
                    continue;
            }
            const QRectF run = d.rect.intersected(area);
            if (run.width() <= 0 || run.height() <= 0)
                continue;
            const QString text = QString(d.text).replace(QLatin1Char('\n'), QLatin1String("⏎"));
            if (isElided(d)) {
                m_drawnAt.insert(where);
                add(w, where + "shows \"" + text.toStdString() + "\" elided");
                continue;
            }
            if (reach)
                continue;
            // A list's text judged once, where it shows or at the far end.
            if (view && !s && !m_drawnAt.insert(d.text.toStdString()).second)
                continue;
            const QRectF shown = d.shown.intersected(run);
            const int left = shown.isEmpty() ? int(run.width()) : int(std::lround(shown.left() - run.left()));
            const int right = shown.isEmpty() ? 0 : int(std::lround(run.right() - shown.right()));
            const int high = shown.isEmpty() ? int(run.height()) : int(std::lround(run.height() - shown.height()));
            if (left > Slack || right > Slack || high * 3 > int(run.height())) {
                m_drawnAt.insert(where);
                add(w, where + "shows \"" + text.toStdString() + "\" cut by its clip (" +
                           px(std::max(left, 0)) + " left, " + px(std::max(right, 0)) + " right, " +
                           px(std::max(high, 0)) + " of its height)");
            }
        }
    }

    // A text of a list or tree cut only by the view's edge where the view
    // scrolls on to it: the user scrolls and reads it whole. Cut anywhere
    // else (its cell too narrow, the view scrolling short of its end), it
    // is cut.
    static bool reachable(const QWidget& w, const DrawnText& d)
    {
        const auto* view = qobject_cast<const QAbstractItemView*>(&w);
        if (!view || !view->viewport())
            return false;
        const QRectF port(QPointF(view->viewport()->mapTo(&w, QPoint(0, 0))), QSizeF(view->viewport()->size()));
        const QRectF byPort = d.rect.intersected(port);
        const QRectF shown = d.shown.intersected(d.rect);
        const auto near = [](double a, double b) { return std::abs(a - b) <= Slack; };
        // Wholly beyond the view's edge, or cut by it alone.
        if (shown.isEmpty() != byPort.isEmpty())
            return false;
        if (!shown.isEmpty() && (!near(shown.left(), byPort.left()) || !near(shown.right(), byPort.right()) ||
                                 !near(shown.top(), byPort.top()) || !near(shown.bottom(), byPort.bottom())))
            return false;
        // How far the view scrolls on each way: pixels, or without end when
        // it scrolls by items (a row or column further shows whole).
        constexpr double Far = 1e9;
        const QScrollBar* h = view->horizontalScrollBar();
        const QScrollBar* v = view->verticalScrollBar();
        const bool hPixels = view->horizontalScrollMode() == QAbstractItemView::ScrollPerPixel;
        const bool vPixels = view->verticalScrollMode() == QAbstractItemView::ScrollPerPixel;
        const auto further = [&](const QScrollBar* bar, bool pixels, bool back) {
            const int left = back ? bar->value() - bar->minimum() : bar->maximum() - bar->value();
            return left <= 0 ? 0.0 : pixels ? double(left) : Far;
        };
        const QRectF reach = port.adjusted(-further(h, hPixels, true), -further(v, vPixels, true),
                                           further(h, hPixels, false), further(v, vPixels, false));
        return reach.adjusted(-Slack, -Slack, Slack, Slack).contains(d.rect);
    }

    // The pixels `w` could grow by, down (or right), before it meets a shown
    // sibling or its parent's edge; a control filling its parent that way
    // may grow as far as its parent may.
    int roomBeyond(const QWidget& w, bool down) const
    {
        const QWidget* parent = w.parentWidget();
        if (!parent || &w == &m_form)
            return 0;
        const QRect g = w.geometry();
        int edge = down ? parent->height() : parent->width();
        for (QObject* o : parent->children()) {
            auto* x = qobject_cast<QWidget*>(o);
            if (!x || x == &w || x->isWindow() || !x->isVisibleTo(&m_form))
                continue;
            const QRect r = x->geometry();
            // A line or a box framing the control is the layout's drawing.
            if (isShape(*x) && (isLine(*x) || r.contains(g)))
                continue;
            if (down && r.top() >= g.bottom() - Shared && r.left() < g.right() && r.right() > g.left())
                edge = std::min(edge, r.top());
            if (!down && r.left() >= g.right() - Shared && r.top() < g.bottom() && r.bottom() > g.top())
                edge = std::min(edge, r.left());
        }
        const int room = edge - (down ? g.bottom() + 1 : g.right() + 1);
        if (room <= Shared && parent != &m_form)
            return std::max(room, 0) + roomBeyond(*parent, down);
        return std::max(room, 0);
    }

    // A grid showing a scroll bar though the room its frame leaves would
    // show all its rows (or columns): what lies behind the bar is hidden
    // for nothing.
    void scrollsNeedlessly(const grid::Spread& s)
    {
        const QTableView& v = *s.view();
        const QAbstractItemModel& m = *v.model();
        int rows = 0, cols = 0;
        for (int r = 0; r < m.rowCount(); ++r)
            if (!v.isRowHidden(r))
                rows += v.rowHeight(r);
        for (int c = 0; c < m.columnCount(); ++c)
            if (!v.isColumnHidden(c))
                cols += v.columnWidth(c);
        const QScrollBar& vb = *v.verticalScrollBar();
        const QScrollBar& hb = *v.horizontalScrollBar();
        const bool vShown = vb.isVisibleTo(&m_form), hShown = hb.isVisibleTo(&m_form);
        // The grid's own parts besides the cells and the bars.
        const int chromeH = s.height() - v.viewport()->height() - (hShown ? hb.height() : 0);
        const int chromeW = s.width() - v.viewport()->width() - (vShown ? vb.width() : 0);
        const int roomH = s.height() + roomBeyond(s, true);
        const int roomW = s.width() + roomBeyond(s, false);
        const bool colsFit = cols + chromeW <= roomW;
        const bool rowsFit = rows + chromeH <= roomH;
        if (vShown && rows + chromeH + (colsFit ? 0 : hb.height()) <= roomH)
            add(s, "rows behind a scroll bar: " + px(rows) + " of rows in " +
                       px(v.viewport()->height()) + ", room for " + px(roomH - chromeH));
        if (hShown && cols + chromeW + (rowsFit ? 0 : vb.width()) <= roomW)
            add(s, "columns behind a scroll bar: " + px(cols) + " of columns in " +
                       px(v.viewport()->width()) + ", room for " + px(roomW - chromeW));
    }

    // The headings, row heads and value cells of a grid; a number cell the
    // user types into must also show a short value of its decimals ("8.888")
    // whole.
    void measureGrid(const grid::Spread& s)
    {
        const QTableView& v = *s.view();
        const QHeaderView& h = *v.horizontalHeader();
        const QHeaderView& vh = *v.verticalHeader();
        const QAbstractItemModel& m = *v.model();
        const QFontMetrics hfm(h.font());
        // A plain heading or row head shows its text in the style's label
        // rectangle of its section (the section less the style's header
        // margin on each side) and cuts what is wider; the header sizes
        // itself to that rectangle's text. The text may use the section's
        // whole height.
        auto headRoom = [](const QHeaderView& header, int width) {
            QStyleOptionHeader opt;
            opt.initFrom(&header);
            opt.rect = QRect(0, 0, width, 100);
            return header.style()->subElementRect(QStyle::SE_HeaderLabel, &opt, &header).width();
        };
        // The text margins, both sides, of the corner's caption and of a
        // cell.
        constexpr int CornerMargin = 2 * 3;
        constexpr int CellMargin = 2 * 4;
        const std::vector<grid::HeaderCell> bands = grid::headerCells(s);
        for (const grid::HeaderCell& b : bands) {
            const int room = b.rect.width() - 2 * grid::HeaderCellMargin;
            const Excess e = excessOf(hfm, b.text, room, b.rect.height(), true);
            if (e.any())
                add(s, "heading over x " + std::to_string(b.rect.x()) + " line " +
                           std::to_string(b.rect.y()) + " " + e.say(b.text));
        }
        if (const QString corner = grid::cornerText(s); !corner.isEmpty()) {
            const Excess e = excessOf(hfm, corner, vh.width() - CornerMargin, h.height() + Slack);
            if (e.any())
                add(s, "corner " + e.say(corner));
        }
        if (h.isVisible() && bands.empty())
            for (int c = 0; c < m.columnCount(); ++c) {
                if (v.isColumnHidden(c) || h.sectionSize(c) <= 0)
                    continue;
                const QString text = m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                const Excess e = excessOf(hfm, text, headRoom(h, h.sectionSize(c)), h.height());
                if (e.any())
                    add(s, "heading of column " + std::to_string(c + 1) + " " + e.say(text));
            }
        if (vh.isVisible())
            for (int r = 0; r < m.rowCount(); ++r) {
                if (v.isRowHidden(r))
                    continue;
                const QString text = m.headerData(r, Qt::Vertical, Qt::DisplayRole).toString();
                const Excess e = excessOf(QFontMetrics(vh.font()), text, headRoom(vh, vh.width()),
                                          vh.sectionSize(r) + Slack);
                if (e.any())
                    add(s, "row head " + std::to_string(r + 1) + " " + e.say(text));
            }
        // Without a scroll bar the user cannot bring back what the view
        // scrolls away: moving to the last column would cut the first.
        const auto spill = [&](Qt::ScrollBarPolicy bar, int count, auto hidden, auto size,
                               int shown, const char* what) {
            if (bar != Qt::ScrollBarAlwaysOff)
                return;
            int extent = 0;
            for (int i = 0; i < count; ++i)
                if (!hidden(i))
                    extent += size(i);
            if (extent > shown)
                add(s, std::string(what) + std::to_string(extent - shown) +
                           "px more than the grid shows, with no scroll bar");
        };
        spill(v.horizontalScrollBarPolicy(), m.columnCount(),
              [&](int c) { return v.isColumnHidden(c); }, [&](int c) { return v.columnWidth(c); },
              v.viewport()->width(), "columns are ");
        spill(v.verticalScrollBarPolicy(), m.rowCount(), [&](int r) { return v.isRowHidden(r); },
              [&](int r) { return v.rowHeight(r); }, v.viewport()->height(), "rows are ");
        const QFontMetrics fm(v.font());
        for (int c = 0; c < m.columnCount(); ++c) {
            if (v.isColumnHidden(c))
                continue;
            const int room = v.columnWidth(c) - CellMargin;
            bool probed = false;
            for (int r = 0; r < m.rowCount(); ++r) {
                if (v.isRowHidden(r))
                    continue;
                const QModelIndex i = m.index(r, c);
                // The font the grid draws the cell's text at.
                QFont f = s.cellFont(c + 1, r + 1);
                if (const QVariant vf = m.data(i, Qt::FontRole); vf.isValid())
                    f = vf.value<QFont>();
                const QFontMetrics cfm(f);
                const QString text = m.data(i, Qt::DisplayRole).toString();
                // A grid that wraps words shows a text on as many lines as
                // its row holds; no word may be wider than the cell.
                const bool wraps = v.wordWrap() && v.rowHeight(r) >= 2 * cfm.height();
                Excess e = excessOf(cfm, text, room, v.rowHeight(r) + Slack, wraps);
                if (e.any()) {
                    add(s, "cell " + std::to_string(c + 1) + "," + std::to_string(r + 1) + " " +
                               e.say(text));
                    break;
                }
                const grid::Cell& cell = s.model()->cell(c + 1, r + 1);
                if (!probed && !cell.format.lock && cell.format.type == grid::CellTypeFloat) {
                    probed = true;
                    const QString probe =
                        QStringLiteral("8") +
                        (cell.format.decimals > 0
                             ? QStringLiteral(".") + QString(cell.format.decimals, QLatin1Char('8'))
                             : QString());
                    e = excessOf(cfm, probe, room, v.rowHeight(r) + Slack);
                    if (e.any()) {
                        add(s, "column " + std::to_string(c + 1) + " cannot show a typed value: " +
                                   e.say(probe));
                        break;
                    }
                }
            }
        }
    }

    const QWidget& m_form;
    std::vector<Finding> m_findings;
    std::set<std::string> m_drawnAt; // the grid's cells and headings found cut
};

inline std::vector<Finding> check(const QWidget& form)
{
    return Checker(form).run();
}

} // namespace layoutcheck
