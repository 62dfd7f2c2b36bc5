#pragma once

// The link-key table: up to 255 key texts with a link flag each, shared by
// every control of the thread. The host fills it, and two scans of the
// drawing either collect the keys found on figures or mark the keys present.

#include <string>

namespace cadapi {
class CadRoot;
}

namespace cadcontrol::mod_LinkKey {

constexpr int kMaxKeys = 255;

int gintLinKeyCount();
const std::string& gstrLinKeyName(int index);
bool gblnLinKeyLink(int index);

void gsClearLinKeyTable();
// Appends while fewer than 255 entries are held; otherwise nothing.
void gsAddLinKey(const std::string& key, bool link);
// Empties the table and fills it with every distinct key of the drawing, in
// order of first appearance, each linked. Nothing without a root.
void gsCollectFigureKeys(cadapi::CadRoot* root);
// Links the first entry of every key found on a figure; adds nothing.
void gsMarkLinkedKeys(cadapi::CadRoot* root);
// The per-figure check of the running scan.
void gsCheckFigureKey(const std::string& key);

} // namespace cadcontrol::mod_LinkKey
