/*
 * Creates and deletes the photo row of a sheet in TK施工掲示, each as one statement in its own
 * transaction, with the status returned to the caller.
 */
#include "documents/contract/B050/modB050.h"

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetRecords.h"

#include <string>

namespace modB050 {

namespace {

long mfInsertSekouKeiji(long sysId)
{
    // A new row starts with all six photo columns Null, although photoColumn names only the first
    // two.
    return Mod_DBIO::gfExecuteSQL(
        " INSERT INTO TK施工掲示( 管理番号,写真1,写真2,写真3,写真4,写真5,写真6) VALUES(" +
            std::to_string(sysId) + ",Null,Null,Null,Null,Null,Null)",
        Mod_DBIO::gAdoCon);
}

long mfDeleteSekouKeiji(long sysId)
{
    return Mod_DBIO::gfExecuteSQL(" DELETE FROM TK施工掲示 WHERE  管理番号=" +
                                      std::to_string(sysId),
                                  Mod_DBIO::gAdoCon);
}

} // namespace

long gfCreateSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfInsertSekouKeiji(sysId); }});
}

long gfDeleteSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfDeleteSekouKeiji(sysId); }});
}

} // namespace modB050
