// What the leaving question names: the typed values of a form, at most five
// of them with the count of the rest, each by the caption the user reads
// beside its box (or its grid's heading and line).

#include "DataFixture.h"
#include "GridTestSupport.h"

#include "ado/Adodc.h"
#include "ado/Errors.h"
#include "core/KeptValues.h"
#include "grid/BoundSource.h"
#include "grid/HeaderBands.h"
#include "grid/SheetLink.h"
#include "input/InputBoxes.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

[[maybe_unused]] QApplication* const app = gridtest::app();

QStringList named(const std::vector<keptvalues::Value>& values)
{
    QStringList out;
    for (const keptvalues::Value& v : values)
        out << v.place + QLatin1Char('=') + v.text;
    return out;
}

} // namespace

// Typed values are named in their order, an empty one as 空欄, five at most
// and the rest counted; a value the form works out is not named.
TEST(KeptValues, TheQuestionNamesFiveTypedValuesAndCountsTheRest)
{
    using V = keptvalues::Value;
    const struct
    {
        const char* name;
        std::vector<V> values;
        QString told;
    } rows[] = {
        {"none", {}, QString()},
        {"one, and one worked out", {{"路線名", "R1", true}, {"合計", "12", false}}, QStringLiteral("路線名「R1」")},
        {"an empty one", {{"備考", "", true}}, QStringLiteral("備考（空欄）")},
        {"five", {{"a", "1", true}, {"b", "2", true}, {"c", "3", true}, {"d", "4", true}, {"e", "5", true}},
         QStringLiteral("a「1」、b「2」、c「3」、d「4」、e「5」")},
        {"seven",
         {{"a", "1", true}, {"b", "2", true}, {"c", "3", true}, {"d", "4", true}, {"e", "5", true},
          {"f", "6", true}, {"g", "7", true}},
         QStringLiteral("a「1」、b「2」、c「3」、d「4」、e「5」 ほか 2 件")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(keptvalues::namedValues(row.values), row.told);
    }
}

// A document's boxes changed since it loaded are named by the caption the
// user reads: the one to their left on their line, else a word after it (a
// unit after a box names nothing), the stack's caption with the line for the boxes under the first
// of a stack (boxes of one width one under another, at most 12 pixels
// apart), else the box's own name. A list typed into is named once (its
// own box stands for it). Its grid's cells are named only when changed and
// open to the keys.
TEST(KeptValues, ADocumentsChangedValuesAreNamedAsTheUserReadsThem)
{
    QWidget form;
    form.resize(500, 300);
    auto label = [&form](const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), &form);
        l->setGeometry(x, y, w, 20);
    };
    auto box = [&form](const char* name, int x, int y, int w) {
        auto* b = new QLineEdit(&form);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(x, y, w, 20);
        return b;
    };
    label("工　事　名：", 0, 0, 60);
    QLineEdit* job = box("txtKouji", 70, 0, 200);
    label("請負金額", 0, 30, 60);
    QLineEdit* amount = box("txtKingaku", 70, 30, 100);
    label("円", 175, 30, 20);
    label("請負者", 0, 100, 60);
    QLineEdit* line1 = box("txtUke1", 70, 100, 200);
    QLineEdit* line2 = box("txtUke2", 70, 131, 200);  // 12 pixels under the first
    QLineEdit* apart = box("txtBikou", 70, 163, 200); // 13 pixels under the second
    QLineEdit* alone = box("txtTanka", 300, 200, 60); // only a unit after it
    label("円", 365, 200, 20);
    label("工種", 310, 260, 30);
    auto* kind = new QComboBox(&form);
    kind->setEditable(true);
    kind->setGeometry(345, 260, 50, 20);
    // A word of two characters after a box with nothing before it.
    QLineEdit* count = box("txtKosu", 420, 60, 30);
    label("箇所", 455, 60, 30);
    auto* g = new grid::Spread(&form);
    g->setGeometry(0, 230, 300, 60);
    g->setMaxCols(2);
    g->setMaxRows(2);
    g->SetText(1, 0, QStringLiteral("日付"));
    g->SetText(2, 0, QStringLiteral("摘要"));
    g->setCol(2);
    g->setRow(2);
    g->setLock(true);
    const keptvalues::Snapshot before = keptvalues::takeSnapshot(form);
    for (QLineEdit* b : {job, amount, line1, line2, apart, alone, count})
        b->setText(b->objectName() + QStringLiteral("!"));
    kind->setEditText(QStringLiteral("舗装工"));
    g->SetText(1, 1, QStringLiteral("R8.1.5"));  // open, changed
    g->SetText(1, 2, QStringLiteral("R8.2.1"));  // and in the last line
    g->SetText(2, 2, QStringLiteral("locked")); // closed to the keys
    EXPECT_EQ(named(keptvalues::changedValues(form, before)),
              (QStringList{QStringLiteral("工事名=txtKouji!"), QStringLiteral("請負金額=txtKingaku!"),
                           QStringLiteral("請負者=txtUke1!"), QStringLiteral("請負者（2行目）=txtUke2!"),
                           QStringLiteral("txtBikou=txtBikou!"), QStringLiteral("txtTanka=txtTanka!"),
                           QStringLiteral("工種=舗装工"), QStringLiteral("箇所=txtKosu!"), QStringLiteral("日付（1行目）=R8.1.5"),
                           QStringLiteral("日付（2行目）=R8.2.1")}));
}

// A caption names a box where the user reads it as the box's: on its line
// from the caption's middle at the box's top to its middle at the box's
// foot; a word after the box from two pixels inside its end to under 40
// pixels past it. (The box takes 100-199 across, 100-119 down.)
TEST(KeptValues, ACaptionNamesABoxOnlyWhereItStandsAsItsCaption)
{
    const struct
    {
        const char* what;
        const char* text;
        QRect caption;
        const char* named;
    } rows[] = {
        {"its middle at the box's top", "工番", {40, 95, 50, 11}, "工番"},
        {"its middle at the box's foot", "工番", {40, 114, 50, 11}, "工番"},
        {"a word after, two pixels inside the box's end", "箇所", {197, 100, 30, 20}, "箇所"},
        {"a word three pixels inside the box's end", "箇所", {196, 100, 30, 20}, "txtKoban"},
        {"a word after, 39 pixels past the box", "箇所", {238, 100, 30, 20}, "箇所"},
        {"a word after, 40 pixels past the box", "箇所", {239, 100, 30, 20}, "txtKoban"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QWidget form;
        form.resize(400, 300);
        auto* caption = new QLabel(QString::fromUtf8(r.text), &form);
        caption->setGeometry(r.caption);
        auto* box = new QLineEdit(&form);
        box->setObjectName(QStringLiteral("txtKoban"));
        box->setGeometry(100, 100, 100, 20);
        const keptvalues::Snapshot before = keptvalues::takeSnapshot(form);
        box->setText(QStringLiteral("1"));
        EXPECT_EQ(named(keptvalues::changedValues(form, before)),
                  QStringList{QString::fromUtf8(r.named) + QStringLiteral("=1")});
    }
}

namespace {

// A form whose record is stored by statements of its own: what those have
// not written yet, and how often it was asked to write them.
class OwnForm : public QWidget, public keptvalues::OwnWrites
{
public:
    std::vector<keptvalues::Value> unwritten;
    int writes = 0;
    std::vector<keptvalues::Value> unwrittenValues() override { return unwritten; }
    void writeUnwritten() override
    {
        ++writes;
        unwritten.clear();
    }
};

// A grid bridge: the grid it holds is bound to the data, the visible grid
// shows it the same way or across.
class Bridge : public QWidget, public grid::ISheetLink
{
public:
    Bridge(QWidget* parent, grid::Spread& visible, long direction)
        : QWidget(parent), inner(new grid::Spread(this)), m_visible(&visible), m_direction(direction)
    {
    }
    grid::Spread* inner;
    long Prop_Direction() const override { return m_direction; }
    void setProp_Direction(long d) override { m_direction = d; }
    long prop_StartCol() const override { return 1; }
    void setProp_StartCol(long) override {}
    long prop_EndCol() const override { return 0; }
    void setProp_EndCol(long) override {}
    grid::BoundSource* prop_DataSource() const override { return nullptr; }
    void setProp_DataSource(grid::BoundSource*) override {}
    grid::Spread* prop_Spread() const override { return m_visible; }
    void setProp_Spread(grid::Spread* s) override { m_visible = s; }
    bool gfGetData() override { return true; }
    bool gfSetData(long&, long&) override { return true; }

private:
    grid::Spread* m_visible;
    long m_direction;
};

QStringList texts(const grid::Spread& g)
{
    QStringList out;
    for (long r = 1; r <= g.MaxRows(); ++r)
        for (long c = 1; c <= g.MaxCols(); ++c)
            out << g.cellText(c, r) + (g.GetCellKept(c, r) ? QStringLiteral("*") : QString());
    return out;
}

} // namespace

// A cell is named as the grid the user sees heads it: the grid's name, the
// captions tied to the grid, to its columns or to its lines, the bands over
// its column's heading, then its line; a line marked for a new record is
// numbered, a line with a name of its own goes by it.
TEST(KeptValues, ACellIsNamedAsTheScreenHeadsIt)
{
    QWidget form;
    form.resize(900, 400);
    auto* g = new grid::Spread(&form);
    g->setGeometry(10, 60, 500, 200);
    g->setMaxCols(3);
    g->setMaxRows(3);
    g->SetText(1, 0, QStringLiteral("設計"));
    g->SetText(2, 0, QStringLiteral("実 測"));
    g->SetText(3, 0, QStringLiteral("摘要"));
    g->SetText(0, 2, QStringLiteral("*"));
    g->SetText(0, 3, QStringLiteral("測点1"));
    grid::setHeaderBands(*g, 2, {{1, 2, 0, 0, QStringLiteral("延長\n(ｍ)")}});
    form.show();
    QApplication::processEvents();
    struct Named
    {
        long c, r;
        const char* named;
    };
    auto expectNamed = [&](std::initializer_list<Named> cells) {
        for (const Named& p : cells)
            EXPECT_EQ(keptvalues::shownPlace(*g, p.c, p.r, false).toStdString(), p.named) << p.c << "," << p.r;
    };
    expectNamed({
        {1, 1, "延長(ｍ) 設計（1行目）"},
        {2, 2, "延長(ｍ) 実測（2行目）"},
        {3, 3, "摘要（測点1）"},
    });

    // Captions of the form tied to it: over the whole grid, over columns 2
    // and 3 (an item's name), beside lines 2 and 3 (a layer's name).
    auto caption = [&form](const char* text, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(text), &form);
        l->setGeometry(x, y, 120, 20);
        return l;
    };
    keptvalues::tieCaption(*caption("道路工", 10, 5), *g);
    keptvalues::tieCaption(*caption("舗装", 200, 30), *g, 2, 3);
    keptvalues::tieCaption(*caption("上層", 520, 100), *g, 2, 3, true);
    expectNamed({
        {1, 1, "道路工 延長(ｍ) 設計（1行目）"},
        {2, 1, "道路工 舗装 延長(ｍ) 実測（1行目）"},
        {3, 1, "道路工 舗装 摘要（1行目）"},
        {1, 2, "道路工 上層 延長(ｍ) 設計（2行目）"},
        {3, 3, "道路工 上層 舗装 摘要（測点1）"},
    });
    // The form's own name for the grid comes first.
    g->setAccessibleName(QStringLiteral("左 側"));
    EXPECT_EQ(keptvalues::shownPlace(*g, 1, 1, false), QStringLiteral("左側 延長(ｍ) 設計（1行目）"));

    // A caption its frame cuts is read as far as it shows: the characters
    // that lie whole inside the frame; a caption that wraps or breaks its
    // lines is read whole.
    grid::Spread cut(&form);
    cut.setMaxCols(1);
    cut.setMaxRows(1);
    cut.SetText(1, 0, QStringLiteral("幅"));
    auto* frame = new QFrame(&form);
    auto* cutCaption = new QLabel(frame);
    cutCaption->setGeometry(0, 0, 120, 20);
    keptvalues::tieCaption(*cutCaption, cut);
    const QFontMetrics fm(cutCaption->font());
    int third = 0;
    for (const QChar ch : QStringLiteral("排水構"))
        third += fm.horizontalAdvance(ch);
    const struct
    {
        const char* what;
        const char* text;
        int frameWidth;
        bool wraps;
        const char* named;
    } cuts[] = {
        {"the third character a pixel beyond", "排水構造物", third - 1, false, "排水 幅（1行目）"},
        {"the third character ending at the frame's edge", "排水構造物", third, false, "排水構 幅（1行目）"},
        {"wrapping its words", "排水構造物", third, true, "排水構造物 幅（1行目）"},
        {"its lines broken", "排水\n構造物", third, false, "排水構造物 幅（1行目）"},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.what);
        cutCaption->setText(QString::fromUtf8(c.text));
        cutCaption->setWordWrap(c.wraps);
        frame->setGeometry(600, 300, c.frameWidth, 20);
        EXPECT_EQ(keptvalues::shownPlace(cut, 1, 1, false).toStdString(), c.named);
    }

    // Records across: a line is a field, headed beside it; a column is a
    // record, by its number or its name; the caption in the corner names
    // the grid.
    grid::Spread across(&form);
    across.setMaxCols(2);
    across.setMaxRows(2);
    across.SetText(0, 1, QStringLiteral("測 定"));
    across.SetText(1, 0, QStringLiteral("No.1"));
    grid::setCornerText(across, QStringLiteral("項目"));
    EXPECT_EQ(keptvalues::shownPlace(across, 1, 1, true), QStringLiteral("項目 測定（No.1）"));
    EXPECT_EQ(keptvalues::shownPlace(across, 2, 2, true), QStringLiteral("項目 2行（2列目）"));
}

class KeptOnAForm : public coretest::DataTest
{
};

// What the disk refused and the form keeps is named: a bound box whose
// record waits unwritten (once, however many boxes show its field), the
// kept cells of a bound grid, what the form writes itself; a grid bound to
// nothing keeps nothing of the data's. Writing them writes each.
TEST_F(KeptOnAForm, KeptValuesAreNamedAndWritten)
{
    exec("INSERT INTO T試験_BODY VALUES (1, 1, 1, 2.5)");
    ado::Adodc dc;
    dc.ConnectionString = Mod_DBIO::gAdoCon->ConnectionString();
    dc.RecordSource = "SELECT * FROM T試験_BODY";
    dc.Refresh();
    OwnForm form;
    auto* box = new input::NumberBox(&form);
    box->setDataSource(&dc);
    box->setDataField("値");
    auto* again = new input::NumberBox(&form);
    again->setDataSource(&dc);
    again->setDataField("値");
    auto* count = new input::NumberBox(&form);
    count->setDataSource(&dc);
    count->setDataField("カウンタ");
    grid::TableSource data({QStringLiteral("測点"), QStringLiteral("幅")}, {{"No.1", "3.5"}, {"No.2", "4"}});
    auto* bound = new grid::Spread(&form);
    bound->setDataSource(&data);
    auto* loose = new grid::Spread(&form);
    loose->setMaxCols(1);
    loose->setMaxRows(1);
    loose->SetCellKept(1, 1);
    EXPECT_TRUE(keptvalues::keptValues(form).empty());

    dc.Recordset()->Fields("値").setValue(vb::Variant(7.25));
    box->setText(QStringLiteral("7.25"));
    again->setText(QStringLiteral("7.25"));
    bound->SetText(2, 2, QStringLiteral("4.5"));
    bound->SetCellKept(2, 2);
    form.unwritten = {{QStringLiteral("備考"), QStringLiteral("雨天"), true}};
    EXPECT_EQ(named(keptvalues::keptValues(form)),
              (QStringList{QStringLiteral("値=7.25"), QStringLiteral("幅（2行目）=4.5"), QStringLiteral("備考=雨天")}));

    keptvalues::writeKeptValues(form);
    EXPECT_EQ(form.writes, 1);
    EXPECT_EQ(data.records().at(1).value(1), QStringLiteral("4.5"));
    EXPECT_EQ(column("SELECT 値 FROM T試験_BODY"), "7.25");
    EXPECT_TRUE(keptvalues::keptValues(form).empty());
}

// A bridge's grid is read again after a write the disk refused: what the
// visible grid showed comes back in every cell the reading changed, and
// its bridge's own grid keeps it; without a refusal for want of room the
// reading stands.
TEST(KeptValues, TypedCellsComeBackAfterTheGridIsReadAgain)
{
    for (long direction : {long(grid::縦), long(grid::横)}) {
        SCOPED_TRACE(direction);
        const bool across = direction == grid::横;
        QWidget form;
        grid::Spread visible(&form);
        visible.setMaxCols(3);
        visible.setMaxRows(2);
        Bridge bridge(&form, visible, direction);
        bridge.inner->setMaxCols(across ? 2 : 3);
        bridge.inner->setMaxRows(across ? 3 : 2);
        const QStringList typed{"a", "b", "c", "d", "e", "f"};
        for (int k = 0; k < typed.size(); ++k)
            visible.SetText(k % 3 + 1, k / 3 + 1, typed[k]);
        // Nothing refused: the reading stands.
        {
            keptvalues::TypedCells cells({{&visible, &bridge}});
            visible.SetText(1, 1, QStringLiteral("read"));
            cells.putBack();
            EXPECT_EQ(visible.cellText(1, 1), QStringLiteral("read"));
            visible.SetText(1, 1, QStringLiteral("a"));
        }
        // The bridge kept a refused cell.
        bridge.inner->SetCellKept(1, 1);
        keptvalues::TypedCells cells({{&visible, &bridge}});
        visible.SetText(3, 1, QStringLiteral("x"));
        visible.SetText(2, 2, QStringLiteral("y"));
        // The reading brought a record more, in both grids.
        visible.setMaxRows(3);
        if (across)
            bridge.inner->setMaxCols(3);
        else
            bridge.inner->setMaxRows(3);
        visible.SetText(1, 3, QStringLiteral("new"));
        cells.putBack();
        EXPECT_EQ(texts(visible), (QStringList{"a", "b", "c", "d", "e", "f", "new", "", ""}));
        const QStringList inner = across ? QStringList{"*", "", "", "", "e*", "", "c*", "", ""}
                                         : QStringList{"*", "", "c*", "", "e*", "", "", "", ""};
        EXPECT_EQ(texts(*bridge.inner), inner);
    }
    // The disk's note of a refusal for want of room is enough.
    QWidget form;
    grid::Spread visible(&form);
    visible.setMaxCols(1);
    visible.setMaxRows(1);
    Bridge bridge(&form, visible, grid::縦);
    bridge.inner->setMaxCols(1);
    bridge.inner->setMaxRows(1);
    visible.SetText(1, 1, QStringLiteral("typed"));
    ado::noteStorageFault(ado::StorageFault::DiskFull, "data");
    keptvalues::TypedCells cells({{&visible, &bridge}});
    ado::clearStorageFault();
    visible.SetText(1, 1, QString());
    cells.putBack();
    EXPECT_EQ(texts(visible), QStringList{"typed"});
    EXPECT_EQ(texts(*bridge.inner), QStringList{"typed*"});
}
