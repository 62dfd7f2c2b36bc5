#pragma once

// What the two printed layouts of the structure sheet share: the sheet key,
// the head texts (title, measurer, work kind, category), the sheet's item
// heads read once, the number formats of an item's unit, the item-head
// fields of one slot, the sheet's own sketch drawn into every page header
// and the page set-up; each layout places its own fields.

#include "core/Mod_DBIO.h"
#include "report/ReportControl.h"
#include "sheets/family/SheetReportFrame.h"

#include <QRectF>

#include <string>
#include <vector>

class A150ReportFrame : public family::SheetReportFrame
{
public:
    // One item head as printed.
    struct ItemHead
    {
        QString name, unit, upper, lower, toleranceUnit;
        bool aboveDesign = false;
    };

    // An item name's box in one slot of a layout and the unit printed
    // after it, as the page holds them.
    struct PrintedName
    {
        report::Label name, unit;
        // Whether `name` prints whole with `unit` after it.
        bool printsWhole(const QString& name, const QString& unit) const;
    };
    static PrintedName printedName(const report::ActiveReport& layout, int slot);

    void PageHeader_Format() override;

protected:
    // The width of an item name's box in both layouts, and the room left
    // between a long name and the unit printed after it.
    static constexpr double NameWidth = 2070;
    static constexpr double UnitClearance = 40;
    // The width of the lower limit's box in both layouts: half the column,
    // reaching under the tolerance's unit at the column's right end.
    static constexpr double LimitWidth = 1077;
    // The name box ends before the unit printed after it.
    static void holdNameBeforeUnit(report::TextControl& name, const report::TextControl& unit);

    // The head row, the item count and `pages` (report pages for the count);
    // 0, 1 for no head or a failed count, else the error number.
    long openHead(long itemsPerPage);
    // Item heads first..last into m_items (index 0 is item `first`): 0, 1
    // none, else the error number.
    long readItemHeads(long first, long last);
    // The page's rows with the values of items first..last, ordered by
    // カウンタ: 0, 1 none, else the error number.
    long openBody(Mod_DBIO::AdoRecordset& rs, long first, long last) const;

    // The title block: title, measurer, work kind, category, page number.
    void buildHead(report::Section& s, double titleLeft, double titleTop, double titleRule,
                   double frameRight);
    void fillHead();
    // Slot n's item-head fields `f項目n`, `f項目単位n`, `f規格値上限n`,
    // `f規格値下限n`, `f規格値単位n` from `item` (empty when null).
    void fillItemHead(int slot, const ItemHead* item);
    // The three value fields' formats of an item unit: design/measured and
    // difference.
    static QString valueFormat(const QString& unit);
    static QString diffFormat(const QString& unit);
    // A stored value for a field: a number, or the empty text for Null.
    static vb::Variant printed(const vb::Variant& v);
    // A field of the current layout.
    report::Field& f(const QString& name) const;

    QRectF m_sketchFrame;
    long m_itemCount = 0;
    long m_pages = 1;
    std::vector<ItemHead> m_items;
    QString m_title, m_sokutei, m_kousyu, m_syubetu;
};
