#include "store/clsDominate.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

using namespace cadstore;

namespace {

struct Item
{
    int value = 0;
};

class EventLog : public PoolEvents
{
public:
    std::vector<std::string> log;
    void MaxSizeChange() override { log.push_back("Max"); }
    void FreeSizeChange() override { log.push_back("Free"); }
    void UsedSizeChange() override { log.push_back("Used"); }
};

} // namespace

TEST(Pool, FreshFigurePoolAndFirstJoins)
{
    clsDominate<Item> pool;
    ASSERT_EQ(pool.Format(1000), 0);
    EXPECT_EQ(pool.MaxSize(), 1000);
    EXPECT_EQ(pool.FreeSize(), 1000);
    EXPECT_EQ(pool.UsedSize(), 0);
    EXPECT_EQ(pool.FreeHeader().First, 1);
    EXPECT_EQ(pool.FreeHeader().Last, 1000);
    EXPECT_EQ(pool.FreeHeader().Count, 1000);
    EXPECT_EQ(pool.UsedHeader().First, -1);
    EXPECT_EQ(pool.UsedHeader().Count, 0);
    EXPECT_EQ(pool.Join(Item{1}), 1);
    EXPECT_EQ(pool.Join(Item{2}), 2);
}

TEST(Pool, GrowthByOneStepRaisesEventsInOrder)
{
    EventLog events;
    clsDominate<Item> pool(&events);
    pool.Format(1000);
    for (int i = 0; i < 1000; ++i)
        pool.Join(Item{i});
    Item* first = pool.Data(1);
    events.log.clear();
    EXPECT_EQ(pool.Join(Item{1000}), 1001);
    EXPECT_EQ(pool.MaxSize(), 1100);
    EXPECT_EQ(pool.FreeSize(), 99);
    EXPECT_EQ(pool.UsedSize(), 1001);
    EXPECT_EQ(events.log, (std::vector<std::string>{"Max", "Free", "Used", "Free"}));
    EXPECT_EQ(pool.Data(1), first) << "growth must never move a node";
}

TEST(Pool, ReleasedAddressesComeBackFirstInFirstOut)
{
    clsDominate<Item> pool;
    pool.Format(10);
    pool.Join(Item{});
    pool.Join(Item{});
    pool.Join(Item{});
    ASSERT_EQ(pool.Cutting(1), 0);
    std::vector<long> got;
    for (int i = 0; i < 8; ++i)
        got.push_back(pool.Join(Item{}));
    EXPECT_EQ(got, (std::vector<long>{4, 5, 6, 7, 8, 9, 10, 1}));
}

TEST(Pool, CuttingCases)
{
    struct Row
    {
        const char* name;
        std::vector<long> cut;
        long usedFirst, usedLast, usedCount;
    } rows[] = {
        {"the used First moves to its next", {1}, 2, 3, 2},
        {"the used Last moves to its previous", {3}, 1, 2, 2},
        {"a middle record keeps both ends", {2}, 1, 3, 2},
        {"cutting twice is harmless", {2, 2}, 1, 3, 2},
        {"all gone leaves an empty head", {1, 2, 3}, -1, -1, 0},
    };
    for (const Row& r : rows) {
        clsDominate<Item> pool;
        pool.Format(10);
        for (int i = 0; i < 3; ++i)
            pool.Join(Item{i});
        for (long a : r.cut)
            EXPECT_EQ(pool.Cutting(a), 0) << r.name;
        EXPECT_EQ(pool.UsedHeader().First, r.usedFirst) << r.name;
        EXPECT_EQ(pool.UsedHeader().Last, r.usedLast) << r.name;
        EXPECT_EQ(pool.UsedHeader().Count, r.usedCount) << r.name;
        EXPECT_EQ(pool.UsedSize() + pool.FreeSize(), pool.MaxSize()) << r.name;
    }
}

TEST(Pool, RefusalsAndBadAddresses)
{
    clsDominate<Item> pool;
    EXPECT_EQ(pool.Join(Item{}), 0) << "unformatted";
    pool.Format(10);
    pool.Clear();
    EXPECT_EQ(pool.Join(Item{}), 0) << "cleared";
    pool.Format(10);
    EXPECT_EQ(pool.Cutting(0), 0);
    EXPECT_EQ(pool.Cutting(11), 9);
    EXPECT_EQ(pool.Cutting(-1), 9);
    EXPECT_EQ(pool.Data(0), nullptr);
    EXPECT_EQ(pool.Data(11), nullptr);
    EXPECT_EQ(pool.Data(3), nullptr) << "an empty record";
    pool.failJoinsAfter(0);
    EXPECT_EQ(pool.Join(Item{}), -1);
    EXPECT_EQ(pool.UsedSize(), 0);
}

TEST(Pool, ExpandSplicesBehindTheFreeRing)
{
    clsDominate<Item> pool;
    pool.Format(2);
    pool.Expand(3);
    EXPECT_EQ(pool.MaxSize(), 5);
    EXPECT_EQ(pool.FreeHeader().Last, 5);
    std::vector<long> got;
    for (int i = 0; i < 5; ++i)
        got.push_back(pool.Join(Item{}));
    EXPECT_EQ(got, (std::vector<long>{1, 2, 3, 4, 5}));
}

namespace {

// Node kinds of their own: a kind's released chunks are shared by the process.
struct Roomy
{
    long value = 0;
    char filler[120] = {};
};
struct One
{
    int value = 0;
};
struct Kilobyte // a chunk of 4 MB: eight fill the bound exactly
{
    char filler[1024] = {};
};

long residentKilobytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

// Room made ahead is taken by the next pool of its kind before any new memory,
// comes back when the pool goes, and never passes the bound on kept memory.
TEST(Pool, RoomMadeAheadIsTakenFirstAndStaysWithinTheBound)
{
    ASSERT_EQ(clsDominate<Roomy>::SpareBytes(), 0u);
    clsDominate<Roomy>::keepRoom(0);
    EXPECT_EQ(clsDominate<Roomy>::SpareBytes(), 0u);
    // A record's links take 8 bytes and its use flag one; address 0 is none.
    constexpr size_t kTables = 8 + 1;
    clsDominate<One>::keepRoom(1);
    EXPECT_EQ(clsDominate<One>::SpareBytes(), 4096u * sizeof(One) + 2 * kTables) << "room for one node";

    clsDominate<Roomy>::keepRoom(10000);
    const size_t kept = clsDominate<Roomy>::SpareBytes();
    // Room for every node asked for, in whole chunks of 4,096 records, and
    // its tables.
    EXPECT_EQ(kept, 3u * 4096u * sizeof(Roomy) + 10001 * kTables);
    {
        clsDominate<Roomy> pool;
        ASSERT_EQ(pool.Format(10000), 0);
        EXPECT_EQ(clsDominate<Roomy>::SpareBytes(), 0u) << "the pool took new memory beside the room made";
        for (long i = 1; i <= 10000; ++i)
            ASSERT_EQ(pool.Join(Roomy{i, {}}), i);
        for (long i : {1L, 4096L, 4097L, 10000L})
            EXPECT_EQ(pool.Data(i)->value, i);
        EXPECT_EQ(pool.Join(Roomy{10001, {}}), 10001); // growth past the room
    }
    const size_t released = clsDominate<Roomy>::SpareBytes();
    EXPECT_GE(released, kept);
    // Smaller room asked for later leaves the larger tables kept.
    clsDominate<Roomy>::keepRoom(100);
    EXPECT_EQ(clsDominate<Roomy>::SpareBytes(), released + 4096 * sizeof(Roomy));

    // The room is made in memory the process holds, not only asked for: its
    // pages are touched now, so a first reading does not wait on them.
    constexpr size_t kBound = size_t(32) << 20;
    const long before = residentKilobytes();
    clsDominate<Kilobyte>::keepRoom(1000000); // a gigabyte asked for
    EXPECT_GE(residentKilobytes() - before, 30L * 1024);
    // The chunks fill the bound exactly; the tables, held to it apart, take
    // every record asked for.
    constexpr size_t kBoundTables = 1000001 * kTables;
    EXPECT_EQ(clsDominate<Kilobyte>::SpareBytes(), kBound + kBoundTables);
    clsDominate<Kilobyte>::keepRoom(1000000);
    EXPECT_EQ(clsDominate<Kilobyte>::SpareBytes(), kBound + kBoundTables) << "a second call held more";
}
