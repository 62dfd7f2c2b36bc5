/*
 * Writes limits to the status bar through an installed callback, and ties history combo boxes to
 * two data controls, one for the edited row and one for the choices.
 */
#include "core/Mod_CommonForms.h"

#include "core/MOD_ADO.h"
#include "core/Mod_Common.h"
#include "vb/Conversions.h"

namespace Mod_Common {

namespace {

// The local static is built on first use, so the writer exists whenever it is first asked for.
std::function<void(int, const std::string&)>& panels()
{
    static std::function<void(int, const std::string&)> writer;
    return writer;
}

void setPanel(int panel, const std::string& text)
{
    if (panels())
        panels()(panel, text);
}

// A limit is shown unless it is the "no limit" -9999, Null or 100000000 and more.
bool shown(const vb::Variant& limit)
{
    // Text that is not a number is turned away here, before CDbl would have to convert it.
    if (limit.isNull() || limit.isEmpty() || !vb::IsNumeric(limit))
        return false;
    const double d = vb::CDbl(limit);
    return d != -9999 && d < 100000000;
}

long bindHistory(input::DataCombo& combo, ado::Adodc& head, ado::Adodc& list,
                 const std::string& sql, const char* headColumn)
{
    const long status = MOD_ADO::gfOpenAdodc(list, sql);
    // Status 1 is an empty history table: the control is bound all the same, so the combo box is
    // still set up.
    if (status != 0 && status != 1)
        return status;
    // The value is kept in headColumn of the head row, while the drop-down rows come from 項目名 of
    // the list.
    combo.setDataSource(&head);
    combo.setRowSource(&list);
    combo.setListField("項目名");
    combo.setBoundColumn("項目名");
    combo.setDataField(headColumn);
    return 0;
}

} // namespace

void setStatusPanels(std::function<void(int, const std::string&)> writer)
{
    panels() = std::move(writer);
}

void gsDispKijunti(const std::string& unitName, const vb::Variant& upper, const vb::Variant& lower)
{
    setPanel(1, "単位：" + unitName);
    // A limit that is not shown leaves its panel untouched, so an earlier item's text stays there
    // until gsClearStatusBar runs.
    if (shown(upper))
        setPanel(2, "上限 = " + vb::CStr(upper));
    if (shown(lower))
        setPanel(3, "下限 = " + vb::CStr(lower));
}

void gsClearStatusBar()
{
    for (int p = 1; p <= 3; ++p)
        setPanel(p, "");
}

long gfBindSokuteisyaList(input::DataCombo& combo, ado::Adodc& head, ado::Adodc& list)
{
    return bindHistory(combo, head, list, gfSqlSokuteisyaList(), "測定者");
}

long gfBindKousyuList(input::DataCombo& combo, ado::Adodc& head, ado::Adodc& list)
{
    return bindHistory(combo, head, list, gfSqlKousyuList(), "工種名称");
}

long gfBindSyubetuList(input::DataCombo& combo, ado::Adodc& head, ado::Adodc& list)
{
    return bindHistory(combo, head, list, gfSqlSyubetuList(), "種別名称");
}

long gfBindTitleList(input::DataCombo& combo, ado::Adodc& head, ado::Adodc& list)
{
    return bindHistory(combo, head, list, gfSqlTitleList(), "タイトル名称");
}

} // namespace Mod_Common
