#pragma once

// The printed topsoil and cultivated-soil thickness control sheet (A360):
// measurer, plot block, the sheet's sketch and 21 stations.

#include "sheets/landlevel/SketchListReport.h"

class rptA360 : public landlevel::SketchListReport
{
public:
    rptA360();
};
