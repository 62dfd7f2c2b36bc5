#pragma once

// Insertion worker: builds one complete figure (points, texts, figure node),
// links it and hangs it on its layer, or leaves nothing behind. It owns no
// store: every call names the stores to fill, so any database can use it.

#include "store/FigureEvents.h"
#include "store/clsFigureCtrl.h"
#include "store/clsLayerCtrl.h"
#include "store/clsNumberCtrl.h"

#include <span>
#include <utility>
#include <vector>

namespace cadstore {

// One point group: coordinates and role.
struct PointIn
{
    double x = 0, Y = 0, Z = 0;
    short NID = 0;
};

// One text with its role.
struct TextIn
{
    std::string text;
    short CID = 0;
};

// Where and how a figure is stored: its layer, its attributes, the stores to
// fill and the keys of its nodes.
struct InsertTarget
{
    InsertTarget(clsNumberCtrl& n, clsCharacterCtrl& c, clsFigureCtrl& f, clsLayerCtrl& l)
        : num(n), cha(c), fig(f), lay(l)
    {
    }

    clsNumberCtrl& num;
    clsCharacterCtrl& cha;
    clsFigureCtrl& fig;
    clsLayerCtrl& lay;
    long LayerNo = 1, LevelNo = 1, PlaceNo = 1;
    LineAttr line;
    FontAttr font; // text and database-reference figures only
    std::string LayKey, LayName, FigKey, NumKey, ChaKey;
};

class clsDataSet
{
public:
    // Every insertion answers the address of the layer that took the figure,
    // or 0 when nothing of the figure remains.
    long gfSetMarker(long root, short FID, const PointIn& p, const InsertTarget& t);
    long gfSetLine(long root, short FID, const PointIn& s, const PointIn& e, const InsertTarget& t);
    // Arrays are 1-based; Cnt below 1 or beyond the arrays raises error 9
    // before anything is made.
    long gfSetPolyLine(long root, short FID, const std::vector<double>& x, const std::vector<double>& Y,
                       const std::vector<double>& Z, const std::vector<short>& NID, long Cnt,
                       const InsertTarget& t);
    long gfSetTriangle(long root, short FID, const PointIn& a, const PointIn& b, const PointIn& c,
                       const InsertTarget& t);
    long gfSetRect(long root, short FID, const PointIn& a, const PointIn& b, const PointIn& c,
                   const PointIn& d, const InsertTarget& t);
    long gfSetPolygon(long root, short FID, const std::vector<double>& x, const std::vector<double>& Y,
                      const std::vector<double>& Z, const std::vector<short>& NID, long Cnt,
                      const InsertTarget& t);
    long gfSetCircle(long root, short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                     const InsertTarget& t);
    long gfSetArc(long root, short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                  double Sangle, double Eangle, short NIDg, const InsertTarget& t);
    long gfSetShutArc(long root, short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                      double Sangle, double Eangle, short NIDg, const InsertTarget& t);
    long gfSetEllipse(long root, short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                      const InsertTarget& t);
    long gfSetEllipseArc(long root, short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                         double Sangle, double Eangle, short NIDg, const InsertTarget& t);
    long gfSetShutEllipseArc(long root, short FID, const PointIn& c, const PointIn& l,
                             const PointIn& s, double Sangle, double Eangle, short NIDg,
                             const InsertTarget& t);
    long gfSetText(long root, short FID, short CID, const std::string& text, const PointIn& a,
                   const PointIn& b, const PointIn& c, const PointIn& d, const InsertTarget& t);
    long gfSetDimension(long root, short FID, const PointIn& s, const PointIn& e, double LType,
                        double RType, double Free, short NIDa, double dPos, double dOut,
                        double dAway, short NIDp, const InsertTarget& t);
    long gfSetDrawer(long root, short FID, const PointIn& ss, const PointIn& se, const PointIn& es,
                     const PointIn& ee, double LType, double RType, double Free, short NIDa,
                     double dPos, double dOut, double dAway, short NIDp, const InsertTarget& t);
    // No line or fill attributes: a picture is stored with zeros.
    long gfSetPicture(long root, short FID, short CID, const std::string& filePath,
                      const PointIn& a, const PointIn& b, const PointIn& c, const PointIn& d,
                      const InsertTarget& t);
    // texts: database, table, field, search, column, row, each with its CID.
    long gfSetDataBaseRead(long root, short FID, const std::array<TextIn, 6>& texts,
                           const PointIn& a, const PointIn& b, const PointIn& c, const PointIn& d,
                           const InsertTarget& t);
    long gfSetLayer(long root, long LayerNo, long LevelNo, long PlaceNo, const std::string& Key,
                    const std::string& Name, clsLayerCtrl& lay);

    void setMark(short mark) { m_mark = mark; }
    short mark() const { return m_mark; }

private:
    long build(long root, short FID, std::span<const PointIn> points, const FigureRange& range,
               std::span<const TextIn> texts, bool withLineAttr, bool withFont, const InsertTarget& t);
    long arcKind(long root, short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                 double Sangle, double Eangle, short NIDg, short closed, const InsertTarget& t);
    long circleKind(long root, short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                    const InsertTarget& t);
    long listKind(long root, short FID, const std::vector<double>& x, const std::vector<double>& Y,
                  const std::vector<double>& Z, const std::vector<short>& NID, long Cnt,
                  const InsertTarget& t);

    short m_mark = 0;
};

// Extent over the first n points of a list (n of 0 gives zeros).
FigureRange pointsRange(std::span<const PointIn> points, size_t n);

} // namespace cadstore
