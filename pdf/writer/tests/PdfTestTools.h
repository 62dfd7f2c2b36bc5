/*
 * Gives the tests a private folder, whole-file reading and writing, and two outside programs that
 * judge the result. A test typically writes into a TempDir, has qpdf check the closed file, reads
 * the bytes back and compares them with a golden file. The programs are started through the shell
 * and must be on the path.
 */
#pragma once

// Shared by the PDF tests: file helpers, the independent readers (qpdf,
// pdftotext) and golden-file comparison.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace pdftest {

inline std::string readFile(const std::filesystem::path& p)
{
    // Binary mode keeps CR and LF as they are. A file that cannot be opened reads as empty.
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

// Protects blanks from the shell; the path itself must contain no single quote.
inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// qpdf's own verdict: exit status 0 means no errors and no warnings.
inline int qpdfCheck(const std::filesystem::path& p)
{
    const int rc = std::system(("qpdf --check " + quoted(p) + " >/dev/null 2>&1").c_str());
    // A missing qpdf gives the shell's exit status 127, so it fails the check instead of passing
    // unnoticed.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

inline std::string pdfToText(const std::filesystem::path& p)
{
    std::string out;
    // The "-" sends the text to standard output. Error messages are dropped, so a failed run shows
    // only as missing text.
    if (FILE* f = ::popen(("pdftotext -enc UTF-8 " + quoted(p) + " - 2>/dev/null").c_str(), "r")) {
        std::array<char, 4096> buf;
        std::size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
            out.append(buf.data(), n);
        ::pclose(f);
    }
    return out;
}

// A fresh folder per test, removed afterwards.
class TempDir
{
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velkan-pdf-XXXXXX").string();
        // mkdtemp replaces the six X's in place and so needs a writable buffer.
        m_path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    std::size_t fileCount() const
    {
        return std::distance(std::filesystem::directory_iterator(m_path), std::filesystem::directory_iterator());
    }

private:
    std::filesystem::path m_path;
};

// Compares with tests/golden/<name>; VELKAN_UPDATE_GOLDEN=1 rewrites it.
inline void expectGolden(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path golden = std::filesystem::path(VELKAN_TEST_DATA) / "golden" / name;
    // A rewriting run compares nothing, so it passes whatever the bytes are.
    if (std::getenv("VELKAN_UPDATE_GOLDEN")) {
        writeFile(golden, bytes);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    const std::string want = readFile(golden);
    if (want != bytes) {
        std::size_t at = 0;
        // Stops at the first difference, or at the shorter length if one is the beginning of the
        // other.
        while (at < want.size() && at < bytes.size() && want[at] == bytes[at])
            ++at;
        ADD_FAILURE() << name << " differs from its golden file at byte " << at << " (sizes " << bytes.size()
                      << " and " << want.size() << ")";
    }
}

} // namespace pdftest
