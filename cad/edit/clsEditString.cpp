/*
 * Edits text figures in two ways: gsEditText asks for a new string over the text's box and writes
 * it to the store, and gsNormalFontSizeRevision widens or narrows a box to suit its string. Both
 * work on the drawing's store through m_root and leave it untouched on every early return.
 */
#include "edit/clsEditString.h"

#include "api/CadRoot.h"
#include "api/Input.h"
#include "geometry/mod_Geometry2D.h"
#include "output/mod_OutPutText.h"
#include "store/clsDataBase.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace cadedit {

using mod_Geometry2D::Point2D;

void clsEditString::gsEditText(long lngFigAd, short intMark, const std::string& strText, short, double X1,
                               double Y1, double X2, double Y2, double X3, double Y3, double, double)
{
    if (!m_root)
        return;
    // The run's erase has narrowed the clip to the marked figures; the test
    // is against what the user sees, the window.
    m_root->convert().setClip(0);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (m_root->convert().gfGetRangeAndTestClip(lngFigAd, xmin, ymin, xmax, ymax) != 1)
        return;
    // Corners 1 and 2 give the box's width, corners 2 and 3 its height, so a turned text is
    // measured along its own sides.
    const double width = mod_Geometry2D::gfDistance({X1, Y1}, {X2, Y2});
    const double height = mod_Geometry2D::gfDistance({X2, Y2}, {X3, Y3});
    cadapi::Input* input = m_root->clsInput();
    if (!input)
        return;
    std::string typed;
    if (!input->gfInputBox(X1, Y1, width, height, strText, "文字を変更してください。", typed) || typed.empty())
        return;
    cadstore::clsDataBase& db = m_root->dataBase();
    const cadstore::clsFigure* f = db.Figure(lngFigAd);
    if (!f || f->C_Node <= 0)
        return;
    db.gfRenewCharacterData(f->C_Node, "", intMark, typed);
}

void clsEditString::gsNormalFontSizeRevision(long lngFigAd)
{
    if (!m_root)
        return;
    cadstore::clsDataBase& db = m_root->dataBase();
    const cadstore::clsFigure* f = db.Figure(lngFigAd);
    if (!f || f->FID != 2001)
        return;
    // FontSize carries the alignment in its hundreds: -204 gives align 2 and size mode -4, and a
    // plain -4 gives align 0 and the same mode.
    const int align = std::abs(f->FontSize) / 100;
    const int sizeMode = f->FontSize + 100 * align;
    if (sizeMode != -4)
        return;
    const cadstore::clsCharacter* c = f->C_Node > 0 ? db.Character(f->C_Node) : nullptr;
    const std::string text = c ? c->text : std::string();
    std::array<long, 4> nodes{};
    std::array<Point2D, 4> p{};
    long n = f->N_Node;
    for (std::size_t i = 0; i < 4; ++i) {
        // All four corners must be found before anything is changed.
        const cadstore::clsNumber* num = n > 0 ? db.Number(n) : nullptr;
        if (!num)
            return;
        nodes[i] = n;
        p[i] = {num->x, num->Y};
        n = num->N_Next;
    }
    // The box is turned level about its first corner so that width and height can be read off the
    // axes. The pivot is a copy because p[0] moves below and the turn back needs the old place.
    const double a = std::nearbyint(mod_Geometry2D::gfPointAngle(p[0], p[1]));
    const Point2D pivot = p[0];
    if (a != 0)
        for (Point2D& q : p)
            q = mod_Geometry2D::gfRotatePointAbout(q, pivot, -a);
    const double w = p[1].X - p[0].X, h = p[2].Y - p[1].Y;
    gdi::PictureBox* box = m_root->PictureBox();
    if (!box)
        return;
    const double rate = mod_OutPutText::gfGetFontSizeRevisionRate(*box, text, -4, std::fabs(w), std::fabs(h));
    // A misfit within one percent is left alone.
    if (rate >= 0.99 && rate <= 1.01)
        return;
    // A box from 0 to 10 with rate 1.2 has centre 5 and d 6, so it becomes -1 to 11.
    const double centre = p[0].X + (p[1].X - p[0].X) / 2, d = (p[1].X - p[0].X) / 2 * rate;
    p[0].X = centre - d;
    p[1].X = centre + d;
    p[2].X = centre + d;
    p[3].X = centre - d;
    if (a != 0)
        for (Point2D& q : p)
            q = mod_Geometry2D::gfRotatePointAbout(q, pivot, a);
    for (std::size_t i = 0; i < 4; ++i) {
        const cadstore::clsNumber* num = db.Number(nodes[i]);
        db.gfRenewNumberData(nodes[i], num->Key.str(), num->Mark, p[i].X, p[i].Y, 0);
    }
}

} // namespace cadedit
