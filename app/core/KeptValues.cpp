#include "core/KeptValues.h"

#include "ado/Adodc.h"
#include "ado/Errors.h"
#include "core/MOD_ADO.h"
#include "grid/HeaderBands.h"
#include "grid/SheetLink.h"
#include "grid/Spread.h"
#include "grid/SpreadModel.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <exception>
#include <set>
#include <utility>

namespace keptvalues {

namespace {

// A box or combo bound to a field of a data control.
struct Bound
{
    ado::Adodc* control;
    std::string field;
    QString shown;
    bool typed; // false for a box the form fills (read-only, closed to the keys)
    // The name the form gives the box where the screen heads it otherwise
    // than its field (A130's 橋台 B.M., a caption its figure draws).
    QString name;
};

// Judged within the form: the main window is disabled while it leaves a sheet.
bool takesKeys(const QWidget& w, const QWidget& form)
{
    return w.isEnabledTo(&form) && w.focusPolicy() != Qt::NoFocus;
}

std::vector<Bound> boundBoxes(QWidget& form)
{
    std::vector<Bound> out;
    for (input::EditBox* box : form.findChildren<input::EditBox*>())
        if (box->DataSource() && !box->DataField().empty())
            out.push_back({box->DataSource(), box->DataField(), box->text(),
                           takesKeys(*box, form) && !box->isReadOnly(), box->accessibleName()});
    for (input::DataCombo* combo : form.findChildren<input::DataCombo*>())
        if (combo->DataSource() && !combo->DataField().empty())
            out.push_back({combo->DataSource(), combo->DataField(), combo->Text(), takesKeys(*combo, form),
                           combo->accessibleName()});
    return out;
}

// Whether the field the box is bound to waits in its record unwritten.
bool pending(const Bound& b)
{
    const auto rs = b.control->Recordset();
    if (!rs || !rs->isOpen())
        return false;
    if (rs->EditMode() == ado::adEditNone)
        return false;
    try {
        const ado::Field& f = rs->Fields(b.field);
        return rs->EditMode() == ado::adEditAdd ? !f.Value().isNull() : !(f.Value() == f.OriginalValue());
    } catch (const std::exception&) {
        return false;
    }
}

// The visible grid a bridge's inner grid copies to, and where its cell
// (c, r) shows there; the grid itself when it is not an inner grid.
struct Shown
{
    grid::Spread* grid;
    long col, row;
    bool transposed;
};

Shown shownCell(grid::Spread& g, long c, long r)
{
    if (auto* link = dynamic_cast<grid::ISheetLink*>(g.parentWidget()); link && link->prop_Spread()) {
        const bool across = link->Prop_Direction() == grid::横;
        return {link->prop_Spread(), across ? r : c, across ? c : r, across};
    }
    return {&g, c, r, false};
}

// A value the form works out: a locked, hidden or formula cell of the
// grid the user sees.
bool computed(const Shown& s)
{
    grid::Spread& v = *s.grid;
    if (!v.model()->contains(s.col, s.row))
        return false;
    return v.model()->cell(s.col, s.row).format.lock || !v.model()->formula(s.col, s.row).isEmpty() ||
           v.isColHidden(s.col) || v.isRowHidden(s.row);
}

std::vector<grid::Spread*> boundGrids(QWidget& form)
{
    std::vector<grid::Spread*> out;
    for (grid::Spread* g : form.findChildren<grid::Spread*>())
        if (g->DataSource())
            out.push_back(g);
    return out;
}

bool keepsCells(const grid::Spread& g)
{
    for (long c = 1; c <= g.MaxCols(); ++c)
        for (long r = 1; r <= g.MaxRows(); ++r)
            if (g.GetCellKept(c, r))
                return true;
    return false;
}

// A heading's text on one line, its blanks and line ends out ("実 測 高"
// reads 実測高).
QString flat(QString text)
{
    text.remove(QLatin1Char(' ')).remove(QChar(0x3000)).remove(QLatin1Char('\n'));
    return text;
}

// The heading over column `c` of `g` as the grid draws it: the bands over
// it (吸水渠延長(ｍ) over 設計), its own heading, a band under it, top to
// bottom.
QString columnHeading(const grid::Spread& g, long c)
{
    const std::vector<grid::HeaderCell> cells = grid::headerCells(g);
    if (cells.empty())
        return flat(g.cellText(c, 0));
    const QHeaderView& header = *g.view()->horizontalHeader();
    const int x = header.sectionPosition(int(c - 1)) + header.sectionSize(int(c - 1)) / 2;
    std::vector<const grid::HeaderCell*> over;
    for (const grid::HeaderCell& cell : cells)
        if (cell.rect.left() <= x && x <= cell.rect.right() && !flat(cell.text).isEmpty())
            over.push_back(&cell);
    std::sort(over.begin(), over.end(),
              [](const grid::HeaderCell* a, const grid::HeaderCell* b) { return a->rect.top() < b->rect.top(); });
    QStringList lines;
    for (const grid::HeaderCell* cell : over)
        lines << flat(cell->text);
    return lines.join(QLatin1Char(' '));
}

// The captions the form tied to a grid, kept by the grid: a caption lives
// as long as its form, and so as its grid.
class Ties : public QObject
{
public:
    struct Tie
    {
        QPointer<QLabel> caption;
        long first, last; // 0: the whole grid
        bool lines;
    };
    explicit Ties(QObject* grid) : QObject(grid) {}
    std::vector<Tie> ties;
};

Ties* tiesOf(const grid::Spread& g)
{
    for (QObject* child : g.children())
        if (auto* ties = dynamic_cast<Ties*>(child))
            return ties;
    return nullptr;
}

enum class Over { Grid, Column, Line };

QRect rectIn(const QWidget& w, const QWidget& top)
{
    return QRect(w.mapTo(&top, QPoint(0, 0)), w.size());
}

// What of a one-line caption the user reads: the characters that lie whole
// inside the caption and the frames around it, and, as the form opens at
// the work area's top left, inside the work area (A050's 敷　砂　利　工　(m)
// reads 敷　砂　利 on a screen 1,280 wide, its end beyond the area's edge);
// a caption wholly beyond it is read where the user scrolls to it.
QString shownCaption(const QLabel& l)
{
    const QString text = l.text();
    if (l.wordWrap() || text.contains(QLatin1Char('\n')) || l.textFormat() == Qt::RichText)
        return text;
    // The form: the window, or what the work area holds.
    const QWidget* top = &l;
    const QAbstractScrollArea* area = nullptr;
    for (const QWidget* p = l.parentWidget(); p; p = p->parentWidget()) {
        if (const auto* a = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            a && p == a->viewport()) {
            area = a;
            break;
        }
        top = p;
    }
    QRect room = rectIn(l, *top);
    for (const QWidget* p = l.parentWidget(); p && p != top; p = p->parentWidget())
        room &= rectIn(*p, *top);
    room &= top->rect();
    const QRect box(l.mapTo(top, l.contentsRect().topLeft()), l.contentsRect().size());
    const QFontMetrics fm(l.font());
    const Qt::Alignment a = QStyle::visualAlignment(l.layoutDirection(), l.alignment());
    const int width = fm.horizontalAdvance(text);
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
    if (area)
        if (const QString first = inside(room & QRect(QPoint(0, 0), area->viewport()->size()));
            !flat(first).isEmpty())
            return first;
    return inside(room);
}

// The captions tied to `g` over the whole grid, or over column or line `k`,
// read top to bottom, then left to right, as one text.
QString tiedCaption(grid::Spread& g, Over over, long k = 0)
{
    const Ties* store = tiesOf(g);
    if (!store)
        return {};
    QWidget& form = *g.window();
    std::vector<std::pair<QPoint, QString>> parts;
    for (const Ties::Tie& t : store->ties) {
        if (!t.caption)
            continue;
        const bool matches = over == Over::Grid ? t.first == 0
                                                : t.first > 0 && t.lines == (over == Over::Line) &&
                                                      t.first <= k && k <= t.last;
        if (matches)
            parts.push_back({t.caption->mapTo(&form, QPoint(0, 0)), flat(shownCaption(*t.caption))});
    }
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    QString text;
    for (const auto& part : parts)
        text += part.second;
    return text;
}

} // namespace

void tieCaption(QLabel& caption, grid::Spread& g, long first, long last, bool lines)
{
    Ties* store = tiesOf(g);
    if (!store)
        store = new Ties(&g);
    store->ties.push_back({&caption, first, first > 0 ? std::max(first, last) : 0, lines});
}

QString shownPlace(grid::Spread& g, long c, long r, bool across)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    // A grid among others of the same headings goes by its name (the form's
    // name for it, else the captions the form ties to it, else, for records
    // across, the caption over its row heads: 左側, 右側; over the row heads
    // of records down it heads the lines, 項目).
    QString title = flat(g.accessibleName());
    if (title.isEmpty())
        title = tiedCaption(g, Over::Grid);
    if (title.isEmpty() && across)
        title = flat(grid::cornerText(g));
    QString heading, line;
    if (across) {
        // Records across: a line is a field, a column a record.
        heading = flat(g.cellText(0, r));
        const QString column = flat(g.cellText(c, 0));
        line = column.isEmpty() || number.match(column).hasMatch()
                   ? QStringLiteral("（%1列目）").arg(column.isEmpty() ? QString::number(c) : column)
                   : QStringLiteral("（%1）").arg(column);
    } else {
        heading = columnHeading(g, c);

        QString row = flat(g.cellText(0, r));
        // The row a new record is typed into is marked, not numbered.
        if (row == QStringLiteral("＊") || row == QStringLiteral("*"))
            row.clear();
        line = row.isEmpty() || number.match(row).hasMatch()
                   ? QStringLiteral("（%1行目）").arg(row.isEmpty() ? QString::number(r) : row)
                   : QStringLiteral("（%1）").arg(row);
    }
    // A caption the form ties to the cell's lines or columns (a layer's name
    // beside its rows, an item's over its columns) heads it before its own
    // heading; a caption over a column whose heading the grid hides is its
    // heading.
    QStringList over;
    for (const QString& tied : {tiedCaption(g, Over::Line, r), tiedCaption(g, Over::Column, c)})
        if (!tied.isEmpty() && tied != heading)
            over << tied;
    if (!over.isEmpty())
        heading = heading.isEmpty() ? over.join(QLatin1Char(' '))
                                    : over.join(QLatin1Char(' ')) + QLatin1Char(' ') + heading;
    if (heading.isEmpty())
        heading = across ? QStringLiteral("%1行").arg(r) : QStringLiteral("%1列").arg(c);
    return (title.isEmpty() || title == heading ? heading : title + QLatin1Char(' ') + heading) + line;
}

std::vector<Value> keptValues(QWidget& form)
{
    std::vector<Value> values;
    std::set<std::pair<ado::Adodc*, std::string>> named;
    for (const Bound& b : boundBoxes(form))
        if (pending(b) && named.insert({b.control, b.field}).second)
            values.push_back({b.name.isEmpty() ? QString::fromStdString(b.field) : b.name, b.shown, b.typed});
    for (grid::Spread* g : boundGrids(form))
        for (long c = 1; c <= g->MaxCols(); ++c)
            for (long r = 1; r <= g->MaxRows(); ++r) {
                if (!g->GetCellKept(c, r))
                    continue;
                const Shown s = shownCell(*g, c, r);
                // Named as the grid the user sees heads the cell, not by the
                // field behind it.
                values.push_back({shownPlace(*s.grid, s.col, s.row, s.transposed), g->cellText(c, r),
                                  !computed(s)});
            }
    if (auto* own = dynamic_cast<OwnWrites*>(&form))
        for (Value& v : own->unwrittenValues())
            values.push_back(std::move(v));
    return values;
}

void writeKeptValues(QWidget& form)
{
    std::set<ado::Adodc*> controls;
    for (const Bound& b : boundBoxes(form))
        if (pending(b))
            controls.insert(b.control);
    // Each control writes its pending edit whole; a refusal leaves it pending.
    for (ado::Adodc* control : controls)
        MOD_ADO::gsUpdateAdodc(*control);
    for (grid::Spread* g : boundGrids(form)) {
        if (!keepsCells(*g))
            continue;
        try {
            g->setAction(grid::ActionSaveData);
        } catch (const std::exception&) {
            // What stays kept is named by the caller.
        }
    }
    if (auto* own = dynamic_cast<OwnWrites*>(&form))
        try {
            own->writeUnwritten();
        } catch (const std::exception&) {
            // What stays unwritten is named by the caller.
        }
}

namespace {

// The bridge's own grid: the one grid it holds.
grid::Spread& innerGrid(grid::ISheetLink& link)
{
    return *dynamic_cast<QWidget&>(link).findChild<grid::Spread*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

TypedCells::TypedCells(std::vector<std::pair<grid::Spread*, grid::ISheetLink*>> bridges)
{
    // The note tells it, or a bridge that kept the cell the disk refused
    // (its message has taken the note).
    const bool kept = std::any_of(bridges.begin(), bridges.end(),
                                  [](const auto& b) { return keepsCells(innerGrid(*b.second)); });
    if (!ado::isRoomFault(ado::notedStorageFault()) && !kept)
        return;
    for (const auto& [grid, link] : bridges) {
        Shown shown{grid, &innerGrid(*link), link->Prop_Direction() == grid::横, {}};
        for (long r = 1; r <= grid->MaxRows(); ++r)
            for (long c = 1; c <= grid->MaxCols(); ++c)
                shown.texts.push_back(grid->cellText(c, r));
        m_shown.push_back(std::move(shown));
    }
}

void TypedCells::putBack()
{
    for (const Shown& s : m_shown) {
        grid::Spread& g = *s.grid;
        std::size_t k = 0;
        for (long r = 1; r <= g.MaxRows(); ++r)
            for (long c = 1; c <= g.MaxCols(); ++c, ++k) {
                if (k >= s.texts.size() || g.cellText(c, r) == s.texts[k])
                    continue;
                const long ic = s.across ? r : c, ir = s.across ? c : r;
                if (!s.inner->model()->contains(ic, ir))
                    continue;
                g.SetText(c, r, s.texts[k]);
                s.inner->SetText(ic, ir, s.texts[k]);
                s.inner->SetCellKept(ic, ir);
            }
    }
    m_shown.clear();
}

namespace {
QString boxText(const QWidget* w)
{
    if (auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text();
    if (auto* list = qobject_cast<const QComboBox*>(w))
        return list->currentText();
    return {};
}
} // namespace

void WrittenBoxes::add(QWidget& box, const QString& field)
{
    m_boxes.push_back({&box, field, boxText(&box)});
}

void WrittenBoxes::addCell(grid::Spread& grid, long col, long row, const QString& place,
                           std::optional<QString> taken)
{
    Box b{&grid, place, {}, &grid, col, row};
    b.taken = taken ? *taken : shown(b);
    m_boxes.push_back(b);
}

void WrittenBoxes::clearCells(const grid::Spread& grid)
{
    std::erase_if(m_boxes, [&](const Box& b) { return b.grid == &grid; });
}

QString WrittenBoxes::shown(const Box& b) const
{
    return b.grid ? b.grid->cellText(b.col, b.row) : boxText(b.box);
}

void WrittenBoxes::taken()
{
    for (Box& b : m_boxes)
        b.taken = shown(b);
}

void WrittenBoxes::takenRow(const grid::Spread& grid, long row)
{
    for (Box& b : m_boxes)
        if (b.grid == &grid && b.row == row)
            b.taken = shown(b);
}

std::vector<Value> WrittenBoxes::notTaken() const
{
    std::vector<Value> out;
    for (const Box& b : m_boxes) {
        const QString now = shown(b);
        if (now == b.taken)
            continue;
        if (!b.grid) {
            out.push_back({b.field, now, true});
            continue;
        }
        out.push_back({b.field, now, !computed(shownCell(*b.grid, b.col, b.row))});
    }
    return out;
}

QString namedValues(const std::vector<Value>& values, int shown)
{
    QStringList names;
    int typed = 0;
    for (const Value& v : values) {
        if (!v.typed)
            continue;
        if (++typed > shown)
            continue;
        names << v.place + (v.text.isEmpty() ? QStringLiteral("（空欄）")
                                             : QStringLiteral("「%1」").arg(v.text));
    }
    QString list = names.join(QStringLiteral("、"));
    if (typed > shown)
        list += QStringLiteral(" ほか %1 件").arg(typed - shown);
    return list;
}

namespace {

// The inputs a user types into: boxes that are not read-only (a combo's or
// a grid's own editor stands for its owner), lists, texts of several lines.
std::vector<QWidget*> typedInputs(QWidget& form)
{
    std::vector<QWidget*> out;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        bool inGrid = false;
        for (QWidget* p = w->parentWidget(); p && p != &form; p = p->parentWidget())
            inGrid = inGrid || qobject_cast<grid::Spread*>(p) || qobject_cast<QComboBox*>(p);
        if (inGrid)
            continue;
        if (auto* box = qobject_cast<QLineEdit*>(w); box && !box->isReadOnly())
            out.push_back(w);
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(w); lines && !lines->isReadOnly())
            out.push_back(w);
        else if (qobject_cast<QComboBox*>(w))
            out.push_back(w);
    }
    return out;
}

QString inputText(QWidget* w)
{
    if (auto* box = qobject_cast<QLineEdit*>(w))
        return box->text();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(w))
        return lines->toPlainText();
    if (auto* list = qobject_cast<QComboBox*>(w))
        return list->currentText();
    return {};
}

QString plain(QString text)
{
    text.remove(QLatin1Char(' ')).remove(QChar(0x3000)).remove(QLatin1Char('\n'));
    while (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

QRect rectIn(QWidget& form, const QWidget& w)
{
    return QRect(w.mapTo(&form, QPoint(0, 0)), w.size());
}

// The caption the user reads beside `box`: the nearest caption on its line,
// to its left first, else the nearest above it; "" when none stands there.
QString nearCaption(QWidget& form, QWidget& box)
{
    const QRect b = rectIn(form, box);
    const QLabel* best = nullptr;
    int bestRank = std::numeric_limits<int>::max();
    for (QLabel* l : form.findChildren<QLabel*>()) {
        const QString text = plain(l->text());
        if (text.isEmpty() || text == QStringLiteral("○") || !l->isVisibleTo(&form))
            continue;
        const QRect r = rectIn(form, *l);
        const int mid = r.center().y();
        const bool sameLine = (mid >= b.top() && mid <= b.bottom()) ||
                              (b.center().y() >= r.top() && b.center().y() <= r.bottom());
        int rank = std::numeric_limits<int>::max();
        // A unit or a word after the box (円, 様) names nothing.
        if (sameLine && r.right() <= b.left() + 2)
            rank = b.left() - r.right();
        else if (r.bottom() <= b.top() + 2 && r.bottom() > b.top() - 60 && r.left() < b.right() &&
                 r.right() > b.left())
            rank = 10000 + b.top() - r.bottom();
        else if (sameLine && r.left() >= b.right() - 2 && r.left() - b.right() < 40 && text.size() > 1)
            rank = 20000 + r.left() - b.right();
        if (rank < bestRank)
            bestRank = rank, best = l;
    }
    return best ? plain(best->text()) : QString();
}

// The caption the user reads for `box`: the name its form gives it, else
// the caption beside it; a box under others of its width in a stack (the
// lines of 請負者) is named by the stack's caption and its line, and boxes
// on one line under one caption (the four of 印覧) by their place, else its
// frame's title.
QString captionOf(QWidget& form, QWidget& box)
{
    if (!box.accessibleName().isEmpty())
        return box.accessibleName();
    const std::vector<QWidget*> inputs = typedInputs(form);
    const QRect b = rectIn(form, box);
    QString caption = nearCaption(form, box);
    if (caption.isEmpty()) {
        QWidget* top = &box;
        int line = 1;
        for (bool above = true; above;) {
            above = false;
            const QRect t = rectIn(form, *top);
            for (QWidget* w : inputs) {
                const QRect r = rectIn(form, *w);
                if (w != top && r.left() == t.left() && r.width() == t.width() && r.bottom() < t.top() &&
                    t.top() - r.bottom() <= 12) {
                    top = w, ++line, above = true;
                    break;
                }
            }
        }
        if (top != &box)
            if (const QString stack = nearCaption(form, *top); !stack.isEmpty())
                return stack + QStringLiteral("（%1行目）").arg(line);
    } else {
        int sharing = 0, place = 0;
        for (QWidget* w : inputs) {
            const QRect r = rectIn(form, *w);
            if (r.center().y() < b.top() || r.center().y() > b.bottom() || nearCaption(form, *w) != caption)
                continue;
            ++sharing;
            place += r.left() <= b.left();
        }
        return sharing > 1 ? caption + QStringLiteral("（%1番目）").arg(place) : caption;
    }
    for (QWidget* p = box.parentWidget(); p && p != &form; p = p->parentWidget())
        if (auto* frame = qobject_cast<QGroupBox*>(p); frame && !plain(frame->title()).isEmpty())
            return plain(frame->title());
    return box.objectName();
}

bool openCell(grid::Spread& g, long c, long r)
{
    const grid::Cell& cell = g.model()->cell(c, r);
    return !cell.format.lock && g.model()->formula(c, r).isEmpty() && !g.isColHidden(c) &&
           !g.isRowHidden(r);
}

} // namespace

Snapshot takeSnapshot(QWidget& form)
{
    Snapshot s;
    for (QWidget* w : typedInputs(form))
        s.boxes[w] = inputText(w);
    for (grid::Spread* g : form.findChildren<grid::Spread*>())
        for (long c = 1; c <= g->MaxCols(); ++c)
            for (long r = 1; r <= g->MaxRows(); ++r)
                s.cells[{g, c, r}] = g->cellText(c, r);
    return s;
}

std::vector<Value> changedValues(QWidget& form, const Snapshot& before)
{
    std::vector<Value> values;
    for (QWidget* w : typedInputs(form)) {
        const auto was = before.boxes.find(w);
        const QString now = inputText(w);
        if (was != before.boxes.end() && was->second != now)
            values.push_back({captionOf(form, *w), now, true});
    }
    for (grid::Spread* g : form.findChildren<grid::Spread*>())
        for (long c = 1; c <= g->MaxCols(); ++c)
            for (long r = 1; r <= g->MaxRows(); ++r) {
                const auto was = before.cells.find({g, c, r});
                const QString now = g->cellText(c, r);
                if (was == before.cells.end() || was->second == now || !openCell(*g, c, r))
                    continue;
                values.push_back({shownPlace(*g, c, r, false), now, true});
            }
    return values;
}

} // namespace keptvalues
