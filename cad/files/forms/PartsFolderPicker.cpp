/*
 * Sets up the shared folder dialog, runs it modally and carries its result from the dialog's
 * static path into gstrSelectFolder. The return value is 0 on every path, so callers must read
 * gstrSelectFolder.
 */
#include "forms/PartsFolderPicker.h"

#include "forms/ModalRunner.h"
#include "forms/frmSelectFolder.h"
#include "tools/ToolForms.h"

#include <QCoreApplication>

namespace cadfilesforms {

long gfShowSelectFolder(const std::string& startFolder)
{
    forms::FolderPickerStyle style;
    style.treeName = "treeFolder";
    style.cancelName = "cmdCancel";
    style.newFolderCaption = "フォルダ作成";
    style.newFolderName = "cmdCreate";
    style.prompt = "作成するフォルダ名称を入力して下さい。";
    style.promptTitle = "新規フォルダ名称入力";
    style.failText = "同名のフォルダが既に存在するか、又は不正な文字が名称に含まれている為、作成出来ません。";
    style.failTitle = "新規フォルダ作成エラー";
    style.choiceTellsError = true;
    forms::frmSelectFolder dialog(style);
    // The path is static and would otherwise still hold an earlier choice.
    forms::frmSelectFolder::gstrPath.clear();
    cadfiles::gstrSelectFolder = startFolder;
    // When prepare fails, no dialog is run and gstrSelectFolder keeps startFolder.
    if (dialog.prepare(startFolder, "フォルダ選択ダイアログ", true,
                       QCoreApplication::applicationDirPath().toStdString()) != 0)
        return 0;
    forms::runModal(dialog);
    const std::string chosen = forms::frmSelectFolder::gstrPath;
    // A path still empty after the dialog empties gstrSelectFolder, replacing startFolder.
    cadfiles::gstrSelectFolder = chosen.empty() ? std::string() : forms::frmSelectFolder::folderBoxText(chosen);
    return 0;
}

} // namespace cadfilesforms
