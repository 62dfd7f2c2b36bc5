#pragma once

// Runs python3-ezdxf, the independent DXF reader and writer the tests check
// our files against.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace cadfiles::test {

inline const char* kPython = "/usr/bin/python3";

inline bool haveEzdxf()
{
    return std::system((std::string(kPython) + " -c 'import ezdxf' 2>/dev/null").c_str()) == 0;
}

// Runs a script with the arguments; answers what it printed (stderr too).
inline std::string runPython(const std::string& script, const std::string& args)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("cadfiles_py_" + std::to_string(::getpid()) + ".py");
    std::ofstream(path) << script;
    const std::string cmd = std::string(kPython) + " " + path.string() + " " + args + " 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    std::filesystem::remove(path);
    return out;
}

} // namespace cadfiles::test
