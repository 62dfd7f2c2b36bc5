/*
 * Finds the folder of the reference databases, fills the combos with file, table and column names,
 * and builds the drive, folder and file lists. The names come from one shared helper that empties
 * the combo, queries the catalogue and selects the first entry. In the lists, the root path of the
 * file model doubles as the record of the current folder.
 */
#include "forms/RefFolder.h"

#include "forms/TreeView.h"

#include "ado/Catalog.h"
#include "api/CadRoot.h"
#include "api/EngineObject.h"
#include "control/mod_RegAttribute.h"
#include "dbref/clsDBRefrence.h"
#include "dbref/modDBIO.h"
#include "vb/Strings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QListView>
#include <QTreeView>

#include <filesystem>
#include <system_error>

namespace caddbrefforms {

const char* const kRefFolderKey = "Software\\Miro Kesta Inc.\\ZEMBRALINE\\ミズハ工房\\MAIN\\System";

namespace {

bool isFolder(const std::string& path)
{
    // With the error_code overload a failed lookup answers false and does not throw.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(std::filesystem::u8path(path), ec);
}

} // namespace

bool fileExists(const std::string& folder, const std::string& name)
{
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(folder + "/" + name), ec);
}

bool isReferenceDatabase(const std::string& folder, const std::string& name)
{
    // A missing file does not open read-only.
    caddbref::modDBIO::ConnectionPtr cn;
    if (caddbref::modDBIO::gfDBOpenConnection(cn, folder + "/" + name) != 0)
        return false;
    bool tables = false;
    // Catching here lets the close below run after a failed query too.
    try {
        tables = !ado::userTables(*cn).empty();
    } catch (const std::exception&) {
        // No catalogue: the file is no database.
    }
    caddbref::modDBIO::gfDBCloseConnection(cn);
    return tables;
}

std::string gfGetVoroDBPath(cadapi::CadRoot* root)
{
    std::string folder = mod_RegAttribute::gfRegQueryString(settings::Hive::CurrentUser, kRefFolderKey, "MDBPath");
    // A value of blanks only becomes "0", which is then tested like any other path; an empty value
    // fails the folder test by itself.
    if (!folder.empty() && vb::Trim(folder).empty())
        folder = "0";
    // The cast gives null when the slot holds another kind of object, and the test below then
    // still sees the unusable folder.
    if (!isFolder(folder) && root)
        if (auto* ref = dynamic_cast<caddbref::clsDBRefrence*>(root->commandOwner(cadapi::SlotDBRefrence)))
            folder = ref->PathName();
    if (!isFolder(folder))
        folder = QCoreApplication::applicationDirPath().toStdString();
    return folder;
}

void gsGetFileName(std::string& fileName, QComboBox& combo)
{
    // The names are fixed and the disk is not consulted, so the answer may name a file that does
    // not exist.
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
    // Emptied before anything can fail, so a missing file or a failed open leaves no names from
    // the file shown before.
    answer.clear();
    combo.clear();
    combo.setEditText({});
    if (!fileExists(folder, fileName))
        return;
    caddbref::modDBIO::ConnectionPtr cn;
    if (caddbref::modDBIO::gfDBOpenConnection(cn, folder + "/" + fileName) != 0)
        return;
    // Closes the connection on every way out, also when list throws.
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

FolderLists FolderLists::make(QWidget* parent)
{
    FolderLists l;
    l.Drive1 = new QComboBox(parent);
    l.Drive1->setObjectName(QStringLiteral("Drive1"));
    for (const QFileInfo& d : QDir::drives())
        l.Drive1->addItem(d.absoluteFilePath());
    // Two models, because the filters differ: one holds folders only, the other files only.
    l.dirModel = new QFileSystemModel(parent);
    l.dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    l.dirModel->setRootPath(QDir::rootPath());
    l.Dir1 = new QTreeView(parent);
    l.Dir1->setObjectName(QStringLiteral("Dir1"));
    l.Dir1->setModel(l.dirModel);
    // Columns 1 to 3 are size, type and date; only the name stays.
    for (int c = 1; c < 4; ++c)
        l.Dir1->hideColumn(c);
    l.Dir1->setHeaderHidden(true);
    // A folder nested deep, or of a long name, is brought into view whole.
    forms::scrollSideways(*l.Dir1);
    l.fileModel = new QFileSystemModel(parent);
    l.fileModel->setFilter(QDir::Files);
    l.File1 = new QListView(parent);
    l.File1->setObjectName(QStringLiteral("File1"));
    l.File1->setModel(l.fileModel);
    return l;
}

void FolderLists::setFolder(const std::string& folder) const
{
    const QString path = QString::fromStdString(folder);
    const QModelIndex index = dirModel->index(path);
    if (index.isValid()) {
        // The selection model emits currentChanged inside this call, so a connected handler runs
        // before the drive and file lists below are updated.
        Dir1->setCurrentIndex(index);
        Dir1->scrollTo(index);
    }
    // "C:/data/x" gives "C:/", a path starting with a slash gives "/". Without a match the drive
    // list stays as it is.
    const int drive = Drive1->findText(path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : path.left(3));
    if (drive >= 0)
        Drive1->setCurrentIndex(drive);
    // setRootPath returns the index of the folder, which the view needs to show that folder and
    // not the top of the model.
    File1->setRootIndex(fileModel->setRootPath(path));
}

std::string FolderLists::folderOf(const QModelIndex& treeIndex) const
{
    return dirModel->filePath(treeIndex).toStdString();
}

std::string FolderLists::fileFolder() const { return fileModel->rootPath().toStdString(); }

std::string FolderLists::fileName(const QModelIndex& listIndex) const
{
    return fileModel->fileName(listIndex).toStdString();
}

} // namespace caddbrefforms
