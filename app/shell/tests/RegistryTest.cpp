// The work-type registry: dispatch by code, the codes' own rules, and the
// wrappers that connect it to the job's node list.

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

using namespace Mod_SelectObject;
using namespace mod_ReportTree;
using shelltest::Calls;
using shelltest::ScopedSheet;

namespace {

// Fixture around the three globals that dispatch writes to: the form slot, the report slot and the
// job's node list. Each test hands `calls` to the sheets it registers, and their fakes write one
// line to its log for an operation. TearDown runs before the members are destroyed, so a form or
// report that was given `calls` is gone before the log is.
class Registry : public ::testing::Test
{
protected:
    void TearDown() override
    {
        gCurForm.reset();
        gCurReport.reset();
        msClearReportList();
    }
    Calls calls;
};

// Fixes the two numbers between code and branch number at 11 and 2, so an expected log line reads
// "11 2", then `edaNo`, then the sketch in brackets. A call that leaves out the last two arguments
// is logged as "11 2 0 []".
long select(SelectObjectOp op, const std::string& code, long edaNo = 0,
            const std::string& mamezu = {})
{
    return gfSelectObject(op, code, 11, 2, edaNo, mamezu);
}

} // namespace

TEST_F(Registry, FormAndReportOfACodeAreCreatedIntoTheSlots)
{
    ScopedSheet a020(calls, "A020");
    ASSERT_TRUE(a020.registered);
    // -1 is the good answer for a creation: the code was found and the slot filled. 0 means that
    // nothing was created, as the later tests show.
    EXPECT_EQ(select(soNewForm, "A020"), -1);
    ASSERT_TRUE(gCurForm);
    EXPECT_EQ(gCurForm->form()->objectName(), "frmA020");
    EXPECT_EQ(select(soNewReport, "A020"), -1);
    ASSERT_TRUE(gCurReport);
    long mode = 1, s = 1, p = 1, e = 0;
    gCurReport->gfReportOutput(mode, s, p, e);
    EXPECT_EQ(calls.log.back(), "rptA020.gfReportOutput 1 1 1 0");
}

TEST_F(Registry, CodesAreNormalisedAndMatchedExactly)
{
    ScopedSheet a010(calls, "A010");
    ScopedSheet a030(calls, "A030");
    struct Row
    {
        const char* name;
        const char* code;
        const char* expectForm; // "" none
    } rows[] = {
        {"tree key of a page", "A010_2", "frmA010"},
        {"branch key", "A030-001", "frmA030"},
        {"folder copy branch", "A030+2-001", "frmA030"},
        {"leading blank trimmed", " A010", "frmA010"},
        {"lower case matches nothing", "a010", ""},
        {"code outside the table", "Z999", ""},
    };
    for (const Row& r : rows) {
        // Emptied for each row, since a form left by the row before would hide a creation that did
        // not happen.
        gCurForm.reset();
        const long status = select(soNewForm, r.code);
        if (*r.expectForm) {
            EXPECT_EQ(status, -1) << r.name;
            ASSERT_TRUE(gCurForm) << r.name;
            EXPECT_EQ(gCurForm->form()->objectName().toStdString(), r.expectForm) << r.name;
        } else {
            EXPECT_EQ(status, 0) << r.name;
            EXPECT_FALSE(gCurForm) << r.name;
        }
    }
}

// The branch number passed decides, not the suffix of the key: plain "A300" with number 1 already
// gives the form of A250. Number 2 stays with A300. Data operations take the same turn, so
// creating "A300-001" is logged by modA250 with its branch number 1 unchanged.
TEST_F(Registry, SewerBranchOneIsThePipeLayingSheet)
{
    ScopedSheet a250(calls, "A250");
    ScopedSheet a300(calls, "A300");
    select(soNewForm, "A300", 1);
    EXPECT_EQ(gCurForm->form()->objectName(), "frmA250");
    select(soNewForm, "A300-002", 2);
    EXPECT_EQ(gCurForm->form()->objectName(), "frmA300");
    EXPECT_EQ(select(soCreateSheet, "A300-001", 1), 0);
    EXPECT_EQ(calls.log.back(), "modA250.create 11 2 1 []");
}

TEST_F(Registry, ChannelCodesShareOneImplementation)
{
    // The registrations must last until the end of the test, so the sheets are kept in the vector.
    // Holding them by pointer lets the vector grow without moving a sheet that is already
    // registered.
    std::vector<std::unique_ptr<ScopedSheet>> channel;
    for (const char* code : {"A070", "A080", "A270", "A280"})
        channel.push_back(std::make_unique<ScopedSheet>(calls, code, "ASuiro"));
    // The fakes take their name from the third argument above, so the form is called frmASuiro
    // whichever of the four codes was asked for.
    select(soNewForm, "A080-003", 3);
    EXPECT_EQ(gCurForm->form()->objectName(), "frmASuiro");
}

// Here -1 comes from the dispatch itself: the log stays empty, so no sheet function ran. B090 is
// not registered in this test and answers the same, which shows that the refusal does not depend
// on a registration.
TEST_F(Registry, OperationsACodeDoesNotOfferReturnMinusOne)
{
    ScopedSheet a000(calls, "A000");
    ScopedSheet b010(calls, "B010");
    for (const char* code : {"A000", "B010", "B090"}) {
        EXPECT_EQ(select(soAddPage, code), -1) << code;
        EXPECT_EQ(select(soDeletePage, code), -1) << code;
    }
    EXPECT_TRUE(calls.log.empty());
}

TEST_F(Registry, CodesWithoutEntryAnswerZeroToEverything)
{
    for (const char* code : {"A190", "A260", "Z999"}) {
        // Counts through the operations by value, so soNewForm and soDeletePage have to stay the
        // first and last of the enumeration for the loop to cover it.
        for (short op = soNewForm; op <= soDeletePage; ++op)
            EXPECT_EQ(select(SelectObjectOp(op), code), 0) << code << " op " << op;
    }
    EXPECT_FALSE(gCurForm);
    EXPECT_FALSE(gCurReport);
    EXPECT_FALSE(registerSheet("Z999", {})) << "a code outside the table cannot be registered";
}

// The brackets at the end of a log line hold the sketch that reached the sheet. Every row passes
// "Y010", but A010 gets an empty one, A150 gets it for creating and for adding a page, and A360
// gets it for creating alone.
TEST_F(Registry, DataOperationsPassTheStatusAndTheSketchWhereTheCodeTakesIt)
{
    ScopedSheet a010(calls, "A010");
    ScopedSheet a150(calls, "A150");
    ScopedSheet a360(calls, "A360");
    struct Row
    {
        SelectObjectOp op;
        const char* code;
        const char* expect;
    } rows[] = {
        {soCreateSheet, "A010", "modA010.create 11 2 0 []"},
        {soDeleteSheet, "A010", "modA010.delete 11 2 0 []"},
        {soAddPage, "A010", "modA010.addPage 11 2 0 []"},
        {soDeletePage, "A010", "modA010.deletePage 11 2 0 []"},
        {soCreateSheet, "A150", "modA150.create 11 2 0 [Y010]"},
        {soAddPage, "A150", "modA150.addPage 11 2 0 [Y010]"},
        {soCreateSheet, "A360", "modA360.create 11 2 0 [Y010]"},
        {soAddPage, "A360", "modA360.addPage 11 2 0 []"},
    };
    // Neither 0 nor -1, the answers dispatch gives by itself, so the test notices a status that is
    // replaced on its way back.
    calls.dataResult = -2147467259;
    for (const Row& r : rows) {
        EXPECT_EQ(select(r.op, r.code, 0, "Y010"), -2147467259) << r.expect;
        EXPECT_EQ(calls.log.back(), r.expect);
    }
}

// A known code whose sheet folder registered nothing must not report a
// created sheet: its records do not exist.
TEST_F(Registry, CreatingAnUnregisteredKnownSheetFails)
{
    // The premise of the test: a registration left behind by another test would turn the failure
    // below into a success.
    ASSERT_FALSE(isSheetRegistered("A020"));
    EXPECT_EQ(select(soCreateSheet, "A020"), -1);
    // The wrapper turns the -1 into true, which is its sign for a failure. Asking for a form or a
    // deletion of the same sheet answers 0, so creation is the operation that must fail loudly.
    EXPECT_TRUE(gfCreateSheetData("A020", 1, 1, 0, ""));
    EXPECT_EQ(select(soNewForm, "A020"), 0);
    EXPECT_FALSE(gCurForm);
    EXPECT_EQ(select(soDeleteSheet, "A020"), 0);
}

// The result reads the other way round from what the name suggests: status 0 gives false and 3022
// gives true. The deletion wrapper does not reduce its status, so the caller gets 3022 itself.
TEST_F(Registry, CreateSheetDataIsTrueOnlyForAFailure)
{
    ScopedSheet a010(calls, "A010");
    EXPECT_FALSE(gfCreateSheetData("A190", 1, 1, 0, "")) << "nothing to fail";
    EXPECT_FALSE(gfCreateSheetData("A010", 1, 1, 0, ""));
    calls.dataResult = 3022;
    EXPECT_TRUE(gfCreateSheetData("A010", 1, 1, 0, ""));
    EXPECT_EQ(gfDeleteSheetData("A010", 5, 1, 0), 3022);
    EXPECT_EQ(calls.log.back(), "modA010.delete 5 1 0 []");
}

TEST_F(Registry, SheetObjectOfATreeKey)
{
    ScopedSheet a030(calls, "A030");
    // Records are numbered from 1 in the order of adding, so ROOT is 1, the folder A030 is 2 and
    // the branch is 3. The index expected for the folder relies on the list being empty at this
    // point.
    shelltest::addJobNode("", "ROOT", "", tiFolder, 0, 0, 0, 0);
    shelltest::addJobNode("ROOT", "A030", "路盤工（舗装)", tiFolder, 1, 0, -2001);
    const short branch = shelltest::addJobNode("A030", "A030-001", "置換", tiSheet, 1, 7, 1, 1);
    gReportNodes[branch].豆図番号 = "X1";
    gReportNodes[branch].作成者名 = "山田";

    // A previous form is dropped before every creation.
    select(soNewForm, "A030");
    // The form slot is full here, so finding it empty afterwards proves the drop and not just that
    // nothing was created.
    ReportNodeInfo folder = gfCreateSheetObject(soNewForm, "A030");
    EXPECT_EQ(folder.index, 2);
    EXPECT_EQ(folder.様式枝番号, -2001);
    EXPECT_FALSE(gCurForm) << "a folder has no form";

    ReportNodeInfo info = gfCreateSheetObject(soNewForm, "A030-001");
    EXPECT_EQ(info.index, branch);
    EXPECT_EQ(info.管理番号, 7);
    EXPECT_EQ(info.様式枝番号, 1);
    EXPECT_EQ(info.豆図番号, "X1");
    EXPECT_EQ(info.作成者名, "山田");
    EXPECT_TRUE(gCurForm);

    // A key without a node gives index -1 and a zero number. The form created just before is
    // dropped too, although this call asks for a report.
    ReportNodeInfo absent = gfCreateSheetObject(soNewReport, "A099");
    EXPECT_EQ(absent.index, -1);
    EXPECT_EQ(absent.管理番号, 0);
    EXPECT_FALSE(gCurForm);
    EXPECT_FALSE(gCurReport);
}

TEST_F(Registry, AChooserStoresItsOwnReport)
{
    SheetParts parts;
    // A chooser fills gCurReport itself, and dispatch must leave that report in place. It logs its
    // first argument, the 11 that `select` passes.
    parts.selectReport = [this](long s, long p, long e) {
        calls.log.push_back("choose " + std::to_string(s));
        gCurReport = std::make_unique<shelltest::FakeReport>(calls, "rptA390Child");
        return -1L; // not passed on
    };
    ASSERT_TRUE(registerSheet("A390", parts));
    EXPECT_EQ(select(soNewReport, "A390-002", 2), -1);
    EXPECT_EQ(calls.log.back(), "choose 11");
    EXPECT_TRUE(gCurReport);
    // The registration holds a lambda that captures this fixture, so it has to go before the
    // fixture does.
    unregisterSheet("A390");
}
