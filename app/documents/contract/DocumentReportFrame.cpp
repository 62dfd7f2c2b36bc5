#include "documents/contract/DocumentReportFrame.h"

#include "jobs/modKaisyaMNT.h"
#include "shell/Mod_Reports.h"

namespace contract {

long DocumentReportFrame::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo,
                                         long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (long s = runLoaders(); s != 0)
        return s;
    return outputByMode(aenmRpt);
}

long DocumentReportFrame::openReportSet(Mod_DBIO::AdoRecordset& rs, const std::string& sql)
{
    if (long s = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon); s != 0)
        return s;
    return rs->eof() ? 1 : 0;
}

long DocumentReportFrame::mfOpenOwnCompany(Mod_DBIO::AdoRecordset& rs)
{
    return openReportSet(rs, modKaisyaMNT::gfGetSqlKaisya(0));
}

void DocumentReportFrame::setUpPage(double top, double bottom, double left, double right,
                                    bool landscape)
{
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = landscape ? 2 : 1;
    PageSettings.TopMargin = top;
    PageSettings.BottomMargin = bottom;
    PageSettings.LeftMargin = left;
    PageSettings.RightMargin = right;
    hideEnginePrintTools();
}

report::Section& DocumentReportFrame::addFooter(double height, double nmLeft, double nmTop,
                                                double nmWidth, double verLeft, double verTop,
                                                double verWidth)
{
    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), height);
    const QString placeholder(25, QChar('X'));
    auto& nm = field(foot, QStringLiteral("FooterNm"), nmLeft, nmTop, nmWidth, 255, {},
                     report::Align::Right, 10);
    nm.DataValue = placeholder.toStdString();
    nm.Font.name = QStringLiteral("ＭＳ 明朝");
    auto& ver = field(foot, QStringLiteral("FooterVer"), verLeft, verTop, verWidth, 255, {},
                      report::Align::Right, 9);
    ver.DataValue = placeholder.toStdString();
    ver.Font.name = QStringLiteral("ＭＳ 明朝");
    return foot;
}

void DocumentReportFrame::PageFooter_Format()
{
    control<report::Field>(QStringLiteral("FooterNm"))->DataValue =
        Mod_Reports::gfGetFooterCompanyName();
    control<report::Field>(QStringLiteral("FooterVer"))->DataValue =
        Mod_Reports::gfGetFooterVersion();
}

} // namespace contract
