// The thumbnail control's DXF reader (the tiles of the DXF browser).

#include "FuzzSupport.h"

#include "dxfthumb/modDXFObtain.h"

#include <cmath>

namespace {

// Draws nowhere; looks at every value it is handed, as a painter would.
class Sink : public dxfthumb::DxfPicture
{
public:
    Sink() : DxfPicture(1500, 1500) {}
    double sum = 0;

protected:
    void clearDrawing() override {}
    void drawLine(double x1, double y1, double x2, double y2) override { sum += x1 + y1 + x2 + y2; }
    void drawPoint(double x, double y) override { sum += x + y; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    modDXFMain::gsSetMessageHandler([](const std::string&, const std::string&, modDXFMain::MessageIcon) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::writeInput(data, size, "input.dxf");
    // Twice, as the tile reads a file: the second read draws in the fitted scale.
    Sink picture;
    modDXFObtain::ViewResult r = modDXFObtain::gsViewDXFFile(path, picture);
    if (r.opened) {
        picture.Cls();
        r = modDXFObtain::gsViewDXFFile(path, picture);
    }
    fuzz::outcome(r.status == 0 ? std::string("read") : "refused " + std::to_string(r.status));
    return 0;
}
