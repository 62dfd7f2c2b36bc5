#include "exchange/mod_Convert.h"

#include "ado/Backup.h"
#include "ado/Errors.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/frmWorkInfo.h"
#include "exchange/mod_MTImport.h"
#include "forms/MsgBox.h"
#include "vb/Error.h"

#include <algorithm>
#include <filesystem>

namespace mod_Convert {

namespace {

const char kTitle[] = "ファイルコンバート";
const char kStep[] = "ファイルコンバート実行中です。";

// The progress window of one conversion, closed on every path.
struct ConvertProgress
{
    ConvertProgress() { Mod_WorkInfo::gsWorkInfoOpen(kTitle, kStep, long(convertTableList().size()) + 2); }
    ~ConvertProgress() { Mod_WorkInfo::gsWorkInfoClose(); }
    void step() { Mod_WorkInfo::gsWorkInfoStep(kStep); }
};

bool has(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The table whose columns tell a data file's generation.
const char kVersionTable[] = "TK工程報告書_HEAD";

} // namespace

long mfCompareColumns(const std::string& table, ado::Connection& first, ado::Connection& second)
{
    if (table.empty())
        return 1;
    std::vector<std::string> mine, theirs;
    try {
        mine = ado::tableColumns(first, table);
        theirs = ado::tableColumns(second, table);
    } catch (const vb::Error&) {
        return -1;
    }
    if (mine.empty() || theirs.empty())
        return -1;
    for (const auto& column : mine)
        if (!has(theirs, column))
            return 1;
    return 0;
}

long mfCheckFileVersion(ado::Connection& reference, const std::string& path)
{
    ado::Connection chosen;
    try {
        chosen.Open(path);
    } catch (const vb::Error& e) {
        return e.number() ? e.number() : -1;
    }
    const long r = mfCompareColumns(kVersionTable, chosen, reference);
    chosen.Close();
    return r;
}

exchange::FileCheck checkDataFile(const std::string& path, ado::Connection& reference)
{
    using exchange::FileKind;
    exchange::FileCheck check = exchange::checkFile(path, reference, ado::tableNames(reference));
    switch (check.kind) {
    case FileKind::Current:
    case FileKind::Older:
    case FileKind::Layout:
    case FileKind::TooLarge:
    case FileKind::Content:
    case FileKind::KeyRange:
    case FileKind::KeyNull:
    case FileKind::ValueKind:
    case FileKind::ValueRange:
        break;
    default:
        return check; // not a sound file of ours: its own refusal
    }
    const long version = mfCheckFileVersion(reference, path);
    if (version == 1) {
        check.kind = FileKind::Older;
        check.detail.clear();
    } else if (version != 0) {
        check.kind = FileKind::Version;
        check.detail = kVersionTable;
    }
    return check;
}

const std::vector<std::string>& convertTableList()
{
    // The user's own lists, the construction documents, the sheet tables,
    // the report tree, projects and jobs. The program's masters (sheet
    // types, table lists, units, reference values, master sketches) and the
    // working tables are not listed: they stay the template's.
    static const std::vector<std::string> list = {
        "MTタイトル", "", "MT会社", "", "MT工種", "MT工種2", "", "MT種別", "MT職員", "", "", "",
        "TK安全訓練", "TK下請施工状況変更届", "TK下請負人事項", "TK建設業許可", "TK建設発生土運搬",
        "TK工事現場状況", "TK工事打合せ書", "TK工程報告書_BODY", "TK工程報告書_HEAD",
        "TK工程報告書_項目HEAD", "TK施工掲示", "TK施工状況", "TK施工体系図_BODY1",
        "TK施工体系図_BODY2", "TK施工体系図_HEAD", "TK施工体制台帳", "TK段階確認表_BODY",
        "TK段階確認表_HEAD", "TK保安施設設置_BODY", "TK保安施設設置_HEAD", "T提出書類", "T総括表_HEAD",
        "T総括表_BODY", "T路盤工_砂利_HEAD", "T路盤工_砂利_BODY", "T路盤工_舗装_HEAD",
        "T路盤工_舗装_BODY1", "T路盤工_舗装_BODY2", "T路盤工_舗装_BODY3", "T下層_表層_上層_HEAD",
        "T下層_表層_上層_BODY", "T道路_敷砂利HEAD", "T道路_敷砂利目地_BODY", "T道路_敷砂利延長",
        "T道路_敷砂利道路工", "T道路_敷砂利敷砂利工", "T延長_幅員_HEAD", "T延長_幅員_BODY",
        "T水路工延長_HEAD", "T水路工延長_BODY", "T水路工横断_HEAD", "T水路工横断_BODY",
        "T水路工縦断_BODY1", "T水路工縦断_BODY2", "T整地工_表土厚_畦畔工_HEAD", "T整地工_表土厚_BODY",
        "T整地工_畦畔工_BODY", "T整地工_整地", "T整地工_基盤整地", "T暗渠排水_HEAD", "T暗渠排水_BODY",
        "T河川砂防_HEAD", "T河川砂防_BODY", "T砂防_HEAD", "T砂防_BODY", "T橋梁_橋台橋脚_HEAD",
        "T橋梁_橋台橋脚_BODY1", "T橋梁_橋台橋脚_BODY2", "T橋梁_上部工_HEAD", "T橋梁_上部工_BODY",
        "T各種構造物_HEAD", "T各種構造物_項目HEAD", "T各種構造物_BODY", "Tコンクリート_HEAD",
        "Tコンクリート_BODY", "T舗装工事_HEAD", "T舗装工事_BODY1", "T舗装工事_BODY2", "T舗装工事_BODY3",
        "T舗装工事_BODY4", "T舗装工事_BODY5", "T舗装工事_BODY6", "T舗装工事_BODY7", "Tアスファルト_HEAD",
        "Tアスファルト温度_BODY", "Tアスファルト温度右_BODY", "Tアスファルト現場_BODY",
        "Tアスファルト日常_BODY", "Tアスファルト管理位置_BODY", "Tアスファルト敷均_BODY",
        "T面積ヘロン_HEAD", "T面積ヘロン_BODY", "T面積平均法_HEAD", "T面積平均法_BODY1",
        "T面積平均法_BODY2", "Tシュミット_HEAD", "Tシュミット_BODY", "T基礎杭打工_HEAD",
        "T基礎杭打工_BODY", "T基礎杭頭_HEAD", "T基礎杭頭_BODY", "T管渠_HEAD", "T管渠_BODY1",
        "T管渠_BODY2", "T管渠管口_HEAD", "T管渠管口_BODY1", "T管渠管口_BODY2", "T人孔_HEAD",
        "T人孔_BODY", "T人孔_FOOT", "T取付管施工_HEAD", "T取付管施工_BODY", "T取付管_HEAD",
        "T取付管_BODY", "T取付管_FOOT", "T塩化ビニル_HEAD", "T塩化ビニル_BODY", "T塩化ビニル_FOOT",
        "T使用資材_HEAD", "T使用資材_BODY1", "T使用資材_BODY2", "T使用資材_BODY3", "T使用資材_BODY4",
        "T畑整地_HEAD", "T畑整地_BODY", "T表土_管理_HEAD", "T表土_管理_BODY", "T表土_検査_HEAD",
        "T表土_検査_BODY", "T現況地盤工_HEAD", "T現況地盤工_BODY", "T路床工_HEAD", "T路床工_BODY",
        "Tレポートツリー", "T事業", "T工事", ""};
    return list;
}

std::vector<std::string> templateTables()
{
    ado::Connection tmpl;
    tmpl.Open((std::filesystem::path(Mod_Main::gDataPath) / "ExportTemplate.mdb").string(),
              ado::OpenMode::ReadOnly);
    return ado::tableNames(tmpl);
}

std::string readFailureMessage(const std::string& file, const ReadResult& read)
{
    return file + (read.roomFault ? "を読み込むための作業ファイルを作成できません。" : "を読み込めません。") +
           "\r\n" + read.cause;
}

std::string refusedMessage(const ReadResult& read)
{
    if (read.values.kind != exchange::FileKind::Current)
        return exchange::refusalMessage(read.values) + "\r\nファイルは使用されませんでした。";
    return "ファイルの表「" + read.table +
           "」の行が本プログラムの表の決まり（番号の重複、必要な値）に合わないため読み込めません。\r\n"
           "ファイルは使用されませんでした。";
}

namespace {

// A row of the handed file that the program's own table refuses, or a
// value its column cannot hold (`values`).
struct RowsRefused
{
    std::string table;
    exchange::FileCheck values{};
};
// The kept masters could not be carried into the new file.
struct MastersNotCarried
{
};

// The cause line of a reading that failed: what the storage said (a full
// disk, a folder not writable), else that the file's rows could not be read.
std::string failureCause()
{
    if (ado::storageFaultNoted())
        return Mod_DBIO::gfStorageFaultText(ado::takeStorageFault());
    return "原因：ファイルの行を読み込めません。";
}

// Takes the rows of the plan's tables of the open file `from` into a new
// file made in `folder` from the exchange template: the program's own
// tables, columns, keys and indexes. The kept masters are carried in first
// and never taken from the file. Raises RowsRefused, MastersNotCarried or
// vb::Error (a table missing on either side included), leaving nothing
// behind.
std::unique_ptr<exchange::NewFile> takeRows(ado::Connection& from, const std::string& folder,
                                            const ReadPlan& plan)
{
    static const std::vector<std::string> masters = {"MT豆図", "MT基準値"};
    auto taken = std::make_unique<exchange::NewFile>(folder);
    taken->copyFrom((std::filesystem::path(Mod_Main::gDataPath) / "ExportTemplate.mdb").string());
    auto to = exchange::openNewFile(taken->path());
    to->BeginTrans();
    if (plan.keepMastersOf && mod_MTImport::gfImportMaster(*plan.keepMastersOf, *to) != 0)
        throw MastersNotCarried{};
    for (const auto& table : plan.tables) {
        if (plan.step)
            plan.step();
        if (table.empty() || (plan.keepMastersOf && has(masters, table)))
            continue;
        // Raises when either file lacks the table: nothing is committed.
        const auto columns = exchange::sharedColumns(from, *to, table);
        if (ado::tableColumns(*to, table).empty())
            ado::raise(ado::ErrNoSuchTable, "The template has no table " + table + ".");
        // A value the program's column cannot hold (bytes where a number
        // stands, a number beyond its range) refuses the file: stored, it
        // would show garbled and be lost without a word on the first edit.
        if (const auto values = exchange::checkValues(from, *to, {table}, false);
            values.kind != exchange::FileKind::Current)
            throw RowsRefused{table, values};
        ado::deleteAllRows(*to, table);
        try {
            ado::copyRows(from, *to, table, columns, {});
        } catch (const vb::Error& e) {
            // The program's table refuses a row: the file's own table let
            // it in. A failure of the storage is no fault of the file.
            if (e.number() == ado::ErrIntegrity && !ado::storageFaultNoted())
                throw RowsRefused{table, {exchange::FileKind::Current, 0, {}}};
            throw;
        }
    }
    const std::string tree = "Tレポートツリー";
    const auto have = ado::tableColumns(*to, tree);
    for (const auto& column : plan.dropped)
        if (has(have, column))
            to->Execute("ALTER TABLE " + tree + " DROP COLUMN " + column);
    to->CommitTrans();
    if (const std::string integrity = ado::integrityCheck(*to); integrity != "ok")
        ado::raise(ado::ErrProviderFailure, "The new file is damaged: " + integrity);
    to->Close();
    return taken;
}

ReadResult failedAt(ReadResult::Step step)
{
    ReadResult r;
    r.outcome = ReadResult::Failed;
    r.step = step;
    r.roomFault = ado::isRoomFault(ado::notedStorageFault());
    r.cause = failureCause();
    return r;
}

} // namespace

ReadResult gfReadFile(const std::string& path, const std::string& folder, const ReadPlan& plan)
{
    ado::clearStorageFault();
    // The handed file is read through a private copy, never opened itself.
    std::unique_ptr<exchange::NewFile> copy;
    if (!plan.inPlace) {
        try {
            copy = std::make_unique<exchange::NewFile>(folder);
            copy->copyFrom(path);
        } catch (const vb::Error&) {
            return failedAt(ReadResult::Copy);
        }
    }
    ado::Connection from;
    try {
        from.Open(copy ? copy->path() : path, copy ? ado::OpenMode::ReadWrite : ado::OpenMode::ReadOnly);
        if (copy && ado::integrityCheck(from) != "ok")
            ado::raise(ado::ErrProviderFailure, "The copy is damaged.");
        if (plan.accept && !plan.accept(from))
            ado::raise(ado::ErrProviderFailure, "The file is not one the program reads.");
    } catch (const vb::Error&) {
        return failedAt(ReadResult::Open);
    }
    ReadResult r;
    try {
        r.file = takeRows(from, folder, plan);
        r.outcome = ReadResult::Taken;
    } catch (const RowsRefused& e) {
        r.outcome = ReadResult::Refused;
        r.step = ReadResult::Rows;
        r.table = e.table;
        r.values = e.values;
    } catch (const MastersNotCarried&) {
        return failedAt(ReadResult::Masters);
    } catch (const vb::Error&) {
        return failedAt(ReadResult::Rows);
    }
    try {
        from.Close();
    } catch (const vb::Error&) {
    }
    return r;
}

ReadResult gfReadableCopy(ado::Connection& reference, const std::string& path,
                          const std::string& folder, exchange::FileKind kind)
{
    if (kind == exchange::FileKind::Older)
        return gfConvertDataFile(reference, path, folder);
    ReadPlan plan;
    plan.tables = templateTables();
    return gfReadFile(path, folder, plan);
}

ReadResult gfConvertDataFile(ado::Connection& reference, const std::string& path,
                             const std::string& folder, ado::Connection* keepMastersOf)
{
    forms::MsgBox("選択されたファイルのバージョンが古い為、現在のシステムに合わせてファイルをコンバート"
                  "する必要があります。\r\nＯＫ押してコンバートを実行して下さい。",
                  forms::vbInformation, kTitle);
    ConvertProgress progress;
    progress.step();
    // The template's report tree carries the project's and job's names of
    // an exchange file; the data file's does not.
    ReadPlan plan;
    plan.tables = convertTableList();
    const auto own = ado::tableColumns(reference, "Tレポートツリー");
    for (const char* column : {"事業名称", "工事名称"})
        if (!has(own, column))
            plan.dropped.push_back(column);
    plan.keepMastersOf = keepMastersOf;
    plan.step = [&] { progress.step(); };
    ReadResult converted = gfReadFile(path, folder, plan);
    progress.step();
    return converted;
}

} // namespace mod_Convert
