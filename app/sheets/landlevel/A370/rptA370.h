#pragma once

// The printed topsoil and cultivated-soil thickness inspection list
// (A370): measurer, the sheet's sketch and 21 rows with their plot blocks.

#include "sheets/landlevel/SketchListReport.h"

class rptA370 : public landlevel::SketchListReport
{
public:
    rptA370();
};
