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

// Runs body (python, indented four blanks, with doc and msp at hand and
// version 'R12' or 'R2018') for an R12 drawing in CP932 and an R2018 one in
// UTF-8, saved as folder/<stem><version>.dxf. Answers "ok\n".
inline std::string writeEzdxfInBothVersions(const std::string& folder, const std::string& stem,
                                            const std::string& body)
{
    return runPython(R"(import sys, ezdxf
folder, stem = sys.argv[1], sys.argv[2]
for version in ('R12', 'R2018'):
    doc = ezdxf.new(version, setup=True)
    if version == 'R12':
        doc.encoding = 'cp932'
    msp = doc.modelspace()
)" + body + R"(    if version == 'R12':
        doc.saveas(folder + '/' + stem + version + '.dxf', encoding='cp932')
    else:
        doc.saveas(folder + '/' + stem + version + '.dxf')
print('ok')
)",
                     folder + " " + stem);
}

// Writes into folder foreignR12.dxf (CP932) and foreignR2018.dxf (UTF-8)
// as another CAD program leaves a drawing: a radius dimension of the circle
// of radius 50 about (0, 0), a diameter dimension of the circle of radius 30
// about (200, 0), an angular dimension of the right angle at (400, 0), a
// linear dimension from (-50, -60) to (50, -60) with the text "L=<>", their
// blocks rendered with texts 8 high ("R50"); a polyline from (0, 150) bulged 1 to (100, 150), bulged
// -0.5 to (200, 150) and straight to (200, 250); a block of a circle of
// radius 10 and a line inserted at (300, 200) twice its size; and two texts
// with "%%" codes. Answers "ok\n".
inline std::string writeEzdxfForeignDrawings(const std::string& folder)
{
    return writeEzdxfInBothVersions(folder, "foreign", R"(    # Sized for a drawing in millimetres: texts 8 high, arrows 5 long.
    size = {'dimtxt': 8, 'dimasz': 5, 'dimlfac': 1, 'dimexe': 2, 'dimexo': 2}
    msp.add_circle((0, 0), 50)
    msp.add_radius_dim(center=(0, 0), radius=50, angle=45, override=size).render()
    msp.add_circle((200, 0), 30)
    msp.add_diameter_dim(center=(200, 0), radius=30, angle=30, override=size).render()
    msp.add_line((400, 0), (460, 0))
    msp.add_line((400, 0), (400, 60))
    msp.add_angular_dim_3p(base=(440, 40), center=(400, 0), p1=(450, 0), p2=(400, 50), override=size).render()
    msp.add_line((-50, -60), (50, -60))
    msp.add_linear_dim(base=(0, -100), p1=(-50, -60), p2=(50, -60), text='L=<>', override=size).render()
    # A channel outline with a rounded end (bulges 1 and -0.5).
    pts = [(0, 150, 1), (100, 150, -0.5), (200, 150, 0), (200, 250, 0)]
    if version == 'R12':
        pl = msp.add_polyline2d([(x, y) for x, y, b in pts])
        for v, (x, y, b) in zip(pl.vertices, pts):
            v.dxf.bulge = b
    else:
        msp.add_lwpolyline([(x, y, 0, 0, b) for x, y, b in pts], format='xyseb')
    blk = doc.blocks.new('MANHOLE')
    blk.add_circle((0, 0), 10)
    blk.add_line((-10, 0), (10, 0))
    msp.add_blockref('MANHOLE', (300, 200), dxfattribs={'xscale': 2, 'yscale': 2})
    msp.add_text('\u6c34\u629c\u304d\u5b54 %%c75\uff202m', dxfattribs={'height': 8, 'insert': (0, 300)})
    msp.add_text('ABC-123 %%c50 %%d %%p', dxfattribs={'height': 8, 'insert': (250, 300)})
)");
}

// Writes into folder dimsR12.dxf (CP932), dimsR2000.dxf (CP932) and
// dimsR2018.dxf (UTF-8) as another CAD program leaves dimensions on a layer
// "DIMS" of colour 3 (green), none with a colour of its own, each after a
// figure of another colour: a red line from (0, -40) to (100, -40), then a
// horizontal dimension of (0, 0)-(100, 0) with its line at y = 30 and filled
// arrowheads; a magenta circle of radius 20 about (300, -40), then a
// horizontal dimension of (0, 60)-(100, 60) at y = 100 with architectural
// ticks; a vertical dimension of (150, 0)-(150, 100) at x = 180 with open
// arrowheads; and a radius dimension of the circle of radius 40 about
// (260, 50) with an outlined arrowhead. Texts 8 high, marks 6 long.
// kDimensionMarks lists the marks' tips. Answers "ok\n".
inline std::string writeEzdxfColouredDimensions(const std::string& folder)
{
    return runPython(R"(import sys, ezdxf
folder = sys.argv[1]
for version in ('R12', 'R2000', 'R2018'):
    doc = ezdxf.new(version, setup=True)
    if version != 'R2018':
        doc.encoding = 'cp932'
    doc.layers.add('DIMS', color=3)
    msp = doc.modelspace()
    size = {'dimtxt': 8, 'dimasz': 6, 'dimexe': 2, 'dimexo': 2}
    dims = {'layer': 'DIMS'}
    msp.add_line((0, -40), (100, -40), dxfattribs={'color': 1})
    msp.add_linear_dim(base=(0, 30), p1=(0, 0), p2=(100, 0), dxfattribs=dims,
                       override=dict(size, dimtsz=0, dimblk='')).render()
    msp.add_circle((300, -40), 20, dxfattribs={'color': 6})
    msp.add_linear_dim(base=(0, 100), p1=(0, 60), p2=(100, 60), dxfattribs=dims,
                       override=dict(size, dimblk='ARCHTICK')).render()
    msp.add_linear_dim(base=(180, 0), p1=(150, 0), p2=(150, 100), angle=90, dxfattribs=dims,
                       override=dict(size, dimblk='OPEN')).render()
    msp.add_circle((260, 50), 40)
    msp.add_radius_dim(center=(260, 50), radius=40, angle=45, dxfattribs=dims, override=size).render()
    if version == 'R2018':
        doc.saveas(folder + '/dims' + version + '.dxf')
    else:
        doc.saveas(folder + '/dims' + version + '.dxf', encoding='cp932')
print('ok')
)",
                     folder);
}

// The tips of the end marks of writeEzdxfColouredDimensions' dimensions.
struct DimensionMark
{
    const char* name;
    double x, y;
};
inline constexpr DimensionMark kDimensionMarks[] = {
    {"filled arrowhead left", 0, 30}, {"filled arrowhead right", 100, 30}, {"tick left", 0, 100},
    {"tick right", 100, 100},         {"open arrowhead below", 180, 0},    {"open arrowhead above", 180, 100},
    {"outlined arrowhead of the radius", 288.2842712474619, 78.2842712474619},
};

// Writes into folder textsR12.dxf (CP932) and textsR2018.dxf (UTF-8) as
// another CAD program leaves texts 20 high: "ABC-123" at (0, 0), "水抜き孔"
// at (0, -60), "ABC-123" at (0, -120) at width factor 0.6, and "ABC-123" at
// (300, -120) turned 90 degrees. kEzdxfTexts lists them for the measuring.
inline std::string writeEzdxfTextDrawings(const std::string& folder)
{
    return writeEzdxfInBothVersions(folder, "texts", R"(    msp.add_text('ABC-123', dxfattribs={'height': 20, 'insert': (0, 0)})
    msp.add_text('\u6c34\u629c\u304d\u5b54', dxfattribs={'height': 20, 'insert': (0, -60)})
    msp.add_text('ABC-123', dxfattribs={'height': 20, 'insert': (0, -120), 'width': 0.6})
    msp.add_text('ABC-123', dxfattribs={'height': 20, 'insert': (300, -120), 'rotation': 90})
)");
}

struct EzdxfText
{
    const char* name;
    double x, y;  // insertion point
    int chars;    // characters, for the room the text may take
    bool upright; // turned 90 degrees
};
inline constexpr double kEzdxfTextHeight = 20;
inline constexpr EzdxfText kEzdxfTexts[] = {
    {"ABC-123", 0, 0, 7, false},
    {"Japanese", 0, -60, 4, false},
    {"ABC-123 at width 0.6", 0, -120, 7, false},
    {"ABC-123 turned", 300, -120, 7, true},
};

// Whether python3-ezdxf can draw (its drawing add-on needs matplotlib).
inline bool haveEzdxfDrawing()
{
    return std::system((std::string(kPython) +
                        " -c 'import matplotlib, ezdxf.addons.drawing.matplotlib' 2>/dev/null")
                           .c_str()) == 0;
}

// Draws the modelspace of a DXF file as ezdxf's matplotlib back end draws it
// into a PNG of width x height pixels showing the world window x0, y0 - x1,
// y1 (y up), white paper, colour 7 black, texts in the IPA face given (the
// gothic face, which the control draws texts in, unless told). Entities of
// the kinds named in leftOutOfBlocks (blank-separated DXF names) are taken
// out of the named blocks first, for a reader that tells the user it leaves
// them out. Answers "ok\n".
inline std::string renderWithEzdxf(const std::string& dxf, const std::string& png, int width, int height,
                                   double x0, double y0, double x1, double y1,
                                   const std::string& leftOutOfBlocks = "", const std::string& face = "IPAGothic")
{
    char window[160];
    std::snprintf(window, sizeof window, "%.9g %.9g %.9g %.9g", x0, y0, x1, y1);
    return runPython(R"(import sys, ezdxf, matplotlib
matplotlib.use('Agg')
import matplotlib.pyplot as plt
from matplotlib import font_manager
from ezdxf.addons.drawing import RenderContext, Frontend
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
from ezdxf.addons.drawing.properties import LayoutProperties
import logging
logging.getLogger('matplotlib.font_manager').setLevel(logging.ERROR)
font_manager.fontManager.defaultFamily['ttf'] = sys.argv[10]
src, out = sys.argv[1], sys.argv[2]
w, h = int(sys.argv[3]), int(sys.argv[4])
x0, y0, x1, y1 = map(float, sys.argv[5:9])
doc = ezdxf.readfile(src)
left_out = sys.argv[9].split()
for block in doc.blocks:
    if not block.name.startswith('*'):
        for e in [e for e in block if e.dxftype() in left_out]:
            block.delete_entity(e)
msp = doc.modelspace()
dpi = 100
fig = plt.figure(dpi=dpi)
ax = fig.add_axes([0, 0, 1, 1])
props = LayoutProperties.from_layout(msp)
props.set_colors('#ffffff')
Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(msp, finalize=True, layout_properties=props)
# The back end fits the figure to the drawing; the window is ours.
fig.set_size_inches(w / dpi, h / dpi)
ax.set_position([0, 0, 1, 1])
ax.set_xlim(x0, x1)
ax.set_ylim(y0, y1)
ax.set_aspect('auto')
ax.set_axis_off()
fig.savefig(out, dpi=dpi, facecolor='white')
print('ok')
)",
                     "'" + dxf + "' '" + png + "' " + std::to_string(width) + " " + std::to_string(height) + " " +
                         window + " '" + leftOutOfBlocks + "' '" + face + "'");
}

// Writes a copy of a DXF file without its texts (TEXT and MTEXT in the
// modelspace and in every block, dimensions' own blocks too), for comparing
// line work alone; a dimension's own text becomes a blank, which hides its
// measurement. Answers "ok\n".
inline std::string copyWithoutTexts(const std::string& dxf, const std::string& copy)
{
    return runPython(R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for layout in [doc.modelspace()] + list(doc.blocks):
    for e in [e for e in layout if e.dxftype() in ('TEXT', 'MTEXT')]:
        layout.delete_entity(e)
for e in doc.modelspace().query('DIMENSION'):
    e.dxf.text = ' '  # a blank hides the measurement
doc.saveas(sys.argv[2], encoding=doc.encoding)
print('ok')
)",
                     "'" + dxf + "' '" + copy + "'");
}

} // namespace cadfiles::test
