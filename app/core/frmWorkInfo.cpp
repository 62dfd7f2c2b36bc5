/*
 * Runs a progress window beside a long job and blocks the main window meanwhile. The window lives
 * in g_window: opening creates it or reuses the one already there, a step moves the bar on by one
 * and handles waiting events, and closing deletes it and enables the main window again. A step
 * without an open window does nothing, so a job may report progress whether or not one was opened.
 */
#include "core/frmWorkInfo.h"

#include "core/Mod_Main.h"
#include "forms/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmWorkInfo::frmWorkInfo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmWorkInfo"));
    lblHelp = new QLabel(QStringLiteral("処理中はベルカンの他の処理を実行できません。"), this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    LblInfo = new QLabel(QStringLiteral("XXXXXXXXXXXXXX"), this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    barNewReport = new QProgressBar(this);
    barNewReport->setObjectName(QStringLiteral("barNewReport"));
    barNewReport->setMinimum(0);
    barNewReport->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHelp);
    layout->addWidget(LblInfo);
    layout->addWidget(barNewReport);
    // The window keeps its width whatever the text: a long job name is
    // shortened in its middle, whole in the tool tip.
    LblInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblHelp->setWordWrap(true);
    setFixedWidth(forms::twipsToPixels(5400));
    resize(forms::twipsToPixels(5400), forms::twipsToPixels(1800));
}

void frmWorkInfo::showInfo(const QString& text)
{
    // The room comes from the fixed window width less the margins, because the label has no
    // laid-out width before the window is first shown.
    const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
    const int room = width() - m.left() - m.right();
    LblInfo->setText(LblInfo->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    LblInfo->setToolTip(text);
}

namespace Mod_WorkInfo {

namespace {
frmWorkInfo* g_window = nullptr;

QWidget* mainWindow()
{
    return Mod_Main::gMainForm ? Mod_Main::gMainForm->window() : nullptr;
}
} // namespace

frmWorkInfo* currentWorkInfo()
{
    return g_window;
}

void gsWorkInfoOpen(const std::string& caption, const std::string& text, long maximum)
{
    if (QWidget* w = mainWindow())
        w->setEnabled(false);
    if (!g_window)
        g_window = new frmWorkInfo(mainWindow());
    g_window->setWindowTitle(QString::fromStdString(caption));
    g_window->showInfo(QString::fromStdString(text));
    g_window->barNewReport->setMinimum(0);
    // With a maximum of 0 both ends of the range are 0, which Qt draws as a busy indicator.
    g_window->barNewReport->setMaximum(int(maximum));
    g_window->show();
}

void gsWorkInfoStep(const std::string& text)
{
    if (!g_window)
        return;
    const int value = g_window->barNewReport->value();
    g_window->showInfo(QString::fromStdString(text));
    // Beyond the maximum the bar stays full.
    g_window->barNewReport->setValue(std::min(value + 1, g_window->barNewReport->maximum()));
    // The job holds this thread, so the new state is painted at once and waiting events are
    // handled here. Such an event may close the window, so g_window is not used after them.
    g_window->repaint();
    QApplication::processEvents();
}

void gsWorkInfoClose()
{
    if (QWidget* w = mainWindow())
        w->setEnabled(true);
    // Deleting a null pointer does nothing, so closing twice is harmless. The null set afterwards
    // is what a later step or open tests.
    delete g_window;
    g_window = nullptr;
}

} // namespace Mod_WorkInfo
