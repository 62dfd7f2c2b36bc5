/*
 * Binds the shared pipe record functions to this sheet's three tables. The functions below pass
 * the same table description on, so the columns written and those queried are named in one place.
 */
#include "sheets/sewer/A300/modA300.h"

#include "sheets/sewer/PipeRecords.h"

namespace modA300 {

namespace {

const sewer::PipeTables& tables()
{
    // The constant 1 as Dummy stands in the query list but not in the stored columns. It keeps a
    // place for the grid's second difference row, so that the gradient arrives as field 8.
    static const sewer::PipeTables t = {
        "T管渠管口_HEAD",
        "T管渠管口_BODY1",
        "T管渠管口_BODY2",
        {"管底上限", "管底下限"},
        {"人孔_設計長", "人孔_実測長", "人孔_差", "設計勾配"},
        {"管底_設計高", "管底_実測高", "管底_差"},
        {"人孔_設計長", "人孔_実測長", "人孔_差", "1 as Dummy", "設計勾配"},
    };
    return t;
}

} // namespace

// The branch number is dropped here and in the three functions below: it plays no part in finding
// the records.
long gfCreateSheet(long sysId, long pageNo, long)
{
    return sewer::createSheet(tables(), sysId, pageNo);
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return sewer::deleteSheet(tables(), sysId, pageNo);
}

long gfAddPage(long sysId, long pageNo, long)
{
    return sewer::addPage(tables(), sysId, pageNo);
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return sewer::deletePage(tables(), sysId, pageNo);
}

std::string gfGetSqlHead(const SheetKey& key)
{
    return sewer::sqlHead(tables(), key);
}

std::string gfGetSqlBody1(const SheetKey& key)
{
    return sewer::sqlBody1(tables(), key);
}

std::string gfGetSqlBody2(const SheetKey& key)
{
    return sewer::sqlBody2(tables(), key);
}

} // namespace modA300
