/*
 * Passes a sheet's key, with the table, column and sketch number held here, to the shared sketch
 * services. The number has to be set before edit and deleteWorkFile, which build the file name
 * from it; draw and select do without it. Nonzero results are handed back, except by edit, which
 * returns nothing.
 */
#include "sheets/family/SheetSketch.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_LaunchApp.h"
#include "core/Mod_Main.h"
#include "shell/SketchServices.h"
#include "vb/Strings.h"

namespace family {

std::string SheetSketch::workFileName(const SheetKey& key) const
{
    return shell::sketchServices().gfMakeMamezuFileName(std::to_string(key.管理番号), m_mamezuNo);
}

long SheetSketch::draw(QLabel& box, const SheetKey& key) const
{
    return shell::sketchServices().gfDrawMamezuOnPicture(
        box, key.管理番号, key.ページ番号, key.様式枝番号, m_table, m_column);
}

void SheetSketch::edit(QWidget* form, const SheetKey& key) const
{
    const std::string file = Mod_Main::gDataPath + "/" + workFileName(key);
    const auto& con = Mod_DBIO::gAdoCon;
    Mod_DBIO::gfBeginTrans(con);
    if (shell::sketchServices().gfRegistMamezuEdit(key.管理番号, key.様式枝番号, m_mamezuNo,
                                                   m_table, m_column, file) != 0) {
        Mod_DBIO::gfRollbackTrans(con);
        return;
    }
    // Committed before the launch, so the transaction is not left open while the sketch is edited.
    Mod_DBIO::gfCommitTrans(con);
    Mod_LaunchApp::gfEditDrawingFile(form, file);
}

long SheetSketch::select(QLabel& box, const SheetKey& key) const
{
    // The catalogue hands its choice back through this shared string, so an earlier pick must not
    // survive a cancelled one.
    shell::gstrSelMamezuNo.clear();
    shell::sketchServices().showCatalog("豆図選択");
    const std::string picked = vb::Trim(shell::gstrSelMamezuNo);
    if (picked.empty())
        return 0;
    long noBranch = -1;
    if (const long status = shell::sketchServices().gfCopyMasterMamezu(key.管理番号, picked,
                                                                       m_table, m_column, noBranch))
        return status;
    return draw(box, key);
}

long SheetSketch::deleteWorkFile(const SheetKey& key) const
{
    return shell::sketchServices().gfDeleteMamezuWorkFile(Mod_Main::gDataPath + "/",
                                                          workFileName(key));
}

} // namespace family
