/*
 * Prints the one-page training report from a fixed layout and three records. The constructor
 * builds the labels, rules and photo frame, runLoaders opens the records, and
 * ActiveReport_ReportStart fills the labels, closing each record after its last use, and loads the
 * photo at the end. The engineer kind is the one field whose place depends on its text:
 * placeEngineerKind shrinks or wraps it and shifts the caption behind it. The entry form runs the
 * same placing through printsEngineerKindWhole, so its warning agrees with the page.
 */
#include "documents/site_notices/B100/rptB100.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentDates.h"
#include "documents/site_notices/B100/frmB100.h"
#include "documents/site_notices/B100/modB100.h"
#include "report/ReportControl.h"
#include "report/TextLayout.h"
#include "sketch/Mod_Picture.h"
#include "vb/Format.h"

#include <algorithm>

using contract::LabelSpec;
using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left;

// lblMM is aligned right and ends at 2353 + 708 = 3061, where the title begins at 3060; a month of
// one or two digits thus stands directly before 月度.
const LabelSpec kLabels[] = {
    {"lblMM", 2353, 170, 708, 340, 16, Align::Right},
    {"Label125", 675, 705, 1080, 245, 11.5, L, "(監督員)"},
    {"lblKantoku", 1814, 709, 2466, 245, 11.5, L},
    {"Label1", 4335, 705, 465, 245, 11.5, L, "様"},
    {"lblTeisyutu", 5325, 1185, 2475, 245, 11.5, L},
    {"Label100", 680, 1701, 766, 245, 11.5, L, "工事名"},
    {"lblKoujimei", 1446, 1701, 3486, 482, 11.5, L},
    {"Label99", 4995, 1695, 1020, 245, 11.5, L, "工事場所"},
    {"lblBasyo", 6020, 1701, 3827, 482, 11.5, L},
    {"Label2", 675, 2385, 1140, 245, 11.5, L, "請負者名"},
    {"lblUkeoi", 1984, 2381, 2977, 227, 11.5, L},
    // One line, ending above the rule under it (2636).
    {"lblGijyutusyurui", 5000, 2385, 555, 240, 11.5, L},
    {"Label3", 5443, 2381, 1105, 255, 11.5, L, "技術者名"},
    {"lblSyunin", 6746, 2381, 2353, 255, 11.5, L},
    {"Label16", 9240, 2385, 405, 225, 11.5, L, "印"},
    {"Label97", 675, 2775, 1305, 245, 11.5, L, "実施年月日"},
    {"lblJissibi", 1984, 2778, 2948, 245, 11.5, L},
    {"lblJissiStart", 4989, 2778, 1077, 245, 11.5, L},
    {"Label128", 6123, 2778, 510, 245, 11.5, L, "から"},
    {"lblJissiEnd", 6775, 2778, 1077, 245, 11.5, L},
    {"lblJikan", 7824, 2778, 1899, 245, 11.5, L},
    {"Label127", 675, 3225, 1140, 245, 11.5, L, "実施内容"},
    {"lblNaiyou", 964, 3572, 8589, 3826, 11.5, L},
};

// The rules at 2239 and 2636 come in two pieces, 652 to 4337 and 4961 to 9553, one under the left
// field and one under the right.
const contract::RuleSpec kHorizontal[] = {
    {0, 510, 10000},    {13000, 510, 10000}, {624, 510, 10000},  {1540, 510, 10000},
    {7710, 510, 10000}, {2239, 652, 4337},   {2239, 4961, 9553}, {2636, 652, 4337},
    {2636, 4961, 9553}, {3033, 652, 9638},   {3487, 652, 1701},
};
const contract::RuleSpec kVertical[] = {
    {510, 0, 13000}, {10000, 0, 13000}, {8720, 624, 1540}, {9170, 624, 1540}};

// 9:05 prints as 09時 05分. A missing time keeps the signs for hour and minute with room between
// them.
std::string timeOrBlank(const vb::Variant& time)
{
    return Mod_ValCheck::gfNullToStr(time).empty() ? std::string("　時 　分")
                                                   : vb::Format(time, "hh時 nn分");
}

// The engineer kind's box reaches over the caption "技術者名" that follows
// it: the kind prints without the blanks typed around it, and the caption
// moves right as far as the kind needs, up to where the engineer's name
// leaves it room; a kind longer than that prints smaller.
constexpr double KindLeft = 5000;
constexpr double CaptionLeft = 5443;
constexpr double NameLeft = 6746;
constexpr double WordGap = 60;
constexpr double KindMinPoints = 6;

} // namespace

// Starts from the font and height the label has now, so it counts on a report whose kind has not
// been placed before; a second call would begin with the shrunken size.
void rptB100::placeEngineerKind(const std::string& stored)
{
    auto* kind = control<report::Label>(QStringLiteral("lblGijyutusyurui"));
    auto* caption = control<report::Label>(QStringLiteral("Label3"));
    const QString text = QString::fromStdString(stored).trimmed();
    report::FontSpec font = kind->Font;
    const double captionWidth = report::textWidth(caption->Caption, caption->Font);
    // What is left between 5000 and the name at 6746 once the caption and a gap on both its sides
    // are taken off: 1626 less the caption's width. A caption 920 wide leaves 706.
    const double room = NameLeft - WordGap - captionWidth - WordGap - KindLeft;
    const double width = report::textWidth(text, font);
    // With a room of 706, a kind 1000 wide goes from 11.5 to about 8.1 points. One 2000 wide would
    // need about 4.1 and is held at 6.
    if (width > room)
        font.size = std::max(KindMinPoints, font.size * room / width);
    // Measured anew with the reduced font: at 6 points the kind of 2000 is still about 1043 wide,
    // more than 706, and takes two lines.
    if (report::textWidth(text, font) > room) {
        // Too long for one line even small: two lines in the kind's room,
        // grown upwards into its row, so the caption and the name keep
        // their places; the page's fitting sizes them.
        const double twoLines = 2 * report::lineHeight(font);
        kind->Font = font;
        kind->Caption = text;
        kind->WordWrap = true;
        kind->Width = room;
        // Top and height change by the same amount, so the lower edge stays at 2385 + 240 = 2625,
        // above the rule at 2636.
        if (kind->Height < twoLines) {
            kind->Top -= twoLines - kind->Height;
            kind->Height = twoLines;
        }
        // The furthest right the caption goes: its end then lies one gap before the engineer's
        // name.
        caption->Left = KindLeft + room + WordGap;
        return;
    }
    const double kindWidth = report::textWidth(text, font);
    kind->Font = font;
    kind->Caption = text;
    // The box's text keeps its margin at the right: the kind keeps its size.
    kind->Width = std::max(kindWidth + report::kTextMargin, CaptionLeft - KindLeft);
    // A kind 460 wide puts the caption at 5000 + 460 + 60 = 5520. A short or empty kind leaves it
    // at 5443.
    caption->Left = std::max(CaptionLeft, KindLeft + kindWidth + (text.isEmpty() ? 0 : WordGap));
}

// Builds a report without data just to measure, so the text on trial leaves no trace in a report
// being printed. It tests the label's caption, which is already trimmed, so blanks around the kind
// do not count.
bool rptB100::printsEngineerKindWhole(const QString& text)
{
    rptB100 layout;
    layout.placeEngineerKind(text.toStdString());
    const auto* kind = layout.control<report::Label>(QStringLiteral("lblGijyutusyurui"));
    return kind->printsWhole(kind->Caption);
}

rptB100::rptB100()
{
    documentName = QStringLiteral("月度 安全訓練の実施状況報告書");
    PrintWidth = 11500;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 14385);
    auto& title = label(detail, QStringLiteral("lblTitle"), 3060, 165, 5085, 345,
                        QStringLiteral("月度 安全訓練の実施状況報告書"), 16, L);
    title.Font.bold = true;
    addLabels(detail, kLabels);
    control<report::Label>(QStringLiteral("lblMM"))->Font.bold = true;
    // The engineer kind is one line in front of "技術者名": a kind typed with
    // blanks around it must not wrap below its box.
    control<report::Label>(QStringLiteral("lblGijyutusyurui"))->WordWrap = false;
    auto& kyouran = label(detail, QStringLiteral("Label126"), 8790, 750, 315, 795,
                          QStringLiteral("供　覧"), 11.5, L);
    kyouran.VerticalText = true;
    addRules(detail, kHorizontal, kVertical);
    // The photo and its grey border share this rectangle; moving one means moving both.
    const QRectF frame(1900, 7965, 6859, 4763);
    auto& img = detail.add<report::Image>(QStringLiteral("imgPicture1"), frame);
    img.SizeMode = report::Image::Zoom;
    auto& shape = detail.add<report::Shape>(QStringLiteral("Shape1"), frame);
    shape.LineColor = QColor(128, 128, 128);
    addFooter(360, 3317, 57, 3429, 7002, 57, 2948);
}

// Needs mtypSheetKey to be set, as the report's row is found by its key.
long rptB100::runLoaders()
{
    return mfOpenRecordJobAndOwnCompany(m_head, modB100::gfGetSqlHead(mtypSheetKey.管理番号), m_job, m_own);
}

void rptB100::ActiveReport_DataInitialize()
{
    setUpPage(1400, 500, 700, 0);
    clearLabels(kLabels, {});
    // The control can hold a picture as an image and as a file name; both are emptied, so neither
    // keeps an earlier photo.
    control<report::Image>(QStringLiteral("imgPicture1"))->Picture = QImage();
    control<report::Image>(QStringLiteral("imgPicture1"))->PictureFile.clear();
}

void rptB100::ActiveReport_ReportStart()
{
    auto text = [](const Mod_DBIO::AdoRecordset& rs, const char* column) {
        return gfNullToStr(rs->value(column));
    };
    setCaption("lblMM", text(m_head, "月"));
    setCaption("lblTeisyutu", contract::eraOrBlank(m_head->value("提出日付"), "ggg e年 m月 d日"));
    setCaption("lblKantoku", text(m_head, "監督員"));
    // Does not go through setCaption like its neighbours, because the font, the width and the
    // caption behind it depend on the text.
    placeEngineerKind(text(m_head, "技術者種類"));
    setCaption("lblJissibi", contract::eraOrBlank(m_head->value("実施日"), "ggg e年 m月 d日（aaa）",
                                                  "　　 　年 　月 　日（　）"));
    // Read once and used three times: for the two printed times and for the duration between them.
    const vb::Variant start = m_head->value("実施開始時間"), end = m_head->value("実施終了時間");
    setCaption("lblJissiStart", timeOrBlank(start));
    setCaption("lblJissiEnd", timeOrBlank(end));
    // The printed minutes carry no leading zero.
    setCaption("lblJikan", frmB100::durationText(start, end, false).toStdString());
    setCaption("lblNaiyou", text(m_head, "実施内容"));
    Mod_DBIO::gfCloseRecordset(m_head);
    setCaption("lblKoujimei", text(m_job, "工事名称"));
    setCaption("lblBasyo", text(m_job, "工事箇所"));
    // The head query selects a column of this name as well; the name printed is the job's.
    setCaption("lblSyunin", text(m_job, "主任技術者名"));
    Mod_DBIO::gfCloseRecordset(m_job);
    setCaption("lblUkeoi", text(m_own, "請負者商号"));
    Mod_DBIO::gfCloseRecordset(m_own);
    // Reads the photo by table, column and key, so it does not depend on the records closed above.
    Mod_Picture::gfLoadPicture(modB100::kTable, modB100::kPhotoColumn, mtypSheetKey.管理番号,
                               *control<report::Image>(QStringLiteral("imgPicture1")));
}
