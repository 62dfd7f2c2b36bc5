#pragma once

// The print dialog (one sheet, the key it is given) and the continuous-print
// dialog (every ticked sheet of the open job's tree), both with the printer
// panel; the chosen printer becomes the program's printer.

#include "shell/ReportCheckDialog.h"

#include <QDialog>
#include <string>

namespace shell {
class PrinterPanel;
}

class frmFilePrint : public QDialog
{
    Q_OBJECT
public:
    frmFilePrint();
    // Keeps the key and shows the dialog modally; returns when it closes.
    static void frmFilePrintShow(const std::string& key);
    void setKey(const std::string& key) { m_key = key; }
    void cmdOK_Click();

private:
    std::string m_key;
    shell::PrinterPanel* m_panel;
};

class frmFileContinuationPrint : public shell::ReportCheckDialog
{
    Q_OBJECT
public:
    frmFileContinuationPrint();
    static void show();
    void cmdOK_Click();

private:
    shell::PrinterPanel* m_panel;
};
