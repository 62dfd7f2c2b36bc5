#include "exchange/frmFileExport.h"

#include "core/Mod_File.h"
#include "core/Mod_Main.h"
#include "exchange/mod_Export.h"
#include "forms/MsgBox.h"

#include <QLineEdit>
#include <filesystem>

namespace {
const char kTitle[] = "エクスポート";
}

frmFileExport::frmFileExport()
    : CheckTreeDialog(QStringLiteral("エクスポート"),
                      QStringLiteral("エクスポート先ディレクトリ指定"), kTitle, true)
{
    setObjectName("frmFileExport");
    txtPath->setText(QString::fromStdString(Mod_Main::gExportPath));
    fillTree([](shell::TreeView& tree) { mod_Export::gfSetExportTree(tree, true); });
    m_ent = Mod_Main::gEntRecNo;
    m_con = Mod_Main::gConRecNo;
}

bool frmFileExport::listsOpenJob() const
{
    return m_ent == Mod_Main::gEntRecNo && m_con == Mod_Main::gConRecNo;
}

void frmFileExport::cmdOK_Click()
{
    if (txtPath->text().isEmpty()) {
        forms::MsgBox("エクスポート先が指定されていません。", forms::vbInformation,
                      forms::applicationTitle());
        return;
    }
    const std::string folder = folderText();
    if (Mod_File::gfCheckPathDrive(folder))
        return;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(folder) / mod_Export::kExportFile, ec) &&
        forms::MsgBox("指定フォルダ内にエクスポートファイルを発見しました。\r\n"
                      "実行すると以前のエクスポートデータが消去されます。\r\n\r\n実行しますか？",
                      forms::vbYesNo, forms::applicationTitle()) != forms::vbYes) {
        forms::MsgBox("エクスポートを中止します。", forms::vbInformation, kTitle);
        return;
    }
    // The walk runs with the dialog out of the way, so the progress window
    // stands over the main window; a failure keeps it loaded with its
    // folder and ticks, and the next opening shows it again.
    hideForWork();
    long status;
    {
        exchange::WaitCursor wait;
        status = mod_Export::gfExportReports(folder, *treBase);
    }
    // The previous file is replaced only by a complete one: a failure
    // leaves it as it was, with nothing to put back.
    if (status != 0) {
        forms::MsgBox("エクスポートに失敗しました。", forms::vbExclamation, kTitle);
        return;
    }
    accept();
}
