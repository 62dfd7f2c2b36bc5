// The stand-in master sketches of the structure sheet and their reference
// values, as the data file holds them: every sketch read back by an
// independent reader (python3-ezdxf) from both columns, plain (no block
// inserts), closed outlines repeating their first vertex, text in CP932,
// and no master sketch of the data file carrying a sample or stand-in label
// on its paper; the same bytes from every run of the generator;
// and tolerance items for all four departments.

#include "sheets/family/testing/ReportSupport.h"

#include "ado/Connection.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <iterator>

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
    QDir().mkpath(out + QStringLiteral("/other"));
    // Every master sketch the data file holds, in each column that holds one:
    // the structure sheet's are checked for their form, all of them for a
    // label the user's paper must not carry.
    const QStringList all = QString::fromStdString(rows("SELECT 豆図番号 FROM MT豆図 ORDER BY 豆図番号"))
                                .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const char* no : Sketches)
        ASSERT_TRUE(all.contains(QString::fromLatin1(no))) << no;
    int written = 0;
    for (const QString& no : all)
        for (const char* column : {"豆図", "豆図2"}) {
            const bool structure = std::find_if(std::begin(Sketches), std::end(Sketches), [&](const char* k) {
                                       return no == QString::fromLatin1(k);
                                   }) != std::end(Sketches);
            Mod_DBIO::AdoRecordset rs;
            ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs,
                                                std::string("SELECT ") + column +
                                                    " FROM MT豆図 WHERE 豆図番号=" + ado::quoteText(no.toStdString()),
                                                Mod_DBIO::gAdoCon),
                      0);
            ASSERT_FALSE(rs->eof()) << no.toStdString();
            const vb::Variant value = rs->Fields(0).Value();
            const vb::Bytes* b = value.get<vb::Bytes>();
            if (!structure && (!b || b->empty()))
                continue; // a sketch of one release only
            ASSERT_TRUE(b && !b->empty()) << no.toStdString() << " " << column;
            const vb::Bytes& bytes = *b;
            QFile f(out + QStringLiteral("/%1%2_%3.DXF")
                              .arg(structure ? QString() : QStringLiteral("other/"), no)
                              .arg(column == std::string("豆図") ? 12 : 2000));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
            ++written;
        }
    // Every text the paper shows (texts, multi-line texts, attributes, a
    // dimension's own text, in the drawing or in a block), its escapes read,
    // in the width the user reads it: no sample or stand-in label of any
    // form, a bracketed 仮 or 見本 anywhere in a caption among them. And each
    // sketch's texts exactly as the generator's lists name them: its caption
    // once, its layers' or dimensions' names once each, numbered points; a
    // master sketch the lists do not name is told.
    const ToolRun check = runTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import ezdxf, glob, re, sys, unicodedata\n"
             "label = re.compile(r'見本|サンプル|sample|ダミー|dummy|stand-in|仮図|[(\\[【「〔<]仮[)\\]】」〕>]')\n"
             "def read(t):\n"
             "    return re.sub(r'\\\\[Uu]\\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), t)\n"
             "def shown(t):\n"
             "    return unicodedata.normalize('NFKC', read(t)).casefold()\n"
             "def texts(doc):\n"
             "    for e in doc.entitydb.values():\n"
             "        kind = e.dxftype()\n"
             "        if kind == 'MTEXT':\n"
             "            yield e.plain_text()\n"
             "        elif kind in ('TEXT', 'ATTRIB', 'ATTDEF', 'DIMENSION') and e.dxf.hasattr('text'):\n"
             "            yield e.dxf.text\n"
             "import importlib.util\n"
             "spec = importlib.util.spec_from_file_location('mkmamezu', sys.argv[2])\n"
             "made = importlib.util.module_from_spec(spec)\n"
             "spec.loader.exec_module(made)\n"
             "bands = [s[2] for s in made.SKETCHES]\n"
             "expected = {}\n"
             "for s in made.SKETCHES: expected[s[0]] = (None, bands)\n"
             "for n, kind, c in made.FARM_SKETCHES:\n"
             "    expected[n] = (c, ['基盤', '耕作土 t2', '表土 t1'] if kind == 'layers' else [])\n"
             "for n, c in made.PILE_SKETCHES: expected[n] = (c, [])\n"
             "for s in made.STRUCTURE_SKETCHES: expected[s[0]] = (s[2], list(s[4]))\n"
             "def unexpected(number, found):\n"
             "    if number not in expected:\n"
             "        return ['not in the generator']\n"
             "    caption, names = expected[number]\n"
             "    wanted = ([caption] if caption else []) + names\n"
             "    wrong = [w + ' x' + str(found.count(w)) for w in wanted if found.count(w) != 1]\n"
             "    return wrong + [t for t in found if t not in wanted and not t.isdigit()]\n"
             "for path in sorted(glob.glob(sys.argv[1] + '/*.DXF')) + sorted(glob.glob(sys.argv[1] + '/other/*.DXF')):\n"
             "    doc = ezdxf.readfile(path)\n"
             "    msp = doc.modelspace()\n"
             "    closed = all(list(p.points())[0] == list(p.points())[-1]\n"
             "                 for p in msp.query('POLYLINE'))\n"
             "    labelled = [t for t in texts(doc) if label.search(shown(t))]\n"
             "    print('|'.join(str(v) for v in (path[len(sys.argv[1]) + 1:], doc.dxfversion, doc.encoding,\n"
             "          len(msp.query('INSERT')), len(msp.query('POLYLINE')) > 0, closed, '/'.join(labelled),\n"
             "          '/'.join(unexpected(path.split('/')[-1].split('_')[0], [read(t) for t in texts(doc)])))))\n"),
         out, QStringLiteral(VELKAN_MKMAMEZU)});
    ASSERT_EQ(check.exitCode, 0) << check.out.toStdString();
    const QStringList lines = QString::fromUtf8(check.out).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), written);
    for (const QString& line : lines) {
        // No sample label on the user's paper: the catalogue's name says it.
        EXPECT_TRUE(line.section(QLatin1Char('|'), 6, 6).isEmpty()) << "labelled: " << line.toStdString();
        EXPECT_TRUE(line.section(QLatin1Char('|'), 7).isEmpty())
            << "texts not as the generator's lists name them: " << line.toStdString();
        if (line.startsWith(QStringLiteral("other/")))
            continue;
        const QString version = line.contains(QStringLiteral("_12.")) ? QStringLiteral("AC1009")
                                                                      : QStringLiteral("AC1015");
        EXPECT_EQ(line.section(QLatin1Char('|'), 1, 5), version + QStringLiteral("|cp932|0|True|True"))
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
