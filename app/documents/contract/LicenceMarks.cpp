/*
 * Turns the two stored licence codes into ring flags: each code is read as text and matched
 * against "0" and "1", so at most one flag of a pair is set.
 */
#include "documents/contract/LicenceMarks.h"

#include "core/Mod_ValCheck.h"

namespace contract {

namespace {

// 0, 1, or -1 for anything else.
int choice(const vb::Variant& v)
{
    const std::string text = Mod_ValCheck::gfNullToStr(v);
    return text == "0" ? 0 : text == "1" ? 1 : -1;
}

} // namespace

LicenceMarks licenceMarks(const vb::Variant& kengai, const vb::Variant& tokuhan)
{
    LicenceMarks m;
    m.daijin = choice(kengai) == 0;
    m.tiji = choice(kengai) == 1;
    m.ippan = choice(tokuhan) == 0;
    m.tokutei = choice(tokuhan) == 1;
    return m;
}

} // namespace contract
