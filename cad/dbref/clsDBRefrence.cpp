/*
 * Turns command words into stored settings and a dragged box into database-reference figures.
 * gfSendCommand picks a branch by the number of words, reads the arguments and passes them to this
 * object, the chart or the link table. gsMakeFigures later reads those settings, divides the box
 * when the set type asks for a grid, and hands each figure to the figure maker with its keys. The
 * link table takes its key from this object, so table, field, management and item number have to
 * be set before the format words. A root must be set before figures can be made.
 */
#include "dbref/clsDBRefrence.h"

#include "api/CadRoot.h"
#include "api/Input.h"
#include "dbref/DbRefForms.h"
#include "engine/clsMakeFigure.h"
#include "output/clsOutput.h"
#include "store/clsDataBase.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <algorithm>

namespace caddbref {

namespace {

// Serves until other forms are set, and again after setDbRefForms(nullptr), so callers of
// dbRefForms need no null check. g_forms is not owned: whoever sets it must keep the object alive
// or set null before it goes.
DbRefForms g_noForms;
DbRefForms* g_forms = nullptr;

[[noreturn]] void subscript(const char* source) { throw vb::Error(9, source, "Subscript out of range"); }

// Leading-number reading of a word's argument ("&H" accepted), rounded
// halves to even into the target's width; a value that does not fit raises
// the overflow error.
std::int16_t number16(const std::string& text) { return vb::CInt(vb::Variant(vb::Val(text))); }
std::int32_t number32(const std::string& text) { return vb::CLng(vb::Variant(vb::Val(text))); }
// Nothing is rounded here, so window coordinates and range values keep their fractions. Text
// without a leading number reads as 0.
double real(const std::string& text) { return vb::Val(text); }

} // namespace

DbRefForms& dbRefForms() { return g_forms ? *g_forms : g_noForms; }
void setDbRefForms(DbRefForms* forms) { g_forms = forms; }

// The table keeps this pointer and asks for the names and numbers at each lookup, so it follows
// later changes without being told.
clsDBRefrence::clsDBRefrence() { m_linkTable.setClsParent(this); }

// If the object has already been ended, this second pass finds m_root null and leaves the
// reference window alone.
clsDBRefrence::~clsDBRefrence() { gsClass_Terminate(); }

void clsDBRefrence::setClsRoot(cadapi::CadRoot* root)
{
    m_root = root;
    m_graph.setClsRoot(root);
    // The output dispatcher reads and draws every database-reference figure
    // through this object.
    if (root)
        if (auto* out = dynamic_cast<cadoutput::clsOutput*>(root->clsOutput()))
            out->setDbReference(this);
}

void clsDBRefrence::gsClass_Terminate()
{
    // The root ends the output object (an earlier slot) before this one, so
    // it is not reached here. The reference window closes with the engine.
    if (m_root)
        dbRefForms().terminateReferenceDialog();
    m_graph.gsClass_Terminate();
    // With no parent the table falls back to an empty key instead of reading an object that is
    // ending. The root is cleared after the window has been closed, because that step depends on
    // it.
    m_linkTable.setClsParent(nullptr);
    m_root = nullptr;
    m_cnMD.reset(), m_cnDD.reset(), m_cnUD.reset(), m_current.reset();
}

std::int32_t clsDBRefrence::lngMakeLayer(short index) const
{
    // Tested before the cast, since a negative index would become a huge unsigned one.
    if (index < 0 || index > 9)
        subscript("clsDBRefrence");
    return m_lngMakeLayer[static_cast<std::size_t>(index)];
}

void clsDBRefrence::setLngMakeLayer(short index, std::int32_t v)
{
    if (index < 0 || index > 9)
        subscript("clsDBRefrence");
    m_lngMakeLayer[static_cast<std::size_t>(index)] = v;
}

void clsDBRefrence::setIntDiffMode(std::int32_t v)
{
    // The test comes before the cast to 16 bits: 40000 raises the error, where a bare cast would
    // store -25536.
    if (v < -32768 || v > 32767)
        throw vb::Error(6, "clsDBRefrence", "Overflow");
    m_intDiffMode = static_cast<std::int16_t>(v);
}

std::int32_t clsDBRefrence::lngDiffColor(short index) const
{
    if (index < 0 || index > 4)
        subscript("clsDBRefrence");
    return m_lngDiffColor[static_cast<std::size_t>(index)];
}

void clsDBRefrence::setLngDiffColor(short index, std::int32_t v)
{
    if (index < 0 || index > 4)
        subscript("clsDBRefrence");
    m_lngDiffColor[static_cast<std::size_t>(index)] = v;
}

void clsDBRefrence::DBConnection(modDBIO::ConnectionPtr AdoCnMD, modDBIO::ConnectionPtr AdoCnDD,
                                 modDBIO::ConnectionPtr AdoCnUD)
{
    m_cnMD = std::move(AdoCnMD);
    m_cnDD = std::move(AdoCnDD);
    m_cnUD = std::move(AdoCnUD);
}

std::int32_t clsDBRefrence::gfSetManeConvTable(std::int32_t count, const std::vector<std::int32_t>& table)
{
    // A count below 1 leaves the former table in place.
    if (count < 1)
        return -1;
    m_maneConv.assign(static_cast<std::size_t>(count) + 1, 0);
    for (std::int32_t i = 0; i <= count; ++i) {
        // Slot 0 is copied too, so a count of 3 needs four entries. With a shorter list the error
        // comes after the old table has been replaced, and the entries copied up to then stay.
        if (static_cast<std::size_t>(i) >= table.size())
            subscript("clsDBRefrence");
        m_maneConv[static_cast<std::size_t>(i)] = table[static_cast<std::size_t>(i)];
    }
    return 0;
}

std::int32_t clsDBRefrence::gfSetTotalTable(std::int32_t count, const std::vector<std::int32_t>& mane,
                                            const std::vector<std::int32_t>& item)
{
    if (count < 1)
        return -1;
    // Entry n pairs mane[n] with item[n], so both lists must hold count + 1 entries; the shorter
    // one decides where the error is raised.
    m_total.assign(static_cast<std::size_t>(count) + 1, {0, 0});
    for (std::int32_t i = 0; i <= count; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (u >= mane.size() || u >= item.size())
            subscript("clsDBRefrence");
        m_total[u] = {mane[u], item[u]};
    }
    return 0;
}

std::int32_t clsDBRefrence::maneConvAt(std::int32_t p) const
{
    // Positions count from 1. Position 0 answers 0 even when slot 0 holds something else, and so
    // does every position while no table has been set.
    if (p < 1 || static_cast<std::size_t>(p) >= m_maneConv.size())
        return 0;
    return m_maneConv[static_cast<std::size_t>(p)];
}

void clsDBRefrence::PageControl(std::int32_t first, std::int32_t second)
{
    m_firstKeyOffset = first;
    m_secondKeyOffset = second;
}

// ---- command words ----

long clsDBRefrence::gfSendCommand(short intCount, std::vector<std::string>& strKey)
{
    // A missing argument raises the subscript error instead of answering -1, so intCount must not
    // exceed the number of words in strKey. An empty strKey already fails on the word itself.
    const auto arg = [&](std::size_t i) -> const std::string& {
        if (i >= strKey.size())
            subscript("clsDBRefrence");
        return strKey[i];
    };
    const std::string& w = arg(0);
    // intCount includes the word, so a word is known only with its own number of arguments:
    // DbRefSetFont sent with a count of 7 instead of 8 answers -1. An answer of 0 means the word
    // was taken.
    switch (intCount) {
    case 1:
        if (w == "DbRefInitFormat") {
            m_linkTable.gsLinkFieldinit();
            return 0;
        }
        if (w == "DbRefDebugPrintLinkTable") {
            m_linkTable.gsPrintLinkTable();
            return 0;
        }
        return -1;
    case 2: {
        const std::string& a = arg(1);
        if (w == "DbRefSetPathName") m_PathName = a;
        else if (w == "DbRefSetFileName") m_FileName = a;
        else if (w == "DbRefSetTableName") m_TableName = a;
        else if (w == "DbRefSetFieldName") m_FieldName = a;
        else if (w == "DbRefSetEnterpriseNo") m_lngEnterpriseNo = number32(a);
        else if (w == "DbRefSetConstructionNo") m_lngConstructionNo = number32(a);
        else if (w == "DbRefSetPresenNo") m_lngPresentationNo = number32(a);
        else if (w == "DbRefSetStyle") m_lngStyleID = number32(a);
        else if (w == "DbRefSetAccessType") m_lngAcsType = number32(a);
        else if (w == "DbRefSetManagementNo") m_lngManagementNo = number32(a);
        else if (w == "DbRefSetItemNo") m_lngItemNo = number32(a);
        else if (w == "DbRefSetPageNo") m_lngPageNo = number32(a);
        else if (w == "DbRefSetDiffMode") setIntDiffMode(number32(a));
        else if (w == "DbRefSetSketchZoom") {
            // 0, a negative number and text without a leading number all give 100, so the stored
            // zoom is at least 1.
            const std::int16_t z = number16(a);
            m_sketchZoom = z < 1 ? 100 : z;
        } else if (w == "GraphSetGraphType") m_graph.setGraphType(number16(a));
        else if (w == "GraphSetXAxisStyle") m_graph.setX_AxisStyle(number16(a));
        else if (w == "GraphSetYAxisStyle") m_graph.setY_AxisStyle(number16(a));
        else if (w == "GraphSetZAxisStyle") m_graph.setZ_AxisStyle(number16(a));
        else if (w == "GraphSetXAxisZeroCenter") m_graph.setBlnX_AxisZeroCenter(real(a) != 0);
        else if (w == "GraphSetSquaresColor") m_graph.setSquaresColor(number32(a));
        // 0 shows the squares.
        else if (w == "GraphSetSquaresVisible") m_graph.setSquaresVisible(real(a) == 0);
        else if (w == "GraphSetNotePos") m_graph.setNotePos(number32(a));
        else if (w == "GraphSetNoteBack") m_graph.setNoteBack(number32(a));
        else if (w == "GraphSetNoteValue") m_graph.setNoteValue(number32(a));
        else if (w == "GraphSetBarWidth") m_graph.setLngBarWith(number32(a));
        else if (w == "GraphSetBarColor") m_graph.setLngBarColor(number32(a));
        else if (w == "GraphSetBarBananaColor") m_graph.setLngBananaColor(number32(a));
        else if (w == "GraphSetBarBananaWidth") m_graph.setIntBananaWidth(number32(a));
        else if (w == "GraphSetBarBananaStyle") m_graph.setIntBananaStyle(number32(a));
        else if (w == "GraphSetBarBananaMark") m_graph.setIntBananaMark(number32(a));
        else return -1;
        return 0;
    }
    case 3: {
        if (w == "DbRefSetPageControl") {
            PageControl(number32(arg(1)), number32(arg(2)));
            return 0;
        }
        // The index is read before the word is matched.
        const std::int16_t index = number16(arg(1));
        const std::string& v = arg(2);
        if (w == "DbRefSetDiffColor") {
            // The colour array also has a slot 0, but this word reaches only 1 to 4.
            if (index < 1 || index > 4)
                return -1;
            setLngDiffColor(index, number32(v));
            return 0;
        }
        // These words are accepted without effect, so the sender gets 0 and not the answer for an
        // unknown word. Their index has been converted all the same, and one beyond 16 bits raises
        // the overflow error.
        if (w == "GraphsETXPoly" || w == "GraphSetYPoly" || w == "GraphSetXDistribution" ||
            w == "GraphSetYDistribution" || w == "GraphSetCircle")
            return 0;
        // Sorting the words out first means the last else below can stand only for
        // GraphSetRangeLineRate. A new range word has to be added here and in that chain.
        const bool range = w == "GraphSetRangeLineVisible" || w == "GraphSetRangeLineColor" ||
                           w == "GraphSetRangeLineWidth" || w == "GraphSetRangeLineStyle" ||
                           w == "GraphSetRangeMarkStyle" || w == "GraphSetRangeLineValue" ||
                           w == "GraphSetRangeLineRate";
        if (!range)
            return -1;
        if (index < 1 || index > 13)
            return -1;
        // Only the exact text True shows the line; true, 1 or -1 hide it.
        if (w == "GraphSetRangeLineVisible") m_graph.setRangeVisible(index, v == "True");
        else if (w == "GraphSetRangeLineColor") m_graph.setRangeLineColor(index, number32(v));
        else if (w == "GraphSetRangeLineWidth") m_graph.setRangeLineWidth(index, number16(v));
        else if (w == "GraphSetRangeLineStyle") m_graph.setRangeLineStyle(index, number16(v));
        else if (w == "GraphSetRangeMarkStyle") m_graph.setRangeMarkStyle(index, number16(v));
        else if (w == "GraphSetRangeLineValue") m_graph.setRangeValue(index, real(v));
        else m_graph.setRangeRate(index, number16(v));
        return 0;
    }
    case 4:
        // In this branch the numbers are converted before the setter is entered, so an overflow
        // adds no record and changes none. The format lands in the record of the names and numbers
        // set at that moment.
        if (w == "DbRefSetLine")
            m_linkTable.gsSetFontBackLineFormat(number32(arg(1)), number16(arg(2)), number16(arg(3)));
        else if (w == "DbRefSetPaint")
            m_linkTable.gsSetFontBackPaintFormat(number32(arg(1)), number32(arg(2)), number16(arg(3)));
        else if (w == "GraphSetLine")
            m_linkTable.gsSetGraphLineFormat(number32(arg(1)), number16(arg(2)), number16(arg(3)));
        else if (w == "GraphSetMaker")
            m_linkTable.gsSetGraphMarkFormat(number32(arg(1)), number16(arg(2)), number16(arg(3)));
        else if (w == "GraphSetPaint")
            m_linkTable.gsSetGraphPaintFormat(number32(arg(1)), number32(arg(2)), number16(arg(3)));
        else
            return -1;
        return 0;
    case 5:
        if (w == "GraphSetWindow") {
            m_graph.gsSetGraphWindow(real(arg(1)), real(arg(2)), real(arg(3)), real(arg(4)));
            return 0;
        }
        return w == "GraphSetCutArea" ? 0 : -1;
    case 8:
        if (w == "DbRefSetFont") {
            m_linkTable.gsSetFontFormat(arg(1), number32(arg(2)), number16(arg(3)), number16(arg(4)),
                                        number16(arg(5)), number16(arg(6)), number16(arg(7)));
            return 0;
        }
        return -1;
    default:
        return -1;
    }
}

// ---- making figures ----

void clsDBRefrence::gsShowReferenceDialog()
{
    if (m_root)
        dbRefForms().showReferenceDialog(*m_root);
}

clsDBRefrence::CellAddress clsDBRefrence::cellAddress(std::int64_t j) const
{
    // Only the two item-and-row accesses count their cells along a key; the
    // others number the cells themselves.
    if (m_RefType != 1 && m_RefType != 5)
        return {std::to_string(j), "0"};
    // The cell number moves along one key while the other stays fixed. With m_RowStart 5 and
    // m_ClmStart 2, cell 3 gives column 8 and row 2 for matrix type 1, and column 2 and row 8 for
    // any other type.
    if (m_intMatrixType == 1)
        return {std::to_string(j + m_RowStart), std::to_string(m_ClmStart)};
    return {std::to_string(m_ClmStart), std::to_string(j + m_RowStart)};
}

bool clsDBRefrence::gsMakeFigures(double x1, double y1, double x2, double y2)
{
    // A box that is a single point makes nothing; one that is flat in just one direction still
    // goes on.
    if (!m_root || m_FileName.empty() || (x1 == x2 && y1 == y2))
        return false;
    cadstore::clsDataBase* db = m_root->clsDataBase();
    if (!db)
        return false;
    // Sorted so that the box may be dragged from any corner; the cell positions below rely on left
    // and bottom being the smaller values.
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double bottom = std::min(y1, y2), top = std::max(y1, y2);
    short kind = -1, layerEntry = 4;
    // Grid cells and charts are outlined in black, a single figure (an
    // item's decoration) in white; none is filled.
    long lineColor = 0x000000;
    // The set types from 101 match those from 1 in layout and layer, but the stored kinds follow
    // no formula: 1 gives 0 and 101 gives 3, while 4 gives 8 and 104 gives 6. The kind becomes
    // part of each stored figure, so these numbers must stay as they are. Another set type makes
    // nothing.
    switch (m_intSetType) {
    case 1: kind = 0; break;
    case 4: kind = 8; break;
    case 101: kind = 3; break;
    case 104: kind = 6; break;
    case 2: kind = 1, layerEntry = 1, lineColor = 0xFFFFFF; break;
    case 5: kind = 9, layerEntry = 1, lineColor = 0xFFFFFF; break;
    case 102: kind = 4, layerEntry = 1, lineColor = 0xFFFFFF; break;
    case 105: kind = 7, layerEntry = 1, lineColor = 0xFFFFFF; break;
    case 3: kind = 2, layerEntry = 5; break;
    case 103: kind = 5, layerEntry = 5; break;
    default: return false;
    }
    // Every figure is stored by the figure maker, as any figure the user makes.
    auto* maker = dynamic_cast<cadengine::clsMakeFigure*>(m_root->commandOwner(cadapi::SlotMakeFigure));
    // Tested before the line and fill attributes are touched, so every answer of false leaves them
    // as they were.
    if (!maker)
        return false;
    db->gsSetLineAttribute(lineColor, 0, 1.0F);
    db->gsSetFillAttribute(0xFFFFFF, -1, 0);
    // Called before each stored figure, in a grid once per cell, so that the layer, level 0 and
    // place 1 are set anew each time.
    const auto onLayer = [&] {
        long layer = m_lngMakeLayer[static_cast<std::size_t>(layerEntry)], level = 0, place = 1;
        db->gsSetLayerAttribute(layer, level, place);
    };
    const auto store = [&](const std::string& ref, const std::string& first, const std::string& second, double l,
                           double b, double r, double t) {
        // The corners go round the box: bottom left, bottom right, top right, top left.
        maker->gsSetDBFile(m_FileName, m_TableName, m_FieldName, ref, first, second, l, b, r, b, r, t, l, t);
    };
    const std::string type = std::to_string(kind) + "," + std::to_string(m_RefType);
    if (kind == 2 || kind == 5) {
        onLayer();
        // A chart is one figure that carries its ranges as keys: columns 1 to 4 and rows 2 to 6
        // give the keys "1,4" and "2,6". The end settings are true ends here, not counts.
        store(type + "," + std::to_string(m_intGraphType), std::to_string(m_ClmStart) + "," + std::to_string(m_ClmEnd),
              std::to_string(m_RowStart) + "," + std::to_string(m_RowEnd), left, bottom, right, top);
    } else if (kind == 1 || kind == 9 || kind == 4 || kind == 7) {
        onLayer();
        // A single figure takes the start column and row as they stand, without going through
        // cellAddress.
        store(type, std::to_string(m_ClmStart), std::to_string(m_RowStart), left, bottom, right, top);
    } else {
        // In a grid the end settings serve as counts. Anything below 1 counts as 1, which keeps
        // the divisions below away from zero and makes at least one cell. 64 bits keep i * r + k
        // from overflowing when both counts are large.
        const std::int64_t c = std::max<std::int32_t>(1, m_ClmEnd), r = std::max<std::int32_t>(1, m_RowEnd);
        const bool across = m_intMakeDir == 1;
        // Across (横), the columns count divides the height and the rows
        // count the width, so the outer count runs up the box from its
        // bottom; down (縦), the outer count runs across and the inner one
        // down from the top.
        const double w = (right - left) / double(across ? r : c), h = (top - bottom) / double(across ? c : r);
        const std::string ref = type + "," + std::to_string(m_lngZoom) + "," + std::to_string(m_intArrange);
        for (std::int64_t i = 0; i < c; ++i)
            for (std::int64_t k = 0; k < r; ++k) {
                // With c = 2, r = 3 and a box 60 wide and 30 high, i = 1 and k = 0 is cell 3.
                // Across, cells are 20 by 15 and this one starts at left + 0, bottom + 15; down,
                // they are 30 by 10 and it starts at left + 30, bottom + 20.
                const CellAddress a = cellAddress(i * r + k);
                const double l = across ? left + w * double(k) : left + w * double(i);
                const double b = across ? bottom + h * double(i) : bottom + h * double(r - k - 1);
                onLayer();
                store(ref, a.column, a.row, l, b, l + w, b + h);
            }
    }
    cadapi::Atribute* a = m_root->clsAtribute();
    // The field name is put into the attributes before the EditKey word goes out. The word is sent
    // even when there is no attribute object.
    if (a)
        a->setFigureKey(m_FieldName);
    std::vector<std::string> words{"EditKey"};
    m_root->gfSendCommandPlural(1, words);
    // The next figure the user makes takes the current attributes again.
    if (a) {
        // Without this, later figures would keep the black or white line and the fill set above
        // for the database references.
        db->gsSetLineAttribute(a->LineColor(), a->lineStyle(), static_cast<float>(a->LineWidth()));
        db->gsSetFillAttribute(a->PaintForeColor(), a->PaintBackColor(), a->PaintStyle());
    }
    return true;
}

} // namespace caddbref
