/*
 * Edits the six values of a dimension's format in members that the controls write and the preview
 * reads. The constructor builds the controls; each gfShowForm call copies the caller's values in
 * through msTake, loads the controls with m_loading set, runs the window and copies the members
 * back on result 0. gsChange takes the same values without opening the window and goes straight to
 * msApply. The members leave by msApply for the figure editor, or by msSetCurrent for the
 * attribute object.
 */
#include "forms/frmAttributeDimension.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "edit/clsAtribute.h"
#include "edit/clsEditFigure.h"
#include "gdi/Colour.h"
#include "palette/FrmColor2.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "view/mod_Convert.h"
#include "view/mod_IO.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace cadeditforms {

namespace {

// The index in this list is the stored end mark code: 0 arrow, 1 dot, 2 none. The preview's mark
// drawing relies on the same order.
const char* const kMarks[] = {"矢印", "点", "無し"};

} // namespace

short frmAttributeDimension::boxValue(const QString& text)
{
    double v = 0;
    try {
        v = vb::Val(text.toStdString());
    } catch (const vb::Error&) {
        v = 10; // beyond any Double: far above the limit
    }
    // The clamp comes before the cast, so a typed 99999 becomes 10 and cannot overflow the short,
    // and -3 becomes 0.
    v = std::clamp(v, 0.0, 10.0);
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<short>(std::nearbyint(v));
}

frmAttributeDimension::frmAttributeDimension()
    : AttributeWindow("frmAttributeDimension", "寸法線書式設定", 5265, 6960)
{
    msAddHelp({"寸法線書式設定", "引き出し寸法線の書式を設定します。",
               "引出寸法線図形が選択されている場合、「変更」ボタンを押すと選択引出寸法線の書式が変更されます。",
               "寸法値表示位置：離れ", "寸法値と寸法線の距離を指定してください。"},
              90, 5100);
    auto* fraEnds = new QGroupBox("端点表示", this);
    fraEnds->setObjectName("fraEnds");
    placeTwips(fraEnds, 90, 1060, 2500, 1500);
    const char* const endLabels[] = {"始点表示形式：", "終点表示形式："};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(QString::fromUtf8(endLabels[i]), fraEnds);
        placeTwips(l, 90, 280 + i * 600, 1290, 270);
        auto* c = new QComboBox(fraEnds);
        c->setObjectName(QStringLiteral("cmbType_%1").arg(i));
        placeTwips(c, 1380, 250 + i * 600, 1020, 330);
        m_cmbType[std::size_t(i)] = c;
        // activated comes from the user's pick and not from setCurrentIndex, so filling the lists
        // in gfShowForm leaves the codes alone, even a code that matches no entry.
        connect(c, &QComboBox::activated, this, [this, i](int index) {
            guarded([this, i, index] {
                (i == 0 ? m_sType : m_eType) = static_cast<short>(index);
                msPreview();
            });
        });
    }
    auto* fraPos = new QGroupBox("寸法値表示位置", this);
    fraPos->setObjectName("fraPosition");
    placeTwips(fraPos, 2680, 1060, 2500, 1500);
    m_optPosNon = new QRadioButton("なし", fraPos);
    m_optPosNon->setObjectName("optPosNon");
    placeTwips(m_optPosNon, 90, 240, 1300, 270);
    const char* const positions[] = {"寸法線の下部", "", "寸法線の上部"};
    // Rows are given by position code, and code order differs from screen order: code 2 (above the
    // line) stands at 240 + 1 x 290 = 530 twips, code 0 (below it) at 240 + 2 x 290 = 820.
    const int rows[] = {2, 9, 1};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(positions[i]), fraPos);
        o->setObjectName(QStringLiteral("optPos_%1").arg(i));
        // The middle option's caption is a label of its own beside its mark.
        placeTwips(o, 90, 240 + rows[i] * 290, i == 1 ? 300 : 1400, 270);
        m_optPos[std::size_t(i)] = o;
        handle(o, nullptr, [this, i] { msPosition(static_cast<short>(i)); });
    }
    // The middle position lies below the frame's visible area.
    auto* lblPos1 = new QLabel("寸法線　真中", fraPos);
    lblPos1->setObjectName("lblPos_1");
    placeTwips(lblPos1, 400, 240 + 9 * 290, 1300, 270);
    // Qt refuses to uncheck the checked button of an auto-exclusive group, and msPosition and
    // gfShowForm clear every option before they set one, so the exclusion is switched off and done
    // by hand.
    for (QRadioButton* o : m_optPos)
        o->setAutoExclusive(false);
    m_optPosNon->setAutoExclusive(false);
    handle(m_optPosNon, nullptr, [this] { msPosition(-1); });
    auto* lblAway = new QLabel("離れ", fraPos);
    placeTwips(lblAway, 1500, 240, 500, 270);
    m_txtAway = new QLineEdit(fraPos);
    m_txtAway->setObjectName("txtAway");
    placeTwips(m_txtAway, 1500, 540, 500, 300);
    auto* up = new QPushButton("▲", fraPos);
    up->setObjectName("cmdAwayUp");
    placeTwips(up, 2040, 465, 330, 225);
    auto* down = new QPushButton("▼", fraPos);
    down->setObjectName("cmdAwayDown");
    placeTwips(down, 2040, 690, 330, 225);
    handle(up, nullptr, [this] { msStep(m_away, 1, m_txtAway); });
    handle(down, nullptr, [this] { msStep(m_away, -1, m_txtAway); });
    // textChanged also follows setText. While gfShowForm loads the box, m_loading keeps the given
    // value as it is; without the test a given 15 would be cut to 10 before the user touched
    // anything.
    connect(m_txtAway, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_loading)
            m_away = boxValue(t);
    });

    auto* fraOut = new QGroupBox("引き出し", this);
    fraOut->setObjectName("fraOut");
    placeTwips(fraOut, 90, 2620, 2500, 760);
    m_txtOut = new QLineEdit(fraOut);
    m_txtOut->setObjectName("txtOut");
    placeTwips(m_txtOut, 120, 270, 900, 300);
    auto* outUp = new QPushButton("▲", fraOut);
    outUp->setObjectName("cmdOutUp");
    placeTwips(outUp, 1080, 240, 330, 225);
    auto* outDown = new QPushButton("▼", fraOut);
    outDown->setObjectName("cmdOutDown");
    placeTwips(outDown, 1080, 465, 330, 225);
    handle(outUp, nullptr, [this] { msStep(m_out, 1, m_txtOut); });
    handle(outDown, nullptr, [this] { msStep(m_out, -1, m_txtOut); });
    connect(m_txtOut, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_loading)
            m_out = boxValue(t);
    });

    auto* fraColour = new QGroupBox("表示色", this);
    fraColour->setObjectName("fraColour");
    placeTwips(fraColour, 2680, 2620, 2500, 760);
    m_cmdDimColor = new QPushButton(fraColour);
    m_cmdDimColor->setObjectName("cmdDimColor");
    placeTwips(m_cmdDimColor, 120, 250, 2260, 375);
    handle(m_cmdDimColor, nullptr, [this] {
        long colour = m_colour;
        if (!msChooseColour("寸法線色", colour))
            return;
        m_colour = colour;
        showColour(m_cmdDimColor, m_colour);
        msPreview();
    });

    auto* fraPreview = new QGroupBox("プレビュー", this);
    fraPreview->setObjectName("fraPreview");
    placeTwips(fraPreview, 90, 3440, 5085, 2840);
    // The preview works in the picture's scale units, twips from its inner
    // top left, with u the length of one of the screen's pixels in them.
    m_picDimension = new PictureFrame(fraPreview, "picDimension", [this](QPainter& p, const QRect& r) {
        const double tpp = double(mod_IO::gfPixelToTwipsX(1));
        const double scaleWidth = r.width() * tpp, scaleHeight = r.height() * tpp;
        const double u = tpp * (m_picDimension->width() - m_picDimension->x()) * tpp / scaleWidth;
        // Turns twips into device coordinates of the painter: at 15 twips to a pixel, x = 150 lies
        // 10 pixels right of the inner left edge. The sizes below are in twips until they pass
        // through here.
        const auto at = [&](double x, double y) { return QPointF(r.left() + x / tpp, r.top() + y / tpp); };
        const double x1 = 0.1 * scaleWidth, x2 = 0.9 * scaleWidth, y = 0.45 * scaleHeight;
        p.setPen(gdi::toQColor(m_colour));
        // Each extension line starts 565 twips below the dimension line and overshoots it by
        // tenths of the same length, y growing downwards: m_out = 4 gives 226 twips above the
        // line, 10 gives 565.
        p.drawLine(at(x1, y + 565), at(x1, y - m_out / 10.0 * 565));
        p.drawLine(at(x2, y + 565), at(x2, y - m_out / 10.0 * 565));
        p.drawLine(at(x1, y), at(x2, y));
        // Draws an end mark with its tip at x on the dimension line. The arrow is an open triangle
        // with sides of 10 u, spread 0.349066 rad (20 degrees) to either side of the given angle;
        // 0 opens it to the right and 180 to the left, so both arrows lie inside the extension
        // lines. A code other than 0 and 1 draws nothing.
        const auto mark = [&](double x, short type, double angle) {
            if (type == 0) {
                const double L = 10 * u, a = angle * 3.14159265358979 / 180;
                const auto turn = [&](double dx, double dy) {
                    return at(x + dx * std::cos(a) - dy * std::sin(a), y + dx * std::sin(a) + dy * std::cos(a));
                };
                const QPointF c1 = turn(L * std::cos(0.349066), L * std::sin(0.349066));
                const QPointF c2 = turn(L * std::cos(-0.349066), L * std::sin(-0.349066));
                p.drawLine(at(x, y), c1);
                p.drawLine(c1, c2);
                p.drawLine(c2, at(x, y));
            } else if (type == 1) {
                p.setBrush(gdi::toQColor(m_colour));
                // The radii are not mapped by at, so they are divided by tpp here.
                p.drawEllipse(at(x, y), 2 * u / tpp, 2 * u / tpp);
                p.setBrush(Qt::NoBrush);
            }
        };
        mark(x1, m_sType, 0);
        mark(x2, m_eType, 180);
        // Cleared before the early return, so the property does not keep an earlier text when the
        // value is not shown (m_pos below 0).
        m_picDimension->setProperty("valueText", QString());
        if (m_pos < 0)
            return;
        // Unit and precision codes stay 0 when there is no root or no converter.
        short unit = 0, precision = 0;
        if (m_root && m_root->clsConvert()) {
            unit = m_root->clsConvert()->UnitType();
            precision = m_root->clsConvert()->Precision();
        }
        // The sample value is the length of the drawn line itself, 0.8 of the picture's width in
        // twips, converted and rounded with the drawing's own settings.
        const double value = mod_Convert::gfRoundByPrecision(mod_Convert::gfConvertUnit(x2 - x1, unit), precision);
        const QString text = QString::number(value) + QString::fromStdString(mod_Convert::gfGetUnitName(unit));
        m_picDimension->setProperty("valueText", text);
        // The text box is estimated, not measured: 15 u high and 10 u for each character. The gap
        // a is m_away tenths of the height, so m_away = 10 leaves one whole text height.
        const double h = 15 * u, w = text.size() * 10 * u, a = m_away / 10.0 * h, mid = (x1 + x2) / 2;
        // ty is first the top edge of the text box and becomes its bottom edge when h is added.
        // With m_away = 5 the gap is 7.5 u: position 0 puts the top that far below the line,
        // position 2 the bottom that far above it.
        double ty = m_pos == 0 ? y + a : m_pos == 1 ? y + h / 2 : y - h - a;
        ty += h;
        p.drawText(QRectF(at(mid - w / 2, ty - h), at(mid + w / 2, ty)), Qt::AlignCenter, text);
    });
    placeTwips(m_picDimension, 120, 240, 4845, 2500);
}

// Stores the values unchecked; codes and distances outside their ranges stay in the members until
// a control replaces them.
void frmAttributeDimension::msTake(short s, short e, short pos, short out, short away, long colour)
{
    m_sType = s;
    m_eType = e;
    m_pos = pos;
    m_out = out;
    m_away = away;
    m_colour = colour;
}

long frmAttributeDimension::gfShowForm(cadapi::CadRoot* root, short mode, short& Dimension_SType,
                                       short& Dimension_EType, short& Dimension_dPos, short& Dimension_dOut,
                                       short& Dimension_dAway, long& Dimension_dColor)
{
    m_root = root;
    msTake(Dimension_SType, Dimension_EType, Dimension_dPos, Dimension_dOut, Dimension_dAway, Dimension_dColor);
    msSetMode(mode);
    // Holds off the textChanged handlers while the boxes are filled, and must be released before
    // msRunModal, since msPosition, msStep and the text boxes ignore input while it is set.
    m_loading = true;
    for (int i = 0; i < 2; ++i) {
        QComboBox* c = m_cmbType[std::size_t(i)];
        c->clear();
        for (const char* m : kMarks)
            c->addItem(QString::fromUtf8(m));
        const short code = i == 0 ? m_sType : m_eType;
        // An unknown code shows an empty selection; the member keeps the code and hands it back
        // unless the user picks a mark.
        c->setCurrentIndex(code >= 0 && code <= 2 ? code : -1);
    }
    for (QRadioButton* o : m_optPos)
        o->setChecked(false);
    m_optPosNon->setChecked(m_pos == -1);
    if (m_pos >= 0 && m_pos <= 2)
        m_optPos[std::size_t(m_pos)]->setChecked(true);
    m_txtOut->setText(QString::number(m_out));
    m_txtAway->setText(QString::number(m_away));
    showColour(m_cmdDimColor, m_colour);
    msLayOutHelp(m_picDimension->parentWidget());
    msPreview();
    m_loading = false;
    const long closed = msRunModal();
    // On any other result the caller's variables stay as they were, although the members may
    // already hold edits.
    if (closed == 0) {
        Dimension_SType = m_sType;
        Dimension_EType = m_eType;
        Dimension_dPos = m_pos;
        Dimension_dOut = m_out;
        Dimension_dAway = m_away;
        Dimension_dColor = m_colour;
    }
    return 0;
}

// Applies the values without loading the controls, which therefore still show the last window's
// state; the next gfShowForm fills them afresh.
void frmAttributeDimension::gsChange(cadapi::CadRoot* root, short mode, short Dimension_SType,
                                     short Dimension_EType, short Dimension_dPos, short Dimension_dOut,
                                     short Dimension_dAway, long Dimension_dColor)
{
    m_root = root;
    m_mode = mode;
    msTake(Dimension_SType, Dimension_EType, Dimension_dPos, Dimension_dOut, Dimension_dAway, Dimension_dColor);
    msApply();
}

// Expects -1 (no value) or 0 to 2, which is also the index into m_optPos.
void frmAttributeDimension::msPosition(short pos)
{
    if (m_loading)
        return;
    for (QRadioButton* o : m_optPos)
        o->setChecked(false);
    m_optPosNon->setChecked(pos == -1);
    if (pos >= 0)
        m_optPos[std::size_t(pos)]->setChecked(true);
    m_pos = pos;
    msPreview();
}

// value is m_away or m_out itself, passed by reference, and box is the text box that shows it. The
// limits let 9 step up to 10 and 1 step down to 0, and stop there.
void frmAttributeDimension::msStep(short& value, int by, QLineEdit* box)
{
    if (m_loading)
        return;
    if ((by > 0 && value > 9) || (by < 0 && value < 1))
        return;
    value = static_cast<short>(value + by);
    // setText raises textChanged, whose handler writes the clamped text into the same member.
    // Putting kept back preserves a step from beyond the range: 15 stepped down stays 14 instead
    // of falling to 10.
    const short kept = value;
    box->setText(QString::number(kept));
    value = kept;
    msPreview();
}

void frmAttributeDimension::msPreview()
{
    m_picDimension->update();
}

void frmAttributeDimension::msApply()
{
    cadedit::clsEditFigure* owner = editOwner();
    if (!owner)
        return;
    // This call precedes the setters, so the window's values are the last the owner receives
    // before request 603 is made with them.
    owner->gsSetCuurentAtributeToMe();
    owner->setDimension_SType(m_sType);
    owner->setDimension_EType(m_eType);
    owner->setDimension_dPos(m_pos);
    owner->setDimension_dOut(m_out);
    owner->setDimension_dAway(m_away);
    owner->setDimension_dColor(m_colour);
    // The dimension's colour is handed over as the line colour too; msSetCurrent leaves the line
    // colour alone.
    owner->setLineColor(m_colour);
    owner->gsUserInputAppointment(603);
}

void frmAttributeDimension::msSetCurrent()
{
    cadedit::clsAtribute* a = atribute();
    if (!a)
        return;
    a->setDimension_SType(m_sType);
    a->setDimension_EType(m_eType);
    a->setDimension_dPos(m_pos);
    a->setDimension_dOut(m_out);
    a->setDimension_dAway(m_away);
    a->setDimension_dColor(m_colour);
}

} // namespace cadeditforms
