// The three tool bands of the menu control: their controls, the binding to
// the format objects, the user's picks and the format properties.

#include "menubar/UCMENUBOX.h"

#include "forms/Twips.h"
#include "gdi/Colour.h"
#include "gdi/Fonts.h"
#include "menubar/CoolBar.h"
#include "menubar/Pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace menubar {

namespace {

// The layout numbers in this file are twips and the helpers below convert them, so pass them raw:
// a px() result handed to a helper would be converted twice.
constexpr int px(int twips)
{
    return forms::twipsToPixels(twips);
}

// Stands at the top edge of its parent, which owns it. The controls inside are placed relative to
// this frame, so moving a frame needs no change to their numbers.
QFrame* frame(QWidget* parent, const char* name, int left, int width, int height)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    f->setGeometry(px(left), 0, px(width), px(height));
    return f;
}

// Takes its size from its text, so the caller must leave room before the next control. The default
// top of 150 sets the text beside a button that starts at 120.
QLabel* label(QWidget* parent, const QString& text, int left, int top = 150)
{
    auto* l = new QLabel(text, parent);
    l->move(px(left), px(top));
    l->adjustSize();
    return l;
}

// The height is fixed at 285 twips: from the default top of 120 a button ends at 405, inside the
// 600 high frames.
QPushButton* button(QWidget* parent, const char* name, int left, int width, const QString& tip, int top = 120)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(px(left), px(top), px(width), px(285));
    b->setToolTip(tip);
    return b;
}

// Sized by its text like a label. It is returned unconnected: styleBox in makeToolBands does the
// connecting, once the boxes exist.
QCheckBox* check(QWidget* parent, const char* name, const QString& text, int left, const QString& tip, int top = 150)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->move(px(left), px(top));
    c->adjustSize();
    c->setToolTip(tip);
    return c;
}

// A label that passes its clicks to a button.
class ClickLabel : public QLabel
{
public:
    // The target may be null, and then clicks are dropped.
    ClickLabel(const QString& text, QWidget* parent, QPushButton* target) : QLabel(text, parent), m_target(target) {}

protected:
    // Acts on the press, not on the release, and goes through click(), so the button's own clicked
    // handler runs and a disabled button stays silent.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && m_target)
            m_target->click();
    }

private:
    // Not owned. The label and its button are children of the same frame and go away together.
    QPushButton* m_target;
};

} // namespace

// Builds the three panels with their controls, then connects the handlers. Nothing is placed in
// the cool bar here; buildToolBand does that, and the bind methods hand the controls to m_vector,
// m_font and m_dim. A handler first tests m_eventMask, so code that changes a control under the
// mask raises no signal.
void UCMENUBOX::makeToolBands()
{
    // Line and paint.
    PicLineAndFill = new QWidget(this);
    PicLineAndFill->setObjectName(QStringLiteral("PicLineAndFill"));
    PicLineAndFill->setFixedSize(px(8500), px(640));
    frmLine = frame(PicLineAndFill, "frmLine", 0, 4035, 600);
    label(frmLine, QStringLiteral("線色"), 60);
    cmdLineColor = button(frmLine, "cmdLineColor", 510, 525, QStringLiteral("線色を設定します。"));
    label(frmLine, QStringLiteral("線太さ"), 1100);
    cmdLineWidth = button(frmLine, "cmdLineWidth", 1710, 800, QStringLiteral("線太さを設定します。"));
    label(frmLine, QStringLiteral("線種"), 2580);
    cmdLineStyle = button(frmLine, "cmdLineStyle", 3060, 800, QStringLiteral("線種類を設定します。"));
    frmPaint = frame(PicLineAndFill, "frmPaint", 4080, 4425, 600);
    label(frmPaint, QStringLiteral("塗り潰し"), 60, 0);
    label(frmPaint, QStringLiteral("前色"), 840);
    cmdForeColor = button(frmPaint, "cmdForeColor", 1290, 525, QStringLiteral("中塗り前景色を設定します。"));
    label(frmPaint, QStringLiteral("スタイル"), 1920);
    cmdFillStyle = button(frmPaint, "cmdFillStyle", 2640, 525, QStringLiteral("中塗り種類を設定します。"));
    lblBackColor = label(frmPaint, QStringLiteral("後色"), 3270);
    lblBackColor->setObjectName(QStringLiteral("lblBackColor"));
    cmdBackColor = button(frmPaint, "cmdBackColor", 3720, 525, QStringLiteral("中塗り背景色を設定します。"));

    // Text.
    PicFont = new QWidget(this);
    PicFont->setObjectName(QStringLiteral("PicFont"));
    PicFont->setFixedSize(px(5800), px(640));
    // The frame is 1500 high in a panel of 640, so what lies lower, such as Frame2 at 960, is cut
    // off from view although its boxes exist and work from code.
    FrmFont = frame(PicFont, "FrmFont", 0, 5805, 1500);
    cmbFontType = new QComboBox(FrmFont);
    cmbFontType->setObjectName(QStringLiteral("cmbFontType"));
    cmbFontType->setGeometry(0, px(120), px(2025), px(300));
    cmbFontType->setToolTip(QStringLiteral("フォント名を設定します。"));
    QFont listFont = gdi::makeFont({"ＭＳ ゴシック"}, 12);
    cmbFontType->setFont(listFont);
    chkBold = check(FrmFont, "chkBold", QStringLiteral("太線"), 2160, QStringLiteral("太（強調）文字装飾"));
    chkSize = check(FrmFont, "chkSize", QStringLiteral("縦横比一定"), 3000, QStringLiteral("縦横比を一定にします。"));
    label(FrmFont, QStringLiteral("文字色"), 4470);
    cmdFontColor = button(FrmFont, "cmdFontColor", 5070, 525, QStringLiteral("文字の色を設定します。"));
    lblFontColor = new ClickLabel(QStringLiteral(" Ａ "), FrmFont, cmdFontColor);
    lblFontColor->setObjectName(QStringLiteral("lblFontColor"));
    // The label covers the whole button and, being created later, lies above it. It would swallow
    // the button's clicks if it did not pass them on.
    lblFontColor->setGeometry(cmdFontColor->geometry());
    lblFontColor->setAlignment(Qt::AlignCenter);
    QFont mark = gdi::makeFont({"ＭＳ Ｐゴシック", 9, true}, 12);
    lblFontColor->setFont(mark);
    auto* frame2 = new QFrame(FrmFont);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setToolTip(QStringLiteral("文字装飾を指定します。"));
    frame2->setGeometry(0, px(960), px(2500), px(400));
    chkStrikeThru = check(frame2, "chkStrikeThru", QStringLiteral("取消線"), 60, QStringLiteral("取り消し線文字装飾"), 60);
    chkUnderLine = check(frame2, "chkUnderLine", QStringLiteral("下線"), 1200, QStringLiteral("下線文字装飾"), 60);

    // Dimensions.
    PicDim = new QWidget(this);
    PicDim->setObjectName(QStringLiteral("PicDim"));
    PicDim->setFixedSize(px(11500), px(640));
    frmDim[0] = frame(PicDim, "frmDim_0", 0, 3885, 600);
    frmDim[0]->setToolTip(QStringLiteral("寸法線の端点の表示方法を設定します。"));
    label(frmDim[0], QStringLiteral("端点表示"), 60, 0);
    label(frmDim[0], QStringLiteral("始点"), 960);
    label(frmDim[0], QStringLiteral("終点"), 2370);
    // Index 0 is the start of the dimension line and 1 its end. ChangeDimArrowType and m_dim use
    // the same two numbers.
    for (int i = 0; i < 2; ++i) {
        auto* c = new QComboBox(frmDim[0]);
        c->setObjectName(QStringLiteral("cmbArowType_%1").arg(i));
        c->setGeometry(px(i == 0 ? 1410 : 2820), px(120), px(915), px(300));
        c->setToolTip(i == 0 ? QStringLiteral("寸法線の開始端点の表示方法を設定します。")
                             : QStringLiteral("寸法線の終了端点の表示方法を設定します。"));
        cmbArowType[std::size_t(i)] = c;
    }
    frmDim[1] = frame(PicDim, "frmDim_1", 3930, 3975, 600);
    frmDim[1]->setToolTip(QStringLiteral("寸法値のを表示方法を指定します。"));
    label(frmDim[1], QStringLiteral("寸法値表示"), 60, 0);
    // The order fixes the meaning: entry i stands for display position i - 1, so none is -1, below
    // 0, middle 1 and above 2. The middle entry sits at 900 in a frame 600 high and is therefore
    // out of sight, but setIntDimPos(1) still checks it.
    const struct
    {
        const char* text;
        const char* tip;
        int left, top;
    } opts[4] = {{"無", "寸法値を表示しなくします。", 60, 240},
                 {"下", "寸法値を寸法線の下部に表示します。", 600, 240},
                 {"中", "", 1140, 900},
                 {"上", "寸法値を寸法線の上部に表示します。", 1140, 240}};
    for (int i = 0; i < 4; ++i) {
        // The four share one parent, which makes them exclude each other: checking one unchecks
        // the one before.
        auto* o = new QRadioButton(QString::fromUtf8(opts[i].text), frmDim[1]);
        o->setObjectName(QStringLiteral("optPos_%1").arg(i));
        o->setToolTip(QString::fromUtf8(opts[i].tip));
        o->move(px(opts[i].left), px(opts[i].top));
        o->adjustSize();
        optPos[std::size_t(i)] = o;
    }
    label(frmDim[1], QStringLiteral("離れ"), 1800);
    // Makes a number display with its arrows: a read-only text and, 480 twips to the right, a spin
    // box that holds the real value. The two are not linked here; the valueChanged handlers
    // further down copy the number into the text. The last two parameters are references through
    // which the members are set.
    const auto upDown = [&](QWidget* parent, const char* textName, const char* upName, int left, const QString& tip,
                            QLineEdit*& text, QSpinBox*& spin) {
        auto* holder = new QWidget(parent);
        holder->setGeometry(px(left), px(120), px(465), px(300));
        text = new QLineEdit(holder);
        text->setObjectName(QString::fromLatin1(textName));
        text->setAlignment(Qt::AlignRight);
        text->setReadOnly(true);
        text->setToolTip(tip);
        text->setGeometry(0, 0, px(465), px(300));
        // Disabling the holder disables the line edit in it, so it takes no focus or typing and
        // the value changes only through the spin box or code.
        holder->setEnabled(false);
        spin = new QSpinBox(parent);
        spin->setObjectName(QString::fromLatin1(upName));
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        spin->setGeometry(px(left + 480), px(120), px(300), px(300));
        spin->setRange(0, 10);
    };
    upDown(frmDim[1], "txtAway", "UpDnAway", 2400, QStringLiteral("寸法値と寸法線との間隔を設定します。"), txtAway, UpDnAway);
    frmDim[2] = frame(PicDim, "frmDim_2", 7950, 1875, 600);
    frmDim[2]->setToolTip(QStringLiteral("引出し線の突出量を設定します。"));
    label(frmDim[2], QStringLiteral("引き出し線"), 60, 0);
    upDown(frmDim[2], "txtOut", "UpDnOut", 600, QStringLiteral("引出し線の突出量を設定します。"), txtOut, UpDnOut);
    frmDim[3] = frame(PicDim, "frmDim_3", 9870, 1575, 600);
    label(frmDim[3], QStringLiteral("寸法線色"), 60, 0);
    cmdDimColor = button(frmDim[3], "cmdDimColor", 600, 525, QStringLiteral("引出し寸法線、寸法数値の色を設定します。"));

    // A child that is not hidden explicitly shows together with its parent, so without this the
    // three panels would lie on top of each other in the control's corner.
    for (QWidget* pic : {PicLineAndFill, PicFont, PicDim})
        pic->hide();

    // The user's picks.
    connect(cmdLineColor, &QPushButton::clicked, this, [this] {
        if (m_eventMask || !m_owner)
            return;
        // c goes in as the present colour and comes back as the pick. Cancelling is told by the
        // negative result and not by c, because -1 is itself a valid colour where a transparent
        // one is offered.
        long c = m_vector.lngLineColor();
        if (pickColourWithResult("線色選択", false, c) < 0)
            return;
        m_vector.setLngLineColor(c);
        // Width and style keep their values. Only the work of the two setters is wanted, and it
        // has to come after the new colour is stored.
        m_vector.setIntLineWidth(m_vector.intLineWidth());
        m_vector.setIntLineStyle(m_vector.intLineStyle());
        // The signals take references. Emitting a local copy means that a slot writing to its
        // argument does not alter the stored format.
        long v = c;
        emit ChangeLineColor(v);
    });
    connect(cmdLineWidth, &QPushButton::clicked, this, [this] {
        if (m_eventMask || !m_owner)
            return;
        frmLineWidth picker;
        const long choice = picker.gfShowForm(m_owner, m_vector.intLineWidth());
        if (choice < 0)
            return;
        // The picker returns the place of the choice, not a width: places 0, 1 and 2 become widths
        // 1, 2 and 4.
        int width = choice == 0 ? 1 : choice == 1 ? 2 : 4;
        m_vector.setIntLineWidth(width);
        emit ChangeLineWidth(width);
    });
    connect(cmdLineStyle, &QPushButton::clicked, this, [this] {
        if (m_eventMask || !m_owner)
            return;
        frmLineStyle picker;
        const long choice = picker.gfShowForm(m_owner, m_vector.intLineStyle());
        if (choice < 0)
            return;
        // Here the place of the choice is the style number itself, so nothing is translated.
        int style = int(choice);
        m_vector.setIntLineStyle(style);
        emit ChangeLineStyle(style);
    });
    connect(cmdForeColor, &QPushButton::clicked, this, [this] {
        if (m_eventMask || !m_owner)
            return;
        long c = m_vector.lngForeColor();
        const long r = pickColourWithResult("前景色選択", true, c);
        if (r < 0)
            return;
        m_vector.setLngForeColor(c);
        long v = c;
        // Sent before the back colour rule runs, so a slot that reads intFillStyle() still sees
        // the old style. A style changed by the rule is not reported with ChangeFillStyle.
        emit ChangeForeColor(v);
        applyBackColourRule();
        m_vector.setIntFillStyle(m_vector.intFillStyle());
    });
    connect(cmdBackColor, &QPushButton::clicked, this, [this] {
        if (m_eventMask || !m_owner)
            return;
        long c = m_vector.lngBackColor();
        if (pickColourWithResult("背景色選択", true, c) < 0)
            return;
        m_vector.setLngBackColor(c);
        long v = c;
        emit ChangeBackColor(v);
        m_vector.setIntFillStyle(m_vector.intFillStyle());
    });
    connect(cmdFillStyle, &QPushButton::clicked, this, [this] {
        if (m_eventMask || !m_owner)
            return;
        frmFillStyle picker;
        const long choice = picker.gfShowForm(m_owner, m_vector.intFillStyle());
        if (choice < 0)
            return;
        int style = int(choice);
        m_vector.setIntFillStyle(style);
        // The style is reported before the fore colour that follows from it. Picking style 0 over
        // a black fore colour gives ChangeFillStyle(0) and then ChangeForeColor(-1).
        emit ChangeFillStyle(style);
        // The fore colour follows the style: none for a transparent fill.
        long fore = m_vector.lngForeColor();
        // Kept so that a style which leaves the fore colour alone raises no ChangeForeColor. Style
        // 1 turns -1 into 0 and is reported; with 255 nothing follows.
        const long before = fore;
        if (style != 0) {
            if (fore == -1)
                fore = 0;
            // isVisibleTo(frmPaint) below reads this setting even while the band is hidden, when
            // isVisible() would be false for button and label alike.
            cmdBackColor->setVisible(true);
        } else {
            if (fore != -1)
                fore = -1;
            cmdBackColor->setVisible(false);
        }
        // The label goes with its button: a fill picked while it was hidden
        // showed the button without its "後色".
        lblBackColor->setVisible(cmdBackColor->isVisibleTo(frmPaint));
        if (fore != before) {
            m_vector.setLngForeColor(fore);
            emit ChangeForeColor(fore);
        }
    });
    // Runs for a pick and for code that changes the list. The name is stored first and then read
    // back, because m_font may settle on another face than the one asked for.
    connect(cmbFontType, &QComboBox::currentTextChanged, this, [this] {
        // Our own assignment below echoes here: it is not a new choice.
        if (m_fontEcho || m_eventMask)
            return;
        // Held until the signal has been sent, so changes a slot makes to the other controls of
        // the bands are not reported in turn. Setting it back to false is right because the test
        // above let only an unmasked call through.
        m_eventMask = true;
        m_fontEcho = true;
        m_font.setStrFontName(cmbFontType->currentText().toStdString());
        // Shows the name m_font settled on. The change this makes to the list comes back into this
        // handler and stops at m_fontEcho.
        cmbFontType->setCurrentText(QString::fromStdString(m_font.strFontName()));
        m_fontEcho = false;
        std::string name = m_font.strFontName();
        emit ChangeFontName(name);
        m_eventMask = false;
    });
    // Connects one style box. The index is the style's place in m_font: 0 bold, 1 strike-through,
    // 2 underline, 3 fixed proportions. toggled comes only when the state differs, so setting the
    // same value twice reports once.
    const auto styleBox = [this](QCheckBox* box, int index, void (UCMENUBOX::*signal)(bool&)) {
        connect(box, &QCheckBox::toggled, this, [this, box, index, signal] {
            if (m_eventMask)
                return;
            bool v = box->isChecked();
            m_font.setBlnFontStyle(index, v);
            // emit expands to nothing: this is a plain call through the member pointer, which lets
            // one handler serve four signals.
            emit(this->*signal)(v);
        });
    };
    styleBox(chkBold, 0, &UCMENUBOX::ChangeFontBold);
    styleBox(chkStrikeThru, 1, &UCMENUBOX::ChangeFontStrike);
    styleBox(chkUnderLine, 2, &UCMENUBOX::ChangeFontUnderLine);
    styleBox(chkSize, 3, &UCMENUBOX::ChangeFontSize);
    connect(cmdFontColor, &QPushButton::clicked, this, [this] {
        if (m_eventMask)
            return;
        long c = m_font.lngFontColor();
        if (pickColourWithResult("文字色選択", false, c) < 0)
            return;
        // Goes through the control's own setter, not straight to m_font, because the setter also
        // recolours the sample letter and the button behind it.
        setLngFontColor(c);
        long v = c;
        emit ChangeFontColor(v);
    });
    for (int i = 0; i < 2; ++i)
        connect(cmbArowType[std::size_t(i)], &QComboBox::currentIndexChanged, this, [this, i](int entry) {
            // Emptying a list sets its index to -1, which is no choice. The entry number is the
            // arrow type.
            if (m_eventMask || entry < 0)
                return;
            int index = i;
            int type = entry;
            // The choice is only reported. m_dim is not told here, so intDimStart() and
            // intDimEnd() do not follow the list by themselves.
            emit ChangeDimArrowType(index, type);
        });
    for (int i = 0; i < 4; ++i)
        connect(optPos[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // One pick toggles two buttons, the old one off and the new one on. Only the latter
            // counts, or each pick would be reported twice.
            if (m_eventMask || !on)
                return;
            int type = i - 1;
            emit ChangeDimDispType(type);
        });
    connect(UpDnAway, &QSpinBox::valueChanged, this, [this](int v) {
        // Comes before the mask test, so the shown number follows the spin box even while reports
        // are held back.
        txtAway->setText(QString::number(v));
        if (m_eventMask)
            return;
        emit ChangeDimDispAway(v);
    });
    connect(UpDnOut, &QSpinBox::valueChanged, this, [this](int v) {
        txtOut->setText(QString::number(v));
        if (m_eventMask)
            return;
        emit ChangeDimDispOut(v);
    });
    connect(cmdDimColor, &QPushButton::clicked, this, [this] {
        if (m_eventMask || !m_owner)
            return;
        long c = m_dim.lngColor();
        if (pickColourWithResult("寸法線色選択", false, c) < 0)
            return;
        m_dim.setLngColor(c);
        long v = c;
        emit ChangeDimColor(v);
    });
}

// Puts a finished panel into the cool bar. Type 101 is the line and paint band, 102 the text band,
// and any other number is taken as the dimension band. record counts from 1, while m_records and
// m_built count from 0.
void UCMENUBOX::buildToolBand(int type, int record)
{
    QWidget* pic = type == 101 ? PicLineAndFill : type == 102 ? PicFont : PicDim;
    const char* key = type == 101 ? "ToolVector" : type == 102 ? "ToolFont" : "ToolDim";
    const QString caption = type == 101 ? QStringLiteral("図形") : type == 102 ? QStringLiteral("文字")
                                                                               : QStringLiteral("寸法");
    int width = type == 101 ? 8500 : type == 102 ? 5800 : 11500;
    // Without fill formats the panel ends after the line frame: 8500 - 4425 leaves 4075, which is
    // the 4035 of frmLine and a small gap.
    if (type == 101 && !m_fillFormat) {
        frmPaint->hide();
        width -= 4425;
        pic->setFixedWidth(px(width));
    }
    if (type == 102 && !m_exFontFormat) {
        chkStrikeThru->setEnabled(false);
        chkUnderLine->setEnabled(false);
    }
    // The index the bar gives is not the record number. It is kept in the record because calls to
    // the bar, such as setMinWidth, need it.
    const int index = m_coolBar->addBand(pic, caption, QString::fromLatin1(key));
    m_coolBar->setMinWidth(index, px(width));
    BandRecord& rec = m_records[std::size_t(record - 1)];
    rec.bandIndex = index;
    rec.key = key;
    placeBand(record, index);
    m_built[std::size_t(record - 1)] = {index, key, false};
}

// Fills the font list and gives it to m_font. Clearing and filling change the current text, and
// the handler would store those passing names as the user's choice, so the mask is held meanwhile.
void UCMENUBOX::bindFontBand()
{
    m_font.cmbFontType = cmbFontType;
    const bool masked = m_eventMask;
    m_eventMask = true;
    cmbFontType->clear();
    cmbFontType->addItems(gdi::offeredFaces());
    cmbFontType->setCurrentText(QString::fromStdString(m_font.strFontName()));
    // Puts back what was there instead of false, since the caller may already hold the mask.
    m_eventMask = masked;
    m_font.cmdFontColor = cmdFontColor;
}

// Each button is handed over before its value is set to itself, so that the setter runs with the
// button in place. The fill style comes last, after both colour buttons are known.
void UCMENUBOX::bindVectorBand()
{
    m_vector.cmdLineColor = cmdLineColor;
    m_vector.setLngLineColor(m_vector.lngLineColor());
    m_vector.cmdLineWidth = cmdLineWidth;
    m_vector.setIntLineWidth(m_vector.intLineWidth());
    m_vector.cmdLineStyle = cmdLineStyle;
    m_vector.setIntLineStyle(m_vector.intLineStyle());
    m_vector.cmdForeColor = cmdForeColor;
    // Zero and below are painted white (16777215). This touches the button only; the stored colour
    // stays as it is.
    setButtonColour(cmdForeColor, m_vector.lngForeColor() <= 0 ? 16777215 : m_vector.lngForeColor());
    m_vector.cmdBackColor = cmdBackColor;
    setButtonColour(cmdBackColor, m_vector.lngBackColor() <= 0 ? 16777215 : m_vector.lngBackColor());
    m_vector.cmdFillStyle = cmdFillStyle;
    m_vector.setIntFillStyle(m_vector.intFillStyle());
}

// Puts the dimension controls into their starting state. It does not take the mask itself:
// refilling the lists and checking the first position run through the handlers, so the caller's
// m_eventMask decides whether they are reported.
void UCMENUBOX::bindDimensionBand()
{
    m_dim.cmbStartType = cmbArowType[0];
    m_dim.cmbEndType = cmbArowType[1];
    for (QComboBox* list : cmbArowType) {
        list->clear();
        // The order is the type number that ChangeDimArrowType reports: 0 arrow, 1 dot, 2 none.
        list->addItems({QStringLiteral("矢印"), QStringLiteral("点"), QStringLiteral("無し")});
        list->setCurrentIndex(0);
    }
    m_dim.cmdDimColor = cmdDimColor;
    setButtonColour(cmdDimColor, m_dim.lngColor());
    optPos[0]->setChecked(true);
    // The texts are written by hand because valueChanged stays silent while the spin boxes keep
    // their first value.
    for (auto [spin, text] : {std::pair{UpDnAway, txtAway}, std::pair{UpDnOut, txtOut}}) {
        spin->setRange(0, 10);
        text->setText(QString::number(spin->value()));
        text->setReadOnly(true);
    }
}

// Keeps fore colour, fill style and back colour button in step: no fore colour means style 0 and
// no back colour, any other colour means a style of at least 1. Fore -1 with style 2 gives 0, fore
// 255 with style 0 gives 1, and fore 255 with style 3 stays 3.
void UCMENUBOX::applyBackColourRule()
{
    const long f = m_vector.lngForeColor();
    int s = m_vector.intFillStyle();
    if (f < 0) {
        if (s != 0)
            s = 0;
        cmdBackColor->setVisible(false);
        lblBackColor->setVisible(false);
    } else {
        if (s == 0)
            s = 1;
        cmdBackColor->setVisible(true);
        lblBackColor->setVisible(true);
    }
    // Set even when s has not changed, so the setter's work is done again for the new fore colour.
    m_vector.setIntFillStyle(s);
}

// ---- format properties ----

long UCMENUBOX::lngLineColor() { return m_vector.lngLineColor(); }
void UCMENUBOX::setLngLineColor(long v) { m_vector.setLngLineColor(v); }
int UCMENUBOX::intLineWidth() { return m_vector.intLineWidth(); }
void UCMENUBOX::setIntLineWidth(int v) { m_vector.setIntLineWidth(v); }
int UCMENUBOX::intLineStyle() { return m_vector.intLineStyle(); }
void UCMENUBOX::setIntLineStyle(int v) { m_vector.setIntLineStyle(v); }
long UCMENUBOX::lngForeColor() { return m_vector.lngForeColor(); }
// The colour must be stored first, since applyBackColourRule reads it back from m_vector. Unlike a
// pick, this raises no ChangeForeColor.
void UCMENUBOX::setLngForeColor(long v)
{
    m_vector.setLngForeColor(v);
    applyBackColourRule();
    m_vector.setIntFillStyle(m_vector.intFillStyle());
}
long UCMENUBOX::lngBackColor() { return m_vector.lngBackColor(); }
void UCMENUBOX::setLngBackColor(long v) { m_vector.setLngBackColor(v); }
int UCMENUBOX::intFillStyle() { return m_vector.intFillStyle(); }
void UCMENUBOX::setIntFillStyle(int v) { m_vector.setIntFillStyle(v); }
std::string UCMENUBOX::strFontName() { return m_font.strFontName(); }
// Compares the name before and after instead of looking at v: an unknown name may fall back to the
// face already set, and then nothing is reported. m_fontEcho keeps the list's handler out, so a
// change is reported once, from here.
void UCMENUBOX::setStrFontName(const std::string& v)
{
    const std::string before = m_font.strFontName();
    m_fontEcho = true;
    m_font.setStrFontName(v);
    m_fontEcho = false;
    // A changed name is reported as the list reports a change.
    if (m_font.strFontName() != before && !m_eventMask) {
        std::string name = m_font.strFontName();
        m_eventMask = true;
        emit ChangeFontName(name);
        m_eventMask = false;
    }
}
bool UCMENUBOX::blnFontBold() { return m_font.blnFontStyle(0); }
// Ticking the box runs its toggled handler, which stores the value again and raises
// ChangeFontBold. A change from code is thus reported like a click, and not at all when the box
// already shows v. The other three styles work the same way.
void UCMENUBOX::setBlnFontBold(bool v)
{
    m_font.setBlnFontStyle(0, v);
    chkBold->setChecked(v);
}
bool UCMENUBOX::blnFontStrike() { return m_font.blnFontStyle(1); }
void UCMENUBOX::setBlnFontStrike(bool v)
{
    m_font.setBlnFontStyle(1, v);
    chkStrikeThru->setChecked(v);
}
bool UCMENUBOX::blnFontUnder() { return m_font.blnFontStyle(2); }
void UCMENUBOX::setBlnFontUnder(bool v)
{
    m_font.setBlnFontStyle(2, v);
    chkUnderLine->setChecked(v);
}
bool UCMENUBOX::blnFontSize() { return m_font.blnFontStyle(3); }
void UCMENUBOX::setBlnFontSize(bool v)
{
    m_font.setBlnFontStyle(3, v);
    chkSize->setChecked(v);
}
long UCMENUBOX::lngFontColor() { return m_font.lngFontColor(); }
void UCMENUBOX::setLngFontColor(long v)
{
    m_font.setLngFontColor(v);
    // White letters would vanish on a white button, so 16777215 gets a black ground (0) and any
    // other colour a white one.
    const long face = v == 16777215 ? 0 : 16777215;
    setButtonColour(cmdFontColor, face);
    // The transparent background lets the colour of the button beneath show through.
    lblFontColor->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(gdi::toQColor(v).name()));
}
int UCMENUBOX::intDimStart() { return m_dim.intArrowType(0); }
void UCMENUBOX::setIntDimStart(int v) { m_dim.setIntArrowType(0, v); }
int UCMENUBOX::intDimEnd() { return m_dim.intArrowType(1); }
void UCMENUBOX::setIntDimEnd(int v) { m_dim.setIntArrowType(1, v); }
int UCMENUBOX::intDimPos() { return m_dim.intDispPos(); }
void UCMENUBOX::setIntDimPos(int v)
{
    m_dim.setIntDispPos(v);
    // Position v belongs to button v + 1, so -1 checks the first and 2 the fourth. Outside -1 to 2
    // the buttons stay as they are, though m_dim has been given v.
    if (v + 1 >= 0 && v + 1 <= 3)
        optPos[std::size_t(v + 1)]->setChecked(true);
}
int UCMENUBOX::intDimAway() { return m_dim.intDispAway(); }
void UCMENUBOX::setIntDimAway(int v)
{
    m_dim.setIntDispAway(v);
    UpDnAway->setValue(v);
    // Takes the number from the spin box and not from v, because setValue limits it to 0 to 10: 12
    // is shown as 10. It is also needed when the value is unchanged and no valueChanged comes.
    txtAway->setText(QString::number(UpDnAway->value()));
}
int UCMENUBOX::intDimOut() { return m_dim.intLineOut(); }
void UCMENUBOX::setIntDimOut(int v)
{
    m_dim.setIntLineOut(v);
    UpDnOut->setValue(v);
    txtOut->setText(QString::number(UpDnOut->value()));
}
long UCMENUBOX::lngDimColor() { return m_dim.lngColor(); }
void UCMENUBOX::setLngDimColor(long v) { m_dim.setLngColor(v); }

} // namespace menubar
