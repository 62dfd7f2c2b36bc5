// The built-in editor opened from a sheet's sketch box: a line drawn is
// stored into the sheet at 終了 and shown by its box and its page; a close
// without an edit stores nothing; 名前を付けて保存 writes a copy; an emptied
// free sketch is started by a double click; every sketch of a new job opens
// without a word; a file read in is stored only as the user answers.

#include <chrono>
#include <filesystem>
#include "SketchProgram.h"

#include "api/Convert.h"
#include "control/clsCadMain.h"

#include <QListWidget>

#include <cctype>

// The built-in editor as a user meets it: the structure sheet's sketch box
// double-clicked, the 直線 button, red picked on the line-colour band, a
// line dragged, 終了; the sheet's column holds the red line, and the form
// and the printed page show it.
TEST_F(SketchProgram, BuiltInEditorDrawsARedLineStoredIntoTheSheet)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    // The data file with the new job, for trying the editor by hand.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        QFile::copy(QString::fromStdString((prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb").string()),
                    QString::fromLocal8Bit(shots) + QStringLiteral("/A150-job.mdb"));
    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    const int redBefore = redPixels(box->pixmap().toImage());
    EXPECT_EQ(ezdxfLines(storedSketch(), true), 0);

    bool opened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        if (d.objectName() == QLatin1String("FrmColor2")) {
            QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("picColor_8")), Qt::LeftButton);
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            return;
        }
        ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
        opened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        drawALine(editor, QPointF(0.75, 0.75), [&] {
            auto* colour = editor.UCMENUBOX()->findChild<QPushButton*>(QStringLiteral("cmdLineColor"));
            ASSERT_TRUE(colour && colour->isVisible());
            QTest::mouseClick(colour, Qt::LeftButton);
        });
        // A picture of the editor as the user meets it, for review.
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            editor.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmEditMamezu.png"));
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_TRUE(opened) << "the double click opened no editor";

    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
    EXPECT_EQ(ezdxfLines(storedSketch(), true), 1) << "the red line is in T各種構造物_HEAD.豆図";
    box = sketchBox();
    ASSERT_NE(box, nullptr);
    EXPECT_GT(redPixels(box->pixmap().toImage()), redBefore + 20) << "the form shows the red line";
    QRect rect;
    const QImage page = printedPage(key, "edited", rect);
    EXPECT_GT(redPixels(page), 20) << "the page shows the red line";
}

// 終了 with no edit stores nothing and draws the sheet's sketch box no
// further: no statement writes the sheet's stored sketch (a trigger of the
// test counts every one, the same bytes written again too), the working
// file is not written again at the next opening (no new file put in its
// place, its state unchanged), the box keeps its picture, and the editing
// registration is gone.
TEST_F(SketchProgram, ClosingWithoutAnEditStoresAndRedrawsNothing)
{
    QLabel* box = openStructureSheet();
    ASSERT_NE(box, nullptr);
    const QByteArray stored = storedSketch();
    ASSERT_FALSE(stored.isEmpty());
    const std::string count = "CREATE TEMP TABLE sketch_writes (n INTEGER); INSERT INTO sketch_writes VALUES (0); "
                              "CREATE TEMP TRIGGER sketch_written AFTER UPDATE OF 豆図 ON main." +
                              headTable + " BEGIN UPDATE sketch_writes SET n = n + 1; END;";
    ASSERT_EQ(sqlite3_exec(Mod_DBIO::gAdoCon->handle(), count.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(Mod_DBIO::gAdoCon->handle());
    // The trigger counts: a store of the same bytes is a write.
    storeSketchFile("same.dxf", stored);
    ASSERT_EQ(query("SELECT n FROM sketch_writes"), "1");
    const std::string workName = Mod_Mamezu::gfMakeMamezuFileName(
        sheetSysId(), query("SELECT 豆図番号 FROM " + headTable + " WHERE 管理番号 = " + std::to_string(sheetSysId())));
    const std::string workFile = Mod_Main::gDataPath + "/" + workName;
    files::FileState handedOut;
    for (const char* opening : {"first", "second"}) {
        SCOPED_TRACE(opening);
        const qint64 picture = box->pixmap().cacheKey();
        RenameCounter placed(Mod_Main::gDataPath, workName);
        bool opened = false;
        forms::ModalDriverScope driver([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
            opened = true;
            if (handedOut.exists)
                EXPECT_EQ(files::fileState(workFile), handedOut) << "the working file was written again";
            handedOut = files::fileState(workFile);
            EXPECT_TRUE(formstest::chooseFromMenuBar(d, "mnuFileExit"));
        });
        QTest::mouseDClick(box, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(opened);
        EXPECT_EQ(sketchBox(), box) << "the form stays as it was";
        EXPECT_EQ(box->pixmap().cacheKey(), picture) << "the sketch box is not drawn again";
        EXPECT_EQ(query("SELECT n FROM sketch_writes"), "1") << "the stored sketch was written";
        EXPECT_EQ(storedSketch(), stored);
        EXPECT_EQ(files::fileState(workFile), handedOut) << "the working file was written at the close";
        if (handedOut.exists && std::string(opening) == "second")
            EXPECT_EQ(placed.count(), 0) << "a new working file was put in place";
        EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
    }
    ASSERT_TRUE(handedOut.exists);
    sketch::sketchEditor().setBuiltInEditor({});
}

// 名前を付けて保存 writes a copy: the editor stays on the sheet's sketch, so a
// line drawn after it goes into the sheet's stored sketch at 終了, and the
// copy keeps what the drawing held when it was saved.
TEST_F(SketchProgram, SaveAsWritesACopyAndTheSheetKeepsTheEdits)
{
    QLabel* box = openStructureSheet();
    ASSERT_NE(box, nullptr);
    const int before = ezdxfLines(storedSketch());
    const QString copy = QString::fromStdString((home / "copy.QXC").string());

    bool opened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
        opened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        QApplication::processEvents();
        prompter.answerPath(copy.toStdString());
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileSaveAs"));
        EXPECT_TRUE(QFile::exists(copy)) << "名前を付けて保存 wrote the copy";
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuMakeLine"));
        QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
        dragOn(surface, QPoint(surface->width() / 4, surface->height() / 2),
               QPoint(surface->width() * 3 / 4, surface->height() / 2));
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_TRUE(opened) << "the double click opened no editor";
    EXPECT_EQ(ezdxfLines(storedSketch()), before + 1) << "the line drawn after the save-as is in the sheet";
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.isEmpty()) << "the copy holds the drawing";
    EXPECT_FALSE(bytes.contains("SECTION")) << "the copy is a drawing file, not the sketch's DXF";
}

// A free sketch emptied by 豆図削除 is started again by a double click on its
// box, also after another sheet was shown in between: the editor opens on an
// empty working file, and a line drawn in it is stored into the sheet at
// 終了 and shown by the form. The double click did nothing (no editor, no
// message, no working file), so no sketch could be started.
TEST_F(SketchProgram, EmptiedFreeSketchIsStartedByADoubleClick)
{
    sketch::installSketchEditor();
    headTable = "T各種構造物_HEAD";
    pageText = QStringLiteral("基準高");
    std::set<std::string> chosen;
    const auto sketchNoOf = [](const std::string& key) {
        const short i = mod_ReportTree::gfFindCatalogNode(key);
        return i > 0 ? mod_ReportTree::gCatalogNodes[std::size_t(i)].豆図番号 : std::string();
    };
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("道路事業"), QStringLiteral("構造物工事"),
        [&](const std::string& key) {
            return key.rfind("A150", 0) == 0 && (sketchNoOf(key) == "Z001" || sketchNoOf(key) == "K006");
        },
        chosen);
    ASSERT_EQ(chosen.size(), 2u);
    std::string freeKey, otherKey;
    for (const std::string& key : chosen)
        (sketchNoOf(key) == "Z001" ? freeKey : otherKey) = key;
    ASSERT_FALSE(freeKey.empty());
    sysId = std::stol(query("SELECT 管理番号 FROM T各種構造物_HEAD WHERE 豆図番号 = 'Z001'"));

    programtest::clickNode(*window, freeKey);
    QWidget* form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    auto* del = form->findChild<QPushButton*>(QStringLiteral("cmdMameDel"));
    ASSERT_NE(del, nullptr);
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_TRUE(storedSketch().isEmpty()) << "豆図削除 emptied the sketch";
    programtest::clickNode(*window, otherKey);
    programtest::clickNode(*window, freeKey);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);

    bool opened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
        opened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        QApplication::processEvents();
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuMakeLine"));
        QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
        dragOn(surface, QPoint(surface->width() / 4, surface->height() / 4),
               QPoint(surface->width() * 3 / 4, surface->height() * 3 / 4));
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_TRUE(opened) << "the double click on the emptied sketch opened no editor";
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
    EXPECT_EQ(ezdxfLines(storedSketch()), 1) << "the line is in T各種構造物_HEAD.豆図";
    box = sketchBox();
    ASSERT_NE(box, nullptr);
    EXPECT_GT(darkPixels(box->pixmap().toImage()), 20) << "the form shows the line";
}

namespace {

// The sheet codes whose entry forms hold a sketch box, beside the structure
// sheet's, whose branches are its sketches.
const std::set<std::string> kSketchSheets = {"A230", "A240", "A360", "A370", "A380", "A390"};

// The sheets whose form offers 豆図選択 and those offering 豆図削除, by sheet
// code (the structure sheet by its free sketch, "A150 Z001"): a sheet on a
// list must show the button, a sheet off it must not.
const std::set<std::string> kSelectSheets = {"A150 Z001", "A230", "A240", "A360", "A370", "A380"};
const std::set<std::string> kDeleteSheets = {"A150 Z001"};

// The editing registration of the sketch the editor holds: its sheet, table
// and column.
struct Registration
{
    long sysId = 0, branch = 0;
    std::string table, column;
};

} // namespace

// Every sketch sheet of a new job (the structure sheet's free sketch Z001 and
// its K001 to K010, every other sheet with a sketch box), as the job made it
// (empty, or with its master), after 豆図選択 and after 豆図削除: a double
// click on its box opens the editor without a word, a red line drawn and
// 終了 store it into the sheet, and the box and the printed page show it.
// A new job's empty sketch was told unreadable (「ファイル「…」が読み込めません。」)
// before the editor opened. The box and the buttons are clicked where the
// pointer lands in the main window; the sheets that must offer 豆図選択 and
// 豆図削除 are written down, so a button gone from one fails.
TEST_F(SketchProgram, EverySketchOfANewJobOpensWithoutAWordAndKeepsALine)
{
    sketch::installSketchEditor();
    const auto sketchNoOf = [](const std::string& key) {
        const short i = mod_ReportTree::gfFindCatalogNode(key);
        return i > 0 ? mod_ReportTree::gCatalogNodes[std::size_t(i)].豆図番号 : std::string();
    };
    const auto structureSketch = [](const std::string& no) {
        return no == "Z001" || (no.size() == 4 && no[0] == 'K' && no >= "K001" && no <= "K010");
    };
    std::set<std::string> chosen;
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("豆図事業"), QStringLiteral("豆図工事"),
        [&](const std::string& key) {
            const std::string code = key.substr(0, 4);
            return code == "A150" ? structureSketch(sketchNoOf(key)) : kSketchSheets.count(code) > 0;
        },
        chosen);
    std::set<std::string> structures, codes;
    for (const std::string& key : chosen) {

        codes.insert(key.substr(0, 4));
        if (key.rfind("A150", 0) == 0)
            structures.insert(sketchNoOf(key));
    }
    EXPECT_EQ(structures.size(), 11u) << "Z001 and K001 to K010";
    EXPECT_TRUE(structures.count("Z001"));
    for (const std::string& code : kSketchSheets)
        EXPECT_TRUE(codes.count(code)) << code << " is in the job";

    // The box double-clicked, a red line drawn, 終了.
    const auto editOnce = [&](const std::string& key, const std::string& state) {
        SCOPED_TRACE(key + " " + state);
        QLabel* box = sketchBox();
        ASSERT_NE(box, nullptr) << "no sketch box";
        const int redBefore = redPixels(box->pixmap().toImage());
        prompter.clear();
        Registration held;
        bool opened = false;
        forms::ModalDriverScope driver([&](QDialog& d) {
            if (d.objectName() == QLatin1String("FrmColor2")) {
                QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("picColor_8")), Qt::LeftButton);
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
                return;
            }
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
            opened = true;
            Mod_DBIO::AdoRecordset rs;
            if (Mod_DBIO::gfOpenRecordset(rs, "SELECT 管理番号, 枝番号, テーブル名称, フィールド名称 FROM T豆図情報W",
                                          Mod_DBIO::gAdoCon) == 0 &&
                rs && !rs->eof()) {
                held.sysId = std::stol(Mod_ValCheck::gfNullToStr(rs->Fields(0).Value()));
                held.branch = std::stol(Mod_ValCheck::gfNullToStr(rs->Fields(1).Value()));
                held.table = Mod_ValCheck::gfNullToStr(rs->Fields(2).Value());
                held.column = Mod_ValCheck::gfNullToStr(rs->Fields(3).Value());
            }
            auto& editor = static_cast<sketch::frmEditMamezu&>(d);
            EXPECT_TRUE(prompter.questions().empty())
                << "before the editor: " << prompter.questions().front().text;
            drawALine(editor, QPointF(0.75, 0.75), [&] {
                QTest::mouseClick(editor.UCMENUBOX()->findChild<QPushButton*>(QStringLiteral("cmdLineColor")),
                                  Qt::LeftButton);
            });
            EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
        });
        clickThroughWindow(box, true);
        ASSERT_TRUE(opened) << "the double click opened no editor";
        for (const auto& q : prompter.questions())
            ADD_FAILURE() << "told: " << q.title << " | " << q.text;
        EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
        ASSERT_FALSE(held.table.empty()) << "no registration while the editor was open";
        QByteArray stored;
        Mod_Mamezu::readSheetSketch(held.sysId, held.table, held.column, Mod_DBIO::gAdoCon, held.branch, stored);
        EXPECT_EQ(ezdxfLines(stored, true), 1) << "the red line is in " << held.table << "." << held.column;
        box = sketchBox();
        ASSERT_NE(box, nullptr);
        EXPECT_GT(redPixels(box->pixmap().toImage()), redBefore + 20) << "the box shows the red line";
        const std::string name = "printed-" + std::to_string(held.sysId) + "-" + std::to_string(held.branch);
        if (programtest::outputSheetPdf(key, (home / name).string())) {
            const QString pdf = QString::fromStdString((home / name).string() + ".PDF");
            runTool("pdftoppm", {"-r", "96", "-f", "1", "-l", "1", "-png", "-singlefile", pdf,
                                 QString::fromStdString((home / name).string())});
            EXPECT_GT(redPixels(QImage(QString::fromStdString((home / name).string() + ".png"))), 20)
                << "the page shows the red line";
        }
        Mod_SelectObject::gCurReport.reset();
        prompter.clear();
    };

    // The sheet's form shown again after its page was printed (the print
    // took the form down): another sheet's node first, then its own.
    const auto showSheet = [&](const std::string& key) {
        programtest::clickNode(*window, key == *chosen.begin() ? *chosen.rbegin() : *chosen.begin());
        programtest::clickNode(*window, key);
        return programtest::shownForm(*window);
    };
    for (const std::string& key : chosen) {
        QWidget* form = showSheet(key);
        ASSERT_NE(form, nullptr) << key;
        editOnce(key, sketchNoOf(key) == "Z001" ? "empty, as the job made it" : "as the job made it");
        // A sheet's own 豆図選択 and 豆図削除, where it has them.
        form = showSheet(key);
        ASSERT_NE(form, nullptr) << key;
        const std::string listed = key.rfind("A150", 0) == 0 ? "A150 " + sketchNoOf(key) : key.substr(0, 4);
        auto* select = form->findChild<QPushButton*>(QStringLiteral("cmdMameSelect"));
        const bool offersSelect = select && select->isVisibleTo(form);
        EXPECT_EQ(offersSelect, kSelectSheets.count(listed) > 0) << listed << ": 豆図選択 shown";
        if (offersSelect) {
            // Another sketch for the free one; the others take their own
            // master again where the catalogue lists it.
            std::string wanted = "K006";
            bool picked = false;
            {
                forms::ModalDriverScope driver([&](QDialog& d) {
                    if (d.objectName() != QLatin1String("frmSelectDrawing2")) {
                        d.close();
                        return;
                    }
                    auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("treTreeView"));
                    ASSERT_NE(tree, nullptr);
                    if (key.rfind("A150", 0) != 0)
                        for (QTreeWidgetItemIterator it(tree); *it; ++it)
                            if (static_cast<forms::TreeNode*>(*it)->Key() == "DRW" + sketchNoOf(key))
                                wanted = sketchNoOf(key);
                    for (QTreeWidgetItemIterator it(tree); *it; ++it)
                        if (static_cast<forms::TreeNode*>(*it)->Key() == "DRW" + wanted) {
                            tree->scrollToItem(*it);
                            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                              tree->visualItemRect(*it).center());
                            picked = true;
                            break;
                        }
                    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
                });
                clickThroughWindow(select);
            }
            EXPECT_TRUE(picked) << key << ": no " << wanted << " in the catalogue";
            editOnce(key, "after 豆図選択 of " + wanted);
        }
        form = showSheet(key);
        ASSERT_NE(form, nullptr) << key;
        auto* del = form->findChild<QPushButton*>(QStringLiteral("cmdMameDel"));
        const bool offersDelete = del && del->isVisibleTo(form);
        EXPECT_EQ(offersDelete, kDeleteSheets.count(listed) > 0) << listed << ": 豆図削除 shown";
        if (offersDelete) {
            clickThroughWindow(del);
            editOnce(key, "empty after 豆図削除");
        }
    }
}

// ファイルを読込 in the sheet's editor, then leaving it: a table of what the
// user did and answered, each from the sheet as it was (its master sketch
// stored, the box showing it). A read drawing holding what the sketch cannot
// keep (a hatch) brings the question before the sheet's file is written at
// the leaving; No keeps the sheet's stored sketch and its box as they were
// before the editor opened, Yes stores the read drawing and the box shows
// it, Cancel keeps the editor open. A drawing read without such figures, and
// a line drawn, are stored at the leaving without a question. The sheet's
// file is not written on the way: a second ファイルを読込, after a first or
// after a line drawn, once saved the drawing as it stood into the sheet's
// file without a word, so No still left the first read drawing (or the
// line) in the sheet. Reached from the menu, the ファイル band's button and
// the command word typed on the drawing; left by 終了 and the close box.
TEST_F(SketchProgram, AFileReadIntoTheSketchIsStoredOnlyAsTheUserAnswers)
{
    // Two structure sheets: the other one's node clicked and then this
    // one's shows the sheet again, its box drawn from what it stores.
    sketch::installSketchEditor();
    headTable = "T各種構造物_HEAD";
    std::set<std::string> chosen;
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("読込事業"), QStringLiteral("読込工事"),
        [n = 0](const std::string& k) mutable { return k.rfind("A150", 0) == 0 && n++ < 2; }, chosen);
    ASSERT_EQ(chosen.size(), 2u);
    const std::string key = *chosen.begin(), other = *chosen.rbegin();
    const auto reopen = [&] {
        programtest::clickNode(*window, other);
        programtest::clickNode(*window, key);
        return sketchBox();
    };
    QLabel* box = reopen();
    ASSERT_NE(box, nullptr);
    sysId = std::stol(query("SELECT 管理番号 FROM Tレポートツリー WHERE TREE_KEY = '" + key + "'"));
    const QByteArray master = storedSketch();
    ASSERT_FALSE(master.isEmpty());
    ASSERT_EQ(ezdxfLines(master), 0) << "the master sketch draws no LINE of its own";
    const QImage shownBefore = box->pixmap().toImage();

    // A cross in a circle; the same with a hatch.
    const std::string plain = (home / "cross.dxf").string(), hatched = (home / "hatched.dxf").string();
    const auto made = runTool("/usr/bin/python3", {"-c", R"(import sys, ezdxf
for path, hatch in ((sys.argv[1], False), (sys.argv[2], True)):
    doc = ezdxf.new("R2000")
    m = doc.modelspace()
    m.add_line((0, 0), (100, 100))
    m.add_line((0, 100), (100, 0))
    m.add_circle((50, 50), 40)
    if hatch:
        m.add_hatch(color=2).paths.add_polyline_path([(10, 10), (30, 10), (30, 30), (10, 30)])
    doc.saveas(path)
)", QString::fromStdString(plain), QString::fromStdString(hatched)});
    ASSERT_EQ(made.exitCode, 0) << made.out.toStdString();

    using Editor = sketch::frmEditMamezu;
    const auto byMenu = [&](const std::string& path) {
        return [&, path](Editor& e) {
            prompter.answerPath(path);
            EXPECT_TRUE(formstest::chooseFromMenuBar(e, "mnuFileChangeOpen"));
        };
    };
    const auto byButton = [&](const std::string& path) {
        return [&, path](Editor& e) {
            // The ファイル band shown from 表示, its button clicked.
            if (!e.item(QStringLiteral("mnuViewMenuBar(1)"))->isChecked())
                EXPECT_TRUE(formstest::chooseFromMenuBar(e, "mnuViewMenuBar(1)"));
            QApplication::processEvents();
            const long id =
                e.item(QStringLiteral("mnuFileChangeOpen"))->property("velkanMenuCommandId").toLongLong();
            auto* button = e.UCMENUBOX()->findChild<QToolButton*>(QStringLiteral("KEY%1").arg(id));
            ASSERT_NE(button, nullptr) << "no ファイルを読込 button on the ファイル band";
            ASSERT_TRUE(button->isVisible());
            prompter.answerPath(path);
            QTest::mouseClick(button, Qt::LeftButton);
        };
    };
    const auto byWord = [&](const std::string& path) {
        return [&, path](Editor& e) {
            prompter.answerPath(path);
            for (QChar c : QStringLiteral("FileChangeOpen"))
                QTest::keyClick(e.windowHandle(), c.toLatin1(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
            QTest::keyClick(e.windowHandle(), Qt::Key_Return);
        };
    };
    const auto line = [&](Editor& e) { drawALine(e, QPointF(0.75, 0.3)); };
    using Step = std::function<void(Editor&)>;
    const auto exitMenu = [](Editor& e) {
        EXPECT_TRUE(formstest::chooseFromMenuBar(e, "mnuFileExit"));
    };
    const auto closeBox = [](Editor& e) { e.close(); };
    enum Stored { AsBefore, TheRead, TheLine };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::function<void(Editor&)> leave;
        std::vector<int> answers; // the load's notice of the hatch (OK), the question at the leaving
        bool asked;               // the question before the sheet's file is written
        Stored stored;
    };
    const std::vector<Case> cases = {
        {"read, 終了: stored without a question", {byMenu(plain)}, exitMenu, {}, false, TheRead},
        {"a line, 終了: stored without a question", {line}, exitMenu, {}, false, TheLine},
        {"read a hatch, 終了, No", {byMenu(hatched)}, exitMenu, {forms::vbOK, forms::vbNo}, true, AsBefore},
        {"read a hatch, 終了, Yes", {byMenu(hatched)}, exitMenu, {forms::vbOK, forms::vbYes}, true, TheRead},
        {"read twice, 終了, No", {byMenu(plain), byMenu(hatched)}, exitMenu, {forms::vbOK, forms::vbNo}, true,
         AsBefore},
        {"a line, read a hatch, 終了, No", {line, byMenu(hatched)}, exitMenu, {forms::vbOK, forms::vbNo}, true,
         AsBefore},
        {"read twice by the band's button, the close box, No", {byButton(plain), byButton(hatched)}, closeBox,
         {forms::vbOK, forms::vbNo}, true, AsBefore},
        {"read twice by the typed word, the close box, No", {byWord(plain), byWord(hatched)}, closeBox,
         {forms::vbOK, forms::vbNo}, true, AsBefore},
        {"read a hatch, then another file, 終了: no question on the way", {byMenu(hatched), byMenu(plain)},
         exitMenu, {forms::vbOK}, false, TheRead},
    };
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case hands files written anew: what a file cannot keep is
        // told once for the file as it stands in a run.
        for (const std::string* handed : {&plain, &hatched})
            std::filesystem::last_write_time(*handed, std::filesystem::file_time_type::clock::now() +
                                                          std::chrono::seconds(++written));
        ASSERT_NO_FATAL_FAILURE(storeSketchFile("master.dxf", master));
        box = reopen();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->pixmap().toImage(), shownBefore) << "the sheet shows its master again";
        prompter.clear();
        for (int a : c.answers)
            prompter.answer(a);
        bool opened = false;
        forms::ModalDriverScope driver([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
            opened = true;
            auto& editor = static_cast<Editor&>(d);
            QApplication::processEvents();
            for (const Step& step : c.steps)
                step(editor);
            c.leave(editor);
            if (editor.isVisible()) {
                ADD_FAILURE() << "the editor stayed open";
                static_cast<QDialog&>(editor).done(0);
            }
        });
        QTest::mouseDClick(box, Qt::LeftButton);
        ASSERT_TRUE(opened) << "the double click opened no editor";
        EXPECT_EQ(prompter.unanswered(), 0) << "a question no case expects: "
                                            << (prompter.last() ? prompter.last()->text : std::string());
        const auto questions = prompter.questions(forms::ScriptedPrompter::Kind::Message);
        const bool asked = std::any_of(questions.begin(), questions.end(), [](const auto& q) {
            return q.text.find("保存しますか") != std::string::npos;
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
        const QByteArray stored = storedSketch();
        box = sketchBox();
        ASSERT_NE(box, nullptr);
        switch (c.stored) {
        case AsBefore:
            EXPECT_TRUE(stored == master) << "the sheet's stored sketch was written: " << ezdxfLines(stored)
                                          << " lines";
            EXPECT_EQ(box->pixmap().toImage(), shownBefore) << "the box does not show the sketch as it was";
            break;
        case TheRead:
            EXPECT_EQ(ezdxfLines(stored), 2) << "the read drawing is stored";
            EXPECT_NE(box->pixmap().toImage(), shownBefore) << "the box shows the read drawing";
            break;
        case TheLine:
            EXPECT_EQ(ezdxfLines(stored), 1) << "the line is stored";
            EXPECT_NE(box->pixmap().toImage(), shownBefore) << "the box shows the line";
            break;
        }
    }

    // Cancel at the leaving keeps the editor open on the read drawing.
    ASSERT_NO_FATAL_FAILURE(storeSketchFile("master.dxf", master));
    prompter.clear();
    prompter.answer(forms::vbOK);
    prompter.answer(forms::vbCancel);
    prompter.answer(forms::vbNo);
    bool stayed = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        auto& editor = static_cast<Editor&>(d);
        QApplication::processEvents();
        byMenu(hatched)(editor);
        exitMenu(editor);
        stayed = editor.isVisible();
        EXPECT_EQ(editor.UCQXCAD()->FigureCount(), 3) << "the read drawing is still in the editor";
        exitMenu(editor);
        if (editor.isVisible())
            static_cast<QDialog&>(editor).done(0);
    });
    QTest::mouseDClick(sketchBox(), Qt::LeftButton);
    EXPECT_TRUE(stayed) << "Cancel left the editor";
    EXPECT_TRUE(storedSketch() == master) << "the sheet's stored sketch was written";
    sketch::sketchEditor().setBuiltInEditor({});
}

// What a drawing read by ファイルを読込 cannot keep is told once for the file
// as it stands in a run, whatever the leaving answered: the same file read
// again into the sheet's sketch at a later opening is not told again (the
// question before the save still names it). It was told again after a
// leaving answered いいえ.
TEST_F(SketchProgram, AFileReadIsToldOnceInARunWhateverTheLeavingAnswered)
{
    sketch::installSketchEditor();
    headTable = "T各種構造物_HEAD";
    std::set<std::string> chosen;
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("読込事業"), QStringLiteral("読込工事"),
        [n = 0](const std::string& k) mutable { return k.rfind("A150", 0) == 0 && n++ < 1; }, chosen);
    ASSERT_EQ(chosen.size(), 1u);
    programtest::clickNode(*window, *chosen.begin());
    ASSERT_NE(sketchBox(), nullptr);
    using Editor = sketch::frmEditMamezu;
    const struct Row
    {
        const char* name;
        int leaving;  // the answer to the question at the first leaving
        bool foreign; // the sheet's stored sketch another program's drawing
    } rows[] = {{"いいえ", forms::vbNo, false},
                {"はい", forms::vbYes, false},
                {"a stored foreign drawing, いいえ", forms::vbNo, true}};
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A file of its own for each row, a hatch in it.
        const std::string hatched = (home / ("hatched" + std::to_string(++n) + ".dxf")).string();
        const auto made = runTool("/usr/bin/python3", {"-c", R"(import sys, ezdxf
doc = ezdxf.new("R2000")
m = doc.modelspace()
m.add_line((0, 0), (100, 100))
m.add_hatch(color=2).paths.add_polyline_path([(10, 10), (30, 10), (30, 30), (10, 30)])
doc.saveas(sys.argv[1])
)", QString::fromStdString(hatched)});
        ASSERT_EQ(made.exitCode, 0) << made.out.toStdString();
        if (row.foreign) {
            QFile f(QString::fromStdString(hatched));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            ASSERT_NO_FATAL_FAILURE(storeSketchFile("foreign.dxf", f.readAll()));
            programtest::clickNode(*window, *chosen.begin());
        }
        // The notices of the first opening: the stored sketch's, the read
        // file's.
        const std::size_t notices = row.foreign ? 2 : 1;
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            prompter.clear();
            for (std::size_t k = 0; opening == 1 && k < notices; ++k)
                prompter.answer(forms::vbOK);
            prompter.answer(opening == 1 ? row.leaving : forms::vbNo);
            bool opened = false;
            forms::ModalDriverScope driver([&](QDialog& d) {
                opened = true;
                auto& editor = static_cast<Editor&>(d);
                QApplication::processEvents();
                prompter.answerPath(hatched);
                EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileChangeOpen"));
                EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
                if (editor.isVisible()) {
                    ADD_FAILURE() << "the editor stayed open";
                    static_cast<QDialog&>(editor).done(0);
                }
            });
            QTest::mouseDClick(sketchBox(), Qt::LeftButton);
            ASSERT_TRUE(opened) << "the double click opened no editor";
            std::vector<std::string> told;
            int asked = 0;
            for (const auto& q : prompter.questions(forms::ScriptedPrompter::Kind::Message)) {
                if (q.text.find("保存しますか") != std::string::npos)
                    ++asked;
                else
                    told.push_back(q.text);
            }
            EXPECT_EQ(told.size(), opening == 1 ? notices : 0u)
                << (told.empty() ? std::string() : told.back());
            EXPECT_EQ(asked, 1) << "the question before the save";
            EXPECT_EQ(prompter.unanswered(), 0);
        }
    }
}

// A typed 新規作成 after a line drawn in a sheet's sketch, a line drawn in
// 「無題」, then 終了: the question names 「無題」, いいえ closes the editor,
// the sheet keeps the line drawn before 新規作成. The editor could not be
// closed (終了, the close box and Ctrl+S did nothing and said nothing). Then
// DXF選択's file list in the data folder shows a drawing put there but not
// a working file of the sheet's name.
TEST_F(SketchProgram, ATypedNewDrawingAfterAnEditLeavesAnEditorThatCloses)
{
    ASSERT_NE(showFreeStructureSketch(), nullptr);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    const int before = storedSketch().isEmpty() ? 0 : ezdxfLines(storedSketch()); // a new job's Z001 is empty
    bool closed = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        editor.activateWindow();
        QApplication::processEvents();
        const auto key = [&](char k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(editor.windowHandle(), k, m);
        };
        const auto press = [&](Qt::Key k) { QTest::keyClick(editor.windowHandle(), k); };
        drawALine(editor, QPointF(0.75, 0.75));
        press(Qt::Key_Escape);
        for (char c : std::string("FileNew"))
            key(c, std::isupper(static_cast<unsigned char>(c)) ? Qt::ShiftModifier : Qt::NoModifier);
        press(Qt::Key_Return);
        drawALine(editor, QPointF(0.6, 0.3));
        press(Qt::Key_Escape);
        prompter.answer(forms::vbNo);
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
        closed = !editor.isVisible();
        if (!closed) // the test ends with the editor closed either way
            static_cast<QDialog&>(editor).reject();
    });
    prompter.clear();
    clickThroughWindow(box, true);
    sketch::sketchEditor().setBuiltInEditor({});
    EXPECT_TRUE(closed) << "終了 left the editor open";
    std::vector<std::string> asked;
    for (const auto& q : prompter.questions())
        asked.push_back(q.text);
    EXPECT_EQ(asked, std::vector<std::string>{"「無題」は変更されています。保存しますか？"});
    EXPECT_EQ(ezdxfLines(storedSketch()), before + 1) << "the line drawn before 新規作成 is in the sheet";

    const std::string workName = Mod_Mamezu::gfMakeMamezuFileName(
        sheetSysId(), query("SELECT 豆図番号 FROM " + headTable + " WHERE 管理番号 = " + std::to_string(sheetSysId())));
    // The sheet drawn again after the store took its working file away; one
    // of its name put back, as a crash leaves it, beside a drawing of the
    // user's.
    for (const std::string& name : {workName, std::string("mine.DXF")}) {
        QFile f(QString::fromStdString((prog / "DATA" / name).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(storedSketch());
    }
    QStringList listed;
    forms::ModalDriverScope picker([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmToolDrawView"));
        auto* files = d.findChild<QListWidget*>(QStringLiteral("File1"));
        ASSERT_NE(files, nullptr);
        for (int i = 0; i < files->count(); ++i)
            listed << files->item(i)->text();
        d.findChild<QPushButton*>(QStringLiteral("cmdCansel"))->click();
    });
    QWidget* form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    clickThroughWindow(form->findChild<QPushButton*>(QStringLiteral("cmdDxfSelect")));
    EXPECT_TRUE(listed.contains(QStringLiteral("mine.DXF"))) << listed.join(' ').toStdString();
    EXPECT_FALSE(listed.contains(QString::fromStdString(workName))) << "DXF選択 lists the working file";
}

// A sketch drawn from an emptied one keeps the paper it was drawn on: the
// editor opens it again on A4 at 1/100 with the grid it had, and the stored
// limits stay. It came back at 1/73, grid 663, and the next save stored
// limits of 21,681 × 15,330.
TEST_F(SketchProgram, ADrawnSketchReopensOnItsPaper)
{
    QWidget* form = showFreeStructureSketch();
    ASSERT_NE(form, nullptr);
    clickThroughWindow(form->findChild<QPushButton*>(QStringLiteral("cmdMameDel")));
    ASSERT_TRUE(storedSketch().isEmpty()) << "豆図削除 emptied the sketch";
    struct Seen
    {
        short paper = 0;
        int scale = 0;
        double grid = 0;
        QString zoom; // the status bar's scale
    };
    std::vector<Seen> openings;
    for (int round = 0; round < 3; ++round) {
        forms::ModalDriverScope driver([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
            auto& editor = static_cast<sketch::frmEditMamezu&>(d);
            QApplication::processEvents();
            cadapi::Convert& c = *editor.UCQXCAD()->engine()->clsConvert();
            openings.push_back({c.PaperType(), c.intScaleRate(), c.dblGridX(),
                                editor.UCQXCAD()->findChild<QLabel*>(QStringLiteral("Scale"))->text()});
            drawALine(editor, QPointF(0.3 + 0.2 * round, 0.6));
            EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
        });
        clickThroughWindow(sketchBox(), true);
    }
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_EQ(openings.size(), 3u);
    for (const Seen& s : openings) {
        EXPECT_EQ(s.paper, 4);
        EXPECT_EQ(s.scale, 100);
        EXPECT_EQ(s.grid, 909);
        EXPECT_EQ(s.zoom.toStdString(), "縮尺：1/ 100");
    }
    EXPECT_EQ(ezdxfLines(storedSketch()), 3);
    const QByteArray stored = storedSketch();
    EXPECT_TRUE(stored.contains("$LIMMAX\r\n 10\r\n29700") || stored.contains("$LIMMAX\r\n  10\r\n29700"))
        << "the stored limits are A4's at 1/100";
}
