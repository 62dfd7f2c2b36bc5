#pragma once

// Sketch storage: the master sketches of MT豆図 and each sheet's own copy in
// a long binary column of its HEAD row, written out as working files for an
// editor and read back after an edit; and the drawing of a sheet's stored
// sketch on its entry form and its report pages. Only the tables and
// columns that hold sketches are ever named in a statement; values go in
// bound or quoted. No message is shown here: callers decide.

#include "core/Mod_DBIO.h"

#include <QByteArray>

#include <string>

class QLabel;
namespace report {
class PageCanvas;
}

namespace Mod_Mamezu {

// Whether the column of the table holds sketches (a sheet's HEAD table or
// the masters of MT豆図).
bool isSketchColumn(const std::string& table, const std::string& column);
// The master column of the DXF release option: 豆図 for 12, else 豆図2.
std::string mfGetMamezuFieldName();
// The working-file name of a sheet's sketch: 管理番号, "_", 番号, ".DXF".
std::string gfMakeMamezuFileName(long sysId, const std::string& mamezuNo);
// Whether a file name is one gfMakeMamezuFileName makes: a sheet's sketch
// handed out to an editor, never a drawing of the user's.
bool isWorkFileName(const std::string& name);
// folder and name joined with one separator (the folder may end with one).
std::string joinPath(const std::string& folder, const std::string& name);

// The master becomes the sheet's own copy in one statement; 0 done or
// nothing to do (a number beginning with "Z"); -1 no master or an empty
// one; 1 no such sheet row or a column that holds no sketch; otherwise the
// statement's error number.
long gfCopyMasterMamezu(long sysId, const std::string& mamezuNo, const std::string& table,
                        const std::string& column, long& edaNo);
// folder/<番号>.DXF written from the master: 0 written (or a release option
// other than 12 and 14); -1 no master row or an empty column; otherwise the
// error number (70 when the file of that name cannot be replaced, which
// then stays as it was).
long gfExportMasterMamezuFile(const std::string& mamezuNo, const std::string& folder);
// folder/fileName into the sheet's column: 0 stored; -1 no file; 1 file
// unreadable, no row or a column that holds no sketch; otherwise the
// update's error number.
long gfStoreMamezuFile(long sysId, const std::string& folder, const std::string& fileName,
                       const std::string& table, const std::string& column,
                       const Mod_DBIO::AdoConnection& con, long edaNo);
// The sheet's sketch written to folder/<working-file name>: 0 written; -1
// no row or an empty column; 1 any other failure.
long gfExtractMamezuFile(long sysId, const std::string& mamezuNo, const std::string& folder,
                         const std::string& table, const std::string& column,
                         const Mod_DBIO::AdoConnection& con, long edaNo);
// folder/fileName into the master's column: 0 stored; -1 no file; 1 the
// file cannot be read, no master row or no such column; otherwise the
// update's error number.
long gfStoreMasterMamezuFile(const std::string& mamezuNo, const std::string& folder,
                             const std::string& fileName, const std::string& column,
                             const Mod_DBIO::AdoConnection& con);

// The sheet's stored bytes: 0 read; -1 no row or an empty column; 1 failure.
long readSheetSketch(long sysId, const std::string& table, const std::string& column,
                     const Mod_DBIO::AdoConnection& con, long edaNo, QByteArray& bytes);
// The master's stored bytes of the release option: 0, -1 none, 1 failure.
long readMasterSketch(const std::string& mamezuNo, QByteArray& bytes);

// A file replaced through a temporary file in its folder: 0, 70 when the
// folder refuses it, else 75.
long writeFileAtomically(const std::string& path, const QByteArray& bytes);

} // namespace Mod_Mamezu
