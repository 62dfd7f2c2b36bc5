#include "shell/mod_FilePrint.h"

#include "forms/MsgBox.h"
#include "report/ReportPrinter.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace mod_FilePrint {

void gsShowPrinterSettings(QWidget* owner, const std::string& deviceName)
{
    const QString name = QString::fromStdString(deviceName);
    if (!report::printerNames().contains(name)) {
        forms::MsgBox("印刷設定画面が表示できません。\r\n"
                      "プリンタが接続されているか、またプリンタドライバが最新か確認して下さい。",
                      forms::vbExclamation, "印刷設定");
        return;
    }
    // The printer's page and paper settings; the window owns its printer.
    auto* printer = new QPrinter(QPrinterInfo::printerInfo(name));
    auto* dialog = new QPageSetupDialog(printer, owner);
    dialog->setObjectName(QStringLiteral("PrinterSettings"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    dialog->open();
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
