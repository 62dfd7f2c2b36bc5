/*
 * Lays out and runs a single-column grid that shows and edits one company record. The kRows table
 * drives the work: the constructor turns each entry into a header and a cell set-up,
 * mfInitComboCells then makes the list cells with their choices, showRow fills the cells from a
 * recordset, and cells reads them back as text. The constructor also connects the grid's events,
 * so that changed dates are checked, keys are handled and the input method follows the active row.
 */
#include "jobs/CompanyGrid.h"

#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "grid/Spread.h"
#include "grid/SpreadModel.h"
#include "jobs/JobsHost.h"
#include "vb/Conversions.h"

#include <set>

namespace {

struct RowSpec
{
    const char* header;
    const char* column; // nullptr: not filled from the row
    enum Kind { Hidden, Text, Digits, List, Date } kind;
    int limit;
    const char* first = nullptr;
    const char* second = nullptr;
};

// Entry r - 1 describes grid row r: 許可日付1 at index 14 is row 15. The date rows 15 and 22 and the
// rows in msSetImeByRow are written out as numbers further down, so moving an entry means changing
// those too.
const RowSpec kRows[22] = {
    {"請負者コード", nullptr, RowSpec::Hidden, 0},
    {"請負者商号", "請負者商号", RowSpec::Text, 28},
    {"請負者職名", "請負者職名", RowSpec::Text, 20},
    {"請負者氏名", "請負者氏名", RowSpec::Text, 20},
    {"請負者住所1", "請負者住所_1行目", RowSpec::Text, 40},
    {"請負者住所2", "請負者住所_2行目", RowSpec::Text, 24},
    {"請負者電話番号", "請負者電話番号", RowSpec::Digits, 13},
    {"請負者郵便番号", "請負者郵便番号", RowSpec::Digits, 8},
    {"建設業許可1", "建設業許可1", RowSpec::List, 0, "許可", "不許可"},
    {"県外営業所1", "県外営業所1", RowSpec::List, 0, "大臣", "知事"},
    {"特般区分1", "特般区分1", RowSpec::List, 0, "一般", "特定"},
    {"特般番号1", "特般番号1", RowSpec::Digits, 2},
    {"許可番号1", "許可番号1", RowSpec::Digits, 6},
    {"許可業種1", "許可業種1", RowSpec::Text, 32},
    {"許可日付1", "許可日付1", RowSpec::Date, 30},
    {"建設業許可2", "建設業許可2", RowSpec::List, 0, "許可", "不許可"},
    {"県外営業所2", "県外営業所2", RowSpec::List, 0, "大臣", "知事"},
    {"特般区分2", "特般区分2", RowSpec::List, 0, "一般", "特定"},
    {"特般番号2", "特般番号2", RowSpec::Digits, 2},
    {"許可番号2", "許可番号2", RowSpec::Digits, 6},
    {"許可業種2", "許可業種2", RowSpec::Text, 32},
    {"許可日付2", "許可日付2", RowSpec::Date, 30},
};

} // namespace

CompanyGrid::CompanyGrid(grid::Spread* spr, long rows) : QObject(spr), m_spr(spr)
{
    spr->setMaxCols(1);
    spr->setMaxRows(rows);
    spr->SetText(1, 0, "情　　　　　　報");
    spr->setColWidth(1, 40);
    for (long r = 1; r <= 22; ++r) {
        const RowSpec& spec = kRows[r - 1];
        spr->SetText(0, r, QString::fromUtf8(spec.header));
        spr->setCol(1);
        spr->setRow(r);
        switch (spec.kind) {
        case RowSpec::Hidden:
            spr->setRowHidden(true);
            break;
        case RowSpec::Text:
        case RowSpec::Date:
            spr->setCellType(grid::CellTypeEdit);
            spr->setTypeMaxEditLen(spec.limit);
            break;
        case RowSpec::Digits:
            spr->setCellType(grid::CellTypeEdit);
            spr->setTypeEditCharSet(grid::CharSetNumeric);
            spr->setTypeMaxEditLen(spec.limit);
            break;
        case RowSpec::List:
            break; // made by mfInitComboCells
        }
    }
    if (rows >= 24) {
        spr->SetText(0, 23, "請負者コード");
        spr->SetText(0, 24, "listIndex");
        for (long r : {23L, 24L}) {
            spr->setCol(1);
            spr->setRow(r);
            spr->setCellType(grid::CellTypeInteger);
            spr->setRowHidden(true);
        }
    }
    Mod_Spread::gsSetDateCells(*spr, [](long c, long r) { return c == 1 && (r == 15 || r == 22); });
    connect(spr, &grid::Spread::evChange, this, [this](long c, long r) { change(c, r); });
    connect(spr, &grid::Spread::evRightClick, this, [this](int, long, long, long x, long y) {
        JobsHost::showGridPopup(m_spr, static_cast<int>(x), static_cast<int>(y));
    });
    connect(spr, &grid::Spread::evKeyDown, this,
            [this](int& key, int shift) { keyDown(key, shift); });
    // evLeaveCell passes the row being entered, while gaining focus passes no row, so here the
    // active row is asked for.
    connect(spr, &grid::Spread::evGotFocus, this, [this] { msSetImeByRow(m_spr->ActiveRow()); });
    connect(spr, &grid::Spread::evLeaveCell, this,
            [this](long, long, long, long newRow, bool&) { msSetImeByRow(newRow); });
}

long CompanyGrid::mfInitComboCells()
{
    for (long r = 1; r <= 22; ++r) {
        const RowSpec& spec = kRows[r - 1];
        if (spec.kind != RowSpec::List)
            continue;
        m_spr->setCol(1);
        m_spr->setRow(r);
        m_spr->setCellType(grid::CellTypeComboBox);
        m_spr->setTypeComboBoxList(QString::fromUtf8(spec.first) + "\t" +
                                   QString::fromUtf8(spec.second));
    }
    return 0;
}

void CompanyGrid::showRow(ado::Recordset& rs)
{
    // Starts at row 2 because row 1 has no column name to look up.
    for (long r = 2; r <= 22; ++r) {
        const RowSpec& spec = kRows[r - 1];
        const vb::Variant v = rs.value(spec.column);
        if (spec.kind == RowSpec::List) {
            if (v.isNull())
                continue;
            // The stored code picks the text: in row 9, "0" shows 許可 and "1" shows 不許可. An empty
            // string blanks the cell; a Null or another code leaves it as it was.
            const std::string code = Mod_ValCheck::gfNullToStr(v);
            if (code == "0")
                m_spr->SetText(1, r, QString::fromUtf8(spec.first));
            else if (code == "1")
                m_spr->SetText(1, r, QString::fromUtf8(spec.second));
            else if (v.isString() && v.get<std::string>()->empty())
                m_spr->SetText(1, r, QString());
            continue;
        }
        m_spr->SetText(1, r, QString::fromStdString(Mod_ValCheck::gfNullToStr(v)));
    }
}

modKaisyaMNT::CompanyCells CompanyGrid::cells() const
{
    modKaisyaMNT::CompanyCells out;
    // Row r goes to index r - 2, so row 2 is out[0] and row 22 is out[20]. List rows give the
    // shown text, not the stored code.
    for (long r = 2; r <= 22; ++r)
        out[r - 2] = m_spr->cellText(1, r).toStdString();
    return out;
}

void CompanyGrid::clear()
{
    // Runs to MaxRows, so the hidden row 1 and, in a 24-row grid, rows 23 and 24 are emptied too.
    for (long r = 1; r <= m_spr->MaxRows(); ++r)
        m_spr->SetText(1, r, QString());
}

std::string CompanyGrid::textColumnOf(long row)
{
    // The bounds are tested first because they guard the table index. Row 1, whose column is a
    // null pointer, is of kind Hidden and returns here, before a string would be built from it.
    if (row < 1 || row > 22 || kRows[row - 1].kind != RowSpec::Text)
        return {};
    return kRows[row - 1].column;
}

void CompanyGrid::msSetImeByRow(long row)
{
    // These are the Digits and Date rows of kRows.
    static const std::set<long> off = {7, 8, 12, 13, 15, 19, 20, 22};
    Mod_Spread::gfSetIme(off.count(row) ? 3 : 1, m_spr);
}

void CompanyGrid::change(long col, long row)
{
    if (col != 1 || (row != 15 && row != 22))
        return;
    QString text;
    if (m_spr->GetText(col, row, text) && !text.isEmpty())
        m_spr->SetText(col, row, Mod_Spread::gfCheckedDateCell(*m_spr, col, row, text));
}

void gsJobGridKeyDown(grid::Spread& spr, int& keyCode, int shift,
                      const std::function<void(long row)>& setImeByRow)
{
    switch (keyCode) {
    case 46:
        Mod_Spread::gsClearSelCells(spr);
        break;
    case 13:
    case 37:
    case 38:
    case 39:
    case 40:
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        // ActiveRow is read after the move, so the input method is set for the row arrived at.
        setImeByRow(spr.ActiveRow());
        break;
    default:
        Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
        break;
    }
}

void CompanyGrid::keyDown(int& keyCode, int shift)
{
    gsJobGridKeyDown(*m_spr, keyCode, shift, [this](long row) { msSetImeByRow(row); });
}
