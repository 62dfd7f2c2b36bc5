#pragma once

// The one-line text box that lies over a box of the drawing, with the
// message and a copy of the typed text on the lines below it: Enter keeps
// the typed text, Escape or Ctrl+C leaves it without one. A close of the box
// or of the window it lies in (the close box, Alt+F4) takes the typed text
// as Enter does, and that window closes after: nothing typed is dropped
// without a word.

#include <QDialog>

#include <optional>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;

namespace qxcad {

class dlgInputText : public QDialog
{
    Q_OBJECT
public:
    explicit dlgInputText(QWidget* parent = nullptr);
    // area: pixels of the drawing surface the box covers.
    dlgInputText(QWidget* surface, const QRect& area, const QString& prompt, const QString& text);
    // Runs the box; nothing when it was left with Escape.
    std::optional<std::string> gfShow();
    // The box at lngX, lngY (its upper left corner on the screen) of
    // lngWidth x lngHeight, all in twips. Answers the typed text after
    // Enter; strInput with blnESC set after Escape or Ctrl+C.
    QString gfShow(long lngX, long lngY, long lngWidth, long lngHeight, const QString& strInput,
                   const QString& strMesage, bool& blnESC);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void msLoad();
    void takeTyped();

    long m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    QString m_text, m_message;
    bool m_cancel = false;
    QLineEdit* m_txtInput = nullptr;
    QLabel* m_lblHelp = nullptr;
    QLabel* m_lblText = nullptr;
    QFrame* m_lineCR = nullptr;
};

} // namespace qxcad
