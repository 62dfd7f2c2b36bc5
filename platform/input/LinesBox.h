#pragma once

// A text box of several lines: Tab and Shift+Tab move the focus on and back
// as in every other box, and what keys, the input method, a paste or a drop
// put in holds no control character other than its line ends (a pasted tab
// becomes a blank, a pasted CR LF one line end), so none reaches the record
// or the printed page. Its lines break where the printed page breaks them
// (never inside a number with its unit, a counter or a range), so a text
// reads alike on screen and on paper.

#include "forms/PrintedLines.h"

#include <QPlainTextEdit>
#include <QStringList>

#include <functional>
#include <vector>

namespace input {

class LinesBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit LinesBox(QWidget* parent = nullptr);

    // `text` as the box takes it in: line ends as line feeds, a tab as a
    // blank, without control characters and characters no face draws.
    static QString takenText(const QString& text);

    // The lines the box shows its text in, as it lays them out.
    QStringList shownLines() const;

    using PrintedLines = forms::PrintedLines;
    // Has the box show its lines as `lines` gives them, the same characters
    // on each line as its page prints (where a line fits the box's width),
    // rather than as many as fit the box.
    void breakAsPrinted(PrintedLines lines);

protected:
    // Left, the box shows its text from its start; back in it, the cursor
    // is in view again.
    void focusOutEvent(QFocusEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Names beside the box the characters of `text` no face draws.
    void tellUndrawable(const QString& text);
};

} // namespace input
