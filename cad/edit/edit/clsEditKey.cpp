/*
 * Writes a key into one figure through the root's data base; without a root nothing happens.
 */
#include "edit/clsEditKey.h"

#include "api/CadRoot.h"
#include "store/clsDataBase.h"

namespace cadedit {

void clsEditKey::gsEditKey(long lngFigAd, short intMark, const std::string& strKey)
{
    if (m_root)
        m_root->dataBase().gfRenewFigureKeyData(lngFigAd, strKey, intMark);
}

} // namespace cadedit
