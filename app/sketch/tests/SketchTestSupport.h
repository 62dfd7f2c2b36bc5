#pragma once

// Small builders for the sketch tests: DXF texts from group pairs, a
// recorded drawing on a report canvas, and a data file with the sketch
// tables.

#include "report/PageCanvas.h"
#include "sketch/Mod_DxfOutput.h"
#include "sketch/Mod_DxfReader.h"

#include <QByteArray>

#include <initializer_list>
#include <string>
#include <vector>

namespace sketchtest {

// Lines joined with CR LF.
inline QByteArray dxfText(std::initializer_list<const char*> lines)
{
    QByteArray out;
    for (const char* l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// The pairs of an ENTITIES section, wrapped in the section and EOF.
inline QByteArray entities(std::initializer_list<const char*> pairs)
{
    QByteArray out = dxfText({"0", "SECTION", "2", "ENTITIES"});
    for (const char* l : pairs) {
        out += l;
        out += "\r\n";
    }
    out += dxfText({"0", "ENDSEC", "0", "EOF"});
    return out;
}

// What a read of the bytes logged, drawn on a canvas whose target is the
// square 0, 0 - 1000, 1000 (or the given rectangle).
struct Recording
{
    long result = -1;
    std::vector<std::string> log;
    std::vector<report::DrawOp> ops;

    bool has(const std::string& line) const
    {
        for (const auto& l : log)
            if (l == line)
                return true;
        return false;
    }
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& l : log)
            if (l.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }
};

inline Recording record(const QByteArray& bytes, long right = 1000, long bottom = 1000)
{
    Recording r;
    report::PageCanvas canvas(&r.ops);
    Mod_DxfReader::gsInitDxfKeywords();
    Mod_DxfOutput::gsOutSetKind(Mod_DxfOutput::kReportCanvas);
    Mod_DxfOutput::gsOutSetRect(0, 0, right, bottom);
    Mod_DxfOutput::setLog(&r.log);
    r.result = Mod_DxfReader::gfDrawDxfBytes(Mod_DxfOutput::Target{nullptr, &canvas}, bytes);
    Mod_DxfOutput::setLog(nullptr);
    return r;
}

} // namespace sketchtest
