#include "ctlSheetLink.h"
#include "vb/Error.h"

#include "forms/TestApplication.h"
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

QApplication* app() { return &forms::testApplication(); }
// Fixtures hold widgets as members, so the application exists before any test.
QApplication* const appAtStart = app();

// A BODY-like fixture: `records` rows of `fields` fields, each text "r<record>f<field>".
grid::TableSource fixture(int records, int fields)
{
    QStringList names;
    for (int f = 0; f < fields; ++f)
        names << QString("F%1").arg(f);
    std::vector<QStringList> rows;
    for (int r = 0; r < records; ++r) {
        QStringList row;
        for (int f = 0; f < fields; ++f)
            row << QString("r%1f%2").arg(r).arg(f);
        rows.push_back(row);
    }
    return grid::TableSource(names, rows);
}

struct Link : ::testing::Test
{
    void SetUp() override { app(); }
    ctlSheetLink link;
    grid::Spread visible;
    QStringList changes;
    void watchChanges()
    {
        QObject::connect(&visible, &grid::Spread::evChange,
                         [this](long c, long r) { changes << QString("%1,%2").arg(c).arg(r); });
    }
};

TEST_F(Link, SameOrientationCopiesEveryCellWithoutChangeEvents)
{
    auto data = fixture(20, 3);
    visible.setMaxCols(3);
    visible.setMaxRows(20);
    watchChanges();
    link.setProp_Direction(grid::縦);
    link.setProp_DataSource(&data); // defaults 1 and 0: every field in order
    link.setProp_Spread(&visible);
    ASSERT_TRUE(link.gfGetData());
    EXPECT_EQ(visible.cellText(1, 1), "r0f0");
    EXPECT_EQ(visible.cellText(2, 5), "r4f1");
    EXPECT_EQ(visible.cellText(3, 20), "r19f2");
    EXPECT_TRUE(changes.isEmpty());

    visible.SetText(2, 5, "new");
    long c = 2, r = 5;
    ASSERT_TRUE(link.gfSetData(c, r));
    EXPECT_EQ(data.records()[4][1], "new");
    EXPECT_FALSE(link.innerGrid()->ChangeMade());
}

TEST_F(Link, TransposedWithFieldRange)
{
    auto data = fixture(5, 8);
    visible.setMaxCols(5); // one column per record
    visible.setMaxRows(5); // one row per bound field
    link.setProp_Direction(grid::横);
    link.setProp_StartCol(2);
    link.setProp_EndCol(6);
    link.setProp_DataSource(&data);
    EXPECT_EQ(link.innerGrid()->MaxCols(), 5);
    EXPECT_EQ(link.innerGrid()->cellText(1, 0), "F2"); // field names head the inner columns
    link.setProp_Spread(&visible);
    ASSERT_TRUE(link.gfGetData());
    // Field k of record j shows in visible column j, row k.
    EXPECT_EQ(visible.cellText(1, 1), "r0f2");
    EXPECT_EQ(visible.cellText(3, 2), "r2f3");
    EXPECT_EQ(visible.cellText(5, 5), "r4f6");

    visible.SetText(5, 3, "x");
    long c = 5, r = 3;
    ASSERT_TRUE(link.gfSetData(c, r)); // inner (3, 5): third bound field of the fifth record
    EXPECT_EQ(data.records()[4][4], "x");
    EXPECT_EQ(data.writeCount(), 1);
}

TEST_F(Link, FailingWriteReportsThatCellOnly)
{
    auto data = fixture(3, 2);
    data.failWritesTo(1, 0);
    visible.setMaxCols(2);
    visible.setMaxRows(3);
    link.setProp_DataSource(&data);
    link.setProp_Spread(&visible);
    ASSERT_TRUE(link.gfGetData());
    visible.SetText(1, 2, "refused");
    visible.SetText(2, 3, "kept");
    long c = 1, r = 2;
    EXPECT_FALSE(link.gfSetData(c, r));
    EXPECT_EQ(data.records()[1][0], "r1f0");
    EXPECT_EQ(link.innerGrid()->cellText(1, 2), "r1f0"); // the inner grid still matches the data
    EXPECT_EQ(visible.cellText(1, 2), "r1f0") << "the refused value is not shown as if kept";
    c = 2, r = 3;
    EXPECT_TRUE(link.gfSetData(c, r)); // the failed cell is not carried into the next write
    EXPECT_EQ(data.records()[2][1], "kept");
}

TEST_F(Link, LinksThatCannotCopy)
{
    auto data = fixture(4, 2);
    // Never given a visible grid: nothing to copy, and no cell to write.
    link.setProp_DataSource(&data);
    EXPECT_TRUE(link.gfGetData());
    long c = 1, r = 1;
    EXPECT_FALSE(link.gfSetData(c, r));

    // A visible grid that shrank after the link took its size cannot take the copy.
    visible.setMaxCols(2);
    visible.setMaxRows(4);
    link.setProp_Spread(&visible);
    visible.setMaxRows(2);
    EXPECT_FALSE(link.gfGetData());
    EXPECT_EQ(visible.cellText(1, 2), "r1f0"); // cells copied before the failure keep their text

    // A field range beyond the recordset reaches the host as an error.
    ctlSheetLink other;
    other.setProp_StartCol(1);
    other.setProp_EndCol(5);
    EXPECT_THROW(other.setProp_DataSource(&data), vb::Error);
}

TEST_F(Link, DirectionChangeNeedsTheGridAgain)
{
    auto data = fixture(3, 2);
    visible.setMaxCols(2);
    visible.setMaxRows(3);
    link.setProp_DataSource(&data);
    link.setProp_Spread(&visible);
    link.setProp_Direction(grid::横); // counts still those of 縦
    ASSERT_FALSE(link.gfGetData()); // 2 x 3 counts transposed do not fit
}

TEST_F(Link, SizeFollowsDebugAndPropertiesReachTheBag)
{
    QSignalSpy spy(&link, &ctlSheetLink::propertyChanged);
    EXPECT_EQ(link.size(), QSize(32, 32));
    link.resize(300, 300);
    EXPECT_EQ(link.size(), QSize(32, 32));
    link.setProp_Debug(true);
    EXPECT_EQ(link.size(), QSize(422, 272));
    link.setProp_Direction(grid::横);
    link.setProp_StartCol(3);
    link.setProp_EndCol(4);
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(0).at(0).toString(), "prop_Debug");
    EXPECT_EQ(spy.at(3).at(0).toString(), "prop_EndCol");

    const QVariantMap bag = link.writeProperties();
    ctlSheetLink loaded;
    loaded.readProperties(bag);
    EXPECT_EQ(loaded.Prop_Direction(), grid::横);
    EXPECT_EQ(loaded.prop_StartCol(), 3);
    EXPECT_EQ(loaded.prop_EndCol(), 4);
    EXPECT_TRUE(loaded.prop_Debug());
    ctlSheetLink fresh;
    fresh.readProperties({});
    EXPECT_EQ(fresh.prop_StartCol(), 1);
    EXPECT_EQ(fresh.prop_EndCol(), 0);
    EXPECT_EQ(fresh.Prop_Direction(), grid::縦);
}

} // namespace

// A fixture whose second field holds numbers (Double), the others texts.
struct NumberFieldSource : grid::TableSource
{
    using TableSource::TableSource;
    int fieldType(int field) const override { return field == 1 ? 5 : 202; }
};

// A number typed into a visible cell copied to a number field shows as the
// data give it back once the cell is left, as when the data are read again;
// a cell of a text field keeps the typed text, and a number field takes no
// text.
TEST_F(Link, TypedNumberOfANumberFieldShowsAsTheDataGiveItBack)
{
    NumberFieldSource data({"F0", "F1", "F2"}, {{"a", "1", "b"}, {"c", "2", "d"}});
    visible.setMaxCols(2); // transposed: one column per record
    visible.setMaxRows(3); // one row per field
    link.setProp_Direction(grid::横);
    link.setProp_DataSource(&data);
    link.setProp_Spread(&visible);
    ASSERT_TRUE(link.gfGetData());
    QObject::connect(&visible, &grid::Spread::evChange, [&](long c, long r) {
        link.gfSetData(c, r);
    });
    visible.show();
    const auto type = [&](long c, long r, const QString& text) {
        visible.setFocus();
        visible.SetActiveCell(c, r);
        const auto keys = [&]() -> QWidget* {
            return visible.EditMode() ? visible.editorWidget() : static_cast<QWidget*>(visible.view());
        };
        for (QChar ch : text) {
            QKeyEvent down(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(keys(), &down);
        }
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(keys(), &tab);
        QApplication::processEvents();
    };
    type(1, 2, "100.0");
    EXPECT_EQ(visible.cellText(1, 2), "100");
    EXPECT_EQ(data.records()[0][1], "100");
    type(2, 1, "100.0");
    EXPECT_EQ(visible.cellText(2, 1), "100.0");
    EXPECT_TRUE(visible.isNumberCell(2, 2));
    EXPECT_FALSE(visible.isNumberCell(2, 3));
}
