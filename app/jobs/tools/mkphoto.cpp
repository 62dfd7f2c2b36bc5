// Makes the empty stand-in photo database of the DATA folder (layout A),
// used when the program works without a companion product. An existing
// file is kept: it holds the projects and jobs of earlier runs.

#include "jobs/modPhotoLink.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkan_mkphoto <file>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path target = argv[1];
    if (fs::exists(target))
        return 0;
    fs::create_directories(target.parent_path());
    const fs::path temp = target.string() + ".making";
    fs::remove(temp);
    if (modPhotoLink::createPhotoDatabase(temp.string(), modPhotoLink::Layout::A) != 0) {
        fs::remove(temp);
        std::fprintf(stderr, "velkan_mkphoto: cannot make %s\n", target.string().c_str());
        return 1;
    }
    fs::rename(temp, target);
    return 0;
}
