#include "sketch/PhotoConverter.h"

#include "PhotoConvertApi.h"

#include <QCoreApplication>
#include <QLibrary>

#include <memory>
#include <mutex>
#include <optional>

namespace sketch {

// The module writes its pixels in the byte order of a 32-bit picture on the
// machines the program is built for.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

namespace {

struct Module
{
    std::unique_ptr<QLibrary> library;
    velkan_photo_convert_fn convert = nullptr;
    velkan_photo_release_fn release = nullptr;
};

// Pixels of the module that an image holds.
struct HeldPixels
{
    VelkanPhoto photo;
    velkan_photo_release_fn release;
};

void releaseHeld(void* info)
{
    auto* held = static_cast<HeldPixels*>(info);
    held->release(&held->photo);
    delete held;
}

std::mutex gLock;
std::optional<QString> gPath;
std::unique_ptr<Module> gModule;
bool gTried = false;

QString defaultPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libvelkan_photoconvert.so");
}

// The module, loaded once; null when it is missing or not ours.
Module* module()
{
    if (gTried)
        return gModule.get();
    gTried = true;
    const QString path = gPath.value_or(defaultPath());
    if (path.isEmpty())
        return nullptr;
    auto m = std::make_unique<Module>();
    m->library = std::make_unique<QLibrary>(path);
    if (!m->library->load())
        return nullptr;
    const auto version =
        reinterpret_cast<velkan_photo_version_fn>(m->library->resolve("velkan_photo_version"));
    m->convert = reinterpret_cast<velkan_photo_convert_fn>(m->library->resolve("velkan_photo_convert"));
    m->release = reinterpret_cast<velkan_photo_release_fn>(m->library->resolve("velkan_photo_release"));
    if (!version || version() != VELKAN_PHOTO_API_VERSION || !m->convert || !m->release) {
        m->library->unload();
        return nullptr;
    }
    gModule = std::move(m);
    return gModule.get();
}

} // namespace

QString converterModulePath()
{
    std::lock_guard<std::mutex> lock(gLock);
    return gPath.value_or(defaultPath());
}

void setConverterModulePath(const QString& path)
{
    std::lock_guard<std::mutex> lock(gLock);
    // The image library stays loaded once it was: it keeps its own state
    // for the life of the process.
    gModule.reset();
    gTried = false;
    gPath = path;
}

ConvertedPicture convertPicture(const QByteArray& bytes, const QString& name, const ConvertLimits& limits)
{
    std::lock_guard<std::mutex> lock(gLock);
    ConvertedPicture out;
    Module* m = module();
    if (!m) {
        out.result = ConvertResult::NoConverter;
        return out;
    }
    const VelkanPhotoLimits l{limits.maxPixels, limits.maxSide, limits.maxMemoryBytes, limits.maxMilliseconds,
                              limits.maxShownPixels};
    VelkanPhoto photo{};
    const QByteArray fileName = name.toLocal8Bit();
    m->convert(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()),
               fileName.constData(), &l, &photo);
    switch (photo.status) {
    case VELKAN_PHOTO_OK:
        if (photo.pixels && photo.width > 0 && photo.height > 0) {
            // The module's bytes are a 32-bit picture as is: the image takes
            // them over without a copy and gives them back to the module when
            // its last copy goes (the module is never unloaded).
            auto* held = new HeldPixels{photo, m->release};
            out.image = QImage(photo.pixels, photo.width, photo.height, qsizetype(photo.width) * 4,
                               QImage::Format_RGB32, releaseHeld, held);
            if (out.image.isNull()) {
                delete held;
                out.result = ConvertResult::TooLarge;
            } else {
                photo.pixels = nullptr;
                out.result = ConvertResult::Converted;
            }
        }
        break;
    case VELKAN_PHOTO_TOO_LARGE:
        out.result = ConvertResult::TooLarge;
        break;
    case VELKAN_PHOTO_DAMAGED:
        out.result = ConvertResult::Damaged;
        break;
    default:
        out.result = ConvertResult::Unreadable;
        break;
    }
    m->release(&photo);
    return out;
}

} // namespace sketch
