/*
 * Gives PipeReport the measures and queries of this page and builds its header, then names the
 * branch's control in the title. The header is built with a placeholder caption, which
 * ActiveReport_DataInitialize replaces once the sheet key is at hand.
 */
#include "sheets/sewer/A300/rptA300.h"

#include "sheets/sewer/A300/modA300.h"

namespace {

using report::Align;

const sewer::PipeLayout& layout()
{
    static const sewer::PipeLayout l = {
        "管渠工　出来形管理表",
        1000,
        15195,
        7680,
        false,
        true,
        3685,
        QRectF(1440, 5400, 13590, 1455),
        5528,
        "管口管底高",
        {{"管底上限", "管底下限"}},
        modA300::gfGetSqlHead,
        modA300::gfGetSqlBody1,
        modA300::gfGetSqlBody2,
    };
    return l;
}

} // namespace

rptA300::rptA300() : PipeReport(layout()) {}

void rptA300::buildHeader(report::Section& head)
{
    // Right-aligned to end at 5074, close to where the fixed heading starts at 5046, so the two
    // read as one title.
    field(head, QStringLiteral("fタイトル名称"), 1417, 0, 3657, 397, {}, Align::Right, 18);
    // Left-aligned as the other head texts: centred, its end would run
    // under the bracket of the control kind that follows it.
    label(head, QStringLiteral("Label_Head"), 5046, 0, 2324, 397, QStringLiteral("出来形管理表"),
          18, Align::Left);
    // DataInitialize looks this label up by its name, so the string must stay the same in both
    // places.
    label(head, QStringLiteral("lblEda"), 7143, 0, 2296, 397, QStringLiteral("（ＸＸ管理）"), 18,
          Align::Left);
    head.add<report::Line>(QStringLiteral("Line21"), 1417, 425, 9128, 425, 0);
    field(head, QStringLiteral("fBM1"), 8476, 680, 3656, 256, {}, Align::Left, 9);
    field(head, QStringLiteral("fBM2"), 8476, 935, 3656, 255, {}, Align::Left, 9);
    // Right-aligned to end at 14286, just before the page word at 14343, so that numbers of one or
    // more digits keep the same gap.
    label(head, QStringLiteral("lblPage"), 13748, 142, 538, 198, QString(), 10, Align::Right);
    label(head, QStringLiteral("Label2"), 14343, 142, 794, 226, QStringLiteral("ページ"), 10,
          Align::Left);
    label(head, QStringLiteral("Label16"), 312, 879, 700, 284, QStringLiteral("内径φ"), 10,
          Align::Left);
    // The unit has its own label: the diameter prints as the bare number.
    field(head, QStringLiteral("f内径"), 1020, 879, 397, 284, {}, Align::Right, 10);
    label(head, QStringLiteral("Label62"), 1446, 879, 340, 284, QStringLiteral("㎜"), 10,
          Align::Left);
    field(head, QStringLiteral("f管"), 1814, 879, 1446, 284, {}, Align::Left, 10);
    label(head, QStringLiteral("Label13"), 12300, 930, 2790, 225,
          QStringLiteral("測定者：                     印"), 9, Align::Left);
    // Printed over the blanks in the label before it, between the caption and the seal mark. Its
    // width and the number of blanks belong together.
    field(head, QStringLiteral("f測定者"), 13181, 935, 1559, 225, {}, Align::Left, 9);
    hline(head, 12300, 15090, 1160);
}

void rptA300::ActiveReport_DataInitialize()
{
    // The base class runs first and the caption is set on top of its work.
    PipeReport::ActiveReport_DataInitialize();
    auto* eda = control<report::Label>(QStringLiteral("lblEda"));
    // Branch numbers other than 1 and 2 would print the placeholder from buildHeader.
    if (mtypSheetKey.様式枝番号 == 1)
        eda->Caption = QStringLiteral("（通常管理）");
    else if (mtypSheetKey.様式枝番号 == 2)
        eda->Caption = QStringLiteral("（管口管理）");
}
