#pragma once

// The record operations shared by this group's sheets that keep one HEAD
// row and several BODY tables, each filled with preset rows on every page.

#include <string>
#include <vector>

namespace roadworks {

struct BodyTable
{
    const char* name;
    std::vector<std::string> columns;
    // Per row (カウンタ - 1) the literals of the columns in order.
    std::vector<std::vector<std::string>> rows;
};

// Each step stops at the first failing statement and returns its status.
long insertPage(const std::vector<BodyTable>& tables, long sysId, long pageNo);
long deletePage(const std::vector<BodyTable>& tables, long sysId, long pageNo);

// The sheet operations, each in one transaction: a new sheet is its HEAD
// row (inserted by `insertHead`) and its first page.
long createSheet(const std::string& insertHead, const std::vector<BodyTable>& tables, long sysId,
                 long pageNo);
long deleteSheet(const char* head, const std::vector<BodyTable>& tables, long sysId, long pageNo);
long addPage(const std::vector<BodyTable>& tables, long sysId, long pageNo);
long removePage(const std::vector<BodyTable>& tables, long sysId, long pageNo);

} // namespace roadworks
