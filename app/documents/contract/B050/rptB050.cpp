/*
 * Prints the two stored photos in fixed frames under a title. The constructor creates the image
 * controls, DataInitialize empties them, and ReportStart loads each photo straight into its
 * control by sheet key and column. No recordset is kept between these steps.
 */
#include "documents/contract/B050/rptB050.h"

#include "documents/contract/B050/modB050.h"
#include "report/ReportControl.h"
#include "sketch/Mod_Picture.h"

using report::Align;

rptB050::rptB050()
{
    documentName = QStringLiteral("施 工 体 系 図 掲 示 状 況");
    PrintWidth = 11300;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 13860);
    auto& title = label(detail, QStringLiteral("lblTitle"), 3180, 450, 4620, 345,
                        QStringLiteral("施 工 体 系 図 掲 示 状 況"), 16, Align::Left);
    title.Font.bold = true;
    label(detail, QStringLiteral("Label19"), 500, 420, 825, 270, QStringLiteral("別　添"), 12,
          Align::Left);
    label(detail, QStringLiteral("Label6"), 2580, 1500, 5760, 255,
          QStringLiteral("（施工体系図の掲示状況を示す写真を添付のこと）"), 12, Align::Left);
    // Each frame serves both the image and the ruled box round it, so the two stay aligned. The
    // second ends at 7994 + 4960 = 12954, within the section's 13860.
    const QRectF frames[2] = {{1843, 2211, 7200, 4961}, {1843, 7994, 7200, 4960}};
    for (int i = 0; i < 2; ++i) {
        // The photo keeps its proportions inside its frame.
        auto& img = detail.add<report::Image>(QStringLiteral("imgPicture%1").arg(i + 1), frames[i]);
        img.SizeMode = report::Image::Zoom;
        detail.add<report::Shape>(QStringLiteral("Shape%1").arg(i + 1), frames[i]);
    }
    addFooter(360, 4054, 57, 3429, 7739, 57, 2948);
}

// Empties both the picture and its file name, so a sheet without a photo cannot print the one from
// an earlier run.
void rptB050::ActiveReport_DataInitialize()
{
    setUpPage(600, 1300, 0, 600);
    for (int i = 1; i <= 2; ++i) {
        auto* image = control<report::Image>(QStringLiteral("imgPicture%1").arg(i));
        image->Picture = QImage();
        image->PictureFile.clear();
    }
}

void rptB050::ActiveReport_ReportStart()
{
    // A photo that is missing leaves its frame empty.
    for (int i = 1; i <= 2; ++i)
        Mod_Picture::gfLoadPicture(modB050::kTable, modB050::photoColumn(i),
                                   mtypSheetKey.管理番号,
                                   *control<report::Image>(QStringLiteral("imgPicture%1").arg(i)));
}
