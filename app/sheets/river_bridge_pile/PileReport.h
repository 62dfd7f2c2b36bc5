#pragma once

// What the printed pile sheets (A230 pile driving, A240 pile-head
// treatment) share: A4 landscape pages whose header opens with the title
// and its rule, the page number and the measurer, holds the head rows and
// the frame of the sheet's pile-layout sketch, which is drawn into it on
// every page; a footer closing the table with the contractor and edition;
// and a new page after every block of detail lines.

#include "sheets/family/SheetReportFrame.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace river_bridge_pile {

class PileReport : public family::SheetReportFrame
{
public:
    void PageHeader_Format() override;

protected:
    // The sheet's HEAD table and the column of its sketch.
    PileReport(const char* headTable, const char* sketchColumn);

    // The page header, opened with the title and its rule, the page number
    // with its caption and the measurer with its caption (names of the
    // captions as each sheet has them).
    report::Section& addPageHeader(const QString& title, double titleLeft, double titleWidth,
                                   double ruleLeft, double ruleRight, const char* pageCaption,
                                   const char* measurerCaption);
    // The frame `imgMame` the sketch is drawn into, with its caption.
    report::Shape& addSketchFrame(report::Section& head, const char* captionName);
    // One head row (工　種, 種　別, 規　格): its caption and, unless `field`
    // is null, the field of its value.
    void addHeadRow(report::Section& head, const char* captionName, const QString& caption,
                    double top, const char* field);
    // The footer: the rules closing the table (left, right) and the
    // contractor's and the edition's fields.
    void addPageFooter(std::initializer_list<std::pair<double, double>> rules);

    // The head fields show the HEAD's measurer, work kind, category, pile
    // diameter and length, the last two as "#0.00".
    void showHead(const std::function<vb::Variant(const char* column)>& value);
    // A new page follows the detail that completes a block of `lines`.
    void endPageAfterBlock(long& printed, long lines);

private:
    const char* m_headTable;
    const char* m_sketchColumn;
};

} // namespace river_bridge_pile
