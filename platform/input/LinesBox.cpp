#include "input/LinesBox.h"

#include "entry/Entry.h"
#include "forms/TypingLimit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace input {

LinesBox::LinesBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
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
