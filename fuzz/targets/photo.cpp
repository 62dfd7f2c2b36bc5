// The photo intake: a picture file's bytes as the program reads them for
// display, with its own checks (declared size, a JPEG or bitmap cut short,
// metafiles) before the image readers, the converter module absent.

#include "FuzzQt.h"
#include "FuzzSupport.h"

#include "sketch/Mod_Picture.h"
#include "sketch/PhotoConverter.h"

// Ten times the bound of the others, and ten times their hang time.
// fuzz-hang-seconds: 100

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::guiApplication();
    sketch::setConverterModulePath(QString());
    // A small file may declare a picture the program decodes within its
    // own decoding memory.
    fuzz::bounds() = fuzz::Bounds{1000, double(Mod_Picture::kMaxDecodeBytes) / (1024 * 1024) + 64, 64};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Mod_Picture::DecodedPicture p = Mod_Picture::decodePicture(bytes, QStringLiteral("photo.jpg"), QSize(320, 240));
    fuzz::outcome(p.status == 0 ? "read " + std::to_string(p.image.width()) + "x" + std::to_string(p.image.height())
                                : "refused " + std::to_string(p.status));
    return 0;
}
