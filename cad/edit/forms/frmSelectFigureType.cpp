/*
 * Builds the settings dialog in code and moves settings between its controls and two stores: sub
 * mode 1 of the root, which holds the region rule, and the select group, which holds the kind
 * flags and the key. gfShow creates the form, whose constructor ends in formLoad, runs it modally
 * and returns m_result. The click handlers in between change only the controls; nothing is stored
 * until cmdOKClick has found at least one ticked kind. The load and the handlers that do work run
 * inside guarded, so an exception in them ends as a message box.
 */
#include "forms/frmSelectFigureType.h"

#include "api/CadRoot.h"
#include "api/WindowHost.h"
#include "edit/clsSelectFigure.h"
#include "forms/ModalRunner.h"
#include "forms/MsgBox.h"
#include "vb/Error.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cadeditforms {

namespace {

const char* const kKinds[15] = {"マーク", "直線",     "連続線", "三角形",         "四角形",
                                "多角形", "円",       "円弧（扇）", "楕円",       "楕円弧（扇）",
                                "文字",   "寸法線",   "引き出し寸法線", "画像", "データベース"};

// Gives null when the slot has no owner or one of another type, so callers must test the result
// before use.
cadedit::clsSelectFigure* selectGroup(cadapi::CadRoot& root)
{
    return dynamic_cast<cadedit::clsSelectFigure*>(root.commandOwner(cadapi::SlotSelectFigure));
}

// The box gets its own vertical layout holding the two labels; callers append their controls below
// them through box->layout().
QGroupBox* frame(QWidget* parent, const QString& caption, const QString& tip, const QString& heading,
                 const QString& explanation)
{
    auto* box = new QGroupBox(caption, parent);
    box->setToolTip(tip);
    auto* layout = new QVBoxLayout(box);
    auto* head = new QLabel(heading, box);
    auto* text = new QLabel(explanation, box);
    layout->addWidget(head);
    layout->addWidget(text);
    return box;
}

} // namespace

// Qt does not support exceptions leaving a slot, so they are caught here. An exception thrown in
// cmdOKClick before accept() leaves the window open.
template <class F> void frmSelectFigureType::guarded(F&& work)
{
    try {
        work();
    } catch (const vb::Error& e) {
        forms::MsgBox(e.description() + "(Error " + std::to_string(e.number()) + ")", forms::vbCritical);
    } catch (const std::exception& e) {
        forms::MsgBox(e.what(), forms::vbCritical);
    }
}

frmSelectFigureType::frmSelectFigureType(cadapi::CadRoot& root, QWidget* parent) : QDialog(parent), m_root(root)
{
    setObjectName("frmSelectFigureType");
    setWindowTitle("選択方法の設定");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("選択方法の設定", this));

    QGroupBox* range = frame(this, "選択範囲", "領域選択の選択範囲の方法を指定します。", "選択範囲",
                             "領域選択の選択範囲の方法を指定します。");
    auto* rangeGroup = new QButtonGroup(this);
    const char* const rangeCaptions[2] = {"完全包含", "部分包含"};
    for (int i = 0; i < 2; ++i) {
        m_optRange[size_t(i)] = new QRadioButton(rangeCaptions[i], range);
        m_optRange[size_t(i)]->setObjectName(QStringLiteral("optRange_%1").arg(i));
        rangeGroup->addButton(m_optRange[size_t(i)]);
        range->layout()->addWidget(m_optRange[size_t(i)]);
    }
    layout->addWidget(range);

    QGroupBox* kinds = frame(this, "選択図形", "図形種類で絞込み条件を指定します。", "選択図形",
                             "図形種類で絞込み条件を指定します。");
    auto* kindGroup = new QButtonGroup(this);
    const char* const kindCaptions[2] = {"全図形", "図形指定"};
    for (int i = 0; i < 2; ++i) {
        m_optFigType[size_t(i)] = new QRadioButton(kindCaptions[i], kinds);
        m_optFigType[size_t(i)]->setObjectName(QStringLiteral("optFigType_%1").arg(i));
        kindGroup->addButton(m_optFigType[size_t(i)]);
        kinds->layout()->addWidget(m_optFigType[size_t(i)]);
        // The signal is clicked and not toggled: setChecked in the handlers does not emit it, so
        // setting a button from code cannot start the handler again. The index is captured by
        // value because the loop variable is gone when the click comes.
        connect(m_optFigType[size_t(i)], &QRadioButton::clicked, this, [this, i] { guarded([&] { optFigTypeClick(i); }); });
    }
    m_frmSetFigure = new QGroupBox(kinds);
    m_frmSetFigure->setObjectName("frmSetFigure");
    m_frmSetFigure->setToolTip("図形種類で絞込み条件を指定します。");
    auto* grid = new QGridLayout(m_frmSetFigure);
    for (int k = 0; k < 15; ++k) {
        m_chkFigure[size_t(k)] = new QCheckBox(kKinds[k], m_frmSetFigure);
        m_chkFigure[size_t(k)]->setObjectName(QStringLiteral("chkFigure_%1").arg(k));
        // Three boxes to a row: box 7 goes to row 2, column 1. The 15 boxes fill rows 0 to 4,
        // which leaves row 5 for the two buttons.
        grid->addWidget(m_chkFigure[size_t(k)], k / 3, k % 3);
    }
    m_cmdAllSel = new QPushButton("全選択", m_frmSetFigure);
    m_cmdAllSel->setObjectName("cmdAllSel");
    m_cmdAllReset = new QPushButton("全解除", m_frmSetFigure);
    m_cmdAllReset->setObjectName("cmdAllReset");
    grid->addWidget(m_cmdAllSel, 5, 0);
    grid->addWidget(m_cmdAllReset, 5, 1);
    connect(m_cmdAllSel, &QPushButton::clicked, this, [this] { guarded([&] { msCheckAllKinds(); }); });
    connect(m_cmdAllReset, &QPushButton::clicked, this, [this] { guarded([&] { msClearAllKinds(); }); });
    kinds->layout()->addWidget(m_frmSetFigure);
    layout->addWidget(kinds);

    QGroupBox* key = frame(this, "選択キー", "キーで絞込み条件を指定します。", "選択キー",
                           "図形キーで絞込み条件を指定します。");
    auto* keyGroup = new QButtonGroup(this);
    const char* const keyCaptions[2] = {"指定無し", "指定有り"};
    for (int i = 0; i < 2; ++i) {
        m_optKey[size_t(i)] = new QRadioButton(keyCaptions[i], key);
        m_optKey[size_t(i)]->setObjectName(QStringLiteral("optKey_%1").arg(i));
        keyGroup->addButton(m_optKey[size_t(i)]);
        key->layout()->addWidget(m_optKey[size_t(i)]);
        connect(m_optKey[size_t(i)], &QRadioButton::clicked, this, [this, i] { guarded([&] { optKeyClick(i); }); });
    }
    m_txtKey = new QLineEdit(key);
    m_txtKey->setObjectName("txtKey");
    key->layout()->addWidget(m_txtKey);
    layout->addWidget(key);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    auto* close = new QPushButton("閉じる", this);
    close->setObjectName("cmdClose");
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { guarded([&] { cmdOKClick(); }); });
    // Closing leaves m_result at its initial 1, which gfShow returns as "not applied".
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Loading comes last because it sets controls created above, the key box among them.
    guarded([&] { formLoad(); });
}

long frmSelectFigureType::gfShow(cadapi::CadRoot& root)
{
    root.gsSetDefaultMouse();
    long result = 1;
    {
        // The inner block destroys the host and the form before the mouse pointer is switched
        // back; the result is copied out while the form still exists. The size is adjusted before
        // the window is moved, so the placing works with the final size.
        frmSelectFigureType form(root);
        form.adjustSize();
        cadapi::WindowHost host(form);
        root.gsMoveWindowToCursor(host);
        forms::runModal(form);
        result = form.m_result;
    }
    root.gsSetSystemMouse();
    return result;
}

void frmSelectFigureType::formLoad()
{
    m_guard = false;
    // 10 and 100 both show as full inclusion, 11 and 101 both as part inclusion. Any other value
    // leaves the two range buttons unchecked.
    const short sub = m_root.intSubMode(1);
    if (sub == 10 || sub == 100)
        m_optRange[0]->setChecked(true);
    else if (sub == 11 || sub == 101)
        m_optRange[1]->setChecked(true);
    cadedit::clsSelectFigure* select = selectGroup(m_root);
    if (!select)
        return;
    // Flag 0 of the group means "all figures". This call must come before the loop below: for
    // index 0 it ticks every box, which would otherwise overwrite the stored kinds.
    optFigTypeClick(select->intSelFigure(0) != 0 ? 0 : 1);
    for (short k = 0; k < 15; ++k)
        m_chkFigure[size_t(k)]->setChecked(select->intSelFigure(short(k + 1)) != 0);
    // An empty key stands for "no key". With a key, optKeyClick(1) opens the box first and the
    // text follows.
    if (select->strKey().empty()) {
        optKeyClick(0);
    } else {
        optKeyClick(1);
        m_txtKey->setText(QString::fromStdString(select->strKey()));
    }
}

void frmSelectFigureType::optFigTypeClick(int index)
{
    if (m_guard)
        return;
    m_optFigType[size_t(index)]->setChecked(true);
    if (index == 1) {
        msEnableKindChecks(true);
    } else {
        // With "all figures" the boxes are ticked as well as disabled, so the count in cmdOKClick
        // still finds them.
        msEnableKindChecks(false);
        msCheckAllKinds();
    }
}

void frmSelectFigureType::msEnableKindChecks(bool on)
{
    m_guard = true;
    m_frmSetFigure->setEnabled(on);
    for (QCheckBox* c : m_chkFigure)
        c->setEnabled(on);
    m_cmdAllReset->setEnabled(on);
    m_cmdAllSel->setEnabled(on);
    m_guard = false;
}

void frmSelectFigureType::msCheckAllKinds()
{
    m_guard = true;
    for (QCheckBox* c : m_chkFigure)
        c->setChecked(true);
    m_guard = false;
}

void frmSelectFigureType::msClearAllKinds()
{
    m_guard = true;
    for (QCheckBox* c : m_chkFigure)
        c->setChecked(false);
    m_guard = false;
}

// Index 1 opens the key box, index 0 closes and empties it. Emptying matters for OK, which stores
// the text whichever button is set: an empty text is what formLoad later reads as "no key". A key
// typed before switching to index 0 is lost.
void frmSelectFigureType::optKeyClick(int index)
{
    m_optKey[size_t(index)]->setChecked(true);
    m_guard = true;
    QPalette p = m_txtKey->palette();
    if (index == 1) {
        m_txtKey->setEnabled(true);
        // The window background of the system (a text box's white), not the
        // dialog's face: a box given a key reads as open for typing.
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Active, QPalette::Base));
    } else {
        m_txtKey->setEnabled(false);
        // A closed box takes the dialog's button colour and so blends into its face.
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        m_txtKey->clear();
    }
    m_txtKey->setPalette(p);
    m_guard = false;
}

void frmSelectFigureType::cmdOKClick()
{
    // Disabled boxes count too, since only the tick is looked at. With none ticked the window
    // stays open and nothing has been written yet.
    int ticked = 0;
    for (QCheckBox* c : m_chkFigure)
        ticked += c->isChecked() ? 1 : 0;
    if (ticked == 0) {
        forms::MsgBox("図形が１つも選択されていません。", forms::vbOKOnly);
        return;
    }
    // Only 10 or 11 is stored, so a sub mode loaded as 100 or 101 becomes 10 or 11 after OK.
    m_root.setIntSubMode(1, m_optRange[0]->isChecked() ? 10 : 11);
    if (cadedit::clsSelectFigure* select = selectGroup(m_root)) {
        // The group's flags are shifted by one against the boxes: flag 0 is "all figures" and box
        // k goes to flag k + 1, so box 4 is stored in flag 5. formLoad reads with the same shift,
        // and the two must change together.
        select->setIntSelFigure(0, m_optFigType[0]->isChecked() ? 1 : 0);
        for (short k = 0; k < 15; ++k)
            select->setIntSelFigure(short(k + 1), m_chkFigure[size_t(k)]->isChecked() ? 1 : 0);
        select->setStrKey(m_txtKey->text().toStdString());
    }
    // Set before accept(), because gfShow reads it as soon as the modal run ends.
    m_result = 0;
    accept();
}

void frmSelectFigureType::keyPressEvent(QKeyEvent* event)
{
    // Escape acts like the close button: m_result stays 1 and no setting is written.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace cadeditforms
