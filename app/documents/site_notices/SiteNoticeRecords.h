#pragma once

// What the site notices' data modules share: today as the created
// submission date, the record's SELECT by 管理番号, and create or delete
// of a record with its fixed item rows in one transaction.

#include <string>

namespace sitenotices {

// Today as "yyyy/mm/dd", quoted for SQL.
std::string sqlToday();

// "SELECT <columns> FROM <table> WHERE 管理番号=<key>".
std::string sqlSelectByKey(const char* columns, const char* table, long sysId);

// Runs the record's INSERT and then one INSERT per item row 1..`rows`
// (`rowSql` given the row number), in one transaction; 0 or the first
// failed status after a rollback.
long createRecord(const std::string& headSql, int rows = 0,
                  std::string (*rowSql)(long sysId, int counter) = nullptr, long sysId = 0);

// Deletes the record of `head` and, when `body` is given, its item rows, in
// one transaction; 0 or the first failed status after a rollback.
long deleteRecord(const char* head, const char* body, long sysId);

} // namespace sitenotices
