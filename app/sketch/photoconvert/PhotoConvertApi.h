#pragma once

// The interface of the picture converter module, a shared library the
// program loads at run time (it brings in the image library, which the
// program itself never links). Plain C so that the module and the program
// need agree only on these few lines.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VELKAN_PHOTO_API_VERSION 1

// What a conversion came to.
enum VelkanPhotoStatus {
    VELKAN_PHOTO_OK = 0,
    // No picture of a format the converter reads.
    VELKAN_PHOTO_UNREADABLE = 1,
    // A picture, but larger than the limits allow, or taking longer to
    // decode than allowed.
    VELKAN_PHOTO_TOO_LARGE = 2,
    // A picture of a format the converter reads, but damaged: cut short or
    // corrupt.
    VELKAN_PHOTO_DAMAGED = 3,
};

struct VelkanPhotoLimits
{
    uint64_t maxPixels;      // width times height of the picture as stored
    uint32_t maxSide;        // width or height of the picture as stored
    uint64_t maxMemoryBytes; // memory the decoder may hold for its pixels
    uint32_t maxMilliseconds;
    uint64_t maxShownPixels; // the result is scaled down to at most this many
};

struct VelkanPhoto
{
    int status;
    int width;
    int height;
    // width * height * 4 bytes: blue, green, red and alpha (opaque) of each
    // pixel, row after row; released with velkan_photo_release.
    unsigned char* pixels;
    // The format the converter recognised ("PSD", "PCD" ...), empty when none.
    char format[16];
};

// Must answer VELKAN_PHOTO_API_VERSION.
typedef int (*velkan_photo_version_fn)(void);
int velkan_photo_version(void);

// Decodes the picture that `bytes` hold. `name` (the file's name, or empty)
// is consulted only for formats that carry no signature of their own; bytes
// with neither a signature nor a name are tried as a Targa picture.
typedef void (*velkan_photo_convert_fn)(const unsigned char* bytes, size_t size, const char* name,
                                        const struct VelkanPhotoLimits* limits, struct VelkanPhoto* out);
void velkan_photo_convert(const unsigned char* bytes, size_t size, const char* name,
                          const struct VelkanPhotoLimits* limits, struct VelkanPhoto* out);

typedef void (*velkan_photo_release_fn)(struct VelkanPhoto* photo);
void velkan_photo_release(struct VelkanPhoto* photo);

#ifdef __cplusplus
}
#endif
