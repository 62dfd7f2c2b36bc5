#include "forms/TypingLimit.h"

#include <QLineEdit>
#include <QToolTip>

#include <algorithm>

namespace forms {

namespace {

// Watches the box's edits: QLineEdit's own maximum length would also cut a
// text the program sets, losing what a file holds without a word.
class TypingLimiter : public QObject
{
public:
    static constexpr const char* Name = "typingLimiter";
    explicit TypingLimiter(QLineEdit& box) : QObject(&box), m_box(box)
    {
        setObjectName(QString::fromLatin1(Name));
        m_current = box.text();
        connect(&box, &QLineEdit::textChanged, this, [this] {
            const QString text = m_box.text();
            if (text == m_current)
                return;
            m_previous = m_current;
            m_current = text;
        });
        connect(&box, &QLineEdit::textEdited, this, [this](const QString&) { edited(); });
    }
    int limit = 0;

private:
    void edited()
    {
        // The text before this edit, whether or not its change was told yet.
        const QString now = m_box.text();
        const QString before = m_current == now ? m_previous : m_current;
        const int allowed = std::max(limit, int(before.size()));
        if (limit <= 0 || now.size() <= allowed)
            return;
        // The inserted piece ends at the caret; what stands after it and the
        // common start are the text that was there before.
        const int end = m_box.cursorPosition();
        int tail = int(now.size()) - end;
        if (tail < 0 || tail > before.size() || now.right(tail) != before.right(tail))
            tail = 0;
        int head = 0;
        const int headMax = std::min(end, int(before.size()) - tail);
        while (head < headMax && now.at(head) == before.at(head))
            ++head;
        const int keep = std::max(0, allowed - head - tail);
        const QString cut = now.left(head) + now.mid(head, keep) + now.right(tail);
        m_box.setText(cut);
        m_box.setCursorPosition(head + keep);
        tellCut(m_box, limit);
    }

    QLineEdit& m_box;
    QString m_previous, m_current;
};

TypingLimiter* limiterOf(const QLineEdit& box)
{
    return static_cast<TypingLimiter*>(box.findChild<QObject*>(
        QString::fromLatin1(TypingLimiter::Name), Qt::FindDirectChildrenOnly));
}

} // namespace

void limitTyping(QLineEdit& box, int limit)
{
    TypingLimiter* limiter = limiterOf(box);
    if (!limiter)
        limiter = new TypingLimiter(box);
    limiter->limit = std::max(0, limit);
    // Setting the length anew would set the text anew and lose a selection
    // made meanwhile (a grid cell's whole text, selected as its edit starts).
    if (box.maxLength() != 32767)
        box.setMaxLength(32767);
}

int typingLimit(const QLineEdit& box)
{
    if (const TypingLimiter* limiter = limiterOf(box))
        return limiter->limit;
    return box.maxLength() < 32767 ? box.maxLength() : 0;
}

QString lengthMessage(int limit)
{
    return QStringLiteral("%1文字までしか入力できません。").arg(limit);
}

QString refusedCharsMessage(const QString& refused)
{
    return QStringLiteral("入力できない文字「%1」は除きました。").arg(refused);
}

void tellCut(QWidget& where, int limit, const QRect& area)
{
    tellBeside(where, lengthMessage(limit), area);
}

void tellBeside(QWidget& where, const QString& text, const QRect& area)
{
    const QRect r = area.isEmpty() ? where.rect() : area;
    QToolTip::showText(where.mapToGlobal(r.bottomLeft() + QPoint(0, 1)), text, &where, QRect(),
                       5000);
}

} // namespace forms
