#pragma once

// A job whose report tree holds a little of everything the checklist
// lists or leaves out: the root, the checklist itself, sheets, variants,
// folders, the monthly-report folder and its months, a node without text
// and one whose text holds an apostrophe. The node list in memory and the
// tree rows in the data file agree, as after the main window loaded the job.

#include "core/Mod_Main.h"
#include "documents/contract/A000/modA000.h"
#include "sheets/family/testing/ReportSupport.h"
#include "shell/mod_ReportTree.h"

#include <QProcess>

namespace contracttest {

using namespace sheettest;

struct NodeSpec
{
    const char* key;
    const char* parent;
    const char* text;
    long kanri;
    long yousiki;
    long eda;
};

// 管理番号 100 is the checklist.
inline const NodeSpec kNodes[] = {
    {"ROOT", "", "県道改良工事", 0, -1, 0},
    {"A000", "ROOT", "工事提出書類一覧表", 100, 0, 0},
    {"A010", "ROOT", "総括表", 101, 1, 0},
    {"A020", "ROOT", "路盤工", 102, 2, 0},
    {"B090", "ROOT", "月間工程表", 0, 49, -2001},
    {"B090-001", "B090", "4月", 103, 49, 1},
    {"A150", "ROOT", "構造図", 0, 15, -2001},
    {"A150-001", "A150", "擁壁", 104, 15, 1},
    {"B010", "ROOT", "施工状況報告書", 105, 41, 0},
    {"A160", "ROOT", "品質管理表", 106, 16, 0},
    {"A030", "ROOT", "   ", 107, 3, 0},
    {"A040", "ROOT", "O'Neil's 表", 108, 4, 0},
};

class ChecklistData : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        Mod_Main::gEntRecNo = 1;
        Mod_Main::gConRecNo = 1;
        Mod_Main::gEntName = "県道事業";
        Mod_Main::gConName = "県道改良工事";
        Mod_Main::gBukyokuName = "土木部";
        mod_ReportTree::msClearReportList();
        for (const NodeSpec& n : kNodes) {
            const short i = mod_ReportTree::gfNewReportNode();
            auto& r = mod_ReportTree::gReportNodes[i];
            r.TREE_KEY = n.key;
            r.TREE_PARENT = n.parent;
            r.TREE_TEXT = n.text;
            r.管理番号 = n.kanri;
            r.様式番号 = n.yousiki;
            r.様式枝番号 = n.eda;
            // Keys are stored with a trailing blank, as the tree writer does.
            exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, "
                 "様式番号, 様式枝番号, ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT) VALUES (" +
                 std::to_string(n.kanri) + ", 1, 1, 1, " + std::to_string(n.yousiki) + ", " +
                 std::to_string(n.eda) + ", 1, " + Mod_ValCheck::gfSqlText(std::string(n.parent) + " ") +
                 ", " + Mod_ValCheck::gfSqlText(std::string(n.key) + " ") + ", " +
                 Mod_ValCheck::gfSqlText(n.text) + ")");
        }
    }
    void TearDown() override
    {
        mod_ReportTree::msClearReportList();
        Mod_Main::gEntRecNo = Mod_Main::gConRecNo = -1;
        ReportData::TearDown();
    }

    // The checklist's rows in display order: 区分|提出|書類名|完了.
    std::vector<std::string> checklist()
    {
        long sysId = 100;
        Mod_DBIO::AdoRecordset rs;
        std::vector<std::string> out;
        EXPECT_EQ(Mod_DBIO::gfOpenRecordset(rs, modA000::gfGetSqlTeisyutu(sysId),
                                            Mod_DBIO::gAdoCon),
                  0);
        for (; rs && rs->isOpen() && !rs->eof(); rs->MoveNext()) {
            std::string line;
            for (const char* f : {"区分", "提出", "書類名", "完了"})
                line += (line.empty() ? "" : "|") + Mod_ValCheck::gfNullToStr(rs->value(f));
            out.push_back(line);
        }
        return out;
    }

    // The whole data file as sqlite3 prints it.
    std::string dump()
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QString::fromStdString(file.string()),
                                            QStringLiteral(".dump")});
        p.waitForFinished(30000);
        return p.readAllStandardOutput().toStdString();
    }
};

} // namespace contracttest
