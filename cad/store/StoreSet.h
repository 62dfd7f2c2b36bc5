#pragma once

// The four node stores of one figure database, as the workers reach them.

#include "store/clsFigureCtrl.h"
#include "store/clsLayerCtrl.h"
#include "store/clsNumberCtrl.h"

namespace cadstore {

struct StoreSet
{
    clsLayerCtrl& lay;
    clsFigureCtrl& fig;
    clsNumberCtrl& num;
    clsCharacterCtrl& cha;

    clsLayer& layer(long a) const
    {
        clsLayer* n = lay.Node(a);
        if (!n) raiseNoNode("clsLayerCtrl");
        return *n;
    }
    clsFigure& figure(long a) const
    {
        clsFigure* n = fig.Node(a);
        if (!n) raiseNoNode("clsFigureCtrl");
        return *n;
    }
    clsNumber& point(long a) const
    {
        clsNumber* n = num.Node(a);
        if (!n) raiseNoNode("clsNumberCtrl");
        return *n;
    }
    clsCharacter& text(long a) const
    {
        clsCharacter* n = cha.Node(a);
        if (!n) raiseNoNode("clsCharacterCtrl");
        return *n;
    }
    // Bounds of ring walks: a ring never holds more nodes than its store, so a
    // walk that has not closed by then meets a broken ring and stops, while no
    // sound ring is ever cut short.
    long layerBound() const { return lay.Count() + 1; }
    long figureBound() const { return fig.Count() + 1; }
    long pointBound() const { return num.UsedCount() + 1; }
    long textBound() const { return cha.UsedCount() + 1; }
};

} // namespace cadstore
