/*
 * Supplies the page measures, limit fields and queries that the shared PipeReport works from, and
 * builds the header of this sheet. The base class does the rest of the page.
 */
#include "sheets/sewer/A250/rptA250.h"

#include "sheets/sewer/A250/modA250.h"

namespace {

using report::Align;

const sewer::PipeLayout& layout()
{
    // The limit pairs stand in the order of the chart indexes: chZiban is diffChart(0) and
    // chKantei is diffChart(1).
    static const sewer::PipeLayout l = {
        "管渠工　出来形管理表",
        800,
        15180,
        8535,
        true,
        false,
        5046,
        QRectF(1440, 6795, 13590, 1425),
        0,
        "管　底　高",
        {{"地盤上限", "地盤下限"}, {"管底上限", "管底下限"}},
        modA250::gfGetSqlHead,
        modA250::gfGetSqlBody1,
        modA250::gfGetSqlBody2,
    };
    return l;
}

} // namespace

rptA250::rptA250() : PipeReport(layout()) {}

void rptA250::buildHeader(report::Section& head)
{
    // Right-aligned so that a title of whatever length ends where the fixed heading beside it
    // starts.
    field(head, QStringLiteral("fタイトル名称"), 1408, 7, 3656, 397, {}, Align::Right, 18);
    label(head, QStringLiteral("Label_Head"), 5040, 0, 4425, 390,
          QStringLiteral("出来形管理表 (通常管理)"), 18);
    head.add<report::Line>(QStringLiteral("Line21"), 1410, 435, 9500, 435, 0);
    field(head, QStringLiteral("fBM1"), 10076, 63, 3656, 256, {}, Align::Left, 9);
    field(head, QStringLiteral("fBM2"), 10076, 319, 3656, 255, {}, Align::Left, 9);
    label(head, QStringLiteral("lblPage"), 13800, 200, 538, 198, QString(), 10, Align::Right);
    label(head, QStringLiteral("Label2"), 14400, 200, 794, 226, QStringLiteral("ページ"), 10,
          Align::Left);
    label(head, QStringLiteral("Label16"), 298, 872, 766, 284, QStringLiteral("内径φ"), 10,
          Align::Left);
    // The format adds the unit itself, so 250 prints as 250mm.
    field(head, QStringLiteral("f内径"), 1007, 872, 765, 284, QStringLiteral("#0mm;-#0mm"),
          Align::Left, 10);
    field(head, QStringLiteral("f管"), 1858, 872, 1445, 284, {}, Align::Left, 10);
    // The measurer line ends in a seal box.
    label(head, QStringLiteral("Label13"), 11610, 870, 3465, 225,
          QStringLiteral("測定者：                            印"), 9, Align::Left);
    // Lies over the label's run of blanks, from 12525 to 14460, so the name prints between the
    // caption and the seal mark. Moving one means moving the other.
    field(head, QStringLiteral("f測定者"), 12525, 870, 1935, 225, {}, Align::Left, 9);
    hline(head, 11610, 15075, 1100);
}
