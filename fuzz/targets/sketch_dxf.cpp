// The sheet box's DXF reader (a sketch shown in a sheet's box and on its
// printed page) and its survey of what it cannot draw.

#include "FuzzQt.h"
#include "FuzzSupport.h"

#include "gdi/PictureBox.h"
#include "sketch/Mod_DxfReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::guiApplication();
    Mod_DxfReader::gsInitDxfKeywords();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::writeInput(data, size, "input.dxf");
    const bool drawing = Mod_DxfReader::gfReadsAsDrawing(fuzz::view(data, size));
    const bool foreign = Mod_DxfReader::gfHoldsForeignEntities(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    gdi::PictureBox box(120, 90);
    const long drawn = Mod_DxfReader::gfDrawDxfFile(box, 0, 0, 1800, 1350, path);
    const Mod_DxfReader::LeftOut left = Mod_DxfReader::gfSurveyDxfFile(path);
    const std::string message = Mod_DxfReader::gfLeftOutMessage(left);
    fuzz::outcome(std::string(drawn == 0 ? "read, drawn" : "read, nothing drawn") + (drawing ? "" : ", no drawing")
                  + (foreign ? ", foreign entities" : "") + (message.empty() ? "" : ", something left out"));
    return 0;
}
