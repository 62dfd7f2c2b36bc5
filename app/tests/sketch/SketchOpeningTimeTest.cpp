// How long the built-in editor takes to open from a sheet's sketch box, the
// first time in a run and again with a large sketch, and what an opening
// and a closing write.

#include "SketchProgram.h"

// The built-in editor opens quickly the first time in the program (CTest
// runs each test in a process of its own): from the double click on the
// structure sheet's sketch box to the window shown with its drawing
// painted. The bound holds the opening's own processor time, about twice
// what it took on a machine busy with other builds and tests, far below
// the 6.2 s the first opening once took; the time on the clock is printed
// beside it, and a second opening's after it. At every opening the 図形
// band shows its 後色 label and button, and each close writes the band
// layout file once: from the second opening the band lost them, and a close
// rewrote the file some eighty times. The drawing's attribute defaults are
// written at a close with one writing of the user's settings file, none when
// they stand as stored: each of the nineteen values was a writing of its own
// that waited for the disk, a tenth of a large sketch's closing after an edit.
TEST_F(SketchProgram, BuiltInEditorOpensQuicklyTheFirstTime)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    programtest::clickNode(*window, key);
    const std::string folder = settings::folders().user;
    QDir().mkpath(QString::fromStdString(folder));
    for (const char* opening : {"first", "second"}) {
        SCOPED_TRACE(opening);
        QLabel* box = sketchBox();
        ASSERT_NE(box, nullptr);
        RenameCounter writes(folder, "QXCAD_COOLBAR.INI");
        const QFileInfo hive(QString::fromStdString(settings::hiveFile(settings::Hive::CurrentUser)));
        QDir().mkpath(hive.absolutePath());
        RenameCounter settingsWrites(hive.absolutePath().toStdString(), hive.fileName().toStdString());
        QElapsedTimer clock;
        double cpuStart = 0;
        qint64 ms = -1;
        long cpuMs = -1;
        int ink = 0;
        forms::ModalDriverScope driver([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
            auto& editor = static_cast<sketch::frmEditMamezu&>(d);
            const QImage shown = shownSurface(editor);
            ms = clock.elapsed();
            cpuMs = std::lround((formstest::threadSeconds() - cpuStart) * 1000);
            EXPECT_TRUE(editor.isVisible());
            ink = darkPixels(shown);
            menubar::UCMENUBOX* bands = editor.UCMENUBOX();
            for (const char* name : {"lblBackColor", "cmdBackColor"}) {
                auto* w = bands->findChild<QWidget*>(QString::fromLatin1(name));
                ASSERT_NE(w, nullptr) << name;
                EXPECT_TRUE(w->isVisible()) << name << " is hidden";
                // Within the bands as they stand, not cut off by them.
                const QRect on(w->mapTo(bands, QPoint(0, 0)), w->size());
                EXPECT_TRUE(bands->rect().contains(on)) << name << " lies outside the bands";
            }
            EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
        });
        clock.start();
        cpuStart = formstest::threadSeconds();
        QTest::mouseDClick(box, Qt::LeftButton);
        ASSERT_GE(ms, 0) << "the double click opened no editor";
        std::cout << "[ open ] " << opening << ": " << ms << " ms, " << cpuMs << " ms of the processor" << std::endl;
        EXPECT_GT(ink, 1000) << opening << ": the drawing is painted";
        EXPECT_LT(cpuMs, 500) << opening;
        EXPECT_EQ(writes.count(), 1) << "writes of the band layout file at the close";
        EXPECT_LE(settingsWrites.count(), 1) << "writes of the user's settings file at the close";
    }
    sketch::sketchEditor().setBuiltInEditor({});
}

// A stored sketch of 100,000 figures opens again in one session as quickly
// as the first time: from the double click on the structure sheet's sketch
// box to the editor's drawing painted. Later openings were once measured at
// twice the first. The bound is generous (half as long again, and a little more) so
// that a machine busy with other builds and tests does not fail it.
TEST_F(SketchProgram, ALargeSketchOpensAgainAsQuicklyAsTheFirstTime)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    ASSERT_NO_FATAL_FAILURE(
        storeSketchFile("large.dxf", QByteArray::fromStdString(cadfiles::testing::largeSketchDxf())));
    programtest::clickNode(*window, key);
    qint64 ms[2] = {-1, -1};
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "first" : "second");
        QLabel* box = sketchBox();
        ASSERT_NE(box, nullptr);
        QElapsedTimer clock;
        int ink = 0;
        forms::ModalDriverScope driver([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
            auto& editor = static_cast<sketch::frmEditMamezu&>(d);
            const QImage shown = shownSurface(editor);
            ms[opening] = clock.elapsed();
            ink = darkPixels(shown);
            EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
        });
        clock.start();
        QTest::mouseDClick(box, Qt::LeftButton);
        ASSERT_GE(ms[opening], 0) << "the double click opened no editor";
        EXPECT_GT(ink, 1000) << "the drawing is painted";
    }
    std::cout << "[ open ] 100,000 figures: first " << ms[0] << " ms, second " << ms[1] << " ms" << std::endl;
    EXPECT_LE(ms[1], ms[0] * 3 / 2 + 250) << "the second opening against the first";
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
}
