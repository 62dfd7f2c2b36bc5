#include "forms/RefFolder.h"

#include "ado/Catalog.h"
#include "api/CadRoot.h"
#include "api/EngineObject.h"
#include "control/mod_RegAttribute.h"
#include "dbref/clsDBRefrence.h"
#include "dbref/modDBIO.h"
#include "vb/Strings.h"

#include <QComboBox>
#include <QCoreApplication>

#include <filesystem>
#include <system_error>

namespace caddbrefforms {

const char* const kRefFolderKey = "Software\\Miro Kesta Inc.\\ZEMBRALINE\\ミズハ工房\\MAIN\\System";

namespace {

bool isFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(std::filesystem::u8path(path), ec);
}

} // namespace

bool fileExists(const std::string& folder, const std::string& name)
{
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(folder + "/" + name), ec);
}

std::string gfGetVoroDBPath(cadapi::CadRoot* root)
{
    std::string folder = mod_RegAttribute::gfRegQueryString(settings::Hive::CurrentUser, kRefFolderKey, "MDBPath");
    if (!folder.empty() && vb::Trim(folder).empty())
        folder = "0";
    if (!isFolder(folder) && root)
        if (auto* ref = dynamic_cast<caddbref::clsDBRefrence*>(root->commandOwner(cadapi::SlotDBRefrence)))
            folder = ref->PathName();
    if (!isFolder(folder))
        folder = QCoreApplication::applicationDirPath().toStdString();
    return folder;
}

void gsGetFileName(std::string& fileName, QComboBox& combo)
{
    combo.clear();
    for (const char* f : {"DhDD.mdb", "DhMD.mdb", "DhUD.mdb"})
        combo.addItem(QString::fromUtf8(f));
    combo.setCurrentIndex(0);
    fileName = combo.currentText().toStdString();
}

namespace {

// Fills the combo from the file's catalogue; the answer is the first entry.
template <class List>
void fill(const std::string& folder, const std::string& fileName, std::string& answer, QComboBox& combo, List list)
{
    answer.clear();
    combo.clear();
    combo.setEditText({});
    if (!fileExists(folder, fileName))
        return;
    caddbref::modDBIO::ConnectionPtr cn;
    if (caddbref::modDBIO::gfDBOpenConnection(cn, folder + "/" + fileName) != 0)
        return;
    struct Closer
    {
        caddbref::modDBIO::ConnectionPtr& cn;
        ~Closer() { caddbref::modDBIO::gfDBCloseConnection(cn); }
    } closer{cn};
    for (const std::string& name : list(*cn))
        combo.addItem(QString::fromStdString(name));
    if (combo.count() > 0) {
        combo.setCurrentIndex(0);
        answer = combo.currentText().toStdString();
    }
}

} // namespace

void gsGetTableNamesByADO(const std::string& folder, const std::string& fileName, std::string& tableName,
                          QComboBox& combo)
{
    fill(folder, fileName, tableName, combo, [](const ado::Connection& cn) { return ado::userTables(cn); });
}

void gsGetFieldNamesByADO(const std::string& folder, const std::string& fileName, const std::string& tableName,
                          std::string& fieldName, QComboBox& combo)
{
    fill(folder, fileName, fieldName, combo, [&](const ado::Connection& cn) {
        // A file without tables has nothing to list.
        return tableName.empty() ? std::vector<std::string>{} : ado::tableColumns(cn, tableName);
    });
}

} // namespace caddbrefforms
