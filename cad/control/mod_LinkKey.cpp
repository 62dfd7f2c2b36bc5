/*
 * Runs two kinds of scan over the drawing's figure keys with one table per thread. A scan prepares
 * the table, sets its mode and starts the edit object's search; gsCheckFigureKey then adds or
 * marks each key it is given, depending on that mode.
 */
#include "control/mod_LinkKey.h"

#include "api/CadRoot.h"
#include "api/EngineObject.h"

#include <array>

namespace cadcontrol::mod_LinkKey {

namespace {

struct Table
{
    int count = 0;
    std::array<std::string, kMaxKeys + 1> names;
    std::array<bool, kMaxKeys + 1> links{};
    // 1 while keys are collected, 2 while they are marked; the value stays set after the scan.
    int mode = 0;
};

Table& table()
{
    thread_local Table t;
    return t;
}

void search(cadapi::CadRoot* root)
{
    if (auto* edit = dynamic_cast<cadapi::EditOwner*>(root->commandOwner(cadapi::SlotEditFigure)))
        edit->gsSearchFigureKey();
}

} // namespace

int gintLinKeyCount() { return table().count; }
const std::string& gstrLinKeyName(int index) { return table().names.at(static_cast<std::size_t>(index)); }
bool gblnLinKeyLink(int index) { return table().links.at(static_cast<std::size_t>(index)); }

// Old names and flags stay in the arrays until later additions overwrite them.
void gsClearLinKeyTable() { table().count = 0; }

void gsAddLinKey(const std::string& key, bool link)
{
    Table& t = table();
    if (t.count >= kMaxKeys)
        return;
    t.names[static_cast<std::size_t>(t.count)] = key;
    t.links[static_cast<std::size_t>(t.count)] = link;
    ++t.count;
}

void gsCollectFigureKeys(cadapi::CadRoot* root)
{
    if (!root)
        return;
    gsClearLinKeyTable();
    table().mode = 1;
    search(root);
}

void gsMarkLinkedKeys(cadapi::CadRoot* root)
{
    if (!root)
        return;
    Table& t = table();
    for (int i = 0; i < t.count; ++i)
        t.links[static_cast<std::size_t>(i)] = false;
    t.mode = 2;
    search(root);
}

void gsCheckFigureKey(const std::string& key)
{
    if (key.empty())
        return;
    Table& t = table();
    for (int i = 0; i < t.count; ++i) {
        // The first match ends the loop, so a repeated key adds no second entry in mode 1.
        if (t.names[static_cast<std::size_t>(i)] == key) {
            if (t.mode == 2)
                t.links[static_cast<std::size_t>(i)] = true;
            return;
        }
    }
    if (t.mode == 1)
        gsAddLinKey(key, true);
}

} // namespace cadcontrol::mod_LinkKey
