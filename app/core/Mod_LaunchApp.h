#pragma once

// Editing of sketch files: in the built-in sketch editor, or in the external
// CAD program of the options. External programs are started by this module
// and held by their own handles in one table; when the user comes back to
// the program, files of programs that have ended are stored back, and
// programs still running are ended only after the user agrees.

#include <string>

class QWidget;

namespace Mod_LaunchApp {

// What this module needs of the sketch editor and its sketch store.
class ISketchEditor
{
public:
    virtual ~ISketchEditor() = default;
    // Opens the editor modally on the file.
    virtual void gfShowForm(QWidget* owner, const std::string& filePath) = 0;
    // Stores the file back into its owner record when it is newer than its
    // registration; with deleteRow the registration is removed too.
    virtual long gfUpdateMamezuFromFile(const std::string& filePath, bool deleteRow) = 0;
};

void setSketchEditor(ISketchEditor* editor);

constexpr int kMaxLaunchedApps = 128;

// Always 0. The calling form is not used: the main window owns the editor
// and the started program.
long gfEditDrawingFile(QWidget* callingForm, const std::string& filePath);

// Ends the programs of the table (asking first for each one still running)
// and removes the activation hook. Called when the main window unloads, the
// sheet changes and the job closes.
void gsCloseLaunchedApps();

// The live entries of the table.
int launchedCount();
// Whether the activation hook is on the main window.
bool hookInstalled();

// The reactions to the user coming back, as the hook calls them (public for
// tests): the main window became active / the application became active.
void onMainWindowActivated();
void onApplicationActivated();

} // namespace Mod_LaunchApp
