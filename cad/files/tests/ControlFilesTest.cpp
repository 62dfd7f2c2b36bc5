// The drawing control as the sketch editor uses it, offscreen: sketches that
// another program wrote are opened, edited and saved as DXF and as the
// control's own file, and read back by the control and by python3-ezdxf.

#include "Ezdxf.h"
#include "InkMatch.h"
#include "QxcFixture.h"

#include "api/Convert.h"
#include "control/clsCadMain.h"
#include "files/clsFile.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "gdi/PictureBox.h"
#include "output/clsOutputFigure.h"
#include "widget/UCQXCAD.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <tuple>

#include <gtest/gtest.h>

using namespace qxctest;
using qxcad::UCQXCAD;
using Kind = forms::ScriptedPrompter::Kind;

namespace {

struct Host
{
    Host()
    {
        form.resize(680, 520);
        cad = new UCQXCAD(&form);
        cad->setQXC_CadType(1000);
        cad->QXC_gsSetSize(640 * 15, 480 * 15);
        cad->QXC_gsSetOwnerForm(&form);
        cad->setQXC_EditEnable(true);
        cad->setQXC_DragOpenType(1);
        cad->setQXC_NonOverWriteCheck(true);
        form.show();
    }
    cadcontrol::clsCadMain& root() const { return *cad->engine(); }
    cadstore::clsDataBase& db() const { return *root().clsDataBase(); }
    // The figures as (kind, point count), in store order.
    std::vector<std::pair<short, long>> figures() const
    {
        std::vector<std::pair<short, long>> out;
        for (long a = 1; const cadstore::clsFigure* f = db().Figure(a); ++a) {
            long n = 0;
            for (long p = f->N_Node; p > 0 && n < 100000;) {
                ++n;
                p = db().Number(p)->N_Next;
                if (p == f->N_Node)
                    break;
            }
            out.emplace_back(f->FID, n);
        }
        return out;
    }

    QApplication& app = forms::testApplication();
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QWidget form;
    UCQXCAD* cad = nullptr;
};

struct Dir
{
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("cadfiles_ctl_" + std::to_string(::getpid()));
    Dir() { std::filesystem::create_directories(path); }
    ~Dir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

} // namespace

TEST(ControlFiles, EzdxfSketchesOpenEditSaveAndReopen)
{
    if (!cadfiles::test::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    Dir dir;
    const std::string made = cadfiles::test::writeEzdxfSketches(dir.path.string(), "No.1");
    ASSERT_EQ(made, "ok\n");
    using cadstore::Fid;
    struct Row
    {
        const char* version;
        std::vector<std::pair<short, long>> figures;
    } rows[] = {
        {"R12",
         {{FidLine, 2}, {FidCircle, 3}, {FidEllipseArc, 4}, {FidPolygon, 3}, {FidText, 4}, {FidMarker, 1}}},
        {"R2000",
         {{FidLine, 2}, {FidCircle, 3}, {FidEllipseArc, 4}, {FidLine, 2}, {FidLine, 2}, {FidLine, 2}, {FidText, 4},
          {FidMarker, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        const std::string v = row.version;
        Host h;
        h.cad->QXC_gsDXFOpen(QString::fromStdString(dir / (v + ".dxf")));
        ASSERT_EQ(h.figures(), row.figures);
        EXPECT_TRUE(h.prompter.questions(Kind::Message).empty());

        // Edited: one more line, then saved both ways without a question.
        long layer = 1, level = 1, place = 1;
        h.db().gsSetLayerAttribute(layer, level, place);
        h.db().gsSetLineAttribute(0xFF0000, 0, 1);
        h.db().gfSetLine(FidLine, P(-5, -5), P(50, 60));
        h.root().setSaveCheck(true);
        h.cad->QXC_gfDXFSave(QString::fromStdString(dir / (v + "-out.DXF")));
        h.cad->QXC_gfQXCSave(QString::fromStdString(dir / (v + "-out.QXC")));
        EXPECT_FALSE(h.root().SaveCheck());
        EXPECT_TRUE(h.cad->QXC_SaveCheck()) << "the host sees that a save happened";

        // The QXC reopens equal.
        Host q;
        q.cad->QXC_gsQXCOpen(QString::fromStdString(dir / (v + "-out.QXC")));
        EXPECT_EQ(q.figures(), h.figures());
        q.cad->QXC_gfQXCSave(QString::fromStdString(dir / (v + "-again.QXC")));
        EXPECT_EQ(readFile(dir / (v + "-again.QXC")), readFile(dir / (v + "-out.QXC")));

        // Our DXF read by the control again and written: the same bytes.
        Host d;
        d.cad->QXC_gsDXFOpen(QString::fromStdString(dir / (v + "-out.DXF")));
        d.cad->QXC_gfDXFSave(QString::fromStdString(dir / (v + "-again.DXF")));
        EXPECT_EQ(readFile(dir / (v + "-again.DXF")), readFile(dir / (v + "-out.DXF")));
    }

    // python3-ezdxf reads our file: its encoding, a clean audit, the entities.
    const std::string seen = cadfiles::test::runPython(R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1], encoding='cp932')
auditor = doc.audit()
print(len(auditor.errors))
for e in doc.modelspace():
    extra = e.dxf.text if e.dxftype() == 'TEXT' else ''
    print(e.dxftype(), extra)
)",
                                                       dir / "R12-out.DXF");
    EXPECT_EQ(seen, "0\nLINE \nCIRCLE \nARC \nPOLYLINE \nTEXT \xe6\xb8\xac\xe7\x82\xb9No.1\nPOINT \nLINE \n");
}

TEST(ControlFiles, DroppedDrawingIsAskedForAndLoaded)
{
    Dir dir;
    {
        Host src;
        long layer = 1, level = 1, place = 1;
        src.db().gsSetLayerAttribute(layer, level, place);
        src.db().gfSetLine(FidLine, P(0, 0), P(5, 5));
        src.cad->QXC_gfQXCSave(QString::fromStdString(dir / "dropped.QXC"));
    }
    Host h;
    h.prompter.answer(6); // Yes
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir / "dropped.QXC"))});
    QWidget* pic = h.cad->findChild<QWidget*>("picBase");
    ASSERT_NE(pic, nullptr);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::NoButton, {});
    QCoreApplication::sendEvent(pic, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::NoButton, {});
    QCoreApplication::sendEvent(pic, &drop);
    const auto asked = h.prompter.questions(Kind::Message);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "ファイル");
    EXPECT_EQ(asked[0].text.rfind("droppedを読み込んでもよろしいですか？", 0), 0u);
    EXPECT_EQ(h.root().FigureCount(), 1);
    EXPECT_EQ(h.cad->fileObject()->FileName(), "無題") << "change open keeps the drawing's name";
}

namespace {

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

} // namespace

// Three drawings as the numbered pages of one PDF file, through the words a
// host sends.
TEST(ControlFiles, DrawingsBecomeNumberedPdfPages)
{
    Dir dir;
    Host h;
    const std::string pdf = dir / "sheets.PDF";
    h.prompter.answerPath(pdf);
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"FilePDF_Start_File"}), 0);
    const char* texts[] = {"第一図測点", "第二図法面", "第三図幅員"};
    for (int n = 1; n <= 3; ++n) {
        std::vector<std::string> words{"FileNew"};
        h.root().setSaveCheck(false);
        ASSERT_EQ(h.cad->QXC_gfSendCommand({"FileNew"}), 0);
        long layer = 1, level = 1, place = 1;
        h.db().gsSetLayerAttribute(layer, level, place);
        h.db().gsSetLineAttribute(0, 0, 1);
        h.db().gsSetFontAttribute("ＭＳ ゴシック", 0, 0, 0, 0, 12, 0);
        // At 1:100 on A4: a text 10 mm high.
        h.db().gfSetLine(FidLine, P(1000, 1000), P(20000, 15000));
        h.db().gfSetText(FidText, texts[n - 1], 3002, P(2000, 10000), P(12000, 10000), P(12000, 11000),
                         P(2000, 11000));
        h.db().gsSetMarkAll(1);
        EXPECT_EQ(h.cad->QXC_gfSendCommand({"FilePDF_Output_PageWith", QString::number(n)}), 0);
        EXPECT_EQ(h.root().clsDataBase()->FigureMarkCount(), 0) << "the page run unmarks every figure";
        EXPECT_EQ(h.root().intOutPutMode(), 1);
    }
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"FilePDF_End_File"}), 0);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_NE(run("qpdf --check '" + pdf + "'").find("No syntax or stream encoding errors"), std::string::npos);
    // The page numbers "- n -" are fitted into the foot band; their blanks
    // are narrow, so the extracted text is compared without white space.
    std::string text = run("pdftotext '" + pdf + "' -");
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    EXPECT_EQ(text, "第一図測点-1-第二図法面-2-第三図幅員-3-");
    EXPECT_EQ(run("pdfinfo '" + pdf + "' | grep Pages"), "Pages:           3\n");
}

// A PDF that could not be written answers a failure, never 0, and leaves
// no file: the word that writes one drawing into a chosen file answers −1,
// the page word without an open file its failing status.
TEST(ControlFiles, APdfThatCannotBeWrittenAnswersAFailure)
{
    Dir dir;
    const std::string missing = dir / "no folder/drawing.PDF";
    struct Case
    {
        const char* word;
        bool chooseFile;
        long expected; // 1: any answer but 0
    } cases[] = {
        {"FilePDF_Output", true, -1},
        {"FilePDF_Output_Page", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Host h;
        if (c.chooseFile)
            h.prompter.answerPath(missing);
        const long answer = h.cad->QXC_gfSendCommand({c.word});
        if (c.expected == 1)
            EXPECT_NE(answer, 0);
        else
            EXPECT_EQ(answer, c.expected);
        EXPECT_FALSE(std::filesystem::exists(missing));
        EXPECT_EQ(h.root().intOutPutMode(), 1);
    }
}

TEST(ControlFiles, PdfWordsWithoutAFileFail)
{
    Host h;
    EXPECT_EQ(h.cad->QXC_gfSendCommand({"FilePDF_Start_File"}), -1) << "dialog cancelled";
    EXPECT_NE(h.cad->QXC_gfSendCommand({"FilePDF_Output_Page"}), 0) << "no open file: the page is not written";
    EXPECT_EQ(h.root().intOutPutMode(), 1);
}

// What the control shows of another program's linear dimension: its
// measured length as the file measures it (no unit of the drawing added),
// centred on the dimension's text point above the middle of its line, when
// the file leaves the text to the measurement; nothing there when the
// file's text is a blank that hides the value. A line across both drawings
// gives them the same window.
TEST(ControlFiles, ForeignDimensionShowsItsMeasuredLengthAboveItsLine)
{
    Dir dir;
    const auto file = [&](const std::string& name, const char* text) {
        std::string s = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1015\r\n0\r\nENDSEC\r\n"
                        "0\r\nSECTION\r\n2\r\nENTITIES\r\n"
                        "0\r\nLINE\r\n8\r\n0\r\n10\r\n-50\r\n20\r\n-50\r\n11\r\n150\r\n21\r\n150\r\n"
                        "0\r\nDIMENSION\r\n8\r\n0\r\n2\r\n*D1\r\n10\r\n50\r\n20\r\n60\r\n30\r\n0\r\n"
                        "11\r\n50\r\n21\r\n62\r\n31\r\n0\r\n70\r\n0\r\n1\r\n";
        s += text;
        s += "\r\n13\r\n0\r\n23\r\n0\r\n33\r\n0\r\n14\r\n100\r\n24\r\n30\r\n34\r\n0\r\n50\r\n0\r\n"
             "0\r\nENDSEC\r\n0\r\nEOF\r\n";
        writeFile(dir / name, s);
        return dir / name;
    };
    const auto shownText = [](const std::string& path) {
        Host h;
        h.cad->QXC_gsDXFOpen(QString::fromStdString(path));
        std::vector<std::string> texts;
        for (long a = 1; const cadstore::clsFigure* f = h.db().Figure(a); ++a)
            if (f->FID == cadstore::FidText)
                texts.push_back(h.db().Character(f->C_Node)->text);
        return texts;
    };
    EXPECT_EQ(shownText(file("measured.dxf", "<>")), std::vector<std::string>{"100"}) << "100, never 100mm";
    EXPECT_TRUE(shownText(file("own.dxf", " ")).empty());
    struct Shown
    {
        QImage image;
        double x1, y1, x2, y2; // the world window
    };
    const auto show = [](const std::string& path) {
        Host h;
        h.cad->QXC_gsDXFOpen(QString::fromStdString(path));
        h.root().clsOutputFigure()->gsPaintAll();
        Shown s;
        s.image = h.root().PictureBox()->image().convertToFormat(QImage::Format_RGB32);
        h.root().clsConvert()->gsGetWindowPort(s.x1, s.y1, s.x2, s.y2);
        return s;
    };
    const Shown measured = show(file("measured.dxf", "<>"));
    const Shown own = show(file("own.dxf", " "));
    ASSERT_EQ(measured.image.size(), own.image.size());
    ASSERT_EQ(std::make_tuple(measured.x1, measured.y1, measured.x2, measured.y2),
              std::make_tuple(own.x1, own.y1, own.x2, own.y2));
    // The pixels only the measured one draws, in world units.
    const QImage& a = measured.image;
    int extra = 0;
    double left = 1e9, right = -1e9, low = 1e9, high = -1e9;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != own.image.pixel(x, y)) {
                ++extra;
                const double wx = measured.x1 + (x + 0.5) * (measured.x2 - measured.x1) / a.width();
                const double wy = measured.y2 - (y + 0.5) * (measured.y2 - measured.y1) / a.height();
                left = std::min(left, wx);
                right = std::max(right, wx);
                low = std::min(low, wy);
                high = std::max(high, wy);
            }
    ASSERT_GT(extra, 20) << "no value drawn";
    // Centred on the line's middle (x 50), above the line (y 60).
    EXPECT_NEAR((left + right) / 2, 50, 3);
    EXPECT_GT(low, 60);
    EXPECT_LT(right - left, 50);
}

// A drawing of another CAD program (radius, diameter, angular and linear
// dimensions, bulged polylines, a block inserted at twice its size, texts
// with "%%" codes) as the control shows it after a DXF open, held against
// python3-ezdxf's rendering of the same file over the control's window.
// The line work (texts taken out) must match both ways; with the texts, our
// ink must lie on ezdxf's. Renderings and overlays are left under the build
// folder (ezdxf-pages/) for the eye.
TEST(ControlFiles, ForeignDrawingMatchesEzdxfRendering)
{
    using namespace cadfiles::test;
    if (!haveEzdxfDrawing())
        GTEST_SKIP() << "python3-ezdxf with matplotlib is not installed";
    Dir dir;
    ASSERT_EQ(writeEzdxfForeignDrawings(dir.path.string()), "ok\n");
    for (const char* version : {"R12", "R2018"}) {
        const std::string name = std::string("foreign") + version;
        ASSERT_EQ(copyWithoutTexts(dir / (name + ".dxf"), dir / (name + "-lines.dxf")), "ok\n");
    }
    const std::filesystem::path out = std::filesystem::path(VELKAN_BINARY_DIR) / "ezdxf-pages";
    std::filesystem::create_directories(out);
    const struct
    {
        const char* name;
        const char* file;
        double theirsNearOurs;
    } rows[] = {
        {"control-R12-lines", "foreignR12-lines.dxf", 0.995},
        {"control-R2018-lines", "foreignR2018-lines.dxf", 0.995},
        {"control-R12", "foreignR12.dxf", 0.98},
        {"control-R2018", "foreignR2018.dxf", 0.98},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Host h;
        h.cad->QXC_gsDXFOpen(QString::fromStdString(dir / row.file));
        h.root().clsOutputFigure()->gsPaintAll();
        QImage ours = h.root().PictureBox()->image().convertToFormat(QImage::Format_RGB32);
        // Outside the paper the view is grey, no ink: the drawing reaches
        // beyond the paper's corner at the origin, as the file places it.
        const QRgb outside = ours.pixel(0, ours.height() - 1);
        ASSERT_NE(outside, qRgb(255, 255, 255));
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                if (ours.pixel(x, y) == outside)
                    ours.setPixel(x, y, qRgb(255, 255, 255));
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        h.root().clsConvert()->gsGetWindowPort(x1, y1, x2, y2);
        const std::string png = (out / (std::string(row.name) + "-ezdxf.png")).string();
        ASSERT_EQ(renderWithEzdxf(dir / row.file, png, ours.width(), ours.height(), std::min(x1, x2),
                                  std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)),
                  "ok\n");
        const QImage theirs = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(theirs.size(), ours.size());
        ours.save(QString::fromStdString((out / (std::string(row.name) + "-ours.png")).string()));
        inkOverlay(ours, theirs).save(QString::fromStdString((out / (std::string(row.name) + "-overlay.png")).string()));
        const InkMatch m = matchInk(ours, theirs, 3);
        std::printf("%s: %ld ink pixels ours, %ld ezdxf's; %.4f of ours near theirs, %.4f of theirs near ours\n",
                    row.name, m.inkA, m.inkB, m.aNearB, m.bNearA);
        EXPECT_GT(m.inkA, 1000) << "our drawing is nearly empty";
        EXPECT_GT(m.aNearB, 0.97) << "ink of ours far from ezdxf's";
        EXPECT_GT(m.bNearA, row.theirsNearOurs) << "ink of ezdxf's far from ours";
    }
}
