#include "input/FromStart.h"

#include "text/LineBreaks.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace input {

namespace {

// The room a line box's own painting gives its text: its contents less its
// text margins and the editor's 2 (sides) and 1 (top and bottom) pixels.
QRect textRoom(const QLineEdit& box, QStyleOptionFrame& opt)
{
    opt.initFrom(&box);
    opt.rect = box.rect();
    opt.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (box.isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    return box.style()
        ->subElementRect(QStyle::SE_LineEditContents, &opt, &box)
        .marginsRemoved(box.textMargins())
        .adjusted(2, 1, -2, -1);
}

// How many lines of `font` a box's room holds.
int linesHeld(const QFont& font, const QRect& room)
{
    return std::max(1, room.height() / QFontMetrics(font).lineSpacing());
}

// The page's lines of a box's text, where the box knows its page.
class PrintedLinesOf : public QObject
{
public:
    PrintedLinesOf(QLineEdit& box, forms::PrintedLines lines) : QObject(&box), lines(std::move(lines))
    {
        setObjectName(QStringLiteral("printedLines"));
    }
    forms::PrintedLines lines;
};

// Where each line starts when `text` is broken over `width`: where the
// box's page breaks it when each of the page's lines fits the box, else by
// the page's rule at the box's width (between words or, in a run without
// blanks (Japanese), between any two characters the rule lets part).
std::vector<int> lineStarts(const QLineEdit& box, const QString& text, const QFont& font, int width)
{
    const auto* printed = box.findChild<PrintedLinesOf*>(QStringLiteral("printedLines"), Qt::FindDirectChildrenOnly);
    if (printed && printed->lines && !text.isEmpty()) {
        const std::vector<QStringList> paragraphs = printed->lines(text);
        const QFontMetricsF fm(font);
        if (paragraphs.size() == 1)
            if (std::vector<int> starts = forms::printedStarts(text, paragraphs.front(),
                                                        [&](const QString& l) { return fm.horizontalAdvance(l); }, width);
                !starts.empty())
                return starts;
    }
    // Laid out with a word joiner wherever the rule keeps two characters
    // together; a position in it counts the characters before it but the
    // joiners.
    const QString joined = QString::fromStdU16String(text::withJoiners(text.toStdU16String()));
    std::vector<int> starts;
    QTextLayout layout(joined, font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        starts.push_back(int(line.textStart() - joined.left(line.textStart()).count(QChar(text::WordJoiner))));
    }
    layout.endLayout();
    if (starts.empty())
        starts.push_back(0);
    return starts;
}

// The font a box shows `text` in: its own, or where its page's lines are
// wider than the box or more than it holds at that size, the largest size
// down to 7 points at which they fit, so the box shows the page's lines.
QFont shownFont(const QLineEdit& box, const QString& text, const QRect& room)
{
    const auto* printed = box.findChild<PrintedLinesOf*>(QStringLiteral("printedLines"), Qt::FindDirectChildrenOnly);
    if (!printed || !printed->lines || text.isEmpty())
        return box.font();
    const std::vector<QStringList> paragraphs = printed->lines(text);
    if (paragraphs.size() != 1)
        return box.font();
    // Every line as wide as the box at most, and where `all`, as many lines
    // as the box holds at most.
    auto fitsAt = [&](const QFont& f, bool all) {
        const QFontMetricsF fm(f);
        const std::vector<int> starts = forms::printedStarts(
            text, paragraphs.front(), [&](const QString& l) { return fm.horizontalAdvance(l); }, room.width());
        return !starts.empty() && (!all || int(starts.size()) <= linesHeld(f, room));
    };
    const double base = box.font().pointSizeF() > 0 ? box.font().pointSizeF()
                                                    : box.font().pixelSize() * 72.0 / std::max(1, box.logicalDpiY());
    // The page's lines whole where a size holds them all, else as many as
    // the box holds, its last one ending in "…".
    for (const bool all : {true, false}) {
        QFont f = box.font();
        for (double pt = base; pt >= 7.0 - 1e-9; pt -= 0.5) {
            if (pt != base)
                f.setPointSizeF(pt);
            if (fitsAt(f, all))
                return f;
        }
    }
    return box.font();
}

// The line of `starts` holding character position `pos`.
int lineOf(const std::vector<int>& starts, int pos)
{
    int line = 0;
    while (line + 1 < int(starts.size()) && starts[size_t(line) + 1] <= pos)
        ++line;
    return line;
}

// Paints a line box from its start over the lines it holds. A box that is
// not being edited reads wrapped, its last line ending in "…" when the text
// goes on; a box of several lines that is being edited reads wrapped as
// well, with the lines round its cursor, the cursor and the selection, and
// a click or a drag in it puts the cursor where it points on those lines:
// the box's own painting would scroll the text along one line.
class FromStartPainter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = static_cast<QLineEdit*>(watched);
        switch (event->type()) {
        case QEvent::Paint:
            if (box->isEnabled() && box->hasFocus()) {
                if (!severalLines(*box))
                    return false;
                paint(*box, true);
                return true;
            }
            if (box->isEnabled() && box->displayText().isEmpty())
                return false;
            paint(*box, false);
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return box->isEnabled() && severalLines(*box) &&
                   pointed(*box, *static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    static bool severalLines(const QLineEdit& box)
    {
        QStyleOptionFrame opt;
        return linesHeld(box.font(), textRoom(box, opt)) > 1;
    }

    // The first line shown while the box is edited: the lines from the
    // start, or those ending at the cursor's line once it goes past them.
    static int firstShown(const std::vector<int>& starts, int cursorLine, int held)
    {
        return std::max(0, std::min(cursorLine - held + 1, int(starts.size()) - held));
    }

    // The character position at `at` on the wrapped lines.
    static int positionAt(const QLineEdit& box, QPoint at)
    {
        QStyleOptionFrame opt;
        const QRect room = textRoom(box, opt);
        const QString text = box.displayText();
        const QFont font = shownFont(box, text, room);
        const QFontMetrics fm(font);
        const std::vector<int> starts = lineStarts(box, text, font, room.width());
        const int held = linesHeld(font, room);
        const int first = firstShown(starts, lineOf(starts, box.cursorPosition()), held);
        const int line = std::clamp(first + (at.y() - room.top()) / fm.lineSpacing(), first,
                                    std::min(first + held, int(starts.size())) - 1);
        const int from = starts[size_t(line)];
        const int to = line + 1 < int(starts.size()) ? starts[size_t(line) + 1] : int(text.size());
        // The boundary nearest the point, as a click between two characters
        // goes to the nearer one; past a line's end, its end.
        int before = room.left();
        for (int pos = from + 1; pos <= to; ++pos) {
            const int x = room.left() + fm.horizontalAdvance(text.mid(from, pos - from));
            if (x > at.x())
                return at.x() - before < x - at.x() ? pos - 1 : pos;
            before = x;
        }
        return to;
    }

    static bool pointed(QLineEdit& box, const QMouseEvent& mouse)
    {
        if (mouse.type() == QEvent::MouseMove) {
            if (!(mouse.buttons() & Qt::LeftButton) || !box.hasFocus())
                return false;
            const int anchor = box.property("fromStartAnchor").toInt();
            const int pos = positionAt(box, mouse.position().toPoint());
            box.setSelection(anchor, pos - anchor);
            return true;
        }
        if (mouse.button() != Qt::LeftButton)
            return false;
        if (!box.hasFocus())
            box.setFocus(Qt::MouseFocusReason);
        const int pos = positionAt(box, mouse.position().toPoint());
        if (mouse.type() == QEvent::MouseButtonDblClick) {
            box.setCursorPosition(pos);
            box.cursorWordBackward(false);
            box.cursorWordForward(true);
        } else if (mouse.modifiers() & Qt::ShiftModifier) {
            const int anchor = box.hasSelectedText()
                                   ? (box.selectionStart() == box.cursorPosition()
                                          ? box.selectionEnd()
                                          : box.selectionStart())
                                   : box.cursorPosition();
            box.setSelection(anchor, pos - anchor);
        } else {
            box.setCursorPosition(pos);
            box.setProperty("fromStartAnchor", pos);
        }
        box.update();
        return true;
    }

    static void paint(QLineEdit& box, bool editing)
    {
        QPainter p(&box);
        QStyleOptionFrame opt;
        const QRect room = textRoom(box, opt);
        box.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, &box);
        const QString text = box.displayText();
        const QFont font = shownFont(box, text, room);
        const QFontMetrics fm(font);
        const int held = linesHeld(font, room);
        const std::vector<int> starts = lineStarts(box, text, font, room.width());
        const int cursorLine = lineOf(starts, box.cursorPosition());
        const int first = editing ? firstShown(starts, cursorLine, held) : 0;
        const int count = std::min(held, int(starts.size()) - first);
        std::vector<QString> shown;
        for (int i = first; i < first + count; ++i) {
            const int from = starts[size_t(i)];
            const int to = i + 1 < int(starts.size()) ? starts[size_t(i) + 1] : int(text.size());
            if (!editing && i == first + count - 1 && to < text.size())
                // The last line the box holds takes the rest, cut with "…".
                shown.push_back(fm.elidedText(text.mid(from), Qt::ElideRight, room.width()));
            else
                shown.push_back(text.mid(from, to - from));
        }
        const QPalette::ColorGroup group = box.isEnabled() ? QPalette::Active : QPalette::Disabled;
        p.setFont(font);
        const int high = int(shown.size()) * fm.lineSpacing();
        int y = editing ? room.top() : room.top() + std::max(0, (room.height() - high) / 2);
        // One line keeps the box's alignment (amounts stand at the right).
        const Qt::Alignment across =
            shown.size() == 1 && !editing ? (box.alignment() & Qt::AlignHorizontal_Mask) : Qt::AlignLeft;
        const int selFrom = box.hasSelectedText() ? box.selectionStart() : -1;
        const int selTo = box.hasSelectedText() ? box.selectionEnd() : -1;
        for (size_t n = 0; n < shown.size(); ++n) {
            const QRect band(room.left(), y, room.width(), fm.lineSpacing());
            const int from = starts[size_t(first) + n];
            const QString& l = shown[n];
            p.setPen(box.palette().color(group, QPalette::Text));
            p.drawText(band, int(across | Qt::AlignVCenter), l);
            if (editing && selFrom >= 0) {
                // The selected characters of this line, painted over.
                const int a = std::clamp(selFrom - from, 0, int(l.size()));
                const int b = std::clamp(selTo - from, 0, int(l.size()));
                if (b > a) {
                    const QRect sel(room.left() + fm.horizontalAdvance(l.left(a)), y,
                                    fm.horizontalAdvance(l.mid(a, b - a)), fm.lineSpacing());
                    p.fillRect(sel, box.palette().color(group, QPalette::Highlight));
                    p.setPen(box.palette().color(group, QPalette::HighlightedText));
                    p.drawText(sel, int(Qt::AlignLeft | Qt::AlignVCenter), l.mid(a, b - a));
                }
            }
            if (editing && int(first + n) == cursorLine) {
                const int x = room.left() + fm.horizontalAdvance(l.left(box.cursorPosition() - from));
                p.fillRect(QRect(x, y + 1, 1, fm.lineSpacing() - 2), box.palette().color(group, QPalette::Text));
            }
            y += fm.lineSpacing();
        }
    }
};

} // namespace

QStringList shownLines(const QLineEdit& box)
{
    QStyleOptionFrame opt;
    const QRect room = textRoom(box, opt);
    const QString text = box.displayText();
    const std::vector<int> starts = lineStarts(box, text, shownFont(box, text, room), room.width());
    QStringList lines;
    for (std::size_t i = 0; i < starts.size(); ++i)
        lines << text.mid(starts[i], (i + 1 < starts.size() ? starts[i + 1] : int(text.size())) - starts[i]);
    return lines;
}

void breakAsPrinted(QLineEdit& box, forms::PrintedLines lines)
{
    delete box.findChild<PrintedLinesOf*>(QStringLiteral("printedLines"), Qt::FindDirectChildrenOnly);
    new PrintedLinesOf(box, std::move(lines));
    box.update();
}

void showFromStart(QLineEdit& box)
{
    static const char* const Painter = "fromStartPainter";
    QWidget* form = box.window();
    auto* painter = form->findChild<FromStartPainter*>(QString::fromLatin1(Painter),
                                                       Qt::FindDirectChildrenOnly);
    if (!painter) {
        painter = new FromStartPainter(form);
        painter->setObjectName(QString::fromLatin1(Painter));
    }
    box.removeEventFilter(painter);
    box.installEventFilter(painter);
    // An edit reflows every line after it, where the box itself repaints
    // only the one line it knows.
    QObject::connect(&box, &QLineEdit::textChanged, &box, qOverload<>(&QWidget::update),
                     Qt::UniqueConnection);
    QObject::connect(&box, &QLineEdit::cursorPositionChanged, &box, qOverload<>(&QWidget::update),
                     Qt::UniqueConnection);
    QObject::connect(&box, &QLineEdit::selectionChanged, &box, qOverload<>(&QWidget::update),
                     Qt::UniqueConnection);
    // Read by the layout check, which measures such a box wrapped.
    box.setProperty("wrapsFromStart", true);
}

} // namespace input
