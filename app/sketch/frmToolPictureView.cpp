/*
 * Shows the photographs filed under Mod_Main::gPicConRecNo as a tree of folders and pictures, with
 * one large view or a page of six thumbnails below it. buildTree gives each node a key made of
 * "CAB" or "PIC" and a record number; nodeClicked parses that key and shows one picture or lists a
 * folder's pictures in m_list. m_mode says whether the step and up buttons then walk m_list or the
 * tree itself. The path offered for dragging is kept in the "Tag" property of CmdDrag, so code
 * that changes the shown picture must update it too.
 */
#include "frmToolPictureView.h"

#include "PhotoView.h"
#include "core/Mod_Main.h"
#include "forms/FitText.h"
#include "forms/MsgBox.h"
#include "forms/Twips.h"
#include "sketch/Mod_Picture.h"
#include "vb/Conversions.h"

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTransform>
#include <QTreeWidget>

#include <cmath>

namespace sketch {

namespace {

// Positions and sizes in this window are given in twips and pass through here, apart from a few
// plain pixel widths.
constexpr int px(int twips)
{
    return forms::twipsToPixels(twips);
}

const QString kCaption = QStringLiteral("写真参照");
const char* const kUnreadable = "表示できない画像フォーマットです。";

// The category word each tab keeps ("" all).
const char* const kTabs[8][2] = {{"全体", ""},
                                 {"着手前・完成", "着手前及び完成写真"},
                                 {"施工状況", "施工状況"},
                                 {"安全管理", "安全管理"},
                                 {"使用材料", "使用材料"},
                                 {"品質管理", "品質管理"},
                                 {"出来形", "出来形管理"},
                                 {"その他", "その他"}};

// Tab 0, or -1 for no tab, shows everything. A picture without a category counts as その他 and so
// appears under tab 7. The match is a substring search: tab 2 accepts any category containing
// 施工状況. The tab must not exceed 7, the last row of kTabs.
bool tabShows(int tab, std::string category)
{
    if (tab <= 0)
        return true;
    if (category.empty())
        category = "その他";
    return category.find(kTabs[tab][1]) != std::string::npos;
}

// A null column reads as an empty string. Callers that must tell null from empty, as buildTree
// does for titles, test isNull themselves.
std::string text(const vb::Variant& v)
{
    return v.isNull() ? std::string() : vb::CStr(v);
}

// The stored preview; `unreadable` when bytes are stored that do not decode.
QImage imageOf(const vb::Variant& v, bool& unreadable)
{
    // A null image has two meanings, and this flag separates them: false when no bytes are stored,
    // true when bytes are there but do not decode.
    unreadable = false;
    const vb::Bytes* bytes = v.get<vb::Bytes>();
    if (!bytes || bytes->empty())
        return {};
    QImage image = Mod_Picture::gfDecodePicture(
        QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())));
    unreadable = image.isNull();
    return image;
}

// Item data role of the node's key, the same string that indexes m_nodes.
const int kKeyRole = Qt::UserRole;

} // namespace

// Builds the widgets and connections first, then resets the state, and opens the database last.
// The window deletes itself on closing, so it must be created with new.
frmToolPictureView::frmToolPictureView(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmToolPictureView"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(px(4300), px(9600));
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    // Adding the first tab makes it current and emits currentChanged. That signal is connected
    // further down, so buildTree does not run before the tree and views exist.
    for (const auto& t : kTabs)
        TabStrip1->addTab(QString::fromUtf8(t[0]));
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(true);
    TabStrip1->setGeometry(0, 0, width(), px(360));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setGeometry(0, px(360), width(), px(3000));
    // An item view receives its mouse events on the viewport, so the drag filter has to sit there
    // and not on the tree.
    TreeView1->viewport()->installEventFilter(this);
    picPictureView = new QWidget(this);
    picPictureView->setObjectName(QStringLiteral("picPictureView"));
    picPictureView->setGeometry(0, px(3400), width(), px(5200));
    CmdDrag = new QPushButton(QStringLiteral("書類に貼り付ける場合ここからドラッグしてください"), picPictureView);
    CmdDrag->setObjectName(QStringLiteral("CmdDrag"));
    CmdDrag->setGeometry(0, 0, px(4092), px(330));
    // Its sentence reads whole on its one line: the font steps down until
    // it fits between the button's margins.
    {
        QStyleOptionButton opt;
        opt.initFrom(CmdDrag);
        const int room = CmdDrag->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, CmdDrag).width() - 6;
        CmdDrag->setFont(forms::fontFitting(CmdDrag->font(), CmdDrag->text(), room));
    }
    CmdDrag->installEventFilter(this);
    // The pan pointer from the program folder's cursor file; Qt's closed
    // hand when the file is missing or unreadable.
    const QPixmap hand(QString::fromStdString(Mod_Main::gAppPath) + QStringLiteral("/hand_close.cur"));
    PhotoView::setPanCursor(hand.isNull() ? QCursor(Qt::ClosedHandCursor) : QCursor(hand));
    picView[0] = new PhotoView(picPictureView, true);
    picView[0]->setGeometry(0, px(720), px(4092), px(3012));
    // Boxes 1 to 6 fill three rows of two. Box 4 has column 3 % 2 = 1 and row 3 / 2 = 1, which
    // puts it at 1920, 1800 twips. The boxes are 12 twips larger than their spacing, so neighbours
    // overlap by that much.
    for (int i = 1; i <= 6; ++i) {
        picView[std::size_t(i)] = new PhotoView(picPictureView);
        picView[std::size_t(i)]->setGeometry(px((i - 1) % 2 * 1920), px(360 + (i - 1) / 2 * 1440), px(1932),
                                             px(1452));
        connect(picView[std::size_t(i)], &PhotoView::released, this, [this, i] { openFromList(i); });
    }
    for (int i = 0; i <= 6; ++i)
        picView[std::size_t(i)]->setObjectName(QStringLiteral("picView_%1").arg(i));
    VScrolPic = new QScrollBar(Qt::Vertical, picPictureView);
    VScrolPic->setObjectName(QStringLiteral("VScrolPic"));
    VScrolPic->setGeometry(px(3860), px(360), 18, px(4320));
    connect(VScrolPic, &QScrollBar::valueChanged, this, [this](int p) { showPage(p); });
    const auto navButton = [&](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, picPictureView);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(left), px(4700), px(1200), px(360));
        return b;
    };
    cmdPrev = navButton("cmdPrev", QStringLiteral("<<"), 0);
    cmdUP = navButton("cmdUP", QStringLiteral("▲"), 1440);
    cmdNext = navButton("cmdNext", QStringLiteral(">>"), 2880);
    connect(cmdPrev, &QPushButton::clicked, this, [this] { step(-1); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { step(1); });
    connect(cmdUP, &QPushButton::clicked, this, [this] { up(); });
    cmdOK = new QPushButton(QStringLiteral("閉じる"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(width() - px(1300), height() - px(480), px(1200), px(400));
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    // The rebuild deletes the old nodes, so initialState then drops the picture list taken from
    // them and returns to the single view.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this](int tab) {
        buildTree(tab);
        initialState();
    });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { nodeClicked(n); });

    // Slot 0 keeps the key of the listed folder and slots 1 to kMaxList the pictures, hence one
    // slot more than kMaxList.
    m_list.resize(kMaxList + 1);
    initialState();
    // Without a record number, or when the connection fails, the window still opens. m_connected
    // stays false, so later tab changes find nothing to query and leave the tree empty.
    if (Mod_Main::gPicConRecNo < 1)
        return;
    if (Mod_DBIO::gfOpenConnection(m_con, Mod_Main::gPhotoDBPath + Mod_Main::gPhotoDBFile) != 0) {
        forms::gfMsgWarning("写真ＤＢの接続に失敗しました。", kCaption.toStdString());
        return;
    }
    // Must be set before buildTree, which returns with an empty tree while it is false.
    m_connected = true;
    buildTree(0);
}

// Closes the connection only if the constructor opened it.
frmToolPictureView::~frmToolPictureView()
{
    if (m_connected)
        Mod_DBIO::gfCloseConnection(m_con);
}

// The first five characters of the stored path are replaced by gPhotoPicPath: "12345/a.jpg" gives
// gPhotoPicPath followed by "/a.jpg". A stored path of five characters or fewer gives
// gPhotoPicPath alone.
std::string frmToolPictureView::picturePath(const std::string& savePath)
{
    return Mod_Main::gPhotoPicPath + (savePath.size() > 5 ? savePath.substr(5) : std::string());
}

// Counts up to the first slot without a path, so a slot left empty ends the list even if later
// ones are filled.
int frmToolPictureView::listCount() const
{
    int n = 0;
    for (int i = 1; i <= kMaxList && !m_list[std::size_t(i)].path.empty(); ++i)
        ++n;
    return n;
}

QString frmToolPictureView::dragPath() const
{
    return CmdDrag->property("Tag").toString();
}

// Returns to the state before any click: empty list, no drag path, the large view visible and the
// thumbnails, scroll bar and step buttons hidden.
void frmToolPictureView::initialState()
{
    clearList();
    m_pos = 0;
    m_offset = 0;
    m_mode = Mode::SingleFromTree;
    picView[0]->setVisible(true);
    for (int i = 1; i <= 6; ++i)
        picView[std::size_t(i)]->setVisible(false);
    VScrolPic->setVisible(false);
    // Raising the minimum to 1 can move the value and emit valueChanged; the block keeps this
    // reset from calling showPage.
    VScrolPic->blockSignals(true);
    VScrolPic->setRange(1, 1);
    VScrolPic->blockSignals(false);
    for (QPushButton* b : {cmdPrev, cmdUP, cmdNext})
        b->setVisible(false);
    CmdDrag->setProperty("Tag", QString());
}

// Resets the slots but keeps the vector's size, so indexes up to kMaxList stay valid.
void frmToolPictureView::clearList()
{
    for (Entry& e : m_list)
        e = Entry{};
}

// Reads the folders first and then the pictures, since a picture can be hung only under a folder
// node that already exists.
void frmToolPictureView::buildTree(int tab)
{
    // m_nodes holds plain pointers to the items this clear deletes, so the two are emptied
    // together.
    TreeView1->clear();
    m_nodes.clear();
    if (!m_connected)
        return;
    const std::string con = std::to_string(Mod_Main::gPicConRecNo);
    const QIcon folder = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon photo = style()->standardIcon(QStyle::SP_FileIcon);
    std::map<long, long> parents; // folder → its parent
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs,
                                  "SELECT CAB_RECNO , CAB_PARENT , CAB_NAME , CON_RECNO FROM CABINET WHERE "
                                  "CON_RECNO = " + con + " ORDER BY CAB_PARENT , CAB_SORT",
                                  m_con) == 0) {
        bool first = true;
        for (; !rs->eof(); rs->MoveNext()) {
            const long cab = long(vb::CDbl(rs->Fields(0).Value()));
            // A null parent counts as 0, a folder at the top level.
            const long parent = rs->Fields(1).Value().isNull() ? 0 : long(vb::CDbl(rs->Fields(1).Value()));
            // Recorded before the folder may be skipped: the picture loop looks here to recognise
            // folders whose parent is -1.
            parents[cab] = parent;
            if (parent == -1)
                continue;
            QTreeWidgetItem* node = nullptr;
            if (parent == 0) {
                node = new QTreeWidgetItem(TreeView1);
            } else {
                // The rows come in CAB_PARENT order, and a folder finds its parent here only when
                // the parent's row was read before its own.
                const auto up = m_nodes.find("CAB" + std::to_string(parent));
                if (up == m_nodes.end())
                    continue; // a folder whose parent is not listed is left out
                node = new QTreeWidgetItem(up->second);
            }
            const std::string key = "CAB" + std::to_string(cab);
            node->setText(0, QString::fromStdString(text(rs->Fields(2).Value())));
            node->setIcon(0, folder);
            node->setData(0, kKeyRole, QString::fromStdString(key));
            m_nodes[key] = node;
            // The first top-level folder opens; the others stay collapsed.
            if (parent == 0 && first) {
                node->setExpanded(true);
                first = false;
            }
        }
        Mod_DBIO::gfCloseRecordset(rs);
    }
    if (Mod_DBIO::gfOpenRecordset(rs,
                                  "SELECT PIC_RECNO , CAB_RECNO , CON_RECNO , PIC_SAVEPATH , 写真区分 , 写真タイトル  "
                                  "FROM PICTURE WHERE CON_RECNO = " + con + " ORDER BY CAB_RECNO , PIC_SORT",
                                  m_con) == 0) {
        for (; !rs->eof(); rs->MoveNext()) {
            const long pic = long(vb::CDbl(rs->Fields(0).Value()));
            const long cab = rs->Fields(1).Value().isNull() ? 0 : long(vb::CDbl(rs->Fields(1).Value()));
            // Pictures of the waste folder or of a missing folder stay out.
            const auto p = parents.find(cab);
            if (p == parents.end() || p->second < 0)
                continue;
            if (!tabShows(tab, text(rs->Fields(4).Value())))
                continue;
            // A folder can have a record and still no node, when its parent was not listed. Its
            // pictures are then left out with it.
            const auto folderNode = m_nodes.find("CAB" + std::to_string(cab));
            if (folderNode == m_nodes.end())
                continue;
            std::string title = text(rs->Fields(5).Value());
            // Only a null title falls back to the file name; a title stored as an empty string
            // stays empty.
            if (rs->Fields(5).Value().isNull())
                title = QFileInfo(QString::fromStdString(picturePath(text(rs->Fields(3).Value())))).fileName().toStdString();
            // All folders are in place by now, so under any node the subfolders come before the
            // pictures.
            auto* node = new QTreeWidgetItem(folderNode->second);
            const std::string key = "PIC" + std::to_string(pic);
            node->setText(0, QString::fromStdString(title));
            node->setIcon(0, photo);
            node->setData(0, kKeyRole, QString::fromStdString(key));
            m_nodes[key] = node;
        }
        Mod_DBIO::gfCloseRecordset(rs);
    }
}

// Gives an empty string when the query fails or the record is gone. Callers read that as no
// picture: an empty box, an end of the list or no drag.
std::string frmToolPictureView::pathOf(long picNo)
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, "SELECT PIC_SAVEPATH FROM PICTURE WHERE PIC_RECNO = " + std::to_string(picNo),
                                  m_con) != 0)
        return {};
    std::string path = rs->eof() ? std::string() : picturePath(text(rs->Fields(0).Value()));
    Mod_DBIO::gfCloseRecordset(rs);
    return path;
}

// Leaving the thumbnails empties their boxes, so a return to them must be followed by showPage.
// m_list, m_offset and m_pos are not touched, which lets up() come back to the same page.
void frmToolPictureView::setMode(Mode mode)
{
    m_mode = mode;
    const bool thumbs = mode == Mode::Thumbnails;
    picView[0]->setVisible(!thumbs);
    for (int i = 1; i <= 6; ++i) {
        picView[std::size_t(i)]->setVisible(thumbs);
        if (!thumbs)
            picView[std::size_t(i)]->setPicture({});
    }
    VScrolPic->setVisible(thumbs);
    for (QPushButton* b : {cmdPrev, cmdUP, cmdNext})
        b->setVisible(!thumbs);
}

// Runs on a click and is also called directly by step and up. The node's list, scroll range and
// drag path are rebuilt from nothing each time.
void frmToolPictureView::nodeClicked(QTreeWidgetItem* node)
{
    if (!node)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CmdDrag->setProperty("Tag", QString());
    clearList();
    VScrolPic->blockSignals(true);
    // The slider raises a maximum below the minimum, so this gives the range 1 to 1 and the value
    // ends at 1.
    VScrolPic->setRange(1, 0);
    VScrolPic->setValue(0);
    VScrolPic->blockSignals(false);
    const std::string key = node->data(0, kKeyRole).toString().toStdString();
    // A node without children is a picture or an empty folder; the key decides, and only a "PIC"
    // key is loaded.
    if (node->childCount() == 0) {
        setMode(Mode::SingleFromTree);
        if (key.find("PIC") != std::string::npos) {
            // Skips the three letters of the prefix: "PIC120" gives 120.
            const long pic = std::stol(key.substr(key.find("PIC") + 3));
            showPicture(pic);
            CmdDrag->setProperty("Tag", QString::fromStdString(pathOf(pic)));
        }
    } else {
        setMode(Mode::Thumbnails);
        // Kept so that up() can select the folder again after a picture was opened from its
        // thumbnails.
        m_list[0].key = key;
        int n = 0;
        // Direct child pictures only: subfolders are skipped without using a slot, and pictures
        // beyond kMaxList are not listed.
        for (int c = 0; c < node->childCount() && n < kMaxList; ++c) {
            const std::string childKey = node->child(c)->data(0, kKeyRole).toString().toStdString();
            if (childKey.find("PIC") == std::string::npos)
                continue;
            Entry& e = m_list[std::size_t(++n)];
            e.picNo = std::stol(childKey.substr(childKey.find("PIC") + 3));
            e.path = pathOf(e.picNo);
            e.key = childKey;
        }
        // One row of two pictures a step: 7 pictures give positions 1 to 4.
        const int upper = int(std::nearbyint(n / 2.0));
        // nearbyint normally rounds halves to the even number: 9 pictures give 4.5 and so 4, and
        // position 4 shows slots 7 to 12, which still reaches the ninth. Without pictures the
        // maximum is held at 1.
        VScrolPic->setRange(1, std::max(1, upper));
        // Comes after setMode, which shows the bar whatever the count; up to six pictures fit on
        // one page.
        VScrolPic->setVisible(n > 6);
        VScrolPic->setValue(1);
        // Called directly because the value is already 1, so the setValue above emits no signal.
        showPage(1);
    }
    // Override cursors stack, so this must match the one set at the top; a return added in between
    // would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
}

// Position p shows slots 2p - 1 to 2p + 4: position 4 sets m_offset to 6 and shows 7 to 12.
// Outside thumbnail mode it returns before touching m_offset, which up() still needs.
void frmToolPictureView::showPage(int position)
{
    if (position < 1 || m_mode != Mode::Thumbnails)
        return;
    m_offset = 2 * position - 2;
    for (int i = 1; i <= 6; ++i) {
        const int at = m_offset + i;
        // The last page can run past kMaxList; such a box gets no entry and is emptied like an
        // unused slot.
        const Entry* e = at <= kMaxList ? &m_list[std::size_t(at)] : nullptr;
        if (!e || e->path.empty())
            picView[std::size_t(i)]->setPicture({});
        else
            showThumbnail(i, e->picNo);
    }
}

// Draws the preview stored in the database and ignores the file path, so paging opens no picture
// files.
void frmToolPictureView::showThumbnail(int box, long picNo)
{
    QImage preview;
    std::string file;
    readPicture(picNo, preview, file);
    picView[std::size_t(box)]->setPicture(preview);
}

// Reads for a thumbnail and reports a bad preview at once. showPicture calls readRecord itself
// because it needs the unreadable flag again later.
bool frmToolPictureView::readPicture(long picNo, QImage& preview, std::string& file)
{
    bool unreadable = false;
    const bool found = readRecord(picNo, preview, file, unreadable);
    // A stored preview that does not decode leaves its box empty and is said so.
    if (unreadable)
        forms::gfMsgWarning(kUnreadable, kCaption.toStdString());
    return found;
}

// The outputs are written only when a row is found, so callers must start with an empty image and
// path and a false flag.
bool frmToolPictureView::readRecord(long picNo, QImage& preview, std::string& file, bool& unreadable)
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs,
                                  "SELECT PIC_RECNO , PIC_SAVEPATH , PIC_IMAGE FROM PICTURE WHERE PIC_RECNO = " +
                                      std::to_string(picNo),
                                  m_con) != 0)
        return false;
    const bool found = !rs->eof();
    if (found) {
        preview = imageOf(rs->Fields(2).Value(), unreadable);
        file = picturePath(text(rs->Fields(1).Value()));
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return found;
}

// Prefers the picture file and falls back on the stored preview when the file cannot be opened.
void frmToolPictureView::showPicture(long picNo)
{
    PhotoView* view = picView[0];
    // Emptied first, so each early return below leaves no earlier picture standing under the new
    // selection.
    view->setPicture({});
    QImage preview;
    std::string file;
    bool unreadable = false;
    if (!readRecord(picNo, preview, file, unreadable))
        return;
    if (unreadable)
        forms::gfMsgWarning(kUnreadable, kCaption.toStdString());
    const bool portrait = !preview.isNull() && preview.width() < preview.height();
    // A picture file that is missing leaves its stored preview shown; one
    // that is there but cannot be shown is said so, the box left empty.
    QFile source(QString::fromStdString(file));
    if (file.empty() || !source.open(QIODevice::ReadOnly)) {
        // An unreadable preview was already reported above, so it gets no second message here; the
        // view then receives a null image.
        if (preview.isNull() && !unreadable)
            forms::gfMsgWarning(kUnreadable, kCaption.toStdString());
        else
            view->setPicture(preview);
        return;
    }
    // The size is checked before readAll, so a file over the limit is refused without being loaded
    // into memory.
    const Mod_Picture::DecodedPicture decoded =
        source.size() > Mod_Picture::kMaxPictureBytes
            ? Mod_Picture::DecodedPicture{Mod_Picture::kPictureTooLarge, {}}
            : Mod_Picture::decodePicture(source.readAll(), QFileInfo(source).fileName());
    // Status 0 alone goes on to the drawing; any other status gives its message and leaves the
    // view empty.
    switch (decoded.status) {
    case 0:
        break;
    case Mod_Picture::kPictureNoConverter:
        forms::gfMsgError("画像加工DLL(CSLIB30.DLL)がありません。", kCaption.toStdString());
        return;
    case Mod_Picture::kPictureTooLarge:
    case Mod_Picture::kPictureDamaged:
        forms::gfMsgWarning(Mod_Picture::refusalMessage(decoded.status), kCaption.toStdString());
        return;
    default:
        forms::gfMsgWarning(kUnreadable, kCaption.toStdString());
        return;
    }
    // With a 120 by 160 preview, a 1600 by 1200 picture is turned 90 degrees clockwise to 1200 by
    // 1600. Without a preview, or with one that is not upright, the picture is shown as decoded.
    QImage picture = decoded.image;
    // A picture stored lying on its side is turned as its preview stands.
    if (portrait && picture.width() > picture.height())
        picture = picture.transformed(QTransform().rotate(90));
    view->setPicture(picture);
}

void frmToolPictureView::openFromList(int box)
{
    // Turns a box into a list slot: with m_offset at 2, box 3 is slot 5. A click on an empty box
    // ends at the next test with the mode unchanged, and step does not read m_pos in thumbnail
    // mode.
    m_pos = m_offset + box;
    if (m_pos > kMaxList || m_list[std::size_t(m_pos)].path.empty())
        return;
    const Entry& e = m_list[std::size_t(m_pos)];
    CmdDrag->setProperty("Tag", QString::fromStdString(e.path));
    setMode(Mode::SingleFromList);
    showPicture(e.picNo);
    select(e.key, "SingleViewPaint");
}

// Moves the tree's selection to the node of a key. The procedure text goes into the error message
// shown when the key has no node.
bool frmToolPictureView::select(const std::string& key, const char* procedure)
{
    const auto it = m_nodes.find(key);
    if (it == m_nodes.end()) {
        forms::gfMsgError(std::string("移動できません。\r\nKey=") + key + "\r\n" + procedure + " 5",
                          "システムエラー");
        return false;
    }
    // setCurrentItem does not emit itemClicked, so nodeClicked does not run and m_list survives.
    TreeView1->setCurrentItem(it->second);
    return true;
}

// Moves to the next or previous picture, wrapping at both ends; delta is 1 or -1.
void frmToolPictureView::step(int delta)
{
    if (m_mode == Mode::SingleFromList) {
        int pos = m_pos + delta;
        // With 7 pictures listed, a step on from 7 finds slot 8 empty and goes to 1.
        if (delta > 0 && (pos > kMaxList || m_list[std::size_t(pos)].path.empty()))
            pos = 1;
        // Going back from slot 1 would reach slot 0, the folder's own, so the last slot with a
        // picture number is looked up from the end.
        if (delta < 0 && pos < 1) {
            pos = 1;
            for (int i = kMaxList; i >= 1; --i)
                if (m_list[std::size_t(i)].picNo > 0) {
                    pos = i;
                    break;
                }
        }
        m_pos = pos;
        const Entry& e = m_list[std::size_t(pos)];
        CmdDrag->setProperty("Tag", QString::fromStdString(e.path));
        showPicture(e.picNo);
        select(e.key, delta > 0 ? "cmdNext_Click 1 Error=" : "cmdPrev_Click 1 Error=");
        return;
    }
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node)
        return;
    QTreeWidgetItem* parent = node->parent();
    const int count = parent ? parent->childCount() : TreeView1->topLevelItemCount();
    const int at = parent ? parent->indexOfChild(node) : TreeView1->indexOfTopLevelItem(node);
    // Adding count keeps the remainder from going negative: with 5 siblings, one back from index 0
    // is (0 - 1 + 5) % 5 = 4. Siblings include folders, so a step can land on one.
    const int next = (at + delta + count) % count;
    QTreeWidgetItem* target = parent ? parent->child(next) : TreeView1->topLevelItem(next);
    TreeView1->setCurrentItem(target);
    // Called by hand because changing the current item counts as no click. A folder with children
    // switches the window to thumbnails here.
    nodeClicked(target);
}

void frmToolPictureView::up()
{
    if (m_mode == Mode::SingleFromList) {
        CmdDrag->setProperty("Tag", QString());
        // The mode is set before showPage, which does nothing outside thumbnail mode.
        setMode(Mode::Thumbnails);
        // Inverts the sum in showPage: an offset of 6 gives position 4. Stepping through pictures
        // leaves m_offset alone, so this is the page the picture was opened from.
        showPage(m_offset / 2 + 1);
        select(m_list[0].key, "cmdUP_Click 1 Error=");
        return;
    }
    QTreeWidgetItem* node = TreeView1->currentItem();
    // A top-level node has no parent, and the button then does nothing.
    if (node && node->parent()) {
        TreeView1->setCurrentItem(node->parent());
        nodeClicked(node->parent());
    }
}

// Starts at most one drag for each press, and none when the press found no path. The path travels
// as plain text.
bool frmToolPictureView::startDrag(QWidget* source)
{
    if (m_dragPath.empty() || m_dragStarted)
        return false;
    // Set before exec, which handles events until the drop, so further mouse moves cannot start a
    // second drag.
    m_dragStarted = true;
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(m_dragPath));
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    return true;
}

// Picks the path on the press and starts the drag on a move with the left button held. Events
// still go on to the base class, so clicks and selection in the tree keep working.
bool frmToolPictureView::eventFilter(QObject* watched, QEvent* event)
{
    const bool onTree = watched == TreeView1->viewport();
    const bool onButton = watched == CmdDrag;
    if (!onTree && !onButton)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_dragStarted = false;
        m_dragPath.clear();
        if (onButton) {
            m_dragPath = CmdDrag->property("Tag").toString().toStdString();
        } else if (TreeView1->topLevelItemCount() > 0) {
            // The node under the pointer becomes the selection first.
            const auto* me = static_cast<QMouseEvent*>(event);
            // The filter runs before the tree handles the press, when its current item is still
            // the old one, so the node is looked up by position. The event belongs to the
            // viewport, whose coordinates itemAt expects. On empty space the current item is used.
            QTreeWidgetItem* at = TreeView1->itemAt(me->position().toPoint());
            QTreeWidgetItem* node = at ? at : TreeView1->currentItem();
            const std::string key = node ? node->data(0, kKeyRole).toString().toStdString() : std::string();
            // Folders, even empty ones, give no path, so a press on them starts no drag.
            if (node && node->childCount() == 0 && key.find("PIC") != std::string::npos)
                m_dragPath = pathOf(std::stol(key.substr(key.find("PIC") + 3)));
        }
    } else if (event->type() == QEvent::MouseMove) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->buttons() & Qt::LeftButton)
            startDrag(onTree ? static_cast<QWidget*>(TreeView1) : CmdDrag);
    }
    return QWidget::eventFilter(watched, event);
}

// The viewer deletes itself when closed, so the returned pointer is valid only until then and the
// caller must not keep it longer.
QWidget* showPictureView(QWidget* owner)
{
    auto* viewer = new frmToolPictureView(owner);
    viewer->show();
    return viewer;
}

} // namespace sketch
