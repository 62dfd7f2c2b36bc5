// The stand-in master sketches of the structure sheet and their reference
// values, as the data file holds them: every sketch read back by an
// independent reader (python3-ezdxf) from both columns, plain (no block
// inserts), closed outlines repeating their first vertex, text in CP932,
// labelled as a sample; the same bytes from every run of the generator;
// and tolerance items for all four departments.

#include "sheets/family/testing/ReportSupport.h"

#include <QDir>
#include <QFile>

using namespace sheettest;

namespace {

const char* const Sketches[] = {"K001", "K002", "K003", "K004", "K005", "K006",
                                "K007", "K008", "K009", "K010", "Z001"};

class MasterSketches : public SheetData
{
};

TEST_F(MasterSketches, EachIsReadByAnIndependentReaderFromBothColumns)
{
    const QString out = QString::fromStdString((dir / "masters").string());
    QDir().mkpath(out);
    for (const char* no : Sketches)
        for (const char* column : {"豆図", "豆図2"}) {
            Mod_DBIO::AdoRecordset rs;
            ASSERT_EQ(Mod_DBIO::gfOpenRecordset(
                          rs, std::string("SELECT ") + column + " FROM MT豆図 WHERE 豆図番号='" + no + "'",
                          Mod_DBIO::gAdoCon),
                      0);
            ASSERT_FALSE(rs->eof()) << no;
            const vb::Variant value = rs->Fields(0).Value();
            const vb::Bytes* b = value.get<vb::Bytes>();
            ASSERT_TRUE(b && !b->empty()) << no << " " << column;
            const vb::Bytes& bytes = *b;
            QFile f(out + QStringLiteral("/%1_%2.DXF").arg(no).arg(column == std::string("豆図") ? 12 : 2000));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        }
    const ToolRun check = runTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import ezdxf, glob, sys\n"
             "for path in sorted(glob.glob(sys.argv[1] + '/*.DXF')):\n"
             "    doc = ezdxf.readfile(path)\n"
             "    msp = doc.modelspace()\n"
             "    texts = [t.dxf.text for t in msp.query('TEXT')]\n"
             "    closed = all(list(p.points())[0] == list(p.points())[-1]\n"
             "                 for p in msp.query('POLYLINE'))\n"
             "    print(path.rsplit('/', 1)[1], doc.dxfversion, doc.encoding,\n"
             "          len(msp.query('INSERT')), len(msp.query('POLYLINE')) > 0, closed,\n"
             "          any(t.startswith('見本') for t in texts))\n"),
         out});
    ASSERT_EQ(check.exitCode, 0) << check.out.toStdString();
    const QStringList lines = QString::fromUtf8(check.out).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 22);
    for (const QString& line : lines) {
        const QString version = line.contains(QStringLiteral("_12.")) ? QStringLiteral("AC1009")
                                                                      : QStringLiteral("AC1015");
        // No sample label on the user's paper: the catalogue's name says it.
        EXPECT_TRUE(line.endsWith(version + QStringLiteral(" cp932 0 True True False")))
            << line.toStdString();
    }
}

TEST_F(MasterSketches, TheGeneratorWritesTheSameBytesEveryRun)
{
    const QString script = QStringLiteral(VELKAN_TEST_DATA) + QStringLiteral("/../../../../tools/mkmamezu.py");
    QStringList sums;
    for (const char* run : {"a", "b"}) {
        const QString out = QString::fromStdString((dir / run).string());
        const ToolRun made = runTool(QStringLiteral("/usr/bin/python3"),
                                     {script, QStringLiteral("--out"), out});
        ASSERT_EQ(made.exitCode, 0) << made.out.toStdString();
        QString all;
        for (const char* no : Sketches)
            for (const char* suffix : {"", "_2000"}) {
                QFile f(out + QStringLiteral("/") + QString::fromLatin1(no) +
                        QString::fromLatin1(suffix) + QStringLiteral(".DXF"));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << no << suffix;
                all += QString::number(qHash(f.readAll()));
            }
        sums << all;
    }
    EXPECT_EQ(sums[0], sums[1]);
}

TEST_F(MasterSketches, EveryDepartmentIsOfferedEverySketch)
{
    EXPECT_EQ(rows("SELECT 豆図番号, COUNT(DISTINCT 発注先区分) FROM MT基準値 WHERE 様式番号=15 "
                   "GROUP BY 豆図番号 ORDER BY 豆図番号"),
              "K001|4,K002|4,K003|4,K004|4,K005|4,K006|4,K007|4,K008|4,K009|4,K010|4,Z001|4");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MT基準値 WHERE 豆図番号='Z001'"), "4");
    EXPECT_EQ(rows("SELECT MZ.豆図番号, K.工種名称 FROM MT豆図 MZ INNER JOIN MT工種2 K "
                   "ON K.工種番号=MZ.工種番号 WHERE MZ.豆図番号 IN ('K006','Z001') ORDER BY 1"),
              "K006|カルバート工,Z001|その他");
    EXPECT_EQ(rows("SELECT テーブル名称 FROM MTテーブル WHERE 様式番号=15 ORDER BY テーブル番号"),
              "T各種構造物_HEAD,T各種構造物_項目HEAD,T各種構造物_BODY");
}

} // namespace
