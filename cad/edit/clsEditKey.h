#pragma once

// Gives one figure a key: the edit owner hands it every marked figure while
// "EditKey" runs, with the key of the current attributes.

#include "api/EngineObject.h"

#include <string>

namespace cadedit {

class clsEditKey : public cadapi::EngineObject
{
public:
    ~clsEditKey() override { gsClass_Terminate(); }
    void gsClass_Terminate() override { m_root = nullptr; }
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsSetParameter(const std::string&) {}
    // The figure at lngFigAd takes strKey and keeps intMark; an address
    // without a figure is passed over.
    void gsEditKey(long lngFigAd, short intMark, const std::string& strKey);
    void gsSetUseKetTable() {}

private:
    cadapi::CadRoot* m_root = nullptr;
};

} // namespace cadedit
