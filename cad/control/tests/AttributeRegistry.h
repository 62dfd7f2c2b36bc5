#pragma once

// The attribute defaults in the test's private settings: the default key,
// a clean hive for a test's scope, and a stored text value.

#include "control/mod_SelCommand.h"
#include "settings/Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace attrtest {

inline const std::string kDefaultKey = "SOFTWARE\\Miro Kesta Inc.\\ミズハ工房\\MAIN\\Attribute";

struct CleanRegistry
{
    CleanRegistry() { clean(); }
    ~CleanRegistry() { clean(); }
    static void clean()
    {
        mod_SelCommand::gsSetRegistryBase("");
        settings::deleteKey(settings::Hive::CurrentUser, "SOFTWARE");
        settings::deleteKey(settings::Hive::CurrentUser, "Software");
    }
};

inline void store(const std::string& subKey, const std::string& name, const std::string& text)
{
    ASSERT_EQ(settings::setValue(settings::Hive::CurrentUser, kDefaultKey + "\\" + subKey, name,
                                 settings::RegValue::sz(text)),
              0);
}

} // namespace attrtest
