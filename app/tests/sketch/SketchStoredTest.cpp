// A sheet's sketch as the job keeps it: a new land-levelling sheet gets its
// own copy of the master sketch, shows it on its entry form and prints it on
// its page; an external CAD program (a stand-in that adds a LINE with
// python3-ezdxf, within the second of the registration) has its edit stored
// back when it ends, and also when the user keeps it running; a session
// killed while the program edits has the edit stored at the next start; a
// working file left in the data folder is never drawn.

#include "SketchProgram.h"

TEST_F(SketchProgram, NewSheetShowsAndPrintsItsMasterSketch)
{
    const std::string key = makeSheetJob();
    ASSERT_FALSE(key.empty());
    const QByteArray stored = storedSketch();
    ASSERT_FALSE(stored.isEmpty()) << "the sheet got no copy of its master";
    EXPECT_EQ(query("SELECT COUNT(*) FROM MT豆図 WHERE 豆図番号 = 'Y001' AND " + Mod_Mamezu::mfGetMamezuFieldName() +
                    " = (SELECT 豆図 FROM T表土_管理_HEAD)"),
              "1");
    EXPECT_GT(ezdxfLines(stored) + 1, 0);

    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    EXPECT_GT(darkPixels(box->pixmap().toImage()), 100) << "the form shows the sketch";

    QRect rect;
    const QImage page = printedPage(key, "with", rect);
    ASSERT_FALSE(page.isNull());
    Mod_DBIO::gfExecuteSQL("UPDATE T表土_管理_HEAD SET 豆図 = NULL", Mod_DBIO::gAdoCon);
    QRect same;
    const QImage bare = printedPage(key, "without", same);
    EXPECT_GT(darkPixels(page, rect), darkPixels(bare, rect) + 100) << "the page shows the sketch in its box";
    // Outside the box the pages agree.
    QImage a = page, b = bare;
    for (QImage* img : {&a, &b}) {
        QPainter p(img);
        p.fillRect(rect.adjusted(-3, -3, 3, 3), Qt::white);
    }
    EXPECT_EQ(darkPixels(a), darkPixels(b));
}

TEST_F(SketchProgram, ExternalCadEditWithinTheSecondIsStoredBack)
{
    const std::string key = makeSheetJob();
    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    const QImage before = box->pixmap().toImage();
    const int lines = ezdxfLines(storedSketch());

    Mod_Main::gLinkCadType = 1;
    Mod_Main::gCadExePath = fakeCad;
    QTest::mouseDClick(box, Qt::LeftButton);
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "1");
    waitForCadToEnd();

    EXPECT_EQ(ezdxfLines(storedSketch()), lines + 1) << "the added line is in the data file";
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
    box = sketchBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->pixmap().toImage(), before) << "the form shows the edit";
    QRect rect;
    const QImage page = printedPage(key, "edited", rect);
    EXPECT_GT(darkPixels(page, rect), 100);
}

TEST_F(SketchProgram, ProgramKeptRunningKeepsRowAndFile)
{
    const std::string key = makeSheetJob();
    programtest::clickNode(*window, key);
    const int lines = ezdxfLines(storedSketch());
    Mod_Main::gLinkCadType = 1;
    Mod_Main::gCadExePath = fakeCad;
    setenv("FAKE_CAD_STAY", "1", 1);
    QTest::mouseDClick(sketchBox(), Qt::LeftButton);
    waitForSaved();
    // Leaving the sheet asks to end the program; the user keeps it.
    prompter.answer(forms::vbNo);
    Mod_LaunchApp::gsCloseLaunchedApps();
    EXPECT_EQ(ezdxfLines(storedSketch()), lines + 1);
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "1");
    EXPECT_TRUE(fs::exists(workFile()));
}

// The session is a process of its own, killed by its PID after the
// stand-in saved; the next start stores the edit and removes the row and
// the working file.
TEST_F(SketchProgram, EditOfAKilledSessionIsStoredAtTheNextStart)
{
    const std::string key = makeSheetJob();
    sheetSysId();
    const int lines = ezdxfLines(storedSketch());
    stop();

    QProcess session;
    session.setProgram(QStringLiteral(VELKAN_SKETCH_SESSION));
    session.setArguments({QString::fromStdString(prog.string()), QString::number(sysId),
                          QString::fromStdString(fakeCad)});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKE_CAD_STAY", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    session.setProcessEnvironment(env);
    session.start();
    ASSERT_TRUE(session.waitForStarted());
    waitForSaved();
    ::kill(pid_t(session.processId()), SIGKILL);
    session.waitForFinished();

    ASSERT_TRUE(fs::exists(workFile()));
    start();
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
    EXPECT_EQ(ezdxfLines(storedSketch()), lines + 1);
    // Stored, the file no editor holds any more is gone: DXF選択 listed it.
    EXPECT_FALSE(fs::exists(workFile())) << "the killed session's working file outlived it";
}

// A road-bed layer's box draws its stored sketch even when a working file of
// its name lies in the data folder without an editor holding it (left by a
// crash or copied in): the form used to draw that file instead.
TEST_F(SketchProgram, RoadBedLayerDrawsItsStoredSketchNotALeftWorkingFile)
{
    std::set<std::string> chosen;
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("路盤事業"), QStringLiteral("路盤工事"),
        [](const std::string& key) { return key == "A390-003"; }, chosen);
    ASSERT_EQ(chosen.size(), 1u);
    programtest::clickNode(*window, "A390-003");
    ASSERT_NE(sketchBox(), nullptr);
    const QImage stored = sketchBox()->pixmap().toImage();
    EXPECT_GT(darkPixels(stored), 100) << "the layer shows its master's copy";

    programtest::clickNode(*window, "A000");
    const std::string layer =
        query("SELECT 管理番号 FROM Tレポートツリー WHERE TREE_KEY = 'A390-003'");
    const fs::path left = prog / "DATA" / (layer + "_X393.DXF");
    {
        QFile f(QString::fromStdString(left.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n"
                "0\nENDSEC\n0\nEOF\n");
    }
    programtest::clickNode(*window, "A390-003");
    ASSERT_NE(sketchBox(), nullptr);
    EXPECT_EQ(sketchBox()->pixmap().toImage(), stored);
}
