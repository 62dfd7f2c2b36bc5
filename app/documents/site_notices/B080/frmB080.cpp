/*
 * Builds an entry form from a table of sixteen text fields plus a quantity box, and loads and
 * saves one record through the same table. mBoxes[i] belongs to kFields[i] throughout: the
 * constructor places the boxes, mfLoadData fills them and mfSaveData writes them back by that
 * shared index. The quantity is not in the table and is handled apart in each step. Job and
 * own-company boxes are shown from their own data and are not saved here.
 */
#include "documents/site_notices/B080/frmB080.h"

#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "documents/site_notices/B080/modB080.h"
#include "documents/site_notices/B080/rptB080.h"
#include "input/InputBoxes.h"
#include "vb/Conversions.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using Mod_ValCheck::gfSqlText;

namespace {

// An editable field: name, caption, column ("" for the three dates), IME
// (1 on, 3 off), vertical scroll mode, row on the form, left and width in
// twips.
struct Field
{
    // The name must begin with "txt", as the constructor cuts off three letters to name the
    // caption.
    const char* name;
    const char* caption;
    const char* column;
    int ime;
    long vMode;
    int row;
    int left, width;
};

// In Enter order.
const Field kFields[16] = {
    {"txtTeisyutu", "提 出 日", "提出日付", 3, 2, 0, 7400, 2400},
    {"txtUkeire", "受 入 先", "受入先", 1, 2, 1, 1900, 3200},
    {"txtGaiyou", "工 事 概 要", "工事概要", 1, 0, 7, 3300, 6400},
    {"txtHKikan", "工事発注機関名", "工事発注機関名", 1, 0, 8, 3300, 6400},
    {"txtKantoku", "工事監督員又は担当者名", "監督員", 1, 0, 9, 3300, 6400},
    {"txtRenKikan", "連絡先機関・電話番号", "連絡先機関", 1, 0, 10, 3300, 3600},
    {"txtRenTel", "TEL：", "連絡先電話番号", 3, 0, 10, 7700, 2000},
    {"txtUkeoi2", "工事請負業者名", "請負業者名", 1, 0, 11, 3300, 6400},
    {"txtTanTou", "担当者名・電話番号", "担当者", 1, 0, 12, 3300, 3600},
    {"txtTanTel", "TEL：", "担当者電話番号", 3, 0, 12, 7700, 2000},
    {"txtUnpan", "建設発生土の運搬業者", "運搬業者名", 1, 0, 13, 3300, 6400},
    {"txtUkeireEtc", "建設発生土の受入先名等", "受入先名等", 1, 0, 14, 3300, 6400},
    {"txtUkeireAdd", "住　　　　　　　　所", "受入先住所", 1, 0, 15, 3300, 6400},
    {"txtStart", "建設発生土の運搬時期", "搬出開始日", 3, 0, 17, 3300, 2700},
    {"txtEnd", "～", "搬出終了日", 3, 0, 17, 6500, 2700},
    {"txtTutisitu", "建設発生土の土質、土量", "土質", 1, 1, 18, 3300, 2600},
};

constexpr int kRowTwips = 420;
constexpr int kTopTwips = 900;

// The notice's sentence (row 4) takes two lines: the rows below it stand
// lower by the second line.
constexpr int kSentenceTwips = 270;

// Row 4 starts at 900 + 4 * 420 = 2580. Row 5 and those after it gain 270 - 30 = 240, so row 5
// starts at 3240 instead of 3000.
int rowTop(int row)
{
    return kTopTwips + row * kRowTwips + (row > 4 ? kSentenceTwips - 30 : 0);
}

// Dates are recognised by name, and loading, saving and the key handling depend on it. A new date
// field has to be added here as well as to kFields.
bool isDate(const Field& f)
{
    const std::string_view n(f.name);
    return n == "txtTeisyutu" || n == "txtStart" || n == "txtEnd";
}

} // namespace

frmB080::frmB080(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB080");
    setWindowTitle(QStringLiteral("建設発生土搬出のお知らせ"));
    titleLabel(QStringLiteral("建設発生土搬出のお知らせ"), px(2400), px(240), px(5400), 16, true);

    for (size_t i = 0; i < mBoxes.size(); ++i) {
        const Field& f = kFields[i];
        const int top = rowTop(f.row);
        // A box right of 3300 below row 1 is the second of its row and takes a short caption close
        // to its left. Rows 0 and 1 have captions 1300 before the box, and the rest use the common
        // column at 240.
        const bool beside = f.left > 3300 && f.row > 1;
        int capLeft = beside ? f.left - 700 : (f.row <= 1 ? f.left - 1300 : 240);
        int capWidth = beside ? 680 : (f.row <= 1 ? 1250 : 3000);
        if (beside && i > 0 && kFields[i - 1].row == f.row) {
            // A caption between two boxes of a row starts after the first.
            const int after = kFields[i - 1].left + kFields[i - 1].width + 60;
            // For txtEnd the caption would start at 6500 - 700 = 5800, but txtStart reaches 3300 +
            // 2700 + 60 = 6060. It moves there and narrows from 680 to 420, ending at 6480, just
            // before the box. The telephone captions at 7000 already clear 6960 and stay.
            if (after > capLeft) {
                capWidth -= after - capLeft;
                capLeft = after;
            }
        }
        caption(this, (std::string("lbl") + (f.name + 3)).c_str(), QString::fromUtf8(f.caption),
                px(capLeft), px(top), px(capWidth));
        mBoxes[i] = textBox(this, f.name, px(f.left), px(top), px(f.width), 60);
    }
    // Each text prints in a box of its own, some (the telephone numbers'
    // short blanks of "(TEL：　)", the person in charge) holding less than
    // the sixty characters the boxes take: a cut is told as it is typed.
    {
        // A field whose column has no label in the report is left out of the check.
        std::vector<PrintedIn> printed;
        for (const Field& f : kFields)
            if (const QString label = rptB080::labelOf(f.column); !label.isEmpty())
                printed.push_back({QString::fromUtf8(f.name), label});
        tellWhenPrintCut(rptB080(), printed);
    }
    // These positions follow the order of kFields, so inserting or moving an entry there means
    // changing them too.
    txtTeisyutu = mBoxes[0];
    txtStart = mBoxes[13];
    txtEnd = mBoxes[14];
    caption(this, "lblSama", QStringLiteral("様"), px(5150), px(rowTop(1)), px(300));
    caption(this, "lblRyou", QStringLiteral("搬出量："), px(6100), px(rowTop(18)), px(900));
    numRyou = new input::NumberBox(this);
    numRyou->setObjectName("numRyou");
    numRyou->setGeometry(px(7000), px(rowTop(18)), px(2000), 22);
    numRyou->setDisplayFormat("#,##0.000");
    // A quantity is never negative: the box refuses one with its range
    // message rather than showing it and storing nothing. Three decimals: a
    // fourth is refused, not rounded away.
    numRyou->setInputFormat("#########.###");
    numRyou->setRange(0, 999999999.999);
    caption(this, "lblM3", QStringLiteral("ｍ³"), px(9050), px(rowTop(18)), px(400));
    caption(this, "lblKeiro", QStringLiteral("建設発生土の運搬経路"), px(240), px(rowTop(16)),
            px(3000));
    caption(this, "lblKeiroText", QStringLiteral("（別添図面通り）"), px(3300), px(rowTop(16)),
            px(3000));

    // The frame starts at row 2 (1740) and ends at 2540, covering rows 2 and 3 and stopping short
    // of the sentence at 2580.
    auto* fraUkeoi = group(this, "fraUkeoi", QRect(px(4300), px(rowTop(2)), px(5500), px(800)), false);
    caption(fraUkeoi, "lblUkeoi1", QStringLiteral("会　　社　　名"), px(60), px(40), px(1600));
    mOwnBoxes.push_back({textBox(fraUkeoi, "txtUkeoi1", px(1700), px(40), px(3700)), "請負者商号"});
    caption(fraUkeoi, "lblDairinin", QStringLiteral("現場代理人氏名"), px(60), px(420), px(1600));
    mJobBoxes.push_back(
        {textBox(fraUkeoi, "txtDairinin", px(1700), px(420), px(3700)), "現場代理人名"});
    caption(this, "lblBun1",
            QStringLiteral("　下記のとおり、貴区市町村への受入れ先に建設発生土を搬出いたし"),
            px(240), px(rowTop(4)), px(9500))
        ->resize(px(9500), px(kSentenceTwips));
    // The second line of the sentence starts at 2580 + 270 = 2850, right under the first, which
    // was cut to that height.
    caption(this, "lblBun2", QStringLiteral("ますので、お知らせいたします。"), px(240),
            px(rowTop(4) + kSentenceTwips), px(9500));
    // Covers rows 5 and 6: from 3240 to 4060, with row 7 starting at 4080.
    auto* fraKouji = group(this, "fraKouji", QRect(px(200), px(rowTop(5)), px(9600), px(820)), false);
    caption(fraKouji, "lblKoujiMei", QStringLiteral("工 事 件 名"), px(40), px(40), px(3000));
    mJobBoxes.push_back({textBox(fraKouji, "txtKoujiMei", px(3100), px(40), px(6400)), "工事名称"});
    caption(fraKouji, "lblKoujiBasyo", QStringLiteral("工 事 場 所"), px(40), px(440), px(3000));
    mJobBoxes.push_back(
        {textBox(fraKouji, "txtKoujiBasyo", px(3100), px(440), px(6400)), "工事箇所"});

    const int footerTop = rowTop(19) + 200;
    makeFooter(footerTop, 9900);
    setMinimumSize(px(10000), px(footerTop) + fraFood->height() + 4);
    resize(minimumSize());

    // Tab and Enter follow the table from box to box, and the last box leads to the quantity.
    for (size_t i = 0; i < mBoxes.size(); ++i) {
        const Field& f = kFields[i];
        QWidget* next = i + 1 < mBoxes.size() ? static_cast<QWidget*>(mBoxes[i + 1]) : numRyou;
        setTabOrder(mBoxes[i], next);
        focusRule(*mBoxes[i], f.ime, isDate(f), f.vMode, 0);
        enterMovesTo(*mBoxes[i], next, isDate(f));
    }
    // The quantity leaves the input method as it is.
    focusRule(*numRyou, 0, false, 1, 0);
    // Key 13 is Enter. It goes from the quantity back to the submission date, which closes the
    // circle.
    connect(numRyou, &input::EditBox::evKeyDown, this, [this](int& key, int) {
        if (key == 13)
            guard([&] { Mod_Spread::gsSetFocusIfAble(txtTeisyutu); });
    });
}

frmB080::~frmB080()
{
    // The data members are destroyed before the base class deletes its child widgets, so the
    // controls are removed first.
    deleteControlsBeforeData();
}

void frmB080::msClearInputs()
{
    for (QLineEdit* box : mBoxes)
        box->clear();
    // Null rather than 0, because 0 is a quantity that would be stored.
    numRyou->setValue(vb::Variant::null());
    for (auto& boxes : {mJobBoxes, mOwnBoxes})
        for (auto [box, column] : boxes)
            box->clear();
}

// Returns -1 when the sheet has no record; otherwise a failed status, or that of filling the job
// and company boxes.
long frmB080::mfLoadData()
{
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, modB080::gfGetSqlHead(mtypSheetKey.管理番号),
                                           Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    if (rs->eof())
        return -1;
    for (size_t i = 0; i < mBoxes.size(); ++i) {
        const vb::Variant v = rs->value(kFields[i].column);
        if (isDate(kFields[i]))
            mBoxes[i]->setText(eraText(v));
        else
            setText(mBoxes[i], v);
    }
    numRyou->setValue(rs->value("搬出量"));
    Mod_DBIO::gfCloseRecordset(rs);
    return showJobAndOwnCompany(adoKouji, mJobBoxes, adoKaisya, mOwnBoxes);
}

// Gathers all values into one update that runs at the end. A date that saveDate does not accept
// returns 13 before that, so the record is not left half saved.
long frmB080::mfSaveData()
{
    Mod_DBIO::BoundUpdate update("TK建設発生土運搬");
    for (size_t i = 0; i < mBoxes.size(); ++i) {
        const Field& f = kFields[i];
        if (isDate(f)) {
            const auto date = saveDate(*mBoxes[i]);
            if (!date)
                return 13;
            update.set(f.column, *date);
        } else {
            update.set(f.column, vb::Variant(halfWidthTrimmed(mBoxes[i]->text())));
        }
    }
    // A negative quantity is no quantity.
    const vb::Variant ryou = Mod_ValCheck::numberOrNull(numRyou->Value());
    // The Null test comes first, so CDbl is not given a Null. An entry of 0 is stored as 0, while
    // an empty box stores Null.
    const bool none = ryou.isNull() || vb::CDbl(ryou) < 0;
    update.set("搬出量", none ? vb::Variant::null() : ryou);
    return update.where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)}).run(Mod_DBIO::gAdoCon);
}
