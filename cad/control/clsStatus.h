#pragma once

// The status bar's writer: composes the texts of the keyed panels (mode,
// paper, scale, grid, snap, zoom, figure count, file) from the engine's
// state on every refresh. It keeps nothing but its root.

#include "api/EngineObject.h"

#include <string>
#include <vector>

namespace cadapi {
class CadRoot;
}

namespace cadcontrol {

class clsStatus : public cadapi::EngineObject
{
public:
    // The panels in bar order; panel n of the bar has key kPanelKeys[n - 1].
    static constexpr const char* kPanelKeys[] = {"Mode", "Paper", "Scale", "Grid", "Snap",
                                                 "Zoom", "Count", "File", "Command"};
    // Their design widths, twips.
    static constexpr long kPanelWidths[] = {3000, 1440, 1440, 1440, 1440, 1440, 1440, 3000, 1440};
    // 1-based panel of a key; 0 when the bar has none.
    static int panelOf(const std::string& key);
    // The panels' widths in a bar `room` wide: the design widths (or a
    // longer text's width) while they fit; in a narrower bar each panel
    // keeps what its text needs (`needed`) and the room left is shared in
    // proportion to what each may still grow, so every text stays whole as
    // long as the texts fit at all. Any unit, one for all three.
    static std::vector<int> fitPanelWidths(int room, const std::vector<int>& design, const std::vector<int>& needed);

    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }

    void gsInformationIndication();

    std::string strInputMode() const;
    std::string strSubMode() const;
    std::string strMakeMode() const;
    std::string strSeleMode() const;
    std::string strEditMode() const;
    std::string strDispMode() const;
    std::string strPartMode() const;
    std::string strToolMode() const;
    std::string strPaperName() const;
    // The zoom rate of the current window against the whole paper, "" for an
    // empty window.
    std::string strZoomRate() const;

private:
    cadapi::CadRoot* m_root = nullptr;
};

} // namespace cadcontrol
