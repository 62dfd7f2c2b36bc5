// The DXF browser of the File group, driven offscreen by its control names:
// pages of nine tiles, the choice by focus, and what the File group opens.

#include "RootFixture.h"

#include "dxfthumb/dxfPeekCtl.h"
#include "files/clsFile.h"
#include "forms/ModalRunner.h"
#include "forms/TestApplication.h"
#include "forms/ToolFormsQt.h"
#include "tools/ToolForms.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace qxctest;

namespace {

// A single LINE from (0,0) to (10,10) on layer 0, with no HEADER section. Opening it adds exactly
// one figure, which is what the FigureCount checks below count on.
const char* const kDxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n";

// Moves the process into its own temporary folder and registers its own forms, both process-wide.
// The destructor body runs before the members die, so the folder is left and the forms pointer
// cleared while dir and forms still exist. Where a test makes b and then c, c's forms and folder
// are in force until c is destroyed, and c returns to b's folder, not to the starting one.
struct Browser : RootFixture
{
    TempDir dir;
    QString previous = QDir::currentPath();
    cadfilesforms::ToolFormsQt forms;
    Browser() : RootFixture(cadfiles::makeFileObject)
    {
        forms::testApplication();
        cadfiles::setToolForms(&forms);
        // The command sent by open() names no folder, so the test files are placed where the
        // process currently stands.
        QDir::setCurrent(QString::fromStdString(dir.path.string()));
    }
    ~Browser()
    {
        QDir::setCurrent(previous);
        cadfiles::setToolForms(nullptr);
    }
    // The two-digit number keeps name order equal to creation order: f00, f01, f02. Tile i of the
    // first page is therefore expected to hold file i.
    void files(int n, const char* ext = ".dxf")
    {
        for (int i = 0; i < n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "f%02d%s", i, ext);
            std::ofstream(dir / name) << kDxf;
        }
    }
    cadfiles::clsFile& file() { return *dynamic_cast<cadfiles::clsFile*>(root->slot(cadapi::SlotFile)); }
    // Blocks while the modal dialog runs, so a ModalDriverScope has to be in place before the
    // call. The command word is followed by empty words up to 17 in all.
    long open()
    {
        std::vector<std::string> w{"FileDXFViewer"};
        w.resize(17);
        return root->gfSendCommandPlural(1, w);
    }
};

// A missing control is recorded as a failure under its name, and null is still returned.
template <class T> T* child(QDialog& d, const QString& name)
{
    T* w = d.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

void click(QDialog& d, const QString& name) { QTest::mouseClick(child<QWidget>(d, name), Qt::LeftButton); }

int visibleTiles(QDialog& d)
{
    int n = 0;
    // isVisibleTo asks about visibility relative to the dialog, so a tile inside a hidden parent
    // counts as hidden even if it was not hidden itself.
    for (int i = 0; i < 9; ++i)
        n += child<QWidget>(d, QStringLiteral("dxfPeekCtl(%1)").arg(i))->isVisibleTo(&d);
    return n;
}

QString page(QDialog& d) { return child<QLineEdit>(d, "txtPage")->text(); }

} // namespace

TEST(DxfBrowser, PagesOfNine)
{
    struct Row
    {
        const char* name;
        int files;
        const char* first;
        bool next;
        int tiles;
    };
    // Nine and ten files lie on either side of the page limit: ten give two pages, the second with
    // 10 - 9 = 1 tile.
    const Row rows[] = {
        {"nine files: one page", 9, "1/1", false, 9},
        {"ten files: two pages", 10, "1/2", true, 9},
        {"no files", 0, "---", false, 0},
    };
    for (const Row& r : rows) {
        Browser b;
        b.files(r.files);
        forms::ModalDriverScope driver([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "DXFファイル");
            EXPECT_EQ(page(d), r.first) << r.name;
            EXPECT_EQ(child<QPushButton>(d, "cmdNext")->isEnabled(), r.next) << r.name;
            EXPECT_FALSE(child<QPushButton>(d, "cmdFront")->isEnabled()) << r.name;
            EXPECT_EQ(visibleTiles(d), r.tiles) << r.name;
            EXPECT_EQ(child<QWidget>(d, "picFrame")->isVisibleTo(&d), r.files > 0) << r.name;
            if (r.next) {
                click(d, "cmdNext");
                EXPECT_EQ(page(d), "2/2");
                EXPECT_EQ(visibleTiles(d), 1) << "page 2 of ten files";
                EXPECT_TRUE(child<QPushButton>(d, "cmdFront")->isEnabled());
                EXPECT_FALSE(child<QPushButton>(d, "cmdNext")->isEnabled());
            }
            click(d, "cmdOK");
        });
        // The status is 0 although nothing was chosen, so the choice has to be read from
        // gblnDXFViewSelected.
        EXPECT_EQ(b.open(), 0) << r.name;
        EXPECT_FALSE(cadfiles::gblnDXFViewSelected) << "read without a focused tile opens nothing";
        EXPECT_EQ(b.root->FigureCount(), 0);
    }
}

TEST(DxfBrowser, FocusedTileIsOpened)
{
    Browser b;
    b.files(3, ".DXF"); // capital extensions are listed too
    std::string shown;
    forms::ModalDriverScope driver([&](QDialog& d) {
        EXPECT_EQ(page(d), "1/1");
        auto* tile = child<dxfthumb::dxfPeekCtl>(d, "dxfPeekCtl(1)");
        // Tile names count from 0, so tile 1 is the second file, f01.DXF.
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, 10));
        shown = tile->FileFullPath().toStdString();
        click(d, "cmdOK");
    });
    EXPECT_EQ(b.open(), 0);
    EXPECT_EQ(shown, b.dir / "f01.DXF") << "sorted by name";
    EXPECT_EQ(b.file().FileName(), b.dir / "f01.DXF");
    EXPECT_EQ(b.root->FigureCount(), 1) << "the file's line was opened";

    Browser c;
    c.files(2);
    forms::ModalDriverScope close([&](QDialog& d) {
        // A tile is focused first, so that cancelling is what keeps the file from being opened.
        QTest::mouseClick(child<QWidget>(d, "dxfPeekCtl(0)"), Qt::LeftButton, {}, QPoint(10, 10));
        click(d, "cmdCancel");
    });
    c.open();
    // The flag is a global shared by both browsers, so this also shows that b's choice does not
    // carry over.
    EXPECT_FALSE(cadfiles::gblnDXFViewSelected) << "the close button opens nothing";
    EXPECT_EQ(c.root->FigureCount(), 0);
}

// A double click opens its tile's file; the focused tile's path stands in
// the status bar; the window's close box, like 閉じる, opens nothing.
TEST(DxfBrowser, DoubleClickOpensAndTheCloseBoxDoesNot)
{
    Browser b;
    b.files(3);
    QString status;
    forms::ModalDriverScope driver([&](QDialog& d) {
        auto* tile = child<dxfthumb::dxfPeekCtl>(d, "dxfPeekCtl(0)");
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, 10));
        // The texts of all labels in the bar are joined, so the comparison below fails if the bar
        // shows anything besides the path.
        for (QLabel* l : child<QWidget>(d, "staBar")->findChildren<QLabel*>())
            status += l->text();
        // Tile 0 still has the earlier click, yet f02 is expected: the double click chooses its
        // own tile and ends the dialog without cmdOK.
        QTest::mouseDClick(child<QWidget>(d, "dxfPeekCtl(2)"), Qt::LeftButton, {}, QPoint(10, 10));
    });
    EXPECT_EQ(b.open(), 0);
    EXPECT_EQ(status.toStdString(), b.dir / "f00.dxf");
    EXPECT_EQ(b.file().FileName(), b.dir / "f02.dxf");
    EXPECT_EQ(b.root->FigureCount(), 1);

    Browser c;
    c.files(2);
    forms::ModalDriverScope closeBox([&](QDialog& d) {
        QTest::mouseClick(child<QWidget>(d, "dxfPeekCtl(1)"), Qt::LeftButton, {}, QPoint(10, 10));
        d.close();
    });
    c.open();
    EXPECT_FALSE(cadfiles::gblnDXFViewSelected) << "the close box opens nothing";
    EXPECT_EQ(c.root->FigureCount(), 0);
}
