/*
 * Inserts and deletes the rows of a list of body tables and groups these statements into
 * transactions. insertPage and deletePage are the bare steps: they go through the tables in list
 * order, open no transaction and pass on the first non-zero status. The four sheet operations hand
 * such steps to family::runInTransaction, with the HEAD statement placed first where there is one.
 */
#include "sheets/roadworks/BodyTables.h"

#include "sheets/family/SheetRecords.h"

namespace roadworks {

long insertPage(const std::vector<BodyTable>& tables, long sysId, long pageNo)
{
    for (const auto& t : tables)
        if (const long status = family::insertRows(t.name, t.columns, sysId, pageNo, t.rows))
            return status;
    return 0;
}

long deletePage(const std::vector<BodyTable>& tables, long sysId, long pageNo)
{
    for (const auto& t : tables)
        if (const long status =
                family::executeStatement(family::sqlDeletePage(t.name, sysId, pageNo)))
            return status;
    return 0;
}

long createSheet(const std::string& insertHead, const std::vector<BodyTable>& tables, long sysId,
                 long pageNo)
{
    return family::runInTransaction({[&] { return family::executeStatement(insertHead); },
                                     [&] { return insertPage(tables, sysId, pageNo); }});
}

long deleteSheet(const char* head, const std::vector<BodyTable>& tables, long sysId, long pageNo)
{
    // The head goes by sysId alone, the body rows by sysId and pageNo, so the rows of the sheet's
    // other pages stay.
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeleteHead(head, sysId)); },
         [&] { return deletePage(tables, sysId, pageNo); }});
}

long addPage(const std::vector<BodyTable>& tables, long sysId, long pageNo)
{
    return family::runInTransaction({[&] { return insertPage(tables, sysId, pageNo); }});
}

long removePage(const std::vector<BodyTable>& tables, long sysId, long pageNo)
{
    return family::runInTransaction({[&] { return deletePage(tables, sysId, pageNo); }});
}

} // namespace roadworks
