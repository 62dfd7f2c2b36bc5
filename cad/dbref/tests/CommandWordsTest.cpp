/*
 * Feeds word lists to gfSendCommand and checks both the returned status and the state left in the
 * object. A list is answered with 0 when it is taken and -1 when it is refused, while a number too
 * large for its type raises vb::Error. The getters have rules of their own: an index that a
 * command refuses with -1 raises an error when it is read directly. The last case fills the
 * conversion table, whose lists start counting at element 1.
 */
#include "dbref/clsDBRefrence.h"

#include "vb/Error.h"

#include <gtest/gtest.h>

namespace {

using caddbref::clsDBRefrence;

long send(clsDBRefrence& r, std::vector<std::string> words)
{
    // The word count travels apart from the list, so taking it from size() keeps the two in step.
    return r.gfSendCommand(static_cast<short>(words.size()), words);
}

TEST(DBRefrenceWords, SketchZoomSquaresAndZeroCentre)
{
    struct Row
    {
        const char* arg;
        // Zero, negative and unreadable words fall back to 100; &H20 is read as hexadecimal, 2 *
        // 16 = 32.
        short zoom;
    } rows[] = {{"0", 100}, {"-5", 100}, {"abc", 100}, {"250", 250}, {"&H20", 32}};
    for (const Row& row : rows) {
        // A fresh object for each row keeps an earlier zoom from passing as this row's result.
        clsDBRefrence r;
        EXPECT_EQ(send(r, {"DbRefSetSketchZoom", row.arg}), 0);
        EXPECT_EQ(r.sketchZoom(), row.zoom) << row.arg;
    }
    clsDBRefrence r;
    // The squares word works inverted: 1 hides them, and the unreadable x, counting as 0, shows
    // them again.
    send(r, {"GraphSetSquaresVisible", "1"});
    EXPECT_FALSE(r.graph().SquaresVisible());
    send(r, {"GraphSetSquaresVisible", "x"});
    EXPECT_TRUE(r.graph().SquaresVisible());
    send(r, {"GraphSetXAxisZeroCenter", "x"});
    EXPECT_FALSE(r.graph().blnX_AxisZeroCenter());
    // 0.5 counts as on, so the word must not be cut to a whole number first, which would give 0.
    send(r, {"GraphSetXAxisZeroCenter", "0.5"});
    EXPECT_TRUE(r.graph().blnX_AxisZeroCenter());
}

TEST(DBRefrenceWords, CountsIndexesAndUnlistedWords)
{
    clsDBRefrence r;
    // The spelling matters: "true" is accepted with status 0 but leaves the line hidden.
    EXPECT_EQ(send(r, {"GraphSetRangeLineVisible", "3", "true"}), 0);
    EXPECT_FALSE(r.graph().RangeVisible(3));
    EXPECT_EQ(send(r, {"GraphSetRangeLineVisible", "3", "True"}), 0);
    EXPECT_TRUE(r.graph().RangeVisible(3));
    EXPECT_EQ(send(r, {"GraphSetRangeLineRate", "14", "80"}), -1);
    EXPECT_EQ(send(r, {"DbRefSetDiffColor", "0", "255"}), -1);
    EXPECT_EQ(send(r, {"DbRefSetDiffColor", "5", "255"}), -1);
    EXPECT_EQ(send(r, {"DbRefSetDiffColor", "2", "255"}), 0);
    EXPECT_EQ(r.lngDiffColor(2), 255);
    EXPECT_EQ(send(r, {"DbRefSetFileName", "DhDD.mdb", "x"}), -1);
    EXPECT_EQ(r.FileName(), "");
    EXPECT_EQ(send(r, {"GraphSetCutArea", "1", "2", "3", "4"}), 0);
    EXPECT_EQ(send(r, {"GraphSetWindow", "1", "2", "3"}), -1);
    EXPECT_EQ(send(r, {"DbRefSetPageControl", "2", "10"}), 0);
    // Six and nine words are refused, while the eight words of DbRefSetFont below are taken.
    std::vector<std::string> six(6, "DbRefInitFormat"), nine(9, "DbRefInitFormat");
    EXPECT_EQ(r.gfSendCommand(6, six), -1);
    EXPECT_EQ(r.gfSendCommand(9, nine), -1);
    EXPECT_EQ(send(r, {"DbRefSetFont", "ＭＳ 明朝", "255", "1", "0", "0", "0", "9"}), 0);
    EXPECT_EQ(r.linkTable().usedCount(), 1);
}

TEST(DBRefrenceWords, OverflowAndSubscriptErrorsReachTheCaller)
{
    clsDBRefrence r;
    // 40000 exceeds the 16-bit limit of 32767, and 3000000000 exceeds the 32-bit limit of
    // 2147483647.
    EXPECT_THROW(send(r, {"DbRefSetDiffMode", "40000"}), vb::Error);
    EXPECT_THROW(send(r, {"DbRefSetEnterpriseNo", "3000000000"}), vb::Error);
    // The index of a three-word list is read before its word.
    EXPECT_THROW(send(r, {"GraphSetNothing", "70000", "1"}), vb::Error);
    EXPECT_THROW(r.lngDiffColor(5), vb::Error);
    EXPECT_THROW(r.lngMakeLayer(10), vb::Error);
    // The failed conversion stored nothing, so the mode still reads -1.
    EXPECT_EQ(r.intDiffMode(), -1);
}

TEST(DBRefrenceWords, ConversionAndTotalsTables)
{
    clsDBRefrence r;
    EXPECT_EQ(r.gfSetManeConvTable(0, {1}), -1);
    // Element 0 of the list is skipped: index 1 gives 91, and index 0 gives 0 instead of 90.
    EXPECT_EQ(r.gfSetManeConvTable(3, {90, 91, 92, 93}), 0);
    EXPECT_EQ(r.maneConvAt(1), 91);
    EXPECT_EQ(r.maneConvAt(3), 93);
    EXPECT_EQ(r.maneConvAt(0), 0);
    EXPECT_EQ(r.maneConvAt(4), 0);
    // A count of 3 needs elements 0 to 3, and this list ends at element 1.
    EXPECT_THROW(r.gfSetManeConvTable(3, {1, 2}), vb::Error);
}

} // namespace
