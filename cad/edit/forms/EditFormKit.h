#pragma once

// What the numeric edit windows share: reading a typed number as the user
// meant it, the guard that keeps an error inside a handler from leaving the
// event loop, the spin buttons stepped by a timer, and placing a window at
// the pointer.

#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class QBoxLayout;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTimer;

namespace cadapi {
class CadRoot;
}

namespace cadeditforms {

// The leading number of a text after full-width characters are made
// half-width; 0 when it has none.
double typedNumber(const QString& text);

// Runs a handler; an error is shown once with the control's error title and
// the window goes on.
void guarded(const std::function<void()>& work);

// A spin button: pressing it sets the state, releasing it clears it; while a
// state is set every tick of the window's timer (100 ms) steps once.
void connectSpin(QPushButton* button, int& state, int value);
QTimer* spinTimer(QDialog* dialog, const std::function<void()>& tick);

// Shows the window modally at the pointer under the arrow pointer.
void showAtPointer(QDialog& dialog, cadapi::CadRoot* root);

// The range of the drawing's marked figures; false when nothing is marked.
bool markedRange(cadapi::CadRoot* root, double& minX, double& minY, double& maxX, double& maxY);

QString fromUtf8(const std::string& s);

// A push button that never takes Enter as the window's default.
QPushButton* button(QWidget* parent, const char* name, const QString& caption);
// One row of a numeric box: caption, box, unit, up and down buttons.
void spinRow(QGridLayout* grid, int row, const QString& caption, QLineEdit* box, const QString& unit,
             QPushButton* up, QPushButton* down);

// A numeric edit window: shown modally only while figures are marked; the
// result is 0 while shown and -1 when nothing was marked or it was closed.
class EditWindow : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    // 実行 (`cmdOK`, running `run` under the guard) and 閉じる (`cmdCancel`)
    // at the end of a row.
    void addRunAndClose(QBoxLayout* row, const std::function<void()>& run);
    // Keeps the root; when figures are marked, runs `load` and shows the
    // window (its spin timer running meanwhile).
    short showMarked(cadapi::CadRoot* root, const std::function<void()>& load, QTimer* timer = nullptr);
    void reject() override;

    cadapi::CadRoot* m_root = nullptr;
    short m_result = 0;
    int m_spin = 0;
};

} // namespace cadeditforms
