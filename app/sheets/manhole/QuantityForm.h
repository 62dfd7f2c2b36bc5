#pragma once

// The entry-form frame of the quantity sheets (manholes, PVC chambers): one
// grid of the page's rows linked to its BODY rows (its key columns hidden),
// the measurer bound to the HEAD row and footer boxes bound to the page's
// FOOT row. Every edit is stored at once and the totals of its column are
// recomputed and stored with a checked write.

#include "ado/Adodc.h"
#include "grid/AdodcSource.h"
#include "grid/HeaderBands.h"
#include "sheets/family/SheetFormFrame.h"
#include "sheets/manhole/GridCells.h"
#include "vb/Variant.h"

#include <QMap>
#include <memory>
#include <vector>

class QLabel;
class ctlSheetLink;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class EditBox;
}

namespace manhole {

class QuantityForm : public family::SheetFormFrame
{
    Q_OBJECT
public:
    ~QuantityForm() override;

    void Form_Unload() override;

    // The footer box of a FOOT column.
    input::EditBox* footBox(const QString& column) const { return m_footBoxes.value(column); }

protected:
    QuantityForm(const QString& name, long cols, long rows, QWidget* parent);

    // The longest value a column takes: `chars` characters, digits only
    // when `digits`.
    struct LongestValue
    {
        long col;
        int chars;
        bool digits;
    };
    // The title, the page and the measurer, and the grid with `captions`
    // over columns 4 and up in a heading of `headingLines` lines (bands
    // set with setHeadingBands); the grid's frame ends at the returned y.
    // Columns are `colPixels` wide, those of `longest` as wide as their
    // longest value needs; the form grows with them.
    int buildTop(const QString& title, int colPixels, const char* const* captions,
                 int headingLines = 1, const std::vector<LongestValue>& longest = {});
    // The grid's heading bands: a caption over a run of columns in the
    // lines buildTop gave, the columns' own captions below them.
    void setHeadingBands(std::vector<grid::HeaderBand> bands);
    // The company footer below the totals, and the form's size.
    void finishLayout(int bottom);
    // Where grid column `col` starts in the footer, and the width of `span`
    // columns from it: the footer's boxes stand under their columns.
    int colLeft(long col) const;
    int colsWidth(long col, int span) const;
    // A footer box of `column` under grid column `col`, line `line`.
    template <class Box>
    Box* footer(const QString& name, const QString& column, long col, int line, int span = 1);

    // A caption of the footer at the place a box of column `col`, line
    // `line` would take.
    QLabel* footLabel(const QString& name, const QString& text, long col, int line, int span = 1);

    long loadHead(const std::string& sql);
    long loadBody(const std::string& sql);
    long loadFoot(const std::string& sql);
    // Writes the value into the FOOT record and shows it.
    void setFoot(const QString& column, const vb::Variant& value);
    // Stores the row; a refused write is reported and the boxes show what is
    // stored.
    void storeRow(ado::Adodc& dc);

    virtual void msCalcTotals(long col) = 0;

    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoFoot;
    ado::Adodc adoSokutei;
    std::unique_ptr<grid::AdodcSource> m_bodySource;
    QLabel* lblTitle = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    grid::Spread* sprBody = nullptr;
    ctlSheetLink* ctlSheetLink1 = nullptr;
    QWidget* fraFoot = nullptr;
    QMap<QString, input::EditBox*> m_footBoxes;
    int m_width = 0;
    int m_colPixels = 46;
    int m_headingLines = 1;

private:
    void sprBody_Change(long col, long row);
    void sprBody_KeyDown(int& keyCode, int shift);
    void msScrollCell(long col, long row, bool focus);

    long m_cols;
    long m_rows;
};

// The grid as the totals read it.
class SpreadCells : public GridCells
{
public:
    explicit SpreadCells(grid::Spread& spr) : m_spr(spr) {}
    QString text(long col, long row) const override;
    int selectedIndex(long col, long row) const override;
    int listCount(long col) const override;
    std::optional<double> number(long col, long row) const override;

private:
    grid::Spread& m_spr;
};

template <class Box>
Box* QuantityForm::footer(const QString& name, const QString& column, long col, int line, int span)
{
    auto* b = new Box(fraFoot);
    b->setObjectName(name);
    b->setGeometry(colLeft(col), line * 22, colsWidth(col, span) - 2, 20);
    m_footBoxes.insert(column, b);
    return b;
}

} // namespace manhole
