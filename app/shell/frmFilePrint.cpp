/*
 * Two print dialogs share a printer panel: one prints the sheet given by a key, the other each
 * ticked sheet of a tree. Both clear the record of cut texts before printing and report it
 * afterwards, even when a report throws. The single print creates its report through the global
 * gCurReport, so it sets the current form and report aside meanwhile and puts them back.
 */
#include "shell/frmFilePrint.h"

#include "core/Mod_Main.h"
#include "core/Mod_Path.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ModalRunner.h"
#include "shell/PrinterPanel.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>

namespace {

// The paper caption is spaced differently on the two dialogs.
shell::PrinterPanel* printerPanel(QWidget* parent, const QString& paperCaption)
{
    return new shell::PrinterPanel(
        paperCaption, [](long code) { return Mod_Path::gfGetPaperName(code); }, parent);
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

} // namespace

frmFilePrint::frmFilePrint()
{
    setObjectName("frmFilePrint");
    setWindowTitle(QStringLiteral("印刷"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_panel = printerPanel(this, QStringLiteral("用　　　紙")), 0, 0, 1, 2);
    auto* ok = button(this, "cmdOK", "OK");
    ok->setDefault(true);
    auto* cancel = button(this, "cmdCancel", "ｷｬﾝｾﾙ");
    grid->addWidget(ok, 1, 0);
    grid->addWidget(cancel, 1, 1);
    connect(ok, &QPushButton::clicked, this, &frmFilePrint::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    m_panel->msFillPrinterList();
}

void frmFilePrint::frmFilePrintShow(const std::string& key)
{
    frmFilePrint dialog;
    // The key has to be in place before the modal run, because cmdOK_Click creates the report from
    // it.
    dialog.setKey(key);
    shell::runModal(dialog);
}

void frmFilePrint::cmdOK_Click()
{
    using namespace Mod_SelectObject;
    // Cuts an output broken off by an error left untold are not this one's.
    shell::forgetCutTexts();
    {
        // Moving both objects out leaves the globals empty, so creating the print report cannot
        // destroy what was current. The local pointers own them until they are moved back below.
        std::unique_ptr<shell::ISheetForm> form = std::move(gCurForm);
        std::unique_ptr<shell::ISheetReport> report = std::move(gCurReport);
        try {
            const auto info = mod_ReportTree::gfCreateSheetObject(soNewReport, m_key);
            // Creation may leave no report; then nothing is printed and the dialog closes as
            // usual.
            if (gCurReport) {
                gCurReport->gfReportOutput(shell::omPrint, info.管理番号, info.ページ番号,
                                           info.様式枝番号);
                // Events queued by the output are handled while the report still exists.
                QApplication::processEvents();
            }
        } catch (const std::exception&) {
        }
        // Placed after the catch so it runs on success and failure alike: the print report goes
        // first, then the earlier form and report return.
        gCurReport.reset();
        gCurForm = std::move(form);
        gCurReport = std::move(report);
    }
    shell::tellCutTexts(windowTitle().toStdString());
    close();
}

frmFileContinuationPrint::frmFileContinuationPrint() : ReportCheckDialog(true)
{
    setObjectName("frmFileContinuationPrint");
    setWindowTitle(QStringLiteral("連続印刷"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(treBase(), 0, 0, 1, 2);
    grid->addWidget(m_panel = printerPanel(this, QStringLiteral("用　　　　紙")), 1, 0, 1, 2);
    auto* ok = button(this, "cmdOK", "OK");
    ok->setDefault(true);
    auto* cancel = button(this, "cmdCancel", "ｷｬﾝｾﾙ");
    grid->addWidget(ok, 2, 0);
    grid->addWidget(cancel, 2, 1);
    connect(ok, &QPushButton::clicked, this, &frmFileContinuationPrint::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    m_panel->msFillPrinterList();
    fillTree();
}

void frmFileContinuationPrint::show()
{
    frmFileContinuationPrint dialog;
    shell::runModal(dialog);
}

void frmFileContinuationPrint::cmdOK_Click()
{
    shell::forgetCutTexts();
    // An error raised out of a report ends the pass, as in the PDF output.
    try {
        // The exception leaves the whole walk: if the second of three ticked sheets throws, the
        // first has already been output and the third is not tried.
        forEachTickedSheet(
            [](shell::TreeNode* n) { shell::outputSheet(n->Key(), shell::omPrint); });
    } catch (const std::exception&) {
    }
    shell::tellCutTexts(windowTitle().toStdString());
    close();
}
