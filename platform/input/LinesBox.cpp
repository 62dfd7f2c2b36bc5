#include "input/LinesBox.h"

#include "entry/Entry.h"
#include "forms/TypingLimit.h"
#include "text/LineBreaks.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QScrollBar>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <map>
#include <vector>

namespace input {

namespace {

// Lays a box's paragraphs out in lines that break where the printed page
// breaks them (text::keptTogether): the screen's own breaking puts 「㎡）」 on
// a line of its own, away from 「A=3,400」. Each line takes as much as fits,
// then gives back to the last place the page may break at. The plain layout
// lays a paragraph out its own way first where it has to; a paragraph laid
// out so is laid out again before it is measured or drawn.
class BrokenAsPrinted : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    // The page's lines of the box's text, when the box knows its page.
    LinesBox::PrintedLines printed;
    // The box whose text this lays out: its lines take the width it shows
    // them in.
    const QPlainTextEdit* box = nullptr;

    QRectF blockBoundingRect(const QTextBlock& block) const override
    {
        const_cast<BrokenAsPrinted*>(this)->layOut(block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

private:
    // Breaking anywhere is how this layout's lines are told from the plain
    // layout's.
    static constexpr QTextOption::WrapMode kOwnWrap = QTextOption::WrapAnywhere;

    void layOut(const QTextBlock& block)
    {
        QTextLayout* tl = block.isValid() ? block.layout() : nullptr;
        const QTextOption option = document()->defaultTextOption();
        if (!tl || option.wrapMode() == QTextOption::NoWrap || option.wrapMode() == QTextOption::ManualWrap)
            return;
        // The characters of each line as the page prints them, where the
        // box knows its page (none while the input method composes).
        std::vector<int> counts;
        if (printed && tl->preeditAreaText().isEmpty())
            counts = printedCounts(block);
        const bool ownLaid = tl->lineCount() > 0 && tl->textOption().wrapMode() == kOwnWrap;
        if (ownLaid && counts == m_counts[block.blockNumber()])
            return;
        // The plain layout first (again, where the page's lines have
        // changed since).
        if (ownLaid)
            tl->clearLayout();
        ensureBlockLayout(block);
        if (tl->lineCount() == 0)
            return;
        // The room of a line is the width the box shows it in: a paste lays
        // the text out while the layout still holds an earlier width.
        const qreal margin = document()->documentMargin();
        const qreal room = box && box->viewport()->width() > 2 * margin
            ? box->viewport()->width() - 2 * margin
            : tl->lineAt(0).width();
        QTextOption own = option;
        own.setWrapMode(kOwnWrap);
        tl->setTextOption(own);
        // The text as laid out: what the input method is composing stands in it.
        QString shown = block.text();
        if (!tl->preeditAreaText().isEmpty())
            shown.insert(tl->preeditAreaPosition(), tl->preeditAreaText());

        // The page's lines where each fits the box's room, else the page's
        // rule at the box's own width.
        bool asPrinted = !counts.empty();
        qreal height = 0;
        // Stacks a laid-out line under the ones before it.
        auto place = [&](QTextLine& line) {
            line.setPosition(QPointF(margin, height));
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
        };
        tl->beginLayout();
        std::size_t n = 0;
        for (QTextLine line = tl->createLine(); line.isValid(); line = tl->createLine(), ++n) {
            line.setLeadingIncluded(true);
            if (asPrinted && n < counts.size()) {
                // As much as fits, then ended where the page ends the line
                // (counted in UTF-16 units: a character beyond the basic
                // plane, 𠮷, takes two).
                line.setLineWidth(room);
                const int end = line.textStart() + counts[n];
                if (line.textStart() + line.textLength() > end) {
                    int cursor = end;
                    line.setLineWidth(line.cursorToX(&cursor) - line.x() + 0.5);
                }
                if (line.textLength() != counts[n]) {
                    asPrinted = false; // the page's line is wider than the box
                    break;
                }
            } else {
                line.setLineWidth(room);
                giveBack(line, shown);
            }
            place(line);
        }
        tl->endLayout();
        if (!counts.empty() && !asPrinted) {
            height = 0;
            tl->beginLayout();
            for (QTextLine line = tl->createLine(); line.isValid(); line = tl->createLine()) {
                line.setLeadingIncluded(true);
                line.setLineWidth(room);
                giveBack(line, shown);
                place(line);
            }
            tl->endLayout();
        }
        m_counts[block.blockNumber()] = counts;

        const int before = document()->lineCount();
        const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? tl->lineCount() : 0);
        if (document()->lineCount() != before)
            emit documentSizeChanged(documentSize());
    }

    // The characters of each of the block's lines on the page: a page
    // line's blanks dropped at its break count with the line before.
    std::vector<int> printedCounts(const QTextBlock& block)
    {
        const QString text = document()->toPlainText();
        if (text != m_printedFor) {
            m_printedFor = text;
            m_paragraphs = printed(text);
        }
        const auto at = std::size_t(block.blockNumber());
        if (at >= m_paragraphs.size())
            return {};
        const QString para = block.text();
        const std::vector<int> starts = forms::printedStarts(para, m_paragraphs[at], {}, 0);
        std::vector<int> counts;
        for (std::size_t i = 0; i < starts.size(); ++i)
            counts.push_back((i + 1 < starts.size() ? starts[i + 1] : int(para.size())) - starts[i]);
        return counts;
    }

    std::map<int, std::vector<int>> m_counts; // the counts each block was laid out with
    QString m_printedFor;
    std::vector<QStringList> m_paragraphs;

    // Ends `line` at the last place before its end the page may break at,
    // where it ends inside a run kept together; a line that is all one run
    // breaks where it fills its width, as on the page.
    static void giveBack(QTextLine& line, const QString& shown)
    {
        const qsizetype start = line.textStart();
        const qsizetype end = start + line.textLength();
        if (end >= shown.size() || end <= start)
            return;
        const qsizetype at =
            qsizetype(text::lineEnd({QStringView(shown).utf16(), std::size_t(shown.size())}, std::size_t(start), std::size_t(end)));
        if (at == end)
            return;
        // The width up to the break, and a little for rounding: no
        // character of the run fits in that.
        int cursor = int(at);
        line.setLineWidth(line.cursorToX(&cursor) - line.x() + 0.5);
    }
};

} // namespace

LinesBox::LinesBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    auto* doc = new QTextDocument(this);
    doc->setDefaultFont(font());
    auto* layout = new BrokenAsPrinted(doc);
    layout->box = this;
    doc->setDocumentLayout(layout);
    setDocument(doc);
}

void LinesBox::breakAsPrinted(PrintedLines lines)
{
    if (auto* layout = dynamic_cast<BrokenAsPrinted*>(document()->documentLayout())) {
        layout->printed = std::move(lines);
        // Every paragraph laid out again with the page's lines.
        document()->markContentsDirty(0, document()->characterCount());
    }
}

QStringList LinesBox::shownLines() const
{
    QStringList lines;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout* tl = block.layout();
        for (int i = 0; i < tl->lineCount(); ++i)
            lines << block.text().mid(tl->lineAt(i).textStart(), tl->lineAt(i).textLength());
    }
    return lines;
}

QString LinesBox::takenText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += c;
        } else if (c == QLatin1Char('\t')) {
            out += QLatin1Char(' ');
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (entry::drawable(QChar::surrogateToUcs4(c, text.at(i + 1))))
                out += text.mid(i, 2);
            ++i;
        } else if (!entry::isControl(c.unicode()) && entry::drawable(c.unicode())) {
            out += c;
        }
    }
    return out;
}

void LinesBox::tellUndrawable(const QString& text)
{
    if (const QString undrawable = entry::undrawableCharacters(text); !undrawable.isEmpty())
        forms::tellBeside(*this, entry::undrawableLine(undrawable));
}

void LinesBox::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    // A menu or another window taking the keys leaves the box as it is.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void LinesBox::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    ensureCursorVisible();
}

void LinesBox::keyPressEvent(QKeyEvent* e)
{
    // Tab with Ctrl or Alt belongs to the window, and a key that would type
    // a tab (Ctrl+I) types nothing; the text control types no other control
    // character.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab ||
        e->text().contains(QLatin1Char('\t'))) {
        e->ignore();
        return;
    }
    // A character no face draws is not typed: it would show as a box and
    // print as a blank.
    if (!e->text().isEmpty() && !entry::undrawableCharacters(e->text()).isEmpty()) {
        tellUndrawable(e->text());
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void LinesBox::inputMethodEvent(QInputMethodEvent* e)
{
    const QString taken = takenText(e->commitString());
    tellUndrawable(e->commitString());
    if (taken == e->commitString()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent clean(e->preeditString(), e->attributes());
    clean.setCommitString(taken, e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&clean);
}

void LinesBox::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    insertPlainText(takenText(source->text()));
    tellUndrawable(source->text());
    ensureCursorVisible();
}

} // namespace input
