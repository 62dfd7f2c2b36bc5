/*
 * Declares one object that joins three jobs: taking settings, making figures from them, and
 * reading and drawing those figures later. Settings arrive through the plain setters or through
 * gfSendCommand, and both write the same members. gsMakeFigures uses the making settings at the
 * moment of the call, while the link table reads table, field, management and item number back
 * through this object whenever a format is set or looked up. A change to one setting can therefore
 * affect making, formats and drawing together. The root is set through setClsRoot and let go in
 * gsClass_Terminate, and methods that need it must allow for null.
 */
#pragma once

// The database-reference object of the drawing engine. It keeps the settings
// new database-reference figures are made with, the record context every
// drawn figure is read against, and the reference databases' folder and
// connections; it answers the "DbRef" and "Graph" words and reads and draws
// values, titles, pictures and charts afresh at every draw. It owns the
// output-format table and the chart.

#include "api/DbReference.h"
#include "api/EngineObject.h"
#include "dbref/clsDBLinkTable.h"
#include "dbref/clsGraph.h"
#include "dbref/modDBIO.h"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace cadapi {
class CadRoot;
}
namespace cadstore {
class clsDataBase;
}

namespace caddbref {

// The link table holds a pointer back to this object, so the object must stay at one address: the
// table inside a copy would go on reading the original's names and numbers.
class clsDBRefrence : public cadapi::EngineObject, public cadapi::CommandOwner, public cadapi::DbReference
{
public:
    clsDBRefrence();
    ~clsDBRefrence() override;

    // Engine object.
    void setClsRoot(cadapi::CadRoot* root) override;
    // May run more than once, as the destructor calls it again. After the first run root() answers
    // null and the connections are released.
    void gsClass_Terminate() override;
    cadapi::CadRoot* root() const { return m_root; }

    // Command words ("DbRef..." and "Graph...").
    long gfSendCommand(short intCount, std::vector<std::string>& strKey) override;
    // Answers an empty name for every word.
    std::string gfGetCommandName(const std::string&) override { return {}; }

    // Making settings.
    short intDispType() const override { return m_intDispType; }
    void setIntDispType(short v) { m_intDispType = v; }
    short intSetType() const { return m_intSetType; }
    // Takes any value unchecked. gsMakeFigures knows 1 to 5 and 101 to 105 and answers false for
    // the rest.
    void setIntSetType(short v) { m_intSetType = v; }
    short intGraphType() const { return m_intGraphType; }
    // Written into the reference text of a new chart figure. The GraphSetGraphType word does not
    // change it; that word sets the type held by m_graph.
    void setIntGraphType(short v) { m_intGraphType = v; }
    short RefType() const { return m_RefType; }
    // With 1 or 5 a grid's cells are addressed by counting from the start row and column; with any
    // other value each cell gets its own number and "0".
    void setRefType(short v) { m_RefType = v; }
    std::int32_t ClmStart() const { return m_ClmStart; }
    void setClmStart(std::int32_t v) { m_ClmStart = v; }
    std::int32_t ClmEnd() const { return m_ClmEnd; }
    // Its meaning depends on the set type: for a chart it is the last column of the range, for a
    // grid the number of outer steps, with anything below 1 taken as 1. Start 3 and end 4 is a
    // range of two columns in a chart but four steps in a grid.
    void setClmEnd(std::int32_t v) { m_ClmEnd = v; }
    std::int32_t RowStart() const { return m_RowStart; }
    void setRowStart(std::int32_t v) { m_RowStart = v; }
    std::int32_t RowEnd() const { return m_RowEnd; }
    // The counterpart for rows: the last row of a chart's range, or the number of inner steps in a
    // grid.
    void setRowEnd(std::int32_t v) { m_RowEnd = v; }
    short intMakeDir() const { return m_intMakeDir; }
    // 1 lays the inner cells of a grid from left to right and the outer steps upwards; any other
    // value runs the inner cells down from the top and the outer steps to the right.
    void setIntMakeDir(short v) { m_intMakeDir = v; }
    short intMatrixType() const { return m_intMatrixType; }
    // Matters only for access types 1 and 5: with 1 the running cell number goes into the column
    // key, otherwise into the row key.
    void setIntMatrixType(short v) { m_intMatrixType = v; }
    // Index 0..9; another index raises the subscript error.
    std::int32_t lngMakeLayer(short index) const;
    // gsMakeFigures takes entry 4 for grids, 1 for single figures and 5 for charts.
    void setLngMakeLayer(short index, std::int32_t v);
    bool blnMakeLine() const { return m_blnMakeLine; }
    void setBlnMakeLine(bool v) { m_blnMakeLine = v; }
    bool blnMakePaint() const { return m_blnMakePaint; }
    void setBlnMakePaint(bool v) { m_blnMakePaint = v; }
    std::int32_t lngZoom() const { return m_lngZoom; }
    // Goes into the reference text of grid figures only. It is separate from sketchZoom.
    void setLngZoom(std::int32_t v) { m_lngZoom = v; }
    short intArrange() const { return m_intArrange; }
    void setIntArrange(short v) { m_intArrange = v; }
    const std::string& PathName() const { return m_PathName; }
    void setPathName(const std::string& v) { m_PathName = v; }
    const std::string& FileName() const { return m_FileName; }
    // While this is empty, gsMakeFigures makes nothing.
    void setFileName(const std::string& v) { m_FileName = v; }
    const std::string& TableName() const { return m_TableName; }
    // Together with the field name this is also the link table's name key, so a change sends the
    // next format setters to another record.
    void setTableName(const std::string& v) { m_TableName = v; }
    const std::string& FieldName() const { return m_FieldName; }
    void setFieldName(const std::string& v) { m_FieldName = v; }

    // Record context.
    std::int32_t lngEnterpriseNo() const { return m_lngEnterpriseNo; }
    void setLngEnterpriseNo(std::int32_t v) { m_lngEnterpriseNo = v; }
    std::int32_t lngConstructionNo() const { return m_lngConstructionNo; }
    void setLngConstructionNo(std::int32_t v) { m_lngConstructionNo = v; }
    std::int32_t lngPresentationNo() const { return m_lngPresentationNo; }
    void setLngPresentationNo(std::int32_t v) { m_lngPresentationNo = v; }
    std::int32_t lngStyleID() const { return m_lngStyleID; }
    void setLngStyleID(std::int32_t v) { m_lngStyleID = v; }
    std::int32_t lngAcsType() const { return m_lngAcsType; }
    void setLngAcsType(std::int32_t v) { m_lngAcsType = v; }
    std::int32_t lngManagementNo() const { return m_lngManagementNo; }
    // Part of the link table's full key, like the item number: set both before setting or looking
    // up a chart series' format.
    void setLngManagementNo(std::int32_t v) { m_lngManagementNo = v; }
    std::int32_t lngItemNo() const { return m_lngItemNo; }
    void setLngItemNo(std::int32_t v) { m_lngItemNo = v; }
    std::int32_t lngPageNo() const { return m_lngPageNo; }
    void setLngPageNo(std::int32_t v) { m_lngPageNo = v; }
    // Stored in 16 bits: a value outside raises the overflow error.
    std::int32_t intDiffMode() const { return m_intDiffMode; }
    // Takes 32 bits so that the range test sees the whole value before it is narrowed.
    void setIntDiffMode(std::int32_t v);
    // Index 0..4; another index raises the subscript error.
    std::int32_t lngDiffColor(short index) const;
    void setLngDiffColor(short index, std::int32_t v);
    // At least 1 when set by the DbRefSetSketchZoom word, which turns anything lower into 100.
    short sketchZoom() const { return m_sketchZoom; }

    // Replaces all three connections at once, so a caller changing one must pass the other two
    // again.
    void DBConnection(modDBIO::ConnectionPtr AdoCnMD, modDBIO::ConnectionPtr AdoCnDD, modDBIO::ConnectionPtr AdoCnUD);
    // count + 1 entries from index 0; a count below 1 answers -1.
    std::int32_t gfSetManeConvTable(std::int32_t lngManeConvCount, const std::vector<std::int32_t>& lngManeConvTable);
    // The two lists run in parallel, and each needs lngTotalCount + 1 entries: a count of 2 reads
    // indexes 0, 1 and 2 from both.
    std::int32_t gfSetTotalTable(std::int32_t lngTotalCount, const std::vector<std::int32_t>& lngManeTable,
                                 const std::vector<std::int32_t>& lngItemTable);
    // Despite the parameter names, the values are kept as the first and second key offsets, and
    // each call replaces both.
    void PageControl(std::int32_t lngFirstKeyMax, std::int32_t lngSecondKeyMax);
    // Positions count from 1; one outside the table answers 0 and raises no error.
    std::int32_t maneConvAt(std::int32_t position) const;

    // Drawing (called by the output dispatcher for every figure).
    void gfReadDatabase(bool probe, const std::string& fileName, const std::string& tableName,
                        const std::string& fieldName, const std::vector<std::string>& refItems,
                        const std::string& firstKey, const std::string& secondKey, std::string& text, double x1,
                        double y1, double x3, double y3, double angle, long& code) override;
    // corners holds four points as eight numbers. An array parameter is only a pointer, so the
    // compiler does not check that the caller passes all eight.
    void gsFontBackDraw(const std::string& fileName, const std::string& tableName, const std::string& fieldName,
                        const std::vector<std::string>& refItems, const std::vector<std::string>& firstKeys,
                        const std::vector<std::string>& secondKeys, const double corners[8], double angle) override;
    long gfPlotGraph(const std::string& fileName, const std::string& tableName, const std::string& fieldName,
                     const std::vector<std::string>& refItems, const std::vector<std::string>& firstKeys,
                     const std::vector<std::string>& secondKeys, const double corners[8], double angle) override;
    // Forgetting the names lets a file that is still missing be named again during the new redraw.
    void gsBeginRedraw() override { m_missingNamed.clear(); }

    // "MakeDBFile" shows the reference window; a dragged box of
    // "MakeDBFileInput" makes the figures of the current settings.
    void gsShowReferenceDialog() override;
    // True means the figures were handed to the figure maker. False means nothing was stored: no
    // root, no file name, a box of a single point, an unknown set type, or no database or figure
    // maker.
    bool gsMakeFigures(double x1, double y1, double x2, double y2) override;
    // The column and row address a grid's cell number j is read with.
    struct CellAddress
    {
        std::string column, row;
    };
    // Depends on the access type, matrix type and start settings at the time of the call, so these
    // must not change while a grid is being made.
    CellAddress cellAddress(std::int64_t j) const;

    clsDBLinkTable& linkTable() { return m_linkTable; }
    clsGraph& graph() { return m_graph; }

    // Draws a part (the bytes of a parts file) into a box in place of the
    // built-in placing (gfDrawPartBytes). Answers false when the bytes are
    // no part.
    using PartsPainter = std::function<bool(const std::string& bytes, double x1, double y1, double x2, double y2,
                                            double angle, bool displayOnly)>;
    // Static, so a painter is set for the class as a whole and not for one object.
    static void setPartsPainter(PartsPainter painter);

    // Query texts and number formatting (exposed for their tables of cases).
    struct Keys
    {
        std::int32_t m = 0, i = 0, r = 0;
        long status = 0;
    };
    Keys mfResolveKeys(bool probe, short k, short a, std::int32_t F, std::int32_t S) const;
    std::string msBuildSelectSQL(short a, std::int32_t m, std::int32_t i, std::int32_t r,
                                 const std::string& table) const;
    static std::string mfFormatNumber(double value, short intDigits, short decDigits);
    bool mfCheckKeys() const;

private:
    struct Digits
    {
        // A Digits that nobody fills in stands for 6 integer and 3 decimal digits.
        short integer = 6, decimal = 3;
    };

    long mfReadDatabaseCore(bool probe, const std::string& fileName, const std::string& tableName,
                            const std::string& fieldName, const std::vector<std::string>& refItems,
                            const std::string& firstKey, const std::string& secondKey, std::string& text, double x1,
                            double y1, double x3, double y3, double angle);
    long mfOpenReferenceDB();
    void msCloseReferenceDB();
    // Hands out the stored connection by reference and sets the caller's pointer to a flag, so
    // what the caller writes through either changes the original.
    modDBIO::ConnectionPtr& connectionOf(const std::string& file, bool*& openedHere);
    modDBIO::ConnectionPtr openConnection(const std::string& file);
    void msNoteMissing(const std::string& file);
    Digits msGetDigits(std::int32_t m, std::int32_t i, const std::string& column);
    long mfReadFieldByType(ado::Field& field, bool read, short intDigits, short decDigits, std::string& text,
                           double x1, double y1, double x3, double y3, double angle);
    long mfDrawPictureField(ado::Field& field, double x1, double y1, double x3, double y3, double angle);
    void msSetTextFont();
    void msSetNumberColor(double v);

    // Charts.
    void mfSetSeriesFormat(std::int32_t m, std::int32_t i);
    bool mfGetItemName(std::int32_t m, std::int32_t i, bool withSymbol, std::string& name);
    void mfReadLimits(std::int32_t m, std::int32_t i);
    void mfReadAnswer(std::int32_t m);
    void msSetRateLine(short target, short source, bool centreValid, double centre, short decimals);
    void msReadRange(short index, ado::Recordset& rs, const char* column);
    void mfReadChartSeries(ado::Recordset& rs);
    void msSetNotes(short g, std::int32_t firstItem, std::int32_t L);
    short mfCountNotes(std::int32_t firstItem, std::int32_t L);

    // Not owned. Null before setClsRoot and after gsClass_Terminate.
    cadapi::CadRoot* m_root = nullptr;
    clsDBLinkTable m_linkTable;
    clsGraph m_graph;
    short m_intSetType = 0, m_intGraphType = 0;
    std::string m_PathName, m_FileName, m_TableName, m_FieldName;
    short m_RefType = 0;
    std::int32_t m_ClmStart = 0, m_RowStart = 0, m_ClmEnd = 0, m_RowEnd = 0;
    short m_intMakeDir = 0, m_intMatrixType = 0;
    std::int32_t m_lngZoom = 0;
    short m_intArrange = 0;
    // All ten entries start at 0, so figures go to layer 0 until a layer is set.
    std::array<std::int32_t, 10> m_lngMakeLayer{};
    short m_intDispType = 0;
    bool m_blnMakeLine = false, m_blnMakePaint = false;
    modDBIO::ConnectionPtr m_current;
    modDBIO::ConnectionPtr m_cnMD, m_cnDD, m_cnUD;
    bool m_openedMD = false, m_openedUD = false, m_openedDD = false;
    std::int32_t m_lngEnterpriseNo = 0, m_lngConstructionNo = 0, m_lngPresentationNo = 0, m_lngStyleID = 0;
    std::int32_t m_lngAcsType = 0, m_lngManagementNo = 0, m_lngItemNo = 0, m_lngPageNo = 0;
    std::int32_t m_firstKeyOffset = 0, m_secondKeyOffset = 0;
    // Empty until gfSetManeConvTable succeeds in taking a count of 1 or more; slot 0 is stored,
    // but maneConvAt does not give it out.
    std::vector<std::int32_t> m_maneConv;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_total;
    // Starts at -1, not 0, so a mode of 0 can be told from one that was never set.
    std::int16_t m_intDiffMode = -1;
    std::array<std::int32_t, 5> m_lngDiffColor{};
    short m_sketchZoom = 100;
    // Files the status text has named since the drawing was last redrawn.
    std::set<std::string> m_missingNamed;
};

} // namespace caddbref
