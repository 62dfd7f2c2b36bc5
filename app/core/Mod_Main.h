#pragma once

// Start-up of the program and its process-wide state: the paths, the link to
// the companion photo or electronic-delivery product, the open job (none at
// start), the options, and the six message functions every form reports
// through.

#include "ado/Connection.h"
#include "forms/MsgBox.h"

#include <functional>
#include <string>

class QWidget;

namespace Mod_Main {

// What other modules need of the main window.
class IMainForm
{
public:
    virtual ~IMainForm() = default;
    virtual QWidget* window() = 0;
    // Shows the current sheet's entry form again.
    virtual void gsRefreshForm() = 0;
    // Reloads the open job's tree and selects the current node again; the
    // current entry form stays as it is.
    virtual void gsFileReOpen() {}
};

// Opens and closes the shared connection on the data file; status 0 or the
// error number.
class IDataConnection
{
public:
    virtual ~IDataConnection() = default;
    virtual long open(const std::string& path) = 0;
    virtual long close() = 0;
};

// Paths, without a trailing separator.
extern std::string gAppPath;
extern std::string gDataPath;
extern std::string gTempPath;
extern std::string gHelpFile;

extern IMainForm* gMainForm;

// Companion link.
extern bool gPhotoLinked;
extern int gPhotoProductKind; // 2 ノルテア, 1 ソラヘイシステム
extern std::string gPhotoProductDir;
extern std::string gPhotoDBFile;
extern std::string gPhotoDBPath; // with a trailing separator
extern std::string gPhotoPicPath;

// The open job; -1 and "" when none is open.
extern long gEntRecNo;
extern std::string gEntName;
extern long gConRecNo;
extern std::string gConName;
extern int gBukyokuCode;
extern std::string gBukyokuName;
extern long gPicEntRecNo;
extern std::string gPicEntName;
extern long gPicConRecNo;
extern std::string gPicConName;
extern std::string gSakuseishaName;

// Options (loaded from the options key at start).
extern long gEnterMode;
extern std::string gImportPath;
extern std::string gExportPath;
extern std::string gBackupPath;
extern std::string gCadExePath;
extern long gDxfRelease;
extern long gHeronDialog;
extern long gLinkCadType;

// The program's title: the main window's caption, and the title of every
// message and file dialog that names none of its own.
inline constexpr const char* kProgramTitle = "公共工事ベルカン";

// The process entry: refuses a second copy, initialises, and hands over to
// the main window. True when the main window is shown and the program goes
// on in the event loop; false when it ends.
bool Main();
// True when the program may go on; False after its message, nothing left open.
bool gfInitialize();
// Makes a two-digit-year short date four-digit (yyyy/MM/dd) for good.
void gsFixShortDateFormat();

// The message functions of the forms layer, under the names the program uses.
using forms::gfCenterMessage;
using forms::gfMsgError;
using forms::gfMsgInfo;
using forms::gfMsgQuestion;
using forms::gfMsgWarning;
using forms::gfMsgYesNo;
using forms::gfMsgYesNoCancel;

// ---- seams for the parts that come later and for tests ------------------

// The program folder; empty: the folder of the executable.
void setProgramFolder(const std::string& folder);
// gAppPath of a program folder: one trailing separator removed (a program
// in the root folder gives "").
std::string appPathOf(const std::string& programFolder);

// Why a file the program needs beside its data file cannot serve (missing,
// empty, a folder, unreadable, damaged, or without the program's mark where
// `marked`), as a cause line; "" when it can.
std::string neededFileFault(const std::string& path, bool marked);
// The cause line of a file of the program's that holds a trigger or a view
// (none of its files has one); "" when it holds neither.
std::string activeObjectFault(ado::Connection& con, const std::string& path);
// The cause line of a data file one of whose tables the program makes
// otherwise and could not make anew with its rows; "" when none.
std::string schemaFault(ado::Connection& con, const std::string& path);
// What the start could not make whole in a data file whose file or disk
// took no write: a trigger or a view it could not drop, a table it could
// not make anew; "" when nothing is left to mend.
std::string unmendedFault(ado::Connection& con);

// The connection start-up opens; nullptr: the shared connection gAdoCon.
void setDataConnection(IDataConnection* connection);
IDataConnection& dataConnection();

// What Main does around the initialisation; the main window's subsystem
// fills these in. Without createMainWindow, Main reports on stderr that the
// start-up ended after initialisation.
struct StartupHooks
{
    std::function<void()> showSplash;
    std::function<void()> closeSplash;
    std::function<IMainForm*()> createMainWindow; // creates, loads and shows
};
StartupHooks& startupHooks();

// The short date format of the settings store (Windows pattern letters
// y, M, d); yyyy/MM/dd when none was set.
std::string shortDateFormat();
void setShortDateFormat(const std::string& pattern);
// A date (year, month, day) in a short date pattern.
std::string formatShortDate(const std::string& pattern, int year, int month, int day);

} // namespace Mod_Main
