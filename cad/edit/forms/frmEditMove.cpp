/*
 * Builds a window that moves the marked figures by an X and Y distance in millimetres. Typing, the
 * stepping buttons and the grid options all change the same pair, m_moveX and m_moveY, and
 * writeBoxes shows that pair in the text boxes, with m_guard keeping those writes from being taken
 * for typing. The range of the marked figures is read on loading and again after a run, because
 * both the grid fitting and the move are given it. Running checks the distance against the
 * drawing's extent first.
 */
#include "forms/frmEditMove.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "control/MOD_CadMain.h"
#include "edit/clsEditFigure.h"
#include "edit/clsEditMove.h"
#include "forms/EditFormKit.h"
#include "geometry/mod_Geometry2D.h"
#include "store/clsDataBase.h"
#include "vb/Conversions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace cadeditforms {

namespace {

// optRound index -> rounding code; index 0 has none.
constexpr short kRoundCode[10] = {0, 73, 76, 79, 72, 75, 78, 71, 74, 77};
const char* const kRoundCaption[10] = {"", "左下角", "下　端", "右下角", "左　端", "中　央", "右　端", "左上角", "上　端", "右上角"};

} // namespace

frmEditMove::frmEditMove(QWidget* parent) : EditWindow(parent)
{
    setObjectName("frmEditMove");
    setWindowTitle("移動");
    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel("移動量指定の移動", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title);
    top->addWidget(new QLabel("移動量（ミリメートル）を指定してください。", this));

    auto* amount = new QGroupBox("移動量", this);
    auto* grid = new QGridLayout(amount);
    m_txtMoveX = new QLineEdit(amount);
    m_txtMoveX->setObjectName("txtMoveX");
    m_txtMoveY = new QLineEdit(amount);
    m_txtMoveY->setObjectName("txtMoveY");
    QPushButton* xUp = button(amount, "cmdXup", "▲");
    QPushButton* xDn = button(amount, "cmdXdn", "▼");
    QPushButton* yUp = button(amount, "cmdYup", "▲");
    QPushButton* yDn = button(amount, "cmdYdn", "▼");
    spinRow(grid, 0, "X方向", m_txtMoveX, {}, xUp, xDn);
    spinRow(grid, 1, "Y方向", m_txtMoveY, {}, yUp, yDn);
    top->addWidget(amount);

    auto* snap = new QGroupBox("グリッドあわせ", this);
    auto* snapLayout = new QGridLayout(snap);
    m_chkGrid = new QCheckBox("グリッドにあわせる", snap);
    m_chkGrid->setObjectName("chkGrid");
    snapLayout->addWidget(m_chkGrid, 0, 0, 1, 3);
    auto* group = new QButtonGroup(this);
    // The button id equals the index in both tables. Button 7 lands in row 1 + (9 - 7) / 3 = 1 and
    // button 1 in row 1 + 8 / 3 = 3, both in column 0; row 0 holds the check box.
    for (int i = 0; i < 10; ++i) {
        auto* o = new QRadioButton(kRoundCaption[i], snap);
        o->setObjectName(QString("optRound(%1)").arg(i));
        group->addButton(o, i);
        m_optRound[static_cast<std::size_t>(i)] = o;
        if (i == 0) {
            o->hide();
            continue;
        }
        // A keypad: 7 8 9 on top, 1 2 3 at the bottom.
        snapLayout->addWidget(o, 1 + (9 - i) / 3, (i - 1) % 3);
    }
    top->addWidget(snap);

    auto* buttons = new QHBoxLayout;
    addRunAndClose(buttons, [this] { cmdOKClick(); });
    top->addLayout(buttons);

    m_timer = spinTimer(this, [this] { tick(); });
    connectSpin(xUp, m_spin, 1);
    connectSpin(xDn, m_spin, 2);
    connectSpin(yUp, m_spin, 11);
    connectSpin(yDn, m_spin, 12);
    connect(m_txtMoveX, &QLineEdit::textChanged, this, [this] { guarded([this] { typed(m_txtMoveX, m_moveX); }); });
    connect(m_txtMoveY, &QLineEdit::textChanged, this, [this] { guarded([this] { typed(m_txtMoveY, m_moveY); }); });
    // While a box is being typed in, typed leaves its text alone; the stored value is written into
    // it here, once the entry is complete.
    for (QLineEdit* box : {m_txtMoveX, m_txtMoveY}) {
        connect(box, &QLineEdit::returnPressed, this, [this] { guarded([this] { writeBoxes(); }); });
        connect(box, &QLineEdit::editingFinished, this, [this] { guarded([this] { writeBoxes(); }); });
    }
    connect(m_chkGrid, &QCheckBox::clicked, this, [this] { guarded([this] { chkGridClick(); }); });
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { guarded([this, id] { optRoundClick(id); }); });
}

short frmEditMove::gfShow(cadapi::CadRoot* root)
{
    return showMarked(root, [this] { formLoad(); }, m_timer);
}

void frmEditMove::formLoad()
{
    m_moveX = m_moveY = 0;
    m_round = 0;
    writeBoxes();
    m_chkGrid->setChecked(false);
    for (QRadioButton* o : m_optRound) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    // setChecked does not emit clicked, so the handler is called by hand. With the box unticked it
    // clears m_round and disables the options without using the range, which is read just after.
    chkGridClick();
    readRange();
    m_moveX = m_moveY = 0;
}

void frmEditMove::readRange() { markedRange(m_root, m_minX, m_minY, m_maxX, m_maxY); }

// setText emits textChanged before it returns, so m_guard must cover both writes. The box given as
// except is the one being typed in; rewriting it would replace half-typed text and move the
// cursor.
void frmEditMove::writeBoxes(const QLineEdit* except)
{
    m_guard = true;
    if (except != m_txtMoveX)
        m_txtMoveX->setText(fromUtf8(MOD_CadMain::gfGetFormatByScale(m_moveX)));
    if (except != m_txtMoveY)
        m_txtMoveY->setText(fromUtf8(MOD_CadMain::gfGetFormatByScale(m_moveY)));
    m_guard = false;
}

void frmEditMove::typed(QLineEdit* box, double& value)
{
    if (m_guard)
        return;
    value = typedNumber(box->text());
    MOD_CadMain::gsLimitToRange(value);
    writeBoxes(box);
}

// Unticking clears m_round, so ticking the box passes 0 until optRoundClick picks a reference
// point. If the command owner is not a clsEditFigure, the distance stays as it was.
void frmEditMove::chkGridClick()
{
    const bool on = m_chkGrid->isChecked();
    if (on) {
        auto* owner = dynamic_cast<cadedit::clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure));
        if (owner)
            owner->clsEditMove()->gsGetRoundMoveDistance(m_round, m_minX, m_minY, m_maxX, m_maxY, m_moveX, m_moveY);
        writeBoxes();
    } else {
        m_round = 0;
    }
    for (QRadioButton* o : m_optRound)
        o->setEnabled(on);
}

void frmEditMove::optRoundClick(int index)
{
    if (index < 1 || index > 9)
        return;
    m_round = kRoundCode[index];
    auto* owner = dynamic_cast<cadedit::clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure));
    if (owner)
        owner->clsEditMove()->gsGetRoundMoveDistance(m_round, m_minX, m_minY, m_maxX, m_maxY, m_moveX, m_moveY);
    writeBoxes();
}

void frmEditMove::cmdOKClick()
{
    cadapi::Convert* cv = m_root->clsConvert();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (cv)
        cv->gsGetBaseWindowPort(x1, y1, x2, y2);
    // The limits are the width and height of the base window in whole numbers, halves to even:
    // 420.5 gives 420. Without a Convert object the corners stay 0, so any non-zero move is
    // refused. fabs holds negative distances to the same limits.
    const long maxX = static_cast<long>(mod_Geometry2D::roundHalfEven(x2 - x1));
    const long maxY = static_cast<long>(mod_Geometry2D::roundHalfEven(y2 - y1));
    if (std::fabs(m_moveX) > maxX || std::fabs(m_moveY) > maxY) {
        m_root->ui().MsgBox("移動量は「用紙サイズ × 縮尺」以上の値を指定できません。\r\r　　Ｘ最大値：" +
                                vb::Str(vb::Variant(static_cast<std::int32_t>(maxX))) + "mm , Ｙ最大値：" +
                                vb::Str(vb::Variant(static_cast<std::int32_t>(maxY))) + "mm",
                            48, "移動量の警告");
        return;
    }
    auto* owner = dynamic_cast<cadedit::clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure));
    if (owner)
        owner->clsEditMove()->gsRunMarkFigureMove(m_minX, m_minY, m_moveX, m_moveY);
    // The marked figures may now lie elsewhere, and the next grid fitting and move need their new
    // range. Zeroing the distance keeps a second press from repeating the move.
    readRange();
    m_moveX = m_moveY = 0;
    writeBoxes();
}

// Steps the distance by 1 without limiting it; cmdOKClick checks the result. An unlisted code
// returns before writeBoxes, which would overwrite a box being typed in.
void frmEditMove::tick()
{
    switch (m_spin) {
    case 1: m_moveX += 1.0; break;
    case 2: m_moveX -= 1.0; break;
    case 11: m_moveY += 1.0; break;
    case 12: m_moveY -= 1.0; break;
    default: return;
    }
    writeBoxes();
}

} // namespace cadeditforms
