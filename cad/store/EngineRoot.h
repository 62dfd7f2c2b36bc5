#pragma once

// What the figure store needs of the engine root and of the drawing-file code.
// The engine root itself belongs to the control shell; the store knows it
// only through these interfaces.

#include "store/StoreSet.h"
#include "store/StoreTypes.h"

namespace cadstore {

class clsDataBase;
class clsDataSet;

// The engine root as the store sees it: the progress bar of the running busy
// display. The DXF writer receives it and reads the drawing's coordinate
// object from it; the store only passes it on.
class EngineRoot : public ProgressSink
{
public:
    ~EngineRoot() override = default;
};

// Record reader and writer of drawing and parts files, and the DXF writer.
// Each answers 0 or the error number it trapped itself; an error it lets
// through is thrown as vb::Error and reported by the database.
class FigureFileIO
{
public:
    virtual ~FigureFileIO() = default;
    virtual long gfLoadOriginalMode(long root, long fileNo, const StoreSet& stores, clsDataBase& db,
                                    clsDataSet& worker) = 0;
    virtual long gfSaveOriginalMode(long root, long fileNo, const StoreSet& stores) = 0;
    virtual void gsWriteDXFFile(long fileNo, long root, EngineRoot* objCM, const StoreSet& stores) = 0;
};

} // namespace cadstore
