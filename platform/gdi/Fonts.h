#pragma once

// Text faces, metrics and outlines. The Japanese system faces are shown with
// the IPA faces that stand in for them; other faces must be installed.

#include <QFont>
#include <QPainterPath>
#include <QSizeF>
#include <QStringList>

#include <string>

class QPaintDevice;

namespace gdi {

struct FontSpec
{
    std::string name;   // the face as the drawing names it (UTF-8)
    double size = 9;    // character height in device pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
};

// The installed family that shows a face: "ＭＳ ゴシック" is IPAGothic,
// "ＭＳ 明朝" IPAMincho, their proportional forms IPAPGothic and IPAPMincho.
// An empty text when the face is neither one of those nor installed.
QString familyFor(const std::string& face);
// True when familyFor finds a family for the face.
bool isKnownFace(const std::string& face);
// The faces a user picks a text's face from (the drawing editor's text
// band, its font window): the installed families and the Japanese system
// faces shown through their stand-ins, sorted.
QStringList offeredFaces();

// The font at a character height (em) in pixels of the device; device may be
// null for the screen. Hinting is off so sizes scale smoothly.
QFont makeFont(const FontSpec& spec, double pixelHeight);

// Extent of a text (advance width, line height) at a size, as the text call
// of the device measures it.
QSizeF textExtent(const FontSpec& spec, double pixelHeight, const QString& text, QPaintDevice* device = nullptr);

// Outline of a text drawn with its top left corner at (x, y), Y downward.
QPainterPath textOutline(const FontSpec& spec, double pixelHeight, const QString& text, double x, double y,
                         QPaintDevice* device = nullptr);

// Ascent of the font (top of the cell to the baseline) in pixels.
double fontAscent(const FontSpec& spec, double pixelHeight, QPaintDevice* device = nullptr);

} // namespace gdi
