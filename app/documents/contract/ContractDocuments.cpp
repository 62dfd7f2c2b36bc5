#include "documents/contract/ContractDocuments.h"

#include "documents/contract/A000/frmA000.h"
#include "documents/contract/A000/modA000.h"
#include "documents/contract/A000/rptA000.h"
#include "documents/contract/B010/frmB010.h"
#include "documents/contract/B010/modB010.h"
#include "documents/contract/B010/rptB010.h"
#include "documents/contract/B020/frmB020.h"
#include "documents/contract/B020/modB020.h"
#include "documents/contract/B020/rptB020.h"
#include "documents/contract/B030/frmB030.h"
#include "documents/contract/B030/modB030.h"
#include "documents/contract/B030/rptB030.h"
#include "documents/contract/B040/frmB040.h"
#include "documents/contract/B040/modB040.h"
#include "documents/contract/B040/rptB040.h"
#include "documents/contract/B050/frmB050.h"
#include "documents/contract/B050/modB050.h"
#include "documents/contract/B050/rptB050.h"
#include "documents/contract/B120/frmB120.h"
#include "documents/contract/B120/modB120.h"
#include "documents/contract/B120/rptB120.h"
#include "documents/contract/B140/frmB140.h"
#include "documents/contract/B140/modB140.h"
#include "documents/contract/B140/rptB140.h"
#include "documents/contract/DocumentRegistry.h"
#include "shell/JobServices.h"

namespace contract {

void registerDocuments()
{
    registerDocument<frmA000, rptA000, modA000::gfCreateSheet, modA000::gfDeleteSheet>("A000");
    registerDocument<frmB010, rptB010, modB010::gfCreateSheet, modB010::gfDeleteSheet>("B010");
    registerDocument<frmB020, rptB020, modB020::gfCreateSheet, modB020::gfDeleteSheet>("B020");
    registerDocument<frmB030, rptB030, modB030::gfCreateSheet, modB030::gfDeleteSheet>("B030");
    registerDocument<frmB040, rptB040, modB040::gfCreateSheet, modB040::gfDeleteSheet>("B040");
    registerDocument<frmB050, rptB050, modB050::gfCreateSheet, modB050::gfDeleteSheet>("B050");
    registerDocument<frmB120, rptB120, modB120::gfCreateSheet, modB120::gfDeleteSheet>("B120");
    registerDocument<frmB140, rptB140, modB140::gfCreateSheet, modB140::gfDeleteSheet>("B140");
    shell::setChecklistRefresh(modA000::gsRefreshTeisyutuList);
}

namespace {
const bool registered = (registerDocuments(), true);
}

} // namespace contract
