// The parts file (.prs): a drawing file's layout, read into a paste store.

#include "FuzzSupport.h"

#include "files/PartsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::writeInput(data, size, "input.prs");
    std::unique_ptr<cadstore::clsDataBase> paste;
    const cadfiles::PartsReadResult r = cadfiles::gfLoadPartsFile(path, paste);
    fuzz::outcome(r.status == 0 ? "read " + std::to_string(r.figures) + " figures at 1:" + std::to_string(r.scale)
                                : "refused " + std::to_string(r.status));
    return 0;
}
