#pragma once

// The one-line text box that lies over a box of the drawing: Enter keeps
// the typed text, Escape leaves it without one.

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;

namespace qxcad {

class dlgInputText : public QDialog
{
    Q_OBJECT
public:
    // area: pixels of the drawing surface the box covers.
    dlgInputText(QWidget* surface, const QRect& area, const QString& prompt, const QString& text);
    // Runs the box; nothing when it was left with Escape.
    std::optional<std::string> gfShow();

private:
    QLineEdit* m_txtInput = nullptr;
};

} // namespace qxcad
