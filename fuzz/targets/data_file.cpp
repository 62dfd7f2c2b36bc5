// A handed data file (backup, exchange or older data file: SQLite) as the
// reader checks it before any of its rows are taken: its head, mark,
// version, integrity, schema, and every table's columns against the
// program's own data file.

#include "FuzzSupport.h"

#include "ado/Connection.h"
#include "exchange/mod_Convert.h"

namespace {

ado::Connection& reference()
{
    static ado::Connection* con = [] {
        auto* c = new ado::Connection;
        c->Open(std::string(VELKAN_DATA_FILES) + "/出来ﾃﾞｰﾀ6.mdb", ado::OpenMode::ReadOnly);
        return c;
    }();
    return *con;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    reference();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::writeInput(data, size, "handed.mdb");
    const exchange::FileCheck check = mod_Convert::checkDataFile(path, reference());
    const std::string refusal = exchange::refusalMessage(check);
    fuzz::outcome(refusal.empty() ? "read as kind " + std::to_string(int(check.kind))
                                  : "refused kind " + std::to_string(int(check.kind)));
    return 0;
}
