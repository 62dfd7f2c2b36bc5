// The drawing engine's DXF reader (a drawing another program made, opened
// or inserted into the editor).

#include "FuzzSupport.h"

#include "files/DxfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::writeInput(data, size, "input.dxf");
    cadstore::clsDataBase db;
    const cadfiles::DxfReadResult r = cadfiles::gfReadDXFFile(path, db);
    fuzz::outcome(r.status == cadfiles::kDxfReadOk
                      ? "read " + std::to_string(r.figures) + " figures"
                      : "refused " + std::to_string(r.status));
    return 0;
}
