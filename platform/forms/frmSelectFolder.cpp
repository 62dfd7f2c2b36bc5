#include "forms/frmSelectFolder.h"

#include "forms/MsgBox.h"
#include "forms/TreeView.h"
#include "forms/cDTree.h"
#include "vb/Error.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string hex(long n)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lX", n);
    return buf;
}

} // namespace

namespace forms {

frmSelectFolder::frmSelectFolder(const FolderPickerStyle& style)
    : m_style(style), m_dtree(std::make_unique<cDTree>())
{
    setObjectName("frmSelectFolder");
    m_dtree->setChoiceTellsError(m_style.choiceTellsError);
    auto* grid = new QGridLayout(this);
    auto* lbl = new QLabel(QStringLiteral("フォルダ名称"), this);
    lbl->setObjectName("lblFolder");
    m_txtFolder = new QLineEdit(this);
    m_txtFolder->setObjectName("txtFolder");
    m_tree = new TreeView(this);
    m_tree->setObjectName(q(m_style.treeName));
    m_cmdMD = new QPushButton(q(m_style.newFolderCaption), this);
    m_cmdMD->setObjectName(q(m_style.newFolderName));
    if (m_style.newFolderCaption.empty())
        m_cmdMD->setIcon(this->style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    auto* ok = new QPushButton(QStringLiteral("ＯＫ"), this);
    ok->setObjectName("cmdOK");
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(q(m_style.cancelName));
    auto* unused = new QListWidget(this);
    unused->setObjectName("lstData");
    unused->hide();
    grid->addWidget(lbl, 0, 0);
    grid->addWidget(m_txtFolder, 0, 1, 1, 2);
    grid->addWidget(m_tree, 1, 0, 1, 3);
    grid->addWidget(m_cmdMD, 2, 0);
    grid->addWidget(ok, 2, 1);
    grid->addWidget(cancel, 2, 2);

    connect(m_tree, &TreeView::NodeClick, this, [this](TreeNode* n) {
        if (n)
            m_txtFolder->setText(q(folderBoxText(n->Key())));
    });
    connect(m_cmdMD, &QPushButton::clicked, this, &frmSelectFolder::cmdMD_Click);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_dtree->refusesHighlighted()) {
            m_txtFolder->setText(q(folderBoxText(m_dtree->path())));
            return;
        }
        gstrPath = m_dtree->path();
        close();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    // Enter chooses the folder shown; making a folder is asked for by its
    // own button only.
    for (QPushButton* b : {m_cmdMD, cancel})
        b->setAutoDefault(false);
    ok->setAutoDefault(true);
    ok->setDefault(true);
}

frmSelectFolder::~frmSelectFolder() = default;

std::string frmSelectFolder::folderBoxText(const std::string& path)
{
    std::string p = q(path).trimmed().toStdString();
    if (p.size() > 3 && p.back() == '/')
        p.pop_back();
    return p;
}

long frmSelectFolder::prepare(const std::string& astrPath, const std::string& astrTitle, bool ablnFlag,
                              const std::string& fallback)
{
    m_cmdMD->setVisible(ablnFlag);
    gstrPath.clear();
    m_tree->Clear();
    m_dtree->setTreeView(m_tree);
    const bool exists = !astrPath.empty() && QFileInfo(q(astrPath)).isDir();
    try {
        m_dtree->setPath(exists ? astrPath : fallback);
    } catch (const vb::Error& e) {
        return e.number();
    }
    m_txtFolder->setText(q(folderBoxText(m_dtree->path())));
    if (QScreen* screen = QApplication::primaryScreen()) {
        // Centred at the size it is shown in: laid out first, for the size
        // of a dialog not yet laid out (nor polished by its style) is not
        // the one the user meets.
        ensurePolished();
        adjustSize();
        const QRect s = screen->geometry();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
    setWindowTitle(q(astrTitle));
    return 0;
}

void frmSelectFolder::cmdMD_Click()
{
    // The folder is made where the picker shows: a folder that cannot be
    // read, reached with the keys, is refused with its cause, never passed
    // over for the last folder that could.
    if (m_dtree->refusesHighlighted()) {
        m_txtFolder->setText(q(folderBoxText(m_dtree->path())));
        return;
    }
    const std::string name =
        q(InputBox(m_style.prompt, m_style.promptTitle)).trimmed().toStdString();
    if (name.empty())
        return;
    const std::string base = m_dtree->path();
    try {
        // One folder inside the current one: a name with a separator or a
        // dot name would make or reach a folder elsewhere.
        if (name.find('/') != std::string::npos || name == "." || name == "..")
            throw vb::Error(52, "frmSelectFolder", "ファイル名または番号が不正です。");
        QDir dir(q(base));
        // Only a folder of that name can be moved to; a file blocks the name.
        const QFileInfo existing(dir.filePath(q(name)));
        if (existing.isDir())
            throw vb::Error(75, "frmSelectFolder", "パス名が無効です。");
        if (existing.exists() || existing.isSymLink())
            throw vb::Error(58, "frmSelectFolder", "既に同名のファイルがあります。");
        if (::mkdir(dir.filePath(q(name)).toLocal8Bit().constData(), 0777) != 0) {
            // The cause the system gives, in the user's words.
            switch (errno) {
            case EACCES:
            case EPERM:
            case EROFS:
                throw vb::Error(70, "frmSelectFolder", "書き込みの権限がありません。");
            case ENOSPC:
            case EDQUOT:
                throw vb::Error(61, "frmSelectFolder", "ディスクの空き容量が不足しています。");
            case ENAMETOOLONG:
                throw vb::Error(52, "frmSelectFolder", "ファイル名が長すぎます。");
            default:
                throw vb::Error(75 + 1, "frmSelectFolder", "パスが見つかりません。");
            }
        }
        m_dtree->Refresh();
        m_dtree->setPath(base + name);
        m_txtFolder->setText(q(folderBoxText(m_dtree->path())));
    } catch (const vb::Error& e) {
        if (!m_style.failText.empty()) {
            MsgBox(m_style.failText, vbExclamation, m_style.failTitle);
            return;
        }
        if (e.number() == 75) {
            if (MsgBox(name + "\rは既に存在しています。そこに移動しますか？",
                              vbYesNo + vbExclamation,
                              applicationTitle()) == vbYes) {
                // A folder the tree does not list (a hidden one) cannot be
                // moved to; the tree stays where it was.
                try {
                    m_dtree->setPath(base + name);
                } catch (const vb::Error&) {
                    m_dtree->setPath(base);
                }
                m_txtFolder->setText(q(folderBoxText(m_dtree->path())));
            }
            return;
        }
        MsgBox(e.source() + ": &H" + hex(e.number()) + "\r" + e.what(), vbExclamation,
                      applicationTitle());
    }
}

} // namespace forms
