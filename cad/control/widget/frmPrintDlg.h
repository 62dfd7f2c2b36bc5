#pragma once

// The drawing control's own print dialog: the printer with its paper,
// orientation and colour, the printer's own settings, the default printer,
// the page range, copies and collation, and output to a file. Every setting
// the user confirms goes into the printer's own settings and into the
// program's printer object, so that the next print job uses it.

#include "gdi/Printers.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace cadcontrol {

// Option bits of the dialog, those of the Windows print dialog.
enum PrintDlgFlags : long {
    PD_SELECTION = 0x1,
    PD_PAGENUMS = 0x2,
    PD_NOSELECTION = 0x4,
    PD_NOPAGENUMS = 0x8,
    PD_COLLATE = 0x10,
    PD_PRINTTOFILE = 0x20,
    PD_PRINTSETUP = 0x40,
    PD_USEDEVMODECOPIES = 0x40000,
    PD_DISABLEPRINTTOFILE = 0x80000,
    PD_HIDEPRINTTOFILE = 0x100000,
    PD_NOCURRENTPAGE = 0x200000,
    PD_CURRENTPAGE_COPIES = 0x400000, // the caller makes the copies itself
    PD_CURRENTPAGE_COLLATE = 0x800000, // the caller collates itself
};

// What the dialog keeps between its calls for the control's run.
struct PrintDlgState
{
    long flags = 14680068;
    short rangeChoice = 0; // 0 all, 1 current page, 2 page numbers, 3 selection
    short fromPage = 1, toPage = 10;
    short lowestPage = 1, highestPage = 1;
    short copies = 1;
    short collate = 0;
    bool fileOutput = false;
    bool cancelled = false;
    bool busy = false;
    QString printerName;
    gdi::PrinterCapabilities capabilities{false, false, false, false, false, false,
                                          false, false, false, false, false};
    bool showCopies = false, showCollate = false;
    gdi::PrinterSettings startingPrinter;
};

// The printer routines of the dialog, on the program's printer object.
namespace printer_exchange {

bool mfCheckPrinterProperty(const QString& deviceName);
gdi::PrinterSettings mfGetPrinterInfo();
// Mode 0 applies the starting printer's settings, 1 the printer's own with
// the starting paper and orientation, 2 as 1 with the dialog's copies and
// collation. 0 on success, -1 when the printer cannot be reached.
long mfSetPrinterDeviceByPrinterObject(PrintDlgState& state, int mode);
void msResetCopiesAndCollate(PrintDlgState& state);
void msSetDefaultPrinter(const QString& deviceName);
void msShowPrinterProperty(QWidget* owner, const QString& deviceName);
std::string mfGetPaperSizeName(long code);
std::string mfGetOrientationName(long code);
std::string mfGetColorModeName(long code);

} // namespace printer_exchange

class frmPrintDlg : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrintDlg(PrintDlgState& state, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    int msCreatePrinterComboList();
    void msSetFlags();
    void msDispPrinter();
    void choosePrinter(int index);
    void pageBoxDone(bool from);
    void copiesDone();
    void prepare();
    void cmdProperty_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void finish(bool cancelled);
    bool keyAction(int key);

    PrintDlgState& m_s;
    QGroupBox* m_frmPrinter;
    QGroupBox* m_frmPage;
    QGroupBox* m_frmPages;
    std::array<QLabel*, 5> m_lblItem{};
    QComboBox* m_cmbPrinter;
    QScrollBar* m_vScrPrinter;
    std::array<QLabel*, 5> m_lblInfo{}; // 1 to 4
    QPushButton* m_cmdProperty;
    QCheckBox* m_chkDefaultPrinter;
    QCheckBox* m_chkFileOut;
    std::array<QRadioButton*, 4> m_optPageRange{};
    QLineEdit* m_txtFromPage;
    QLineEdit* m_txtToPage;
    QLabel* m_txtFromCaption;
    QLabel* m_txtToCaption;
    QLabel* m_lblCopies;
    QLineEdit* m_txtCopies;
    QScrollBar* m_upDownCopies;
    QCheckBox* m_chkCollate;
    std::array<QLabel*, 4> m_picColet{};
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
    bool m_closing = false;
};

// The dialog's one public operation: answers the copies chosen, -1 when it
// was cancelled, 0 when there is no printer (after telling the user).
long gfPrintDlg(PrintDlgState& state, long flags, short& fromPage, short& toPage, bool& currentPage,
                short& copies, bool& collate, bool& fileOutput, QWidget* parent = nullptr);

} // namespace cadcontrol
