// The built-in sketch editor behind the launcher, and the program's colour
// palette behind the menu control's colour buttons.

#include "sketch/editor/frmEditMamezu.h"

#include "menubar/UCMENUBOX.h"
#include "palette/FrmColor2.h"
#include "sketch/SketchServices.h"

namespace sketch {

void installSketchEditor()
{
    sketchEditor().setBuiltInEditor([](QWidget* owner, const std::string& filePath) {
        // A new window for each opening: released controls are never reused.
        frmEditMamezu window(owner);
        std::string path = filePath;
        window.gfShowForm(owner, path);
    });
    menubar::setColourPicker([](const std::string& title, bool transparent, long& colour) {
        cadpalette::FrmColor2 palette;
        return palette.gfShowForm(title, transparent, colour);
    });
}

} // namespace sketch
