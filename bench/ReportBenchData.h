#pragma once

// What the sheet report benchmarks share: a fresh temporary folder, the data
// file made there from the sheets' schema files and filled in one
// transaction, the program's shared connection on it, the company footer,
// and qpdf copying a written PDF as the peer the output is measured against.

#include "core/Mod_DBIO.h"
#include "shell/Mod_Reports.h"

#include <QProcess>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <string>

#include "BenchTiming.h"

namespace benchdata {

namespace fs = std::filesystem;

// The data file being filled: its schema run, a transaction open until
// commit(); every failure throws.
class DataFile
{
public:
    DataFile(const fs::path& path, std::initializer_list<const char*> schemaFiles)
    {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK)
            throw std::runtime_error("cannot create " + path.string());
        std::stringstream schema;
        for (const char* file : schemaFiles) {
            std::ifstream in(file);
            if (!in)
                throw std::runtime_error(std::string("cannot read ") + file);
            schema << in.rdbuf() << "\n";
        }
        exec(schema.str());
        exec("BEGIN");
    }
    ~DataFile() { sqlite3_close_v2(m_db); }
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    void exec(const std::string& sql)
    {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    sqlite3* handle() const { return m_db; }
    void commit() { exec("COMMIT"); }

private:
    sqlite3* m_db = nullptr;
};

// A report benchmark's surroundings, removed again at its end.
class ReportBench
{
public:
    ReportBench()
    {
        Mod_Reports::setCompanyReader(
            [] { return Mod_Reports::CompanyRow{0, true, std::string("株式会社ソノハ建設")}; });
        std::string tmpl = (fs::temp_directory_path() / "velkan-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("cannot make a temporary folder");
        m_dir = tmpl;
    }
    ~ReportBench()
    {
        if (Mod_DBIO::gAdoCon) {
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
            Mod_DBIO::gAdoCon.reset();
        }
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    ReportBench(const ReportBench&) = delete;
    ReportBench& operator=(const ReportBench&) = delete;

    const fs::path& dir() const { return m_dir; }
    fs::path dataFile() const { return m_dir / "出来ﾃﾞｰﾀ6.mdb"; }

    // The filled data file becomes the program's shared connection.
    void open() const
    {
        if (Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, dataFile().string()) != 0)
            throw std::runtime_error("cannot open " + dataFile().string());
    }

    // Seconds qpdf takes to copy a PDF into the folder.
    double qpdfCopy(const fs::path& pdf) const
    {
        const auto start = std::chrono::steady_clock::now();
        QProcess p;
        p.start(QStringLiteral("qpdf"), {QString::fromStdString(pdf.string()),
                                         QString::fromStdString((m_dir / "copy.pdf").string())});
        if (!p.waitForFinished(300000) || p.exitCode() != 0)
            throw std::runtime_error("qpdf could not copy " + pdf.string());
        return benchtiming::seconds(start);
    }

private:
    fs::path m_dir;
};

} // namespace benchdata
