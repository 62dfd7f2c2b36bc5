#pragma once

// The windows of the database reference as the engine sees them: the
// drawing control installs the real windows; without them nothing is shown.

#include <string>

namespace cadapi {
class CadRoot;
}

namespace caddbref {

class DbRefForms
{
public:
    virtual ~DbRefForms() = default;
    // The modeless window that sets up new figures ("MakeDBFile").
    virtual void showReferenceDialog(cadapi::CadRoot& root) {}
    // Closes it for good (the engine root is torn down).
    virtual void terminateReferenceDialog() {}
    // The edit window of the marked figures; modal.
    virtual long showEditDialog(cadapi::CadRoot& root) { return 0; }
    // The window that picks the records the figures show; modal.
    virtual long showViewDialog(cadapi::CadRoot& root, const std::string& folder, const std::string& file)
    {
        return 0;
    }
};

DbRefForms& dbRefForms();
void setDbRefForms(DbRefForms* forms);

} // namespace caddbref
