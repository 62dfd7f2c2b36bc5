#pragma once

// A chart on A4 paper at 1:100, drawn into a recording screen device of the
// output side's stand-in root; the recorded primitives compare with golden
// text files (VELKAN_UPDATE_GOLDEN=1 writes them anew).

#include "dbref/clsGraph.h"
#include "forms/TestApplication.h"
#include "output/StoredDevices.h"
#include "output/testing/OutputTestRoot.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace chartrig {

struct Series
{
    std::string name;
    std::vector<double> rows; // row 1 first; kMissingValue for a gap
    long colour = 0;
    short width = 1, style = 0, mark = 0;
};

class ChartRig
{
public:
    ChartRig()
    {
        root.out.installDevice(1, &rec);
        graph.setClsRoot(&root);
    }
    ~ChartRig()
    {
        root.out.installDevice(1, nullptr);
        graph.gsClass_Terminate();
    }

    // Fills the series table as the reference reader does.
    void fill(const std::vector<Series>& series)
    {
        caddbref::clsGraph_DataTable& t = graph.clsGraphDataTable();
        t.setLngTableSize(long(series.size()));
        for (std::size_t i = 0; i < series.size(); ++i) {
            const Series& s = series[i];
            t.setLngCurentTableIndex(long(i) + 1);
            t.setStrItemName(s.name);
            t.setLngLineColor(s.colour);
            t.setIntLineWidth(s.width);
            t.setIntLineStyle(s.style);
            t.setIntMarkStyle(s.mark);
            // A series without rows stands for one whose keys did not
            // resolve: it gets no value array at all.
            if (s.rows.empty())
                continue;
            t.gsCreateDataTable(100);
            t.setLngRowMin(999999);
            t.setLngRowMax(0);
            for (std::size_t r = 0; r < s.rows.size(); ++r)
                t.gsStoreRow(long(r) + 1, s.rows[r]);
        }
    }

    // A range line read from the data and shown.
    void line(short index, double value, long colour = 255, short mark = 0)
    {
        graph.setRangeRead(index, true);
        graph.setRangeVisible(index, true);
        graph.setRangeValue(index, value);
        graph.setRangeLineColor(index, colour);
        graph.setRangeMarkStyle(index, mark);
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> calls;
        calls.swap(rec.calls);
        return calls;
    }

    QApplication& app = forms::testApplication();
    // 20 drawing units a pixel: line widths reach the device unscaled.
    cadoutput::testing::OutputTestRoot root{1485, 1050};
    cadoutput::RecordingDevice rec;
    caddbref::clsGraph graph;
};

inline std::string joined(const std::vector<std::string>& calls)
{
    std::string s;
    for (const std::string& c : calls)
        s += c + "\n";
    return s;
}

// Compares the recorded calls with tests/golden/<name>.txt.
inline void expectGolden(const std::vector<std::string>& calls, const std::string& name)
{
    const std::string path = std::string(VELKAN_TEST_DATA) + "/golden/" + name + ".txt";
    const std::string text = joined(calls);
    EXPECT_EQ(text.find("nan"), std::string::npos) << name;
    EXPECT_EQ(text.find("inf"), std::string::npos) << name;
    if (std::getenv("VELKAN_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << name;
}

inline std::vector<std::string> starting(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind(prefix + " ", 0) == 0 || c == prefix)
            out.push_back(c);
    return out;
}

inline std::vector<double> numbers(const std::string& call)
{
    std::istringstream s(call);
    std::string name;
    s >> name;
    std::vector<double> v;
    double d;
    while (s >> d)
        v.push_back(d);
    return v;
}

} // namespace chartrig
