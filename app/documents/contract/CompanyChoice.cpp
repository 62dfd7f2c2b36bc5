#include "documents/contract/CompanyChoice.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/A000/modA000.h"
#include "documents/contract/B030/frmB030.h"
#include "jobs/modKaisyaMNT.h"
#include "sheets/family/SheetRecords.h"
#include "vb/Conversions.h"
#include "vb/Variant.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>

namespace contract {

long fillCompanyList(QComboBox& list, std::vector<long>& codes)
{
    // Subcontractors added, renamed or removed in their own window while the
    // list is shown are read again at once, the pick kept; the form hears
    // no pick of the user's.
    if (!list.property("velkanCompaniesRead").toBool()) {
        list.setProperty("velkanCompaniesRead", true);
        modKaisyaMNT::onCompaniesChanged(list, [&list, &codes] {
            const long picked = selectedCompany(list, codes);
            const QSignalBlocker quiet(list);
            if (fillCompanyList(list, codes) == 0 && picked >= 0)
                selectCompany(list, codes, vb::Variant(picked));
        });
    }
    Mod_DBIO::AdoRecordset rs;
    const long status =
        Mod_DBIO::gfOpenRecordset(rs, modKaisyaMNT::gfGetSqlKaisyaList(), Mod_DBIO::gAdoCon);
    if (status != 0)
        return status;
    codes.assign(1, 0);
    list.clear();
    for (; !rs->eof(); rs->MoveNext()) {
        codes.push_back(vb::CLng(Mod_ValCheck::gfNz(rs->value("請負者コード"), 0)));
        list.addItem(QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("請負者商号"))));
    }
    list.setCurrentIndex(-1);
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

long selectedCompany(const QComboBox& list, const std::vector<long>& codes)
{
    const int index = list.currentIndex();
    return index >= 0 && index + 1 < static_cast<int>(codes.size()) ? codes[index + 1] : -1;
}

void selectCompany(QComboBox& list, const std::vector<long>& codes, const vb::Variant& code)
{
    if (code.isNull())
        return;
    const long c = vb::CLng(code);
    for (size_t k = 1; k < codes.size(); ++k)
        if (codes[k] == c) {
            list.setCurrentIndex(static_cast<int>(k - 1));
            return;
        }
}

long storeCompanyPick(const std::string& table, long sysId, long code)
{
    // The code and the node's new name are stored together, so the tree
    // never names a company the record does not hold.
    const long status = family::runInTransaction(
        {[&] {
             return Mod_DBIO::gfExecuteSQL("UPDATE " + table +
                                               " SET 請負者コード=" + std::to_string(code) +
                                               " WHERE 管理番号=" + std::to_string(sysId),
                                           Mod_DBIO::gAdoCon);
         },
         [&] { return frmB030::mfRenameNode(sysId, code); }});
    if (status == 0 && Mod_Main::gMainForm)
        Mod_Main::gMainForm->gsFileReOpen();
    modA000::gsRefreshTeisyutuList(Mod_Main::gEntRecNo, Mod_Main::gConRecNo);
    return status;
}

} // namespace contract
