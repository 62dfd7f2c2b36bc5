/*
 * Builds small SQLite files with known rows and can extend them for benchmarks or sum up their
 * contents. buildReferenceDatabases creates each file anew through Db and fill; addBenchmarkRows
 * then needs those files, since it inserts into tables that only the schema step creates.
 * folderChecksum reads the finished files, so a test can compare the sums before and after a run.
 * Failures are thrown as runtime_error.
 */
#include "RefDbFixture.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace caddbreftest {

namespace {

// Binary mode keeps the bytes as they are, which the picture data and the checksum depend on.
std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + p.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

// Owns one SQLite handle for the length of a scope; the file is created if it does not exist.
class Db
{
public:
    explicit Db(const std::filesystem::path& file)
    {
        if (sqlite3_open(file.c_str(), &m_db) != SQLITE_OK)
            throw std::runtime_error("cannot create " + file.string());
        // Skips waiting for the disk, which speeds up the writing; test data can be rebuilt after
        // a crash.
        exec("PRAGMA synchronous = OFF");
    }
    ~Db() { sqlite3_close(m_db); }
    // Takes several statements separated by semicolons, so the whole schema runs in one call.
    void exec(const std::string& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            // Copied first, because the buffer is freed before the exception is built.
            const std::string msg = err ? err : "";
            sqlite3_free(err);
            throw std::runtime_error(msg + " in " + sql.substr(0, 120));
        }
    }
    void blob(const std::string& sql, const std::string& bytes)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr);
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite keep its own copy, so `bytes`
        // need not outlive the call.
        sqlite3_bind_blob(st, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        // Finalized before the result is checked, so the statement is released on the failing path
        // too.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error("blob insert failed");
    }

private:
    sqlite3* m_db = nullptr;
};

void fill(Db& db, const std::string& tag, bool digitsFile)
{
    // One transaction for all rows: it is faster, and if a statement throws, COMMIT is not reached
    // and closing the handle rolls everything back.
    db.exec("BEGIN");
    db.exec(readAll(VELKAN_DBREF_SCHEMA));
    // The doubled quote is SQL's escape; the stored name has a single one, which tests text
    // containing a quote.
    db.exec("INSERT INTO ENTERPRISE VALUES (1, '本町事業'), (2, '北線''s事業')");
    // Two jobs named alike under different projects.
    db.exec("INSERT INTO CONSTRUCTION VALUES (1, 1, '一号工事'), (2, 1, '二号工事'), (3, 2, '一号工事')");
    db.exec("INSERT INTO KAKUSYU_TREE VALUES (1, 3, 10, '路盤工'), (1, 3, 11, '舗装工'), (1, 1, 5, '工事総括'),"
            " (2, 3, 20, '側溝工'), (3, 3, 30, '路盤工(北)')");
    db.exec("INSERT INTO KAKUSYU_HEAD VALUES (1, 1, 10, '路盤工', '2026-04-01 00:00:00'),"
            " (1, 2, 20, '側溝工', NULL)");
    // Digits are read from DD only: the other files hold digits that would
    // show otherwise.
    const std::string in = digitsFile ? "4, 1" : "2, 0";
    const std::string st = digitsFile ? "3, 2" : "2, 0";
    std::ostringstream m;
    m << "INSERT INTO KAKUSYU_MASTER VALUES "
      << "(10, 1, '幅" << tag << "', 'W', -20, 20, -15, 15, " << in << ", " << st << "),"
      << "(10, 2, '厚さ" << tag << "', 'T', 10, 50, 15, 45, " << in << ", " << st << "),"
      << "(10, 3, '高さ" << tag << "', NULL, NULL, NULL, NULL, NULL, " << in << ", " << st << "),"
      << "(11, 1, '平坦性" << tag << "', '', 0.01, 0.05, NULL, NULL, " << in << ", " << st << "),"
      << "(20, 1, '側溝幅" << tag << "', 'B', -10, 10, NULL, NULL, " << in << ", " << st << ")";
    db.exec(m.str());
    db.exec("INSERT INTO KAKUSYU_BODY VALUES "
            "(10, 1, 1, 'No.1', 3000, 3002.5, 2.5), (10, 1, 2, 'No.2', 3000, 2999.8, -0.2),"
            "(10, 1, 3, 'No.3', 3000, 3000, 0), (10, 1, 4, 'No.4', 3000, 3012.25, 12.25),"
            "(10, 1, 5, 'No.5', 3000, 2996.75, -3.25),"
            "(10, 2, 1, 'No.1', 150, 160, 10), (10, 2, 2, 'No.2', 150, 170, 20),"
            "(10, 2, 3, 'No.3', 150, NULL, NULL), (10, 2, 4, 'No.4', 150, 180, 30),"
            "(10, 2, 5, 'No.5', 150, 190, 40),"
            "(10, 3, 1, NULL, NULL, NULL, 98.76), (10, 3, NULL, 'lost', 1, 1, 5),"
            "(11, 1, 1, 'No.1', 0, 0.03, 0.03),"
            "(20, 1, 1, 'No.1', 300, 302, 2), (20, 1, 2, 'No.2', 300, 297, -3)");
    // These agree with item 1 in KAKUSYU_BODY: largest, smallest and mean difference. For 10 the
    // mean is (2.5 - 0.2 + 0 + 12.25 - 3.25) / 5 = 2.26, for 20 it is (2 - 3) / 2 = -0.5. Change
    // them together with the rows.
    db.exec("INSERT INTO KAKUSYU_ANSWER VALUES (10, 12.25, -3.25, 2.26), (20, 2, -3, -0.5)");
    db.exec("INSERT INTO KAKUSYU_SOKUTEN VALUES (10, 1, 'No.1'), (10, 2, 'No.2')");
    db.exec("INSERT INTO KAKUSYU_YOUSHIKI VALUES (10, 1, '出来形管理図表')");
    db.blob("INSERT INTO KAKUSYU_PICTURE VALUES (10, ?, '平面図')", partBytes());
    // The hex escape ends at "g", which is no hex digit, so the length is 4 + 7 = 11 bytes.
    db.blob("INSERT INTO KAKUSYU_PICTURE VALUES (11, ?, '壊れた図')", std::string("QXC\x01garbage", 11));
    db.exec("INSERT INTO KAKUSYU_PICTURE VALUES (20, NULL, '図なし')");
    db.exec("COMMIT");
}

} // namespace

std::string partBytes() { return readAll(VELKAN_DBREF_PART); }

void buildReferenceDatabases(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (const char* tag : {"MD", "UD", "DD"}) {
        const auto file = folder / (std::string("Dh") + tag + ".mdb");
        // An old file would still hold its tables and rows, so every build starts from nothing.
        std::filesystem::remove(file);
        Db db(file);
        fill(db, tag, std::string(tag) == "DD");
    }
}

// Uses number 50, which none of the standard rows has, so their results stay the same.
void addBenchmarkRows(const std::filesystem::path& folder, int series, int rows)
{
    for (const char* tag : {"MD", "UD", "DD"}) {
        Db db(folder / (std::string("Dh") + tag + ".mdb"));
        db.exec("BEGIN");
        for (int s = 1; s <= series; ++s) {
            db.exec("INSERT INTO KAKUSYU_MASTER VALUES (50, " + std::to_string(s) + ", '項目" + std::to_string(s) +
                    "', 'S', -20, 20, -15, 15, 4, 1, 3, 2)");
            for (int r = 1; r <= rows; ++r) {
                // Spreads the values over -20.0 to 19.9 without randomness, so that runs are
                // comparable: r = 10, s = 3 gives 403 % 400 = 3, then 0.3 - 20 = -19.7.
                const double v = ((r * 37 + s * 11) % 400) / 10.0 - 20;
                db.exec("INSERT INTO KAKUSYU_BODY VALUES (50, " + std::to_string(s) + ", " + std::to_string(r) +
                        ", 'No." + std::to_string(r) + "', 100, 100, " + std::to_string(v) + ")");
            }
        }
        db.exec("INSERT INTO KAKUSYU_ANSWER VALUES (50, 20, -20, 0)");
        db.exec("COMMIT");
    }
}

std::string folderChecksum(const std::filesystem::path& folder)
{
    // The map sorts by name, so the sum does not depend on the order in which the directory lists
    // its files. Subfolders are left out.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file())
            files[e.path().filename().string()] = readAll(e.path());
    // FNV-1a over names and bytes.
    unsigned long long h = 1469598103934665603ULL;
    for (const auto& [name, bytes] : files)
        for (const std::string* s : {&name, &bytes})
            for (unsigned char c : *s) {
                h ^= c;
                // The unsigned product wraps at 64 bits by definition, so the sum is well defined.
                h *= 1099511628211ULL;
            }
    // Room for 16 hex digits and the closing zero.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", h);
    return std::to_string(files.size()) + ":" + out;
}

} // namespace caddbreftest
