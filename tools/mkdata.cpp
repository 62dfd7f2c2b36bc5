// velkan_mkdata --root <source folder> --out <program folder>/DATA
// Makes "出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb" and "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb".

#include "DataFiles.h"

#include <cstring>
#include <iostream>

// Returns 0 when the files are made, 1 when making them fails and 2 when an option is missing.
int main(int argc, char** argv)
{
    std::filesystem::path root, out;
    // Reads name and value in pairs. An unknown name is skipped with its value, and a last name
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--root") == 0)
            root = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0)
            out = argv[i + 1];
    }
    if (root.empty() || out.empty()) {
        std::cerr << "usage: velkan_mkdata --root <source folder> --out <DATA folder>\n";
        return 2;
    }
    try {
        datafiles::makeAll(root, out);
    } catch (const std::exception& e) {
        std::cerr << "velkan_mkdata: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
