// Windows metafile pictures (a photo or a sketch handed as a .wmf): the
// records read and played onto a small image.

#include "FuzzQt.h"
#include "FuzzSupport.h"

#include "gdi/Metafile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::guiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool looks = gdi::Metafile::looksLike(bytes);
    const auto picture = gdi::Metafile::read(bytes);
    if (picture)
        picture->render(QSize(64, 48));
    fuzz::outcome(picture ? "read" : looks ? "refused, damaged" : "refused, no metafile");
    return 0;
}
