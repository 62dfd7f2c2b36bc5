#pragma once

// The printer panel of the print and continuous-print dialogs: the current
// printer and its paper, a scroll bar stepping through the installed
// printers (the choice becomes the default printer), and the settings button.
// Controls carry the names the dialogs' code uses; LblInfo(i) is "LblInfo_i".

#include <QGroupBox>

#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QScrollBar;

namespace shell {

class PrinterPanel : public QGroupBox
{
    Q_OBJECT
public:
    // paperCaption: the caption of LblInfo(2), which differs between the
    // dialogs; paperName: the display name of a Windows paper code.
    PrinterPanel(const QString& paperCaption, std::function<std::string(long)> paperName,
                 QWidget* parent = nullptr);

    // Fills the panel as the dialog loads.
    void msFillPrinterList();
    void vScrPrinter_Change();
    void cmdPrintSetting_Click();

    QLabel* LblInfo(int index) const { return m_info[index]; }
    QScrollBar* vScrPrinter() const { return m_scroll; }

private:
    void refreshLabels();

    std::function<std::string(long)> m_paperName;
    QLabel* m_info[4];
    QScrollBar* m_scroll;
    QPushButton* m_settings;
};

} // namespace shell
