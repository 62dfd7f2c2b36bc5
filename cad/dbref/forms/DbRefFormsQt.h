/*
 * Declares the adapter that turns the engine's calls into reference windows, and the function that
 * registers it.
 */
#pragma once

// The reference windows behind the engine's DbRefForms.

#include "dbref/DbRefForms.h"

namespace caddbrefforms {

class DbRefFormsQt : public caddbref::DbRefForms
{
public:
    void showReferenceDialog(cadapi::CadRoot& root) override;
    void terminateReferenceDialog() override;
    long showEditDialog(cadapi::CadRoot& root) override;
    long showViewDialog(cadapi::CadRoot& root, const std::string& folder, const std::string& file) override;
};

// Further calls register the same object again.
void installDbRefForms();

} // namespace caddbrefforms
