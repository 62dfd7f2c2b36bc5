/*
 * Overwrites stored nodes in place: a call looks its node up by address in the control it is given
 * and writes nothing when the lookup is null. Attribute, key and text writes only copy fields. A
 * point write goes further: gfNumberDataRenew follows the point's Parent to the figure, and
 * figureRangeRenew recomputes that figure's stored extent from its points. The class keeps no
 * state, so the same points and figures must be passed together for the addresses to match.
 */
#include "store/clsDataRenew.h"

#include "view/RangeBuilder.h"
#include "view/mod_Range.h"

#include <cmath>

namespace cadstore {

using cad::FigureRange;

long clsDataRenew::gfLayerDataRenew(long LayAdd, const std::string& Key, short Mark, const std::string& Name,
                                    clsLayerCtrl& lay)
{
    clsLayer* l = lay.Node(LayAdd);
    if (!l)
        return kErrObjectNotSet;
    l->Key = Key;
    l->Mark = Mark;
    l->Name = Name;
    return 0;
}

// Each attribute group is written by its own method, which looks the figure up again. The chain
// stops at the first group that fails, so Key, Mark and earlier groups stay written when the
// answer is -1.
long clsDataRenew::gfFigureAllDataRenew(long FigAdd, const std::string& Key, short Mark, long LineColor,
                                        short LineType, float LineWidth, long ForeColor, long BackColor,
                                        short Pattern, short Fill, const std::string& FontName, long FontColor,
                                        short FontBold, short FontItalic, short FontStrikethru, short FontSize,
                                        short FontUnderLine, clsFigureCtrl& fig)
{
    clsFigure* f = fig.Node(FigAdd);
    if (!f)
        return kErrObjectNotSet;
    f->Key = Key;
    f->Mark = Mark;
    if (gfFigureLineAttributeRenew(FigAdd, LineColor, LineType, LineWidth, fig) != 0 ||
        gfFigureFillAttributeRenew(FigAdd, ForeColor, BackColor, Pattern, Fill, fig) != 0 ||
        gfFigureFontAttributeRenew(FigAdd, FontName, FontColor, FontBold, FontItalic, FontStrikethru, FontSize,
                                   FontUnderLine, fig) != 0)
        return -1;
    return 0;
}

// A missing figure gives -1 here but kErrObjectNotSet in gfFigureAllDataRenew, so test the result
// for nonzero, not for one value.
long clsDataRenew::gfFigureKeyDataRenew(long FigAdd, const std::string& Key, short Mark, clsFigureCtrl& fig)
{
    clsFigure* f = fig.Node(FigAdd);
    if (!f)
        return -1;
    f->Key = Key;
    f->Mark = Mark;
    return 0;
}

long clsDataRenew::gfFigureLineAttributeRenew(long FigAdd, long LineColor, short LineType, float LineWidth,
                                              clsFigureCtrl& fig)
{
    clsFigure* f = fig.Node(FigAdd);
    if (!f)
        return -1;
    f->LineColor = LineColor;
    f->LineType = LineType;
    f->LineWidth = LineWidth;
    return 0;
}

long clsDataRenew::gfFigureFillAttributeRenew(long FigAdd, long ForeColor, long BackColor, short Pattern,
                                              short Fill, clsFigureCtrl& fig)
{
    clsFigure* f = fig.Node(FigAdd);
    if (!f)
        return -1;
    f->ForeColor = ForeColor;
    f->BackColor = BackColor;
    f->Pattern = Pattern;
    f->Fill = Fill;
    return 0;
}

long clsDataRenew::gfFigureFontAttributeRenew(long FigAdd, const std::string& FontName, long FontColor,
                                              short FontBold, short FontItalic, short FontStrikethru,
                                              short FontSize, short FontUnderLine, clsFigureCtrl& fig)
{
    clsFigure* f = fig.Node(FigAdd);
    if (!f)
        return -1;
    f->FontColor = FontColor;
    f->FontName = FontName;
    f->FontBold = FontBold;
    f->FontItalic = FontItalic;
    f->FontStrikethru = FontStrikethru;
    f->FontSize = FontSize;
    f->FontUnderLine = FontUnderLine;
    return 0;
}

// Walks the figure's point ring and rewrites just the two parameter nodes, found by NID and not by
// position. A missing node raises instead of answering a code, and a figure of another FID is left
// alone with 0.
long clsDataRenew::gfFigureDimentionAttributeRenew(long FigAdd, double LType, double RType, double Free,
                                                   double dPos, double dOut, double dAway, clsFigureCtrl& fig,
                                                   clsNumberCtrl& num)
{
    clsFigure* f = fig.Node(FigAdd);
    if (!f)
        raiseNoNode("clsDataRenew");
    if (f->FID != 3001 && f->FID != 3002 && f->FID != 3003 && f->FID != FidDrawer)
        return 0;
    const long first = f->N_Node;
    long p = first;
    // The walk normally ends on coming back to first; the count bound ends it when broken links
    // never lead there.
    for (long k = 0; p >= 1 && k <= num.UsedCount(); ++k) {
        clsNumber* n = num.Node(p);
        if (!n)
            raiseNoNode("clsDataRenew");
        const long next = n->N_Next;
        long r = 0;
        // The node's own Key and Mark are handed back, so only its three numbers change.
        if (n->NID == 4001)
            r = gfNumberDataRenew(p, n->Key, n->Mark, LType, RType, Free, num, fig);
        else if (n->NID == 4002)
            r = gfNumberDataRenew(p, n->Key, n->Mark, dPos, dOut, dAway, num, fig);
        if (r != 0)
            return r;
        p = next;
        if (p == first)
            break;
    }
    return 0;
}

long clsDataRenew::gfNumberDataRenew(long NumAdd, const std::string& Key, short Mark, double x, double Y,
                                     double Z, clsNumberCtrl& num, clsFigureCtrl& fig)
{
    clsNumber* n = num.Node(NumAdd);
    if (!n)
        return kErrObjectNotSet;
    const long parent = n->Parent;
    // Compared before the fields are overwritten, since afterwards there is nothing to compare
    // with. A smaller change is still stored but leaves the range alone: x from 10 to 10.00000005
    // differs by 5e-8, under the 1e-7 tolerance.
    const bool moved = std::fabs(n->x - x) >= kMoveTolerance || std::fabs(n->Y - Y) >= kMoveTolerance ||
                       std::fabs(n->Z - Z) >= kMoveTolerance;
    if (n->Key.str() != Key)
        n->Key = Key;
    n->x = x;
    n->Y = Y;
    n->Z = Z;
    n->Mark = Mark;
    return moved ? figureRangeRenew(parent, num, fig) : 0;
}

// Picks the way to measure by FID: point figures take the extent of their points, 1511 to 1516 go
// through gfGetEllipseRange, and other kinds keep the range they have and answer 0.
long clsDataRenew::figureRangeRenew(long FigAdd, clsNumberCtrl& num, clsFigureCtrl& fig)
{
    clsFigure* f = fig.Node(FigAdd);
    if (!f)
        return kErrObjectNotSet;
    const short fid = f->FID;
    const long first = f->N_Node;
    if (first < 1)
        return 0;
    auto point = [&](long a) -> clsNumber& {
        clsNumber* n = num.Node(a);
        if (!n)
            raiseNoNode("clsDataRenew");
        return *n;
    };
    auto write = [&](const FigureRange& r) {
        f->Xmax = r.MaxX; f->Ymax = r.MaxY; f->zmax = r.MaxZ;
        f->Xmin = r.MinX; f->Ymin = r.MinY; f->zmin = r.MinZ;
    };
    const bool pointKind = (fid >= 1001 && fid <= 1006) || fid == FidText || fid == FidDimension ||
                           fid == FidDrawer || fid == FidPicture || fid == FidDataBase;
    if (pointKind) {
        // Every measured point counts, however long the figure is; the range
        // is built as the ring is walked, since a move renews every point.
        cad::RangeBuilder b;
        num.walkRing(first, [&](long, const clsNumber& n) {
            // These nodes hold dimension parameters in x, Y and Z, not a position, so counting
            // them would stretch the range. clsDataBase::shiftFigure skips the same two and must
            // stay in step.
            if (n.NID != 4001 && n.NID != 4002)
                b.add(n.x, n.Y, n.Z);
        });
        if (b.any)
            write(b.r);
        return 0;
    }
    if (fid < 1511 || fid > 1516)
        return 0;
    // The ring is read by position, so N_Node must lead to the nodes in the order clsDataSet
    // stored them: c, l, s, then the angles for arcs.
    const clsNumber& c = point(first);
    const clsNumber& l = point(c.N_Next);
    const clsNumber& s = point(l.N_Next);
    double sa = 0, ea = 0;
    // Circles and ellipses have three nodes, so a fourth step would wrap round to the first and
    // read its coordinates as angles.
    const bool arc = fid != FidCircle && fid != FidEllipse;
    if (arc) {
        const clsNumber& g = point(s.N_Next);
        sa = g.x;
        ea = g.Y;
    }
    // Same flag values that clsDataSet passes when it creates the shut kinds, so a renewed range
    // agrees with the first one.
    short closed = (fid == FidShutArc || fid == FidShutEllipseArc) ? -1 : 0;
    write(mod_Range::gfGetEllipseRange(fid, {c.x, c.Y}, {l.x, l.Y}, {s.x, s.Y}, sa, ea, closed));
    return 0;
}

long clsDataRenew::gfCharacterDataRenew(long ChaAdd, const std::string& Key, short Mark, const std::string& text,
                                        clsCharacterCtrl& cha)
{
    clsCharacter* c = cha.Node(ChaAdd);
    if (!c)
        return kErrObjectNotSet;
    c->Key = Key;
    c->Mark = Mark;
    c->text = text;
    return 0;
}

} // namespace cadstore
