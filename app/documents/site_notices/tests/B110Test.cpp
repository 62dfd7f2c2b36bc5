// The construction meeting record: the record, the option groups stored as
// Yes/No columns and printed as rings, dates, trimmed texts, and the sheet
// of the job that owns the tree row.

#include "DocumentFixture.h"
#include "documents/site_notices/B110/frmB110.h"
#include "documents/site_notices/B110/modB110.h"
#include "documents/site_notices/B110/rptB110.h"
#include "input/LinesBox.h"
#include "report/PageCheck.h"
#include "report/ReportControl.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace contracttest;

namespace {

constexpr long kSheet = 410;

class B110 : public DocumentData
{
protected:
    void SetUp() override
    {
        DocumentData::SetUp();
        addSheet("B110-001", "工事打合せ書", kSheet, 51, modB110::gfCreateSheet);
        exec("UPDATE T工事 SET 河川路線名等='県道1号', 現場代理人名='代理 次郎'");
    }
    std::string record(const char* columns)
    {
        return rows(std::string("SELECT ") + columns + " FROM TK工事打合せ書 WHERE 管理番号=410");
    }
    // The rings the sheet shows, in layout order.
    static std::string rings(rptB110& report)
    {
        std::string out;
        for (const char* r : {"shpSiji", "shpSyoudaku1", "shpKyougi", "shpTeisyutu",
                              "shpSyoudaku2", "shpFusyoudaku", "shpKaitou", "shpJyuri"})
            if (report.control<report::ReportControl>(QString::fromUtf8(r))->Visible)
                out += std::string(out.empty() ? "" : ",") + r;
        return out;
    }
};

} // namespace

TEST_F(B110, ChoicesDatesAndTextsRoundTrip)
{
    EXPECT_EQ(record("項目1指示, 項目2受理, 発議年月日 IS NULL, 印覧1"), "False|False|1|");
    long status = -1;
    auto form = openForm<frmB110>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box(*form, "txtDairinin1")->text(), QStringLiteral("代理 次郎"));
    EXPECT_EQ(box(*form, "txtRokasen")->text(), QStringLiteral("県道1号"));
    form->show();
    box<QRadioButton>(*form, "optKoumoku1_2")->click();
    box<QRadioButton>(*form, "optKoumoku2_3")->click();
    typeDate(*box(*form, "txtHatugi"), QStringLiteral("2004/4/1"));
    EXPECT_EQ(box(*form, "txtHatugi")->text(), QStringLiteral("平成16年04月01日"));
    EXPECT_TRUE(box<QPlainTextEdit>(*form, "txtMemo")->hasFocus());
    typeDate(*box(*form, "txtTaiou"), QStringLiteral("令和2年3月4日"));
    EXPECT_TRUE(box(*form, "txtKantoku2")->hasFocus());
    const QString taiou = box(*form, "txtTaiou")->text();
    box(*form, "txtIn_0")->setText(QStringLiteral("  課長  "));
    box(*form, "txtKantoku1")->setText(QStringLiteral("O'Brien"));
    box(*form, "txtKantoku2")->setText(QStringLiteral("　監督　"));
    box<QPlainTextEdit>(*form, "txtMemo")->setPlainText(QStringLiteral(" 協議事項'; -- "));
    keepFormForReview(*form, "frmB110");
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("項目1指示, 項目1承諾, 項目1協議, 項目1提出, 項目2承諾, 項目2不承諾, "
                     "項目2回答, 項目2受理"),
              "False|False|True|False|False|False|False|True");
    EXPECT_EQ(record("印覧1, 監督員1, 監督員2, メモ, 発議年月日, 対応年月日, 現場代理人名1"),
              "課長|O'Brien|　監督　|協議事項'; --|2004/04/01|2020/03/04|");

    form = openForm<frmB110>(kSheet);
    EXPECT_TRUE(box<QRadioButton>(*form, "optKoumoku1_2")->isChecked());
    EXPECT_TRUE(box<QRadioButton>(*form, "optKoumoku2_3")->isChecked());
    EXPECT_EQ(box(*form, "txtTaiou")->text(), taiou);
    form.reset();

    rptB110 report;
    const QString pdf = checkedPdf(report, kSheet, "rptB110.pdf", "工 事 打 合 せ 書", 1);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(rings(report), "shpKyougi,shpJyuri");
    for (const char* shown : {"平成 16年04月01日", "代理 次郎", "県道1号", "協議事項';",
                              "株式会社ソノハ建設"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
}

// Every caption of the form as the sheet names it; the two agents' captions
// are spaced alike.
TEST_F(B110, TheFormsCaptionsReadAsTheSheetNamesThem)
{
    long status = -1;
    auto form = openForm<frmB110>(kSheet, &status);
    ASSERT_EQ(status, 0);
    const std::pair<const char*, const char*> captions[] = {
        {"lblInCap", "印　　　覧"},
        {"lblKoujiMei", "工　事　名"},
        {"lblKoujiBasyo", "工 事 場 所"},
        {"lblRokasen", "路 線 河 川 名"},
        {"lblUkeoiCap", "請 負 業 者"},
        {"lblJikou", "事　　　　　　　　　　　　項"},
        {"lblKoumoku1Cap", "項　　　　目"},
        {"lblHatugiCap", "発議年月日"},
        {"lblKantoku1Cap", "監　督　員"},
        {"lblDairinin1Cap", "現 場 代 理 人"},
        {"lblJouki", "上記について"},
        {"lblTaiouCap", "年 月 日"},
        {"lblKantoku2Cap", "監　督　員"},
        {"lblDairinin2Cap", "現 場 代 理 人"},
        {"lblRiyuuCap", "理　　　　　　　　　　　　由"},
    };
    for (const auto& [name, text] : captions) {
        auto* label = form->findChild<QLabel*>(QString::fromUtf8(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QString::fromUtf8(text)) << name;
    }
}

TEST_F(B110, EachSealSpaceShowsALightRedCircleRoundItsMark)
{
    long status = -1;
    auto form = openForm<frmB110>(kSheet, &status);
    ASSERT_EQ(status, 0);
    form->resize(1200, 900);
    const QImage shot = form->grab().toImage();
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        shot.save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmB110.png"));
    for (int i = 0; i < 4; ++i) {
        auto* pic = form->findChild<QWidget*>(QStringLiteral("picIn_%1").arg(i));
        ASSERT_NE(pic, nullptr) << i;
        auto* mark = pic->findChild<QLabel*>(QStringLiteral("lblIn_%1").arg(i));
        ASSERT_NE(mark, nullptr) << i;
        EXPECT_EQ(mark->text(), QStringLiteral("印"));
        // Light-red ink on the circle's top, bottom, left and right, and the
        // mark's ink inside it, clear of the circle.
        const QRect r(pic->mapTo(form.get(), QPoint(0, 0)), pic->size());
        const int d = std::min(r.width(), r.height()) - 2;
        const QPoint c = r.center();
        auto reddish = [&](QPoint p) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QColor px = shot.pixelColor(p + QPoint(dx, dy));
                    if (px.red() > 200 && px.green() < 200 && px.green() > 60 && px.blue() < 200)
                        return true;
                }
            return false;
        };
        EXPECT_TRUE(reddish(QPoint(c.x(), c.y() - d / 2))) << "top of seal " << i;
        EXPECT_TRUE(reddish(QPoint(c.x(), c.y() + d / 2))) << "foot of seal " << i;
        EXPECT_TRUE(reddish(QPoint(c.x() - d / 2, c.y()))) << "left of seal " << i;
        EXPECT_TRUE(reddish(QPoint(c.x() + d / 2, c.y()))) << "right of seal " << i;
        // No other control lies on the seal space.
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (w == pic || pic->isAncestorOf(w) || w->isAncestorOf(pic) || !w->isVisible() ||
                w->parentWidget() != pic->parentWidget())
                continue;
            EXPECT_FALSE(QRect(w->pos(), w->size()).intersects(QRect(pic->pos(), pic->size())))
                << w->objectName().toStdString() << " on seal " << i;
        }
    }
}

TEST_F(B110, EveryTrueColumnPrintsItsRingAndTheFormShowsTheLast)
{
    exec("UPDATE TK工事打合せ書 SET 項目1指示=-1, 項目1承諾=-1, 項目1協議=-1, 項目1提出=-1 "
         "WHERE 管理番号=410");
    rptB110 report;
    ASSERT_FALSE(writePdf(report, kSheet, 1, QStringLiteral("B110-all")).isEmpty());
    EXPECT_EQ(rings(report), "shpSiji,shpSyoudaku1,shpKyougi,shpTeisyutu");
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblHatugibi"))->Caption,
              QStringLiteral("　　 　年　月　日"));
    auto form = openForm<frmB110>(kSheet);
    EXPECT_TRUE(box<QRadioButton>(*form, "optKoumoku1_3")->isChecked());
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(record("項目1指示, 項目1承諾, 項目1協議, 項目1提出"), "False|False|False|True");
}

// Every choice ringed at once (the form lets one of each group be chosen,
// the sheet prints whatever is stored): each ring keeps the page's white to
// its cell's rules, the words and the other rings (協議's and 承諾's stood
// 0.13-0.25 mm from their cells' rules). Kept for the review's page check
// as rptB110-rings.pdf.
TEST_F(B110, ChoicesRingedEveryOneKeepClearOfRulesWordsAndRings)
{
    exec("UPDATE TK工事打合せ書 SET 項目1指示=-1, 項目1承諾=-1, 項目1協議=-1, 項目1提出=-1, 項目2承諾=-1, "
         "項目2不承諾=-1, 項目2回答=-1, 項目2受理=-1 WHERE 管理番号=410");
    rptB110 report;
    const QString pdf = checkedPdf(report, kSheet, "rptB110-rings.pdf", "工 事 打 合 せ 書", 1);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(rings(report), "shpSiji,shpSyoudaku1,shpKyougi,shpTeisyutu,shpSyoudaku2,shpFusyoudaku,shpKaitou,shpJyuri");
    sheettest::expectPagesWhole(report.pages());
}

TEST_F(B110, ASheetWhoseTreeRowIsGoneIsNotPrinted)
{
    exec("DELETE FROM Tレポートツリー WHERE 管理番号=410");
    rptB110 report;
    long status = 0;
    EXPECT_TRUE(writePdf(report, kSheet, 1, QStringLiteral("B110-none"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

// Texts as long as the form takes and a long job name print whole inside
// their boxes.
TEST_F(B110, FormLengthTextsPrintWhole)
{
    const QString jobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");
    exec("UPDATE T工事 SET 工事名称=" + Mod_ValCheck::gfSqlText(jobName.toStdString()));
    auto form = openForm<frmB110>(kSheet);
    form->show();
    // The dates are typed as dates. The upper supervisor and the lower site
    // agent are stored, not printed: the sheet strikes their cells through.
    std::map<QString, QString> typed =
        typeFormLengthTexts(*form, {{{QStringLiteral("txtHatugi"), QStringLiteral("20240506")},
                                     {QStringLiteral("txtTaiou"), QStringLiteral("20240510")}},
                                    {QStringLiteral("txtKantoku1"), QStringLiteral("txtDairinin2")}});
    EXPECT_FALSE(typed.empty());
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB110 report;
    const QString pdf = checkedPdf(report, kSheet, "rptB110-long.pdf", "工 事 打 合 せ 書", 1);
    ASSERT_FALSE(pdf.isEmpty());
    typed[QStringLiteral("job name")] = jobName;
    expectWholeOrSaidCut(report, pdf, typed);
}

// The head's captions stand clear of the label column's rules: "路線河川名"
// centred in a box reaching past the column's rule had its last glyph
// struck through.
TEST_F(B110, HeadCaptionsStandClearOfTheirColumnRules)
{
    rptB110 report;
    ASSERT_FALSE(writePdf(report, kSheet, 1, QStringLiteral("B110-captions")).isEmpty());
    int captions = 0;
    for (const report::Page& page : report.pages())
        for (const auto& op : page.ops) {
            const auto* t = std::get_if<report::TextOp>(&op);
            if (!t || !QStringList{QStringLiteral("工 事 名"), QStringLiteral("工事場所"), QStringLiteral("路線河川名"),
                                   QStringLiteral("請負業者")}
                           .contains(t->text))
                continue;
            ++captions;
            const QRectF ink = report::textInk(*t);
            for (const auto& other : page.ops)
                if (const auto* l = std::get_if<report::LineOp>(&other); l && l->from.x() == l->to.x())
                    EXPECT_FALSE(l->from.x() > ink.left() && l->from.x() < ink.right() &&
                                 std::min(l->from.y(), l->to.y()) < ink.bottom() &&
                                 std::max(l->from.y(), l->to.y()) > ink.top())
                        << t->text.toStdString() << " struck by the rule at x " << l->from.x();
        }
    EXPECT_EQ(captions, 4);
}

// Pasted and left with Tab, the memo and the reason show at once in the
// lines their page prints them in: a reason with 𠮷 broke 「…協／議し、」 on
// screen where the page prints 「…協議／し、」, until the sheet was opened
// again. The words start at places about a line's end.
TEST_F(B110, PastedTextsShowThePagesLines)
{
    const QString words = QStringLiteral(
        "𠮷田地区の住民より工事車両の通行時間について申し入れがあったため、監督員と協議し、通行時間を"
        "午前９時から午後４時までに変更する。なお、通学時間帯は誘導員を２名配置し、安全を確保する。");
    for (const char* name : {"txtRiyuu", "txtMemo"})
        for (int n = 0; n <= 40; n += 5) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(n));
            const QString typed = QString(n, QChar(0x5730)) + words; // 地
            auto form = openForm<frmB110>(kSheet);
            form->show();
            auto* lines = box<input::LinesBox>(*form, name);
            ASSERT_NE(lines, nullptr);
            pasteAndLeave(*lines, typed);
            ASSERT_EQ(lines->toPlainText(), typed);
            const QStringList shown = lines->shownLines();
            EXPECT_TRUE(form->Form_QueryUnload());
            form.reset();
            rptB110 report;
            ASSERT_FALSE(writePdf(report, kSheet, 1, QStringLiteral("B110-pasted")).isEmpty());
            const QStringList printed = printedLines(report.pages().at(0), typed);
            ASSERT_FALSE(printed.isEmpty());
            EXPECT_EQ(squeezedLines(shown).join(QLatin1Char('|')).toStdString(),
                      squeezedLines(printed).join(QLatin1Char('|')).toStdString());
            // Opened again, the box shows the same lines.
            form = openForm<frmB110>(kSheet);
            form->show();
            QApplication::processEvents();
            EXPECT_EQ(squeezedLines(box<input::LinesBox>(*form, name)->shownLines()).join(QLatin1Char('|')).toStdString(),
                      squeezedLines(printed).join(QLatin1Char('|')).toStdString())
                << "opened again";
            form.reset();
        }
}
