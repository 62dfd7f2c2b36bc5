/*
 * Shows a dialog with a tree of drawings grouped by work kind on the left and a picture of the
 * clicked one on the right. Both gfFormShow and setCaption run Form_Load, which fills the tree
 * once and previews the drawing already held in shell::gstrSelMamezuNo. A click on a tree node
 * sets m_selected and redraws the picture from the master's bytes. OK copies m_selected back to
 * shell::gstrSelMamezuNo, which is how a caller learns the choice, since gfFormShow returns 0
 * either way. Cancel and close leave that shared value as it was.
 */
#include "sketch/frmSelectDrawing2.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "shell/ModalRunner.h"
#include "shell/SketchServices.h"
#include "shell/TreeView.h"
#include "sketch/Mod_DxfReader.h"
#include "sketch/Mod_Mamezu.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace {

// Highest work kind accepted. The flag arrays in buildTree have one slot more, so 1000 itself is a
// valid index.
constexpr int kMaxWorkKind = 1000;

// Hands the same pointer back so that a widget can be created, named and stored in one expression;
// ownership stays with its Qt parent.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Null and Empty both become an empty string and don't reach CStr.
std::string textOf(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? std::string() : vb::CStr(v);
}

// 工種名称 of a work kind; empty when it has none.
std::string workKindName(long kind)
{
    // A query that fails to open gives the same empty result as a kind without a name, so
    // buildTree files both under the shared unnamed folder.
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, "SELECT * FROM MT工種2 WHERE 工種番号 = " + std::to_string(kind),
                                  Mod_DBIO::gAdoCon) != 0)
        return {};
    std::string name;
    try {
        if (!rs->eof())
            name = textOf(rs->value("工種名称"));
    } catch (const vb::Error&) {
        // Caught here so that one unreadable name costs only that name; buildTree's own handler
        // would end the whole listing.
        name.clear();
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return name;
}

} // namespace

frmSelectDrawing2::frmSelectDrawing2(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmSelectDrawing2");
    setWindowTitle(QStringLiteral("豆図選択"));
    auto* grid = new QGridLayout(this);
    treTreeView = named(new shell::TreeView(this), "treTreeView");
    picDraw = named(new QLabel(this), "picDraw");
    picDraw->setFixedSize(360, 300);
    picDraw->setFrameShape(QFrame::Panel);
    picDraw->setFrameShadow(QFrame::Sunken);
    picDraw->setAlignment(Qt::AlignCenter);
    picDraw->setStyleSheet("background: white");
    grid->addWidget(treTreeView, 0, 0);
    grid->addWidget(picDraw, 0, 1);

    // Both button rows are built here, and gfFormShow then shows just one of them: OK and cancel
    // when modal, a single close button otherwise.
    fraButan0 = named(new QFrame(this), "fraButan_0");
    auto* row0 = new QHBoxLayout(fraButan0);
    row0->addStretch();
    cmdOK = named(new QPushButton(QStringLiteral("ＯＫ"), fraButan0), "cmdOK");
    cmdCancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), fraButan0), "cmdCancel");
    row0->addWidget(cmdOK);
    row0->addWidget(cmdCancel);
    fraButan1 = named(new QFrame(this), "fraButan_1");
    auto* row1 = new QHBoxLayout(fraButan1);
    row1->addStretch();
    cmdEnd = named(new QPushButton(QStringLiteral("閉じる"), fraButan1), "cmdEnd");
    row1->addWidget(cmdEnd);
    grid->addWidget(fraButan0, 1, 0, 1, 2);
    grid->addWidget(fraButan1, 2, 0, 1, 2);
    resize(640, 380);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdEnd, &QPushButton::clicked, this, &QDialog::reject);
    connect(treTreeView, &shell::TreeView::NodeClick, this,
            [this](shell::TreeNode* node) { treTreeView_NodeClick(node); });
}

// Only 1 means modal; other values open a modeless window.
long frmSelectDrawing2::gfFormShow(long alngShowType)
{
    Form_Load();
    const bool modal = alngShowType == 1;
    fraButan0->setVisible(modal);
    fraButan1->setVisible(!modal);
    if (modal) {
        shell::runModal(*this);
    } else {
        // The modeless window deletes itself on closing, so it must have been created with new,
        // and its pointer is dead afterwards.
        setAttribute(Qt::WA_DeleteOnClose);
        show();
    }
    return 0;
}

void frmSelectDrawing2::setCaption(const std::string& caption)
{
    // Loading comes first, so warnings raised while the tree is built still carry the title set by
    // the constructor.
    Form_Load();
    setWindowTitle(QString::fromStdString(caption));
}

void frmSelectDrawing2::Form_Load()
{
    if (m_loaded)
        return;
    // Set before the work begins, so a further call returns at once and the tree is not built
    // twice.
    m_loaded = true;
    buildTree();
    // The catalogue's names read whole beside the picture.
    forms::widenToRows(*treTreeView, 400);
    Mod_DxfReader::gsInitDxfKeywords();
    // Kept even when the tree has no such drawing: OK without a click then hands the same number
    // back.
    m_selected = shell::gstrSelMamezuNo;
    if (m_selected.empty())
        return;
    // Trimmed because buildTree trims the numbers it puts into the keys.
    if (shell::TreeNode* node = treTreeView->node("DRW" + vb::Trim(m_selected))) {
        treTreeView->setSelectedItem(node);
        treTreeView->scrollToItem(node);
        m_previewed = m_selected;
        msDrawDxf(m_previewed, Mod_Main::gTempPath);
    }
}

void frmSelectDrawing2::buildTree()
{
    treTreeView->Clear();
    treTreeView->setImageList(shell::reportTreeImages());
    treTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Mod_DBIO::AdoRecordset rs;
    if (!Mod_DBIO::gAdoCon ||
        Mod_DBIO::gfOpenRecordset(rs, "SELECT * FROM MT豆図 ", Mod_DBIO::gAdoCon) != 0)
        return;
    try {
        if (rs->eof()) {
            Mod_DBIO::gfCloseRecordset(rs);
            return;
        }
        // True until a kind's first row has been handled, so its name is queried once: three rows
        // of kind 12 cause one lookup and one folder, "R12".
        std::array<bool, kMaxWorkKind + 1> folderMissing;
        folderMissing.fill(true);
        bool unnamedMissing = true;
        // Work kinds that turned out to have no name.
        std::array<bool, kMaxWorkKind + 1> unnamed{};
        treTreeView->Add({}, shell::TreeView::tvwLast, "ROOT", "豆図一覧", "CloseFolder", "OpenFolder")
            ->setExpanded(true);
        for (; !rs->eof(); rs->MoveNext()) {
            const vb::Variant kindValue = rs->value("工種番号");
            // Null counts as 0 and is skipped below without a warning. The range is tested on the
            // double, before the cast cuts off any fraction: 1000.5 is refused, 12.7 becomes 12.
            const double kind = kindValue.isNull() ? 0 : vb::CDbl(kindValue);
            if (kind < 0 || kind > kMaxWorkKind) {
                Mod_Main::gfMsgWarning("工種番号が0から1000の範囲を超えています。",
                                       windowTitle().toStdString());
                continue;
            }
            const long k = long(kind);
            if (k == 0)
                continue;
            std::string folderKey = "R" + std::to_string(k);
            if (folderMissing[std::size_t(k)]) {
                folderMissing[std::size_t(k)] = false;
                const std::string name = workKindName(k);
                if (!name.empty()) {
                    treTreeView->Add("ROOT", shell::TreeView::tvwChild, folderKey, name,
                                     "CloseFolder", "OpenFolder")
                        ->setExpanded(true);
                } else {
                    unnamed[std::size_t(k)] = true;
                }
            }
            if (unnamed[std::size_t(k)]) {
                // Cannot clash with a numbered folder, whose key has no leading zeros ("R1" to
                // "R1000"). Kinds without a name share this one folder.
                folderKey = "R000";
                if (unnamedMissing) {
                    unnamedMissing = false;
                    treTreeView->Add("ROOT", shell::TreeView::tvwChild, folderKey, "未定義工種",
                                     "CloseFolder", "OpenFolder")
                        ->setExpanded(true);
                }
            }
            const std::string number = vb::Trim(textOf(rs->value("豆図番号")));
            // The prefix marks a drawing: treTreeView_NodeClick looks for it and takes the rest as
            // the number, so "DRW105" gives "105". Folder keys must not contain it.
            const std::string key = "DRW" + number;
            if (treTreeView->node(key))
                continue; // a number listed twice shows once
            treTreeView->Add(folderKey, shell::TreeView::tvwChild, key,
                             textOf(rs->value("豆図名称")), "CloseNote", "OpenDrawing");
        }
    } catch (const vb::Error&) {
        // What was read so far stays listed.
    }
    Mod_DBIO::gfCloseRecordset(rs);
}

void frmSelectDrawing2::treTreeView_NodeClick(shell::TreeNode* node)
{
    // Cleared before the node is examined, so clicking a folder drops the earlier choice, and OK
    // would then hand back an empty number.
    picDraw->clear();
    m_selected.clear();
    m_previewed.clear();
    // The key test is still needed for a folder without children, which can arise when its only
    // drawings were already listed under another kind.
    if (!node || node->Children() > 0 || node->Key().find("DRW") == std::string::npos)
        return;
    const std::string number = node->Key().substr(node->Key().find("DRW") + 3);
    m_selected = number;
    m_previewed = number;
    msDrawDxf(number, Mod_Main::gTempPath);
}

void frmSelectDrawing2::msDrawDxf(const std::string& mamezuNo, const std::string& /*folder*/)
{
    // Drawn from the master's bytes: no file is written for a preview, and
    // the drawing stays in the box as its picture.
    QByteArray bytes;
    // On a failed read the box is emptied, so it doesn't go on showing another drawing's picture.
    if (Mod_Mamezu::readMasterSketch(mamezuNo, bytes) != 0) {
        picDraw->clear();
        return;
    }
    Mod_DxfReader::gfDrawDxfBytes(*picDraw, bytes);
}

void frmSelectDrawing2::cmdOK_Click()
{
    // Stored before accept() closes the dialog, so the number is in place when a modal caller
    // resumes.
    shell::gstrSelMamezuNo = m_selected;
    accept();
}
