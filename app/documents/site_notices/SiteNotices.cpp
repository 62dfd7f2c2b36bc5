// The site notices' registration with the work-type registry, at start-up.

#include "documents/contract/DocumentRegistry.h"
#include "documents/site_notices/B060/frmB060.h"
#include "documents/site_notices/B060/modB060.h"
#include "documents/site_notices/B060/rptB060.h"
#include "documents/site_notices/B070/frmB070.h"
#include "documents/site_notices/B070/modB070.h"
#include "documents/site_notices/B070/rptB070.h"
#include "documents/site_notices/B080/frmB080.h"
#include "documents/site_notices/B080/modB080.h"
#include "documents/site_notices/B080/rptB080.h"
#include "documents/site_notices/B100/frmB100.h"
#include "documents/site_notices/B100/modB100.h"
#include "documents/site_notices/B100/rptB100.h"
#include "documents/site_notices/B110/frmB110.h"
#include "documents/site_notices/B110/modB110.h"
#include "documents/site_notices/B110/rptB110.h"
#include "documents/site_notices/B130/frmB130.h"
#include "documents/site_notices/B130/modB130.h"
#include "documents/site_notices/B130/rptB130.h"

namespace sitenotices {

namespace {

void registerNotices()
{
    using contract::registerDocument;
    registerDocument<frmB060, rptB060, modB060::gfCreateSheet, modB060::gfDeleteSheet>("B060");
    registerDocument<frmB070, rptB070, modB070::gfCreateSheet, modB070::gfDeleteSheet>("B070");
    registerDocument<frmB080, rptB080, modB080::gfCreateSheet, modB080::gfDeleteSheet>("B080");
    registerDocument<frmB100, rptB100, modB100::gfCreateSheet, modB100::gfDeleteSheet>("B100");
    registerDocument<frmB110, rptB110, modB110::gfCreateSheet, modB110::gfDeleteSheet>("B110");
    registerDocument<frmB130, rptB130, modB130::gfCreateSheet, modB130::gfDeleteSheet>("B130");
}

const bool registered = (registerNotices(), true);

} // namespace

} // namespace sitenotices
