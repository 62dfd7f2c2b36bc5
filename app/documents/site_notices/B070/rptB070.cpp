/*
 * Prints a notice with up to two photos, on a layout that shrinks when there is no second photo.
 * The constructor sets up the full layout, with the notice in the report header and the photo
 * frames in the detail. runLoaders opens the record, job and own-company data, and
 * ActiveReport_ReportStart fills the captions, closes those recordsets and loads the photos. The
 * status of loading photo 2 decides which layout prints.
 */
#include "documents/site_notices/B070/rptB070.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentDates.h"
#include "documents/site_notices/B070/modB070.h"
#include "report/ReportControl.h"
#include "report/Section.h"
#include "sketch/Mod_Picture.h"

using contract::LabelSpec;
using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left;
constexpr const char* kDateFormat = "ggg e年 m月 d日";

// lblBessino at 10375 lies below the short header height of 6690, while the other labels end above
// it.
const LabelSpec kHeaderLabels[] = {
    {"lblTeisyutu", 7994, 454, 2948, 283, 12, L},
    {"Label2", 5613, 2041, 1247, 255, 11.5, L, "会　社　名"},
    {"Label121", 1140, 2160, 975, 245, 11.5, L, "監督員"},
    {"lblKantoku", 1701, 2580, 2494, 283, 11.5, L},
    {"Label1", 4230, 2580, 525, 285, 11.5, L, "様"},
    {"lblMeisyou", 6860, 2778, 3940, 283, 11.5, L},
    {"Label3", 5613, 3005, 1275, 283, 11.5, L, "請負者氏名"},
    {"lblUkeoi", 6860, 3175, 3912, 283, 11.5, L},
    {"Label16", 10740, 3180, 465, 285, 11.5, L, "印"},
    {"Label6", 1140, 3630, 9885, 270, 11.5, L,
     "　次の工事については、建設業法第40条則第25条に係る建設業の許可標識を下記のとおり設置"},
    {"Label122", 1134, 3940, 9893, 284, 11.5, L, "いたしましたので届出いたします。"},
    {"Label8", 1365, 4875, 1425, 285, 11.5, L, "工　事　名"},
    {"lblkoujimei", 2970, 4875, 7395, 465, 11.5, L},
    {"Label20", 1365, 5550, 1425, 285, 11.5, L, "工 事 場 所"},
    {"lblKoujiBasyo", 2976, 5556, 7399, 680, 11.5, L},
    {"Label9", 1365, 6240, 1425, 285, 11.5, L, "工　　　期"},
    {"lblKoukiStart", 2970, 6240, 2685, 285, 12, L},
    {"Label17", 5865, 6240, 495, 285, 12, L, "～"},
    {"lblKoukiEnd", 6405, 6240, 2730, 285, 12, L},
    {"lblBessino", 5046, 10375, 1842, 255, 11.5, Align::Center, "（別紙の通り）"},
};

// The designed heights, and those of a notice without a second photo.
constexpr double kHeaderHeight = 13380, kDetailHeight = 12960;
// Half of the full heights: 13380 / 2 = 6690 and 12960 / 2 = 6480. Together they take 13170, less
// than the full header needs alone, so both sections fit on one page.
constexpr double kShortHeaderHeight = 6690, kShortDetailHeight = 6480;

} // namespace

rptB070::rptB070()
{
    documentName = QStringLiteral("建設業許可標識掲示完了届");
    PrintWidth = 11900;
    auto& header =
        addSection(report::SectionType::ReportHeader, QStringLiteral("ReportHeader"), kHeaderHeight);
    auto& title = label(header, QStringLiteral("lblTitle"), 3600, 1275, 4740, 420,
                        QStringLiteral("建設業許可標識掲示完了届"), 18, L);
    title.Font.bold = true;
    addLabels(header, kHeaderLabels);
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), kDetailHeight);
    // Photo 1 ends at 1077 + 4961 = 6038, within the short detail height of 6480. Photo 2 starts
    // at 6860, beyond it, and so has to be hidden in the short layout.
    const QRectF frames[2] = {{2296, 1077, 7200, 4961}, {2296, 6860, 7200, 4960}};
    for (int i = 0; i < 2; ++i) {
        // The photo keeps its proportions inside its grey frame.
        auto& img = detail.add<report::Image>(QStringLiteral("imgPicture%1").arg(i + 1), frames[i]);
        img.SizeMode = report::Image::Zoom;
        auto& shape = detail.add<report::Shape>(QStringLiteral("Shape%1").arg(i + 1), frames[i]);
        shape.LineColor = QColor(128, 128, 128);
    }
    addFooter(360, 3317, 57, 3429, 7002, 57, 2948);
    addSection(report::SectionType::ReportFooter, QStringLiteral("ReportFooter"), 0);
}

// One call opens all three recordsets, and its status is the result.
long rptB070::runLoaders()
{
    return mfOpenRecordJobAndOwnCompany(m_head, modB070::gfGetSqlHead(mtypSheetKey.管理番号), m_job, m_own);
}

void rptB070::ActiveReport_DataInitialize()
{
    setUpPage(500, 800, 0, 0);
    clearLabels(kHeaderLabels, {});
    for (int i = 1; i <= 2; ++i) {
        // Both the image and its file name are emptied, so no photo of an earlier run is left if
        // loading brings none.
        auto* image = control<report::Image>(QStringLiteral("imgPicture%1").arg(i));
        image->Picture = QImage();
        image->PictureFile.clear();
    }
}

void rptB070::ActiveReport_ReportStart()
{
    // The values are read before the recordset is closed; the job and own-company blocks below
    // keep the same order.
    setCaption("lblTeisyutu", contract::eraOrBlank(m_head->value("提出日付"), kDateFormat));
    setCaption("lblKantoku", gfNullToStr(m_head->value("監督員")));
    Mod_DBIO::gfCloseRecordset(m_head);
    setCaption("lblkoujimei", gfNullToStr(m_job->value("工事名称")));
    setCaption("lblKoujiBasyo", gfNullToStr(m_job->value("工事箇所")));
    setCaption("lblKoukiStart", contract::eraOfDigits(m_job->value("工期開始日"), kDateFormat));
    setCaption("lblKoukiEnd", contract::eraOfDigits(m_job->value("工期終了日"), kDateFormat));
    Mod_DBIO::gfCloseRecordset(m_job);
    setCaption("lblMeisyou", gfNullToStr(m_own->value("請負者商号")));
    // Job title and name share one label, parted by a full-width space, which stays even when the
    // title is empty.
    setCaption("lblUkeoi", gfNullToStr(m_own->value("請負者職名")) + "　" +
                               gfNullToStr(m_own->value("請負者氏名")));
    Mod_DBIO::gfCloseRecordset(m_own);

    // The note is shown by default and withdrawn below once photo 2 turns out to be absent.
    setVisible("lblBessino", true);
    for (int i = 1; i <= 2; ++i) {
        // Only status -2 for photo 2 selects the short layout. Another failure there keeps the
        // full heights and the note, and the status of photo 1 changes nothing in the layout.
        const long s = Mod_Picture::gfLoadPicture(
            modB070::kTable, modB070::photoColumn(i), mtypSheetKey.管理番号,
            *control<report::Image>(QStringLiteral("imgPicture%1").arg(i)));
        // Without a second photo the notice and photo 1 share one page.
        if (i == 2 && s == -2) {
            setVisible("lblBessino", false);
            section(report::SectionType::ReportHeader)->Height = kShortHeaderHeight;
            section(report::SectionType::Detail)->Height = kShortDetailHeight;
            setVisible("imgPicture2", false);
            setVisible("Shape2", false);
        }
    }
}
