#pragma once

// A drawing for the edit tests: the control's root with the edit library,
// a line, a text and a dimension on layer 1 and a filled rectangle on
// layer 2, each with its own attributes and key; a canonical dump of every
// figure's attributes; the word router driven as the host drives it.

#include "RootFixture.h"

#include "store/CallbackReceiver.h"
#include "widget/UCQXCAD.h"

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace attrtest {

using namespace cadstore;
using qxctest::onLayer;
using qxctest::P;

// Texts typed into the one-line box, from the front of `typed`; each box
// recorded as "prompt|start text".
class TypingUi : public qxctest::ScriptUi
{
public:
    std::optional<std::string> inputText(const std::string& prompt, const std::string& defaultText, int, int, int,
                                         int) override
    {
        boxes.push_back(prompt + "|" + defaultText);
        if (typed.empty())
            return std::nullopt;
        std::optional<std::string> t = typed.front();
        typed.erase(typed.begin());
        return t;
    }
    std::vector<std::optional<std::string>> typed;
    std::vector<std::string> boxes;
};

// Every figure's attributes, one line each in store order.
class Dump : public CallbackReceiver
{
public:
    void CB_Dimension(bool&, long, long, long, long a, short, double, double, double, double, double l, double r,
                      double p, double o, double w) override
    {
        dims[a] = {l, r, p, o, w};
        order(a);
    }
    void CB_Drawer(bool&, long, long, long, long a, short, double, double, double, double, double, double, double,
                   double, double, double, double, double, double l, double r, double p, double o, double w) override
    {
        dims[a] = {l, r, p, o, w};
        order(a);
    }
    void CB_VectorAtribute(bool&, long, long, long, long a, short, long, short, short, long, long, short) override
    {
        order(a);
    }
    void CB_FontAtribute(bool&, long, long, long, long a, short, const std::string&, long, short, short, short,
                         short, short) override
    {
        order(a);
    }
    void CB_Text(bool&, long, long, long, long a, short, const std::string& t, short, double, double, double,
                 double, double, double, double, double) override
    {
        texts[a] = t;
        order(a);
    }
    void order(long a)
    {
        for (long x : seen)
            if (x == a)
                return;
        seen.push_back(a);
    }
    std::vector<long> seen;
    std::map<long, std::vector<double>> dims;
    std::map<long, std::string> texts;
};

struct EditDrawing
{
    TypingUi ui;
    qxctest::RootFixture f{qxcad::makeControlObject};
    long line = 0, text = 0, dim = 0, rect = 0;

    EditDrawing()
    {
        f.root->setUi(&ui);
        f.root->convert().gsSetClip(-1e9, -1e9, 1e9, 1e9);
        ClsDb& d = db();
        onLayer(d, 1);
        d.gsSetLineAttribute(0x000010, 1, 1);
        d.gsSetFillAttribute(-1, -1, 0);
        d.gfSetLine(FidLine, P(0, 0, 1002), P(100, 0, 1002));
        line = last();
        d.gsSetFontAttribute("IPAGothic", 0x000020, 0, 0, 0, -4, 1);
        d.gfSetText(FidText, "測点", 3002, P(0, 10, 2101), P(40, 10, 2102), P(40, 15, 2103),
                           P(0, 15, 2104));
        text = last();
        d.gsSetDimensionAttribute(0x000030, 0, 0, 0, 10, 0);
        d.gsSetLineAttribute(0x000030, 0, 1);
        d.gfSetDimension(FidDimension, P(0, 20, 1002), P(50, 20, 1005), 0, 1, 0, 4001, 2, 10, 3, 4002);
        dim = last();
        onLayer(d, 2);
        d.gsSetLineAttribute(0x000040, 2, 2);
        d.gsSetFillAttribute(0x000050, 0x000060, 3);
        d.gfSetRect(FidRect, P(0, 30, 1002), P(10, 30, 1002), P(10, 40, 1002), P(0, 40, 1002));
        rect = last();
        d.gfRenewFigureKeyData(line, "L", 0);
        d.gfRenewFigureKeyData(text, "T", 0);
        d.gfRenewFigureKeyData(dim, "D", 0);
        d.gfRenewFigureKeyData(rect, "R", 0);
    }
    using ClsDb = cadstore::clsDataBase;
    long last() { return db().FigureCtrl()->Last(); }
    ClsDb& db() { return f.db(); }
    cadcontrol::clsCadMain& root() { return *f.root; }

    void mark(std::initializer_list<long> figures)
    {
        db().gsSetMarkAll(0);
        for (long a : figures)
            db().gsSetMarkFigure(a, 1);
    }
    // The words as the host sends them: through the router, with its report.
    long send(std::vector<std::string> words)
    {
        const short n = static_cast<short>(words.size());
        words.resize(17);
        return root().gfSendCommandPlural(n, words);
    }
    // One line a figure: address, kind, key, mark, line, paint, font and,
    // for dimensions and leaders, the five dimension values.
    std::vector<std::string> dump()
    {
        Dump d;
        root().setSetCallBackClass(&d);
        root().gsRequestFigureAll(cadapi::CbObject);
        std::vector<std::string> out;
        for (long a : d.seen) {
            const clsFigure* g = db().Figure(a);
            std::ostringstream s;
            s << a << " " << g->FID << " " << g->Key.str() << " m" << g->Mark << " line " << g->LineColor << ","
              << g->LineType << "," << g->LineWidth << " paint " << g->ForeColor << "," << g->BackColor << ","
              << g->Pattern << " font " << g->FontName << "," << g->FontColor << "," << g->FontBold << ","
              << g->FontItalic << "," << g->FontStrikethru << "," << g->FontSize << "," << g->FontUnderLine;
            if (d.dims.count(a)) {
                s << " dim";
                for (double v : d.dims[a])
                    s << " " << v;
            }
            if (d.texts.count(a))
                s << " text " << d.texts[a];
            out.push_back(s.str());
        }
        return out;
    }
};

} // namespace attrtest
