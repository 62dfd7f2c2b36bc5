/*
 * Builds a window that turns the marked figures by a whole number of degrees. Typing, scrolling, a
 * fixed angle and the reversing button each set m_angle and then update other controls, with
 * m_busy set so that the signals this causes do not start a second handler. Running hands m_angle
 * and the stored range of the marked figures to clsEditRotate, then puts the angle back to 0 for
 * the next turn.
 */
#include "forms/frmEditRotate.h"

#include "api/CadRoot.h"
#include "edit/clsEditFigure.h"
#include "edit/clsEditRotate.h"
#include "forms/EditFormKit.h"
#include "geometry/mod_Geometry2D.h"
#include "store/clsDataBase.h"
#include "text/Cp932.h"
#include "vb/Conversions.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace cadeditforms {

namespace {

// The index is the button id. Entries 1 to 4 fill the first row of the grid and 5 to 8 the second,
// so the order here is also the layout: 30 stands under 45.
constexpr short kFixAngle[9] = {0, 45, 90, 135, 180, 30, 60, 120, 150};

std::string numberText(short v) { return vb::Str(vb::Variant(static_cast<std::int16_t>(v))); }

// Removes the leading blank that Visual Basic's Str puts before a number that is not negative. An
// empty or all-blank string comes out empty, since erase accepts npos as a length.
std::string trimmed(std::string s)
{
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

} // namespace

frmEditRotate::frmEditRotate(QWidget* parent) : EditWindow(parent, Qt::Tool)
{
    setObjectName("frmEditRotate");
    setWindowTitle("回転");
    auto* top = new QVBoxLayout(this);
    const char* help[3] = {"角度指定の回転", "回転角度を入力してください。", "回転方向は左まわりです。"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(help[i], this);
        l->setObjectName(QString("lblHelp(%1)").arg(i));
        l->setFont(QFont("ＭＳ ゴシック"));
        top->addWidget(l);
    }
    auto* label = new QLabel("回転角度（ -360度 ～ 360度 ）", this);
    label->setObjectName("Label1");
    top->addWidget(label);
    auto* row = new QHBoxLayout;
    m_txtRotate = new QLineEdit("0", this);
    m_txtRotate->setObjectName("txtRotate");
    m_vscroll = new QScrollBar(Qt::Vertical, this);
    m_vscroll->setObjectName("VScroll");
    // A vertical scroll bar has its smallest value at the top. The handlers therefore swap the
    // sign between value and angle, so that scrolling up increases the angle: value -90 is 90
    // degrees.
    m_vscroll->setRange(-360, 360);
    m_vscroll->setSingleStep(1);
    m_vscroll->setValue(0);
    row->addWidget(m_txtRotate);
    row->addWidget(m_vscroll);
    top->addLayout(row);

    auto* fixed = new QGridLayout;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 9; ++i) {
        auto* o = new QRadioButton(QString::number(kFixAngle[i]), this);
        o->setObjectName(QString("optFix(%1)").arg(i));
        group->addButton(o, i);
        m_optFix[static_cast<std::size_t>(i)] = o;
        // "0" is never seen: choosing it shows no fixed angle as chosen.
        if (i == 0)
            o->hide();
        else
            fixed->addWidget(o, i <= 4 ? 0 : 1, (i - 1) % 4);
    }
    top->addLayout(fixed);

    auto* buttons = new QHBoxLayout;
    QPushButton* over = button(this, "cmdTurningOver", "反転");
    buttons->addWidget(over);
    addRunAndClose(buttons, [this] { cmdOKClick(); });
    top->addLayout(buttons);

    connect(m_txtRotate, &QLineEdit::textChanged, this, [this] { guarded([this] { textChanged(); }); });
    connect(m_vscroll, &QScrollBar::valueChanged, this, [this] { guarded([this] { scrollChanged(); }); });
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { guarded([this, id] { fixClicked(id); }); });
    connect(over, &QPushButton::clicked, this, [this] { guarded([this] { turnOver(); }); });
}

short frmEditRotate::gfShow(cadapi::CadRoot* root)
{
    return showMarked(root, [this] {
        // Each showing starts as the window was made.
        m_busy = true;
        // With m_busy set, neither of these calls gets past the check in its handler, so m_angle
        // has to be zeroed separately below.
        m_vscroll->setValue(0);
        m_txtRotate->setText("0");
        for (QRadioButton* o : m_optFix) {
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        m_busy = false;
        markedRange(m_root, m_minX, m_minY, m_maxX, m_maxY);
        m_angle = 0;
    });
}

// The typed angle folded into one turn, whole degrees (halves to even).
void frmEditRotate::textChanged()
{
    if (m_busy)
        return;
    m_busy = true;
    const std::u32string wide = text::toUtf32(text::toNarrow(m_txtRotate->text().toStdString()));
    const double value = vb::Val(text::toUtf8(wide.substr(0, 8)));
    // Subtracting the nearest whole number of turns leaves -180 to 180. For 270, 0.75 rounds to 1
    // and the angle is -90; for 540, 1.5 rounds to 2 and it is -180; 180 gives 0.5, which rounds
    // to 0, and stays 180. The box keeps the text as typed.
    const double turns = mod_Geometry2D::roundHalfEven(value / 360);
    m_angle = static_cast<short>(mod_Geometry2D::roundHalfEven(value - 360 * turns));
    m_vscroll->setValue(-m_angle);
    // The sign is ignored, so -90 selects the 90 button. setChecked does not emit idClicked, so
    // fixClicked is not run from here.
    for (int i = 0; i < 9; ++i)
        if (kFixAngle[i] == std::abs(m_angle))
            m_optFix[static_cast<std::size_t>(i)]->setChecked(true);
    m_busy = false;
}

void frmEditRotate::scrollChanged()
{
    if (m_busy)
        return;
    m_busy = true;
    m_angle = static_cast<short>(-m_vscroll->value());
    m_txtRotate->setText(fromUtf8(trimmed(numberText(m_angle))));
    m_busy = false;
}

void frmEditRotate::fixClicked(int index)
{
    if (m_busy)
        return;
    m_busy = true;
    m_angle = kFixAngle[index];
    m_txtRotate->setText(QString::number(m_angle));
    m_busy = false;
}

// Reverses the folded angle, not the typed text: after 270 is typed, m_angle is -90 and the box
// changes to 90.
void frmEditRotate::turnOver()
{
    if (m_busy)
        return;
    m_busy = true;
    m_angle = static_cast<short>(-m_angle);
    m_txtRotate->setText(fromUtf8(numberText(m_angle)));
    m_busy = false;
}

void frmEditRotate::cmdOKClick()
{
    if (m_busy)
        return;
    auto* owner = dynamic_cast<cadedit::clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure));
    if (owner)
        owner->clsEditRotate()->gsRunMarkFigureRotate(m_angle, m_minX, m_minY, m_maxX, m_maxY);
    // Set directly because setText emits nothing when the text is already the same, and the
    // handler would then not run.
    m_angle = 0;
    // Runs the text handler: the scroll bar and the fixed angles follow.
    m_txtRotate->setText(fromUtf8(numberText(0)));
}

} // namespace cadeditforms
