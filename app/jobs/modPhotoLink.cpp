/*
 * Creates a new job's rows in the photo database, copies them into the data file, takes them out
 * again when the job is abandoned, and later writes changed job data back. The steps of
 * gfConstructionCopy pass their results on through the record numbers in modJob, so their order
 * matters: photo project, photo job, folders, then T事業 and T工事. gCreated notes which rows were
 * really made, and a marker file keeps the same facts for the next run. After a successful copy
 * the caller ends with either gfFinishConstructionCopy or gfUndoConstructionCopy. Inside the copy
 * a failed database step is reported once and then travels as Failed.
 */
#include "jobs/modPhotoLink.h"

#include "ado/Errors.h"
#include "core/Mod_Main.h"
#include "jobs/JobDb.h"
#include "jobs/modJob.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

using namespace JobDb;
using Mod_DBIO::gAdoCon;

namespace modPhotoLink {

namespace {

// The rows one new job's copy created (-1: none; the project and job
// numbers are the new job's either way), for their removal when the job is
// abandoned, now or at the next start.
struct Created
{
    long ent = -1, con = -1;       // T事業, T工事 rows made by the copy
    long jobEnt = -1, jobCon = -1; // the new job's numbers in the data file
    long picEnt = -1, picCon = -1; // ENTERPRISE, CONSTRUCTION (and CABINET) rows
    // The project names guard the deletes of project rows. photoDb is the path used at the copy,
    // so the rows are sought in that same file even if the settings have changed since.
    std::string entName, conName, picEntName, picConName, photoDb;
    // jobEnt and jobCon are left out on purpose: they are also set when the copy only reused
    // existing rows, and then there is nothing to take back.
    bool any() const { return ent > 0 || con > 0 || picEnt > 0 || picCon > 0; }
};
// Belongs to the last copy of this run. It is reset when a copy starts or fails, after a
// successful undo and when the job is finished.
Created gCreated;

// Copied values: a Null number is written as -1, a Null text as one blank.
std::string mfNullToMinus(const vb::Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return "-1";
    return num(toLong(v, -1));
}

std::string mfNullToSpace(const vb::Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return " ";
    return toText(v);
}

// A failure already reported, or a silent one: the copy stops either way.
struct Failed
{
};

// `step` names the failing step where the code reads it; the user is told
// the cause instead.
void check(long status, const char* reason, const char* /*step*/)
{
    // The message is shown before the throw, so whoever catches Failed must not report it again.
    if (status != 0) {
        dbError(reason, status);
        throw Failed{};
    }
}

// Callers use the result plus 1 as the next record number, so a largest number of 40 gives 41.
long largest(const char* table, const char* column, const AdoConnection& con, const char* reason,
             const char* name)
{
    long max = 0;
    check(maxOf(table, column, con, max), reason, name);
    return max;
}

long mfCreatePicEnterprise()
{
    modJob::gPicEntRecNo =
        largest("ENTERPRISE", "ENT_RECNO", gPicAdoCon, kPicDbReason, "mfCreatePicEnterprise : ") +
        1;
    modJob::gPicEntName = modJob::gNewEntName;
    // Noted before the INSERT. If that fails, the transaction rolls back and gfConstructionCopy
    // throws the notes away.
    gCreated.picEnt = modJob::gPicEntRecNo;
    gCreated.picEntName = modJob::gPicEntName;
    check(Mod_DBIO::gfExecuteSQL("INSERT INTO ENTERPRISE  (ENT_RECNO , EMS_RECNO , ENT_NAME , "
                                 "ENT_INFO , SYS_FLAG ) VALUES (" +
                                     num(modJob::gPicEntRecNo) + ",0," + txt(modJob::gPicEntName) +
                                     ",' ','000000000000000')",
                                 gPicAdoCon),
          kPicDbReason, "mfCreatePicEnterprise : ");
    return modJob::gPicEntRecNo;
}

// Needs gPicEntRecNo to be set already, by the user's choice or by mfCreatePicEnterprise, because
// the new row is placed under that project.
long mfCreatePicConstruction()
{
    modJob::gPicConRecNo = largest("CONSTRUCTION", "CON_RECNO", gPicAdoCon, kPicDbReason,
                                   "mfCreatePicConstruction : ") +
                           1;
    modJob::gPicConName = modJob::gNewConName;
    gCreated.picCon = modJob::gPicConRecNo;
    gCreated.picConName = modJob::gPicConName;
    const char* river = currentLayout() == Layout::B ? "路線水系名等" : "河川路線名等";
    // Only the name is known at this point; year, number and river are written empty and can be
    // filled later by mfConstructionDekitoPic.
    check(Mod_DBIO::gfExecuteSQL(
              std::string("INSERT INTO CONSTRUCTION  (CON_RECNO , ENT_RECNO , CAB_RECNO , "
                          "CON_ACCESS , CON_TREE , CON_USER , SYS_FLAG , 発注年度 , 工事番号 ,") +
                  river + " , 工事名称) VALUES (" + num(modJob::gPicConRecNo) + "," +
                  num(modJob::gPicEntRecNo) + ", 0, 0, 0, 0, '000000000000000','','',''," +
                  txt(modJob::gPicConName) + ")",
              gPicAdoCon),
          kPicDbReason, "mfCreatePicConstruction : ");
    return modJob::gPicConRecNo;
}

// Gives the photo job its two first folders: one with the job's name under parent 0 and the bin
// "ごみ箱" under parent -1. With 40 as the largest number they become 41 and 42, and 42 is returned.
// Their CON_RECNO is what undoPhotoRows deletes them by.
long mfCreatePicCabinet(long picConRecNo)
{
    const long n =
        largest("CABINET", "CAB_RECNO", gPicAdoCon, kPicDbReason, "mfCreatePicCabinet_01 : ") + 1;
    const bool b = currentLayout() == Layout::B;
    const std::string head =
        b ? "INSERT INTO CABINET  (   CAB_RECNO , CAB_PARENT , CAB_SORT , CON_RECNO , CAB_USER , "
            "SYS_FLAG , CAB_NAME , 写真ファイル情報予備 , [写真-大分類] , 写真区分 , 工種 , 種別 , "
            "細別 ) VALUES ( "
          : "INSERT INTO CABINET  (   CAB_RECNO , CAB_PARENT , CAB_SORT , CON_RECNO , CAB_USER , "
            "SYS_FLAG , CAB_NAME , 写真整理フラグ , 写真ファイル情報予備 , 写真大分類 , 写真区分 , "
            "工種 , 種別 , 細別 ) VALUES ( ";
    // The values are matched to the columns of `head` by position, so both must change together.
    auto folder = [&](long number, long parent, const std::string& name, const std::string& kind) {
        std::string sql = head + num(number) + ", " + num(parent) + ", 0, " + num(picConRecNo) +
                          ", 0, '', " + txt(name);
        // Layout A has one more column, 写真整理フラグ, right after the name; without this blank every
        // later value would move one column to the left.
        if (!b)
            sql += ", ''";
        sql += ", '', " + txt(kind) + ", '', '', '', ''" + " )";
        return sql;
    };
    check(Mod_DBIO::gfExecuteSQL(folder(n, 0, modJob::gPicConName, "工事"), gPicAdoCon),
          kPicDbReason, "mfCreatePicCabinet_01 : ");
    check(Mod_DBIO::gfExecuteSQL(folder(n + 1, -1, "ごみ箱", ""), gPicAdoCon), kPicDbReason,
          "mfCreatePicCabinet_02 : ");
    return n + 1;
}

// Rows of a query, all columns, read at once.
std::vector<std::vector<vb::Variant>> readRows(const std::string& sql, const AdoConnection& con,
                                               const char* reason, const char* name)
{
    AdoRecordset rs;
    check(Mod_DBIO::gfOpenRecordset(rs, sql, con), reason, name);
    std::vector<std::vector<vb::Variant>> rows;
    try {
        // The values are copied out so that the recordset can be closed before the caller runs its
        // next statement.
        for (; !rs->eof(); rs->MoveNext()) {
            std::vector<vb::Variant> row;
            for (int i = 0; i < rs->fieldCount(); ++i)
                row.push_back(rs->Fields(i).Value());
            rows.push_back(std::move(row));
        }
    } catch (const vb::Error& e) {
        // Closed first, because check leaves the function by a throw.
        Mod_DBIO::gfCloseRecordset(rs);
        // An error that carries the number 0 is turned into -1, since check would take 0 for
        // success and a partial list would be returned.
        check(e.number() ? e.number() : -1, reason, name);
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return rows;
}

bool mfCreateEnterpriseAndCopy(const std::string& entName)
{
    // The former job's number goes first, so that a failure below cannot leave it standing as the
    // open project.
    modJob::gEntRecNo = -1;
    modJob::gEntName.clear();
    // A new job joins the existing project of that name.
    const auto existing =
        readRows("SELECT ENT_RECNO , ENT_NAME FROM T事業 WHERE ENT_NAME = " + txt(entName), gAdoCon,
                 kDekiDbReason, "mfCreateEnterpriseAndCopy_01 : ");
    // The first match is taken and gCreated.ent stays -1, so an undo leaves a project that was
    // there before.
    if (!existing.empty()) {
        modJob::gEntRecNo = toLong(existing[0][0], -1);
        modJob::gEntName = toText(existing[0][1]);
        return true;
    }
    const auto photo =
        readRows("SELECT ENT_RECNO , ENT_NAME , SYS_FLAG FROM ENTERPRISE WHERE ENT_RECNO = " +
                     num(modJob::gPicEntRecNo),
                 gPicAdoCon, kPicDbReason, "mfCreateEnterpriseAndCopy_01 : ");
    // No message is shown on this path; the False makes gfConstructionCopy roll everything back.
    if (photo.empty())
        return false;
    long i =
        largest("T事業", "ENT_RECNO", gAdoCon, kDekiDbReason, "mfCreateEnterpriseAndCopy_02 : ") +
        1;
    for (const auto& row : photo) {
        modJob::gEntRecNo = i;
        modJob::gEntName = mfNullToSpace(row[1]);
        gCreated.ent = i;
        gCreated.entName = modJob::gEntName;
        // PIC_ENT_RECNO keeps the photo project's number. This is the link undoPhotoRows counts
        // before it deletes a photo project.
        check(Mod_DBIO::gfExecuteSQL(
                  "INSERT INTO T事業 (ENT_RECNO , PIC_ENT_RECNO  , ENT_NAME , SYS_FLAG ) VALUES(" +
                      num(i) + "," + mfNullToMinus(row[0]) + "," + txt(mfNullToSpace(row[1])) +
                      "," + txt(mfNullToSpace(row[2])) + ")",
                  gAdoCon),
              kDekiDbReason, "mfCreateEnterpriseAndCopy_02 : ");
        // Should the number match several photo rows, each gets its own data number and the last
        // one becomes the open project.
        ++i;
    }
    return true;
}

// Runs after mfCreateEnterpriseAndCopy, whose gEntRecNo decides in which project the name is
// looked up and the new row is placed.
bool mCreateConstruction(const std::string& conName)
{
    modJob::gConRecNo = -1;
    modJob::gConName.clear();
    // Only a job of the same project is reused: a job of the same name in
    // another project is that project's own.
    const auto existing =
        readRows("SELECT CON_RECNO , 工事名称 FROM T工事 WHERE 工事名称 = " + txt(conName) +
                     " AND ENT_RECNO = " + num(modJob::gEntRecNo),
                 gAdoCon, kDekiDbReason, "mCreateConstruction_01 : ");
    // As with the project, gCreated.con stays -1 for a reused job, so an undo does not delete it.
    if (!existing.empty()) {
        modJob::gConRecNo = toLong(existing[0][0], -1);
        modJob::gConName = toText(existing[0][1]);
        return true;
    }
    const bool b = currentLayout() == Layout::B;
    // Both lists give the same meaning to indexes 0 to 16, whatever the columns are called. Layout
    // A ends in two remarks (17 and 18), layout B in 予備1 alone (17).
    const std::string sql =
        b ? "SELECT CON_RECNO , ENT_RECNO , CON_USER , SYS_FLAG , 発注年度 , 工事番号 , "
            "路線水系名等 , 工事名称 , 住所1 , 工期開始日 , 工期終了日 , [発注者-大分類] , "
            "[発注者-中分類] , [発注者-小分類] , 発注者コード , 請負者名 , 請負者コード , 予備1 "
            "FROM CONSTRUCTION WHERE CON_RECNO = "
          : "SELECT CON_RECNO , ENT_RECNO , CON_USER , SYS_FLAG , 発注年度 , 工事番号 , "
            "河川路線名等 , 工事名称 , 工事箇所 , 工期開始日 , 工期終了日 , 発注者大分類 , "
            "発注者中分類 , 発注者小分類 , 発注者コード , 請負者名 , 請負者コード , 発注者備考 , "
            "請負者備考 FROM CONSTRUCTION WHERE CON_RECNO = ";
    const auto photo = readRows(sql + num(modJob::gPicConRecNo), gPicAdoCon, kPicDbReason,
                                "mCreateConstruction_01 : ");
    if (photo.empty())
        return false;
    long i = largest("T工事", "CON_RECNO", gAdoCon, kDekiDbReason, "mCreateConstruction_02 : ") + 1;
    for (const auto& row : photo) {
        modJob::gConRecNo = i;
        modJob::gConName = mfNullToSpace(row[7]);
        gCreated.con = i;
        gCreated.conName = modJob::gConName;
        // The values follow the column list of the INSERT: first the data file's own two numbers,
        // then the photo row's two numbers as the link. 発注先区分 comes from gBukyokuCode, not from
        // the photo row.
        std::string values = num(i) + "," + num(modJob::gEntRecNo) + "," + mfNullToMinus(row[0]) +
                             "," + mfNullToMinus(row[1]) + "," + mfNullToMinus(row[2]) + "," +
                             txt(mfNullToSpace(row[3])) + "," + num(modJob::gBukyokuCode) + "," +
                             txt(mfNullToSpace(row[4])) + "," + txt(mfNullToSpace(row[5]));
        // 河川路線名等 .. 請負者コード, then the two remarks.
        for (int c = 6; c <= 16; ++c)
            values += "," + txt(mfNullToSpace(row[c]));
        // The single remark of layout B goes to 請負者備考 and 発注者備考 stays empty, the same pairing
        // colsB uses on the way back.
        if (b)
            values += ",''," + txt(mfNullToSpace(row[17]));
        else
            values += "," + txt(mfNullToSpace(row[17])) + "," + txt(mfNullToSpace(row[18]));
        check(
            Mod_DBIO::gfExecuteSQL(
                "INSERT INTO T工事  (CON_RECNO , ENT_RECNO , PIC_CON_RECNO , PIC_ENT_RECNO , "
                "CON_USER , SYS_FLAG , 発注先区分 , 発注年度 , 工事番号 , 河川路線名等 , 工事名称 "
                ", 工事箇所 , 工期開始日 , 工期終了日 , 発注者大分類 , 発注者中分類 , 発注者小分類 "
                ", 発注者コード , 請負者名 , 請負者コード , 発注者備考 , 請負者備考 ) VALUES(" +
                    values + ")",
                gAdoCon),
            kDekiDbReason, "mCreateConstruction_02 : ");
        ++i;
    }
    return true;
}

// The way back: reads the open job from T工事 and overwrites the descriptive columns of its photo
// row. It opens and closes gPicAdoCon itself.
bool mfConstructionDekitoPic()
{
    std::vector<std::vector<vb::Variant>> rows;
    try {
        // Failed is caught here because gfUpdatePicConstruction does not catch it; check has
        // already shown the message.
        rows = readRows("SELECT CON_RECNO , ENT_RECNO , CON_USER , SYS_FLAG , 発注年度 , 工事番号 "
                        ", 河川路線名等 , 工事名称 , 工事箇所 , 工期開始日 , 工期終了日 , "
                        "発注者大分類 , 発注者中分類 , 発注者小分類 , 発注者コード , 請負者名 , "
                        "請負者コード , 発注者備考 , 請負者備考 FROM T工事 WHERE CON_RECNO = " +
                            num(modJob::gConRecNo),
                        gAdoCon, kDekiDbReason, "mfConstructionDekitoPic_01");
    } catch (const Failed&) {
        return false;
    }
    if (rows.empty())
        return false;
    const auto& row = rows[0];
    // The job may have been renamed in the form, so the shared name is taken anew from the stored
    // row.
    modJob::gConName = mfNullToSpace(row[7]);
    if (Mod_DBIO::gfOpenConnection(gPicAdoCon, Mod_Main::gPhotoDBPath + Mod_Main::gPhotoDBFile) !=
        0) {
        Mod_Main::gfMsgWarning("写真ＤＢへ接続できません。", "ＤＢエラー");
        return false;
    }
    const bool b = currentLayout() == Layout::B;
    // Photo columns of 河川路線名等 .. 請負者備考 (data columns 6 .. 18).
    static const std::array<const char*, 13> colsA = {
        "河川路線名等", "工事名称",     "工事箇所",     "工期開始日",   "工期終了日",
        "発注者大分類", "発注者中分類", "発注者小分類", "発注者コード", "請負者名",
        "請負者コード", "発注者備考",   "請負者備考"};
    // Entry c belongs to data column 6 + c. The nullptr holds the place of 発注者備考, which layout B
    // lacks; without it 予備1 at index 12 would no longer meet 請負者備考 at row[18].
    static const std::array<const char*, 13> colsB = {
        "路線水系名等", "工事名称",        "住所1",           "工期開始日",
        "工期終了日",   "[発注者-大分類]", "[発注者-中分類]", "[発注者-小分類]",
        "発注者コード", "請負者名",        "請負者コード",    nullptr,
        "予備1"};
    std::string sql = "UPDATE CONSTRUCTION  SET 発注年度 = " + txt(mfNullToSpace(row[4])) +
                      " , 工事番号 = " + txt(mfNullToSpace(row[5]));
    for (int c = 0; c < 13; ++c) {
        const char* col = b ? colsB[c] : colsA[c];
        if (!col)
            continue;
        // The choice at c == 3 changes only a blank in the SQL text, not what is written.
        sql += std::string(" , ") + col + (c == 3 ? " =" : " = ") + txt(mfNullToSpace(row[6 + c]));
    }
    sql += " WHERE CON_RECNO = " + num(modJob::gPicConRecNo) +
           " AND ENT_RECNO =" + num(modJob::gPicEntRecNo);
    bool result = false;
    {
        // The inner block ends the transaction while its connection is still open; the connection
        // is closed only below.
        Transaction trans(gPicAdoCon);
        if (trans.status() == 0 && Mod_DBIO::gfExecuteSQL(sql, gPicAdoCon) == 0 &&
            trans.commit() == 0)
            result = true;
        else
            trans.rollback();
    }
    if (!result)
        Mod_Main::gfMsgWarning("写真ＤＢへ書き込めません。", "ＤＢエラー");
    Mod_DBIO::gfCloseConnection(gPicAdoCon);
    return result;
}

// The record of a new job whose rows are written but not yet complete: a
// file beside the data file, written before the copy commits and removed once
// the job's tree is stored or its rows are taken back. A run killed in
// between leaves it for the next start (gfFinishInterruptedNewJob).
std::string markerPath()
{
    // The record lies in the folder of the data file, so "/d/job.db" puts it into "/d". Without a
    // connection or a slash in the path it is the current folder.
    const std::string data = gAdoCon ? gAdoCon->path() : std::string();
    const auto slash = data.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : data.substr(0, slash)) +
           "/.velkan-newjob";
}

// Names are written as hex digits so that blanks or line breaks in them cannot disturb the
// record's one line per entry: "A1" becomes "4131".
std::string hexOf(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string fromHex(const std::string& hex)
{
    std::string out;
    // Takes two digits at a time; a single digit left at the end is ignored. A pair such as "zz"
    // makes std::stoi throw, which readMarker catches.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Writes one "key value" line per field of Created. A new field needs its line here and its branch
// in readMarker.
bool writeMarker(const Created& c)
{
    const std::string text = "ent " + std::to_string(c.ent) + "\ncon " + std::to_string(c.con) +
                             "\njobEnt " + std::to_string(c.jobEnt) + "\njobCon " +
                             std::to_string(c.jobCon) + "\npicEnt " + std::to_string(c.picEnt) +
                             "\npicCon " + std::to_string(c.picCon) + "\nentName " +
                             hexOf(c.entName) + "\nconName " + hexOf(c.conName) + "\npicEntName " +
                             hexOf(c.picEntName) + "\npicConName " + hexOf(c.picConName) +
                             "\nphotoDb " + hexOf(c.photoDb) + "\n";
    // Written under a second name and renamed afterwards, so markerPath() holds either the former
    // record or the whole new one, not a half-written file.
    const std::string temp = markerPath() + ".new";
    const int fd = ::open(temp.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // A short write counts as a failure. The fsync comes before the rename so that the contents
    // are on disk before the final name points to them.
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), markerPath().c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Fields without a line keep the value they came with, which is -1 for a fresh Created. Returns
// False when there is no file or a value cannot be read.
bool readMarker(Created& c)
{
    std::ifstream in(markerPath());
    if (!in)
        return false;
    std::string key, value;
    while (in >> key) {
        value.clear();
        std::getline(in, value);
        // Only the one separating blank is removed; an empty name therefore comes back as an empty
        // text.
        if (!value.empty() && value[0] == ' ')
            value.erase(0, 1);
        try {
            if (key == "ent") c.ent = std::stol(value);
            else if (key == "con") c.con = std::stol(value);
            else if (key == "jobEnt") c.jobEnt = std::stol(value);
            else if (key == "jobCon") c.jobCon = std::stol(value);
            else if (key == "picEnt") c.picEnt = std::stol(value);
            else if (key == "picCon") c.picCon = std::stol(value);
            else if (key == "entName") c.entName = fromHex(value);
            else if (key == "conName") c.conName = fromHex(value);
            else if (key == "picEntName") c.picEntName = fromHex(value);
            else if (key == "picConName") c.picConName = fromHex(value);
            else if (key == "photoDb") c.photoDb = fromHex(value);
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

void removeMarker()
{
    ::unlink(markerPath().c_str());
}

long countOf(const std::string& sql, const AdoConnection& con)
{
    long n = 0;
    const long s = firstLong(sql, "n", con, n);
    // No row (-1) counts as 0, while any other error becomes -1. The callers test for == 0 or > 0,
    // and -1 fails both, so a count that could not be read does not lead to a delete.
    return s == 0 ? n : s == -1 ? 0 : -1;
}

// Takes the data-file rows of `c` out again, each only while it is still the
// row the copy made and nothing hangs below it: the project by its number
// and name, the job by its numbers (the job information form may have
// renamed it before the run ended).
bool undoDataRows(const Created& c)
{
    // A copy that made no data rows has nothing to take back, which counts as done.
    if (c.ent < 1 && c.con < 1)
        return true;
    Transaction trans(gAdoCon);
    bool ok = trans.status() == 0;
    // A job that already has a tree makes the whole undo fail. The delete names jobEnt rather than
    // ent because ent is -1 when the new job joined an existing project.
    if (ok && c.con > 0)
        ok = countOf("SELECT count(*) AS n FROM Tレポートツリー WHERE 工事番号 = " + num(c.con), gAdoCon) == 0 &&
             Mod_DBIO::gfExecuteSQL("DELETE FROM T工事 WHERE CON_RECNO = " + num(c.con) +
                                        " AND ENT_RECNO = " + num(c.jobEnt),
                                    gAdoCon) == 0;
    // Comes after the job's delete, or the count would still find that job. If other jobs use the
    // project by now, it stays, and this is no failure.
    if (ok && c.ent > 0 &&
        countOf("SELECT count(*) AS n FROM T工事 WHERE ENT_RECNO = " + num(c.ent), gAdoCon) == 0)
        ok = Mod_DBIO::gfExecuteSQL("DELETE FROM T事業 WHERE ENT_RECNO = " + num(c.ent) +
                                        " AND ENT_NAME = " + txt(c.entName),
                                    gAdoCon) == 0;
    ok = ok && trans.commit() == 0;
    if (!ok)
        trans.rollback();
    return ok;
}

// The same for the photo rows (the photo job by its number: the job
// information writes a renamed job's name into it); a photo job that a job
// of the data file links to stays.
bool undoPhotoRows(const Created& c)
{
    // Must run when the new data-file job is gone, through undoDataRows or a rollback. Otherwise
    // that job's own PIC_CON_RECNO would count as a link and keep the photo job.
    if (c.picEnt < 1 && c.picCon < 1)
        return true;
    if (Mod_DBIO::gfOpenConnection(gPicAdoCon, c.photoDb) != 0)
        return false;
    bool result = false;
    {
        Transaction trans(gPicAdoCon);
        result = trans.status() == 0;
        // The second count passes over a photo job that is no longer there.
        if (result && c.picCon > 0 &&
            countOf("SELECT count(*) AS n FROM T工事 WHERE PIC_CON_RECNO = " + num(c.picCon), gAdoCon) == 0 &&
            countOf("SELECT count(*) AS n FROM CONSTRUCTION WHERE CON_RECNO = " + num(c.picCon),
                    gPicAdoCon) > 0)
            result = Mod_DBIO::gfExecuteSQL("DELETE FROM CABINET WHERE CON_RECNO = " +
                                                num(c.picCon), gPicAdoCon) == 0 &&
                     Mod_DBIO::gfExecuteSQL("DELETE FROM CONSTRUCTION WHERE CON_RECNO = " +
                                                num(c.picCon), gPicAdoCon) == 0;
        // The photo project goes only when it has no photo jobs left and no T事業 row links to it;
        // the name must also still be the one the copy gave.
        if (result && c.picEnt > 0 &&
            countOf("SELECT count(*) AS n FROM CONSTRUCTION WHERE ENT_RECNO = " + num(c.picEnt),
                    gPicAdoCon) == 0 &&
            countOf("SELECT count(*) AS n FROM T事業 WHERE PIC_ENT_RECNO = " + num(c.picEnt), gAdoCon) == 0)
            result = Mod_DBIO::gfExecuteSQL("DELETE FROM ENTERPRISE WHERE ENT_RECNO = " +
                                                num(c.picEnt) + " AND ENT_NAME = " + txt(c.picEntName),
                                            gPicAdoCon) == 0;
        result = result && trans.commit() == 0;
        if (!result)
            trans.rollback();
    }
    Mod_DBIO::gfCloseConnection(gPicAdoCon);
    return result;
}

} // namespace

Layout currentLayout()
{
    // Decides on the column names for the whole link; a kind other than 2 counts as layout A.
    return Mod_Main::gPhotoProductKind == 2 ? Layout::B : Layout::A;
}

bool gfConstructionCopy(std::string& entName, std::string& conName)
{
    const std::string photoDb = Mod_Main::gPhotoDBPath + Mod_Main::gPhotoDBFile;
    // Without the photo database nothing has been started, so only the two numbers are set to -1
    // and there is no record to remove.
    if (long s = Mod_DBIO::gfOpenConnection(gPicAdoCon, photoDb); s != 0) {
        Mod_Main::gfMsgError("写真ＤＢの接続に失敗しました。\r\ngfConstructionCopy : " +
                                 std::to_string(s),
                             "接続エラー");
        modJob::gEntRecNo = -1;
        modJob::gConRecNo = -1;
        return false;
    }
    // Forgets the former copy, so that an undo after this one cannot reach that copy's rows.
    gCreated = Created{};
    gCreated.photoDb = photoDb;
    bool result = false;
    bool photoCommitted = false;
    {
        // Both transactions are open before the first number is fetched, and every row of the copy
        // is written inside them.
        Transaction picTrans(gPicAdoCon);
        Transaction dataTrans(gAdoCon);
        try {
            check(picTrans.status(), kPicDbReason, "gfConstructionCopy : ");
            check(dataTrans.status(), kDekiDbReason, "gfConstructionCopy : ");
            // A number of 1 or more stands for an existing photo project and is kept;
            // gCreated.picEnt then stays -1 and the undo leaves it alone. The same holds for the
            // photo job below.
            if (modJob::gPicEntRecNo < 1)
                mfCreatePicEnterprise();
            if (modJob::gPicConRecNo < 1) {
                modJob::gNewPicConRecNo = mfCreatePicConstruction();
                mfCreatePicCabinet(modJob::gNewPicConRecNo);
            }
            // The second call depends on the gEntRecNo set by the first and is skipped when the
            // first returns False.
            result = mfCreateEnterpriseAndCopy(entName) && mCreateConstruction(conName);
            if (result) {
                gCreated.jobEnt = modJob::gEntRecNo;
                gCreated.jobCon = modJob::gConRecNo;
                // The two files commit one after the other; until the job is
                // complete the record says which rows to take back.
                if (!writeMarker(gCreated))
                    check(errno ? errno : -1, kDekiDbReason, "gfConstructionCopy : ");
                // The photo file commits first. If the data file then fails, only photo rows are
                // left over, and no job in the data file links to them yet.
                check(picTrans.commit(), kPicDbReason, "gfConstructionCopy : ");
                // Set between the two commits, because from here on a failure can no longer be
                // rolled back in the photo file.
                photoCommitted = true;
                check(dataTrans.commit(), kDekiDbReason, "gfConstructionCopy : ");
            }
        } catch (const Failed&) {
            result = false;
        }
        // Scopes that did not commit roll back here.
    }
    // Both transactions have ended by now, and undoPhotoRows below opens the connection again for
    // itself.
    Mod_DBIO::gfCloseConnection(gPicAdoCon);
    if (!result) {
        modJob::gEntRecNo = -1;
        modJob::gConRecNo = -1;
        // Only the photo rows can have been committed.
        Created photoOnly = gCreated;
        photoOnly.ent = photoOnly.con = -1;
        // When the photo rows cannot be taken out, the record is kept and
        // gfFinishInterruptedNewJob tries again at the next start.
        if (!photoCommitted || undoPhotoRows(photoOnly))
            removeMarker();
        gCreated = Created{};
    }
    return result;
}

bool gfUndoConstructionCopy()
{
    // The copy reused existing rows only, so just the record has to go.
    if (!gCreated.any()) {
        removeMarker();
        return true;
    }
    // The data rows go first: undoPhotoRows keeps a photo job that T工事 still links to. On False
    // both the record and gCreated stay.
    if (!undoDataRows(gCreated) || !undoPhotoRows(gCreated))
        return false;
    removeMarker();
    gCreated = Created{};
    return true;
}

// To be called once the job's tree is stored. Afterwards gfUndoConstructionCopy finds nothing to
// take back.
void gfFinishConstructionCopy()
{
    removeMarker();
    gCreated = Created{};
}

bool gfFinishInterruptedNewJob()
{
    // A record the run did not finish writing names no committed row.
    ::unlink((markerPath() + ".new").c_str());
    Created c;
    if (!readMarker(c))
        return true;
    // The job is complete once its tree is stored: the tree is its last write.
    const long nodes = countOf("SELECT count(*) AS n FROM Tレポートツリー WHERE 事業番号 = " +
                                   num(c.jobEnt) + " AND 工事番号 = " + num(c.jobCon),
                               gAdoCon);
    // A count that failed does not show whether the job is complete, so nothing is deleted and the
    // record stays.
    if (nodes < 0)
        return false;
    // Without a tree node the job is taken out, data rows before photo rows; with one node or more
    // it is complete and only its record goes.
    if (nodes == 0 && (!undoDataRows(c) || !undoPhotoRows(c)))
        return false;
    removeMarker();
    return true;
}

bool gfUpdatePicConstruction()
{
    // After a failed copy gEntRecNo and gConRecNo are -1, so this also keeps such a state from
    // writing into a photo row.
    if (modJob::gPicConRecNo <= 0 || modJob::gConRecNo <= 0 || modJob::gEntRecNo <= 0)
        return false;
    return mfConstructionDekitoPic();
}

long createPhotoDatabase(const std::string& path, Layout layout)
{
    const bool b = layout == Layout::B;
    // All tables are made in one transaction. sqlite3_exec stops at the first error, the COMMIT is
    // then not reached, and closing the connection rolls back. A file that already has one of
    // these tables therefore gives an error and keeps its contents.
    std::string ddl = "BEGIN;"
                      "CREATE TABLE ENTERPRISE (ENT_RECNO INTEGER, EMS_RECNO INTEGER, ENT_NAME "
                      "VARCHAR(255), ENT_INFO VARCHAR(255), SYS_FLAG VARCHAR(50));";
    // The column names of each layout must agree with those used by mfCreatePicConstruction,
    // mCreateConstruction and mfConstructionDekitoPic.
    ddl +=
        std::string("CREATE TABLE CONSTRUCTION (CON_RECNO INTEGER, ENT_RECNO INTEGER, CAB_RECNO "
                    "INTEGER, CON_ACCESS INTEGER, CON_TREE INTEGER, CON_USER INTEGER, SYS_FLAG "
                    "VARCHAR(50), 発注年度 VARCHAR(20), 工事番号 VARCHAR(50), ") +
        (b ? "路線水系名等" : "河川路線名等") + " VARCHAR(255), 工事名称 VARCHAR(255), " +
        (b ? "住所1" : "工事箇所") +
        " VARCHAR(255), 工期開始日 VARCHAR(8), 工期終了日 VARCHAR(8), " +
        (b ? "[発注者-大分類] VARCHAR(255), [発注者-中分類] VARCHAR(255), [発注者-小分類] "
             "VARCHAR(255), "
           : "発注者大分類 VARCHAR(255), 発注者中分類 VARCHAR(255), 発注者小分類 VARCHAR(255), ") +
        "発注者コード VARCHAR(50), 請負者名 VARCHAR(255), 請負者コード VARCHAR(50), " +
        (b ? "予備1 VARCHAR(255));" : "発注者備考 VARCHAR(255), 請負者備考 VARCHAR(255));");
    // The same holds for the folder INSERTs of mfCreatePicCabinet; layout B has no 写真整理フラグ.
    ddl +=
        std::string(
            "CREATE TABLE CABINET (CAB_RECNO INTEGER, CAB_PARENT INTEGER, CAB_SORT INTEGER, "
            "CON_RECNO INTEGER, CAB_USER INTEGER, SYS_FLAG VARCHAR(50), CAB_NAME VARCHAR(255), ") +
        (b ? "" : "写真整理フラグ VARCHAR(50), ") + "写真ファイル情報予備 VARCHAR(255), " +
        (b ? "[写真-大分類]" : "写真大分類") +
        " VARCHAR(255), 写真区分 VARCHAR(255), 工種 VARCHAR(255), 種別 VARCHAR(255), 細別 "
        "VARCHAR(255));" +
        // The photos the viewer lists: the file's stored path and a preview.
        "CREATE TABLE PICTURE (PIC_RECNO INTEGER, CAB_RECNO INTEGER, CON_RECNO INTEGER, "
        "PIC_SAVEPATH VARCHAR(255), PIC_IMAGE BLOB, 写真区分 VARCHAR(255), 写真タイトル VARCHAR(255), "
        "PIC_SORT INTEGER);" +
        "COMMIT;";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed;
        // closing a null handle does nothing.
        sqlite3_close(db);
        return ado::ErrProviderFailure;
    }
    // Both settings hold for this connection only and are made before the first statement runs.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // The result is kept so that the handle is closed on success and on failure alike.
    const int rc = sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : ado::ErrProviderFailure;
}

} // namespace modPhotoLink
