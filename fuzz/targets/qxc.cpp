// The drawing file (.QXC) the editor saves and users pass between them.

#include "FuzzSupport.h"

#include "files/QxcFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cadstore::clsDataBase db;
    cadfiles::QxcSettings settings;
    const cadfiles::QxcReadResult r = cadfiles::gfParseQXC(fuzz::view(data, size), db, settings);
    fuzz::outcome(r.status == cadfiles::kQxcReadOk ? "read " + std::to_string(r.figures) + " figures"
                                                   : "refused " + std::to_string(r.status));
    return 0;
}
