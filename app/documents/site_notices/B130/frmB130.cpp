#include "documents/site_notices/B130/frmB130.h"

#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "documents/site_notices/B130/modB130.h"
#include "documents/site_notices/B130/rptB130.h"
#include "grid/Spread.h"
#include "input/LinesBox.h"
#include "jobs/modKojiMNT.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using Mod_ValCheck::gfSqlText;

namespace {

constexpr long ColStage = 3, ColDate = 4, ColLast = 8;
// The item row's columns of grid columns 3 to 8.
const char* const kColumns[6] = {"段階確認項目", "確認年月日", "確認箇所", "合格", "不合格", "備考"};

} // namespace

frmB130::frmB130(QWidget* parent) : sitenotices::GridNoticeForm(parent)
{
    setObjectName("frmB130");
    setWindowTitle(QStringLiteral("段階確認表"));
    titleLabel(QStringLiteral("段 階 確 認 表"), px(4000), px(200), px(5400), 16, true);
    caption(this, "lblKoujiMeiCap", QStringLiteral("工　事　名"), px(480), px(1000), px(1300));
    auto* fraKouji = group(this, "fraKouji", QRect(px(1800), px(940), px(8000), px(420)), false);
    mJobBoxes.push_back({textBox(fraKouji, "txtKoujiMei", px(60), px(40), px(7880)), "工事名称"});

    buildGrid(px(480), px(1600), modB130::kBodyRows,
              {{"段階確認項目", 18, 30, true},
               {"確認年月日", 11, 10, false},
               {"確　認　箇　所", 18, 30, true},
               // A mark of four characters reads on one line, as its page prints it.
               {"合　格", 9, 4, false, "合　　否"},
               {"不合格", 9, 4, false, "合　　否"},
               {"備　　　　　　考", 18, 30, true}});
    // The confirmation date takes a date: a text that is no date is refused
    // with the date check's message as it is typed in, the cell keeping its date.
    Mod_Spread::gsSetDateCells(*sprBody, [](long c, long) { return c == ColDate; });
    // A cell shows its text in the lines its page prints (the date prints
    // as an era date, not as typed); a text the page cuts is told as it is
    // typed.
    tellWhenPrintCut(*sprBody, rptB130(), [](long c, long r) {
        static const char* const stems[] = {"lblKoumoku", nullptr, "lblkasyo", "lblGoukaku", "lblFugoukaku",
                                            "lblBikou"};
        if (c < ColStage || c > ColLast || r < 1 || r > modB130::kBodyRows || !stems[c - ColStage])
            return QString();
        return QString::fromUtf8(stems[c - ColStage]) + QString::number(r);
    });
    const int below = sprBody->parentWidget()->geometry().bottom() + px(200);
    auto* kiji = caption(this, "lblKijiranCap", QStringLiteral("記　　　　　事　　　　　覧"), px(480),
                         below, px(9300));
    kiji->setAlignment(Qt::AlignCenter);
    txtKijiran = new input::LinesBox(this);
    txtKijiran->setObjectName("txtKijiran");
    txtKijiran->setGeometry(px(480), below + px(350), px(13000), px(2200));
    // Kept for the record's layout; nothing shows it.
    txtDummy = textBox(this, "txtDummy", px(480), below + px(2600), px(1000), 10);
    txtDummy->hide();

    const int footerTop = (below + px(2700)) * 15;
    makeFooter(footerTop, 13600);
    setMinimumSize(std::max(px(13700), sprBody->parentWidget()->geometry().right() + 10),
                   px(footerTop) + fraFood->height() + 4);
    resize(minimumSize());

    setTabOrder(txtKijiran, sprBody);
    focusRule(*txtKijiran, 1, false, 2, 0);
    // The page holds what fits its notes' box: more is told as it is typed.
    tellWhenPrintCut(rptB130(), {{QStringLiteral("txtKijiran"), QStringLiteral("lblKijiran")}});
}

frmB130::~frmB130()
{
    deleteControlsBeforeData();
}

void frmB130::msClearInputs()
{
    txtKijiran->clear();
    txtDummy->clear();
    for (auto [box, column] : mJobBoxes)
        box->clear();
}

long frmB130::mfLoadData()
{
    const long sysId = mtypSheetKey.管理番号;
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, modB130::gfGetSqlHead(sysId), Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    if (rs->eof())
        return -1;
    txtKijiran->setPlainText(QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("記事覧"))));
    setText(txtDummy, rs->value("ダミー項目"));
    Mod_DBIO::gfCloseRecordset(rs);

    if (long s = mfLoadRows(modB130::gfGetSqlBody(sysId),
                            {kColumns[0], kColumns[1], kColumns[2], kColumns[3], kColumns[4],
                             kColumns[5]});
        s != 0)
        return s;
    return showMaster(adoKouji, modKojiMNT::gfGetSqlKouji(), mJobBoxes);
}

long frmB130::mfSaveData()
{
    // A date still being typed in that is no date refuses the close and
    // stays in its cell to be mended.
    if (!gridEditEnded(*sprBody))
        return 13;
    endCellEdit();
    const long sysId = mtypSheetKey.管理番号;
    // The remarks go with the rows, in one transaction.
    if (long s = Mod_DBIO::BoundUpdate("TK段階確認表_HEAD")
                     .set("記事覧", boxText(txtKijiran->toPlainText()))
                     .set("ダミー項目", boxText(txtDummy->text()))
                     .where("管理番号=?", {vb::Variant(sysId)})
                     .run(Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    for (long r = 1; r <= sprBody->MaxRows(); ++r) {
        const auto dateValue = savedGridDate(*sprBody, ColDate, r);
        if (!dateValue)
            return 13; // the cell stays as it is, for the user to correct
        Mod_DBIO::BoundUpdate update("TK段階確認表_BODY");
        for (long c = ColStage; c <= ColLast; ++c)
            update.set(kColumns[c - ColStage],
                       c == ColDate ? *dateValue
                                    : vb::Variant(halfWidthTrimmed(sprBody->cellText(c, r))));
        update.where("管理番号=? AND カウンタ=?", {vb::Variant(sysId), vb::Variant(r)});
        if (long s = update.run(Mod_DBIO::gAdoCon); s != 0)
            return s;
    }
    return 0;
}

