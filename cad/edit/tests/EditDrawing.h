#pragma once

// A drawing for the Edit group's tests: a root with the control's engine
// objects, figures on two layers with keys, word sending as the host does,
// and a canonical dump of the store (figures in layer, kind and point order,
// independent of addresses).

#include "RootFixture.h"

#include "api/Convert.h"
#include "store/clsDataBase.h"
#include "widget/UCQXCAD.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace edittest {

using namespace cadstore;
using qxctest::P;

inline std::string num(double v)
{
    if (std::fabs(v) < 5e-10)
        v = 0;
    char b[64];
    std::snprintf(b, sizeof b, "%.6f", v);
    std::string s = b;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

// One line per figure: layer, key, kind, then each point node as
// nid:x,y; sorted so that the order of addresses does not matter. With
// `attributes` each line also tells the mark, the line, paint and font
// attributes and the text.
inline std::string dumpOf(clsDataBase& db, bool attributes = false)
{
    std::vector<std::string> rows;
    clsFigureCtrl& figs = *db.FigureCtrl();
    for (long a = 1; a <= figs.MaxSize(); ++a) {
        const clsFigure* f = figs.Node(a);
        if (!f)
            continue;
        long layerNo = 0, level = 0, place = 0;
        std::string name, key;
        db.gfGetLayerLebelNoOfFigureAddress(a, layerNo, level, place, name, key);
        std::string row = "L" + std::to_string(layerNo) + " " + f->Key.str() + " " + std::to_string(f->FID);
        if (attributes) {
            row += " m" + std::to_string(f->Mark) + " line " + std::to_string(f->LineColor) + "," + std::to_string(f->LineType) + "," +
                   num(f->LineWidth) + " paint " + std::to_string(f->ForeColor) + "," +
                   std::to_string(f->BackColor) + "," + std::to_string(f->Pattern);
            if (f->FID == FidText)
                row += " font " + f->FontName + "," + std::to_string(f->FontColor) + "," +
                       std::to_string(f->FontSize) + "," + std::to_string(f->FontBold) + " text " +
                       (f->C_Node > 0 ? db.Character(f->C_Node)->text : std::string());
        }
        long n = f->N_Node;
        for (int guard = 0; n > 0 && guard < 1000; ++guard) {
            const clsNumber* p = db.Number(n);
            if (!p)
                break;
            row += " " + std::to_string(p->NID) + ":" + num(p->x) + "," + num(p->Y);
            n = p->N_Next;
            if (n == f->N_Node)
                break;
        }
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    std::string out;
    for (const std::string& r : rows)
        out += r + "\n";
    return out;
}

struct EditDrawing : qxctest::RootFixture
{
    EditDrawing() : qxctest::RootFixture(qxcad::makeControlObject) {}

    long lastFigure() { return db().FigureCtrl()->Last(); }
    long keyed(const std::string& key)
    {
        const long f = lastFigure();
        db().gfRenewFigureKeyData(f, key, 0);
        return f;
    }
    long line(double x1, double y1, double x2, double y2, const std::string& key = "")
    {
        db().gfSetLine(FidLine, P(x1, y1, 1002), P(x2, y2, 1005));
        return keyed(key);
    }
    long text(double x, double y, double w, double h, const std::string& key = "")
    {
        db().gfSetText(FidText, "測点", 2001, P(x, y, 3002), P(x + w, y, 3004), P(x + w, y + h, 3004),
                       P(x, y + h, 3005));
        return keyed(key);
    }
    long dimension(double x1, double y1, double x2, double y2, const std::string& key = "")
    {
        db().gfSetDimension(FidDimension, P(x1, y1, 1002), P(x2, y2, 1005), 0, 1, 0, 4001, 0, 0, 10, 4002);
        return keyed(key);
    }
    // An elliptic arc with half axes r1 (first axis turned by `axis` degrees)
    // and r2, from angle s to e counted from the first axis.
    long arc(double cx, double cy, double r1, double r2, double axis, double s, double e, const std::string& key = "")
    {
        const double a = axis * 3.14159265358979 / 180;
        db().gfSetEllipseArc(FidEllipseArc, P(cx, cy, 2011), P(cx + r1 * std::cos(a), cy + r1 * std::sin(a), 2013),
                             P(cx - r2 * std::sin(a), cy + r2 * std::cos(a), 2014), s, e, 2015);
        return keyed(key);
    }
    void layer(long n) { qxctest::onLayer(db(), n); }
    void mark(std::initializer_list<long> figures)
    {
        for (long f : figures)
            db().gsSetMarkFigure(f, 1);
    }
    long send(std::vector<std::string> words)
    {
        return root->gfSendCommandPlural(static_cast<short>(words.size()), words);
    }

    std::string dump() { return dumpOf(db()); }
};

} // namespace edittest
