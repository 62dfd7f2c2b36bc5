// The picture converter module: decodes the raster picture formats the
// program's own readers lack (Photo CD, PCX, Photoshop, Windows metafiles,
// Targa, SGI, Sun raster ...) with the image library, under strict limits,
// into plain pixels for the program. Everything happens in memory: no file
// is read or written but the library's own modules.

#include "PhotoConvertApi.h"
#include "PixelBuffers.h"

#include <Magick++.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

// The formats decoded: raster pictures only. Nothing that runs a program
// (delegates), reads another file or address, interprets a page or drawing
// language (PostScript, PDF, SVG, MVG, MSL) or renders text is among them.
// DIB is only reached from inside a metafile's bitmap records.
const char* const kReadable[] = {
    "BMP", "BMP2", "BMP3", "GIF", "GIF87", "JPEG", "PNG", "TIFF", "TIFF64",
    "PCD", "PCDS", "PCX", "DCX", "PSD", "PSB", "WMF", "TGA", "ICB", "VDA", "VST",
    "SGI", "SUN", "RAS", "PNM", "PBM", "PGM", "PPM", "PAM", "XWD", "WEBP",
};

// Formats that carry no signature: known by the file's extension alone.
const struct
{
    const char* extension;
    const char* format;
} kUnsigned[] = {{"tga", "TGA"}, {"icb", "ICB"}, {"vda", "VDA"}, {"vst", "VST"}};

bool readable(const std::string& format)
{
    return std::any_of(std::begin(kReadable), std::end(kReadable),
                       [&](const char* f) { return format == f; });
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::mutex gLock;

void initialise()
{
    Magick::InitializeMagick(nullptr);
    // The library's own rules, over the list above: it may read only these
    // coders and nothing else, whatever a file asks for.
    std::string coders;
    for (const char* f : kReadable)
        coders += std::string(coders.empty() ? "" : ",") + f;
    const std::string policy =
        "<policymap>"
        "<policy domain=\"delegate\" rights=\"none\" pattern=\"*\"/>"
        "<policy domain=\"filter\" rights=\"none\" pattern=\"*\"/>"
        "<policy domain=\"path\" rights=\"none\" pattern=\"@*\"/>"
        "<policy domain=\"coder\" rights=\"none\" pattern=\"*\"/>"
        "<policy domain=\"coder\" rights=\"read\" pattern=\"{" + coders + ",DIB}\"/>"
        "</policymap>";
    MagickCore::ExceptionInfo* ex = MagickCore::AcquireExceptionInfo();
    MagickCore::SetMagickSecurityPolicy(policy.c_str(), ex);
    MagickCore::DestroyExceptionInfo(ex);
    // Pixels never go to a cache file on disk.
    Magick::ResourceLimits::disk(0);
    // The library's pixels come from the module's own pixel memory.
    MagickCore::SetMagickAlignedMemoryMethods(photoconvert::acquirePixels, photoconvert::releasePixels);
}

// The format the bytes' signature names, else the one of the name's
// extension for formats without a signature; empty when neither tells.
// `signature` tells whether the bytes themselves named it: only then is a
// picture that fails to decode known to be damaged.
std::string detect(const unsigned char* bytes, size_t size, const char* name, bool& signature)
{
    std::string format;
    MagickCore::ExceptionInfo* ex = MagickCore::AcquireExceptionInfo();
    const size_t head = std::min<size_t>(size, 16384);
    if (const MagickCore::MagicInfo* magic = MagickCore::GetMagicInfo(bytes, head, ex))
        if (const char* n = MagickCore::GetMagicName(magic))
            format = n;
    if (format.empty()) {
        char found[MagickPathExtent] = "";
        if (MagickCore::GetImageMagick(bytes, head, found))
            format = found;
    }
    MagickCore::DestroyExceptionInfo(ex);
    signature = !format.empty();
    if (format.empty() && name && *name) {
        std::string n(name);
        const auto dot = n.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : n.substr(dot + 1);
        for (const auto& u : kUnsigned)
            if (upper(extension) == upper(u.extension))
                format = u.format;
    } else if (format.empty()) {
        // Stored bytes come without a name: a Targa picture is known then
        // only by its decoder accepting its header.
        format = "TGA";
    }
    return upper(format);
}

struct Watch
{
    std::chrono::steady_clock::time_point deadline;
    bool expired = false;
};

// The decoders report their progress row by row: past the time allowed the
// decoding is given up.
MagickCore::MagickBooleanType onProgress(const char*, const MagickCore::MagickOffsetType,
                                         const MagickCore::MagickSizeType, void* data)
{
    auto* watch = static_cast<Watch*>(data);
    if (std::chrono::steady_clock::now() > watch->deadline) {
        watch->expired = true;
        return MagickCore::MagickFalse;
    }
    return MagickCore::MagickTrue;
}

// One decoding of the first picture of the bytes by the named coder.
struct Decoding
{
    MagickCore::Image* image = nullptr;
    MagickCore::ExceptionType severity = MagickCore::UndefinedException;
    bool tooLarge = false;
    bool expired = false;
};

Decoding decode(const std::string& format, const unsigned char* bytes, size_t size, bool ping,
                unsigned milliseconds)
{
    Decoding d;
    MagickCore::ImageInfo* info = MagickCore::CloneImageInfo(nullptr);
    // The coder is named, never guessed again by the library.
    MagickCore::CopyMagickString(info->magick, format.c_str(), MagickPathExtent);
    MagickCore::FormatLocaleString(info->filename, MagickPathExtent, "%s:", format.c_str());
    info->affirm = MagickCore::MagickTrue;
    // The first picture alone: a Photoshop file's merged picture without its
    // layers, a GIF's or TIFF's first frame. A Photo CD's scene number names
    // a resolution instead; left unset, its base picture (768 x 512) is read.
    if (format != "PCD" && format != "PCDS") {
        info->scene = 0;
        info->number_scenes = 1;
    }
    info->ping = ping ? MagickCore::MagickTrue : MagickCore::MagickFalse;
    Watch watch{std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds)};
    MagickCore::SetImageInfoProgressMonitor(info, onProgress, &watch);
    MagickCore::ExceptionInfo* ex = MagickCore::AcquireExceptionInfo();
    d.image = MagickCore::BlobToImage(info, bytes, size, ex);
    // The image keeps the monitor it was read with: it must not call it
    // once the watch here is gone.
    for (MagickCore::Image* i = d.image; i; i = i->next)
        MagickCore::SetImageProgressMonitor(i, nullptr, nullptr);
    d.severity = ex->severity;
    // A limit met shows as a resource error, or (for the sides) as an image
    // error whose reason says a limit was exceeded.
    std::string reason = ex->reason ? ex->reason : "";
    for (char& c : reason)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    d.tooLarge = ex->severity == MagickCore::ResourceLimitError ||
                 reason.find("exceeds limit") != std::string::npos;
    d.expired = watch.expired || std::chrono::steady_clock::now() > watch.deadline;
    MagickCore::DestroyExceptionInfo(ex);
    MagickCore::DestroyImageInfo(info);
    return d;
}

void fail(VelkanPhoto* out, int status)
{
    out->status = status;
    out->width = out->height = 0;
    photoconvert::releasePixels(out->pixels);
    out->pixels = nullptr;
}

void convert(const unsigned char* bytes, size_t size, const char* name, const VelkanPhotoLimits& limits,
             VelkanPhoto* out)
{
    bool signature = false;
    const std::string format = detect(bytes, size, name, signature);
    std::snprintf(out->format, sizeof out->format, "%s", format.c_str());
    if (format.empty() || !readable(format))
        return fail(out, VELKAN_PHOTO_UNREADABLE);
    // A picture whose bytes name a format read here but that does not decode
    // is damaged; bytes without a signature are only no picture.
    const int undecodable = signature ? VELKAN_PHOTO_DAMAGED : VELKAN_PHOTO_UNREADABLE;

    Magick::ResourceLimits::width(limits.maxSide);
    Magick::ResourceLimits::height(limits.maxSide);
    Magick::ResourceLimits::area(limits.maxPixels);
    Magick::ResourceLimits::memory(limits.maxMemoryBytes);
    Magick::ResourceLimits::map(limits.maxMemoryBytes);
    // A Photoshop file's layers are counted against the list length even
    // when only its merged picture is read; they are not decoded, so their
    // number (at most 32767) is no limit. The time and memory limits stand.
    Magick::ResourceLimits::listLength(32768);

    // The header first: a picture claiming more pixels than allowed is
    // refused before any of them is decoded.
    Decoding header = decode(format, bytes, size, true, limits.maxMilliseconds);
    if (!header.image)
        return fail(out, header.tooLarge || header.expired ? VELKAN_PHOTO_TOO_LARGE : undecodable);
    const uint64_t w = header.image->columns, h = header.image->rows;
    MagickCore::DestroyImageList(header.image);
    if (w == 0 || h == 0)
        return fail(out, undecodable);
    if (w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels)
        return fail(out, VELKAN_PHOTO_TOO_LARGE);

    Decoding d = decode(format, bytes, size, false, limits.maxMilliseconds);
    // A decoder that ran out of time, met damage (even one it only warns
    // of: a file cut short decodes half grey) or a limit gives no picture.
    const bool refused = !d.image || d.expired || d.severity >= MagickCore::ErrorException ||
                         d.severity == MagickCore::CorruptImageWarning;
    if (refused) {
        // Past the time allowed the picture is too much to decode here.
        const int status = d.tooLarge || d.expired ? VELKAN_PHOTO_TOO_LARGE : undecodable;
        if (d.image)
            MagickCore::DestroyImageList(d.image);
        return fail(out, status);
    }
    // Only a picture of another colour space is transformed (Photo CD's YCC,
    // a Photoshop file's CMYK): the common case costs nothing.
    const MagickCore::ColorspaceType space = d.image->colorspace;
    const bool transparent = d.image->matte != MagickCore::MagickFalse;
    Magick::Image image(d.image); // owns it from here
    if (space != MagickCore::sRGBColorspace && space != MagickCore::RGBColorspace)
        image.colorSpace(Magick::sRGBColorspace);
    // A transparent picture is shown on white paper, as it prints.
    if (transparent) {
        image.backgroundColor(Magick::Color("white"));
        image.alphaChannel(Magick::RemoveAlphaChannel);
    }
    size_t sw = image.columns(), sh = image.rows();
    // Halved until it fits what is shown, as the program's own readers do.
    size_t div = 1;
    const auto side = [&div](size_t n) { return (n + div - 1) / div; };
    while (uint64_t(side(sw)) * side(sh) > limits.maxShownPixels && div < 1024)
        div *= 2;
    if (div > 1) {
        Magick::Geometry g(side(sw), side(sh));
        g.aspect(true);
        image.scale(g);
        sw = image.columns();
        sh = image.rows();
    }
    auto* pixels = static_cast<unsigned char*>(photoconvert::acquirePixels(sw * sh * 4, 64));
    if (!pixels)
        return fail(out, VELKAN_PHOTO_TOO_LARGE);
    // Blue, green, red and alpha: the byte order of the program's 32-bit
    // pictures, taken over without conversion. Every byte is written, or no
    // picture is given.
    MagickCore::ExceptionInfo* ex = MagickCore::AcquireExceptionInfo();
    const bool exported = MagickCore::ExportImagePixels(image.constImage(), 0, 0, sw, sh, "BGRA",
                                                        MagickCore::CharPixel, pixels, ex) != MagickCore::MagickFalse;
    MagickCore::DestroyExceptionInfo(ex);
    if (!exported) {
        photoconvert::releasePixels(pixels);
        return fail(out, undecodable);
    }
    out->pixels = pixels;
    out->width = int(sw);
    out->height = int(sh);
    out->status = VELKAN_PHOTO_OK;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int velkan_photo_version(void)
{
    return VELKAN_PHOTO_API_VERSION;
}

__attribute__((visibility("default"))) void velkan_photo_convert(const unsigned char* bytes, size_t size,
                                                                 const char* name,
                                                                 const VelkanPhotoLimits* limits,
                                                                 VelkanPhoto* out)
{
    if (!out)
        return;
    out->pixels = nullptr;
    out->format[0] = '\0';
    if (!bytes || size == 0 || !limits)
        return fail(out, VELKAN_PHOTO_UNREADABLE);
    std::lock_guard<std::mutex> lock(gLock);
    static std::once_flag once;
    std::call_once(once, initialise);
    try {
        convert(bytes, size, name, *limits, out);
    } catch (const Magick::ErrorResourceLimit&) {
        fail(out, VELKAN_PHOTO_TOO_LARGE);
    } catch (const std::bad_alloc&) {
        fail(out, VELKAN_PHOTO_TOO_LARGE);
    } catch (const std::exception&) {
        fail(out, VELKAN_PHOTO_UNREADABLE);
    }
}

__attribute__((visibility("default"))) void velkan_photo_release(VelkanPhoto* photo)
{
    if (!photo)
        return;
    photoconvert::releasePixels(photo->pixels);
    photo->pixels = nullptr;
}

} // extern "C"
