// The master sketches the build lays into the data file: each is drawn by
// the sketch reader and read by python3-ezdxf; and a replay of damaged
// copies of them (cut, bytes flipped, lines dropped, doubled or swapped,
// huge numbers) never raises and draws each in under 500 ms.

#include "SketchTestSupport.h"

#include "core/Mod_DBIO.h"
#include "report/testing/PdfTools.h"
#include "vb/Conversions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

// Sketches are read once per test from a scratch copy of the data file into a list of named byte
// arrays, which both tests walk. The first test hands the bytes unchanged to the recorder, then
// writes them out as files for one Python run. The second splits them into lines, damages them by
// a seeded random sequence and times the recorder on the rejoined text.
struct Master
{
    std::string name;
    QByteArray bytes;
};

std::vector<Master> masters()
{
    // Every failure to reach the data returns an empty list, and both tests assert that it is not
    // empty, so a missing data file fails them instead of letting their loops pass over nothing.
    std::vector<Master> out;
    const std::string data = std::string(VELKAN_DATA_FILES) + "/出来ﾃﾞｰﾀ6.mdb";
    if (!std::filesystem::exists(data))
        return out;
    QTemporaryDir dir;
    const QString copy = dir.filePath("data.mdb");
    QFile::copy(QString::fromStdString(data), copy);
    Mod_DBIO::AdoConnection con;
    if (Mod_DBIO::gfOpenConnection(con, copy.toStdString()) != 0)
        return out;
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, "SELECT 豆図番号, 豆図, 豆図2 FROM MT豆図", con) == 0) {
        for (; !rs->eof(); rs->MoveNext())
            for (int c : {1, 2}) {
                const vb::Variant v = rs->Fields(c).Value();
                // A null or empty column is skipped, so a row gives none, one or two sketches. The
                // QByteArray copies the bytes, which therefore outlive the recordset.
                if (const vb::Bytes* b = v.get<vb::Bytes>(); b && !b->empty())
                    out.push_back({vb::CStr(rs->Fields(0).Value()) + (c == 1 ? "-R12" : "-R2000"),
                                   QByteArray(reinterpret_cast<const char*>(b->data()), qsizetype(b->size()))});
            }
        Mod_DBIO::gfCloseRecordset(rs);
    }
    Mod_DBIO::gfCloseConnection(con);
    return out;
}

QList<QByteArray> linesOf(const QByteArray& b)
{
    // A trailing line break leaves an empty last element, which lets joined() put the break back;
    // bare LF endings come back as CRLF.
    QList<QByteArray> l = b.split('\n');
    for (auto& x : l)
        if (x.endsWith('\r'))
            x.chop(1);
    return l;
}

QByteArray joined(const QList<QByteArray>& lines)
{
    return lines.join("\r\n");
}

} // namespace

TEST(MasterSketches, DrawnByOurReaderAndReadByEzdxf)
{
    const std::vector<Master> all = masters();
    ASSERT_FALSE(all.empty()) << "the data file holds no master sketch";
    QTemporaryDir dir;
    QStringList files;
    for (const Master& m : all) {
        SCOPED_TRACE(m.name);
        const auto r = sketchtest::record(m.bytes);
        EXPECT_EQ(r.result, 0);
        EXPECT_GT(r.count("Line"), 0);
        const QString f = dir.filePath(QString::fromStdString(m.name) + ".dxf");
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(m.bytes);
        files << f;
    }
    // A failed read or an empty model space ends the script with an exception, and so with a
    // non-zero exit code.
    const auto check = reporttest::runTool(
        "/usr/bin/python3",
        QStringList{"-c", "import sys, ezdxf\nfor f in sys.argv[1:]:\n    d = ezdxf.readfile(f)\n"
                          "    assert len(d.modelspace()) > 0, f\nprint('ok')"} +
            files);
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
}

TEST(MasterSketches, DamagedCopiesNeverRaiseAndEndQuickly)
{
    const std::vector<Master> all = masters();
    ASSERT_FALSE(all.empty());
    // The fixed seed gives the same random numbers on every run.
    std::mt19937 rng(20261213);
    const char* huge[] = {"1e308", "-1e308", "nan", "inf", "99999999999", "-32769", "1e-320", "0x10", ""};
    int replayed = 0;
    for (const Master& m : all) {
        const QList<QByteArray> lines = linesOf(m.bytes);
        // Twelve rounds apply each of the six kinds of damage twice, each time to a fresh copy of
        // the lines.
        for (int k = 0; k < 12; ++k) {
            QList<QByteArray> l = lines;
            // The range follows the list as it shrinks: 500 lines give 0 to 499, and 0 to 498
            // after one removal. The lower bound of 1 avoids a modulo by zero.
            const auto pick = [&] { return int(rng() % std::max<qsizetype>(1, l.size())); };
            switch (k % 6) {
            case 0: l = l.mid(0, pick()); break;                     // cut
            case 1: for (int i = 0; i < 20; ++i) l.removeAt(pick()); break; // lines dropped
            case 2: for (int i = 0; i < 20; ++i) l.insert(pick(), l.value(pick())); break; // doubled
            case 3: for (int i = 0; i < 20; ++i) l.swapItemsAt(pick(), pick()); break;
            case 4: for (int i = 0; i < 40; ++i) l[pick()] = huge[rng() % std::size(huge)]; break;
            case 5: {
                QByteArray b = joined(l);
                for (int i = 0; i < 200 && !b.isEmpty(); ++i)
                    b[int(rng() % b.size())] = char(rng() % 256);
                // The flipped bytes may have removed or created line breaks, so the text is split
                // anew.
                l = linesOf(b);
                break;
            }
            }
            QElapsedTimer t;
            t.start();
            EXPECT_NO_THROW(sketchtest::record(joined(l))) << m.name << " case " << k;
            EXPECT_LT(t.elapsed(), 500) << m.name << " case " << k;
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}
