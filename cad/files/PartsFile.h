#pragma once

// Parts files (".prs"): marked figures of a drawing kept for reuse, in the
// layout of the control's own drawing file. A save writes the marked figures
// with the drawing's paper, scale, grid, snap, unit and precision and the
// default layer settings, replacing an older part only once the new one is
// written. A read checks the file like a drawing file and fills a paste
// store, every figure marked, with nothing of the drawing touched.

#include "store/clsDataBase.h"

#include <string>

namespace cadcontrol {
class clsCadMain;
}

namespace cadfiles {

// 0 written, else the error number (the user has been told "セーブエラー").
long gfSavePartsFile(const std::string& path, cadcontrol::clsCadMain& root);

struct PartsReadResult
{
    long status = 0;   // kQxcReadOk, a negative read status or an error number
    long scale = 1;    // the part's scale denominator, at least 1
    long figures = 0;
    long refused = 0;  // figures the store could not take, left out
};

// Reads the part into paste (a fresh store is put in its place only when
// the whole file was read; on failure paste is left as it was).
PartsReadResult gfLoadPartsFile(const std::string& path, std::unique_ptr<cadstore::clsDataBase>& paste);

// The factor that scales a part of scale 1:partScale into a drawing of
// 1:drawingScale; a part scale of 0 counts as 1.
double gfPartsFactor(long drawingScale, long partScale);

} // namespace cadfiles
