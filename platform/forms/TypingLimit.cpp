#include "forms/TypingLimit.h"

#include "forms/AfterMenu.h"

#include "entry/Entry.h"
#include "text/LineBreaks.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <utility>

namespace forms {

namespace {

// The tip's frame, margins and Qt's own offset from its point, beyond its text.
constexpr int kTipSlack = 24;

// How long a tip told beside a place stays after it was last told.
constexpr int kTipTime = 5000;

// Hides the tip `text` once it has not been told again for its time. Qt
// times a tip from when it first showed, so a tip told again while it shows
// (each key of a text that stays cut) went while the user was still typing.
void hideWhenToldNoMore(const QString& text)
{
    static QPointer<QTimer> timer;
    static QString told;
    told = text;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [] {
            // A tip told since by another place stays its own time.
            if (QToolTip::isVisible() && QToolTip::text() == told)
                QToolTip::hideText();
        });
    }
    timer->start(kTipTime);
}

// Watches the box's edits: QLineEdit's own maximum length would also cut a
// text the program sets, losing what a file holds without a word; and a
// paste from the box's own menu or a drop never passes a key filter.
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
        box.installEventFilter(this);
    }
    int own = 0;    // what the form gives
    int stored = 0; // what the box's data field holds
    TypingRule rule;
    std::function<bool(const QPoint&)> ownMenu;

    // The smaller of the two that are given; 0 for none.
    int limit() const
    {
        if (own <= 0)
            return stored;
        return stored > 0 ? std::min(own, stored) : own;
    }

protected:
    // The box's own menu: its 貼り付け pastes once the menu is gone and the
    // window has the keyboard back, so that what the paste tells stays in
    // sight (the window taking the keyboard back closes a tip shown before).
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_box || event->type() != QEvent::ContextMenu)
            return false;
        if (ownMenu && ownMenu(static_cast<QContextMenuEvent*>(event)->globalPos()))
            return true;
        QMenu* menu = m_box.createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const QString pasteWords = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->text().startsWith(pasteWords)) {
                disconnect(a, &QAction::triggered, nullptr, nullptr);
                connect(a, &QAction::triggered, this, [this] {
                    whenKeyboardBack(m_box, this, [this] {
                        if (rule.menuPaste)
                            rule.menuPaste();
                        else
                            m_box.paste();
                    });
                });
            }
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    void edited()
    {
        // The text before this edit, whether or not its change was told yet.
        const QString now = m_box.text();
        const QString before = m_current == now ? m_previous : m_current;
        // The inserted piece ends at the caret; what stands after it and the
        // common start are the text that was there before. Neither splits a
        // character outside the basic plane.
        const int end = m_box.cursorPosition();
        int tail = int(now.size()) - end;
        if (tail < 0 || tail > before.size() || now.right(tail) != before.right(tail))
            tail = 0;
        if (tail > 0 && now.at(now.size() - tail).isLowSurrogate())
            --tail;
        int head = 0;
        const int headMax = std::min(end, int(before.size()) - tail);
        while (head < headMax && now.at(head) == before.at(head))
            ++head;
        if (head > 0 && now.at(head - 1).isHighSurrogate())
            --head;
        const QString inserted = now.mid(head, now.size() - head - tail);
        QString refused;
        QString taken = takenByRule(rule.take, inserted, refused);
        // A paste of which nothing is taken, or one the box takes whole or
        // not at all (a number's digits never make another number), changes
        // nothing: the text it was to replace stays, a selection pasted over
        // too.
        const bool whole = rule.wholePieces && rule.wholePieces();
        if (!refused.isEmpty() && entry::characterCount(inserted) > 1 && (whole || taken.isEmpty())) {
            m_box.setText(before);
            m_box.setCursorPosition(std::min(head, int(before.size())));
            if (!whole)
                tellBeside(m_box, refusedCharsMessage(refused));
            else if (rule.refusedTip)
                tellBeside(m_box, rule.refusedTip());
            return;
        }
        const int limit = this->limit();
        const int allowed =
            limit <= 0 ? INT_MAX : std::max(limit, entry::characterCount(before));
        const int keep = std::max(0, allowed - entry::characterCount(now.left(head)) -
                                         entry::characterCount(now.right(tail)));
        const bool cut = entry::characterCount(taken) > keep;
        QString splitRun;
        if (cut)
            taken = cutBeforeRun(now.left(head), taken, keep, splitRun);
        else
            taken = entry::leftCharacters(taken, keep);
        const QString result = now.left(head) + taken + now.right(tail);
        if (result == now)
            return;
        m_box.setText(result);
        m_box.setCursorPosition(head + int(taken.size()));
        QStringList told;
        if (!refused.isEmpty())
            told << (entry::characterCount(inserted) == 1 && rule.refusedTip &&
                             entry::undrawableCharacters(refused).isEmpty()
                         ? rule.refusedTip()
                         : refusedCharsMessage(refused));
        if (cut)
            told << lengthMessage(limit)
                         + (splitRun.isEmpty() ? QString() : QLatin1Char('\n') + runCutMessage(splitRun));
        if (!told.isEmpty())
            tellBeside(m_box, told.join(QLatin1Char('\n')));
    }

    QLineEdit& m_box;
    QString m_previous, m_current;
};

TypingLimiter* limiterOf(const QLineEdit& box)
{
    return static_cast<TypingLimiter*>(box.findChild<QObject*>(
        QString::fromLatin1(TypingLimiter::Name), Qt::FindDirectChildrenOnly));
}

TypingLimiter& limiterFor(QLineEdit& box)
{
    TypingLimiter* limiter = limiterOf(box);
    return limiter ? *limiter : *new TypingLimiter(box);
}

} // namespace

// The first `keep` characters of `inserted` (typed after `before`), ending
// before a number, count or range they would split, as the printed page
// cuts ("…継手N=4" would store another count than the 48 pasted); the run
// cut off is put in `run`. An insertion that is all one run is cut where it
// reaches the length.
QString cutBeforeRun(const QString& before, const QString& inserted, int keep, QString& run)
{
    const QString kept = entry::leftCharacters(inserted, keep);
    if (kept.isEmpty() || kept.size() >= inserted.size())
        return kept;
    const std::u32string chars = inserted.toStdU32String();
    const std::u32string head = before.toStdU32String();
    const std::size_t n = std::size_t(entry::characterCount(kept));
    // Whether the characters at i-1 and i hold together.
    auto together = [&](std::size_t i) {
        const char32_t earlier = i >= 2 ? chars[i - 2] : (head.empty() ? 0 : head.back());
        return text::keptTogether(earlier, chars[i - 1], chars[i]);
    };
    std::size_t at = n;
    while (at > 0 && together(at))
        --at;
    // A run that starts before the insertion, or that the whole line is,
    // is cut where it reaches the length.
    const bool runStartsBefore = at == 0
        && (head.empty() || text::keptTogether(head.size() >= 2 ? head[head.size() - 2] : 0, head.back(), chars[0]));
    if (at == n || runStartsBefore)
        return entry::leftCharacters(inserted, keep);
    std::size_t end = n;
    while (end < chars.size() && together(end))
        ++end;
    run = QString::fromStdU32String(chars.substr(at, end - at));
    return QString::fromStdU32String(chars.substr(0, at));
}


QString takenByRule(const std::function<char32_t(char32_t)>& take, const QString& inserted,
                    QString& refused)
{
    entry::Rule rule;
    rule.take = take;
    return entry::takenText(rule, inserted, refused);
}

void ruleTyping(QLineEdit& box, TypingRule rule)
{
    limiterFor(box).rule = std::move(rule);
}

const TypingRule* typingRuleOf(const QLineEdit& box)
{
    const TypingLimiter* limiter = limiterOf(box);
    return limiter && limiter->rule.take ? &limiter->rule : nullptr;
}

void giveOwnMenu(QLineEdit& box, std::function<bool(const QPoint& global)> show)
{
    limiterFor(box).ownMenu = std::move(show);
}

void limitTyping(QLineEdit& box, int limit)
{
    TypingLimiter* limiter = &limiterFor(box);
    limiter->own = std::max(0, limit);
    // Setting the length anew would set the text anew and lose a selection
    // made meanwhile (a grid cell's whole text, selected as its edit starts).
    if (box.maxLength() != 32767)
        box.setMaxLength(32767);
}

void watchTyping(QLineEdit& box)
{
    limiterFor(box);
}

void limitToStored(QLineEdit& box, int size)
{
    if (size <= 0 && !limiterOf(box))
        return;
    TypingLimiter& limiter = limiterFor(box);
    // What the box's own maximum length said stays its own limit.
    if (limiter.own <= 0 && box.maxLength() < 32767)
        limiter.own = box.maxLength();
    limiter.stored = std::max(0, size);
    if (box.maxLength() != 32767)
        box.setMaxLength(32767);
}

int typingLimit(const QLineEdit& box)
{
    if (const TypingLimiter* limiter = limiterOf(box))
        return limiter->limit();
    return box.maxLength() < 32767 ? box.maxLength() : 0;
}

QString lengthMessage(int limit)
{
    return QStringLiteral("%1文字までしか入力できません。").arg(limit);
}

QString runCutMessage(const QString& run)
{
    return QStringLiteral("「%1」は入りきらないため、その前までを入力しました。").arg(run);
}

QString refusedCharsMessage(const QString& refused)
{
    // A character no face draws is named apart: no box takes it, and the
    // user should know it is the character, not this box, that is refused.
    const QString undrawable = entry::undrawableCharacters(refused);
    QString others;
    for (char32_t ch : refused.toUcs4())
        if (entry::drawable(ch))
            others += QString::fromUcs4(&ch, 1);
    QStringList lines;
    if (!others.isEmpty())
        lines << QStringLiteral("入力できない文字「%1」は除きました。").arg(others);
    if (!undrawable.isEmpty())
        lines << entry::undrawableLine(undrawable);
    return lines.join(QLatin1Char('\n'));
}

void tellCut(QWidget& where, int limit, const QRect& area)
{
    tellBeside(where, lengthMessage(limit), area);
}

void tellBeside(QWidget& where, const QString& text, const QRect& area)
{
    const QRect r = area.isEmpty() ? where.rect() : area;
    QPoint at = where.mapToGlobal(r.bottomLeft() + QPoint(0, 1));
    // A tip that would run off the screen's right edge is put by Qt wholly
    // left of its point, under the neighbouring box. Pulled left only as far
    // as the screen needs, it stays under the box it speaks of.
    if (const QScreen* screen = where.screen()) {
        const QRect room = screen->availableGeometry();
        const QFontMetrics metrics(QToolTip::font());
        const int width =
            metrics.boundingRect(QRect(0, 0, room.width(), room.height()), Qt::AlignLeft, text)
                .width() +
            kTipSlack;
        if (at.x() + width > room.right())
            at.setX(std::max(room.left(), room.right() - width));
    }
    // Qt's own time only backs up the one from the last telling.
    QToolTip::showText(at, text, &where, QRect(), INT_MAX);
    hideWhenToldNoMore(text);
}

void tellAfterLength(QWidget& where, int limit, const QString& text)
{
    const QString length = lengthMessage(limit);
    // The length's words and, after a cut before a number, where it fell.
    const QString shown = QToolTip::text();
    if (limit > 0 && QToolTip::isVisible()
        && (shown == length || shown.startsWith(length + QStringLiteral("\n「"))))
        tellBeside(where, shown + QLatin1Char('\n') + text);
    else
        tellBeside(where, text);
}

} // namespace forms
