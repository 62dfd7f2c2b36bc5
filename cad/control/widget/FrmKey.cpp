/*
 * Runs a tool window over the link-key table of mod_LinkKey: formLoad copies the table into the
 * list and into m_link, the user's clicks and edits act on the engine m_root, and paintWithKey
 * redraws the drawing for one key. m_link runs parallel to the list rows, so the list must be
 * cleared before formLoad fills both again. m_eventCancel is raised while code changes widgets, so
 * that the signal handlers do not take the change for the user's. gfShow begins a session; unload
 * ends it but keeps m_root, while gsTerminate also lets the engine go.
 */
#include "widget/FrmKey.h"

#include "forms/ModalRunner.h"
#include "api/WindowHost.h"

#include "widget/mod_WindowControl.h"

#include "api/Input.h"
#include "api/FigurePainter.h"
#include "api/HostObjects.h"
#include "control/clsCadMain.h"
#include "control/mod_LinkKey.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace qxcad {

namespace lk = cadcontrol::mod_LinkKey;

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }

using cadapi::WindowHost;

} // namespace

FrmKey::FrmKey() : QWidget(nullptr, Qt::Tool)
{
    setObjectName("FrmKey");
    setWindowTitle("検索キーの設定");
    auto* top = new QVBoxLayout(this);

    auto* frmKey = new QGroupBox("索引キー", this);
    frmKey->setObjectName("frmKey");
    m_lstKey = new QListWidget(frmKey);
    m_lstKey->setObjectName("lstKey");
    (new QVBoxLayout(frmKey))->addWidget(m_lstKey);
    top->addWidget(frmKey);

    auto* frame1 = new QGroupBox("変更", this);
    frame1->setObjectName("Frame1");
    m_txtKey = new QLineEdit(frame1);
    m_txtKey->setObjectName("txtKey");
    auto* cmdSetKey = new QPushButton("変更", frame1);
    cmdSetKey->setObjectName("cmdSetKey");
    auto* row1 = new QHBoxLayout(frame1);
    row1->addWidget(m_txtKey);
    row1->addWidget(cmdSetKey);
    top->addWidget(frame1);

    auto* frame2 = new QGroupBox("強調表示", this);
    frame2->setObjectName("Frame2");
    auto* label1 = new QLabel("選択「検索キー」図形を強調表示", frame2);
    label1->setObjectName("Label1");
    m_optDisp[0] = new QRadioButton("する", frame2);
    m_optDisp[0]->setObjectName("optDisp(0)");
    m_optDisp[1] = new QRadioButton("しない", frame2);
    m_optDisp[1]->setObjectName("optDisp(1)");
    auto* row2 = new QHBoxLayout(frame2);
    row2->addWidget(label1);
    row2->addWidget(m_optDisp[0]);
    row2->addWidget(m_optDisp[1]);
    top->addWidget(frame2);

    auto* buttons = new QHBoxLayout;
    auto* cmdCreate = new QPushButton("新規作成", this);
    cmdCreate->setObjectName("cmdCreate");
    auto* cmdInit = new QPushButton("初期化", this);
    cmdInit->setObjectName("cmdInit");
    auto* cmdClose = new QPushButton("閉じる", this);
    cmdClose->setObjectName("cmdClose");
    buttons->addWidget(cmdCreate);
    buttons->addWidget(cmdInit);
    buttons->addWidget(cmdClose);
    top->addLayout(buttons);

    auto* frmHelp = new QGroupBox(this);
    frmHelp->setObjectName("frmHelp");
    auto* help = new QVBoxLayout(frmHelp);
    const char* lines[] = {"ファイルオープン時に図形に設定されている「検索キー」の一覧が表示されます。",
                           "チェックボックス",
                           "・チェック有り",
                           "検索キーが設定されている図形が存在します。",
                           "・チェック無し",
                           "検索キーが設定されている図形が存在しません。",
                           "変更",
                           "選択されている図形の「検索キー」を変更する場合は",
                           "変更欄で名称を変更し「変更」ボタンをおしてください。"};
    int i = 0;
    // The labels are numbered from 0 in the order of the text, so the nine lines become lblHelp(0)
    // to lblHelp(8).
    for (const char* line : lines) {
        auto* l = new QLabel(line, frmHelp);
        l->setObjectName(QString("lblHelp(%1)").arg(i++));
        help->addWidget(l);
    }
    top->addWidget(frmHelp);

    connect(m_lstKey, &QListWidget::itemClicked, this, &FrmKey::onListClicked);
    connect(m_lstKey, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // A check mark shows what the drawing holds; the user cannot change it.
        if (m_eventCancel)
            return;
        // The range is tested before m_link is read because row() gives -1 for an item that is not
        // in the list. If the user ticks row 2 while m_link[2] is false, Checked differs from
        // false and the box goes back to Unchecked.
        const int row = m_lstKey->row(item);
        const bool linked = row >= 0 && row < static_cast<int>(m_link.size()) && m_link[row];
        if ((item->checkState() == Qt::Checked) != linked) {
            // Putting the box back emits itemChanged again; the flag stops that nested call at its
            // first test.
            m_eventCancel = true;
            item->setCheckState(linked ? Qt::Checked : Qt::Unchecked);
            m_eventCancel = false;
        }
    });
    // textEdited is emitted for typing but not for setText, so filling the field from code does
    // not rename a row.
    connect(m_txtKey, &QLineEdit::textEdited, this, &FrmKey::onTextChanged);
    connect(cmdSetKey, &QPushButton::clicked, this, &FrmKey::onSetKey);
    for (QRadioButton* opt : m_optDisp)
        connect(opt, &QRadioButton::clicked, this, [this] {
            if (m_eventCancel)
                return;
            QListWidgetItem* item = m_lstKey->currentItem();
            paintWithKey(item ? item->text() : QString());
        });
    connect(cmdInit, &QPushButton::clicked, this, &FrmKey::onInit);
    connect(cmdCreate, &QPushButton::clicked, this, &FrmKey::onCreate);
    connect(cmdClose, &QPushButton::clicked, this, &FrmKey::unload);
}

// A session still open is unloaded here, and unloading repaints through m_root. The engine must
// therefore outlive the window or be let go by gsTerminate beforehand.
FrmKey::~FrmKey() { gsTerminate(); }

int FrmKey::gfShow(cadcontrol::clsCadMain* clsRoot, QWidget* OwnerForm)
{
    m_root = clsRoot;
    // Opened from the editor shown modally, the window is the editor's own:
    // else the editor would keep every click and key from it.
    QWidget* editor = forms::keepWithModalWindow(*this, OwnerForm);
    // A given owner wins over the editor found above. unload and paintWithKey look for the drawing
    // surface "picBase" below this widget.
    m_owner = OwnerForm ? OwnerForm : editor;
    m_lstKey->clear();
    formLoad();
    // The final size is settled before the window is moved to the cursor.
    adjustSize();
    if (m_root) {
        WindowHost host(*this);
        m_root->gsMoveWindowToCursor(host);
    }
    // Above its owner and active, as every window of the editor opens: the
    // keys (Escape among them) go to it, not to the drawing.
    mod_WindowControl::gsSubClassToolWindow(this, 1, m_owner);
    show();
    raise();
    activateWindow();
    m_show = true;
    return 1;
}

void FrmKey::gsTerminate()
{
    // unload needs m_root and m_owner for its last repaint, so they are cleared after it.
    if (m_show)
        unload();
    m_root = nullptr;
    m_owner = nullptr;
}

void FrmKey::formLoad()
{
    // The link marks are brought up to date before the loop below copies them row by row.
    lk::gsMarkLinkedKeys(m_root);
    m_eventCancel = true;
    m_link.clear();
    for (int i = 0; i < lk::gintLinKeyCount(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(lk::gstrLinKeyName(i)), m_lstKey);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        m_link.push_back(lk::gblnLinKeyLink(i));
    }
    for (int i = m_lstKey->count() - 1; i >= 0; --i)
        m_lstKey->item(i)->setCheckState(m_link[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    QListWidgetItem* current = m_lstKey->currentItem();
    // Without a current row the field is emptied, so no text of an earlier session stays in it.
    m_txtKey->setText(current ? current->text() : QString());
    m_optDisp[0]->setChecked(true);
    m_eventCancel = false;
}

void FrmKey::unload()
{
    mod_WindowControl::gsSubClassToolWindow(this, 0, nullptr);
    // Dropped before hiding: closeEvent and gsTerminate test it and then do not unload a second
    // time.
    m_show = false;
    hide();
    if (m_root && m_root->clsOutputFigure()) {
        // One repaint with the emphasis off clears the highlighted figures; the engine's own
        // setting is put back afterwards.
        const bool kept = m_root->EmphasisFlag();
        m_root->setEmphasisFlag(false);
        m_root->clsOutputFigure()->gsPaintAll();
        m_root->setEmphasisFlag(kept);
        if (QWidget* pic = m_owner ? m_owner->findChild<QWidget*>("picBase") : nullptr)
            pic->update();
    }
}

void FrmKey::paintWithKey(const QString& key)
{
    cadapi::FigurePainter* painter = m_root ? m_root->clsOutputFigure() : nullptr;
    if (!painter)
        return;
    // The painting of one key leaves the emphasis on: every figure is first
    // drawn in its own colour, then the key's figures in the emphasis colour.
    const bool kept = m_root->EmphasisFlag();
    m_root->setEmphasisFlag(false);
    painter->gsPaintAll();
    // With the second button chosen the plain repaint above stands alone, which is also how an
    // earlier highlight disappears.
    if (m_optDisp[0]->isChecked())
        painter->gsPaintAllWithKey(utf8(key));
    m_root->setEmphasisFlag(kept);
    if (QWidget* pic = m_owner ? m_owner->findChild<QWidget*>("picBase") : nullptr)
        pic->update();
}

void FrmKey::onListClicked(QListWidgetItem* item)
{
    if (m_eventCancel || !item)
        return;
    const QString text = item->text();
    const int row = m_lstKey->row(item);
    m_eventCancel = true;
    // A click on the box may have toggled it, so the state is set again from m_link while the
    // handlers are held off.
    item->setCheckState(m_link[static_cast<std::size_t>(row)] ? Qt::Checked : Qt::Unchecked);
    m_txtKey->setText(text);
    m_eventCancel = false;
    paintWithKey(text);
}

void FrmKey::onTextChanged(const QString& text)
{
    if (m_eventCancel)
        return;
    if (QListWidgetItem* item = m_lstKey->currentItem()) {
        m_eventCancel = true;
        // Renames the list row while the user types; the figures get the name later, in onSetKey.
        item->setText(text);
        m_eventCancel = false;
    }
}

void FrmKey::onSetKey()
{
    if (!m_root)
        return;
    const QString key = m_txtKey->text();
    // The key goes into the engine's attributes before the command is sent, because "EditKey"
    // carries no key itself.
    if (cadapi::Atribute* a = m_root->clsAtribute())
        a->setFigureKey(utf8(key));
    m_root->gfSendCommandSingle("EditKey");
    paintWithKey(key);
    if (QListWidgetItem* item = m_lstKey->currentItem()) {
        // The row now counts as linked. m_link is changed before the check mark, as it decides
        // what the mark may show.
        m_link[static_cast<std::size_t>(m_lstKey->row(item))] = true;
        m_eventCancel = true;
        item->setCheckState(Qt::Checked);
        m_eventCancel = false;
    }
}

void FrmKey::onInit()
{
    // formLoad appends rows but restarts m_link from nothing; rows left in the list would shift
    // the two against each other.
    m_lstKey->clear();
    lk::gsClearLinKeyTable();
    formLoad();
}

void FrmKey::onCreate()
{
    m_lstKey->clear();
    lk::gsClearLinKeyTable();
    // Here the table is filled from the figures between clearing and loading, while onInit leaves
    // it cleared.
    lk::gsCollectFigureKeys(m_root);
    formLoad();
}

void FrmKey::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        unload();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmKey::closeEvent(QCloseEvent* event)
{
    if (m_show)
        unload();
    event->accept();
}

} // namespace qxcad
