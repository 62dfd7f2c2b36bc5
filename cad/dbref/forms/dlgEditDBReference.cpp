/*
 * Runs a modal dialog that edits the database-reference settings of figures already marked in the
 * drawing. gfShow resets the form through msOpen, runs it, and repeats both when the user leaves
 * through the view test. In between, the widget handlers keep folder, file, table, field and the
 * number pairs in members, and msEditRun turns the ticked groups into one gfEditDataBaseRun call
 * on the Tool group, followed by a redraw. The m_setting flag marks writes made by the code
 * itself, so that change handlers do not take them for user input.
 */
#include "forms/dlgEditDBReference.h"

#include "api/CadRoot.h"
#include "api/EngineObject.h"
#include "dbref/DbRefForms.h"
#include "dbref/clsDBRefrence.h"
#include "forms/HandlerGuard.h"
#include "forms/ModalRunner.h"
#include "forms/RefFolder.h"
#include "store/clsDataBase.h"
#include "tools/clsTool.h"
#include "vb/Conversions.h"

#include <QCheckBox>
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
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace caddbrefforms {

namespace {

// Serves both as the window title and as the title handed to guarded with each piece of handler
// work.
constexpr const char* kTitle = "DB参照-編集";
// Kind codes of the kind options, by position: options 0..4, then 100..104.
constexpr std::array<int, 10> kKindIndex = {0, 1, 2, 3, 4, 100, 101, 102, 103, 104};
// Indexed by the position in optSetType, not by the number in the object name: position 3 gives
// code 8 and position 5 gives code 3. kKindIndex supplies just the object names, so the captions
// in build must keep the same order as this table.
constexpr std::array<int, 10> kKindCode = {0, 1, 2, 8, 9, 3, 4, 5, 6, 7};

// Returns the position of the checked button, or -1 when none is checked, which is the state
// clearGroup leaves behind. Callers must test for -1 before they index a table with the result.
template <std::size_t N>
int checkedIndex(const std::array<QRadioButton*, N>& group)
{
    for (std::size_t i = 0; i < N; ++i)
        if (group[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

// Leaves a radio group with no choice. Qt does not let the checked button of an auto-exclusive
// group be unchecked, so exclusivity is lifted for the change and restored afterwards.
template <std::size_t N>
void clearGroup(std::array<QRadioButton*, N>& group)
{
    for (QRadioButton* b : group) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

std::int32_t textNumber(const QString& text) { return vb::CLng(vb::Variant(vb::Val(text.toStdString()))); }

} // namespace

// The QPointer goes null if the dialog is ever deleted, so the next call builds a new one instead
// of returning a dangling reference. Otherwise the same dialog is reused, and old input stays in
// it until msOpen resets it.
dlgEditDBReference& dlgEditDBReference::instance()
{
    static QPointer<dlgEditDBReference> dialog;
    if (!dialog)
        dialog = new dlgEditDBReference();
    return *dialog;
}

dlgEditDBReference::dlgEditDBReference() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("dlgEditDBReference"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setModal(true);
    build();
}

// Passes the work to guarded along with the m_root held at the time of the call. The widgets are
// connected before gfShow sets m_root, so reading it this late is what gives the handlers the
// current root.
template <class F>
void dlgEditDBReference::handler(F&& work)
{
    guarded(m_root, kTitle, std::forward<F>(work));
}

// Builds a text box with a spin box beside it, both feeding n.value. Typing sets the value from
// the text; spinning sets the value and then the text. The lambdas keep a pointer to n, so n has
// to be a member that lives as long as the dialog.
void dlgEditDBReference::makeNumber(Number& n, const char* text, const char* updn, bool rewrite)
{
    n.text = new QLineEdit(this);
    n.text->setObjectName(QString::fromUtf8(text));
    n.updn = new QSpinBox(this);
    n.updn->setObjectName(QString::fromUtf8(updn));
    // Limits the spin box alone. A typed number may lie outside this range and still reaches
    // n.value whole.
    n.updn->setRange(-32767, 32767);
    n.updn->setFixedWidth(18);
    Number* p = &n;
    connect(n.text, &QLineEdit::textChanged, this, [this, p, rewrite] {
        handler([&] {
            // Text written by msOpen or by the spin box comes with its value already stored, so it
            // must not be parsed again here.
            if (m_setting)
                return;
            p->value = textNumber(p->text->text());
            // With rewrite on, the box is put back to the plain form of the number just read, so
            // 007 turns into 7. Signals are blocked because setText would otherwise enter this
            // same handler again.
            if (rewrite && p->text->text() != QString::number(p->value)) {
                QSignalBlocker block(p->text);
                p->text->setText(QString::number(p->value));
            }
        });
    });
    connect(n.updn, &QSpinBox::valueChanged, this, [this, p](int v) {
        p->value = v;
        // The earlier state is restored rather than set to false, so a spin change inside a longer
        // guarded stretch would not end that stretch early.
        const bool was = m_setting;
        m_setting = true;
        p->text->setText(QString::number(v));
        m_setting = was;
    });
}

// Creates the widgets and connections once, from the constructor; values and enabled states come
// later from msOpen. Within a row the order matters: check and makeNumber have to run before
// numberRow, which uses the pointers they fill in.
void dlgEditDBReference::build()
{
    auto* top = new QGridLayout(this);
    // The clicked signal comes from the user's clicks and not from setChecked, so code that
    // changes these boxes has to call msSetEnables itself, as msOpen does.
    const auto check = [&](QCheckBox*& c, const char* name, const char* caption, QWidget* parent) {
        c = new QCheckBox(QString::fromUtf8(caption), parent);
        c->setObjectName(QString::fromUtf8(name));
        connect(c, &QCheckBox::clicked, this, [this] { handler([&] { msSetEnables(); }); });
    };
    const auto option = [&](QRadioButton*& b, const QString& name, const char* caption, QWidget* parent) {
        b = new QRadioButton(QString::fromUtf8(caption), parent);
        b->setObjectName(name);
    };

    auto* kind = new QGroupBox(QString::fromUtf8("登録種類"), this);
    auto* kl = new QGridLayout(kind);
    check(chkType, "chkType", "参照型を変更する", kind);
    kl->addWidget(chkType, 0, 0, 1, 2);
    const char* kindCaptions[] = {"ＤＢ",         "項目装飾",     "ｸﾞﾗﾌ",     "ＤＢ-固定",         "項目装飾-固定",
                                  "総括ＤＢ参照", "総括項目装飾", "総括ｸﾞﾗﾌ", "総括ＤＢ参照-固定", "総括項目装飾-固定"};
    for (std::size_t i = 0; i < optSetType.size(); ++i) {
        option(optSetType[i], QStringLiteral("optSetType_%1").arg(kKindIndex[i]), kindCaptions[i], kind);
        optSetType[i]->setToolTip(QString::fromUtf8(i < 5 ? "様式区分－項目の" : i == 5 ? "様式区分－工事、工種のDB参照"
                                                                                         : "様式区分－工事、工種の"));
        // Row 0 holds the check box, and the ten options fill two columns of five below it:
        // position 7 lands in row 3, column 1.
        kl->addWidget(optSetType[i], 1 + int(i % 5), int(i / 5));
    }
    top->addWidget(kind, 0, 0);

    auto* where = new QGroupBox(QString::fromUtf8("絞込み条件"), this);
    auto* wl = new QVBoxLayout(where);
    check(chkWhere, "chkWhere", "絞込み条件を変更する", where);
    wl->addWidget(chkWhere);
    const char* acsCaptions[] = {"事業番号", "事業、工事番号（複数ｷｰ）", "管理番号のみ", "項目番号", "行番号",
                                 "項目番号,行番号（複数ｷｰ）"};
    for (std::size_t i = 0; i < optAcs.size(); ++i) {
        option(optAcs[i], QStringLiteral("optAcs_%1").arg(i), acsCaptions[i], where);
        // The label goes in just ahead of option 2 as a heading for the options that follow. It
        // takes no position in optAcs, so the index used by msEditRun is unaffected.
        if (i == 2)
            wl->addWidget(new QLabel(QString::fromUtf8("　管理番号"), where));
        wl->addWidget(optAcs[i]);
    }
    top->addWidget(where, 0, 1);

    auto* target = new QGroupBox(QString::fromUtf8("参照先"), this);
    auto* tl = new QGridLayout(target);
    m_lists = FolderLists::make(target);
    tl->addWidget(m_lists.Drive1, 0, 0, 1, 3);
    tl->addWidget(m_lists.Dir1, 1, 0, 1, 3);
    const auto combo = [&](QCheckBox*& c, const char* cname, const char* caption, QComboBox*& b, const char* bname,
                           const char* label, int row) {
        check(c, cname, caption, target);
        b = new QComboBox(target);
        b->setObjectName(QString::fromUtf8(bname));
        tl->addWidget(c, row, 0);
        tl->addWidget(new QLabel(QString::fromUtf8(label), target), row, 1);
        tl->addWidget(b, row, 2);
    };
    combo(chkFile, "chkFile", "ファイル名を変更する", cmbFile, "cmbFile", "ファイル名", 2);
    combo(chkTable, "chkTable", "テーブル名を変更する", cmbTable, "cmbTable", "テーブル名", 3);
    combo(chkField, "chkField", "フィールド名を変更する", cmbField, "cmbField", "フィールド名", 4);
    top->addWidget(target, 0, 2, 2, 1);

    // The file list sits in the dialog's own grid, below the target group that holds the drive and
    // folder lists.
    top->addWidget(m_lists.File1, 2, 2);

    auto* adjust = new QGroupBox(QString::fromUtf8("調整"), this);
    auto* al = new QGridLayout(adjust);
    // A null check box leaves column 0 empty, for numbers governed by a box elsewhere in the
    // group, and a null unit leaves out the last label. The widgets are made with the dialog as
    // parent, and adding them to the grid moves them into the group box.
    const auto numberRow = [&](QGridLayout* grid, int row, QCheckBox* c, const char* label, Number& n,
                               const char* unit) {
        if (c)
            grid->addWidget(c, row, 0);
        grid->addWidget(new QLabel(QString::fromUtf8(label), n.text->parentWidget()), row, 1);
        grid->addWidget(n.text, row, 2);
        grid->addWidget(n.updn, row, 3);
        if (unit)
            grid->addWidget(new QLabel(QString::fromUtf8(unit), n.text->parentWidget()), row, 4);
    };
    check(chkTextSize, "chkTextSize", "文字サイズを変更する", adjust);
    makeNumber(m_size, "txtSize", "UpDnSize", false);
    numberRow(al, 0, chkTextSize, "貼り込高サイズ", m_size, "mm");
    check(chkTextScale, "chkTextScale", "文字スケールを変更する", adjust);
    makeNumber(m_zoom, "txtZoom", "UpDnZoom", false);
    numberRow(al, 1, chkTextScale, "高 さ 倍 率", m_zoom, "%");
    check(chkTextArange, "chkTextArange", "文字の配置を変更する", adjust);
    al->addWidget(chkTextArange, 2, 0);
    auto* ar = new QHBoxLayout;
    const char* arrangeCaptions[] = {"中央", "左", "右"};
    for (std::size_t i = 0; i < optArrange.size(); ++i) {
        option(optArrange[i], QStringLiteral("optArrange_%1").arg(i), arrangeCaptions[i], adjust);
        ar->addWidget(optArrange[i]);
    }
    al->addLayout(ar, 2, 1, 1, 4);
    check(chkScale, "chkScale", "図形サイズを変更する", adjust);
    al->addWidget(chkScale, 3, 0);
    al->addWidget(new QLabel(QString::fromUtf8("対象図形"), adjust), 3, 1);
    al->addWidget(new QLabel(QString::fromUtf8("四角、文字、画像、ＤＢ図形"), adjust), 3, 2, 1, 3);
    const char* scaleCaptions[] = {"一番初めの図形サイズにする", "幅　指定", "高さ指定", "幅・高さ指定"};
    for (std::size_t i = 0; i < optScaleType.size(); ++i) {
        option(optScaleType[i], QStringLiteral("optScaleType_%1").arg(i), scaleCaptions[i], adjust);
        // The chosen rule decides whether width and height can be edited, so a change of rule has
        // to refresh the enabled states too.
        connect(optScaleType[i], &QRadioButton::clicked, this, [this] { handler([&] { msSetEnables(); }); });
        // The four rules take rows 4 to 7, which is why width and height follow in rows 8 and 9.
        al->addWidget(optScaleType[i], 4 + int(i), 1, 1, 4);
    }
    makeNumber(m_width, "txtFigWidth", "UpDnFigWidth", false);
    numberRow(al, 8, nullptr, "幅", m_width, "mm");
    makeNumber(m_height, "txtFigHeight", "UpDnFigHeight", false);
    numberRow(al, 9, nullptr, "高さ", m_height, "mm");
    top->addWidget(adjust, 1, 0, 2, 1);

    auto* base = new QGroupBox(QString::fromUtf8("基点加算"), this);
    auto* bl = new QGridLayout(base);
    check(chkUpDn, "chkUpDn", "基点加算を変更する", base);
    bl->addWidget(chkUpDn, 0, 0, 1, 4);
    makeNumber(m_clm, "txtClm", "UpDnClm", true);
    numberRow(bl, 1, nullptr, "第一キー", m_clm, nullptr);
    makeNumber(m_row, "txtRow", "UpDnRow", true);
    numberRow(bl, 2, nullptr, "第二キー", m_row, nullptr);
    check(chkKeySwap, "chkKeySwap", "第一第二キーの値を入れ替える", base);
    bl->addWidget(chkKeySwap, 3, 0, 1, 4);
    top->addWidget(base, 1, 1);

    auto* test = new QGroupBox(QString::fromUtf8("参照登録テスト　"), this);
    auto* el = new QVBoxLayout(test);
    cmdView = new QPushButton(QString::fromUtf8("表示試験"), test);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    // Not made through the check helper, because a click here takes effect at once instead of
    // enabling other input.
    chkDispType = new QCheckBox(QString::fromUtf8("ＤＢ項目表示"), test);
    chkDispType->setObjectName(QStringLiteral("chkDispType"));
    el->addWidget(cmdView);
    el->addWidget(chkDispType);
    top->addWidget(test, 2, 1);

    auto* round = new QGroupBox(QString::fromUtf8("縮尺率による丸め込み処理"), this);
    auto* rl = new QVBoxLayout(round);
    cmdRound = new QPushButton(QString::fromUtf8("丸め実効"), round);
    cmdRound->setObjectName(QStringLiteral("cmdRound"));
    rl->addWidget(cmdRound);
    top->addWidget(round, 3, 1);

    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QString::fromUtf8("変更"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = new QPushButton(QString::fromUtf8("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog are auto-default, so Enter in a number box could otherwise press
    // one of them.
    for (QPushButton* b : {cmdView, cmdRound, cmdOK, cmdClose})
        b->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    top->addLayout(buttons, 3, 2);

    connect(m_lists.Drive1, &QComboBox::activated, this,
            [this] { handler([&] { msSetFolder(m_lists.Drive1->currentText().toStdString()); }); });
    // currentChanged also fires when code moves the selection, not just the user. While msOpen
    // holds m_setting, the table and field lists are therefore left to its own msListAll call.
    connect(m_lists.Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                handler([&] {
                    m_folder = m_lists.folderOf(index);
                    m_lists.File1->setRootIndex(m_lists.fileModel->setRootPath(QString::fromStdString(m_folder)));
                    if (!m_setting)
                        msListTablesAndFields();
                });
            });
    // Folder and file are taken together from the lists, so the two members describe the same file
    // before its tables are read.
    connect(m_lists.File1, &QListView::clicked, this, [this](const QModelIndex& index) {
        handler([&] {
            m_folder = m_lists.fileFolder();
            m_file = m_lists.fileName(index);
            msListTablesAndFields();
        });
    });
    connect(cmbFile, &QComboBox::activated, this, [this] {
        handler([&] {
            m_file = cmbFile->currentText().toStdString();
            // m_file keeps the chosen name either way; the table and field lists are refilled just
            // when that file is found in the current folder.
            if (fileExists(m_folder, m_file))
                msListTablesAndFields();
        });
    });
    connect(cmbTable, &QComboBox::activated, this, [this] {
        handler([&] {
            m_table = cmbTable->currentText().toStdString();
            gsGetFieldNamesByADO(m_folder, m_file, m_table, m_field, *cmbField);
        });
    });
    connect(cmbField, &QComboBox::activated, this,
            [this] { handler([&] { m_field = cmbField->currentText().toStdString(); }); });
    // Applies the change and leaves the dialog open, so several edits can be made in one session.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        handler([&] {
            cadapi::BusyBracket busy(m_root);
            msEditRun();
        });
    });
    // The view test is available only while item display is off, and the new mode is applied with
    // an immediate redraw.
    connect(chkDispType, &QCheckBox::clicked, this, [this] {
        handler([&] {
            m_disp = chkDispType->isChecked() ? 1 : 0;
            cmdView->setEnabled(m_disp != 1);
            msApplyDispType(true);
        });
    });
    connect(cmdRound, &QPushButton::clicked, this, [this] {
        handler([&] {
            // The redraw is sent as a second command, after the rounding, so that the screen is
            // drawn from the rounded figures.
            for (const char* w : {"ToolRoundingByScale", "DispRefresh"}) {
                std::vector<std::string> words{w};
                m_root->gfSendCommandPlural(1, words);
            }
        });
    });
    connect(cmdView, &QPushButton::clicked, this, [this] {
        handler([&] {
            // Has to be set before accept: gfShow reads it once the modal run has ended, to tell
            // this exit from an ordinary close.
            m_again = true;
            accept();
        });
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] { accept(); });
}

// The view dialog opens after this one has closed, so the two modal runs never nest. Each return
// from it goes through msOpen again, which clears the ticks and puts the numbers back to their
// starting values. The result is always 0, whichever way the user leaves.
long dlgEditDBReference::gfShow(cadapi::CadRoot* root)
{
    m_root = root;
    do {
        m_again = false;
        handler([&] { msOpen(); });
        forms::runModal(*this);
        if (m_again && m_root)
            handler([&] { caddbref::dbRefForms().showViewDialog(*m_root, m_folder, m_file); });
    } while (m_again);
    return 0;
}

void dlgEditDBReference::msSetFolder(const std::string& folder)
{
    m_lists.setFolder(folder);
    // Assigned after the lists have moved, because a selection change there runs the folder
    // handler, which writes m_folder as well; the requested folder has the last word.
    m_folder = folder;
}

// Works from the members, so callers store the new folder or file before they call it.
void dlgEditDBReference::msListTablesAndFields()
{
    gsGetTableNamesByADO(m_folder, m_file, m_table, *cmbTable);
    gsGetFieldNamesByADO(m_folder, m_file, m_table, m_field, *cmbField);
}

void dlgEditDBReference::msListAll()
{
    gsGetFileName(m_file, *cmbFile);
    msListTablesAndFields();
}

// Measures the range around the marked figures and stores it in the number values without touching
// the text boxes; msOpen displays them afterwards. A range from x = 10 to x = 130 gives a width of
// 120. With no database, nothing marked or a failed range query, both values stay 0.
void dlgEditDBReference::msGetMarkedSize()
{
    m_width.value = m_height.value = 0;
    cadstore::clsDataBase* db = m_root ? m_root->clsDataBase() : nullptr;
    if (!db || db->FigureMarkCount() < 1)
        return;
    // The bounds start inverted, with each maximum below its minimum, so they describe an empty
    // range before the query.
    double maxX = -1e15, maxY = -1e15, maxZ = -1e15, minX = 1e15, minY = 1e15, minZ = 1e15;
    if (db->gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ) != 0)
        return;
    m_width.value = vb::CLng(vb::Variant(maxX - minX));
    m_height.value = vb::CLng(vb::Variant(maxY - minY));
}

// Puts the reused dialog back to its starting state before every run. Ticks and choices are
// cleared first, then lists and numbers are filled, and the enabled states come after both because
// they are derived from the check boxes.
void dlgEditDBReference::msOpen()
{
    m_setting = true;
    // The destructor lowers m_setting on every way out, including an exception; a flag left raised
    // would make the text boxes ignore typing.
    struct Done
    {
        dlgEditDBReference* d;
        ~Done() { d->m_setting = false; }
    } done{this};
    for (QCheckBox* c : {chkType, chkWhere, chkFile, chkTable, chkField, chkTextSize, chkTextScale, chkTextArange,
                         chkScale, chkUpDn, chkKeySwap})
        c->setChecked(false);
    clearGroup(optSetType);
    clearGroup(optAcs);
    clearGroup(optArrange);
    msSetFolder(gfGetVoroDBPath(m_root));
    msListAll();
    const auto setNumber = [](Number& n, std::int32_t v) {
        n.value = v;
        n.text->setText(QString::number(v));
        // Without the block, the clamped number would flow back through the spin handler. For
        // 40000 the spin box takes 32767, while the text and n.value keep 40000.
        QSignalBlocker block(n.updn);
        n.updn->setValue(std::clamp<std::int32_t>(v, -32767, 32767));
    };
    setNumber(m_clm, 0);
    setNumber(m_row, 0);
    setNumber(m_size, 10);
    setNumber(m_zoom, 100);
    msGetMarkedSize();
    // Unlike the cleared groups, this one starts with a choice, so checkedIndex gives 0 to 3 for
    // it rather than -1.
    optScaleType[0]->setChecked(true);
    setNumber(m_width, m_width.value);
    setNumber(m_height, m_height.value);
    msSetEnables();
    auto* ref = m_root ? dynamic_cast<caddbref::clsDBRefrence*>(m_root->commandOwner(cadapi::SlotDBRefrence))
                       : nullptr;
    // The display mode belongs to the reference object, so it is read back at each opening; with
    // no such object it counts as off.
    m_disp = ref && ref->intDispType() == 1 ? 1 : 0;
    chkDispType->setChecked(m_disp == 1);
    cmdView->setEnabled(m_disp != 1);
    if (m_disp == 1)
        msApplyDispType(false);
}

// Derives the enabled states from the check boxes and the size rule alone, so it can be called at
// any time and in any order with other updates.
void dlgEditDBReference::msSetEnables()
{
    for (QRadioButton* b : optSetType)
        b->setEnabled(chkType->isChecked());
    for (QRadioButton* b : optAcs)
        b->setEnabled(chkWhere->isChecked());
    for (QRadioButton* b : optArrange)
        b->setEnabled(chkTextArange->isChecked());
    cmbFile->setEnabled(chkFile->isChecked());
    cmbTable->setEnabled(chkTable->isChecked());
    cmbField->setEnabled(chkField->isChecked());
    // The drive, folder and file lists serve the file, table and field choices together, so one
    // tick among the three is enough to open them.
    const bool lists = chkFile->isChecked() || chkTable->isChecked() || chkField->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_lists.Drive1, m_lists.Dir1, m_lists.File1})
        w->setEnabled(lists);
    for (Number* n : {&m_clm, &m_row})
        n->text->setEnabled(chkUpDn->isChecked()), n->updn->setEnabled(chkUpDn->isChecked());
    m_size.text->setEnabled(chkTextSize->isChecked());
    m_size.updn->setEnabled(chkTextSize->isChecked());
    m_zoom.text->setEnabled(chkTextScale->isChecked());
    m_zoom.updn->setEnabled(chkTextScale->isChecked());
    for (QRadioButton* b : optScaleType)
        b->setEnabled(chkScale->isChecked());
    const int rule = checkedIndex(optScaleType);
    // Rule 1 takes a width, rule 2 a height and rule 3 both; rule 0 uses the first figure's size
    // and needs neither.
    const bool width = chkScale->isChecked() && (rule == 1 || rule == 3);
    const bool height = chkScale->isChecked() && (rule == 2 || rule == 3);
    m_width.text->setEnabled(width), m_width.updn->setEnabled(width);
    m_height.text->setEnabled(height), m_height.updn->setEnabled(height);
}

// Collects the form into one call. A group that is not ticked is passed as -1, an empty string or
// 0, depending on the parameter, in place of the value still shown in its widgets.
void dlgEditDBReference::msEditRun()
{
    const int kind = checkedIndex(optSetType);
    // A ticked box with no kind chosen also gives -1, which keeps the negative index away from the
    // table. Position 5 would give code 3.
    const short refType = chkType->isChecked() && kind >= 0 ? kKindCode[static_cast<std::size_t>(kind)] : -1;
    const std::string table = chkTable->isChecked() ? cmbTable->currentText().toStdString() : std::string();
    const std::string field = chkField->isChecked() ? cmbField->currentText().toStdString() : std::string();
    const int acs = checkedIndex(optAcs);
    // The condition travels as the option's position in decimal text, so the fifth option is sent
    // as "4".
    const std::string where = chkWhere->isChecked() && acs >= 0 ? std::to_string(acs) : std::string();
    const long fontHeight = chkTextSize->isChecked() ? m_size.value : -1;
    const long fontScale = chkTextScale->isChecked() ? m_zoom.value : -1;
    // Left gives 1 and right gives 2. Centre gives 0, and so does a ticked box with no arrangement
    // chosen.
    const long arrange =
        chkTextArange->isChecked() ? (optArrange[1]->isChecked() ? 1 : optArrange[2]->isChecked() ? 2 : 0) : -1;
    // Shifted by one so that 0 can stand for an unticked box. The height rule at position 2
    // becomes 3, so figHeight carries the value and figWidth stays 0.
    const long figScale = chkScale->isChecked() ? 1 + checkedIndex(optScaleType) : 0;
    const long figWidth = figScale == 2 || figScale == 4 ? m_width.value : 0;
    const long figHeight = figScale == 3 || figScale == 4 ? m_height.value : 0;
    if (!m_root)
        return;
    // The Tool group rewrites every marked figure that has four corners:
    // rectangles, texts and pictures take the size rule as the
    // database-reference figures do.
    auto* tool = dynamic_cast<cadfiles::clsTool*>(m_root->commandOwner(cadapi::SlotTool));
    if (!tool)
        return;
    tool->gfEditDataBaseRun(refType, table, field, where, m_clm.value, m_row.value, chkKeySwap->isChecked(),
                            fontHeight, fontScale, arrange, figScale, figWidth, figHeight);
    std::vector<std::string> words{"DispRefresh"};
    m_root->gfSendCommandPlural(1, words);
}

// Hands m_disp to the reference object and sets its enterprise and construction numbers to 0 along
// with it. msOpen passes false, since nothing has changed on screen yet; a click on the check box
// passes true to redraw.
void dlgEditDBReference::msApplyDispType(bool refresh)
{
    auto* ref = m_root ? dynamic_cast<caddbref::clsDBRefrence*>(m_root->commandOwner(cadapi::SlotDBRefrence))
                       : nullptr;
    if (!ref)
        return;
    ref->setIntDispType(m_disp);
    ref->setLngEnterpriseNo(0);
    ref->setLngConstructionNo(0);
    if (!refresh)
        return;
    cadapi::BusyBracket busy(m_root);
    std::vector<std::string> words{"DispRefresh"};
    m_root->gfSendCommandPlural(1, words);
}

// Escape closes through accept, like the close button, instead of QDialog's reject. m_again is
// still false on this path, so gfShow ends its loop.
void dlgEditDBReference::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace caddbrefforms
