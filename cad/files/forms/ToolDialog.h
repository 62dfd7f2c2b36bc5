#pragma once

// The frame the Tool group's small windows share: the engine root kept while
// the window is open, a result preset when it opens and set by its buttons,
// the busy flag that stops the window's own writes from running the change
// handlers again, Escape as the cancel button, and the help panel.

#include <QDialog>

class QLayout;
class QLineEdit;
class QPushButton;

namespace cadapi {
class CadRoot;
}

namespace cadfilesforms {

class ToolDialog : public QDialog
{
    Q_OBJECT
public:
    ToolDialog(const char* objectName, const QString& caption);

protected:
    // Keeps the root, presets the result, shows the window modally at the
    // mouse pointer with the arrow pointer, and answers the result.
    long showFrame(cadapi::CadRoot& root, long preset);
    void finish(long result);
    virtual void cancel() = 0;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QWidget* helpPanel(const QStringList& lines);
    // The OK and cancel buttons in a row at the right; the cancel button
    // runs cancel().
    QPushButton* addButtons(QLayout* layout, const QString& okCaption = "OK", const char* cancelName = "cmdCancel",
                            const QString& cancelCaption = "キャンセル");
    // Writes a text into a box under the busy flag, keeping the caret.
    void rewrite(QLineEdit* box, const QString& text);

    cadapi::CadRoot* m_root = nullptr;
    long m_result = 0;
    bool m_busy = false;
};

// The signed-number text: one blank before a number that is not negative.
QString signedText(double value);
// The number a text spells from its start (0 when none), of its first
// `limit` characters, rounded half to even.
long leadingNumber(const QString& text, int limit = -1);

} // namespace cadfilesforms
