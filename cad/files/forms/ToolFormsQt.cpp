/*
 * Routes the engine's window requests to Qt windows. The modal dialogs, the view window and the
 * parts-save window are created on first request and reused, so their widgets live on between
 * calls, while each parts-load request gets its own browser tracked by a weak pointer. Key-link
 * and database-reference requests go to callbacks that are set from outside. installToolForms()
 * makes the one object and registers it with the engine.
 */
#include "forms/ToolFormsQt.h"

#include "forms/dlgGrid.h"
#include "forms/dlgLayer.h"
#include "forms/dlgPaper.h"
#include "forms/dlgScale.h"
#include "forms/frmLayerMove.h"
#include "forms/frmView.h"
#include "forms/frmPartsLoad.h"
#include "forms/frmPartsSave.h"
#include "control/clsCadMain.h"

namespace cadfilesforms {

namespace {
// Creates the window the first time its slot is empty and returns that same window from then on;
// the unique_ptr keeps ownership.
template <class T> T& made(std::unique_ptr<T>& w)
{
    if (!w)
        w = std::make_unique<T>();
    return *w;
}
} // namespace

// Constructor and destructor are defined here because the header just forward-declares the window
// classes, and unique_ptr needs the complete types to destroy them.
ToolFormsQt::ToolFormsQt() = default;
ToolFormsQt::~ToolFormsQt() = default;

short ToolFormsQt::dlgGrid(cadapi::CadRoot& root) { return made(m_grid).gfShow(root); }
short ToolFormsQt::dlgLayer(cadapi::CadRoot& root) { return made(m_layer).gfShow(root); }
short ToolFormsQt::dlgScale(cadapi::CadRoot& root, short current) { return made(m_scale).gfShow(root, current); }
short ToolFormsQt::dlgPaper(cadapi::CadRoot& root, short current) { return made(m_paper).gfShow(root, current); }
long ToolFormsQt::frmLayerMove(cadapi::CadRoot& root) { return made(m_move).gfShow(root); }

void ToolFormsQt::frmView(cadapi::CadRoot&)
{
    made(m_view).gfShowForm();
}

void ToolFormsQt::frmPartsSave(cadapi::CadRoot& root, const std::string& folder)
{
    // A root that is not a clsCadMain fails the cast, and the request does nothing.
    if (auto* main = dynamic_cast<cadcontrol::clsCadMain*>(&root))
        made(m_partsSave).gfShowForm(*main, folder);
}

void ToolFormsQt::frmPartsLoad(cadapi::CadRoot& root, const std::string& folder)
{
    // A new browser each time; it deletes itself when closed.
    if (auto* main = dynamic_cast<cadcontrol::clsCadMain*>(&root)) {
        // The qualified name is needed, as frmPartsLoad alone means this method inside the class.
        auto* browser = new cadfilesforms::frmPartsLoad;
        // Entries whose browser was deleted have turned null; dropping them here keeps the list
        // from growing with each opening.
        std::erase_if(m_browsers, [](const QPointer<cadfilesforms::frmPartsLoad>& b) { return b.isNull(); });
        m_browsers.emplace_back(browser);
        browser->gfShowForm(folder, *main);
    }
}

void ToolFormsQt::closeWindowsOf(cadapi::CadRoot& root)
{
    // Entries are matched by root, so browsers of other drawings stay open. Null entries are
    // skipped and remain until the next frmPartsLoad().
    for (const QPointer<cadfilesforms::frmPartsLoad>& b : m_browsers)
        if (b && b->root() == &root)
            b->close();
}

void ToolFormsQt::keyLink(cadapi::CadRoot& root)
{
    // Calling an empty std::function throws, so an unset callback makes the request a no-op.
    if (keyWindow)
        keyWindow(root);
}

void ToolFormsQt::editDbReference(cadapi::CadRoot& root)
{
    if (dbRefEditWindow)
        dbRefEditWindow(root);
}

void ToolFormsQt::viewDbReference(cadapi::CadRoot& root, const std::string& first, const std::string& second)
{
    if (dbRefViewWindow)
        dbRefViewWindow(root, first, second);
}

ToolFormsQt& installToolForms()
{
    // Made once and never destroyed: its windows may outlive the controls.
    static ToolFormsQt* forms = new ToolFormsQt;
    // Runs on each call and registers the same object again.
    cadfiles::setToolForms(forms);
    return *forms;
}

} // namespace cadfilesforms
