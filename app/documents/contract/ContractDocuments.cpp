/*
 * Ties each document code to its entry form, its report and its create and delete functions, and
 * declares which printed labels take their text from a master record. All of it happens in
 * registerDocuments, which a namespace-scope constant runs during static initialisation, before
 * main.
 */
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

// The class and function arguments are checked by the compiler, but the codes, column names and
// label names are plain strings. A label renamed in a report has to be renamed here by hand, with
// the same capitals: B030 and B040 use "lblkoujimei" where B140 uses "lblKoujimei".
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
    // The masters' texts the documents print, told at the master forms; the
    // own company's name prints in every page's footer too.
    printsMasterTexts<rptB010>("施工状況報告書", {
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "lblMeisyou"},
        {MasterTextPrints::Master::Job, "工事名称", "lblkoujiNm"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    // Unlike B010, this report also prints the job's place, so 工事箇所 has an entry of its own.
    printsMasterTexts<rptB020>("工事現場状況等報告書", {
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "lblMeisyou"},
        {MasterTextPrints::Master::Job, "工事名称", "lblkoujiNm"},
        {MasterTextPrints::Master::Job, "工事箇所", "lblKoujiBasyo"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    // Here "lblKaisya" holds the subcontractor's name, while in B040 the same label name holds the
    // own company's. Entries cannot be copied between reports by label name alone.
    printsMasterTexts<rptB030>("下請負人に関する事項", {
        {MasterTextPrints::Master::Subcontractor, "請負者商号", "lblKaisya"},
        {MasterTextPrints::Master::Subcontractor, "許可業種1", "lblKyokagyou1"},
        {MasterTextPrints::Master::Subcontractor, "許可業種2", "lblKyokagyou2"},
        {MasterTextPrints::Master::Job, "工事名称", "lblkoujimei"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    // One master text may fill several labels, and each needs its own entry: the own company's
    // name appears three times here. Take care with the two similar labels, as "lblHKantoku" takes
    // 監督員名 but "lblKantoku" takes 主任技術者名.
    printsMasterTexts<rptB040>("施工体制台帳", {
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "lblKaisya"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "lblMotoukeNm"},
        {MasterTextPrints::Master::OwnCompany, "請負者住所_1行目", "lblMotoukeAdd1"},
        {MasterTextPrints::Master::OwnCompany, "請負者住所_2行目", "lblMotoukeAdd2"},
        {MasterTextPrints::Master::OwnCompany, "許可業種1", "lblkyokaGyou1"},
        {MasterTextPrints::Master::OwnCompany, "許可業種2", "lblkyokaGyou2"},
        {MasterTextPrints::Master::Subcontractor, "請負者商号", "lblSitaukeNm"},
        {MasterTextPrints::Master::Subcontractor, "請負者住所_1行目", "lblSitaukeAdd1"},
        {MasterTextPrints::Master::Subcontractor, "請負者住所_2行目", "lblSitaukeAdd2"},
        {MasterTextPrints::Master::Job, "工事名称", "lblkoujimei"},
        {MasterTextPrints::Master::Job, "監督員名", "lblHKantoku"},
        {MasterTextPrints::Master::Job, "主任技術者名", "lblKantoku"},
        {MasterTextPrints::Master::Job, "現場代理人名", "lblDairiNm"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    // The footer is the only place where this report is declared to print a master's text.
    printsMasterTexts<rptB050>("施工体系図掲示状況", {
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    printsMasterTexts<rptB120>("下請施工状況変更届", {
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "lblMeisyou"},
        {MasterTextPrints::Master::Job, "工事名称", "lblkoujiNm"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    // "lblMotouke" is the label that rptB140 fills from the own-company record. The subcontractor
    // boxes have no entry; their names are read from the 会社名 column of the BODY rows.
    printsMasterTexts<rptB140>("工事作業所災害防止協議会兼施工体系図", {
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "lblMotouke"},
        {MasterTextPrints::Master::Job, "工事名称", "lblKoujimei"},
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    // The shell is handed the function itself, so it can refresh the checklist without naming
    // modA000.
    shell::setChecklistRefresh(modA000::gsRefreshTeisyutuList);
}

namespace {
// The comma operator drops the void result and yields true, which gives the constant a value. The
// order against other files' globals is not fixed, so registerDocuments must not rely on one that
// needs constructing first.
const bool registered = (registerDocuments(), true);
}

} // namespace contract
