#pragma once

// The ENTITIES section and the drawing of each entity record: everything is
// drawn with straight lines and single points in the picture's drawing
// colour, and the points drawn widen the extents the reader fits to.

#include "dxfthumb/DxfPicture.h"
#include "dxfthumb/modDXFMain.h"

namespace modDXFEntities {

long gfReadEntitiesSection(modDXFMain::DxfReadState& state);

void gsUpdateExtents(modDXFMain::DxfExtents& extents, double x, double y);

// Draws one finished record; a point the kind needs and the record lacks is a
// subscript error.
void gfDrawEntity(const modDXFMain::DxfBlockTable& blocks, modDXFMain::DxfGroupRecord& record,
                  modDXFMain::DxfExtents& extents, dxfthumb::DxfPicture& picture);

// Circles, arcs and ellipses as chains of 5-degree segments; (cx, cy) and the
// turn are in the picture's own numbers.
void gsDrawEllipticArc(double cx, double cy, double r1, double r2, double startDeg,
                       double endDeg, double turnDeg, dxfthumb::DxfPicture& picture);

// Moves a copy of a block entity into the place of a block reference.
void gsTransformInsertEntity(modDXFMain::DxfGroupRecord& record, double insertX, double insertY,
                             double rotationDeg, double scaleX, double scaleY, double baseX,
                             double baseY);

} // namespace modDXFEntities
