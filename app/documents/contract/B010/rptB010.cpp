/*
 * Prints the status report as a single detail section of fixed labels, with rings and
 * strike-through lines laid over them. The constructor creates every control, runLoaders opens the
 * report row and the own company, ActiveReport_DataInitialize hides the marks, and
 * ActiveReport_ReportStart fills the captions and shows the marks that apply. Since that last step
 * mostly only switches lines on, it depends on the hiding before it. Controls are found by name,
 * so the names in the tables and in the code must agree.
 */
#include "documents/contract/B010/rptB010.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/B010/modB010.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

using contract::LabelSpec;
using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left, C = Align::Center, R = Align::Right;

// Entries without a text are the ones filled at run time. The rings refer to Label25 and Label27
// and the constructor changes the font of Label3, so these names matter although their texts are
// fixed.
const LabelSpec kLabels[] = {
    {"Label1", 3945, 2865, 465, 257, 11.5, L, "様"},
    {"Label2", 4500, 4425, 1620, 285, 11.5, L, "商号又は名称"},
    {"Label3", 4500, 4755, 1635, 285, 11.5, L, "代 表 者 氏 名"},
    {"Label4", 4507, 5301, 4536, 283, 11.5, L, "許可番号（　 ― 　　）第　　　　　号"},
    {"Label5", 4500, 3915, 1590, 285, 11.5, L, "所　 在 　地"},
    {"Label6", 1215, 9360, 3855, 285, 11.5, L, "上記建設工事の施工にあたっては、"},
    {"Label8", 960, 6300, 1875, 285, 11.5, L, "１　工　事　名"},
    {"Label9", 960, 6975, 1875, 285, 11.5, L, "２　工　　　期"},
    {"Label10", 960, 7650, 1875, 285, 11.5, L, "３　請負代金額"},
    {"Label11", 964, 8334, 6718, 283, 11.5, L,
     "４　現場配置技術者の種類　　　監理技術者・主任技術者"},
    {"Label12", 1440, 10035, 9165, 255, 11.5, L,
     "①全て請負人が施工し、他の建設業を営む者に請け負わせる（労務提供契約等を含む）"},
    {"Label13", 1650, 10380, 3045, 255, 11.5, L, "ことは一切いたしません。"},
    {"Label14", 1440, 11055, 9165, 255, 11.5, L,
     "②別添施工体制台帳写（　　部）のとおり業者を選定し、合計　　　　　　　　 円を"},
    {"Label15", 1650, 11400, 4350, 255, 11.5, L, "下請けに付しましたので、報告します。"},
    {"Label16", 9921, 4762, 340, 257, 11.5, L, "印"},
    {"Label17", 5355, 6975, 345, 285, 11.5, L, "～"},
    {"lblHacchuusya", 1531, 2863, 2381, 257, 11.5, L},
    {"lblSyozai", 6123, 3912, 4564, 482, 11.5, L},
    {"lblDaihyou", 6120, 4755, 3810, 285, 11.5, L},
    {"lblMeisyou", 6123, 4422, 4535, 284, 11.5, L},
    {"lblkoujiNm", 2976, 6293, 6492, 482, 11.5, L},
    // 般 over 特 inside 「（　―」, spread so that the ring round either
    // holds its word clear of the other.
    {"Label25", 5730, 5140, 405, 245, 11.5, L, "般"},
    {"lblKyokaNo", 7427, 5301, 992, 283, 11.5, R},
    {"lblUkeoiDai", 2970, 7650, 3885, 285, 11.5, L},
    {"lblGoukei", 7937, 11055, 1899, 227, 11.5, R},
    {"lblBusuu", 4054, 11055, 396, 227, 11.5, R},
    {"Label27", 5730, 5475, 405, 245, 11.5, L, "特"},
    {"lblTokuhanNo", 6405, 5295, 435, 285, 11.5, L},
    {"lblKoukiStart", 2976, 6973, 2268, 284, 11.5, L},
    {"lblKoukiEnd", 5726, 6973, 2268, 284, 11.5, L},
    {"lblTeisyutu", 7650, 1620, 2355, 255, 11.5, L},
    {"lblSyokuNm", 1531, 2608, 2381, 257, 11.5, L},
};

// The strike-through pairs: name, x1, x2, y.
const struct
{
    const char* name;
    int x1, x2, y;
} kStrikes[] = {
    {"linKanri1", 4337, 5613, 8419},   {"linKanri2", 4337, 5613, 8470},
    {"linSyunin1", 5783, 6990, 8419},  {"linSyunin2", 5783, 6990, 8470},
    {"linBun1_1", 1446, 10346, 10116}, {"linBun1_2", 1446, 10346, 10176},
    {"linBun1_3", 1672, 4394, 10460},  {"linBun1_4", 1672, 4394, 10517},
    {"linBun2_1", 1446, 10346, 11137}, {"linBun2_2", 1446, 10346, 11197},
    {"linBun2_3", 1672, 5811, 11480},  {"linBun2_4", 1672, 5811, 11537},
};

} // namespace

rptB010::rptB010()
{
    documentName = QStringLiteral("施 工 状 況 報 告 書");
    PrintWidth = 11100;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 12360);
    auto& title = label(detail, QStringLiteral("lblTitle"), 3480, 120, 4125, 390,
                        QStringLiteral("施 工 状 況 報 告 書"), 18, L);
    title.Font.bold = true;
    addLabels(detail, kLabels);
    // The rings over "般" and "特", around the words.
    static const contract::RingSpec rings[] = {{"lblHan", "Label25"}, {"lblToku", "Label27"}};
    // Comes after addLabels, because each ring names the label it goes round.
    addRings(detail, rings);
    control<report::Label>(QStringLiteral("Label3"))->Font.name = QStringLiteral("ＭＳ Ｐ明朝");
    for (const auto& s : kStrikes)
        detail.add<report::Line>(QString::fromUtf8(s.name), s.x1, s.y, s.x2, s.y, 1);
    addFooter(360, 3883, 57, 3430, 7569, 57, 2948);
}

// Opens the report row first, then the own company, and returns the first status that is not 0.
// Both sets stay open for ActiveReport_ReportStart, which reads and closes them.
long rptB010::runLoaders()
{
    long sysId = mtypSheetKey.管理番号;
    if (long s = openReportSet(m_rs, modB010::gfGetSqlSekouJoukyouReport(sysId)); s != 0)
        return s;
    return mfOpenOwnCompany(m_own);
}

void rptB010::ActiveReport_DataInitialize()
{
    setUpPage(400, 1100, 0, 800);
    clearLabels(kLabels, {});
    setVisible("lblHan", false);
    setVisible("lblToku", false);
    // Every strike starts hidden, so a choice that is Null prints with nothing struck out.
    for (const auto& s : kStrikes)
        setVisible(s.name, false);
}

void rptB010::ActiveReport_ReportStart()
{
    // Without a row the labels stay as ActiveReport_DataInitialize left them.
    if (!m_rs || !m_rs->isOpen() || m_rs->eof())
        return;
    auto text = [&](const char* column) { return gfNullToStr(m_rs->value(column)); };
    fillOrdererAndJobLabels(m_rs);
    auto show = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            setVisible(n, true);
    };
    // The form is printed with both words and the one not chosen is struck out: 0, 監理技術者, strikes
    // 主任技術者, and 1 the reverse. Null or another code strikes neither.
    const vb::Variant gijyutu = m_rs->value("技術者選択");
    if (!gijyutu.isNull()) {
        if (vb::CLng(gijyutu) == 0)
            show({"linSyunin1", "linSyunin2"});
        else if (vb::CLng(gijyutu) == 1)
            show({"linKanri1", "linKanri2"});
    }
    setCaption("lblBusuu", text("部数"));
    const vb::Variant goukei = m_rs->value("合計額");
    // Groups the digits by thousands, 1234567 becoming 1,234,567; a Null total leaves the blank in
    // the sentence empty.
    setCaption("lblGoukei", goukei.isNull() ? std::string() : vb::Format(goukei, "#,###,###,###"));
    const vb::Variant bun = m_rs->value("文選択");
    // The statement that does not stand is struck: 1 strikes ②, 2 strikes ①, 3 strikes both and 0
    // neither. Null is read as 0 here, whereas the entry form shows it as 3.
    const long b = bun.isNull() ? 0 : vb::CLng(bun);
    if (b == 1 || b == 3)
        show({"linBun2_1", "linBun2_2", "linBun2_3", "linBun2_4"});
    if (b == 2 || b == 3)
        show({"linBun1_1", "linBun1_2", "linBun1_3", "linBun1_4"});
    // Closed only now, as the text lambda and the job labels read from it until here; what follows
    // uses m_own alone.
    Mod_DBIO::gfCloseRecordset(m_rs);

    auto own = [&](const char* column) { return gfNullToStr(m_own->value(column)); };
    fillOwnCompanyLabels(m_own);
    const contract::LicenceMarks m = contract::licenceMarks({}, m_own->value("特般区分1"));
    // Set both ways from the company's 特般区分1, so either ring can be shown or hidden here.
    setVisible("lblHan", m.ippan);
    setVisible("lblToku", m.tokutei);
    setCaption("lblTokuhanNo", own("特般番号1"));
    setCaption("lblKyokaNo", own("許可番号1"));
    Mod_DBIO::gfCloseRecordset(m_own);
}
