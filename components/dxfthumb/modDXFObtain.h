#pragma once

// Entry of the thumbnail DXF reader: the top-level loop over the file's
// sections, the group dispatch into the working record and the line-type
// table.

#include <cstdint>
#include <string>
#include <string_view>

#include "dxfthumb/DxfPicture.h"
#include "dxfthumb/modDXFMain.h"

namespace modDXFObtain {

struct ViewResult
{
    long status = 0;     // 0, or the run-time error number that ended the read
    bool opened = false; // the file was opened, so the picture's scale was fitted
};

// Reads the file and draws it into the picture, then fits the picture's scale
// to what was drawn. Never throws: a malformed file draws what could be read
// and reports the error number.
ViewResult gsViewDXFFile(const std::string& path, dxfthumb::DxfPicture& picture);

// 0, or -1 after the read-error message.
long gfReadDXFSections(modDXFMain::DxfReadState& state);

void gsSetGroupValue(std::int32_t code, const std::string& value,
                     modDXFMain::DxfGroupRecord& record);

std::int16_t gfLineTypeToPenStyle(std::string_view lineType);

// Reads the next pair of a section. False at the section's ENDSEC; a code line
// that is no number (a failed read included) is a type-mismatch error.
bool gfReadSectionPair(modDXFMain::DxfReadState& state, std::int32_t& code, std::string& value);

} // namespace modDXFObtain
