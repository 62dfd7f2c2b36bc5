/*
 * Builds a modeless window that browses a folder tree and shows the parts files of the chosen
 * folder as pages of thumbnails. The folder text box is the one source of the folder: it is set
 * first, then the files are counted, then the page is drawn by loading each file into a throwaway
 * engine that paints on a tile. Focusing or clicking a tile writes the shared record
 * cadfiles::gudtPartsLoad, and loading only sends a command to the editor's engine. The record is
 * cleared when the window gains or loses activation, so a choice does not outlive a switch to
 * another window.
 */
#include "forms/frmPartsLoad.h"

#include "api/Convert.h"
#include "api/Display.h"
#include "control/clsCadMain.h"
#include "control/mod_FileCharacter.h"
#include "files/mod_SaveLoad.h"
#include "forms/ModalRunner.h"
#include "forms/PageBar.h"
#include "forms/Part.h"
#include "forms/PreviewBox.h"
#include "forms/TreeView.h"
#include "forms/Twips.h"
#include "forms/cDTree.h"
#include "store/clsDataBase.h"
#include "tools/ToolForms.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

namespace cadfilesforms {

namespace {

// Must equal the size of m_parts in the header, since the loops and the page arithmetic index that
// array with it.
constexpr int kTiles = 8;

std::string trimmed(const std::string& path) { return cadcontrol::mod_FileCharacter::gfTrimLastBackSlash(path); }

} // namespace

frmPartsLoad::frmPartsLoad() : QWidget(nullptr, Qt::Window)
{
    setObjectName("frmPartsLoad");
    setWindowTitle("部品引用");
    // closeEvent always accepts, so closing deletes the object: it has to be created with new, and
    // no pointer to it may be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto* tolBar = new QToolBar(this);
    tolBar->setObjectName("tolBar");
    top->addWidget(tolBar);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_txtFolder = new QLineEdit(this);
    m_txtFolder->setObjectName("txtFolder");
    m_txtFolder->setReadOnly(true);
    m_treeFolder = new forms::TreeView(this);
    m_treeFolder->setObjectName("treeFolder");
    left->addWidget(m_txtFolder);
    left->addWidget(m_treeFolder);
    body->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    m_picPartsView = new QWidget(this);
    m_picPartsView->setObjectName("picPartsView");
    auto* tiles = new QGridLayout(m_picPartsView);
    for (int i = 0; i < kTiles; ++i) {
        auto* part = new Part(i, m_picPartsView);
        part->setObjectName(QStringLiteral("Part(%1)").arg(i));
        tiles->addWidget(part, i / 2, i % 2);
        part->installEventFilter(this);
        connect(part, &Part::PartClick, this, [this](int index) {
            Part* p = m_parts[static_cast<std::size_t>(index)];
            cadfiles::gudtPartsLoad = {std::max(1L, p->PartScale()), p->PartFile().toStdString(), true};
        });
        connect(part, &Part::PartButton, this, [this](int index, int button, int, double, double) {
            partButton(index, button);
        });
        // eventFilter finds a tile by its place here; the array starts as null pointers, so events
        // a tile sends before this line match nothing.
        m_parts[static_cast<std::size_t>(i)] = part;
    }
    right->addWidget(m_picPartsView);
    auto* fraPage = new PageBar("fraPage", "読み込み", this);
    m_bar = fraPage;
    right->addWidget(fraPage);
    body->addLayout(right);
    top->addLayout(body);

    m_prgBar = new QProgressBar(this);
    m_prgBar->setObjectName("prgBar");
    top->addWidget(m_prgBar);
    auto* staBar = new QStatusBar(this);
    staBar->setObjectName("staBar");
    staBar->setSizeGripEnabled(false);
    auto* panel1 = new QLabel(staBar);
    panel1->setObjectName("Panel1");
    m_panel2 = new QLabel(staBar);
    m_panel2->setObjectName("Panel2");
    staBar->addWidget(panel1);
    staBar->addWidget(m_panel2, 1);
    top->addWidget(staBar);

    m_mnuPopup = new QMenu(this);
    m_mnuPopup->setObjectName("mnuPopup");
    QAction* mnuPartsRead = m_mnuPopup->addAction("部品読み込み");
    mnuPartsRead->setObjectName("mnuPartsRead");
    connect(mnuPartsRead, &QAction::triggered, this, [this] { loadPart(); });

    connect(m_bar->cmdFront, &QPushButton::clicked, this, [this] { turnPage(-1); });
    connect(m_bar->cmdNext, &QPushButton::clicked, this, [this] { turnPage(1); });
    connect(m_bar->cmdOK, &QPushButton::clicked, this, [this] { loadPart(); });
    connect(m_bar->cmdCancel, &QPushButton::clicked, this, [this] {
        // Set before close() so that closeEvent leaves the selection record as it is.
        m_closing = true;
        close();
    });
    connect(m_treeFolder, &forms::TreeView::NodeClick, this, [this](forms::TreeNode* n) { folderClicked(n); });
}

frmPartsLoad::~frmPartsLoad() = default;

long frmPartsLoad::gfShowForm(const std::string& folder, cadcontrol::clsCadMain& root)
{
    m_root = &root;
    move(0, 0);
    // Its title bar too: the frame is known once the window is shown.
    forms::keepOnScreenWhenShown(*this);
    m_treeFolder->Clear();
    m_tree = std::make_unique<forms::cDTree>();
    m_tree->setChoiceTellsError(true);
    m_tree->setTreeView(m_treeFolder);
    std::string start = folder;
    if (start.empty() || !QFileInfo(QString::fromStdString(start)).isDir())
        start = QCoreApplication::applicationDirPath().toStdString();
    m_tree->setPath(start);
    m_txtFolder->setText(QString::fromStdString(trimmed(m_tree->path())));
    m_page = 1;
    countFolder(m_files, m_pages);
    showPageInfo();
    clearTiles();
    drawPage();
    root.gsSetDefaultMouse();
    // Opened from the editor shown modally, the browser is the editor's own
    // window: else the editor would keep every click and key from it.
    forms::keepWithModalWindow(*this);
    show();
    raise();
    activateWindow();
    root.gsSetSystemMouse();
    return 0;
}

// Answers through its arguments instead of the members, so that activated() can compare the new
// count with m_files before replacing it.
void frmPartsLoad::countFolder(long& files, long& pages) const
{
    const auto list = PageBar::filesOf(m_txtFolder->text(), "*.prs");
    files = list ? static_cast<long>(list->size()) : -1;
    pages = PageBar::pagesOf(list, kTiles);
}

void frmPartsLoad::showPageInfo()
{
    m_bar->showPage(m_page, m_pages, m_picPartsView);
}

void frmPartsLoad::clearTiles()
{
    for (Part* p : m_parts) {
        p->PartPicture()->Cls();
        p->hide();
        p->gsSelectOff();
    }
    // Hiding a tile that has the focus can send FocusOut through eventFilter, which stores its
    // index here, so the reset has to follow the loop.
    m_lostFocus = -1;
    m_panel2->clear();
    m_prgBar->setRange(0, 9);
    m_prgBar->setValue(0);
    m_prgBar->hide();
}

// One engine serves the whole page: it is pointed at each tile's picture in turn and given an
// empty database after each file. Page 3 starts at index 2 * 8 = 16, so the file at index 17 goes
// to tile 1. The list is read afresh and bounds the loop, so a short last page leaves its other
// tiles hidden, as clearTiles left them.
void frmPartsLoad::drawPage()
{
    const auto list = PageBar::filesOf(m_txtFolder->text(), "*.prs");
    if (!list || m_page < 1)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_prgBar->show();
    const QString folder = m_txtFolder->text();
    QString current;
    std::unique_ptr<cadcontrol::clsCadMain> engine;
    try {
        engine = makePreviewRoot(*m_parts[0]->PartPicture(), m_root->ui());
        const long first = (m_page - 1) * kTiles;
        for (long i = first; i < std::min<long>(first + kTiles, list->size()); ++i) {
            if (cadapi::Display* d = engine->clsDisplay()) {
                d->setGridSwitch(false);
                d->setPaperFrameSwitch(false);
            }
            m_prgBar->setValue(m_prgBar->value() + 1);
            Part* tile = m_parts[static_cast<std::size_t>(i - first)];
            current = QDir(folder).filePath(list->at(static_cast<int>(i)));
            tile->setPartFile(current);
            engine->setPictureBox(tile->PartPicture());
            // A file the reader rejects has been reported by it; its tile stays empty.
            if (cadfiles::mod_SaveLoad::gfLoadQXCFile(current.toStdString(), *engine) == 0) {
                tile->setPartScale(std::max<long>(1, engine->clsConvert()->intScaleRate()));
                zoomAll(*engine);
            }
            // The next file starts from an empty database, also after one that was rejected, so no
            // figures carry over into its thumbnail.
            engine->setClsDataBase(std::make_unique<cadstore::clsDataBase>());
            tile->show();
        }
    } catch (const std::exception&) {
        // The engine and the wait cursor go before the message, so the user does not answer it
        // under the wait cursor. Tiles drawn before the error stay visible.
        engine.reset();
        m_prgBar->hide();
        QApplication::restoreOverrideCursor();
        m_root->ui().MsgBox("部品ファイル『" + current.toStdString() + "』展開中にエラーが発生しました。\r\n処理を中断します。",
                            48, "部品読み込みエラー");
        return;
    }
    m_prgBar->hide();
    engine.reset();
    m_selected = -1;
    QApplication::restoreOverrideCursor();
}

void frmPartsLoad::folderClicked(forms::TreeNode* node)
{
    if (!node)
        return;
    setEnabled(false);
    const QString previous = m_txtFolder->text() + "/";
    const QString key = QString::fromStdString(node->Key());
    m_txtFolder->setText(QString::fromStdString(trimmed(node->Key())));
    // A click on the folder already shown does not load it again: with the box at /data/parts and
    // a key of /data/parts/ the two match. The old text has to be taken before the box is
    // rewritten.
    if (key != previous) {
        clearTiles();
        m_page = 1;
        countFolder(m_files, m_pages);
        showPageInfo();
        drawPage();
    }
    m_panel2->clear();
    cadfiles::gsClearPartsLoad();
    setEnabled(true);
}

void frmPartsLoad::turnPage(int step)
{
    const long next = m_page + step;
    // With three pages, a step on from page 3 gives 4 and is ignored; with a count of 0 or -1 no
    // step passes.
    if (next < 1 || next > m_pages)
        return;
    m_page = next;
    setEnabled(false);
    showPageInfo();
    if (!m_txtFolder->text().isEmpty()) {
        clearTiles();
        drawPage();
    }
    setEnabled(true);
}

// The mark follows the last tile focused, not the focus itself: FocusOut only notes the index, and
// the old tile is switched off when another tile gains the focus. Going from tile 2 to tile 5 sets
// m_lostFocus to 2, then turns 2 off and 5 on. So the mark stays while the focus is on a button of
// this window.
void frmPartsLoad::tileFocusIn(int index)
{
    if (m_lostFocus >= 0) {
        m_parts[static_cast<std::size_t>(m_lostFocus)]->gsSelectOff();
        m_panel2->clear();
    }
    if (m_selected >= 0 && m_selected != index)
        m_parts[static_cast<std::size_t>(m_selected)]->gsSelectOff();
    Part* p = m_parts[static_cast<std::size_t>(index)];
    p->gsSelectOn();
    cadfiles::gudtPartsLoad = {std::max(1L, p->PartScale()), p->PartFile().toStdString(), true};
    m_panel2->setText(p->PartFile());
    m_selected = index;
}

// Fills the record before the menu opens, because the menu's action runs loadPart(), which passes
// no file name. Buttons other than 2 are ignored.
void frmPartsLoad::partButton(int index, int button)
{
    if (button != 2)
        return;
    cadfiles::gudtPartsLoad.selected = true;
    cadfiles::gudtPartsLoad.file = m_parts[static_cast<std::size_t>(index)]->PartFile().toStdString();
    forms::popupMenu(*m_mnuPopup, QCursor::pos());
}

void frmPartsLoad::loadPart()
{
    if (!m_root)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::string> words{"PartsLoadRun"};
    words.resize(17);
    m_root->gfSendCommandPlural(1, words);
    // Moves the browser behind other windows without closing it. The command goes first, because
    // the record is cleared once the window is deactivated.
    lower();
    QApplication::restoreOverrideCursor();
}

void frmPartsLoad::activated()
{
    long files = 0, pages = 0;
    countFolder(files, pages);
    if (files != m_files) {
        setEnabled(false);
        m_pages = pages;
        m_files = files;
        // If files went away, the page number is pulled back: page 3 of a folder that now has 2
        // pages becomes 2, and a count of 0 or -1 gives page 1.
        if (m_page > m_pages)
            m_page = std::max(1L, m_pages);
        showPageInfo();
        clearTiles();
        if (!m_txtFolder->text().isEmpty())
            drawPage();
        setEnabled(true);
    }
    cadfiles::gsClearPartsLoad();
}

void frmPartsLoad::deactivated()
{
    cadfiles::gsClearPartsLoad();
    m_panel2->clear();
    if (m_selected >= 0)
        m_parts[static_cast<std::size_t>(m_selected)]->gsSelectOff();
}

void frmPartsLoad::changeEvent(QEvent* event)
{
    // m_root is null before gfShowForm and after closeEvent, so the activation change that comes
    // with closing does not reach deactivated() and clear the record.
    if (event->type() == QEvent::ActivationChange && m_root) {
        if (isActiveWindow())
            activated();
        else
            deactivated();
    }
    QWidget::changeEvent(event);
}

bool frmPartsLoad::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < kTiles; ++i) {
        if (watched != m_parts[static_cast<std::size_t>(i)])
            continue;
        if (event->type() == QEvent::FocusIn)
            tileFocusIn(i);
        else if (event->type() == QEvent::FocusOut)
            m_lostFocus = i;
    }
    return QWidget::eventFilter(watched, event);
}

void frmPartsLoad::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_closing = true;
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPartsLoad::closeEvent(QCloseEvent* event)
{
    // Closed by the close box or the system: no choice is left behind.
    if (!m_closing)
        cadfiles::gsClearPartsLoad();
    m_treeFolder->Clear();
    m_tree.reset();
    m_root = nullptr;
    event->accept();
}

} // namespace cadfilesforms
