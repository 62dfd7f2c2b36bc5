/*
 * Declares a receiver of store events in which each override handles one kind of figure. The store
 * passes the figure's points together with its attributes, and the override sets up the output and
 * draws at once. No figure is kept between calls, so the callbacks may come in any order; the one
 * thing they share is the output and the settings last made on it.
 */
#pragma once

// Draws the figures a store reports on the current output device, each with
// its own attributes set on the output first: the preview of a paste that
// changes nothing in the drawing. Filled kinds use their filled primitive
// when their fill style is not 0.

#include "store/FigureEvents.h"

namespace cadapi {
// A forward declaration is enough because the class holds just a reference; the source file needs
// the full type to call it.
class OutputDispatcher;
}

namespace cadedit {

// Overrides have to match the base signatures exactly, which the override keyword makes the
// compiler check. The bool reference comes from the base interface, and no override here writes to
// it.
class PasteDisplay : public cadstore::DataBaseEvents
{
public:
    // The output is borrowed, not owned, and must outlive this object.
    explicit PasteDisplay(cadapi::OutputDispatcher& out) : m_out(out) {}

    void PaintMarker(const cadstore::FigurePos&, const cadstore::PointBlock&,
                     const cadstore::LineAttr&, bool&) override;
    void PaintLine(const cadstore::FigurePos&, const cadstore::PointBlock& s,
                   const cadstore::PointBlock& e, const cadstore::LineAttr&, bool&) override;
    // The points come as one list with a count and separate x and Y arrays, as they do for
    // PaintPolygon.
    void PaintPolyLine(const cadstore::FigurePos&, const cadstore::PointList&,
                       const cadstore::LineAttr&, bool&) override;
    void PaintTriangle(const cadstore::FigurePos&, const cadstore::PointBlock& a,
                       const cadstore::PointBlock& b, const cadstore::PointBlock& c,
                       const cadstore::LineAttr&, bool&) override;
    void PaintRect(const cadstore::FigurePos&, const cadstore::PointBlock& a,
                   const cadstore::PointBlock& b, const cadstore::PointBlock& c,
                   const cadstore::PointBlock& d, const cadstore::LineAttr&, bool&) override;
    void PaintPolygon(const cadstore::FigurePos&, const cadstore::PointList&,
                      const cadstore::LineAttr&, bool&) override;
    void PaintCircle(const cadstore::FigurePos&, const cadstore::PointBlock& c,
                     const cadstore::PointBlock& l, const cadstore::PointBlock& s,
                     const cadstore::LineAttr&, bool&) override;
    // The angles come apart from the three points c, l and s, and go to the output unchanged as a
    // start and an end value.
    void PaintArc(const cadstore::FigurePos&, const cadstore::PointBlock& c,
                  const cadstore::PointBlock& l, const cadstore::PointBlock& s,
                  const cadstore::AnglePoint&, const cadstore::LineAttr&, bool&) override;
    void PaintShutArc(const cadstore::FigurePos&, const cadstore::PointBlock& c,
                      const cadstore::PointBlock& l, const cadstore::PointBlock& s,
                      const cadstore::AnglePoint&, const cadstore::LineAttr&, bool&) override;
    void PaintEllipse(const cadstore::FigurePos&, const cadstore::PointBlock& c,
                      const cadstore::PointBlock& l, const cadstore::PointBlock& s,
                      const cadstore::LineAttr&, bool&) override;
    void PaintEllipseArc(const cadstore::FigurePos&, const cadstore::PointBlock& c,
                         const cadstore::PointBlock& l, const cadstore::PointBlock& s,
                         const cadstore::AnglePoint&, const cadstore::LineAttr&, bool&) override;
    void PaintShutEllipseArc(const cadstore::FigurePos&, const cadstore::PointBlock& c,
                             const cadstore::PointBlock& l, const cadstore::PointBlock& s,
                             const cadstore::AnglePoint&, const cadstore::LineAttr&,
                             bool&) override;
    // The four points are passed on in the order a, b, c, d, so a caller must keep that order. The
    // same holds for pictures and database texts.
    void PaintText(const cadstore::FigurePos&, const std::string& text,
                   const cadstore::PointBlock& a, const cadstore::PointBlock& b,
                   const cadstore::PointBlock& c, const cadstore::PointBlock& d,
                   const cadstore::FontAttr&, bool&) override;
    // Here s and e are positions, while a and p carry mark types and distances in their
    // coordinates, which are rounded to short before drawing.
    void PaintDimension(const cadstore::FigurePos&, const cadstore::PointBlock& s,
                        const cadstore::PointBlock& e, const cadstore::PointBlock& a,
                        const cadstore::PointBlock& p, const cadstore::LineAttr&, bool&) override;
    // Has two pairs of positions, ss with se and es with ee; a and p have the same use as in
    // PaintDimension.
    void PaintDrawer(const cadstore::FigurePos&, const cadstore::PointBlock& ss,
                     const cadstore::PointBlock& se, const cadstore::PointBlock& es,
                     const cadstore::PointBlock& ee, const cadstore::PointBlock& a,
                     const cadstore::PointBlock& p, const cadstore::LineAttr&, bool&) override;
    void PaintPictureFile(const cadstore::FigurePos&, const std::string& filePath,
                          const cadstore::PointBlock& a, const cadstore::PointBlock& b,
                          const cadstore::PointBlock& c, const cadstore::PointBlock& d,
                          bool&) override;
    // Receives line and font attributes because the base interface passes them, but the drawing
    // depends on the texts and the four points.
    void PaintDBData(const cadstore::FigurePos&, const cadstore::RefTexts&,
                     const cadstore::PointBlock& a, const cadstore::PointBlock& b,
                     const cadstore::PointBlock& c, const cadstore::PointBlock& d,
                     const cadstore::LineAttr&, const cadstore::FontAttr&, bool&) override;

private:
    // Must run before the primitive is called, since the primitive takes no colours or styles of
    // its own.
    void lineAndPaint(const cadstore::LineAttr& a);
    // Sets one colour in place of the six line and fill values, leaving those as the last shape
    // set them.
    void dimensionColour(const cadstore::LineAttr& a);

    // Being a reference, it cannot be pointed at another output later; a new device needs a new
    // object.
    cadapi::OutputDispatcher& m_out;
};

} // namespace cadedit
