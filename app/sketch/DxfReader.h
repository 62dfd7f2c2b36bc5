#pragma once

// One read of a DXF sketch: the file's lines walked as group-code pairs, a
// measure pass and a draw pass over the same lines. The state of the walk
// (sections, the pending record, layers, blocks, the slots of the groups)
// lives for the read; the keyword tables are the module's.

#include "dxf/Text.h"
#include "sketch/Mod_DxfOutput.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sketch {

// The module's keyword tables, filled by gsInitDxfKeywords.
struct DxfKeywords
{
    struct LineType
    {
        std::string name;
        int pictureCode;
        int canvasCode;
    };
    std::vector<std::string> general, sections, tables, blocks, entities, header, objects;
    std::vector<LineType> lineTypes;

    static bool has(const std::vector<std::string>& table, std::string_view value);
    const LineType* lineType(std::string_view name) const;
};
DxfKeywords& dxfKeywords();

// Blanks (spaces and tabs) removed from both ends.
std::string_view trimmed(std::string_view text);
// The leading number of a text, as the reader reads numbers: blanks
// skipped, trailing text ignored, no number gives 0.
double leadingNumber(std::string_view text);

// A file's text held whole, and where each of its lines lies in it (the
// line ends stay in the text between them).
struct DxfText
{
    std::string buffer;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lines; // offset, length

    // The text of `bytes` split at CR LF, a lone CR or a lone LF; the last
    // line may lack an end.
    static DxfText split(std::string bytes);
};

class DxfReader
{
public:
    DxfReader(const Mod_DxfOutput::Target& target, DxfText text);

    // Pass 1: the extents of everything drawable.
    Mod_DxfOutput::Extents measure();
    // Pass 2, after the extents have been fitted.
    void draw();

private:
    struct Layer
    {
        std::string name;
        int colour = 0;
        std::string lineType;
    };
    struct Block
    {
        std::string name;
        long first = 0;
        long last = 0;
    };
    struct Insertion
    {
        double x = 0, y = 0, sx = 1, sy = 1, rotation = 0;
    };

    void pass(bool drawing);
    void groupLoop(long first, long last);
    void dispatch(int code);
    void recordBoundary();
    bool endEntity();
    bool endInsertedEntity();
    void blockBookkeeping();
    void startEntity(const std::string& keyword);
    void reset();
    void storeCoordinate(int code, double value);
    void ensure(long index);
    Layer& layerNamed(const std::string& name);
    void applyLayer(std::string_view value);
    void setLineType(std::string_view name);

    // Entities.
    void widenOrDraw(const std::string& keyword);
    void point();
    void line();
    void solid();
    void circle();
    void arc();
    void ellipse();
    void text();
    void polyline();
    bool insertion(const Block*& block, Insertion& ins) const;
    void insert();
    void runBlock(const Block& block, const Insertion& ins);
    void dimension();
    void dimensionMark();
    void insertedCircle();
    void bulgeArc(double x1, double y1, double x2, double y2, double bulge);
    void transformVertices();
    void closePolylineIfAsked();
    void widen(double x, double y) { m_extents.widen(x, y); }
    double flip(double y) const { return Mod_DxfOutput::gfOutFlipY(y); }

    const Mod_DxfOutput::Target m_target;
    std::string m_text;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_lines; // line i at [i - 1]
    // Line i of the text (the walk counts from 1).
    std::string_view line(long i) const
    {
        const auto& [offset, length] = m_lines[std::size_t(i - 1)];
        return std::string_view(m_text.data() + offset, length);
    }
    long m_lineCount = 0;

    bool m_drawing = false;
    bool m_inserting = false;
    // Walking a dimension's block: its arcs are drawn, its texts left to the
    // dimension, which shows its own.
    bool m_dimensionBlock = false;
    // Walking an end mark's block inside a dimension's: only one deep.
    bool m_markBlock = false;
    // The colour a dimension's lines and marks take when they name none.
    int m_dimensionColour = 7;
    int m_code = 0;
    long m_valueLine = 0;
    std::string_view m_value;

    std::string m_section;
    std::string m_pending;
    // The header variable last named, and the text decoding its version and
    // code page call for.
    std::string m_headerVariable;
    dxf::TextDecoder m_decoder;
    std::string m_marker;
    int m_entityColour = -1;
    long m_entityTrueColour = -1; // the entity's true colour as RGB (-1: none)
    int m_layerColour = 0; // of the entity's layer, when the tables name it (0: none)
    std::string m_entityLineType;

    std::vector<Layer> m_layers;
    std::vector<Block> m_blocks;
    long m_lastBlock = -1;

    long m_vertexCount = 0;
    std::vector<double> m_x, m_y, m_z;
    std::vector<double> m_bulge; // group 42 of each polyline vertex
    long m_dirty = 0; // highest coordinate index written since the last reset

    int m_widthCode = 1;
    std::array<double, 10> m_real{};
    std::array<double, 10> m_angle{};
    std::array<std::int16_t, 10> m_int{};
    std::array<std::string, 11> m_str;
    bool m_seen41 = false; // an INSERT without 41 or 42 is drawn at scale 1
    bool m_seen42 = false;
    Insertion m_insertion;

    Mod_DxfOutput::Extents m_extents;
};

} // namespace sketch
