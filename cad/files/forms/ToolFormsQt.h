#pragma once

// The Qt windows of the Tool group, installed by the drawing control as the
// engine's windows. Each window is made on first use and kept.

#include "tools/ToolForms.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace cadfilesforms {

class dlgGrid;
class dlgLayer;
class dlgScale;
class dlgPaper;
class frmLayerMove;
class frmView;
class frmPartsSave;
class frmPartsLoad;

class ToolFormsQt : public cadfiles::ToolForms
{
public:
    ToolFormsQt();
    ~ToolFormsQt() override;
    short dlgGrid(cadapi::CadRoot& root) override;
    short dlgLayer(cadapi::CadRoot& root) override;
    short dlgScale(cadapi::CadRoot& root, short current) override;
    short dlgPaper(cadapi::CadRoot& root, short current) override;
    long frmLayerMove(cadapi::CadRoot& root) override;
    void keyLink(cadapi::CadRoot& root) override;
    void editDbReference(cadapi::CadRoot& root) override;
    void viewDbReference(cadapi::CadRoot& root, const std::string& first, const std::string& second) override;
    void frmView(cadapi::CadRoot& root) override;
    void frmPartsSave(cadapi::CadRoot& root, const std::string& folder) override;
    void frmPartsLoad(cadapi::CadRoot& root, const std::string& folder) override;
    // Closes the modeless windows working for the root, before it ends.
    void closeWindowsOf(cadapi::CadRoot& root);

    // The figure-key window lives with the control, which sets it here.
    std::function<void(cadapi::CadRoot&)> keyWindow;
    // So do the database-reference edit and view windows.
    std::function<void(cadapi::CadRoot&)> dbRefEditWindow;
    std::function<void(cadapi::CadRoot&, const std::string&, const std::string&)> dbRefViewWindow;

private:
    std::unique_ptr<cadfilesforms::dlgGrid> m_grid;
    std::unique_ptr<cadfilesforms::dlgLayer> m_layer;
    std::unique_ptr<cadfilesforms::dlgScale> m_scale;
    std::unique_ptr<cadfilesforms::dlgPaper> m_paper;
    std::unique_ptr<cadfilesforms::frmLayerMove> m_move;
    std::unique_ptr<cadfilesforms::frmView> m_view;
    std::unique_ptr<cadfilesforms::frmPartsSave> m_partsSave;
    std::vector<QPointer<cadfilesforms::frmPartsLoad>> m_browsers;
};

// Installs the Qt windows once for the process; answers them.
ToolFormsQt& installToolForms();

} // namespace cadfilesforms
