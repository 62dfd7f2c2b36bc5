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

// Writes R12.dxf and R2000.dxf into folder as python3-ezdxf writes sketches:
// LF line ends, Japanese text in CP932 ("測点" plus textTail), a line in
// colour 1, a circle, an arc, a closed polyline, a point. Answers "ok\n".
inline std::string writeEzdxfSketches(const std::string& folder, const std::string& textTail = "")
{
    return runPython(R"(import sys, ezdxf
for version in ('R12', 'R2000'):
    doc = ezdxf.new(version)
    doc.encoding = 'cp932'
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 50), dxfattribs={'color': 1})
    msp.add_circle((10, 20), 5)
    msp.add_arc((0, 0), 10, 30, 120)
    if version == 'R12':
        msp.add_polyline2d([(0, 0), (10, 0), (10, 10)], close=True)
    else:
        msp.add_lwpolyline([(0, 0), (10, 0), (10, 10)], close=True)
    msp.add_text('\u6e2c\u70b9' + sys.argv[2], dxfattribs={'height': 2.5, 'insert': (1, 2)})
    msp.add_point((4, 5))
    doc.saveas(sys.argv[1] + '/' + version + '.dxf', encoding='cp932')
print('ok')
)",
                     folder + " '" + textTail + "'");
}

// Writes into folder what another CAD program leaves in its own encoding:
// dim2000.dxf, release 2000 (code page ANSI_1252, so the Japanese text is
// escaped), with a horizontal linear dimension from (0, 0) to (100, 30) whose
// line passes through (50, 60), the text "測点", and an MTEXT, a SOLID and a
// HATCH the reader has no figure for; text2010.dxf, release 2010 (UTF-8),
// with the text "測点". Answers "ok\n".
inline std::string writeEzdxfForeignFiles(const std::string& folder)
{
    return runPython(R"(import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
msp.add_linear_dim(base=(50, 60), p1=(0, 0), p2=(100, 30)).render()
msp.add_text('\u6e2c\u70b9', dxfattribs={'height': 2.5, 'insert': (1, 2)})
msp.add_mtext('note')
msp.add_solid([(0, 0), (1, 0), (1, 1)])
msp.add_hatch().paths.add_polyline_path([(0, 0), (1, 0), (1, 1)])
doc.saveas(sys.argv[1] + '/dim2000.dxf')
doc = ezdxf.new('R2010')
doc.modelspace().add_text('\u6e2c\u70b9', dxfattribs={'height': 2.5, 'insert': (1, 2)})
doc.saveas(sys.argv[1] + '/text2010.dxf')
print('ok')
)",
                     folder);
}

} // namespace cadfiles::test
