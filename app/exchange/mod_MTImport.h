#pragma once

// The master update: the master sketches and reference values of a data
// file replaced by those of another file in one transaction.

#include "ado/Connection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mod_MTImport {

// Replaces MT豆図 and MT基準値 of `target` by those of `source` in one
// transaction on the target: rows and sketch bytes as they are stored, the
// columns both files have except 更新日時 (which takes the target's default).
// 0, or the status of the failing step with the target's tables as before.
long gfImportMaster(ado::Connection& source, ado::Connection& target);

// What a master sketch may hold at most: far beyond any sheet's sketch,
// well below what would swell the data file or the drawing of a sheet.
inline constexpr long long kMaxSketchBytes = 4LL * 1024 * 1024;
inline constexpr double kMaxSketchFigures = 100000;  // figures drawn, insertions expanded
inline constexpr double kMaxSketchArrayCopies = 1000; // copies of one array insertion

// One stored master sketch of a master file: its row, number and column;
// for a refused one, the bound it goes beyond ("" when it is no drawing as
// written), with its size and the bound's value.
struct MasterSketch
{
    long long row = 0;
    std::string number;
    std::string column;
    std::string bound;
    double found = 0, limit = 0;
};

// The master sketches of `source` that hold bytes, in its row order. A
// column without bytes is a master without a sketch of that release.
std::vector<MasterSketch> gfListMasterSketches(ado::Connection& source);

// The first of `sketches` whose bytes do not read as a drawing or go beyond
// a bound of a master sketch, or none;
// `step` is called before each sketch is read. Raises vb::Error when the
// file cannot be read.
std::optional<MasterSketch> gfFindBrokenSketch(ado::Connection& source,
                                               const std::vector<MasterSketch>& sketches,
                                               const std::function<void()>& step);

} // namespace mod_MTImport
