/*
 * Draws DXF sketches on a picture box, a label or a report page, and tells what of a file such a
 * drawing leaves out. The drawing entry points lead to drawLines, which measures, fits and then
 * draws one DxfText. They rely on shared state: the keyword tables must be filled, and the output
 * kind and rectangle set in Mod_DxfOutput, before gfDrawDxfOnTarget or the Target form of
 * gfDrawDxfBytes is called. With an editor reader installed, lines holding foreign entities are
 * first replaced by the editor's stored form. The survey reads the file on its own pass, and
 * gfLeftOutMessage puts its counts into words.
 */
#include "sketch/Mod_DxfReader.h"

#include "dxf/LeftOut.h"
#include "dxf/LineReader.h"
#include "dxf/Value.h"
#include "gdi/PictureBox.h"
#include "sketch/DxfReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryFile>

#include <cmath>
#include <set>
#include <vector>

namespace Mod_DxfReader {

using Mod_DxfOutput::Target;
using sketch::DxfKeywords;

namespace {

// Labels are measured in pixels while the output rectangle is set in twips: at 15 to the pixel, a
// label 200 pixels wide gives a rectangle 3000 wide.
constexpr int kTwipsPerPixel = 15;

// The lines of a file; false when it cannot be read (also a folder or a
// device: only a regular file is read).
bool loadFile(const std::string& path, sketch::DxfText& text)
{
    QFile file(QString::fromStdString(path));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // Sized from the file beforehand and cut to the count really read, so that a short read leaves
    // no zero bytes at the end of the text.
    std::string bytes(std::size_t(file.size()), '\0');
    const qint64 read = file.read(bytes.data(), qint64(bytes.size()));
    if (read < 0)
        return false;
    bytes.resize(std::size_t(read));
    text = sketch::DxfText::split(std::move(bytes));
    return true;
}

sketch::DxfText splitLines(const QByteArray& bytes)
{
    return sketch::DxfText::split(std::string(bytes.constData(), std::size_t(bytes.size())));
}

// 0 drawn, 1 when nothing measurable was found. The fit has to stand between the two passes, since
// draw() needs the world window; unmeasured extents still hold their 1e20 start values and must
// not reach msFitDrawing.
long drawLines(const Target& target, sketch::DxfText text)
{
    sketch::DxfReader reader(target, std::move(text));
    const Mod_DxfOutput::Extents extents = reader.measure();
    if (!extents.measured())
        return 1;
    Mod_DxfOutput::msFitDrawing(target, extents);
    reader.draw();
    return 0;
}

long roundedPixels(double v)
{
    // nearbyint decides the rounding, in the default mode halves to the even neighbour (2.5 gives
    // 2, 3.5 gives 4); lround then only converts a whole number. lround alone would turn 2.5 into
    // 3.
    return std::lround(std::nearbyint(v));
}

EditorReader& editorReader()
{
    // Created at the first call, so it can be set or asked at any point of the start-up. An empty
    // function means that no editor is installed.
    static EditorReader reader;
    return reader;
}

// Group-0 keywords the program's own sketches never hold.
bool foreignKeyword(std::string_view line)
{
    line = sketch::trimmed(line);
    return line == "MTEXT" || line == "ATTRIB" || line == "INSERT" || line == "DIMENSION";
}

bool holdsForeignEntities(const sketch::DxfText& text)
{
    const std::string_view all(text.buffer);
    // The length test spares most lines the trimming and comparing: the keywords run from 5
    // (MTEXT) to 9 characters (DIMENSION), and up to 12 leaves room for some padding.
    for (const auto& [offset, length] : text.lines)
        if (length >= 5 && length <= 12 && foreignKeyword(all.substr(offset, length)))
            return true;
    return false;
}

// The lines to draw: a drawing of another program as the editor stores it,
// when the editor is there to read it; else the lines as they stand.
sketch::DxfText asTheEditorShows(sketch::DxfText text, const std::string& path)
{
    if (!editorReader() || !holdsForeignEntities(text))
        return text;
    // The editor reads the file by its path, not these lines. When it gives no reading, the lines
    // are drawn as they stand.
    if (const std::optional<EditorReading> read = editorReader()(path))
        return splitLines(read->stored);
    return text;
}

// The same for bytes, read by the editor from a file of their own.
sketch::DxfText asTheEditorShows(const QByteArray& bytes)
{
    sketch::DxfText text = splitLines(bytes);
    if (!editorReader() || !holdsForeignEntities(text))
        return text;
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/velkan-sketch-XXXXXX.dxf"));
    // The editor opens the file by name, so the bytes must be flushed out of the buffer first. The
    // file is removed when this object goes, which is after the editor has read it. If it can't be
    // written, the lines are drawn unconverted.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return text;
    return asTheEditorShows(std::move(text), file.fileName().toStdString());
}

} // namespace

void setEditorReader(EditorReader reader)
{
    editorReader() = std::move(reader);
}

bool gfHoldsForeignEntities(const QByteArray& bytes)
{
    return holdsForeignEntities(splitLines(bytes));
}

void gsInitDxfKeywords()
{
    DxfKeywords& k = sketch::dxfKeywords();
    k.general = {"EOF", "SECTION", "ENDSEC"};
    k.sections = {"HEADER", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS", "CLASSES"};
    k.tables = {"TABLE", "ENDTAB", "LTYPE", "LAYER", "STYLE"};
    k.blocks = {"BLOCK", "ENDBLK"};
    k.entities = {"INSERT", "SEQEND", "POINT", "LINE",   "SOLID", "ARC",
                  "CIRCLE", "ELLIPSE", "POLYLINE", "VERTEX", "TEXT", "LWPOLYLINE",
                  // drawn from its block, as other programs draw it
                  "DIMENSION"};
    k.header = {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX", "$TEXTSIZE", "$UCSORG"};
    k.objects.clear();
    // The assignment drops earlier entries before the loop appends, so a second call doesn't
    // double the table. It ends with 25 entries: this one and eight families in three sizes.
    k.lineTypes = {{"CONTINUOUS", 0, 1}};
    const struct
    {
        const char* base;
        int picture;
        int canvas;
    } families[] = {{"DASHED", 1, 2}, {"DOT", 2, 3},    {"DASHDOT", 3, 4}, {"DIVIDE", 4, 5},
                    {"BORDER", 3, 4}, {"CENTER", 3, 4}, {"HIDDEN", 2, 3},  {"PHANTOM", 3, 4}};
    // The three sizes of a family share their codes: DASHED, DASHED2 and DASHEDX2 all get 1 on a
    // picture box and 2 on a canvas.
    for (const auto& f : families)
        for (const char* suffix : {"", "2", "X2"})
            k.lineTypes.push_back({std::string(f.base) + suffix, f.picture, f.canvas});
}

void clearDxfKeywords()
{
    sketch::dxfKeywords() = DxfKeywords{};
}

long gfDrawDxfOnTarget(const Target& target, const std::string& path)
{
    // Runs before the checks, so the target is prepared even when the answer is 1. The sections
    // list stands for all the keyword tables: empty means they were not filled.
    Mod_DxfOutput::gsOutPrepare(target);
    if (sketch::dxfKeywords().sections.empty())
        return 1;
    sketch::DxfText text;
    if (!loadFile(path, text))
        return 1;
    return drawLines(target, asTheEditorShows(std::move(text), path));
}

bool gfReadsAsDrawing(std::string_view bytes)
{
    // Unlike the drawing functions, this fills missing tables itself, and they stay filled for
    // later drawings. The bytes are copied when split, so they need to last only for this call.
    if (sketch::dxfKeywords().sections.empty())
        gsInitDxfKeywords();
    // A target of neither kind: the measure pass only widens the extents.
    sketch::DxfReader reader(Target{},
                             splitLines(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))));
    return reader.measure().measured();
}

long gfDrawDxfBytes(const Target& target, const QByteArray& bytes)
{
    Mod_DxfOutput::gsOutPrepare(target);
    if (sketch::dxfKeywords().sections.empty())
        return 1;
    return drawLines(target, asTheEditorShows(bytes));
}

long gfDrawDxfFile(gdi::PictureBox& box, long left, long top, long width, long height,
                   const std::string& path)
{
    Mod_DxfOutput::gsOutSetKind(Mod_DxfOutput::kPictureBox);
    Mod_DxfOutput::gsOutSetRect(left, top, left + width, top + height);
    return gfDrawDxfOnTarget(Target{&box, nullptr}, path);
}

namespace {

// A picture box of the label's size drawn by `draw`, then shown by the label.
template <class Draw> long drawIntoLabel(QLabel& label, Draw draw)
{
    // A label without room still gets a box of one pixel, never one of zero size.
    const QSize size = label.contentsRect().size().expandedTo(QSize(1, 1));
    gdi::PictureBox box(size.width(), size.height());
    Mod_DxfOutput::gsOutSetKind(Mod_DxfOutput::kPictureBox);
    const long left = roundedPixels(label.x() * kTwipsPerPixel);
    const long top = roundedPixels(label.y() * kTwipsPerPixel);
    Mod_DxfOutput::gsOutSetRect(left, top, left + roundedPixels(size.width() * kTwipsPerPixel),
                                top + roundedPixels(size.height() * kTwipsPerPixel));
    const long result = draw(Target{&box, nullptr});
    // Set whatever the result, so after a failed drawing the label shows the box as it was left
    // and not its former picture.
    label.setPixmap(QPixmap::fromImage(box.image()));
    return result;
}

} // namespace

long gfDrawDxfFile(QLabel& label, const std::string& path)
{
    return drawIntoLabel(label, [&](const Target& t) { return gfDrawDxfOnTarget(t, path); });
}

long gfDrawDxfBytes(QLabel& label, const QByteArray& bytes)
{
    return drawIntoLabel(label, [&](const Target& t) { return gfDrawDxfBytes(t, bytes); });
}

namespace {

// One entity as the survey sees it.
struct Seen
{
    // The group 0 word and the group 2 value; for an INSERT the latter is the block that the
    // survey looks up.
    std::string kind, name;
    int type = 0;
    bool width = false, fitPoints = false, controlPoints = false;
};

void noteSimplified(const Seen& e, LeftOut& out, long times)
{
    if (e.width)
        out.simplified["ポリラインの幅（細線として）"] += times;
}

} // namespace

LeftOut gfSurveyDxfFile(const std::string& path)
{
    LeftOut out;
    // What the editor reads of it is what every view shows of a drawing of
    // another program, and what a sketch edited from it keeps.
    std::optional<EditorReading> read;
    // The editor is asked about every readable file, because its notStored list is wanted even for
    // the program's own sketches. For a file with foreign entities its whole answer counts, as the
    // views then draw the editor's form.
    if (editorReader()) {
        sketch::DxfText text;
        if (loadFile(path, text)) {
            read = editorReader()(path);
            if (read && holdsForeignEntities(text))
                return read->leftOut;
        }
    }
    // Here the views draw the file's own lines, so only the losses on saving come from the editor;
    // the rest is counted below.
    if (read)
        out.notStored = read->leftOut.notStored;
    dxf::LineReader in;
    if (in.open(path) != 0)
        return out;
    // Entities of the file's ENTITIES section and of each block, in order.
    std::vector<Seen> top;
    std::map<std::string, std::vector<Seen>> blocks;
    std::string section, block;
    // list is where entities are being collected, null outside ENTITIES and named blocks. cur
    // points into that vector, and push_back may move its elements, so cur is cleared at each
    // group 0 and set again only after the push.
    std::vector<Seen>* list = nullptr;
    Seen* cur = nullptr;
    std::int32_t code = 0;
    std::string line;
    while (in.readGroup(code, line) == dxf::LineReader::Group::Read) {
        const std::string value(sketch::trimmed(line));
        if (code == 0) {
            cur = nullptr;
            if (value == "SECTION" || value == "ENDSEC" || value == "EOF") {
                section.clear();
                list = nullptr;
                continue;
            }
            if (section == "BLOCKS" && value == "BLOCK") {
                block.clear();
                list = nullptr;
                continue;
            }
            if (section == "BLOCKS" && value == "ENDBLK") {
                list = nullptr;
                continue;
            }
            // SEQEND is not counted and leaves cur null, so its own groups are not credited to the
            // polyline before it.
            if (list && value != "VERTEX" && value != "SEQEND") {
                list->push_back(Seen{value});
                cur = &list->back();
            } else if (list && value == "VERTEX" && !list->empty()) {
                cur = &list->back(); // a vertex's groups count for its polyline
            }
            continue;
        }
        if (code == 2 && section.empty()) {
            section = value;
            if (section == "ENTITIES")
                list = &top;
            continue;
        }
        // Only the first group 2 after BLOCK names the block. The name stays set past ENDBLK, so a
        // group 2 there can't open another list. Blocks of the same name share one list.
        if (section == "BLOCKS" && !cur && code == 2 && block.empty()) {
            block = value;
            list = &blocks[block];
            continue;
        }
        if (!cur)
            continue;
        // A value that can't be read counts as 0, and so does not make a polyline wide.
        const auto number = [&] { return dxf::toDouble(value).value_or(0); };
        if (code == 2)
            cur->name = value;
        else if (code == 70)
            cur->type = int(number());
        else if ((code == 40 || code == 41 || code == 43) &&
                 (cur->kind == "LWPOLYLINE" || cur->kind == "POLYLINE") && number() != 0)
            cur->width = true;
        else if (code == 10 && cur->kind == "SPLINE")
            cur->controlPoints = true;
        else if (code == 11 && cur->kind == "SPLINE")
            cur->fitPoints = true;
    }
    in.close();

    // A SOLID is drawn only as a dimension's arrowhead: anywhere else it is
    // left out, and said so.
    static const std::set<std::string> drawn = {"POINT", "LINE", "ARC", "CIRCLE", "ELLIPSE",
                                                "POLYLINE", "TEXT", "LWPOLYLINE", "INSERT", "DIMENSION"};
    // Inside a block only the entities made of points are drawn.
    static const std::set<std::string> drawnInBlock = {"POINT", "LINE", "POLYLINE", "LWPOLYLINE"};
    // A spline given by fit points alone is counted under a key of its own; with control points as
    // well it is a plain SPLINE.
    const auto kindOf = [](const Seen& e) {
        return e.kind == "SPLINE" && e.fitPoints && !e.controlPoints ? std::string("SPLINE-FIT") : e.kind;
    };
    // Blocks count only through the INSERTs that name them: a block of three circles inserted
    // twice adds 6 to INSERT-CIRCLE, and one never inserted adds nothing. An INSERT inside a block
    // is counted but not followed, so blocks that name each other can't loop.
    for (const Seen& e : top) {
        if (!drawn.count(e.kind)) {
            ++out.notRead[kindOf(e)];
            continue;
        }
        noteSimplified(e, out, 1);
        if (e.kind != "INSERT")
            continue;
        const auto b = blocks.find(e.name);
        if (b == blocks.end())
            continue;
        for (const Seen& inner : b->second) {
            if (inner.kind == "ATTDEF")
                continue; // the inserts' attributes stand in the file as ATTRIB
            if (drawnInBlock.count(inner.kind))
                noteSimplified(inner, out, 1);
            else if (inner.kind == "CIRCLE" || inner.kind == "ARC" || inner.kind == "ELLIPSE")
                ++out.notRead["INSERT-CIRCLE"];
            else if (inner.kind == "TEXT")
                ++out.notRead["INSERT-TEXT"];
            else if (inner.kind == "INSERT")
                ++out.notRead["INSERT-INSERT"];
            else
                ++out.notRead[kindOf(inner)];
        }
    }
    return out;
}

// Builds up to three paragraphs parted by blank lines. The opening words about the file's entities
// appear once: the second paragraph repeats them only when there is no first.
std::string gfLeftOutMessage(const LeftOut& leftOut)
{
    const dxf::LeftOutListings l = dxf::leftOutListings(leftOut);
    std::string text;
    if (l.notReadTotal > 0)
        text = "このDXFファイルの図形のうち" + std::to_string(l.notReadTotal) + "個は豆図に表示されず、印刷もされません。" +
               l.notRead;
    if (!l.simplified.empty())
        text += (text.empty() ? "このDXFファイルの図形のうち" : "\n\n") +
                std::string("次のものは形を変えて表示・印刷されます。") + l.simplified;
    // Named now, with the counts the editor's question before a save gives.
    if (!l.notStored.empty())
        text += (text.empty() ? "" : "\n\n") + std::string("豆図を編集して保存すると、次のものは失われるか形が変わります。") +
                l.notStored;
    return text;
}

} // namespace Mod_DxfReader
