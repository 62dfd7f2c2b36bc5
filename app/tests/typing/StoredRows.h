#pragma once

// What a sheet's rows hold in the job's data file, read through the
// program's own connection: every job table that holds rows of the sheet's
// record number, each field as text.

#include "ado/Backup.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "vb/Conversions.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace storedrows {

// The rows of the sheet shown: every job table holding rows of its record
// number, each field as text, keyed "table|row|field".
using Stored = std::map<std::string, std::string>;

inline std::string quoted(const std::string& s)
{
    std::string out = "'";
    for (char ch : s)
        out += ch == '\'' ? std::string("''") : std::string(1, ch);
    return out + "'";
}

inline long recordOf(const std::string& treeKey)
{
    Mod_DBIO::AdoRecordset rs;
    const std::string sql =
        "SELECT 管理番号 FROM Tレポートツリー WHERE TREE_KEY = " + quoted(treeKey);
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0 || !rs || rs->eof())
        return 0;
    return vb::CLng(rs->Fields(0).Value());
}

// The job tables that hold rows of record `n`.
inline std::vector<std::string> tablesOf(long n)
{
    std::vector<std::string> out;
    for (const std::string& t : ado::tableNames(*Mod_DBIO::gAdoCon)) {
        if (t.empty() || t[0] != 'T' || t == "Tレポートツリー" || t == "T豆図情報W")
            continue;
        const auto cols = ado::tableColumns(*Mod_DBIO::gAdoCon, t);
        if (std::find(cols.begin(), cols.end(), "管理番号") == cols.end())
            continue;
        Mod_DBIO::AdoRecordset rs;
        const std::string sql =
            "SELECT COUNT(*) FROM " + t + " WHERE 管理番号 = " + std::to_string(n);
        if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) == 0 && rs && !rs->eof() &&
            vb::CLng(rs->Fields(0).Value()) > 0)
            out.push_back(t);
    }
    return out;
}

inline Stored readStored(const std::vector<std::string>& tables, long n)
{
    Stored out;
    for (const std::string& t : tables) {
        Mod_DBIO::AdoRecordset rs;
        const std::string sql = "SELECT * FROM " + t + " WHERE 管理番号 = " + std::to_string(n);
        if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0 || !rs)
            continue;
        for (long row = 0; !rs->eof(); rs->MoveNext(), ++row)
            for (int f = 0; f < rs->fieldCount(); ++f) {
                ado::Field& field = rs->Fields(f);
                if (field.Type() == 205) // pictures and sketches
                    continue;
                out[t + "|" + std::to_string(row) + "|" + field.Name()] =
                    Mod_ValCheck::gfNullToStr(field.Value());
            }
    }
    return out;
}

// The fields whose value changed from `before` to `after`.
inline std::vector<std::pair<std::string, std::string>> changes(const Stored& before, const Stored& after)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [k, v] : after) {
        const auto it = before.find(k);
        if (it == before.end() || it->second != v)
            out.push_back({k, v});
    }
    return out;
}

} // namespace storedrows
