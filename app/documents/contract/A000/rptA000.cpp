/*
 * Lays out the printed checklist and fills it row by row. The constructor builds the sections and
 * controls, mfOpenReportData opens the rows, and ActiveReport_DataInitialize creates the three
 * data fields the controls are bound to. Each ActiveReport_FetchData call then has msFillRow copy
 * one record into those fields and move m_rs on. The recordset position and the look of the
 * controls last from one call to the next, so whatever one row changes must be set again for the
 * following one.
 */
#include "documents/contract/A000/rptA000.h"

#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/A000/modA000.h"
#include "vb/Conversions.h"
#include "vb/Strings.h"

#include <tuple>

using report::Align;

namespace {

long number(const vb::Variant& v)
{
    return vb::CLng(Mod_ValCheck::gfNz(v, 0));
}

} // namespace

rptA000::rptA000()
{
    documentName = QStringLiteral("工事提出書類確認一覧表");
    PrintWidth = 10400;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 720);
    label(head, QStringLiteral("lblTitle"), 1843, 85, 6463, 425,
          QStringLiteral("工 事 提 出 書 類 確 認 一 覧 表"), 16);
    label(head, QStringLiteral("lblPageNm"), 9468, 0, 793, 227, QStringLiteral("ページ"), 10,
          Align::Left);
    label(head, QStringLiteral("lblPage"), 8872, 0, 539, 198, {}, 10, Align::Right);
    head.add<report::Line>(QStringLiteral("Line21"), 2296, 510, 7767, 510, 0);

    auto& job = addSection(report::SectionType::GroupHeader, QStringLiteral("ghBukyoku"), 960);
    const QString gothicP = QStringLiteral("ＭＳ Ｐ明朝");
    for (auto [name, left, top] : {std::tuple{"lblBukyoku", 369, 28},
                                   std::tuple{"lblBukyoku2", 397, 340},
                                   std::tuple{"lblBukyoku3", 397, 624}}) {
        auto& l = label(job, QString::fromUtf8(name), left, top, 9779, 255, {}, 9, Align::Left);
        l.Font.name = gothicP;
    }

    auto& group = addSection(report::SectionType::GroupHeader, QStringLiteral("ghKomoku"), 510);
    // Grouping works on runs of equal 区分, so it relies on the query delivering its rows sorted by
    // group.
    group.DataField = QStringLiteral("区分");
    auto& heading = field(group, QStringLiteral("f見出し"), 482, 227, 3430, 283, {}, Align::Left, 9);
    heading.Font.bold = true;

    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 255);
    detail.add<report::CheckBox>(QStringLiteral("chkTei"), QRectF(709, 57, 226, 198));
    field(detail, QStringLiteral("f書類名"), 1049, 0, 5430, 283, {}, Align::Left, 9);

    // The footers mirror the headers, inner group first, and with height 0 they take no room on
    // the paper.
    addSection(report::SectionType::GroupFooter, QStringLiteral("gfKomoku"), 0);
    addSection(report::SectionType::GroupFooter, QStringLiteral("gfBukyoku"), 0);
    addFooter(390, 4564, 85, 2636, 7620, 90, 2715);
}

long rptA000::mfOpenReportData()
{
    // A local copy, because the SELECT builder takes its number by non-const reference.
    long sysId = mtypSheetKey.管理番号;
    return openReportSet(m_rs, modA000::gfGetSqlTeisyutu(sysId));
}

void rptA000::ActiveReport_DataInitialize()
{
    setUpPage(950, 300, 0, 500);
    Fields()[QStringLiteral("書類名")] = vb::Variant();
    Fields()[QStringLiteral("見出し")] = vb::Variant();
    Fields()[QStringLiteral("区分")] = vb::Variant();
    control<report::Field>(QStringLiteral("f書類名"))->DataField = QStringLiteral("書類名");
    control<report::Field>(QStringLiteral("f見出し"))->DataField = QStringLiteral("見出し");
}

void rptA000::ActiveReport_ReportStart()
{
    // The three names come from the globals of the open job, not from m_rs; only the first two are
    // cut, at 100 characters.
    control<report::Label>(QStringLiteral("lblBukyoku"))->Caption =
        QString::fromStdString("事業名: " + vb::Left(Mod_Main::gEntName, 100));
    control<report::Label>(QStringLiteral("lblBukyoku2"))->Caption =
        QString::fromStdString("工事名: " + vb::Left(Mod_Main::gConName, 100));
    control<report::Label>(QStringLiteral("lblBukyoku3"))->Caption =
        QString::fromStdString("部局名: " + Mod_Main::gBukyokuName);
}

void rptA000::ActiveReport_PageStart()
{
    control<report::Label>(QStringLiteral("lblPage"))->Caption = QString::number(pageNumber());
}

void rptA000::ActiveReport_FetchData(bool& eof)
{
    eof = false;
    // A folder row leaves this control bold, so the weight is reset before each row; otherwise the
    // documents listed after a folder would print bold too.
    control<report::Field>(QStringLiteral("f書類名"))->Font.bold = false;
    if (!m_rs || !m_rs->isOpen() || m_rs->eof()) {
        eof = true;
        return;
    }
    msFillRow();
}

void rptA000::msFillRow()
{
    const long kubun = number(m_rs->value("区分"));
    // Headings exist for 1 to 6 only, so another number is not looked up.
    if (kubun >= 1 && kubun <= 6)
        Fields()[QStringLiteral("見出し")] = std::string(modA000::groupHeading(kubun));
    Fields()[QStringLiteral("区分")] = kubun;
    // Null becomes 0 and prints an empty box, 1 or -1 prints a tick, and 9 takes the folder branch
    // below.
    const long teisyutu = number(m_rs->value("提出"));
    auto* box = control<report::CheckBox>(QStringLiteral("chkTei"));
    const std::string name = Mod_ValCheck::gfNullToStr(m_rs->value("書類名"));
    if (teisyutu == 9) {
        // A folder's heading row: bold, without a box.
        box->Visible = false;
        control<report::Field>(QStringLiteral("f書類名"))->Font.bold = true;
        Fields()[QStringLiteral("書類名")] = "・" + name;
    } else {
        box->Visible = true;
        box->Value = teisyutu != 0;
        Fields()[QStringLiteral("書類名")] = name;
    }
    // Must come last, since the lines above read the current record; the next fetch then finds
    // either a new row or the end.
    m_rs->MoveNext();
}
