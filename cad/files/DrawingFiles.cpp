/*
 * Loads and saves work on memory here: input is a view of the caller's bytes, output gathers in a
 * string, and both sit in a map under a number. The caller opens an entry, the store calls back
 * with its number, and the results are fetched by that number before close drops them.
 */
#include "files/DrawingFiles.h"

#include "store/clsDataBase.h"
#include "vb/Error.h"

namespace cadfiles {

DrawingFiles& drawingFiles()
{
    static DrawingFiles files;
    return files;
}

void gsGiveDrawingFiles(cadstore::clsDataBase& db)
{
    cadstore::DataBaseServices services = db.services();
    services.files = &drawingFiles();
    db.setServices(services);
}

long DrawingFiles::openForLoad(std::string_view bytes, std::size_t pos, short mark, QxcProgress progress)
{
    // Indexing by the unused m_next creates the entry. Numbers only count up: after 1 and 2 are
    // opened and 1 is closed, the next is 3, so a stale number cannot reach a later file.
    OpenFile& f = m_files[m_next];
    f.in = bytes;
    f.pos = pos;
    f.mark = mark;
    f.progress = std::move(progress);
    return m_next++;
}

long DrawingFiles::openForSave(QxcProgress progress, const DxfDrawingScale& scale)
{
    OpenFile& f = m_files[m_next];
    f.progress = std::move(progress);
    f.scale = scale;
    return m_next++;
}

// References from written and dxfReport end here; an unknown number is ignored.
void DrawingFiles::close(long fileNo) { m_files.erase(fileNo); }

DrawingFiles::OpenFile& DrawingFiles::file(long fileNo)
{
    const auto it = m_files.find(fileNo);
    if (it == m_files.end())
        throw vb::Error(vb::ErrBadFileNameOrNumber, "DrawingFiles", "Bad file name or number");
    return it->second;
}

const DrawingFiles::OpenFile& DrawingFiles::file(long fileNo) const
{
    return const_cast<DrawingFiles*>(this)->file(fileNo);
}

std::string& DrawingFiles::written(long fileNo) { return file(fileNo).out; }
long DrawingFiles::refused(long fileNo) const { return file(fileNo).refused; }
const DxfWriteReport& DrawingFiles::dxfReport(long fileNo) const { return file(fileNo).report; }

long DrawingFiles::gfLoadOriginalMode(long, long fileNo, const cadstore::StoreSet&, cadstore::clsDataBase& db,
                                      cadstore::clsDataSet&)
{
    OpenFile& f = file(fileNo);
    const long status = gfReadQxcRecords(f.in, f.pos, db, f.mark, &f.refused, f.progress);
    // Only this status becomes an exception; every other one goes back as the result.
    if (status == kQxcReadBadFigure)
        throw vb::Error(vb::ErrSubscript, "gfLoadOriginalMode", "Subscript out of range");
    return status;
}

long DrawingFiles::gfSaveOriginalMode(long root, long fileNo, const cadstore::StoreSet& stores)
{
    OpenFile& f = file(fileNo);
    gfWriteQxcRecords(f.out, stores, root, f.progress);
    return 0;
}

void DrawingFiles::gsWriteDXFFile(long fileNo, long root, cadstore::EngineRoot*, const cadstore::StoreSet& stores)
{
    OpenFile& f = file(fileNo);
    // Appends, so a second call on one number adds to the earlier text.
    f.out += gfBuildDXF(stores, root, f.scale, &f.report);
}

} // namespace cadfiles
