// The PDF fixer's reading of a report PDF it is asked to rewrite.

#include "FuzzSupport.h"

#include "ARExportPDFFix.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string path = fuzz::writeInput(data, size, "report.pdf");
    ARExportPDFFix fixer;
    const long r = fixer.ExportFix(path, "");
    fuzz::outcome(r == 0 ? std::string("read") : "refused " + std::to_string(r));
    return 0;
}
