#pragma once

// The files a load or a save of a drawing or parts file holds open, by
// number, and the record reader, record writer and DXF writer the figure
// store calls over them (its gfLoadData, gfSaveData and gfSaveDXF). Every
// read and write of a drawing's figures goes through the store, so an error
// that reaches it is told with the store's own message before the file code
// tells its own.

#include "files/DxfWriter.h"
#include "files/QxcFile.h"
#include "store/EngineRoot.h"

#include <map>
#include <string>
#include <string_view>

namespace cadfiles {

class DrawingFiles : public cadstore::FigureFileIO
{
public:
    // A file whose figure records begin at pos of bytes (kept by the caller
    // while it is open), read with the mark given; its number.
    long openForLoad(std::string_view bytes, std::size_t pos, short mark, QxcProgress progress);
    // A file the store's records or DXF text are written to; its number.
    long openForSave(QxcProgress progress, const DxfDrawingScale& scale = {});
    void close(long fileNo);
    // Of an open file: what was written, figures the store refused while
    // loading, and the figures a DXF text could not carry.
    std::string& written(long fileNo);
    long refused(long fileNo) const;
    const DxfWriteReport& dxfReport(long fileNo) const;

    // The record reader answers its read status (a damaged frame: no message
    // of its own); a figure with fewer points than its kind uses is the
    // subscript error the store reports. A number that names no open file is
    // error 52, reported by the store.
    long gfLoadOriginalMode(long root, long fileNo, const cadstore::StoreSet& stores, cadstore::clsDataBase& db,
                            cadstore::clsDataSet& worker) override;
    long gfSaveOriginalMode(long root, long fileNo, const cadstore::StoreSet& stores) override;
    void gsWriteDXFFile(long fileNo, long root, cadstore::EngineRoot* objCM, const cadstore::StoreSet& stores) override;

private:
    struct OpenFile
    {
        std::string_view in;
        std::size_t pos = 0;
        short mark = 0;
        QxcProgress progress;
        std::string out;
        DxfDrawingScale scale;
        DxfWriteReport report;
        long refused = 0;
    };
    OpenFile& file(long fileNo);
    const OpenFile& file(long fileNo) const;

    std::map<long, OpenFile> m_files;
    long m_next = 1;
};

// The program's one table of open drawing files.
DrawingFiles& drawingFiles();

// A store given the drawing-file code, so its load, save and DXF members
// reach the files; its message sink (which tells their errors) and root
// stay.
void gsGiveDrawingFiles(cadstore::clsDataBase& db);

// An open file closed when the scope ends.
class OpenDrawingFile
{
public:
    explicit OpenDrawingFile(long fileNo) : m_fileNo(fileNo) {}
    ~OpenDrawingFile() { drawingFiles().close(m_fileNo); }
    OpenDrawingFile(const OpenDrawingFile&) = delete;
    OpenDrawingFile& operator=(const OpenDrawingFile&) = delete;
    long number() const { return m_fileNo; }

private:
    long m_fileNo;
};

} // namespace cadfiles
