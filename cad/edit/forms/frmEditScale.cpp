/*
 * Builds a window that resizes the marked figures, by size or by percentage, from one of nine base
 * points. Size and percentage are two views of one state: sizeTyped derives the percentages from
 * the sizes, zoomTyped the sizes from the percentages, and writeControls shows both with m_guard
 * set so that its writes are not taken for typing. Percentages relate to the range initValues last
 * read, not to the last size entered. Running refuses sizes below the drawing's scale rate, and
 * afterwards reads the range again.
 */
#include "forms/frmEditScale.h"

#include "api/CadRoot.h"
#include "control/MOD_CadMain.h"
#include "edit/clsEditFigure.h"
#include "forms/EditFormKit.h"
#include "geometry/mod_Geometry2D.h"
#include "store/clsDataBase.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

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

#include <algorithm>

namespace cadeditforms {

namespace {

// Runs row by row from the top left. The layout and cmdOKClick both split the index into row i / 3
// and column i % 3, so reordering the captions would make them name the wrong points.
const char* const kBaseCaption[9] = {"左上", "中上", "右上", "左中", "中心", "右中", "左下", "中下", "右下"};

QLineEdit* box(QWidget* parent, const char* name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    return b;
}

} // namespace

frmEditScale::frmEditScale(QWidget* parent) : EditWindow(parent)
{
    setObjectName("frmEditScale");
    setWindowTitle("拡大・縮小");
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel("拡大・縮小", this));

    auto* baseFrame = new QGroupBox("変形基点", this);
    auto* baseGrid = new QGridLayout(baseFrame);
    baseGrid->addWidget(new QLabel("拡大・縮小する基点を指定してください。", baseFrame), 0, 0, 1, 3);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 9; ++i) {
        auto* o = new QRadioButton(kBaseCaption[i], baseFrame);
        o->setObjectName(QString("optBasicPoint(%1)").arg(i));
        group->addButton(o, i);
        baseGrid->addWidget(o, 1 + i / 3, i % 3);
        m_optBasicPoint[static_cast<std::size_t>(i)] = o;
    }
    top->addWidget(baseFrame);

    auto* sizeFrame = new QGroupBox("サイズ", this);
    auto* sizeGrid = new QGridLayout(sizeFrame);
    sizeGrid->addWidget(new QLabel("幅、高さを指定してください。", sizeFrame), 0, 0, 1, 5);
    m_txtSizeW = box(sizeFrame, "txtSizeW");
    m_txtSizeH = box(sizeFrame, "txtSizeH");
    QPushButton* sizeWup = button(sizeFrame, "cmdSizeWup", "▲");
    QPushButton* sizeWdn = button(sizeFrame, "cmdSizeWdn", "▼");
    QPushButton* sizeHup = button(sizeFrame, "cmdSizeHup", "▲");
    QPushButton* sizeHdn = button(sizeFrame, "cmdSizeHdn", "▼");
    spinRow(sizeGrid, 1, "幅", m_txtSizeW, "mm", sizeWup, sizeWdn);
    spinRow(sizeGrid, 2, "高さ", m_txtSizeH, "mm", sizeHup, sizeHdn);
    top->addWidget(sizeFrame);

    auto* zoomFrame = new QGroupBox("倍率", this);
    auto* zoomGrid = new QGridLayout(zoomFrame);
    zoomGrid->addWidget(new QLabel("倍率（％）を指定してください。", zoomFrame), 0, 0, 1, 5);
    m_txtZoomW = box(zoomFrame, "txtZoomW");
    m_txtZoomH = box(zoomFrame, "txtZoomH");
    m_txtZoomW->setText("100");
    m_txtZoomH->setText("100");
    QPushButton* zoomWup = button(zoomFrame, "cmdZoomWup", "▲");
    QPushButton* zoomWdn = button(zoomFrame, "cmdZoomWdn", "▼");
    QPushButton* zoomHup = button(zoomFrame, "cmdZoomHup", "▲");
    QPushButton* zoomHdn = button(zoomFrame, "cmdZoomHdn", "▼");
    spinRow(zoomGrid, 1, "幅", m_txtZoomW, "%", zoomWup, zoomWdn);
    spinRow(zoomGrid, 2, "高さ", m_txtZoomH, "%", zoomHup, zoomHdn);
    m_chkXYFix = new QCheckBox("縦横比を固定する", zoomFrame);
    m_chkXYFix->setObjectName("chkXYFix");
    m_chkXYFix->setChecked(true);
    zoomGrid->addWidget(m_chkXYFix, 3, 0, 1, 5);
    top->addWidget(zoomFrame);

    // More than a message: cmdOKClick reads whether this label is hidden as the result of
    // minimumCheck, so hiding or showing it elsewhere changes whether a run is allowed.
    m_lblErr1 = new QLabel("図面縮尺未満の数値は指定できません", this);
    m_lblErr1->setObjectName("lblErr1");
    m_lblErr1->setStyleSheet("color: red");
    m_lblErr1->hide();
    top->addWidget(m_lblErr1);

    auto* buttons = new QHBoxLayout;
    addRunAndClose(buttons, [this] { cmdOKClick(); });
    top->addLayout(buttons);

    m_timer = spinTimer(this, [this] { tick(); });
    // These codes must match the cases in tick: below 50 they step a size, above 50 a percentage.
    connectSpin(sizeWup, m_spin, 1);
    connectSpin(sizeWdn, m_spin, 2);
    connectSpin(sizeHup, m_spin, 11);
    connectSpin(sizeHdn, m_spin, 12);
    connectSpin(zoomWup, m_spin, 51);
    connectSpin(zoomWdn, m_spin, 52);
    connectSpin(zoomHup, m_spin, 61);
    connectSpin(zoomHdn, m_spin, 62);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_guard)
            m_base = id;
    });
    connect(m_txtSizeW, &QLineEdit::textChanged, this, [this] { guarded([this] { sizeTyped(true, true); }); });
    connect(m_txtSizeH, &QLineEdit::textChanged, this, [this] { guarded([this] { sizeTyped(false, true); }); });
    connect(m_txtZoomW, &QLineEdit::textChanged, this, [this] { guarded([this] { zoomTyped(true, true); }); });
    connect(m_txtZoomH, &QLineEdit::textChanged, this, [this] { guarded([this] { zoomTyped(false, true); }); });
    // sizeTyped rounds the stored size but leaves the box being typed in alone. When editing ends,
    // the box is rewritten from the stored value.
    for (QLineEdit* b : {m_txtSizeW, m_txtSizeH})
        connect(b, &QLineEdit::editingFinished, this, [this] { guarded([this] { writeControls(); }); });
}

short frmEditScale::gfShow(cadapi::CadRoot* root)
{
    return showMarked(
        root,
        [this] {
            // Each showing starts as the window was made; the base point stays.
            m_lblErr1->hide();
            m_chkXYFix->setChecked(true);
            initValues();
            writeControls();
        },
        m_timer);
}

void frmEditScale::initValues()
{
    markedRange(m_root, m_minX, m_minY, m_maxX, m_maxY);
    m_w = m_maxX - m_minX;
    m_h = m_maxY - m_minY;
    // Height per width: a range 200 wide and 100 high gives 0.5. A range without width, such as a
    // vertical line, takes 1 to avoid dividing by zero.
    m_ratio = m_w != 0 ? m_h / m_w : 1;
    m_sizeW = m_w;
    m_sizeH = m_h;
    m_zoomW = m_zoomH = 100;
}

// The box given as except keeps its half-typed text; with nullptr all four are written.
// Percentages are shown without decimals while the members keep them, so 33.4 appears as 33 but is
// still used as 33.4.
void frmEditScale::writeControls(const QWidget* except)
{
    m_guard = true;
    m_optBasicPoint[static_cast<std::size_t>(m_base)]->setChecked(true);
    const auto put = [except](QLineEdit* b, const std::string& text) {
        if (b != except)
            b->setText(fromUtf8(text));
    };
    put(m_txtSizeW, MOD_CadMain::gfGetFormatByScale(m_sizeW));
    put(m_txtSizeH, MOD_CadMain::gfGetFormatByScale(m_sizeH));
    put(m_txtZoomW, vb::Format(vb::Variant(m_zoomW), "#,##0"));
    put(m_txtZoomH, vb::Format(vb::Variant(m_zoomH), "#,##0"));
    m_guard = false;
}

// A size typed (or stepped): the other size follows when the ratio is
// kept, the percentages follow the sizes.
void frmEditScale::sizeTyped(bool width, bool typedNow)
{
    if (m_guard)
        return;
    double& size = width ? m_sizeW : m_sizeH;
    // A typed size is limited and rounded to a whole number, halves to even, so 12.5 becomes 12. A
    // stepped size is already in the member and keeps its fraction.
    if (typedNow) {
        size = typedNumber((width ? m_txtSizeW : m_txtSizeH)->text());
        MOD_CadMain::gsLimitToRange(size);
        size = mod_Geometry2D::roundHalfEven(size);
    }
    // With a ratio of 0.5, a width of 300 gives a height of 150, and a height of 50 gives a width
    // of 100. A ratio of 0 cannot be divided by, so the width then stays.
    if (m_chkXYFix->isChecked()) {
        if (width)
            m_sizeH = m_sizeW * m_ratio;
        else if (m_ratio != 0)
            m_sizeW = m_sizeH / m_ratio;
    }
    if (m_w != 0)
        m_zoomW = m_sizeW / m_w * 100;
    if (m_h != 0)
        m_zoomH = m_sizeH / m_h * 100;
    writeControls(typedNow ? (width ? m_txtSizeW : m_txtSizeH) : nullptr);
    if (typedNow)
        minimumCheck();
}

void frmEditScale::zoomTyped(bool width, bool typedNow)
{
    if (m_guard)
        return;
    double& zoom = width ? m_zoomW : m_zoomH;
    if (typedNow)
        zoom = std::clamp(typedNumber((width ? m_txtZoomW : m_txtZoomH)->text()), -1000.0, 1000.0);
    // A kept ratio means the same percentage both ways. The sizes are then worked out from the
    // range as read: 150 percent of a width of 200 is 300, however many values were tried before.
    if (m_chkXYFix->isChecked())
        (width ? m_zoomH : m_zoomW) = zoom;
    m_sizeW = m_zoomW * m_w / 100;
    m_sizeH = m_zoomH * m_h / 100;
    writeControls(typedNow ? (width ? m_txtZoomW : m_txtZoomH) : nullptr);
}

// A size equal to the rate passes: at 50, 50 is accepted and 49 is not. The box appears only while
// the label is hidden, so further typing below the limit does not bring it up again.
void frmEditScale::minimumCheck()
{
    const double s = m_root->convert().intScaleRate();
    if (m_sizeW < s || m_sizeH < s) {
        if (m_lblErr1->isHidden())
            m_root->ui().MsgBox("図面縮尺未満の数値は指定できません", 64, "拡大・縮小");
        m_lblErr1->show();
    } else {
        m_lblErr1->hide();
    }
}

void frmEditScale::cmdOKClick()
{
    // Stepped sizes and percentages have not been checked yet, so the check is made again here.
    minimumCheck();
    if (!m_lblErr1->isHidden())
        return;
    const double cx = (m_maxX - m_minX) / 2 + m_minX, cy = (m_maxY - m_minY) / 2 + m_minY;
    // ys starts at the maximum because the captions start with the top row. Base 0 is thus
    // (m_minX, m_maxY), base 4 the centre and base 6 (m_minX, m_minY).
    const double xs[3] = {m_minX, cx, m_maxX}, ys[3] = {m_maxY, cy, m_minY};
    const double x1 = xs[m_base % 3], y1 = ys[m_base / 3];
    // Entry 0 is a filler and the points start at 1: first the base point, then twice the base
    // point plus the new size. From (10, 20) with 300 by 150, both of those are (310, 170).
    std::vector<double> X{0, x1, x1 + m_sizeW, x1 + m_sizeW}, Y{0, y1, y1 + m_sizeH, y1 + m_sizeH};
    if (auto* owner = dynamic_cast<cadedit::clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure)))
        owner->gfEditScaleRun(411, X, Y);
    m_root->setSaveCheck(true);
    // Takes the resulting range as the new 100 percent, so another press without a new entry asks
    // for the current size.
    initValues();
    writeControls();
}

// The member is changed first and false is passed, so that the handler does not read the box,
// whose old text would undo the step. The handler then updates the dependent values and rewrites
// every box.
void frmEditScale::tick()
{
    switch (m_spin) {
    case 1: m_sizeW += 1.0, sizeTyped(true, false); break;
    case 2: m_sizeW -= 1.0, sizeTyped(true, false); break;
    case 11: m_sizeH += 1.0, sizeTyped(false, false); break;
    case 12: m_sizeH -= 1.0, sizeTyped(false, false); break;
    case 51: m_zoomW += 1.0, zoomTyped(true, false); break;
    case 52: m_zoomW -= 1.0, zoomTyped(true, false); break;
    case 61: m_zoomH += 1.0, zoomTyped(false, false); break;
    case 62: m_zoomH -= 1.0, zoomTyped(false, false); break;
    default: break;
    }
}

} // namespace cadeditforms
