#include "sheets/sewer/A250/rptA250.h"

#include "chart/Chart.h"
#include "core/Mod_Chart.h"
#include "core/Mod_ValCheck.h"
#include "sheets/sewer/A250/modA250.h"
#include "sheets/sewer/A250/modA250Check.h"
#include "sheets/sewer/PipeReport.h"
#include "vb/Conversions.h"

namespace {

using report::Align;
using namespace sewer;

QString n(int i)
{
    return QString::number(i);
}

const QRectF ZibanRect(1440, 3390, 13590, 1395);
const QRectF KanteiRect(1440, 6795, 13590, 1425);

struct ValueRow
{
    const char* prefix;
    const char* column;
    const QString* format;
    double top;
};

const ValueRow LengthRows[3] = {{"f人孔_設計長", "人孔_設計長", &LengthFormat, 559},
                                {"f人孔_実測長", "人孔_実測長", &LengthFormat, 1012},
                                {"f人孔_差", "人孔_差", &CmFormat, 1457}};
const ValueRow GroundRows[3] = {{"f地盤_設計高", "地盤_設計高", &HeightFormat, 2183},
                                {"f地盤_実測高", "地盤_実測高", &HeightFormat, 2636},
                                {"f地盤_差", "地盤_差", &MmFormat, 3091}};
const ValueRow BottomRows[3] = {{"f管底_設計高", "管底_設計高", &HeightFormat, 5613},
                                {"f管底_実測高", "管底_実測高", &HeightFormat, 6066},
                                {"f管底_差", "管底_差", &MmFormat, 6511}};

double gfNzDouble(const vb::Variant& v)
{
    const vb::Variant x = Mod_ValCheck::gfNz(v, 0L);
    return vb::IsNumeric(x) ? vb::CDbl(x) : 0.0;
}

} // namespace

rptA250::rptA250()
{
    m_charts[0] = std::make_unique<chart::Chart>();
    m_charts[1] = std::make_unique<chart::Chart>();
    setUpDiffChart(*m_charts[0], 7, ZibanRect);
    setUpDiffChart(*m_charts[1], 14, KanteiRect);
    documentName = QStringLiteral("管渠工　出来形管理表");
    buildLayout();
}

rptA250::~rptA250() = default;

void rptA250::buildLayout()
{
    PrintWidth = 15180;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 1230);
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
    field(head, QStringLiteral("f内径"), 1007, 872, 765, 284, QStringLiteral("#0mm;-#0mm"),
          Align::Left, 10);
    field(head, QStringLiteral("f管"), 1858, 872, 1445, 284, {}, Align::Left, 10);
    // The measurer line ends in a seal box.
    label(head, QStringLiteral("Label13"), 11610, 870, 3465, 225,
          QStringLiteral("測定者：                                        印"), 9, Align::Left);
    field(head, QStringLiteral("f測定者"), 12525, 870, 1935, 225, {}, Align::Left, 9);
    hline(head, 11610, 15075, 1100);

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 8535);
    // Manhole block: numbers, then the distances under their caption.
    auto frame = [&](const QString& name, double l, double t, double w, double h) {
        d.add<report::Shape>(name, QRectF(l, t, w, h));
    };
    frame(QStringLiteral("shpZinko"), 280, 0, 14745, 1800);
    label(d, QStringLiteral("lblZinkoNo"), 280, 0, 1194, 435, QStringLiteral("人孔番号"), 10);
    hline(d, 280, 15025, 435);
    verticalCaption(d, QStringLiteral("lblKyori"), QStringLiteral("人孔間距離"), 280, 470, 400,
                    1290, 9);
    vline(d, 680, 435, 1800);
    vline(d, 1474, 0, 1800);
    const char* lengthNames[3] = {"設計長", "実測長", "差"};
    for (int r = 0; r < 3; ++r) {
        const double top = 435 + 435 * r;
        label(d, QStringLiteral("lblKyori%1").arg(r + 1), 680, top, 794, 435,
              QString::fromUtf8(lengthNames[r]), 10);
        if (r)
            hline(d, 680, 15025, top);
    }
    for (int c = 1; c < 7; ++c)
        vline(d, ManholeEdges[c], 0, 435);
    for (int c = 1; c < 7; ++c)
        vline(d, PipeEdges[c], 435, 1800);
    for (int i = 1; i <= 7; ++i)
        field(d, QStringLiteral("f人孔番号") + n(i), ManholeEdges[i - 1] + 28, 142,
              ManholeEdges[i] - ManholeEdges[i - 1] - 56, 250, {}, Align::Center, 10);
    for (const auto& row : LengthRows)
        for (int i = 2; i <= 7; ++i)
            field(d, QString::fromUtf8(row.prefix) + n(i), PipeEdges[i - 2] + 56, row.top,
                  PipeEdges[i - 1] - PipeEdges[i - 2] - 112, 250, *row.format, Align::Right, 10);

    // Ground block: heights at the manholes, then the chart.
    frame(QStringLiteral("shpZiban"), 280, 2067, 14745, 2700);
    verticalCaption(d, QStringLiteral("lblZiban"), QStringLiteral("地　盤　高"), 280, 2100, 400,
                    1290, 9);
    vline(d, 680, 2067, 3405);
    vline(d, 1474, 2067, 3405);
    const char* heightNames[3] = {"設計高", "実測高", "差"};
    for (int r = 0; r < 3; ++r) {
        const double top = 2090 + 438 * r;
        label(d, QStringLiteral("lblZibanRow%1").arg(r + 1), 680, top, 794, 438,
              QString::fromUtf8(heightNames[r]), 10);
        if (r)
            hline(d, 680, 15025, top);
    }
    hline(d, 280, 15025, 3405);
    for (int c = 1; c < 7; ++c)
        vline(d, ManholeEdges[c], 2067, 3405);
    for (const auto& row : GroundRows)
        for (int i = 1; i <= 7; ++i)
            field(d, QString::fromUtf8(row.prefix) + n(i), ManholeEdges[i - 1] + 56, row.top,
                  ManholeEdges[i] - ManholeEdges[i - 1] - 112, 250, *row.format, Align::Right,
                  10);
    chartFrom(d, QStringLiteral("chZiban"), ZibanRect, *m_charts[0]);
    for (int c = 0; c < 7; ++c)
        vline(d, (ManholeEdges[c] + ManholeEdges[c + 1]) / 2, 3405, 4767);

    // Pipe-bottom block: downstream and upstream of each manhole.
    frame(QStringLiteral("shpKantei"), 283, 5046, 14741, 3150);
    verticalCaption(d, QStringLiteral("lblKantei"), QStringLiteral("管　底　高"), 280, 5080, 400,
                    1700, 9);
    vline(d, 680, 5471, 6810);
    vline(d, 1474, 5046, 6810);
    hline(d, 1474, 15025, 5471);
    for (int i = 1; i <= 14; ++i) {
        const double left = PointLeft + PointWidth * (i - 1);
        label(d, QStringLiteral("lblRyu") + n(i), left, 5100, PointWidth, 330,
              i % 2 ? QStringLiteral("下　流") : QStringLiteral("上　流"), 9);
        if (i > 1)
            vline(d, left, 5046, 6810, i % 2 ? 0 : 0);
    }
    for (int r = 0; r < 3; ++r) {
        const double top = 5471 + 446 * r;
        label(d, QStringLiteral("lblKanteiRow%1").arg(r + 1), 680, top, 794, 446,
              QString::fromUtf8(heightNames[r]), 10);
        if (r)
            hline(d, 680, 15025, top);
    }
    hline(d, 283, 15025, 6810);
    for (const auto& row : BottomRows)
        for (int i = 1; i <= 14; ++i)
            field(d, QString::fromUtf8(row.prefix) + n(i), 1446 + PointWidth * (i - 1), row.top,
                  992 - 56, 250, *row.format, Align::Right, 10);
    chartFrom(d, QStringLiteral("chKantei"), KanteiRect, *m_charts[1]);
    for (double x = 1960; x <= 14498; x += 964)
        vline(d, x, 6810, 8196);

    // Scale labels beside both charts, "  0mm" at the middle.
    const char* scale[7] = {"+30mm", "+20mm", "+10mm", "  0mm", "-10mm", "-20mm", "-30mm"};
    const QRectF* rects[2] = {&ZibanRect, &KanteiRect};
    for (int k = 0; k < 2; ++k) {
        const double step = rects[k]->height() / 8;
        const double middle = rects[k]->top() + rects[k]->height() / 2;
        for (int s = 0; s < 7; ++s)
            label(d, QStringLiteral("lblScale%1_%2").arg(k + 1).arg(s + 1), 907,
                  middle + (s - 3) * step - 90, 533, 180, QString::fromUtf8(scale[s]), 8.5,
                  Align::Left);
    }

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 315);
    field(foot, QStringLiteral("FooterNm"), 8697, 60, 3430, 256, {}, Align::Right, 10);
    field(foot, QStringLiteral("FooterVer"), 12157, 60, 2948, 256, {}, Align::Right, 9);
}

long rptA250::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    const long head = mfOpenHead();
    if (head == 1)
        return 0;
    if (head)
        return head;
    if (const long status = mfOpenBodies())
        return status;
    return outputByMode(aenmRpt);
}

long rptA250::mfOpenHead()
{
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsHead, modA250::gfGetSqlHead(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    return m_rsHead->eof() ? 1 : 0;
}

long rptA250::mfOpenBodies()
{
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsBody1, modA250::gfGetSqlBody1(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    return Mod_DBIO::gfOpenRecordset(m_rsBody2, modA250::gfGetSqlBody2(mtypSheetKey),
                                     Mod_DBIO::gAdoCon);
}

void rptA250::ActiveReport_DataInitialize()
{
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 2;
    PageSettings.LeftMargin = 1000;
    PageSettings.TopMargin = 970;
    PageSettings.RightMargin = 500;
    PageSettings.BottomMargin = 800;
    hideEnginePrintTools();
    for (auto& c : m_charts) {
        Mod_Chart::gsSetChartPlotArea(*c);
        Mod_Chart::gsSetChartMarker(*c, 1);
    }
    auto clear = [&](const QString& name) {
        if (auto* f = control<report::Field>(name))
            f->DataValue = std::string();
    };
    for (const char* name : {"f内径", "fBM1", "fBM2"})
        clear(QString::fromUtf8(name));
    for (int i = 1; i <= 14; ++i) {
        if (i <= 7)
            clear(QStringLiteral("f人孔番号") + n(i));
        for (const auto* rows : {LengthRows, GroundRows, BottomRows})
            for (int r = 0; r < 3; ++r)
                clear(QString::fromUtf8(rows[r].prefix) + n(i));
    }
}

void rptA250::ActiveReport_ReportStart()
{
    auto set = [&](const QString& name, const vb::Variant& v) {
        if (auto* f = control<report::Field>(name))
            f->DataValue = Mod_ValCheck::gfNullToStr(v);
    };
    const char* headFields[6][2] = {{"f測定者", "測定者"}, {"f内径", "内径"},
                                    {"f管", "管"},         {"fタイトル名称", "タイトル名称"},
                                    {"fBM1", "BM1"},       {"fBM2", "BM2"}};
    for (const auto& h : headFields)
        set(QString::fromUtf8(h[0]), m_rsHead->value(h[1]));
    m_kijun[0].上限 = gfNzDouble(m_rsHead->value("地盤上限"));
    m_kijun[0].下限 = gfNzDouble(m_rsHead->value("地盤下限"));
    m_kijun[1].上限 = gfNzDouble(m_rsHead->value("管底上限"));
    m_kijun[1].下限 = gfNzDouble(m_rsHead->value("管底下限"));
    Mod_DBIO::gfCloseRecordset(m_rsHead);

    for (int i = 1; !m_rsBody1->eof(); ++i, m_rsBody1->MoveNext()) {
        if (i > 7)
            continue;
        set(QStringLiteral("f人孔番号") + n(i), m_rsBody1->value("人孔番号"));
        if (i > 1)
            for (const auto& row : LengthRows)
                set(QString::fromUtf8(row.prefix) + n(i), m_rsBody1->value(row.column));
        for (const auto& row : GroundRows)
            set(QString::fromUtf8(row.prefix) + n(i), m_rsBody1->value(row.column));
        const vb::Variant diff = m_rsBody1->value("地盤_差");
        if (!diff.isNull() && vb::IsNumeric(diff))
            modA250Check::gfSetChartDiffMm(*m_charts[0], m_kijun[0], diff, i);
    }
    Mod_DBIO::gfCloseRecordset(m_rsBody1);

    for (int i = 1; !m_rsBody2->eof(); ++i, m_rsBody2->MoveNext()) {
        if (i > 14)
            continue;
        for (const auto& row : BottomRows)
            set(QString::fromUtf8(row.prefix) + n(i), m_rsBody2->value(row.column));
        const vb::Variant diff = m_rsBody2->value("管底_差");
        if (!diff.isNull() && vb::IsNumeric(diff))
            modA250Check::gfSetChartDiffMm(*m_charts[1], m_kijun[1], diff, i);
    }
    Mod_DBIO::gfCloseRecordset(m_rsBody2);
}
