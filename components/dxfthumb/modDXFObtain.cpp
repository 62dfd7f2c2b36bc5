/*
 * Reads a DXF file as pairs of lines, a group code and its value, and draws it into a picture.
 * gsViewDXFFile owns the state that one read shares, and gfReadDXFSections passes it to the reader
 * of the section whose keyword it meets. A section reader such as the TABLES one pulls pairs with
 * gfReadSectionPair until ENDSEC and stores them with gsSetGroupValue. Errors thrown on the way
 * end the read and become the result's status.
 */
#include "dxfthumb/modDXFObtain.h"

#include <new>

#include "dxf/DxfFile.h"
#include "dxf/LineType.h"
#include "dxf/Value.h"
#include "dxfthumb/modDXFBlock.h"
#include "dxfthumb/modDXFEntities.h"
#include "dxfthumb/modDXFHead.h"
#include "dxfthumb/modDXFTable.h"
#include "vb/Error.h"

using namespace modDXFMain;

namespace modDXFObtain {

namespace {
const std::string MsgOpen = "ＤＸＦファイルが開けません。処理を中断します。";
const std::string MsgRead = "ＤＸＦファイル読み込み時にエラーが発生しました。処理を中断します。";
const std::string MsgClose = "ＤＸＦファイルを閉じれません。";
} // namespace

ViewResult gsViewDXFFile(const std::string& path, dxfthumb::DxfPicture& picture)
{
    DxfReadState state;
    state.picture = &picture;
    gsResetExtents(state.extents);
    state.blocks.blocks.clear();

    ViewResult result;
    const long openStatus = dxf::gfDXFFileOpen(path, state.fileNo);
    if (openStatus != 0) {
        gsShowMessage(MsgOpen, "DXF OPEN", MessageIcon::Error);
        result.status = openStatus;
        return result;
    }
    result.opened = true;
    dxf::FileGuard file(state.fileNo);

    try {
        gfReadDXFSections(state);
    } catch (const vb::Error& e) {
        result.status = e.number();
    } catch (const std::bad_alloc&) {
        result.status = vb::ErrOutOfMemory;
    }
    // Fitted also after an error, so that the part of a damaged file that was
    // read can be shown.
    gsFitDrawingScale(picture, state.extents);

    // Closed by hand, not left to the guard, because the outcome is needed for the message; a
    // failed close leaves the status as it was.
    if (file.close() != 0)
        gsShowMessage(MsgClose, "DXF CLOSE", MessageIcon::Exclamation);
    return result;
}

long gfReadDXFSections(DxfReadState& state)
{
    while (!dxf::gfDXFFileEOF(state.fileNo)) {
        const dxf::Pair pair = dxf::gfDXFReadPair(state.fileNo);
        if (pair.failed()) {
            // The caller drops this -1, so a file cut off between sections shows the message but
            // still reports status 0.
            gsShowMessage(MsgRead, "DXF CLOSE", MessageIcon::Exclamation);
            return -1;
        }
        gsClearGroupRecord(state.record);
        // The value alone decides, whatever the group code.
        const std::string& v = pair.value;
        if (v == "HEADER")
            modDXFHead::gfReadHeaderSection(state);
        else if (v == "TABLES")
            modDXFTable::gfReadTablesSection(state);
        else if (v == "BLOCKS")
            modDXFBlock::gfReadBlocksSection(state);
        else if (v == "ENTITIES")
            modDXFEntities::gfReadEntitiesSection(state);
    }
    return 0;
}

bool gfReadSectionPair(DxfReadState& state, std::int32_t& code, std::string& value)
{
    std::string codeLine = dxf::gfDXFReadLine(state.fileNo);
    value = dxf::gfDXFReadLine(state.fileNo);
    // ENDSEC is tested before the code is converted, so it ends the section even under a malformed
    // code line. A failed read falls through to the throw below, which stops the section loops at
    // the end of a cut-off file.
    if (codeLine != dxf::LoadingErr && value != dxf::LoadingErr && value == "ENDSEC")
        return false;
    const auto c = dxf::toGroupCode(codeLine);
    if (!c)
        throw vb::Error(vb::ErrTypeMismatch, "dxfPeek", "Type mismatch");
    code = *c;
    return true;
}

// Order matters: an x group appends a point with y 0, and a y group overwrites the y of the newest
// point. So 10=5, 20=7, 11=2, 21=3 gives (5,7) and (2,3), and a y before any x is dropped.
void gsSetGroupValue(std::int32_t code, const std::string& value, DxfGroupRecord& r)
{
    if (code >= 10 && code <= 18) {
        r.addPoint(dxf::toDouble(value).value_or(0), 0);
    } else if (code >= 20 && code <= 28) {
        if (r.pointCount >= 1)
            if (const auto v = dxf::toDouble(value))
                r.y.back() = *v;
    } else if (code >= 40 && code <= 48) {
        if (const auto v = dxf::toDouble(value))
            r.real40[static_cast<std::size_t>(code - 40)] = *v;
    } else if (code >= 50 && code <= 58) {
        if (const auto v = dxf::toDouble(value))
            r.real50[static_cast<std::size_t>(code - 50)] = *v;
    } else if (code >= 70 && code <= 78) {
        if (const auto v = dxf::toInt16(value))
            r.int70[static_cast<std::size_t>(code - 70)] = *v;
    } else {
        switch (code) {
        case 0:
            // VERTEX keeps the type already set, so vertex points gather in the record of their
            // POLYLINE.
            if (value != "VERTEX")
                r.entityType = value;
            break;
        case 9: r.entityType = value; break;
        case 1: r.text = value; break;
        case 2: r.name = value; break;
        case 6: r.penStyle = gfLineTypeToPenStyle(value); break;
        default: break; // read and not used
        }
    }
}

std::int16_t gfLineTypeToPenStyle(std::string_view lineType)
{
    return static_cast<std::int16_t>(dxf::gfGetDXFLineType(lineType));
}

} // namespace modDXFObtain
