/*
 * Writes a key and a mark onto one figure through the root's database, doing nothing without a
 * root.
 */
#include "edit/clsEditKey.h"

#include "api/CadRoot.h"
#include "store/clsDataBase.h"

namespace cadedit {

void clsEditKey::gsEditKey(long lngFigAd, short intMark, const std::string& strKey)
{
    if (!m_root)
        return;
    cadstore::clsDataBase& db = m_root->dataBase();
    if (db.Figure(lngFigAd))
        db.gfRenewFigureKeyData(lngFigAd, strKey, intMark);
}

} // namespace cadedit
