// The report lists: allocation, lookup, removal with the free list, the
// bounded walk, and the completion flag.

#include "ShellTestSupport.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

using namespace mod_ReportTree;
using shelltest::addJobNode;

namespace {

// The lists are globals, so they are emptied before and after each test. The tests rely on this
// when they name records by index: the first node added is always record 1.
class ReportList : public ::testing::Test
{
protected:
    void SetUp() override { msClearReportList(); }
    void TearDown() override { msClearReportList(); }

    // The keys in walk order.
    static std::string order()
    {
        // Each key is followed by a blank, so expected strings end in one, as in "ROOT A ", and an
        // empty list gives "".
        std::string keys;
        walkReport([&](short i) {
            keys += gReportNodes[i].TREE_KEY + " ";
            return true;
        });
        return keys;
    }
};

} // namespace

// The list is a ring linked both ways: the last node leads on to the head, and the head leads back
// to the last node. A single node is therefore its own neighbour on both sides, and with two nodes
// all four links name the other one.
TEST_F(ReportList, FirstNodesLinkToThemselvesAndToEachOther)
{
    EXPECT_EQ(gfFindReportNode("ROOT"), -1) << "lookup in an empty list";
    const short a = gfNewReportNode();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(gReportHead, 1);
    EXPECT_EQ(gReportNodes[1].PrevIndex, 1);
    EXPECT_EQ(gReportNodes[1].NextIndex, 1);
    const short b = gfNewReportNode();
    EXPECT_EQ(b, 2);
    EXPECT_EQ(gReportNodes[1].NextIndex, 2);
    EXPECT_EQ(gReportNodes[1].PrevIndex, 2);
    EXPECT_EQ(gReportNodes[2].NextIndex, 1);
    EXPECT_EQ(gReportNodes[2].PrevIndex, 1);
}

TEST_F(ReportList, FindReturnsTheFirstExactMatch)
{
    addJobNode("", "ROOT", "");
    addJobNode("ROOT", "A010", "総括表");
    addJobNode("ROOT", "A010_2", "総括表_2");
    EXPECT_EQ(gfFindReportNode("ROOT"), gReportHead);
    EXPECT_EQ(gfFindReportNode("A010_2"), 3);
    EXPECT_EQ(gfFindReportNode("a010"), -1) << "case-sensitive";
    // A lookup does not trim the key, so a trailing blank is enough to miss.
    EXPECT_EQ(gfFindReportNode("A010 "), -1);
}

TEST_F(ReportList, RemovedRecordsAreReusedFromTheFreeList)
{
    addJobNode("", "ROOT", "");
    addJobNode("ROOT", "A010", "");
    addJobNode("ROOT", "A020", "");
    addJobNode("ROOT", "A030", "");
    // ROOT, A010, A020 and A030 are records 1 to 4. Freeing 3 and then 2 makes the free list 3, 2:
    // a freed record joins at the end and is taken from the front. The next three allocations
    // therefore give 3, 2 and, with nothing left to reuse, 5.
    msRemoveReportNode("A020");
    msRemoveReportNode("A010");
    EXPECT_EQ(order(), "ROOT A030 ");
    EXPECT_EQ(gReportFree, 3) << "the first record freed heads the free list";
    EXPECT_EQ(gReportNodes[3].NextIndex, 2);

    // A freed record keeps its data until it is taken again.
    EXPECT_EQ(gReportNodes[2].TREE_KEY, "A010");
    EXPECT_EQ(gfNewReportNode(), 3);
    EXPECT_EQ(gReportFree, 2) << "the other free record is now the only one";
    // The free list is a ring like the job list, so its last remaining record links to itself.
    EXPECT_EQ(gReportNodes[2].NextIndex, 2);
    EXPECT_EQ(gfNewReportNode(), 2);
    EXPECT_EQ(gReportFree, -1);
    EXPECT_EQ(gfNewReportNode(), 5) << "an empty free list grows the array";
    EXPECT_EQ(gReportCount, 5);
}

// An empty list has head -1, and the record moves to the free list instead of leaving the array.
// Removing a key that no node has changes nothing: the head is still 1.
TEST_F(ReportList, RemovingTheOnlyNodeEmptiesTheList)
{
    addJobNode("", "ROOT", "");
    msRemoveReportNode("ROOT");
    EXPECT_EQ(gReportHead, -1);
    EXPECT_EQ(gReportFree, 1);
    EXPECT_EQ(order(), "");
    EXPECT_EQ(gfNewReportNode(), 1) << "reused instead of grown";
    EXPECT_EQ(gReportCount, 1);
    msRemoveReportNode("nothing");
    EXPECT_EQ(gReportHead, 1);
}

// A damaged link that loops without returning to the head must not hang
// a walk or a lookup.
TEST_F(ReportList, AWalkStopsAfterTenThousandAndOneNodes)
{
    addJobNode("", "ROOT", "");
    addJobNode("ROOT", "A", "");
    addJobNode("ROOT", "B", "");
    gReportNodes[3].NextIndex = 2; // A -> B -> A -> ...
    int visited = 0;
    walkReport([&](short) {
        ++visited;
        return true;
    });
    // ROOT is visited once, then A and B by turns until the limit ends the walk: 1 + 10000 visits.
    EXPECT_EQ(visited, 10001);
    // A missing key makes the lookup run round the loop until the limit, and it must still answer
    // -1. B is met before the loop closes, so it is found as usual.
    EXPECT_EQ(gfFindReportNode("C"), -1);
    EXPECT_EQ(gfFindReportNode("B"), 3);
}

TEST_F(ReportList, AWalkStopsAtALinkBelowOne)
{
    addJobNode("", "ROOT", "");
    addJobNode("ROOT", "A", "");
    // The last node should lead back to the head, record 1. With 0 there, the walk still visits A
    // and then stops, without reading record 0 as a node.
    gReportNodes[2].NextIndex = 0;
    EXPECT_EQ(order(), "ROOT A ");
}

TEST_F(ReportList, CountIsASixteenBitInteger)
{
    // Fills the list to 32767, the largest signed 16-bit value. One more node would need 32768, so
    // the allocation throws, and the count must stay as it was.
    for (int i = 0; i < 32767; ++i)
        gfNewReportNode();
    EXPECT_EQ(gReportCount, 32767);
    EXPECT_THROW(gfNewReportNode(), vb::Error);
    EXPECT_EQ(gReportCount, 32767);
}

// Each toggle turns the flag over and answers 0, so two of them restore the start. A key without a
// node answers -1 and reads as not complete.
TEST_F(ReportList, CompletionFlag)
{
    addJobNode("", "ROOT", "");
    addJobNode("ROOT", "A010", "");
    EXPECT_FALSE(gfIsReportComplete("A010"));
    EXPECT_EQ(gfToggleReportComplete("A010"), 0);
    EXPECT_TRUE(gfIsReportComplete("A010"));
    EXPECT_EQ(gReportNodes[2].TREE_IMAGE, tiSheet) << "the image is the loader's business";
    EXPECT_EQ(gfToggleReportComplete("A010"), 0);
    EXPECT_FALSE(gfIsReportComplete("A010"));
    EXPECT_EQ(gfToggleReportComplete("A999"), -1);
    EXPECT_FALSE(gfIsReportComplete("A999"));
}

TEST_F(ReportList, ModeTwoEmptiesTheJobListAndUnknownModesDoNothing)
{
    addJobNode("", "ROOT", "");
    gsInitReportList(3);
    EXPECT_EQ(gReportCount, 1);
    gsInitReportList(2);
    EXPECT_EQ(gReportCount, 0);
    EXPECT_EQ(gReportHead, -1);
    // Record 0 remains in the array of an empty list but is not counted, which is why nodes start
    // at index 1.
    EXPECT_EQ(gReportNodes.size(), 1u);
}
