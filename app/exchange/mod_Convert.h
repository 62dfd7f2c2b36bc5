#pragma once

// The conversion of files of an earlier layout: a private copy of the
// user's file is rebuilt in the current layout, table by table, by the
// columns both layouts have. The user's file is only read.

#include "exchange/ExchangeFiles.h"

#include <memory>
#include <string>

namespace mod_Convert {

// A new file in `folder` with the current layout of `reference` and the
// rows of the older file at `path`: every table of the reference gets the
// rows of the same table of the older file, by the columns both have
// (columns only the older file has are dropped, new ones take their
// defaults). The file is complete and checked; the caller commits it or
// lets it go. Raises vb::Error on failure.
std::unique_ptr<exchange::NewFile> gfConvertDataFile(ado::Connection& reference,
                                                     const std::string& path,
                                                     const std::string& folder);

} // namespace mod_Convert
