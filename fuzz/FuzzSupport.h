#pragma once

// What every fuzz target shares: the entry points libFuzzer calls, the file
// a reader of paths is handed (one per process, rewritten for every input),
// the words an input came to (the replay prints them beside the file's
// name) and the bounds the replay holds every kept input to.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// The time and memory one input may take in the ordinary build: a fixed
// part and a part that grows with the input's size. A kept input reads in
// 5-40 ms on an idle machine; a busy one (the tests run side by side) swells
// that fourfold, while the readers' faults this bound is for took seconds.
struct Bounds
{
    double milliseconds = 400;
    double fixedMegabytes = 32;
    double bytesPerInputByte = 64;
};
// A target whose reader may take more (a picture decoded within the
// program's own decoding limit) sets its own before the first input.
inline Bounds& bounds()
{
    static Bounds b;
    return b;
}

inline std::string& outcomeText()
{
    static std::string text;
    return text;
}
// What the reader made of the input: "read ..." or "refused ...".
inline void outcome(std::string text) { outcomeText() = std::move(text); }

// A private folder of this process for the files readers of paths are handed.
// Removed when the process ends normally.
inline const std::filesystem::path& scratch()
{
    struct Folder
    {
        std::filesystem::path path;
        pid_t owner = ::getpid();
        Folder()
        {
            std::error_code ec;
            std::filesystem::path base = std::filesystem::temp_directory_path(ec);
            if (std::filesystem::is_directory("/dev/shm", ec))
                base = "/dev/shm";
            path = base / ("velkan-fuzz-" + std::to_string(owner));
            std::filesystem::create_directories(path, ec);
        }
        ~Folder()
        {
            std::error_code ec;
            if (::getpid() == owner)
                std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Writes the input as the file `name` of the scratch folder; its path.
inline std::string writeInput(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    const std::filesystem::path p = scratch() / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return p.string();
}

inline std::string_view view(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
