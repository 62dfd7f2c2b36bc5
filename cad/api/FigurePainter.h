#pragma once

// The stored-figure drawer (callback receiver 1) as the root and the other
// engine objects see it: the paint operations, emphasis and display mask.

#include <string>

namespace cadapi {

class FigurePainter
{
public:
    virtual ~FigurePainter() = default;
    virtual bool EmphasisFlag() const = 0;
    virtual void setEmphasisFlag(bool on) = 0;
    virtual long EmphasisColor() const = 0;
    virtual void setEmphasisColor(long colour) = 0;
    virtual bool DispMask() const = 0;
    virtual void setDispMask(bool on) = 0;

    virtual void gsPaintAll() = 0;
    virtual void gsPaintAllWithoutCLS() = 0;
    virtual void gsPaintAllWithoutCLSNonMark() = 0;
    virtual void gsPaintMark() = 0;
    virtual void gsPaintMarkNonMark() = 0;
    virtual void gsPaintHandleErase() = 0;
    virtual void gsPaintMarkErase() = 0;
    virtual void gsPaintAllWithKey(const std::string& strKey) = 0;
    // Half the side of a handle in world millimetres.
    virtual double gsGetCheckHandleSize() = 0;
};

} // namespace cadapi
