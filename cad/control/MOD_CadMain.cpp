/*
 * Remembers one current root per thread, so that code without a root of its own can reach it, as
 * the number format does to read the drawing scale. Handing a root to an engine object makes it
 * current, and an ending root clears the entry if it still holds it. The rest are helpers for
 * packed 16-bit values, coordinate limits and window metrics.
 */
#include "control/MOD_CadMain.h"

#include "api/CadRoot.h"
#include "vb/Error.h"
#include "vb/Format.h"
#include "vb/Variant.h"

#include <cmath>
#include <cstdlib>

namespace MOD_CadMain {

namespace {
thread_local cadapi::CadRoot* tCurrent = nullptr;
}

cadapi::CadRoot* gclsCadMain() { return tCurrent; }

// A null object returns early and leaves the current root as it was.
void gsSetClsRoot(cadapi::EngineObject* obj, cadapi::CadRoot* root)
{
    if (!obj)
        return;
    obj->setClsRoot(root);
    tCurrent = root;
}

void gsTerminateClass(std::unique_ptr<cadapi::EngineObject>& obj)
{
    if (!obj)
        return;
    try {
        obj->gsClass_Terminate();
    } catch (...) {
        // An object that fails to end is released all the same.
    }
    obj.reset();
}

// An older root still alive does not become current again by this.
void gsForgetRoot(cadapi::CadRoot* root)
{
    if (tCurrent == root)
        tCurrent = nullptr;
}

short gfGetSubModeByInputMode(cadapi::CadRoot* root)
{
    if (!root)
        return -1;
    const short mode = root->intInputmode();
    return mode >= 1 && mode <= 5 ? root->intSubMode(mode) : -1;
}

namespace {

short checked16(long v)
{
    if (v < -32768 || v > 32767)
        throw vb::Error(vb::ErrOverflow, "MOD_CadMain", "オーバーフローしました。");
    return static_cast<short>(v);
}

} // namespace

// -32768 raises overflow, since 32768 does not fit in 16 bits.
short gfGetHundreds(short v) { return static_cast<short>(checked16(std::labs(long(v))) / 100); }

// For v = -250 the hundreds are 2 and the low part is -250 + 200 = -50; gfGetRestAfterHundreds
// turns that pair back into -50 - 200 = -250.
short gfGetBelowHundred(short v) { return checked16(long(v) + checked16(100L * gfGetHundreds(v))); }

void gsSplitHundreds(short v, short& low, short& hundreds)
{
    hundreds = gfGetHundreds(v);
    low = gfGetBelowHundred(v);
}

short gfGetRestAfterHundreds(short& low, short& hundreds) { return checked16(long(low) - checked16(100L * hundreds)); }

void gsLimitToRange(double& value)
{
    if (value > 1.0E15)
        value = 1.0E15;
    else if (value < -1.0E15)
        value = -1.0E15;
}

std::string gfGetFormatByScale(double value)
{
    cadapi::CadRoot* root = gclsCadMain();
    if (!root)
        return "Error";
    const short s = root->convert().intScaleRate();
    const char* pattern = s < 10 ? "##,##0.00" : s < 100 ? "##,##0.0" : "##,##0";
    return vb::Format(vb::Variant(value), pattern);
}

} // namespace MOD_CadMain

namespace mod_System {

namespace {
thread_local long tCaption = 19;
thread_local long tMenu = 19;
} // namespace

long glngCaptionHeight() { return tCaption; }
long glngMenuHeight() { return tMenu; }
void gsInitializeSystemMetrics() { gsReadSystemMetrics(); }
void gsReadSystemMetrics()
{
    tCaption = 19;
    tMenu = 19;
}

} // namespace mod_System
