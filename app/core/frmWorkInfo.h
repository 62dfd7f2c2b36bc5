#pragma once

// The progress window of long operations, and the three calls that open,
// step and close it. The main window stays disabled while it is open.

#include <QDialog>
#include <string>

class QLabel;
class QProgressBar;

class frmWorkInfo : public QDialog
{
public:
    explicit frmWorkInfo(QWidget* owner = nullptr);
    // Shows `text` in LblInfo within the window's width.
    void showInfo(const QString& text);

    QLabel* lblHelp;
    QLabel* LblInfo;
    QProgressBar* barNewReport;
};

namespace Mod_WorkInfo {

void gsWorkInfoOpen(const std::string& caption, const std::string& text, long maximum);
void gsWorkInfoStep(const std::string& text);
void gsWorkInfoClose();

// The open window, nullptr when closed.
frmWorkInfo* currentWorkInfo();

} // namespace Mod_WorkInfo
