#pragma once

// The grid-bridge control as its hosts call it: the entry forms reach the
// bridge component through this interface (the component library implements
// it), so the program's grid services need no link to the component.

#include "grid/BoundSource.h"

namespace grid {

class Spread;

// Orientation of the visible grid against the bound data. (Hidden from moc,
// which does not read identifiers outside ASCII.)
#ifndef Q_MOC_RUN
enum DirectionType : long {
    縦 = 0, // visible cell (c, r) is bound cell (c, r)
    横 = 1, // visible cell (c, r) is bound cell (r, c): records become columns
};
#endif

class ISheetLink
{
public:
    virtual ~ISheetLink() = default;

    virtual long Prop_Direction() const = 0;
    virtual void setProp_Direction(long direction) = 0;
    virtual long prop_StartCol() const = 0;
    virtual void setProp_StartCol(long field) = 0;
    virtual long prop_EndCol() const = 0;
    virtual void setProp_EndCol(long field) = 0;
    virtual BoundSource* prop_DataSource() const = 0;
    virtual void setProp_DataSource(BoundSource* source) = 0;
    virtual Spread* prop_Spread() const = 0;
    virtual void setProp_Spread(Spread* visible) = 0;

    // Data to screen: every cell of the recorded extent.
    virtual bool gfGetData() = 0;
    // Screen to data: one visible cell.
    virtual bool gfSetData(long& aCol, long& aRow) = 0;
};

} // namespace grid
