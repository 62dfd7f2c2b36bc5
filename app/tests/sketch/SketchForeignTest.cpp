// A sheet's sketch from another CAD program (as DXF選択 stores it), opened in
// the built-in editor from the sheet: what it holds is shown before an edit
// and kept through one.

#include "SketchProgram.h"

// A sheet's sketch received from another CAD program (release 2000, as
// DXF選択 stores it) opened from the sheet with a double click, one line
// drawn, closed with 終了 and the question before its file is written
// answered Yes: the sheet's stored sketch still holds, entity by entity as
// python3-ezdxf reads both, every figure in its colour and line type, each
// line of the multi-line text, the attributes and the dimensions' texts as
// the file gave them; the sheet's box shows the line drawn.
TEST_F(SketchProgram, AForeignSketchKeepsWhatItHoldsThroughAnEdit)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    const QString script = QStringLiteral(VELKAN_TEST_DATA "/../sketch/editor/tests/foreign_drawing.py");
    const QString original = QString::fromStdString((home / "original.dxf").string());
    const auto python = [&](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + args);
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    ASSERT_EQ(python({QStringLiteral("make"), original, QStringLiteral("R2000")}), QStringLiteral("ok\n"));
    QFile source(original);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    storeSketchFile("foreign.dxf", source.readAll());
    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    prompter.answer(forms::vbOK);  // the load's notice of what it read simplified
    prompter.answer(forms::vbYes); // stored, knowing what it cannot keep
    bool opened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
        opened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        drawALine(editor, QPointF(0.75, 0.25));
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            editor.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/foreign-editor.png"));
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_TRUE(opened) << "the double click opened no editor";
    ASSERT_GE(prompter.questions().size(), 2u);
    EXPECT_NE(prompter.questions().back().text.find("保存すると、次のものは失われるか形が変わります"), std::string::npos)
        << prompter.questions().back().text;

    const QString stored = QString::fromStdString((home / "stored.dxf").string());
    QFile out(stored);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(storedSketch());
    out.close();
    EXPECT_EQ(python({QStringLiteral("compare"), original, stored}).toStdString(), "compared 25\n");
    EXPECT_GT(storedSketch().size(), 0);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        sketchBox()->pixmap().toImage().save(QString::fromLocal8Bit(shots) + QStringLiteral("/foreign-box.png"));
}

// A sheet's sketch received from another CAD program (as DXF選択 stores
// it, the file as it stands) shows in the sheet's box and on its printed
// page as the editor shows it, before any edit: its multi-line text, the
// insert's circle and its shown attribute. Beside it the same frame alone,
// drawn in a box of the same place and size and on the same page.
TEST_F(SketchProgram, AForeignSketchShowsItsTextsAndInsertsBeforeAnEdit)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    const QString script = QStringLiteral(VELKAN_TEST_DATA "/../sketch/editor/tests/foreign_drawing.py");
    const auto drawing = [&](const char* kind) {
        const QString file = QString::fromStdString((home / (std::string(kind) + ".dxf")).string());
        const auto r = runTool("/usr/bin/python3", {script, QStringLiteral("texts"), file, QString::fromLatin1(kind)});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray with = drawing("with"), without = drawing("without");
    ASSERT_FALSE(with.isEmpty());
    ASSERT_FALSE(without.isEmpty());

    QRect rect;
    ASSERT_NO_FATAL_FAILURE(storeSketchFile("without.dxf", without));
    const QImage bare = printedPage(key, "frame", rect);
    ASSERT_NO_FATAL_FAILURE(storeSketchFile("with.dxf", with));
    const QImage page = printedPage(key, "texts", rect);
    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    const QImage shown = box->pixmap().toImage();
    QLabel frame(box->parentWidget());
    frame.setGeometry(box->geometry());
    Mod_DxfReader::gfDrawDxfBytes(frame, without);
    const int framePixels = darkPixels(frame.pixmap().toImage());
    EXPECT_GT(framePixels, 100) << "the frame is drawn";
    EXPECT_GT(darkPixels(shown), framePixels + 300) << "the box shows the texts and the insert's circle";
    // The pages differ in the sketch alone.
    EXPECT_GT(darkPixels(page), darkPixels(bare) + 150) << "the page shows them too";
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty()) {
        shown.save(QString::fromLocal8Bit(shots) + QStringLiteral("/foreign-texts-box.png"));
        page.save(QString::fromLocal8Bit(shots) + QStringLiteral("/foreign-texts-page.png"));
    }
    sketch::sketchEditor().setBuiltInEditor({});
}
