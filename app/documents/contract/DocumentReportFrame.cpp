#include "documents/contract/DocumentReportFrame.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentDates.h"
#include "jobs/modKaisyaMNT.h"
#include "jobs/modKojiMNT.h"
#include "shell/Mod_Reports.h"
#include "vb/Error.h"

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

long DocumentReportFrame::mfOpenJob(Mod_DBIO::AdoRecordset& rs)
{
    return openReportSet(rs, modKojiMNT::gfGetSqlKouji());
}

long DocumentReportFrame::mfOpenRecordJobAndOwnCompany(Mod_DBIO::AdoRecordset& record,
                                                       const std::string& sql,
                                                       Mod_DBIO::AdoRecordset& job,
                                                       Mod_DBIO::AdoRecordset& own)
{
    if (long s = openReportSet(record, sql); s != 0)
        return s;
    if (long s = mfOpenJob(job); s != 0)
        return s;
    return mfOpenOwnCompany(own);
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

void DocumentReportFrame::addLabels(report::Section& s, std::span<const LabelSpec> labels)
{
    for (const LabelSpec& spec : labels) {
        auto& l =
            label(s, QString::fromUtf8(spec.name), spec.left, spec.top, spec.width, spec.height,
                  spec.text ? QString::fromUtf8(spec.text) : QStringLiteral("ＸＸＸＸ"),
                  spec.points, spec.align);
        // Data labels wrap within their boxes, as long addresses need.
        l.WordWrap = !spec.text;
    }
}

void DocumentReportFrame::addRings(report::Section& s, std::span<const RingSpec> rings)
{
    for (const RingSpec& r : rings) {
        auto& l = label(s, QString::fromUtf8(r.name), r.left, r.top, 397, r.height,
                        QStringLiteral("〇"), 16, report::Align::Left);
        l.Font.name = QStringLiteral("ＭＳ ゴシック");
        l.Font.bold = true;
    }
}

void DocumentReportFrame::addRules(report::Section& s, std::span<const RuleSpec> horizontal,
                                   std::span<const RuleSpec> vertical)
{
    for (const RuleSpec& h : horizontal)
        hline(s, h.from, h.to, h.at, h.weight);
    for (const RuleSpec& v : vertical)
        vline(s, v.at, v.from, v.to, v.weight);
}

void DocumentReportFrame::clearLabels(std::span<const LabelSpec> labels,
                                      std::span<const RingSpec> rings)
{
    for (const LabelSpec& spec : labels)
        if (!spec.text)
            setCaption(spec.name, {});
    for (const RingSpec& r : rings)
        setVisible(r.name, false);
}

void DocumentReportFrame::addRooms(std::span<const RoomSpec> rooms)
{
    for (const RoomSpec& r : rooms)
        addRoom(QString::fromUtf8(r.name), QRectF(r.left, r.top, r.width, r.height));
}

void DocumentReportFrame::addRoom(const QString& name, const QRectF& room)
{
    const auto* label = control<report::Label>(name);
    m_rooms[name] = {label->rect(), room, label->WordWrap};
}

report::Label textBoxLike(const report::TextControl& printed, const QRectF& rect, bool wraps)
{
    report::Label box(printed.Name(), rect);
    box.Font = printed.Font;
    box.Alignment = printed.Alignment;
    box.WordWrap = wraps;
    box.VerticalText = printed.VerticalText;
    box.Angle = printed.Angle;
    return box;
}

report::Label DocumentReportFrame::longTextBox(const QString& name) const
{
    const auto* printed = control<report::TextControl>(name);
    if (!printed)
        throw vb::Error(9, "DocumentReportFrame", "no text control " + name.toStdString());
    const auto room = m_rooms.find(name);
    if (room == m_rooms.end())
        return textBoxLike(*printed, printed->rect(), printed->WordWrap);
    return textBoxLike(*printed, room->second.room, true);
}

void DocumentReportFrame::setCaption(const char* name, const std::string& text)
{
    const QString key = QString::fromUtf8(name);
    auto* label = control<report::Label>(key);
    label->Caption = QString::fromStdString(text);
    const auto room = m_rooms.find(key);
    if (room == m_rooms.end())
        return;
    label->Left = room->second.layout.left();
    label->Top = room->second.layout.top();
    label->Width = room->second.layout.width();
    label->Height = room->second.layout.height();
    label->WordWrap = room->second.layoutWraps;
    if (label->printsWhole(label->Caption))
        return;
    label->WordWrap = true;
    label->Left = room->second.room.left();
    label->Top = room->second.room.top();
    label->Width = room->second.room.width();
    label->Height = room->second.room.height();
}

void DocumentReportFrame::setVisible(const std::string& name, bool visible)
{
    control<report::ReportControl>(QString::fromStdString(name))->Visible = visible;
}

void DocumentReportFrame::showRings(const std::string& n, const LicenceMarks& marks)
{
    setVisible("lblDaijin" + n, marks.daijin);
    setVisible("lblChiji" + n, marks.tiji);
    setVisible("lblIppan" + n, marks.ippan);
    setVisible("lblTokutei" + n, marks.tokutei);
}

void DocumentReportFrame::fillOwnCompanyLabels(const Mod_DBIO::AdoRecordset& own)
{
    auto text = [&](const char* column) { return Mod_ValCheck::gfNullToStr(own->value(column)); };
    setCaption("lblSyozai", text("住所"));
    setCaption("lblMeisyou", text("請負者商号"));
    setCaption("lblDaihyou", text("請負者職名") + "　" + text("請負者氏名"));
}

void DocumentReportFrame::fillOrdererAndJobLabels(const Mod_DBIO::AdoRecordset& rs)
{
    static const char* const format = "ggg e年 m月 d日";
    auto text = [&](const char* column) { return Mod_ValCheck::gfNullToStr(rs->value(column)); };
    setCaption("lblTeisyutu", eraOrBlank(rs->value("提出日付"), format));
    setCaption("lblSyokuNm", text("発注者職名"));
    setCaption("lblHacchuusya", text("発注者名"));
    setCaption("lblkoujiNm", text("工事名称"));
    setCaption("lblUkeoiDai", printedAmount(rs->value("請負金額")));
    setCaption("lblKoukiStart", eraOfDigits(rs->value("工期開始日"), format));
    setCaption("lblKoukiEnd", eraOfDigits(rs->value("工期終了日"), format));
}

void DocumentReportFrame::PageFooter_Format()
{
    control<report::Field>(QStringLiteral("FooterNm"))->DataValue =
        Mod_Reports::gfGetFooterCompanyName();
    control<report::Field>(QStringLiteral("FooterVer"))->DataValue =
        Mod_Reports::gfGetFooterVersion();
}

} // namespace contract
