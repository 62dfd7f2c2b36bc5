#pragma once

// A job whose tree holds the working schedule report (管理番号 103, the
// node B090-001 of page 1) with its records made by the registry's create,
// beside the checklist and other documents.

#include "core/Mod_ValCheck.h"
#include "documents/contract/tests/DocumentFixture.h"
#include "documents/schedule_report/B090/modB090.h"
#include "vb/DateTime.h"

#include <memory>

namespace scheduletest {

constexpr long kReport = 103;

class ScheduleData : public contracttest::DocumentData
{
protected:
    void SetUp() override
    {
        DocumentData::SetUp();
        clock = std::make_unique<vb::ScopedClock>(vb::DateSerial(2005, 5, 10));
        exec("UPDATE T工事 SET 工期開始日='20050401', 工期終了日='20070331', 請負金額=12345000,"
             " 変更請負金額=13000000, 主任技術者名='O''Brien'");
        ASSERT_EQ(modB090::gfCreateSheet(kReport, 1, 1), 0);
    }
    void TearDown() override
    {
        clock.reset();
        DocumentData::TearDown();
    }

    std::string head(const char* columns)
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM TK工程報告書_HEAD WHERE 管理番号=" + std::to_string(kReport));
    }
    // An item's edition values.
    void setItem(int item, const char* kousyu, const char* share, const char* changedShare,
                 long sysId = kReport)
    {
        exec("UPDATE TK工程報告書_項目HEAD SET 工種=" + Mod_ValCheck::gfSqlText(kousyu) +
             ", 構成比=" + share + ", 変更構成比=" + changedShare + " WHERE 管理番号=" +
             std::to_string(sysId) + " AND 項目カウンタ=" + std::to_string(item));
    }
    // One stored cell row.
    void cell(int item, int month, int edition, int kind, const char* ym, const char* start,
              const char* end, const char* rate, long sysId = kReport)
    {
        exec("INSERT INTO TK工程報告書_BODY (管理番号,ページ番号,項目カウンタ,月カウンタ,変更区分,計画区分,"
             "年月,開始日,終了日,進捗率) VALUES (" +
             std::to_string(sysId) + ",1," + std::to_string(item) + "," + std::to_string(month) +
             "," + std::to_string(edition) + "," + std::to_string(kind) + "," +
             Mod_ValCheck::gfSqlText(ym) + "," + Mod_ValCheck::gfSqlText(start) + "," +
             Mod_ValCheck::gfSqlText(end) + "," + rate + ")");
    }
    // The report's rows in its three tables (keys left out), to compare a
    // copy with its source.
    std::string reportRows(long sysId)
    {
        const std::string k = std::to_string(sysId);
        return rows("SELECT 月,代表名,提出日,工事名1,工事名2,工期開始日,工期終了日,概要1,変更概要1,"
                    "請負者商号,技術者名,請負金額,変更請負金額,変更区分 FROM TK工程報告書_HEAD WHERE 管理番号=" +
                    k) +
               "/" +
               rows("SELECT 項目カウンタ,工種,種別,数量,変更数量,単位,構成比,変更構成比 FROM "
                    "TK工程報告書_項目HEAD WHERE 管理番号=" + k + " ORDER BY 項目カウンタ") +
               "/" +
               rows("SELECT 項目カウンタ,月カウンタ,変更区分,計画区分,年月,開始日,終了日,進捗率 FROM "
                    "TK工程報告書_BODY WHERE 管理番号=" + k +
                    " ORDER BY 変更区分,項目カウンタ,計画区分,月カウンタ");
    }

    std::unique_ptr<vb::ScopedClock> clock;
};

} // namespace scheduletest
