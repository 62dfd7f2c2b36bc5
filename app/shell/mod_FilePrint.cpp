#include "shell/mod_FilePrint.h"

#include "forms/ModalRunner.h"
#include "forms/MsgBox.h"
#include "report/ReportPrinter.h"

#include <QPageSetupDialog>
#include <QPrinter>

namespace mod_FilePrint {

void gsShowPrinterSettings(QWidget* owner, const std::string& deviceName)
{
    const QString name = QString::fromStdString(deviceName);
    const std::optional<gdi::PrinterSettings> own =
        report::printerNames().contains(name) ? gdi::driverSettings(name) : std::nullopt;
    if (!own) {
        forms::MsgBox("印刷設定画面が表示できません。\r\n"
                      "プリンタが接続されているか、またプリンタドライバが最新か確認して下さい。",
                      forms::vbExclamation, "印刷設定");
        return;
    }
    // The window edits a page of its own and blocks until it closes, so the
    // panel shows what was set as soon as it is gone. What the user accepts
    // becomes the printer's own paper and orientation for this run, and the
    // program's printer object's when that is the same printer, so the next
    // output starts from it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat); // no job is started: only the page is asked for
    printer.setPageLayout(gdi::pageLayoutOf(*own));
    QPageSetupDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("PrinterSettings"));
    forms::runModal(dialog);
    if (dialog.result() != QDialog::Accepted)
        return;
    gdi::PrinterSettings settings = *own;
    gdi::takePageLayout(settings, printer.pageLayout());
    gdi::setDriverSettings(name, settings);
    if (report::programPrinterName() == name) {
        gdi::PrinterSettings object = gdi::programPrinterSettings();
        gdi::takePageLayout(object, printer.pageLayout());
        gdi::setProgramPrinterSettings(object);
    }
}

void gsSetDefaultPrinter(const std::string& deviceName)
{
    try {
        report::setCurrentPrinter(QString::fromStdString(deviceName));
    } catch (const std::exception&) {
        forms::MsgBox("印刷設定内容の取得・保存に失敗しました。。\r\n選択した『" + deviceName + "』での印刷は出来ません。",
                      forms::vbExclamation, "印刷設定");
    }
}

} // namespace mod_FilePrint
