/*
 * Lets the user choose the file, table and field of a reference database together with placement
 * options, and hands them to the engine's reference object. gsShow loads the defaults when the
 * window is not loaded. After that the control handlers store their value and call
 * msSetDBReference, which copies the whole state to the object and sends a command. m_loading
 * holds these sends back while msLoad fills the controls. Closing resets part of the object and
 * hides the window, so the next gsShow loads afresh.
 */
#include "forms/dlgDBReference.h"

#include "api/CadRoot.h"
#include "api/EngineObject.h"
#include "dbref/DbRefForms.h"
#include "dbref/clsDBRefrence.h"
#include "forms/HandlerGuard.h"
#include "forms/ModalRunner.h"
#include "forms/Twips.h"
#include "forms/RefFolder.h"
#include "vb/Conversions.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace caddbrefforms {

namespace {

constexpr const char* kTitle = "データベース参照設定";
// A QPointer turns null when its widget is destroyed: instance() then builds a new window, and an
// owner that is gone is not activated.
QPointer<dlgDBReference> g_instance;
QPointer<QWidget> g_owner;

template <std::size_t N>
void clearGroup(std::array<QRadioButton*, N>& group)
{
    for (QRadioButton* b : group) {
        // Qt does not let the checked button of an exclusive group be unchecked, so the
        // exclusivity is lifted for the moment.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

template <std::size_t N>
int checkedIndex(const std::array<QRadioButton*, N>& group)
{
    for (std::size_t i = 0; i < N; ++i)
        if (group[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

QGroupBox* frame(const char* name, const char* caption, QWidget* parent)
{
    auto* g = new QGroupBox(QString::fromUtf8(caption), parent);
    g->setObjectName(QString::fromUtf8(name));
    return g;
}

template <std::size_t N>
void options(std::array<QRadioButton*, N>& group, const char* name, const std::array<const char*, N>& captions,
             QGroupBox* parent, QLayout* layout)
{
    // The position in captions becomes the index the handlers store, and the object name carries
    // it: optAcs_4 is the fifth button. Buttons exclude each other within one parent, so groups
    // that are chosen independently need separate parents.
    for (std::size_t i = 0; i < N; ++i) {
        group[i] = new QRadioButton(QString::fromUtf8(captions[i]), parent);
        group[i]->setObjectName(QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(i));
        layout->addWidget(group[i]);
    }
}

QLineEdit* display(const char* name, const char* label, QGridLayout* grid, int row, QWidget* parent)
{
    grid->addWidget(new QLabel(QString::fromUtf8(label), parent), row, 0);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    // What was handed over, shown only: the lists above choose it.
    e->setEnabled(false);
    grid->addWidget(e, row, 1);
    return e;
}

} // namespace

dlgDBReference& dlgDBReference::instance()
{
    if (!g_instance)
        g_instance = new dlgDBReference();
    return *g_instance;
}

bool dlgDBReference::exists() { return !g_instance.isNull(); }

dlgDBReference::dlgDBReference() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("dlgDBReference"));
    setWindowTitle(QString::fromUtf8(kTitle));
    // A tool window on top that never takes the activation from the editor.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    // This concerns show() alone; gsShow activates the window explicitly afterwards.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    build();
}

std::int32_t dlgDBReference::textNumber(const QString& text)
{
    // Follows VB's Val and CLng: "12abc" gives 12, empty text gives 0, and a number beyond the
    // range of a Long raises an error. Callers therefore run inside handler.
    return vb::CLng(vb::Variant(vb::Val(text.toStdString())));
}

dlgDBReference::Spin dlgDBReference::makeSpin(const char* text, const char* bar, QWidget* parent)
{
    Spin s;
    s.text = new QLineEdit(parent);
    s.text->setObjectName(QString::fromUtf8(text));
    s.bar = new QScrollBar(Qt::Vertical, parent);
    s.bar->setObjectName(QString::fromUtf8(bar));
    s.bar->setRange(0, 32767);
    s.bar->setValue(32767);
    s.bar->setFixedHeight(s.text->sizeHint().height());
    QLineEdit* edit = s.text;
    QScrollBar* sb = s.bar;
    // A vertical bar's value grows downwards, so the number is its complement: 32767 shows 0,
    // 32667 shows 100, and the upper arrow counts up. The link runs from the bar to the text only.
    connect(sb, &QScrollBar::valueChanged, this, [edit, sb] { edit->setText(QString::number(32767 - sb->value())); });
    return s;
}

caddbref::clsDBRefrence* dlgDBReference::reference() const
{
    // Null without a root or when the slot holds another type of object, so callers test the
    // result.
    return m_root ? dynamic_cast<caddbref::clsDBRefrence*>(m_root->commandOwner(cadapi::SlotDBRefrence)) : nullptr;
}

template <class F>
void dlgDBReference::handler(F&& work)
{
    // Exceptions must not leave a Qt slot, so the handlers pass through here. m_root is read
    // before work starts, and work may change the member. Without a root the error is swallowed,
    // as there is nothing to show it with.
    guarded(m_root, kTitle, std::forward<F>(work));
}

// Creates the controls first and connects the handlers at the end, when the widgets they capture
// exist. The start values are not set here but in msLoad, which runs again after each unload.
void dlgDBReference::build()
{
    // Four columns of frames, each as tall as its own frames, so the window
    // fits a 1280 × 1024 screen with its title bar and buttons on it.
    auto* top = new QHBoxLayout(this);
    QVBoxLayout* column[4];
    for (QVBoxLayout*& c : column) {
        c = new QVBoxLayout;
        top->addLayout(c);
    }

    auto* Frame2 = frame("Frame2", "参照ＤＢパス指定　①", this);
    auto* f2 = new QVBoxLayout(Frame2);
    m_lists = FolderLists::make(Frame2);
    f2->addWidget(m_lists.Drive1);
    f2->addWidget(m_lists.Dir1);
    f2->addWidget(m_lists.File1);
    // The stretch of 1 gives this frame the spare height of the first column, so the folder tree
    // and file list grow with the window.
    column[0]->addWidget(Frame2, 1);

    auto* frmSetType = frame("frmSetType", "登録種類選択　②", this);
    auto* st = new QVBoxLayout(frmSetType);
    options<5>(optSetType, "optSetType", {"ＤＢ", "項目装飾", "ｸﾞﾗﾌ", "DB-固定", "項目装飾-固定"}, frmSetType, st);
    frmGraph = frame("frmGraph", "グラフ種類", frmSetType);
    auto* gl = new QVBoxLayout(frmGraph);
    options<5>(OptGraph, "OptGraph",
               {"Y軸　折れ線", "Y軸　棒", "Ｙ軸棒混合", "Y軸 折れ線 凡例付き", "Y軸　棒・折れ線混合"}, frmGraph, gl);
    st->addWidget(frmGraph);
    column[1]->addWidget(frmSetType);

    auto* frmStyle = frame("frmStyle", "様式区分", this);
    auto* sl = new QVBoxLayout(frmStyle);
    options<4>(optStyleType, "optStyleType", {"工事－総括表", "工種－総括表", "項目参照", "ワークテーブル参照"},
               frmStyle, sl);
    // With this button disabled, a click can set m_styleIndex to 0, 1 or 2 only.
    optStyleType[3]->setEnabled(false);
    column[1]->addWidget(frmStyle);

    auto* Frame1 = frame("Frame1", "項目指定　③", this);
    auto* f1 = new QGridLayout(Frame1);
    // Takes the member pointer by reference, so creating the combo also sets cmbFile, cmbTable or
    // cmbField for the handlers below.
    const auto combo = [&](QComboBox*& c, const char* name, const char* label, int row) {
        f1->addWidget(new QLabel(QString::fromUtf8(label), Frame1), row, 0);
        c = new QComboBox(Frame1);
        c->setObjectName(QString::fromUtf8(name));
        f1->addWidget(c, row, 1);
    };
    combo(cmbFile, "cmbFile", "ファイル名", 0);
    combo(cmbTable, "cmbTable", "テーブル名", 1);
    combo(cmbField, "cmbField", "フィールド名", 2);
    column[2]->addWidget(Frame1);

    frmSearchType = frame("frmSearchType", "絞込み条件　④", this);
    auto* sr = new QVBoxLayout(frmSearchType);
    sr->addWidget(new QLabel(QString::fromUtf8("　管理番号と組合せる番号"), frmSearchType));
    options<6>(optAcs, "optAcs",
               {"事業番号        (1ｷｰ)", "事業、工事番号（2ｷｰ）", "管理のみ         (1ｷｰ)", "項目番号         (2ｷｰ)",
                "行番号            (2ｷｰ)", "項目番号,行番号（3ｷｰ）"},
               frmSearchType, sr);
    column[2]->addWidget(frmSearchType);

    const auto spinRow = [&](QGridLayout* grid, int row, const char* label, Spin& s, const char* text,
                             const char* bar, QWidget* parent) {
        s = makeSpin(text, bar, parent);
        grid->addWidget(new QLabel(QString::fromUtf8(label), parent), row, 0);
        grid->addWidget(s.text, row, 1);
        grid->addWidget(s.bar, row, 2);
    };
    frmBase = frame("frmBase", "基点番号補正量　⑤", this);
    auto* bl = new QGridLayout(frmBase);
    spinRow(bl, 0, "第１キー", m_clm, "txtClm", "vsrClm", frmBase);
    spinRow(bl, 1, "第２キー", m_row, "txtRow", "vsrRow", frmBase);
    bl->addWidget(new QLabel(QString::fromUtf8("（複数ｷｰ）"), frmBase), 2, 0);
    auto* palaLabel = new QLabel(QString::fromUtf8("キー配置方向（列行反転）"), frmBase);
    palaLabel->setEnabled(false);
    bl->addWidget(palaLabel, 3, 0, 1, 3);
    auto* palaBox = new QVBoxLayout;
    options<2>(optPala, "optPala", {"通常　列：項目×行：行", "反転　列：行　×行：項目"}, frmBase, palaBox);
    // Disabled, so the choice made in msLoad stays.
    for (QRadioButton* b : optPala)
        b->setEnabled(false);
    bl->addLayout(palaBox, 4, 0, 1, 3);
    column[2]->addWidget(frmBase);

    frmMatrix = frame("frmMatrix", "複数登録⑥(更に基点補正）", this);
    auto* ml = new QGridLayout(frmMatrix);
    frmMakeDir = frame("frmMakeDir", "複数　張込み方向", frmMatrix);
    auto* md = new QHBoxLayout(frmMakeDir);
    options<2>(optMakeDir, "optMakeDir", {"縦", "横"}, frmMakeDir, md);
    ml->addWidget(frmMakeDir, 0, 0, 1, 3);
    spinRow(ml, 1, "列", m_clmMax, "txtClmMax", "vsrClmMax", frmMatrix);
    ml->addWidget(new QLabel(QString::fromUtf8("(グラフではグラフ数)"), frmMatrix), 2, 0, 1, 3);
    spinRow(ml, 3, "行", m_rowMax, "txtRowMax", "vsrRowMax", frmMatrix);
    ml->addWidget(new QLabel(QString::fromUtf8("(グラフではｻﾝﾌﾟﾙ数)"), frmMatrix), 4, 0, 1, 3);
    column[3]->addWidget(frmMatrix);

    auto* Frame4 = frame("Frame4", "文字　⑦", this);
    auto* f4 = new QGridLayout(Frame4);
    auto* ar = new QHBoxLayout;
    options<3>(optArrange, "optArrange", {"中央", "左", "右"}, Frame4, ar);
    f4->addLayout(ar, 0, 0, 1, 3);
    spinRow(f4, 1, "貼り込高サイズ", m_zoom, "txtZoom", "vsrZoom", Frame4);
    f4->addWidget(new QLabel(QStringLiteral("%"), Frame4), 1, 3);
    column[0]->addWidget(Frame4);

    frmTool = frame("frmTool", "ツール ⑧", this);
    auto* tl = new QVBoxLayout(frmTool);
    const auto check = [&](QCheckBox*& c, const char* name, const char* caption) {
        c = new QCheckBox(QString::fromUtf8(caption), frmTool);
        c->setObjectName(QString::fromUtf8(name));
        tl->addWidget(c);
    };
    check(chkMakeLine, "chkMakeLine", "罫線自動生成");
    check(chkMakeDB, "chkMakeDB", "ＤＢ装飾自動生成");
    check(chkDispType, "chkDispType", "ＤＢ項目表示");
    // The user cannot change these two, yet their state still goes to the reference object in
    // msSetDBReference.
    chkMakeLine->setEnabled(false);
    chkMakeDB->setEnabled(false);
    const auto button = [&](QPushButton*& b, const char* name, const char* caption, QWidget* parent) {
        b = new QPushButton(QString::fromUtf8(caption), parent);
        b->setObjectName(QString::fromUtf8(name));
        // Push buttons in a QDialog are auto-default; without this, Enter in a number field would
        // press one of them.
        b->setAutoDefault(false);
    };
    button(cmdView, "cmdView", "表示試験", frmTool);
    button(cmdLayerSet, "cmdLayerSet", "ﾚｲﾔ名称作成", frmTool);
    tl->addWidget(cmdView);
    tl->addWidget(cmdLayerSet);
    column[1]->addWidget(frmTool);

    frmRefrence = frame("frmRefrence", "参照登録内容", this);
    auto* rl = new QGridLayout(frmRefrence);
    txtPathName = display("txtPathName", "パス名", rl, 0, frmRefrence);
    txtFileName = display("txtFileName", "ファイル名", rl, 1, frmRefrence);
    txtTableName = display("txtTableName", "テーブル名", rl, 2, frmRefrence);
    txtFieldName = display("txtFieldName", "フィールド名", rl, 3, frmRefrence);
    txtClmNo = display("txtClmNo", "項目番号", rl, 4, frmRefrence);
    txtRowNo = display("txtRowNo", "行番号", rl, 5, frmRefrence);
    column[3]->addWidget(frmRefrence);

    auto* frmRange = frame("frmRange", "詳細設定", this);
    auto* rg = new QGridLayout(frmRange);
    spinRow(rg, 0, "全項目数", m_itemMax, "txtItemMax", "vScrItemMax", frmRange);
    spinRow(rg, 1, "頁ブロック数", m_pageBlock, "txtPageBlock", "vScrPageBlock", frmRange);
    spinRow(rg, 2, "頁列最大数", m_pageClm, "txtPageClm", "vScrPageClm", frmRange);
    spinRow(rg, 3, "頁行最大数", m_pageRow, "txtPageRow", "vScrPageRow", frmRange);
    // Disabling the frame disables its children too, so the four numbers keep the values from
    // msLoad.
    frmRange->setEnabled(false);
    column[0]->addWidget(frmRange);

    auto* buttons = new QHBoxLayout;
    button(cmdMake, "cmdMake", "作図モード", this);
    button(CloseButton, "CloseButton", "閉じる", this);
    buttons->addWidget(cmdMake);
    buttons->addWidget(CloseButton);
    // The first column is left out because its folder frame already takes the spare height.
    for (int c = 1; c < 4; ++c)
        column[c]->addStretch(1);
    column[3]->addLayout(buttons);

    // Handlers: each stores its value even while loading; the rest only
    // outside it.
    for (std::size_t i = 0; i < optSetType.size(); ++i)
        connect(optSetType[i], &QRadioButton::clicked, this, [this, i] {
            // clicked comes from the user or from click(), not from setChecked(). msLoad can
            // therefore check buttons without running these handlers, but has to set the matching
            // index itself.
            handler([&] {
                m_setTypeIndex = short(i);
                if (m_loading)
                    return;
                msSetFrameStates();
                msSetDBReference();
            });
        });
    for (std::size_t i = 0; i < optStyleType.size(); ++i)
        connect(optStyleType[i], &QRadioButton::clicked, this, [this, i] {
            handler([&] {
                m_styleIndex = short(i);
                if (m_loading)
                    return;
                msSetFrameStates();
                msSetDBReference();
            });
        });
    for (std::size_t i = 0; i < OptGraph.size(); ++i)
        connect(OptGraph[i], &QRadioButton::clicked, this, [this, i] {
            handler([&] {
                m_graphIndex = short(i);
                if (!m_loading)
                    msSetDBReference();
            });
        });
    for (std::size_t i = 0; i < optAcs.size(); ++i)
        connect(optAcs[i], &QRadioButton::clicked, this, [this, i] {
            handler([&] {
                optAcs[i]->setChecked(true);
                // msSetAccessTypeByTable gets here through click(), so choosing a known table also
                // updates m_RefType, even while loading.
                m_RefType = short(i);
                if (!m_loading)
                    msSetDBReference();
            });
        });
    for (QRadioButton* b : optMakeDir)
        connect(b, &QRadioButton::clicked, this, [this] {
            handler([&] {
                // The second button (横) gives 1, the first (縦) gives 0.
                m_intMakeDir = optMakeDir[1]->isChecked() ? 1 : 0;
                if (!m_loading)
                    msSetDBReference();
            });
        });
    for (QRadioButton* b : optArrange)
        connect(b, &QRadioButton::clicked, this, [this] {
            // The alignment has no member of its own; msSetDBReference reads it from the buttons.
            handler([&] {
                if (!m_loading)
                    msSetDBReference();
            });
        });
    connect(m_lists.Drive1, &QComboBox::activated, this, [this] {
        handler([&] {
            m_PathName = m_lists.Drive1->currentText().toStdString();
            // If this moves the current folder of the tree, the currentChanged handler below runs
            // inside the call and refills tables and fields for the new folder.
            msSetFolder(m_PathName);
            if (!m_loading)
                msSetDBReference();
        });
    });
    connect(m_lists.Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                handler([&] {
                    m_PathName = m_lists.folderOf(index);
                    m_lists.File1->setRootIndex(m_lists.fileModel->setRootPath(QString::fromStdString(m_PathName)));
                    // m_FileName is kept and looked up in the new folder. If no such file is
                    // there, the table and field lists end up empty.
                    if (!m_loading)
                        msFileChosen();
                });
            });
    connect(m_lists.File1, &QListView::clicked, this, [this](const QModelIndex& index) {
        handler([&] {
            const std::string folder = m_lists.fileFolder(), name = m_lists.fileName(index);
            // Tested before the members change, so a refused file leaves path and name untouched.
            if (!m_loading && !takenAsDatabase(folder, name))
                return;
            m_PathName = folder;
            m_FileName = name;
            if (!m_loading)
                msFileChosen();
        });
    });
    connect(cmbFile, &QComboBox::activated, this, [this] {
        handler([&] {
            const std::string name = cmbFile->currentText().toStdString();
            // Only an existing file is examined. A name without a file is accepted and stored, but
            // the table and field lists are not refilled for it.
            if (!m_loading && fileExists(m_PathName, name) && !takenAsDatabase(m_PathName, name)) {
                cmbFile->setCurrentText(QString::fromStdString(m_FileName));
                return;
            }
            m_FileName = name;
            if (!m_loading && fileExists(m_PathName, m_FileName))
                msFileChosen();
        });
    });
    connect(cmbTable, &QComboBox::activated, this, [this] {
        handler([&] {
            m_TableName = cmbTable->currentText().toStdString();
            if (m_loading)
                return;
            // The fields depend on the table, so they are read first; the send below then carries
            // a field of the new table and not of the former one.
            msFillFields();
            msSetAccessTypeByTable();
            msSetDBReference();
        });
    });
    connect(cmbField, &QComboBox::activated, this, [this] {
        handler([&] {
            m_FieldName = cmbField->currentText().toStdString();
            if (!m_loading)
                msSetDBReference();
        });
    });
    // Ties a number field to a member. target refers to a member of this window and edit to one of
    // its children, so both live as long as the connection. The member is written while loading
    // too, which is how msInitSpin gives m_ClmStart and the others their start values.
    const auto number = [this](QLineEdit* edit, std::int32_t& target, QLineEdit* shown) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit, &target, shown] {
            handler([&] {
                target = textNumber(edit->text());
                // Only the two start numbers have a display field; the end numbers pass null.
                if (shown)
                    shown->setText(QString::number(target));
                if (!m_loading)
                    msSetDBReference();
            });
        });
    };
    number(m_clm.text, m_ClmStart, txtClmNo);
    number(m_row.text, m_RowStart, txtRowNo);
    number(m_clmMax.text, m_ClmEnd, nullptr);
    number(m_rowMax.text, m_RowEnd, nullptr);
    // The zoom has no member either; its text is read at each send.
    connect(m_zoom.text, &QLineEdit::textChanged, this, [this] {
        handler([&] {
            if (!m_loading)
                msSetDBReference();
        });
    });
    connect(cmdMake, &QPushButton::clicked, this, [this] { handler([&] { msSetDBReference(); }); });
    connect(chkDispType, &QCheckBox::clicked, this, [this] {
        handler([&] {
            m_intDispType = chkDispType->isChecked() ? 1 : 0;
            // The view test is offered only while the display option is off.
            cmdView->setEnabled(m_intDispType != 1);
            if (m_loading)
                return;
            // The new display type has to reach the reference object before the refresh command
            // goes out.
            msSetDBReference();
            std::vector<std::string> words{"DispRefresh"};
            if (m_root)
                m_root->gfSendCommandPlural(1, words);
        });
    });
    connect(cmdLayerSet, &QPushButton::clicked, this, [this] {
        handler([&] {
            msSetLayerNames();
            msSetDBReference();
        });
    });
    connect(cmdView, &QPushButton::clicked, this, [this] {
        handler([&] {
            // Local copies serve the two calls below, whatever happens to the members while the
            // view window is in use.
            cadapi::CadRoot* root = m_root;
            const std::string folder = m_PathName, file = m_FileName;
            msUnload();
            if (!root)
                return;
            caddbref::dbRefForms().showViewDialog(*root, folder, file);
            // msUnload cleared m_loaded, so the window comes back with its defaults and not with
            // the former choices.
            gsShow(root);
        });
    });
    connect(CloseButton, &QPushButton::clicked, this, [this] { handler([&] { msUnload(); }); });
}

void dlgDBReference::gsShow(cadapi::CadRoot* root)
{
    handler([&] {
        // Set before msLoad, which needs it to find the folder and the reference object.
        m_root = root;
        QWidget* active = QApplication::activeWindow();
        // The window never becomes its own owner, and if no window of the program is active the
        // former owner is kept.
        if (active && active != this)
            g_owner = active;
        // The window belongs to the one the user draws in.
        forms::keepWithModalWindow(*this, g_owner);
        // While this is 0, msSetDBReference does not hand the activation back to the owner; it
        // becomes 1 once the window is up.
        m_mode = 0;
        // A window that is already loaded keeps its choices and is only brought to the front.
        if (!m_loaded)
            msLoad();
        show();
        keepOnScreen();
        // Active, as every window of the editor opens: the keys go to it.
        raise();
        activateWindow();
        m_mode = 1;
    });
}

// Placed over its owner, the window may reach past the screen's edges: it
// is moved back so its title bar and its buttons stay on the screen.
void dlgDBReference::keepOnScreen() { forms::keepOnScreen(*this); }

void dlgDBReference::gsTerminate()
{
    // Comes before m_root is dropped, because msUnload reaches the reference object through it.
    if (m_loaded)
        msUnload();
    m_root = nullptr;
}

void dlgDBReference::msInitSpin(Spin& s, std::int32_t startText)
{
    // Without the block, moving the bar would write "0" into the text and run the number's handler
    // with it. Only the setText below is meant to do that; if the text does not change, Qt emits
    // nothing and the member already holds the number.
    s.bar->blockSignals(true);
    s.bar->setValue(32767);
    s.bar->blockSignals(false);
    s.text->setText(QString::number(startText));
}

void dlgDBReference::msSetFolder(const std::string& folder)
{
    m_lists.setFolder(folder);
    // Assigned after setFolder, because the tree's handler may run inside it and store the path as
    // the model spells it. The drive handler passes m_PathName itself, and there this changes
    // nothing.
    m_PathName = folder;
}

bool dlgDBReference::takenAsDatabase(const std::string& folder, const std::string& name)
{
    if (isReferenceDatabase(folder, name))
        return true;
    // The file chosen before stays; the user is told which file was not taken.
    if (m_root)
        m_root->ui().MsgBox("「" + name + "」は参照データベースではありません。", 48, kTitle);
    return false;
}

void dlgDBReference::msFileChosen()
{
    // The order matters: the first table found decides both the fields and the search type, and
    // the send comes last. If reading the catalogue throws, the remaining steps are skipped and
    // the engine is not told.
    msFillTables();
    msFillFields();
    msSetAccessTypeByTable();
    msSetDBReference();
}

void dlgDBReference::msFillTables()
{
    // Cleared first, so that an error from the catalogue leaves an empty display and not the
    // former table's name.
    txtTableName->clear();
    gsGetTableNamesByADO(m_PathName, m_FileName, m_TableName, *cmbTable);
    txtTableName->setText(QString::fromStdString(m_TableName));
}

void dlgDBReference::msFillFields()
{
    txtFieldName->clear();
    // Writes the first column into m_FieldName, or empties it when there is no table.
    gsGetFieldNamesByADO(m_PathName, m_FileName, m_TableName, m_FieldName, *cmbField);
    txtFieldName->setText(QString::fromStdString(m_FieldName));
}

void dlgDBReference::msLoad()
{
    // Handlers still store their values during the load but send nothing, so the engine does not
    // see a half-filled state.
    m_loading = true;
    // Resets the flag when an exception ends the load too; otherwise the window would never send
    // again.
    struct Done
    {
        dlgDBReference* d;
        ~Done() { d->m_loading = false; }
    } done{this};
    OptGraph[0]->setChecked(true);
    m_graphIndex = 0;
    // Folder and file name have to be known before the table list is read, and the table before
    // the field list.
    const std::string folder = gfGetVoroDBPath(m_root);
    msSetFolder(folder);
    txtPathName->setText(QString::fromStdString(folder));
    gsGetFileName(m_FileName, *cmbFile);
    txtFileName->setText(QString::fromStdString(m_FileName));
    msFillTables();
    msFillFields();
    optAcs[4]->setChecked(true);
    // Stands only if msSetAccessTypeByTable below does not know the table; for a known one the
    // click replaces it.
    m_RefType = 4;
    msInitSpin(m_clm, 0);
    msInitSpin(m_row, 0);
    msInitSpin(m_clmMax, 1);
    msInitSpin(m_rowMax, 1);
    optMakeDir[0]->setChecked(true);
    m_intMakeDir = 0;
    for (QLineEdit* e : {txtFileName, txtTableName, txtFieldName, txtClmNo, txtRowNo})
        e->setEnabled(false);
    caddbref::clsDBRefrence* ref = reference();
    // Any value other than 1, or a missing reference object, counts as off.
    m_intDispType = ref && ref->intDispType() == 1 ? 1 : 0;
    chkDispType->setChecked(m_intDispType == 1);
    cmdView->setEnabled(m_intDispType != 1);
    m_zoom.text->setText(QStringLiteral("100"));
    m_zoom.bar->blockSignals(true);
    // The bar is put where it matches the text: 32767 - 100 = 32667, so the first step leads to
    // 101 or 99.
    m_zoom.bar->setValue(32767 - 100);
    m_zoom.bar->blockSignals(false);
    optArrange[0]->setChecked(true);
    optPala[0]->setChecked(true);
    msInitSpin(m_itemMax, 1);
    msInitSpin(m_pageBlock, 0);
    msInitSpin(m_pageClm, 0);
    msInitSpin(m_pageRow, 0);
    optStyleType[2]->setChecked(true);
    m_styleIndex = 2;
    optSetType[0]->setChecked(true);
    m_setTypeIndex = 0;
    msSetFrameStates();
    msSetAccessTypeByTable();
    // Set last, so a load that failed is repeated by the next gsShow.
    m_loaded = true;
}

void dlgDBReference::msSetFrameStates()
{
    // Index 2 is the chart entry (ｸﾞﾗﾌ) of optSetType.
    const bool chart = m_setTypeIndex == 2;
    frmGraph->setEnabled(chart);
    for (QRadioButton* b : OptGraph)
        b->setEnabled(chart);
    for (QGroupBox* g : {frmSearchType, frmBase, frmMatrix, frmRefrence, frmTool}) {
        g->setVisible(true);
        g->setEnabled(true);
    }
    // The direction of multiple placement can be chosen only when no chart is being registered.
    frmMakeDir->setEnabled(!chart);
    for (QRadioButton* b : optMakeDir)
        b->setEnabled(!chart);
}

void dlgDBReference::msSetAccessTypeByTable()
{
    // click() does nothing on a disabled button, so all are enabled before one is clicked below.
    for (QRadioButton* b : optAcs)
        b->setEnabled(true);
    // For an unknown table no button stays checked, while m_RefType keeps its former value.
    clearGroup(optAcs);
    const std::string& t = m_TableName;
    int option = -1;
    if (t == "ENTERPRISE")
        option = 0;
    else if (t == "CONSTRUCTION")
        option = 1;
    else if (t == "KAKUSYU_HEAD" || t == "KAKUSYU_ANSWER" || t == "KAKUSYU_PICTURE")
        option = 2;
    else if (t == "KAKUSYU_MASTER")
        option = 3;
    else if (t == "KAKUSYU_SOKUTEN" || t == "KAKUSYU_YOUSHIKI" || t == "KAKUSYU_TREE")
        option = 4;
    else if (t == "KAKUSYU_BODY")
        option = 5;
    // The click runs the button's handler: KAKUSYU_BODY gives option 5, which sets m_RefType to 5
    // and, outside loading, sends the state.
    if (option >= 0)
        optAcs[static_cast<std::size_t>(option)]->click();
}

void dlgDBReference::msSetDBReference()
{
    if (m_loading)
        return;
    caddbref::clsDBRefrence* ref = reference();
    // A reference object implies a root, so m_root needs no test of its own further down.
    if (!ref)
        return;
    static constexpr short kBase[] = {1, 2, 3, 4, 5};
    static constexpr short kGraph[] = {0, 10, 12, 2, 14};
    // The two tables translate button positions into the engine's codes. The chart entry (position
    // 2) gives 3; with one of the first two styles it becomes 3 + 100 = 103.
    ref->setIntSetType(static_cast<short>(kBase[m_setTypeIndex] + (m_styleIndex == 0 || m_styleIndex == 1 ? 100 : 0)));
    ref->setIntGraphType(kGraph[m_graphIndex]);
    // Entries 1 to 7 get the layer of the same number, 8 and 9 get 15 and 16, the two user layers
    // named in msSetLayerNames.
    ref->setLngMakeLayer(8, 15);
    ref->setLngMakeLayer(9, 16);
    for (short k = 1; k <= 7; ++k)
        ref->setLngMakeLayer(k, k);
    ref->setBlnMakeLine(chkMakeLine->isChecked());
    ref->setBlnMakePaint(chkMakeDB->isChecked());
    // Empty text, 0 and negative numbers all end as 1, so the zoom is at least 1 percent; "150" is
    // passed as 150.
    ref->setLngZoom(m_zoom.text->text().isEmpty() ? 1 : textNumber(m_zoom.text->text()));
    if (ref->lngZoom() < 1)
        ref->setLngZoom(1);
    // 0 is centre, 1 left and 2 right.
    ref->setIntArrange(optArrange[1]->isChecked() ? 1 : optArrange[2]->isChecked() ? 2 : 0);
    ref->setPathName(m_PathName);
    ref->setFileName(m_FileName);
    ref->setTableName(m_TableName);
    ref->setFieldName(m_FieldName);
    ref->setRefType(m_RefType);
    ref->setClmStart(m_ClmStart);
    ref->setRowStart(m_RowStart);
    ref->setClmEnd(m_ClmEnd);
    ref->setRowEnd(m_RowEnd);
    ref->setIntMakeDir(m_intMakeDir);
    ref->setIntDispType(m_intDispType);
    // These display fields have no handlers, so writing them does not start another send.
    txtPathName->setText(QString::fromStdString(m_PathName));
    txtFileName->setText(QString::fromStdString(m_FileName));
    txtTableName->setText(QString::fromStdString(m_TableName));
    txtFieldName->setText(QString::fromStdString(m_FieldName));
    txtClmNo->setText(QString::number(m_ClmStart));
    txtRowNo->setText(QString::number(m_RowStart));
    // Sent only now, when the object holds the complete state.
    std::vector<std::string> words{"MakeDBFileInput"};
    m_root->gfSendCommandPlural(1, words);
    // Returns the keyboard to the drawing window after a choice, but not while gsShow is still
    // bringing this window up.
    if (g_owner && m_mode == 1)
        g_owner->activateWindow();
}

void dlgDBReference::msSetLayerNames()
{
    if (!m_root)
        return;
    // All 16 names are blanked first; the plan then fills nine of them, so layers 8 to 14 end up
    // without a name.
    for (short i = 1; i <= 16; ++i)
        m_root->setStrLayerName(i, "");
    const std::pair<short, const char*> plan[] = {{15, "ユーザー１"}, {16, "ユーザー２"}, {1, "項目装飾"},
                                                  {2, "項目文字"},    {3, "ＤＢ装飾"},    {4, "ＤＢ文字"},
                                                  {5, "グラフ"},      {6, "罫線"},        {7, "図形"}};
    for (const auto& [layer, name] : plan)
        m_root->setStrLayerName(layer, name);
    // Comes after the last name is set, so the refresh finds the finished list.
    m_root->gsRaiseRequestCommand("RefreshLayerTab", "");
}

void dlgDBReference::msUnload()
{
    // The path is not reset, so gfGetVoroDBPath can still fall back on it at the next load. The
    // window's own members keep their values until msLoad overwrites them.
    if (caddbref::clsDBRefrence* ref = reference()) {
        ref->setFileName("");
        ref->setTableName("");
        ref->setFieldName("");
        ref->setRefType(0);
        ref->setClmStart(0);
        ref->setRowStart(0);
        ref->setClmEnd(0);
        ref->setRowEnd(0);
    }
    m_mode = 0;
    // Makes the next gsShow run msLoad again; the window object itself is kept and only hidden.
    m_loaded = false;
    hide();
}

void dlgDBReference::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Escape by hiding the window without msUnload, leaving the reference
    // object filled and m_loaded set.
    if (event->key() == Qt::Key_Escape) {
        handler([&] { msUnload(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void dlgDBReference::closeEvent(QCloseEvent* event)
{
    // If the window is already unloaded, the reference object is not reset a second time.
    if (m_loaded)
        handler([&] { msUnload(); });
    event->accept();
}

} // namespace caddbrefforms
