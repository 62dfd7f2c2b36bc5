#pragma once

// The company grid of the own-company and subcontractor forms: rows 2 to 22
// show one row of MT会社 (texts, digit-only cells, two-item lists, dates),
// with the input method by row, the date clean-up and the grid keys.

#include "ado/Recordset.h"
#include "jobs/modKaisyaMNT.h"

#include <QObject>
#include <functional>
#include <string>

namespace grid {
class Spread;
}

// The grid keys of the job forms' single-column grids: Delete empties the
// selected cells, Enter and the arrows move and then set the input method
// for the new row, any other key starts editing with its character.
void gsJobGridKeyDown(grid::Spread& spr, int& keyCode, int shift,
                      const std::function<void(long row)>& setImeByRow);

class CompanyGrid : public QObject
{
public:
    // Sets up `spr` with `rows` rows (22, or 24 with the subcontractor's
    // two hidden rows).
    CompanyGrid(grid::Spread* spr, long rows);

    // The list items of the six list cells.
    long mfInitComboCells();
    // Shows rows 2 to 22 of the recordset's current row.
    void showRow(ado::Recordset& rs);
    modKaisyaMNT::CompanyCells cells() const;
    // Empties every data cell.
    void clear();
    void msSetImeByRow(long row);
    // The company column a text row holds, "" for other rows.
    static std::string textColumnOf(long row);

private:
    void change(long col, long row);
    void keyDown(int& keyCode, int shift);

    grid::Spread* m_spr;
};
