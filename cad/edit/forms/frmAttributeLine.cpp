/*
 * Edits line colour, style and width together with fore colour, back colour and pattern of the
 * fill. gfShowForm takes the caller's values, loads the controls through msLoad, fits the layout
 * to the kind of drawing and runs the window; gsChange applies values without it. The fill values
 * depend on one another: -1 means no colour, and no fore colour belongs with pattern 0.
 * msForeCheck, msPattern and msSetCheck call each other to keep that pairing, and msSetCheck ends
 * the chain by doing nothing when a box already has the wanted state.
 */
#include "forms/frmAttributeLine.h"

#include "api/CadRoot.h"
#include "edit/clsAtribute.h"
#include "edit/clsEditFigure.h"
#include "gdi/Colour.h"
#include "gdi/PictureBox.h"
#include "output/mod_DrawLibrary.h"
#include "palette/FrmColor2.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace cadeditforms {

namespace {

// Serves the small pictures beside the style options; the large sample draws its dashes through
// gsDrawStyleLine instead. An unknown code gives a solid line.
Qt::PenStyle penStyle(int code)
{
    switch (code) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// The fill pattern of a paint style code: the device's fill style, with
// solid (1) and transparent (0) the other way round.
Qt::BrushStyle brushStyle(int code)
{
    return gdi::brushStyleOf(code == 0 ? 1 : code == 1 ? 0 : code);
}

// The index in this list is the stored line style, and the index in kHatches the stored paint
// style. Widths differ: options 0, 1 and 2 stand for the values 1, 2 and 4 in kWidthValues.
const char* const kStyles[] = {"実線", "鎖線", "点線", "１点鎖線", "２点鎖線"};
const char* const kWidths[] = {"細線", "中線", "太線"};
const short kWidthValues[] = {1, 2, 4};
const char* const kHatches[] = {"透明", "塗りつぶし", "横線", "縦線", "斜線１", "斜線２", "格子１", "格子２"};

} // namespace

frmAttributeLine::frmAttributeLine() : AttributeWindow("frmAttributeLine", "線と色書式", 6315, 8280)
{
    msAddHelp({"線と色書式", "図形の書式を設定します。",
               "図形が選択されている場合、「変更」ボタンを押すと選択図形の書式が変更されます。",
               "塗りつぶしは、スタイルと前色（スタイルの色）及びスタイルの後色の組み合わせで設定します。"},
              120, 6075);

    auto* fraLine = new QGroupBox("線種・線色設定", this);
    fraLine->setObjectName("fraLine");
    placeTwips(fraLine, 90, 1260, 3000, 5900);
    auto* fraPenWidth = new QGroupBox("線太さ", fraLine);
    fraPenWidth->setObjectName("fraPenWidth");
    placeTwips(fraPenWidth, 120, 240, 2760, 1200);
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(kWidths[i]), fraPenWidth);
        o->setObjectName(QStringLiteral("optWidth_%1").arg(i));
        // Checked states are set by hand in msWidth, and likewise for the styles and patterns;
        // Qt's exclusion would refuse to uncheck the current option.
        o->setAutoExclusive(false);
        placeTwips(o, 120, 240 + i * 300, 900, 270);
        m_optWidth[std::size_t(i)] = o;
        handle(o, nullptr, [this, i] { msWidth(i); });
        // The picture beside an option acts as a second button for it: both lead to the same
        // method with the same index.
        m_picWidth[std::size_t(i)] = new PictureFrame(
            fraPenWidth, QStringLiteral("picWidth_%1").arg(i),
            [i](QPainter& p, const QRect& r) {
                p.setPen(QPen(Qt::black, kWidthValues[i]));
                p.drawLine(r.left() + 4, r.center().y(), r.right() - 4, r.center().y());
            },
            [this, i] { guarded([this, i] { msWidth(i); }); });
        placeTwips(m_picWidth[std::size_t(i)], 1080, 240 + i * 300, 1560, 270);
    }
    auto* fraPenStype = new QGroupBox("線種", fraLine);
    fraPenStype->setObjectName("fraPenStype");
    placeTwips(fraPenStype, 120, 1500, 2760, 1800);
    for (int i = 0; i < 5; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(kStyles[i]), fraPenStype);
        o->setObjectName(QStringLiteral("optStyle_%1").arg(i));
        o->setAutoExclusive(false);
        placeTwips(o, 120, 240 + i * 300, 1100, 270);
        m_optStyle[std::size_t(i)] = o;
        handle(o, nullptr, [this, i] { msStyle(i); });
        m_picStyle[std::size_t(i)] = new PictureFrame(
            fraPenStype, QStringLiteral("picStyle_%1").arg(i),
            [i](QPainter& p, const QRect& r) {
                p.setPen(QPen(Qt::black, 1, penStyle(i)));
                p.drawLine(r.left() + 4, r.center().y(), r.right() - 4, r.center().y());
            },
            [this, i] { guarded([this, i] { msStyle(i); }); });
        placeTwips(m_picStyle[std::size_t(i)], 1260, 240 + i * 300, 1380, 270);
    }
    auto* fraLineColor = new QGroupBox("線色", fraLine);
    fraLineColor->setObjectName("fraLineColor");
    placeTwips(fraLineColor, 120, 3360, 2760, 700);
    m_cmdColor = new QPushButton(fraLineColor);
    m_cmdColor->setObjectName("cmdColor");
    placeTwips(m_cmdColor, 120, 240, 2520, 375);
    handle(m_cmdColor, nullptr, [this] { msLineColour(); });
    auto* fraLinePreview = new QGroupBox("プレビュー", fraLine);
    fraLinePreview->setObjectName("fraLinePreview");
    placeTwips(fraLinePreview, 120, 4140, 2760, 1000);
    // The sample shows the dashes the drawing will have: the program's own
    // pieces of the style at a scale rate of 100 twips, each drawn solid,
    // from 100 twips inside either end of the box.
    m_picSample[0] = new PictureFrame(fraLinePreview, "picSample_0", [this](QPainter& p, const QRect& r) {
        // The flat cap keeps each dash at its computed length. Qt's default square cap would add
        // half the pen width at either end, 2 pixels at width 4, and narrow the gaps.
        p.setPen(QPen(gdi::toQColor(m_lineColor), m_lineWidth, Qt::SolidLine, Qt::FlatCap));
        // Here a pixel counts as 15 twips, so the 100 twip margin and the scale rate are about 6.7
        // pixels each.
        constexpr double twip = 1.0 / 15;
        const double y = r.top() + r.height() / 2.0;
        mod_DrawLibrary::gsDrawStyleLine(m_lineStyle, 100 * twip, r.left() + 100 * twip, y,
                                         r.left() + r.width() - 100 * twip, y,
                                         [&p](double xs, double ys, double xe, double ye) {
                                             p.drawLine(QPointF(xs, ys), QPointF(xe, ye));
                                         });
    });
    m_picSample[0]->setProperty("Tag", "PictureBox");
    placeTwips(m_picSample[0], 120, 240, 2520, 660);

    m_fraPaint = new QGroupBox("塗りつぶし設定", this);
    m_fraPaint->setObjectName("fraPaint");
    placeTwips(m_fraPaint, 3240, 1260, 2985, 5900);
    auto* frmForeColor = new QGroupBox("前色", m_fraPaint);
    frmForeColor->setObjectName("frmForeColor");
    placeTwips(frmForeColor, 120, 240, 2745, 700);
    m_chkForeColor = new QCheckBox("透明", frmForeColor);
    m_chkForeColor->setObjectName("chkForeColor");
    placeTwips(m_chkForeColor, 120, 270, 800, 300);
    connect(m_chkForeColor, &QCheckBox::clicked, this, [this] { guarded([this] { msForeCheck(); }); });
    m_cmdForeColor = new QPushButton(frmForeColor);
    m_cmdForeColor->setObjectName("cmdForeColor");
    placeTwips(m_cmdForeColor, 1000, 240, 1680, 375);
    handle(m_cmdForeColor, nullptr, [this] { msForeColour(); });
    m_frmStyle = new QGroupBox("スタイル", m_fraPaint);
    m_frmStyle->setObjectName("frmStyle");
    placeTwips(m_frmStyle, 120, 1000, 2745, 2700);
    for (int i = 0; i < 8; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(kHatches[i]), m_frmStyle);
        o->setObjectName(QStringLiteral("optHatch_%1").arg(i));
        o->setAutoExclusive(false);
        placeTwips(o, 120, 240 + i * 300, 1300, 270);
        m_optHatch[std::size_t(i)] = o;
        handle(o, nullptr, [this, i] { msPattern(i); });
        m_picPatern[std::size_t(i)] = new PictureFrame(
            m_frmStyle, QStringLiteral("PicPatern_%1").arg(i),
            [this, i](QPainter& p, const QRect& r) {
                // Pattern 0 has nothing to paint, its picture carries the label made below. The
                // others stay blank while the transparent fore colour disables the frame.
                if (i == 0 || !m_frmStyle->isEnabled())
                    return;
                // The back colour goes down first and the pattern over it, so it shows between the
                // hatch lines; a negative back colour leaves the picture's own ground there. A
                // missing fore colour is drawn as black.
                if (m_backColor >= 0)
                    p.fillRect(r, gdi::toQColor(m_backColor));
                p.fillRect(r, QBrush(gdi::toQColor(m_foreColor < 0 ? 0 : m_foreColor), brushStyle(i)));
            },
            [this, i] { guarded([this, i] { msPattern(i); }); });
        placeTwips(m_picPatern[std::size_t(i)], 1500, 240 + i * 300, 1140, 270);
    }
    auto* label1 = new QLabel("透明", m_picPatern[0]);
    label1->setObjectName("Label1");
    label1->setAlignment(Qt::AlignCenter);
    // Takes the size the picture has at this moment, so the picture must be placed before.
    label1->setGeometry(m_picPatern[0]->rect());
    // Lets a click on the label through to the picture beneath, which selects pattern 0.
    label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frmBackColor = new QGroupBox("後色", m_fraPaint);
    m_frmBackColor->setObjectName("frmBackColor");
    placeTwips(m_frmBackColor, 120, 3780, 2745, 700);
    m_chkBackColor = new QCheckBox("透明", m_frmBackColor);
    m_chkBackColor->setObjectName("chkBackColor");
    placeTwips(m_chkBackColor, 120, 270, 800, 300);
    connect(m_chkBackColor, &QCheckBox::clicked, this, [this] { guarded([this] { msBackCheck(); }); });
    m_cmdBackColor = new QPushButton(m_frmBackColor);
    m_cmdBackColor->setObjectName("cmdBackColor");
    placeTwips(m_cmdBackColor, 1000, 240, 1680, 375);
    handle(m_cmdBackColor, nullptr, [this] { msBackColour(); });
    auto* fraPaintPreview = new QGroupBox("プレビュー", m_fraPaint);
    fraPaintPreview->setObjectName("fraPaintPreview");
    placeTwips(fraPaintPreview, 120, 4560, 2745, 1200);
    m_picSample[1] = new PictureFrame(fraPaintPreview, "picSample_1", [this](QPainter& p, const QRect& r) {
        // The sample box leaves a tenth of the width free at either side and a fifth of the height
        // above and below: in an area of 160 x 50 it starts at 16, 10 and measures 128 x 30.
        const QRect box(r.left() + r.width() / 10, r.top() + r.height() / 5, r.width() * 8 / 10, r.height() * 3 / 5);
        if (m_paintStyle != 0) {
            // A solid fill (1) covers the whole box, so the back colour matters from pattern 2 on;
            // pattern 0 leaves just the outline in the line colour.
            if (m_paintStyle != 1 && m_backColor >= 0)
                p.fillRect(box, gdi::toQColor(m_backColor));
            p.fillRect(box, QBrush(gdi::toQColor(m_foreColor < 0 ? 0 : m_foreColor), brushStyle(m_paintStyle)));
        }
        p.setPen(gdi::toQColor(m_lineColor));
        p.drawRect(box);
    });
    placeTwips(m_picSample[1], 120, 240, 2505, 840);
}

void frmAttributeLine::msTake(long LineColor, short lineStyle, short LineWidth, long PaintForeColor,
                              long PaintBackColor, short PaintStyle)
{
    m_lineColor = LineColor;
    m_lineStyle = lineStyle;
    m_lineWidth = LineWidth;
    m_foreColor = PaintForeColor;
    m_backColor = PaintBackColor;
    m_paintStyle = PaintStyle;
}

long frmAttributeLine::gfShowForm(cadapi::CadRoot* root, short mode, long& LineColor, short& lineStyle,
                                  short& LineWidth, long& PaintForeColor, long& PaintBackColor, short& PaintStyle)
{
    m_root = root;
    msTake(LineColor, lineStyle, LineWidth, PaintForeColor, PaintBackColor, PaintStyle);
    msSetMode(mode);
    // Loading may already change the fill members so that they agree with one another, and those
    // adjusted values are what a confirmed window returns.
    msLoad();
    // The sketch editor offers line attributes only.
    const bool lineOnly = root && root->CadType() == 1000;
    // Both widths are set on every call, because a window used again may have been narrowed for
    // the other kind of drawing.
    resize(px(lineOnly ? 3200 : 6315), height());
    placeTwips(m_picCommand, 0, 0, lineOnly ? 3200 : 6315, 600);
    for (QLabel* l : m_lblHelp)
        l->resize(px(6075), l->height());
    m_lblHelp[2]->resize(px(lineOnly ? 2500 : 6075), m_lblHelp[2]->height());
    m_lblHelp[3]->setVisible(!lineOnly);
    // The paint part lies beyond the narrowed window.
    m_fraPaint->setVisible(!lineOnly);
    msLayOutHelp();
    // The buttons are placed from the strip's right edge, so this follows its resizing: the close
    // button ends 90 twips from the edge and the OK button 90 twips to the left of it.
    const int strip = m_picCommand->width();
    m_cmdClose->move(strip - m_cmdClose->width() - px(90), m_cmdClose->y());
    m_cmdOK->move(m_cmdClose->x() - m_cmdOK->width() - px(90), m_cmdOK->y());
    const long closed = msRunModal();
    // Just -1 writes the values back; any other result leaves the caller's variables alone and is
    // returned as it is.
    if (closed == -1) {
        LineColor = m_lineColor;
        lineStyle = m_lineStyle;
        LineWidth = m_lineWidth;
        PaintForeColor = m_foreColor;
        PaintBackColor = m_backColor;
        PaintStyle = m_paintStyle;
    }
    return closed;
}

// Skips msLoad, so the values are applied unadjusted: a fore colour of -1 together with pattern 3
// goes out as that pair.
void frmAttributeLine::gsChange(cadapi::CadRoot* root, short mode, long LineColor, short lineStyle, short LineWidth,
                                long PaintForeColor, long PaintBackColor, short PaintStyle)
{
    m_root = root;
    m_mode = mode;
    msTake(LineColor, lineStyle, LineWidth, PaintForeColor, PaintBackColor, PaintStyle);
    msApply();
}

void frmAttributeLine::msSetCheck(QCheckBox* box, bool ticked)
{
    // A check box raises its click when its value changes.
    if (box->isChecked() == ticked)
        return;
    // setChecked does not raise clicked, to which the handlers are connected, so the matching
    // handler is called by hand.
    box->setChecked(ticked);
    if (box == m_chkForeColor)
        msForeCheck();
    else
        msBackCheck();
}

void frmAttributeLine::msLoad()
{
    // While this is set msStyle and msWidth return at once. msPattern does not test it, so the
    // call further down still takes effect.
    m_loading = true;
    // Both boxes start unticked without running their handlers, so the msSetCheck calls below act
    // just when a tick is needed.
    m_chkForeColor->setChecked(false);
    m_chkBackColor->setChecked(false);
    showColour(m_cmdColor, m_lineColor);
    for (int i = 0; i < 5; ++i)
        m_optStyle[std::size_t(i)]->setChecked(i == m_lineStyle);
    // A width that is neither 1 nor 2 checks the third option; a given 3 is shown as thick but
    // stays 3 until an option is picked.
    const int w = m_lineWidth == 1 ? 0 : m_lineWidth == 2 ? 1 : 2;
    for (int i = 0; i < 3; ++i)
        m_optWidth[std::size_t(i)]->setChecked(i == w);
    msLinePreview();
    // The fore box goes first because it can change the pattern that the back box tests. Given
    // fore -1, back white and pattern 3, ticking it runs msForeCheck, which sets pattern 0; that
    // ticks the back box as well, and the fill ends as -1, -1 and 0.
    msSetCheck(m_chkForeColor, m_foreColor < 0 || m_paintStyle == 0);
    // Needed even after msSetCheck, which runs no handler when the box stays unticked;
    // msBackButton below is called for the same reason.
    msEnable();
    msSetCheck(m_chkBackColor, m_backColor < 0 || m_paintStyle == 0);
    msBackButton();
    if (m_paintStyle >= 0 && m_paintStyle <= 7)
        msPattern(m_paintStyle);
    msPreviews();
    m_loading = false;
}

void frmAttributeLine::msStyle(int i)
{
    if (m_loading)
        return;
    // Makes any call of msStyle raised by the setChecked calls return at once; msWidth does the
    // same for its options.
    m_loading = true;
    for (int k = 0; k < 5; ++k)
        m_optStyle[std::size_t(k)]->setChecked(k == i);
    m_lineStyle = static_cast<short>(i);
    m_loading = false;
    msLinePreview();
}

void frmAttributeLine::msWidth(int i)
{
    if (m_loading)
        return;
    m_loading = true;
    for (int k = 0; k < 3; ++k)
        m_optWidth[std::size_t(k)]->setChecked(k == i);
    m_lineWidth = kWidthValues[i];
    m_loading = false;
    msLinePreview();
}

void frmAttributeLine::msLineColour()
{
    // A copy goes to the dialog, so m_lineColor changes only when a colour was chosen; the two
    // fill colours are handled the same way.
    long colour = m_lineColor;
    if (!msChooseColour("線色選択", colour))
        return;
    m_lineColor = colour;
    showColour(m_cmdColor, m_lineColor);
    msLinePreview();
}

// P1: no fore colour goes with pattern 0, a fore colour with a pattern.
void frmAttributeLine::msForeCheck()
{
    // Unticking starts from black (0) and does not restore an earlier colour. With pattern 0 it
    // also moves to pattern 1, so that the new colour shows as a solid fill.
    m_foreColor = m_chkForeColor->isChecked() ? -1 : 0;
    if (m_foreColor == -1 && m_paintStyle != 0)
        msPattern(0);
    else if (m_foreColor != -1 && m_paintStyle == 0)
        msPattern(1);
    // Runs after the pattern is settled and shows the fore button's new colour, or a plain button
    // face when there is none.
    msEnable();
    msPreviews();
}

void frmAttributeLine::msBackCheck()
{
    // Unticking gives white, whatever back colour was there before.
    m_backColor = m_chkBackColor->isChecked() ? -1 : 0xFFFFFF;
    msBackButton();
    msPreviews();
}

// P3.
void frmAttributeLine::msPattern(int i)
{
    for (int k = 0; k < 8; ++k)
        m_optHatch[std::size_t(k)]->setChecked(k == i);
    // Must be stored before msSetCheck runs, since msForeCheck reads it. For pattern 3 without a
    // fore colour, the box is unticked and msForeCheck finds 3 and leaves it; if it still found 0
    // it would call msPattern(1) and the choice would end as solid.
    m_paintStyle = static_cast<short>(i);
    if (i != 0 && m_foreColor == -1) {
        m_foreColor = 0;
        msSetCheck(m_chkForeColor, false);
    } else if (i == 0 && m_foreColor != -1) {
        // Choosing pattern 0 drops the fore colour and ticks its box; msForeCheck then finds -1
        // with pattern 0, a matching pair, and goes no further.
        m_foreColor = -1;
        msSetCheck(m_chkForeColor, true);
    }
    // For pattern 0 the repaint is left to msForeCheck or to the caller, each of which calls
    // msPreviews itself.
    if (i != 0)
        msPreviews();
}

void frmAttributeLine::msForeColour()
{
    long colour = m_foreColor;
    if (!msChooseColour("前景色選択", colour))
        return;
    // Stored before the pairing test, so a move from pattern 0 to 1 keeps the chosen colour:
    // msPattern puts in black just when it finds -1.
    m_foreColor = colour;
    if (m_foreColor == -1 && m_paintStyle != 0)
        msPattern(0);
    else if (m_foreColor != -1 && m_paintStyle == 0)
        msPattern(1);
    showColour(m_cmdForeColor, m_foreColor);
    msPreviews();
}

void frmAttributeLine::msBackColour()
{
    long colour = m_backColor;
    if (!msChooseColour("背景色選択", colour))
        return;
    m_backColor = colour;
    showColour(m_cmdBackColor, m_backColor);
    msPreviews();
}

void frmAttributeLine::msEnable()
{
    // The fore colour's box governs the whole fill part: with it ticked, patterns and back colour
    // are locked too, while the box itself stays usable.
    const bool on = !m_chkForeColor->isChecked();
    m_cmdForeColor->setEnabled(on);
    // The back button is switched through its frame alone. Qt keeps a child that was disabled by
    // itself disabled when the parent is enabled again, so the state set by msBackButton survives.
    m_frmBackColor->setEnabled(on);
    m_chkBackColor->setEnabled(on);
    m_frmStyle->setEnabled(on);
    for (QRadioButton* o : m_optHatch)
        o->setEnabled(on);
    // A negative colour cannot be shown, so its button gets the plain face, as do both buttons
    // while the part is locked.
    for (auto [button, colour] : {std::pair{m_cmdForeColor, m_foreColor}, std::pair{m_cmdBackColor, m_backColor}}) {
        if (on && colour >= 0)
            showColour(button, colour);
        else
            showButtonFace(button);
    }
}

// Handles the back button by its own box alone; a disabled frame still locks the button when it is
// enabled here.
void frmAttributeLine::msBackButton()
{
    if (m_chkBackColor->isChecked()) {
        showButtonFace(m_cmdBackColor);
        m_cmdBackColor->setEnabled(false);
    } else {
        showColour(m_cmdBackColor, m_backColor);
        m_cmdBackColor->setEnabled(true);
    }
}

void frmAttributeLine::msLinePreview()
{
    // Raises the member itself, not just the drawn width. As msLoad calls this, a given width of 0
    // is 1 when the values are written back or applied from the window.
    if (m_lineWidth < 1)
        m_lineWidth = 1;
    m_picSample[0]->update();
}

void frmAttributeLine::msPreviews()
{
    // update merely schedules the painting; the paint functions read the members later, so the
    // values of the moment of painting are drawn.
    for (QFrame* f : m_picPatern)
        f->update();
    m_picSample[1]->update();
}

void frmAttributeLine::msApply()
{
    cadedit::clsEditFigure* owner = editOwner();
    if (!owner)
        return;
    owner->gsSetCuurentAtributeToMe();
    owner->setLineColor(m_lineColor);
    owner->setLineStyle(m_lineStyle);
    owner->setLineWidth(m_lineWidth);
    // Line and fill go out as two requests, each made after its own three values are set: 620 for
    // the line, 630 for the fill.
    owner->gsUserInputAppointment(620);
    // A drawing of type 1000 takes no fill, matching the hidden fill part in gfShowForm, so the
    // second request is left out.
    if (m_root->CadType() == 1000)
        return;
    owner->setPaintForeColor(m_foreColor);
    owner->setPaintBackColor(m_backColor);
    owner->setPaintStyle(m_paintStyle);
    owner->gsUserInputAppointment(630);
}

// Stores all six values without asking for the drawing's type, unlike msApply; without an
// attribute object nothing happens.
void frmAttributeLine::msSetCurrent()
{
    cadedit::clsAtribute* a = atribute();
    if (!a)
        return;
    a->setLineColor(m_lineColor);
    a->setLineStyle(m_lineStyle);
    a->setLineWidth(m_lineWidth);
    a->setPaintForeColor(m_foreColor);
    a->setPaintBackColor(m_backColor);
    a->setPaintStyle(m_paintStyle);
}

} // namespace cadeditforms
