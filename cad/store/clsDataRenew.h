#pragma once

// Replacement worker: overwrites keys, marks, attributes, coordinates and texts
// of nodes that exist, and keeps a moved point's figure range up to date. It
// never creates, deletes or relinks a node.

#include "store/StoreSet.h"

namespace cadstore {

class clsDataRenew
{
public:
    // 0 when replaced; otherwise -1 or an error number, as each member says.
    long gfLayerDataRenew(long LayAdd, const std::string& Key, short Mark, const std::string& Name, clsLayerCtrl& lay);
    long gfFigureAllDataRenew(long FigAdd, const std::string& Key, short Mark, long LineColor, short LineType,
                              float LineWidth, long ForeColor, long BackColor, short Pattern, short Fill,
                              const std::string& FontName, long FontColor, short FontBold, short FontItalic,
                              short FontStrikethru, short FontSize, short FontUnderLine, clsFigureCtrl& fig);
    long gfFigureKeyDataRenew(long FigAdd, const std::string& Key, short Mark, clsFigureCtrl& fig);
    long gfFigureLineAttributeRenew(long FigAdd, long LineColor, short LineType, float LineWidth, clsFigureCtrl& fig);
    long gfFigureFillAttributeRenew(long FigAdd, long ForeColor, long BackColor, short Pattern, short Fill,
                                    clsFigureCtrl& fig);
    long gfFigureFontAttributeRenew(long FigAdd, const std::string& FontName, long FontColor, short FontBold,
                                    short FontItalic, short FontStrikethru, short FontSize, short FontUnderLine,
                                    clsFigureCtrl& fig);
    long gfFigureDimentionAttributeRenew(long FigAdd, double LType, double RType, double Free, double dPos,
                                         double dOut, double dAway, clsFigureCtrl& fig, clsNumberCtrl& num);
    long gfNumberDataRenew(long NumAdd, const std::string& Key, short Mark, double x, double Y, double Z,
                           clsNumberCtrl& num, clsFigureCtrl& fig);
    long gfCharacterDataRenew(long ChaAdd, const std::string& Key, short Mark, const std::string& text,
                              clsCharacterCtrl& cha);

    // The figure's range from its points as they stand (what a moved point's
    // write leaves).
    long figureRangeRenew(long FigAdd, clsNumberCtrl& num, clsFigureCtrl& fig);

    static constexpr double kMoveTolerance = 1e-7;
};

} // namespace cadstore
