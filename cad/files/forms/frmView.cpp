/*
 * Runs a modal window in which the user browses folders and picks a DXF file from pages of nine
 * previews. gfShowForm chooses a start folder, fills the first page and then blocks; the choice is
 * left in cadfiles::gstrDXFViewFile and cadfiles::gblnDXFViewSelected, where it can be read after
 * the return. Folder clicks and page turns refresh the page line, hide the tiles and read the
 * files one by one. Pending paint events are let through between these steps while user input is
 * held back.
 */
#include "forms/frmView.h"

#include "dxfthumb/dxfPeekCtl.h"
#include "forms/ModalRunner.h"
#include "forms/PageBar.h"
#include "forms/TreeView.h"
#include "forms/cDTree.h"
#include "forms/frmSelectFolder.h"
#include "tools/ToolForms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace cadfilesforms {

namespace {

constexpr int kTiles = 9;

// Lets the window repaint in the middle of a long load. User input is left in the queue, so a
// click cannot start a second page while one is being filled.
void letEventsThrough() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

frmView::frmView() : m_tree(std::make_unique<forms::cDTree>())
{
    setObjectName("frmView");
    setWindowTitle("DXFファイル");
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* fraMain = new QGroupBox(this);
    fraMain->setObjectName("fraMain");
    auto* main = new QHBoxLayout(fraMain);

    auto* left = new QVBoxLayout;
    m_txtFolder = new QLineEdit(fraMain);
    m_txtFolder->setObjectName("txtFolder");
    m_txtFolder->setReadOnly(true);
    m_treeFolder = new forms::TreeView(fraMain);
    m_treeFolder->setObjectName("treeFolder");
    left->addWidget(m_txtFolder);
    left->addWidget(m_treeFolder);
    main->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    m_picFrame = new QWidget(fraMain);
    m_picFrame->setObjectName("picFrame");
    m_picFrame->setFixedSize(476, 420);
    // Three rows of three, as laid out in twips (15 to a pixel).
    const int lefts[] = {60, 2400, 4740}, tops[] = {30, 2100, 4170};
    for (int i = 0; i < kTiles; ++i) {
        auto* tile = new dxfthumb::dxfPeekCtl(m_picFrame);
        tile->setObjectName(QStringLiteral("dxfPeekCtl(%1)").arg(i));
        // Tile 4 lands at 2400 / 15 = 160 and 2100 / 15 = 140, with a size of 155 by 137; the last
        // tile ends at 471 across and 415 down, inside the 476 by 420 frame.
        tile->setGeometry(lefts[i % 3] / 15, tops[i / 3] / 15, 2325 / 15, (i == 0 ? 2025 : 2055) / 15);
        tile->setFocusPolicy(Qt::StrongFocus);
        tile->installEventFilter(this);
        connect(tile, &dxfthumb::dxfPeekCtl::LeftClick, this, [this, i] {
            // setFocus() normally reaches tileFocused through eventFilter; the direct call then
            // returns at once, and does the work when no FocusIn was sent.
            m_tiles[static_cast<std::size_t>(i)]->setFocus();
            tileFocused(i);
        });
        connect(tile, &dxfthumb::dxfPeekCtl::DblClick, this, [this, i] {
            // The choice has to be recorded before unload(true), which keeps whatever the record
            // holds.
            tileFocused(i);
            unload(true);
        });
        m_tiles[static_cast<std::size_t>(i)] = tile;
    }
    right->addWidget(m_picFrame);
    // The frame of the page line carries its label.
    auto* Frame1 = new PageBar("Frame1", "読込", fraMain);
    auto* Label1 = new QLabel("ページ", Frame1);
    Label1->setObjectName("Label1");
    static_cast<QHBoxLayout*>(Frame1->layout())->insertWidget(0, Label1);
    m_bar = Frame1;
    right->addWidget(Frame1);
    main->addLayout(right);
    top->addWidget(fraMain);

    m_progBar = new QProgressBar(this);
    m_progBar->setObjectName("progBar");
    top->addWidget(m_progBar);
    m_staBar = new QStatusBar(this);
    m_staBar->setObjectName("staBar");
    m_staBar->setSizeGripEnabled(false);
    m_panel1 = new QLabel(m_staBar);
    m_panel1->setObjectName("Panel1");
    m_staBar->addWidget(m_panel1, 1);
    top->addWidget(m_staBar);
    auto* timPainting = new QTimer(this);
    timPainting->setObjectName("timPainting");

    connect(m_bar->cmdFront, &QPushButton::clicked, this, [this] { turnPage(-1); });
    connect(m_bar->cmdNext, &QPushButton::clicked, this, [this] { turnPage(1); });
    connect(m_bar->cmdOK, &QPushButton::clicked, this, [this] { unload(true); });
    connect(m_bar->cmdCancel, &QPushButton::clicked, this, [this] {
        // The record is emptied by hand here, so unload(true) keeps an empty choice.
        gsClearDXFViewSelection();
        unload(true);
    });
    connect(m_treeFolder, &forms::TreeView::NodeClick, this, [this](forms::TreeNode* n) { folderClicked(n); });
}

frmView::~frmView() = default;

QString frmView::gfNormalizeFolderText(const QString& path)
{
    return QString::fromStdString(forms::frmSelectFolder::folderBoxText(path.toStdString()));
}

long frmView::gsCountDXFPages(const QString& folder)
{
    return PageBar::pagesOf(PageBar::filesOf(folder, "*.dxf"), kTiles);
}

void frmView::gsClearDXFViewSelection()
{
    cadfiles::gblnDXFViewSelected = false;
    cadfiles::gstrDXFViewFile.clear();
}

void frmView::gfShowForm()
{
    gsClearDXFViewSelection();
    m_unloading = false;
    m_focused = -1;
    QString start = QDir::currentPath();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QCoreApplication::applicationDirPath();
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        adjustSize();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
    m_treeFolder->Clear();
    m_tree = std::make_unique<forms::cDTree>();
    m_tree->setChoiceTellsError(true);
    m_tree->setTreeView(m_treeFolder);
    m_tree->setPath(start.toStdString());
    m_txtFolder->setText(gfNormalizeFolderText(QString::fromStdString(m_tree->path())));
    m_page = 1;
    m_pages = gsCountDXFPages(m_txtFolder->text());
    gsShowDXFPageInfo();
    gsHideDXFTiles();
    // The first page is read before the window goes modal, so it opens with its tiles in place.
    gfFillDXFPage(m_txtFolder->text());
    m_panel1->clear();
    forms::runModal(*this);
    m_tree.reset();
}

void frmView::gsShowDXFPageInfo()
{
    m_bar->showPage(m_page, m_pages, m_picFrame);
    letEventsThrough();
}

void frmView::gsHideDXFTiles()
{
    for (auto* tile : m_tiles)
        tile->hide();
    letEventsThrough();
    m_progBar->setRange(0, kTiles);
    m_progBar->setValue(0);
    m_progBar->hide();
}

// Reads one page of files into the tiles: page 2 starts at index 9, so the file at index 10 goes
// to tile 1. A folder that cannot be listed leaves the tiles hidden, and the cursor and the
// enabled state are restored in either case. The answer is 0 both ways.
long frmView::gfFillDXFPage(const QString& folder)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    m_progBar->show();
    const auto files = PageBar::filesOf(folder, "*.dxf");
    if (files) {
        const long first = (m_page - 1) * kTiles;
        for (long i = first; i < std::min<long>(first + kTiles, files->size()); ++i) {
            m_progBar->setValue(m_progBar->value() + 1);
            auto* tile = m_tiles[static_cast<std::size_t>(i - first)];
            // A damaged file shows what could be read; the tile reports no error.
            tile->setFileFullPath(QDir(folder).filePath(files->at(static_cast<int>(i))));
            tile->show();
            // Shows each preview as soon as it is read instead of all at the end.
            letEventsThrough();
        }
    }
    m_progBar->hide();
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    return 0;
}

void frmView::turnPage(int step)
{
    const long next = m_page + step;
    if (next < 1 || next > m_pages)
        return;
    m_page = next;
    setEnabled(false);
    gsShowDXFPageInfo();
    if (!m_txtFolder->text().isEmpty()) {
        gsHideDXFTiles();
        gfFillDXFPage(m_txtFolder->text());
    }
    setEnabled(true);
}

void frmView::folderClicked(forms::TreeNode* node)
{
    if (!node)
        return;
    // Key and old text are both taken before the box changes; /data/dxf in the box and a key of
    // /data/dxf/ count as the same folder.
    const QString key = QString::fromStdString(node->Key());
    const QString previous = m_txtFolder->text();
    m_txtFolder->setText(gfNormalizeFolderText(key));
    // The folder shown already is not read again; a drive root always is.
    if (previous + "/" != key) {
        gsHideDXFTiles();
        m_page = 1;
        m_pages = gsCountDXFPages(m_txtFolder->text());
        gsShowDXFPageInfo();
        gfFillDXFPage(m_txtFolder->text());
    }
    m_panel1->clear();
    gsClearDXFViewSelection();
}

// Moves the mark from the old tile to the new one and records the file. A tile already marked is
// left alone, so the click handler and the focus event may both call this.
void frmView::tileFocused(int index)
{
    if (m_focused == index)
        return;
    if (m_focused >= 0)
        m_tiles[static_cast<std::size_t>(m_focused)]->LostForcus();
    m_focused = index;
    auto* tile = m_tiles[static_cast<std::size_t>(index)];
    tile->GotForcus();
    m_panel1->setText(tile->FileFullPath());
    cadfiles::gstrDXFViewFile = tile->FileFullPath().toStdString();
    cadfiles::gblnDXFViewSelected = true;
}

bool frmView::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < kTiles; ++i) {
        if (watched != m_tiles[static_cast<std::size_t>(i)])
            continue;
        if (event->type() == QEvent::FocusIn) {
            tileFocused(i);
        } else if (event->type() == QEvent::FocusOut && m_focused == i) {
            // Only the mark and the label go. The recorded file stays, so moving the focus from a
            // tile to the load button does not lose the choice. The test on m_focused keeps a late
            // FocusOut from wiping the mark of a newer tile.
            m_tiles[static_cast<std::size_t>(i)]->LostForcus();
            m_panel1->clear();
            m_focused = -1;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmView::unload(bool keepChoice)
{
    if (!keepChoice)
        gsClearDXFViewSelection();
    // Set before done(), so that a close event coming from it finds the flag and leaves the record
    // alone.
    m_unloading = true;
    done(QDialog::Accepted);
}

void frmView::closeEvent(QCloseEvent* event)
{
    // Any close the window's own buttons did not make leaves no choice.
    if (!m_unloading)
        gsClearDXFViewSelection();
    event->accept();
    QDialog::closeEvent(event);
}

} // namespace cadfilesforms
