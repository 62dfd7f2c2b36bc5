#include "core/Mod_Main.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_File.h"
#include "ado/Backup.h"
#include "ado/Connection.h"
#include "ado/Errors.h"
#include "vb/Error.h"
#include "core/Mod_Registry.h"
#include "core/Mod_ValCheck.h"
#include "files/WorkFiles.h"
#include "process/Heap.h"
#include "process/SingleInstance.h"
#include "settings/Registry.h"
#include "vb/DateTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <vector>

namespace Mod_Main {

std::string gAppPath;
std::string gDataPath;
std::string gTempPath;
std::string gHelpFile;

IMainForm* gMainForm = nullptr;

bool gPhotoLinked = false;
int gPhotoProductKind = 1;
std::string gPhotoProductDir;
std::string gPhotoDBFile;
std::string gPhotoDBPath;
std::string gPhotoPicPath;

long gEntRecNo = -1;
std::string gEntName;
long gConRecNo = -1;
std::string gConName;
int gBukyokuCode = -1;
std::string gBukyokuName;
long gPicEntRecNo = -1;
std::string gPicEntName;
long gPicConRecNo = -1;
std::string gPicConName;
std::string gSakuseishaName;

long gEnterMode = 5;
std::string gImportPath;
std::string gExportPath;
std::string gBackupPath;
std::string gCadExePath;
long gDxfRelease = 12;
long gHeronDialog = 0;
long gLinkCadType = 0;

namespace {

const char kDataFile[] = "出来ﾃﾞｰﾀ6.mdb";
const char kMasterFile[] = "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb";
const char kTemplateFile[] = "ExportTemplate.mdb";
const char kInternationalKey[] = "Control Panel\\International";

std::string g_programFolder;

std::string programFolder()
{
    if (!g_programFolder.empty())
        return g_programFolder;
    return QCoreApplication::applicationDirPath().toStdString();
}

// Asks whether to go on without the companion link; false when the user
// ends the program.
bool goOnWithoutLink(const char* firstLine)
{
    const std::string text =
        std::string(firstLine) + "\r\n" + "\u3000    連動せずに出来形管理作業を行いますか？";
    return forms::MsgBox(text, forms::vbYesNo | forms::vbQuestion, "起動方法確認") != forms::vbNo;
}

} // namespace

std::string appPathOf(const std::string& folder)
{
    std::string p = folder;
    if (!p.empty() && p.back() == '/')
        p.pop_back();
    return p;
}

void setProgramFolder(const std::string& folder)
{
    g_programFolder = folder;
}

StartupHooks& startupHooks()
{
    static StartupHooks hooks;
    return hooks;
}

namespace {
// What is wrong with a data file that would not open, in the user's words.
std::string dataFileFaultText(const std::string& file)
{
    const QFileInfo info(QString::fromStdString(file));
    const std::string folder = info.absolutePath().toStdString();
    if (info.isDir())
        return "原因：データファイルの場所にフォルダがあります（" + file + "）。";
    if (!info.exists())
        return "原因：データファイルがありません（" + file + "）。";
    if (info.size() == 0)
        return "原因：データファイルが空です（0 バイト、" + file + "）。";
    QFile f(info.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return "原因：データファイルを読み取る権限がありません（" + folder + "）。";
    const QByteArray head = f.read(100);
    static const QByteArray kSqliteMagic("SQLite format 3\0", 16);
    if (head.size() == 100 && head.startsWith(kSqliteMagic)) {
        const quint32 id = (quint32(quint8(head[68])) << 24) | (quint32(quint8(head[69])) << 16) |
                           (quint32(quint8(head[70])) << 8) | quint32(quint8(head[71]));
        if (id != quint32(ado::kProgramFileId))
            return "原因：出来形管理のデータファイルではありません（" + file + "）。";
        // A trigger or a view the program could not drop.
        try {
            ado::Connection con;
            con.Open(file, ado::OpenMode::ReadOnly);
            if (std::string active = activeObjectFault(con, file); !active.empty())
                return active;
            if (std::string differs = schemaFault(con, file); !differs.empty())
                return differs;
        } catch (const std::exception&) {
        }
    }
    return "原因：データファイルが壊れています（" + file + "）。";
}
} // namespace

namespace {
// The line naming what the start could not mend in the data file, ending
// with a line end; "" when the file cannot be read or nothing is left.
std::string unmendedText(const std::string& file)
{
    try {
        ado::Connection con;
        con.Open(file, ado::OpenMode::ReadOnly);
        const std::string what = unmendedFault(con);
        return what.empty() ? what : what + "\r\n";
    } catch (const std::exception&) {
        return {};
    }
}
} // namespace

bool gfInitialize()
{
    gAppPath = appPathOf(programFolder());
    gDataPath = gAppPath + "/DATA";
    if (Mod_File::gfNotExistFile(gAppPath + "/TEMP/", Mod_File::vbDirectory) != 0)
        QDir().mkpath(QString::fromStdString(gAppPath + "/TEMP"));
    gTempPath = gAppPath + "/TEMP";
    gHelpFile = gAppPath + "/HELP/velkan.chm";
    // Work files a killed run left behind (a half-made copy of a backup being
    // restored, a converted file); those of a copy still running stay.
    files::removeStaleWorkFiles(gDataPath);
    files::removeStaleWorkFiles(gTempPath);

    const std::string dataFile = gDataPath + "/" + kDataFile;
    ado::clearStorageFault();
    if (dataConnection().open(dataFile) != 0) {
        // The status number tells the user nothing; what is wrong with the
        // file does. A lock or a missing right the opening met is told as
        // such, never as damage.
        const ado::StorageFaultNote met = ado::takeStorageFault();
        const bool told = met.fault == ado::StorageFault::NotReadable ||
                          met.fault == ado::StorageFault::Locked;
        std::string cause = told ? Mod_DBIO::gfStorageFaultText(met) : dataFileFaultText(dataFile);
        // What the start could not mend for want of room or of the right to
        // write is named, with that cause: the file opens again once the
        // disk has room or the file may be written.
        if (ado::isRoomFault(met.fault))
            cause = unmendedText(dataFile) + Mod_DBIO::gfStorageFaultText(met);
        gfMsgError("出来形管理DBの接続に失敗しました。\r\n" + cause, "起動処理");
        return false;
    }
    // A damaged page still lets the file open; what lies on it would be
    // missing from the lists and the trees without a word. The user learns
    // at once which tables are damaged.
    if (Mod_DBIO::gAdoCon && Mod_DBIO::gAdoCon->isOpen()) {
        std::vector<std::string> damaged;
        try {
            damaged = ado::damagedTables(*Mod_DBIO::gAdoCon);
        } catch (const vb::Error& e) {
            damaged = {e.description()};
        }
        ado::clearStorageFault();
        if (!damaged.empty())
            gfMsgWarning("データファイルの一部が壊れています。壊れた部分にある事業、工事、帳票は\r\n"
                         "一覧や画面に表示されません。バックアップから回復してください。\r\n" +
                             Mod_DBIO::gfDamagedFileText(dataFile, damaged),
                         "起動処理");
    }

    // A data folder the program may not write still opens (jobs can be
    // read and printed), but the user learns at once that nothing typed
    // can be kept.
    // A folder that may be written holding a file that may not is told by
    // the file, as later refusals name it.
    if (const std::string file = gDataPath + "/" + kDataFile; !Mod_DBIO::gfDataFolderWritable(gDataPath, file)) {
        const bool folderWritable = Mod_DBIO::gfDataFolderWritable(gDataPath, gDataPath);
        gfMsgWarning(std::string(folderWritable ? "データファイル" : "データフォルダ") +
                         "に書き込めないため、入力した内容を保存できません。\r\n" +
                         Mod_DBIO::gfStorageFaultText({ado::StorageFault::NotWritable, gDataPath,
                                                       folderWritable ? file : std::string()}),
                     "起動処理");
    }

    gPhotoLinked = true;
    gPhotoProductDir = Mod_Registry::gfGetLinkedProductDir();
    const char* question = nullptr;
    if (gPhotoProductDir.empty()) {
        gPhotoLinked = false;
        question = "ソラヘイシステムがセットアップされていません。";
    } else if (Mod_Registry::gfGetPhotoDBPath(gPhotoDBPath, gPhotoPicPath) == 0) {
        gPhotoLinked = true;
    } else {
        gPhotoLinked = false;
        question = "ソラヘイが１度も起動されていません。";
    }
    if (question) {
        if (!goOnWithoutLink(question)) {
            dataConnection().close();
            return false;
        }
        gPhotoDBPath = gAppPath + "/DATA/";
    }

    // The files the program reads beside its data file: each is checked now,
    // so that a missing or damaged one is named at once, not met later in the
    // middle of an export, a new job or a master update.
    struct Needed
    {
        std::string path;
        bool marked; // carries the program's mark
    };
    std::vector<Needed> needed = {{gDataPath + "/" + kMasterFile, true},
                                  {gDataPath + "/" + kTemplateFile, true}};
    // The stand-in photo database of the program folder; a linked product's
    // own database is that product's.
    if (!gPhotoLinked && !gPhotoDBFile.empty())
        needed.push_back({gPhotoDBPath + gPhotoDBFile, false});
    for (const Needed& n : needed) {
        const std::string cause = neededFileFault(n.path, n.marked);
        if (cause.empty())
            continue;
        gfMsgError("起動に必要なファイル「" +
                       QFileInfo(QString::fromStdString(n.path)).fileName().toStdString() +
                       "」を使用できません。\r\n" + cause,
                   "起動処理");
        dataConnection().close();
        return false;
    }

    gEntRecNo = gConRecNo = gPicEntRecNo = gPicConRecNo = -1;
    gBukyokuCode = -1;
    gEntName = gConName = gBukyokuName = gPicEntName = gPicConName = gSakuseishaName = "";

    gImportPath = gExportPath = gBackupPath = gCadExePath = "";
    gEnterMode = 5;
    gDxfRelease = 12;
    gHeronDialog = 0;
    gLinkCadType = 0;
    Mod_Registry::gsLoadOptions(gImportPath, gExportPath, gBackupPath, gEnterMode, gDxfRelease,
                                gCadExePath, gHeronDialog, gLinkCadType);
    // Work files a killed run left in the folders it wrote backups, exchange
    // files and PDFs to; from here on each such folder is noted.
    files::useWorkFolderList(gTempPath + "/workfolders.lst", {gBackupPath, gExportPath});

    if (gDxfRelease != 12 && gDxfRelease != 14) {
        gDxfRelease = 12;
        if (Mod_Registry::gfSaveDxfRelease(12) != 0)
            return true;
    }
    gsFixShortDateFormat();
    return true;
}

std::string shortDateFormat()
{
    const auto v =
        settings::queryValue(settings::Hive::CurrentUser, kInternationalKey, "sShortDate");
    if (!v || v->text.empty())
        return "yyyy/MM/dd";
    return v->text;
}

void setShortDateFormat(const std::string& pattern)
{
    settings::setValue(settings::Hive::CurrentUser, kInternationalKey, "sShortDate",
                       settings::RegValue::sz(pattern));
}

std::string formatShortDate(const std::string& pattern, int year, int month, int day)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c)
            ++n;
        char buf[8];
        if (c == 'y') {
            if (n >= 3)
                std::snprintf(buf, sizeof buf, "%04d", year);
            else
                std::snprintf(buf, sizeof buf, n == 2 ? "%02d" : "%d", year % 100);
            out += buf;
        } else if (c == 'M' || c == 'd') {
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", c == 'M' ? month : day);
            out += buf;
        } else if (c == '\'') {
            // A quoted literal.
            const auto close = pattern.find('\'', i + 1);
            out += pattern.substr(i + 1,
                                  close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? pattern.size() : close + 1;
            continue;
        } else {
            out.append(n, c);
        }
        i += n;
    }
    return out;
}

void gsFixShortDateFormat()
{
    const vb::DateParts today = vb::dateParts(vb::Today());
    const std::string current =
        formatShortDate(shortDateFormat(), today.year, today.month, today.day);
    const std::string twoDigit = formatShortDate("yy/MM/dd", today.year, today.month, today.day);
    if (current == twoDigit)
        setShortDateFormat("yyyy/MM/dd");
}

bool Main()
{
    process::useLargeHeapSteps();
    forms::setApplicationTitle(kProgramTitle);
    // Held for the life of the process.
    static std::unique_ptr<process::SingleInstance> instance;
    instance.reset();
    // Copies in other program folders work on other data and run beside it.
    instance = std::make_unique<process::SingleInstance>(appPathOf(programFolder()) + "/DATA");
    if (!instance->acquired()) {
        gfMsgWarning("二重起動はできません。", "ベルカン");
        instance.reset();
        return false;
    }

    // The core's own messages go through the forms layer from now on.
    Mod_ValCheck::setMessageBox(
        [](const std::string& prompt, long style, const std::string& title) {
            return long(forms::MsgBox(prompt, int(style), title));
        });

    StartupHooks& hooks = startupHooks();
    if (hooks.showSplash) {
        hooks.showSplash();
        // Paint it now: the initialisation below keeps the event loop from running.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    if (!gfInitialize()) {
        if (hooks.closeSplash)
            hooks.closeSplash();
        return false;
    }
    if (!hooks.createMainWindow) {
        if (hooks.closeSplash)
            hooks.closeSplash();
        std::fprintf(stderr,
                     "velkan: start-up finished; no main window is built into this program yet.\n");
        return false;
    }
    gMainForm = hooks.createMainWindow();
    return gMainForm != nullptr;
}

} // namespace Mod_Main
