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

// Ties each notice code to its entry form, report, create function and delete function. These are
// template arguments, so they are fixed at compile time and all four must come from the same
// notice.
void registerNotices()
{
    using contract::registerDocument;
    registerDocument<frmB060, rptB060, modB060::gfCreateSheet, modB060::gfDeleteSheet>("B060");
    registerDocument<frmB070, rptB070, modB070::gfCreateSheet, modB070::gfDeleteSheet>("B070");
    registerDocument<frmB080, rptB080, modB080::gfCreateSheet, modB080::gfDeleteSheet>("B080");
    registerDocument<frmB100, rptB100, modB100::gfCreateSheet, modB100::gfDeleteSheet>("B100");
    registerDocument<frmB110, rptB110, modB110::gfCreateSheet, modB110::gfDeleteSheet>("B110");
    registerDocument<frmB130, rptB130, modB130::gfCreateSheet, modB130::gfDeleteSheet>("B130");
    // The masters' texts the notices print, told at the master forms; the
    // own company's name prints in every page's footer too.
    using contract::printsMasterTexts;
    // Each entry names the master, its column and the report label that prints it. The company
    // name is listed twice because it prints under two labels, and a change to it touches both.
    printsMasterTexts<rptB060>("保安施設設置完了届", {
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "lblUkeoi"},
        {MasterTextPrints::Master::Job, "工事名称", "lblkoujimei"},
        {MasterTextPrints::Master::Job, "工事箇所", "lblKoujiBasyo"},
        {MasterTextPrints::Master::Job, "現場代理人名", "lblDairinin"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "DetailName"},
    });
    // This notice lists no person's name, only the company, the job's name and its place.
    printsMasterTexts<rptB070>("建設業許可標識掲示完了届", {
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "lblMeisyou"},
        {MasterTextPrints::Master::Job, "工事名称", "lblkoujimei"},
        {MasterTextPrints::Master::Job, "工事箇所", "lblKoujiBasyo"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    // The same job columns print under other label names here: 工事名称 in lblKenmei and 工事箇所 in
    // lblBasyo. The label names belong to each report and cannot be copied from one block to
    // another.
    printsMasterTexts<rptB080>("建設発生土搬出のお知らせ", {
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "lblKaisya"},
        {MasterTextPrints::Master::Job, "工事名称", "lblKenmei"},
        {MasterTextPrints::Master::Job, "工事箇所", "lblBasyo"},
        {MasterTextPrints::Master::Job, "現場代理人名", "lblDairinin"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    // The person listed is 主任技術者名, where the other notices that list one take 現場代理人名.
    printsMasterTexts<rptB100>("月度 安全訓練の実施状況報告書", {
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "lblUkeoi"},
        {MasterTextPrints::Master::Job, "工事名称", "lblKoujimei"},
        {MasterTextPrints::Master::Job, "工事箇所", "lblBasyo"},
        {MasterTextPrints::Master::Job, "主任技術者名", "lblSyunin"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    // lblKoujimei is the label rptB130 fills from 工事名称. Its remarks and item rows are left out
    // because they come from the sheet's own records, not from a master.
    printsMasterTexts<rptB130>("段階確認表", {
        {MasterTextPrints::Master::Job, "工事名称", "lblKoujimei"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    // The only notice here that also lists 河川路線名等.
    printsMasterTexts<rptB110>("工事打合せ書", {
        {MasterTextPrints::Master::Job, "工事名称", "lblKoujimei"},
        {MasterTextPrints::Master::Job, "工事箇所", "lblBasyo"},
        {MasterTextPrints::Master::Job, "河川路線名等", "lblRokasen"},
        {MasterTextPrints::Master::Job, "現場代理人名", "lblDairinin1"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
}

// Initialising this constant runs the registration at start-up. registerNotices returns nothing,
// so the comma operator supplies the true that the constant takes. Everything here has internal
// linkage, so no other source can refer to it; the object file has to be linked in for its own
// sake, or the notices are not registered.
const bool registered = (registerNotices(), true);

} // namespace

} // namespace sitenotices
