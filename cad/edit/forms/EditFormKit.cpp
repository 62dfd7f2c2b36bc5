/*
 * Carries the shared work of the numeric edit windows, from building rows and buttons to the modal
 * run. showMarked refuses to open without marked figures; otherwise it loads the values, starts
 * the spin timer and shows the window at the pointer. Spin buttons only set a state variable, and
 * the timer's tick does the stepping. Button and timer handlers run under the guard.
 */
#include "forms/EditFormKit.h"

#include "api/CadRoot.h"
#include "api/WindowHost.h"
#include "forms/EditGuard.h"
#include "forms/ModalRunner.h"
#include "forms/MsgBox.h"
#include "store/clsDataBase.h"
#include "text/Cp932.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <QCursor>
#include <QDialog>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace cadeditforms {

// For example, "12.5mm" gives 12.5.
double typedNumber(const QString& text) { return vb::Val(text::toNarrow(text.toStdString())); }

void guarded(const std::function<void()>& work) { gsGuardHandler(work); }

// The state is held by reference, so it must outlive the button's connections.
void connectSpin(QPushButton* button, int& state, int value)
{
    QObject::connect(button, &QPushButton::pressed, button, [&state, value] { state = value; });
    QObject::connect(button, &QPushButton::released, button, [&state] { state = 0; });
}

// The timer is returned stopped and belongs to the dialog; showMarked starts and stops it.
QTimer* spinTimer(QDialog* dialog, const std::function<void()>& tick)
{
    auto* timer = new QTimer(dialog);
    timer->setObjectName("Timer");
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, dialog, [tick] { guarded(tick); });
    return timer;
}

void showAtPointer(QDialog& dialog, cadapi::CadRoot* root)
{
    if (root)
        root->gsSetDefaultMouse();
    // The size is settled before the window is placed, so the placement works with its final
    // extent.
    dialog.adjustSize();
    if (root) {
        cadapi::WindowHost host(dialog);
        root->gsMoveWindowToCursor(host);
    }
    forms::runModal(dialog);
    if (root)
        root->gsSetSystemMouse();
}

bool markedRange(cadapi::CadRoot* root, double& minX, double& minY, double& maxX, double& maxY)
{
    if (!root)
        return false;
    double maxZ = 0, minZ = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The call delivers the maximum corner first, then the minimum. On failure the caller's four
    // values stay untouched.
    if (root->dataBase().gfGetAllMarkRangeOfLayer(x2, y2, maxZ, x1, y1, minZ) < 0)
        return false;
    minX = x1, minY = y1, maxX = x2, maxY = y2;
    return true;
}

QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

void spinRow(QGridLayout* grid, int row, const QString& caption, QLineEdit* box, const QString& unit,
             QPushButton* up, QPushButton* down)
{
    QWidget* parent = box->parentWidget();
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(box, row, 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, parent), row, 2);
    grid->addWidget(up, row, 3);
    grid->addWidget(down, row, 4);
}

// The result is set to 0 before showing, and reject may turn it into -1 meanwhile. Clearing m_spin
// at the end stops a button still held at closing from stepping at the next showing.
short EditWindow::showMarked(cadapi::CadRoot* root, const std::function<void()>& load, QTimer* timer)
{
    m_root = root;
    if (!root || root->dataBase().FigureMarkCount() < 1) {
        m_result = -1;
        return m_result;
    }
    m_result = 0;
    load();
    if (timer)
        timer->start();
    showAtPointer(*this, root);
    if (timer)
        timer->stop();
    m_spin = 0;
    return m_result;
}

void EditWindow::addRunAndClose(QBoxLayout* row, const std::function<void()>& run)
{
    QPushButton* ok = button(this, "cmdOK", "実行");
    QPushButton* cancel = button(this, "cmdCancel", "閉じる");
    row->addWidget(ok);
    row->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, [run] { guarded(run); });
    // The button takes the same path as Escape, so both leave -1.
    connect(cancel, &QPushButton::clicked, this, &EditWindow::reject);
}

void EditWindow::reject()
{
    // Set before the base call, which ends the dialog.
    m_result = -1;
    QDialog::reject();
}

} // namespace cadeditforms
