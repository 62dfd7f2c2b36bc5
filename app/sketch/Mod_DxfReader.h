#pragma once

// The DXF sketch reader: draws one DXF file (releases 12 and 14) fitted into
// a picture box or a rectangle of a report page. A viewer, not an importer:
// the file is held as text lines and walked twice as group-code pairs, once
// to measure the extents of what it can draw and once to draw after the
// extents have been fitted to the target (Mod_DxfOutput).

#include "dxf/LeftOut.h"
#include "sketch/Mod_DxfOutput.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class QLabel;

namespace Mod_DxfReader {

// Empties and refills the keyword tables; a read without them draws nothing.
void gsInitDxfKeywords();
// Empties the keyword tables (as before the first gsInitDxfKeywords).
void clearDxfKeywords();

// Sets the picture-box kind and the box's rectangle, then draws: 0 drawn,
// 1 nothing drawn.
long gfDrawDxfFile(gdi::PictureBox& box, long left, long top, long width, long height,
                   const std::string& path);
// Draws the file into a label, through a picture box of the label's size
// that the label then shows.
long gfDrawDxfFile(QLabel& box, const std::string& path);
// The same over the bytes of a file.
long gfDrawDxfBytes(QLabel& box, const QByteArray& bytes);

// Whether the bytes read as a drawing: the reader finds in them something
// it can draw. Nothing is drawn and no drawing state changes.
bool gfReadsAsDrawing(std::string_view bytes);

// The kind and the rectangle must have been set: 0 drawn, 1 nothing drawn.
long gfDrawDxfOnTarget(const Mod_DxfOutput::Target& target, const std::string& path);
// The same over the bytes of a file.
long gfDrawDxfBytes(const Mod_DxfOutput::Target& target, const QByteArray& bytes);

// What of a file the reader does not draw: entity kinds left out, counted
// by kind (an entity of a block once for every insertion of it), and what it
// draws in a simpler form, counted by the user's words; and, with the editor
// installed, what the stored sketch cannot keep once edited (layers, blocks,
// ...), as the editor counts it.
using LeftOut = dxf::LeftOut;
LeftOut gfSurveyDxfFile(const std::string& path);
// The words telling the user of it before a file becomes a sheet's sketch;
// empty when the reader draws the whole file.
std::string gfLeftOutMessage(const LeftOut& leftOut);

// How the drawing editor reads a drawing another program made: the file as
// the editor stores it (its own writer's bytes, which this reader draws as
// the editor shows them) and what the editor leaves out or draws simpler.
// Installed with the editor: a sheet's box and page then draw such a file
// as the editor shows it, and the survey tells what the editor tells.
struct EditorReading
{
    QByteArray stored;
    LeftOut leftOut;
};
using EditorReader = std::function<std::optional<EditorReading>(const std::string& path)>;
void setEditorReader(EditorReader reader);
// Whether the lines hold entities only other programs write (multi-line
// texts, attributes, inserts, dimension entities).
bool gfHoldsForeignEntities(const QByteArray& bytes);

} // namespace Mod_DxfReader
