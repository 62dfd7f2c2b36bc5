#pragma once

// The figure being entered, drawn over the drawing with a dotted white
// exclusive-or pen: the fixed part that follows from the points already
// entered and the moving part from the last point to the pointer. Drawing a
// part twice removes it, so every draw is paired with one erase through the
// drawn flags; the drawing itself is never repainted. It draws on the
// screen's picture box in its user scale (Y downward).

namespace cadapi {
class CadRoot;
}
namespace gdi {
class PictureBox;
}

#include "engine/clsRBFreeFigure.h"

namespace cadengine {

class clsSample;

class clsRubberBand
{
public:
    void gsSetClsRoot(cadapi::CadRoot* root, clsSample* sample)
    {
        m_root = root;
        m_sample = sample;
        m_free.gsSetClsRoot(root);
    }
    void gsTerminateClass()
    {
        m_root = nullptr;
        m_sample = nullptr;
        m_free.gsTerminateClass();
    }
    clsRBFreeFigure& freeFigure() { return m_free; }

    short intRbType() const { return m_rbType; }
    // Erases the band, takes the type and draws its fixed part afresh.
    void setIntRbType(short t);
    bool blnRbMode() const { return m_rbType != -1; }
    bool blnEndRb() const { return m_endRb; }
    void setBlnEndRb(bool v) { m_endRb = v; }

    void RB_CLS();
    void RB_FixStartDraw();
    void RB_FixEndDraw();
    void RB_Erase();
    void RB_FixErase();
    void RB_Move(float x, float Y);
    void RB_ScrollMove(double dblXMove, double dblYMove);

    bool movingDrawn() const { return m_movingDrawn; }
    bool fixedDrawn() const { return m_fixedDrawn; }

private:
    gdi::PictureBox* box() const;
    void pen(gdi::PictureBox& b) const;
    void erase(bool endForm);
    void fixedPart(gdi::PictureBox& b, bool endForm) const;
    void movingPart(gdi::PictureBox& b) const;
    // Runs a drawing step with the band's pen and puts the copy pen back.
    template <class F> void withPen(F&& step);

    cadapi::CadRoot* m_root = nullptr;
    clsSample* m_sample = nullptr;
    clsRBFreeFigure m_free;
    short m_rbType = -1;
    bool m_endRb = false;
    bool m_movingDrawn = false;
    bool m_fixedDrawn = false;
};

} // namespace cadengine
