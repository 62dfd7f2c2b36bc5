#pragma once

// The canonical dump of a drawing for the edit tests: one line per figure
// with its layer, key, kind, attributes, points (with Z and point kind) and
// texts, sorted, so two drawings with the same figures dump alike whatever
// their order in the store.

#include "edit/clsEditPaste.h"
#include "store/clsDataBase.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace edittest {

inline std::string num(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v == 0 ? 0.0 : v);
    return b;
}

inline std::vector<std::string> dump(cadstore::clsDataBase& db)
{
    std::vector<std::string> lines;
    cadedit::forEachFigure(db, [&](long f, long layer, long level, long place) {
        const cadstore::clsFigure& g = *db.Figure(f);
        std::string s = "L" + std::to_string(layer) + "." + std::to_string(level) + "." + std::to_string(place) +
                        " key=" + g.Key.str() + " fid=" + std::to_string(g.FID) + " line=" +
                        std::to_string(g.LineColor) + "/" + std::to_string(g.LineType) + "/" + num(g.LineWidth) +
                        " paint=" + std::to_string(g.ForeColor) + "/" + std::to_string(g.BackColor) + "/" +
                        std::to_string(g.Pattern) + "/" + std::to_string(g.Fill) + " font=" + g.FontName + "/" +
                        std::to_string(g.FontColor) + "/" + std::to_string(g.FontSize) + "/" +
                        std::to_string(g.FontBold) + " pts=";
        for (long p = g.N_Node, k = 0; p > 0 && k < 10000; ++k) {
            const cadstore::clsNumber& n = *db.Number(p);
            s += "(" + num(n.x) + "," + num(n.Y) + "," + num(n.Z) + "," + std::to_string(n.NID) + ")";
            p = n.N_Next;
            if (p == g.N_Node)
                break;
        }
        s += " text=";
        for (long c = g.C_Node, k = 0; c > 0 && k < 100; ++k) {
            s += db.Character(c)->text + "|";
            c = db.Character(c)->C_Next;
            if (c == g.C_Node)
                break;
        }
        lines.push_back(s);
    });
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace edittest
