#pragma once

// The painter of stored figures: receiver 1 of the root's figure requests.
// It clears the screen through the display control and draws every figure
// of a shown layer on the current output device, with marks, handles and
// emphasis.

#include "api/EngineObject.h"
#include "store/CallbackReceiver.h"

#include <string>

namespace cadapi {

class OutputFigure : public EngineObject, public cadstore::CallbackReceiver
{
public:
    virtual void gsPaintAll() = 0;
    virtual void gsPaintAllWithKey(const std::string& strKey) = 0;
    // Erases the selection handles (redraws what lay under them).
    virtual void gsPaintHandleErase() = 0;
    virtual bool EmphasisFlag() const = 0;
    virtual void setEmphasisFlag(bool v) = 0;
    virtual long EmphasisColor() const = 0;
    virtual void setEmphasisColor(long v) = 0;
    // While set the painter draws nothing.
    virtual bool DispMask() const = 0;
    virtual void setDispMask(bool v) = 0;
};

} // namespace cadapi
