/*
 * Shows a colour palette as a reusable modal dialog and hands the picked colour back through a
 * reference. Both public show methods go through mfShowPalette, which resets the layout and
 * selection in msLoad, places the window, runs it and then looks at m_cancelled. While it is open,
 * m_chosen is the state the handlers share: -1 for transparent, 0 to 47 for a palette box, 48 for
 * the preview box. The colour of a box lives in a property on its frame, written by paintBox and
 * read by boxColour. Cancelling must go through msCancel, since only m_cancelled makes
 * mfShowPalette leave the caller's colour alone.
 */
#include "palette/FrmColor2.h"

#include "forms/ModalRunner.h"
#include "forms/Prompter.h"
#include "forms/Twips.h"
#include "gdi/Colour.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace cadpalette {

namespace {

// Red in the low byte, then green, then blue: rgb(255, 128, 0) is 255 + 32768 = 33023.
constexpr long rgb(int r, int g, int b) { return r + 256L * g + 65536L * b; }

int px(int twips) { return forms::pixelsOfTwips(twips); }

void placeTwips(QWidget* w, int left, int top, int width, int height) { forms::placeInTwips(w, left, top, width, height); }

// Keeps the shown colour and the stored one together; setting the style sheet alone would leave
// boxColour returning the old value. The cast is needed because QVariant has no constructor for
// long.
void paintBox(QFrame* box, long c)
{
    box->setStyleSheet(QStringLiteral("QFrame { background-color: %1; border: 1px solid #808080; }")
                           .arg(gdi::toQColor(c).name()));
    box->setProperty("colour", static_cast<qlonglong>(c));
}

} // namespace

// The order is the box order, so an index here is also an index into m_boxes. The table is built
// once, on the first call, and shared by later ones. One colour occurs twice: rgb(64, 0, 64) is at
// 38 and at 46.
const std::array<long, FrmColor2::kBoxes>& FrmColor2::paletteColors()
{
    static const std::array<long, kBoxes> colours = {
        rgb(255, 128, 128), rgb(255, 255, 128), rgb(128, 255, 128), rgb(0, 255, 128),
        rgb(128, 255, 255), rgb(0, 128, 255),   rgb(255, 128, 192), rgb(255, 128, 255),
        rgb(255, 0, 0),     rgb(255, 255, 0),   rgb(128, 255, 0),   rgb(0, 255, 64),
        rgb(0, 255, 255),   rgb(0, 128, 192),   rgb(128, 128, 192), rgb(255, 0, 255),
        rgb(128, 64, 64),   rgb(255, 128, 64),  rgb(0, 255, 0),     rgb(0, 128, 128),
        rgb(0, 64, 128),    rgb(128, 128, 255), rgb(128, 0, 64),    rgb(255, 0, 128),
        rgb(128, 0, 0),     rgb(255, 128, 0),   rgb(0, 128, 0),     rgb(0, 128, 64),
        rgb(0, 0, 255),     rgb(0, 0, 160),     rgb(128, 0, 128),   rgb(128, 0, 255),
        rgb(64, 0, 0),      rgb(128, 64, 0),    rgb(0, 64, 0),      rgb(0, 64, 64),
        rgb(0, 0, 128),     rgb(0, 0, 64),      rgb(64, 0, 64),     rgb(64, 0, 128),
        rgb(0, 0, 0),       rgb(128, 128, 0),   rgb(128, 128, 64),  rgb(128, 128, 128),
        rgb(64, 128, 128),  rgb(192, 192, 192), rgb(64, 0, 64),     rgb(255, 255, 255),
    };
    return colours;
}

FrmColor2::FrmColor2(QWidget* parent) : QDialog(parent)
{
    setObjectName("FrmColor2");
    // CustomizeWindowHint drops the default title bar buttons, so the window shows a title but no
    // close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(px(3945), px(4020));

    m_fraBasic = new QGroupBox("基本色（使用する色をクリック）", this);
    m_fraBasic->setObjectName("fraBasic");
    placeTwips(m_fraBasic, 100, 120, 3735, 2535);
    m_chkTransparent = new QCheckBox("透  明", m_fraBasic);
    m_chkTransparent->setObjectName("chkTransparent");
    placeTwips(m_chkTransparent, 1440, 240, 1815, 255);

    m_fraSelected = new QGroupBox("選択された色", this);
    m_fraSelected->setObjectName("fraSelected");
    placeTwips(m_fraSelected, 100, 2760, 3735, 735);

    // One box more than the palette has: index kBoxes is the preview and belongs to the lower
    // group. QFrame has no click signal, so presses are taken in eventFilter.
    for (int i = 0; i <= kBoxes; ++i) {
        auto* box = new QFrame(i < kBoxes ? m_fraBasic : m_fraSelected);
        box->setObjectName(QStringLiteral("picColor_%1").arg(i));
        box->installEventFilter(this);
        m_boxes[std::size_t(i)] = box;
    }
    placeTwips(m_boxes[kBoxes], 120, 240, 705, 345);
    // Each group needs a marker of its own, as a child widget is drawn only inside its parent. The
    // marker lies over the box it frames, so it lets mouse presses through to that box.
    for (int i = 0; i < 2; ++i) {
        auto* shape = new QFrame(i == 0 ? m_fraBasic : m_fraSelected);
        shape->setObjectName(QStringLiteral("shpSelect_%1").arg(i));
        shape->setStyleSheet("QFrame { border: 2px solid black; background: transparent; }");
        shape->setAttribute(Qt::WA_TransparentForMouseEvents);
        shape->hide();
        m_shapes[std::size_t(i)] = shape;
    }
    m_cmdMakeColor = new QPushButton("色の作成", m_fraSelected);
    m_cmdMakeColor->setObjectName("cmdMakeColor");
    placeTwips(m_cmdMakeColor, 2280, 240, 1335, 345);
    m_cmdOK = new QPushButton("ＯＫ", this);
    m_cmdOK->setObjectName("cmdOK");
    placeTwips(m_cmdOK, 1320, 3600, 1065, 315);
    m_cmdCancel = new QPushButton("キャンセル", this);
    m_cmdCancel->setObjectName("cmdCancel");
    placeTwips(m_cmdCancel, 2520, 3600, 1065, 315);
    // Push buttons in a QDialog are auto-default, and Enter would otherwise press one of them.
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);
    m_cmdMakeColor->setAutoDefault(false);

    // These controls are watched too, so that a right press on them cancels instead of being
    // handled by the control.
    for (QWidget* w : std::initializer_list<QWidget*>{this, m_fraBasic, m_fraSelected, m_chkTransparent, m_cmdOK,
                                                      m_cmdCancel, m_cmdMakeColor})
        if (w != this)
            w->installEventFilter(this);

    connect(m_chkTransparent, &QCheckBox::clicked, this, [this] {
        if (m_guard)
            return;
        // A click on the already ticked box would untick it; msShowSelection(-1) ticks it again,
        // so a click here ends in transparent either way.
        m_chosen = -1;
        msShowSelection(-1);
    });
    connect(m_cmdOK, &QPushButton::clicked, this, [this] {
        // With m_chosen at kBoxes this reads the preview, which is how a caller's colour outside
        // the palette survives OK.
        m_colour = m_chosen < 0 ? -1 : boxColour(m_chosen);
        accept();
    });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { msCancel(); });
    connect(m_cmdMakeColor, &QPushButton::clicked, this, [this] { msMakeColor(); });
}

long FrmColor2::boxColour(int index) const
{
    return m_boxes[std::size_t(index)]->property("colour").toLongLong();
}

// Starts from kBoxes, so a colour outside the palette selects the preview box. The loop does not
// stop at a match, so the last one counts: rgb(64, 0, 64) gives 46, not 38.
int FrmColor2::mfPaletteIndex(long colour)
{
    int found = kBoxes;
    const auto& colours = paletteColors();
    for (int i = 0; i < kBoxes; ++i)
        if (colours[std::size_t(i)] == colour)
            found = i;
    return found;
}

long FrmColor2::gfShowForm(const std::string& title, bool withTransparent, long& colour)
{
    return mfShowPalette(title, withTransparent, "透明", colour);
}

long FrmColor2::gfShowFormwithMes(const std::string& title, bool withTransparent, const std::string& message,
                                  long& colour)
{
    return mfShowPalette(title, withTransparent, message, colour);
}

long FrmColor2::mfShowPalette(const std::string& title, bool withTransparent, const std::string& message,
                              long& colour)
{
    // The caller's colour is kept a second time for msMakeColor, which falls back to it when no
    // colour is picked.
    m_colour = m_callerColour = colour;
    m_cancelled = false;
    m_withTransparent = withTransparent;
    // Must run before the window is placed, because hiding the transparent choice changes the
    // height that the centring uses.
    msLoad();
    gsMoveWindowToCursor(*this);
    setWindowTitle(QString::fromStdString(title));
    m_chkTransparent->setText(QString::fromStdString(message));
    forms::runModal(*this);
    if (m_cancelled)
        return -1;
    colour = m_colour;
    return 0;
}

// Each showing starts from the layout and the caller's colour.
void FrmColor2::msLoad()
{
    m_guard = false;
    // The dialog can be shown repeatedly, and an earlier showing without the transparent choice
    // has moved these controls up; they are put back first.
    setFixedSize(px(3945), px(4020));
    placeTwips(m_fraBasic, 100, 120, 3735, 2535);
    placeTwips(m_fraSelected, 100, 2760, 3735, 735);
    placeTwips(m_cmdOK, 1320, 3600, 1065, 315);
    placeTwips(m_cmdCancel, 2520, 3600, 1065, 315);
    m_chkTransparent->show();
    const auto& colours = paletteColors();
    for (int i = 0; i < kBoxes; ++i) {
        paintBox(m_boxes[std::size_t(i)], colours[std::size_t(i)]);
        // Rows of eight, in twips: box 13 is column 5, row 1, so left is 5 * 445 + 120 = 2345 and
        // top is 300 + 600 = 900.
        placeTwips(m_boxes[std::size_t(i)], (i % 8) * 445 + 120, (i / 8) * 300 + 600, 340, 220);
    }
    if (!m_withTransparent)
        msHideTransparent();
    if (m_colour < 0) {
        paintBox(m_boxes[kBoxes], rgb(255, 255, 255));
        m_chosen = -1;
    } else {
        // The preview must be painted before msShowSelection: for index kBoxes that method reads
        // the colour back from this very box.
        paintBox(m_boxes[kBoxes], m_colour);
        m_chosen = mfPaletteIndex(m_colour);
    }
    msShowSelection(m_chosen);
}

// Closes the gap left by the check box: boxes, lower group and buttons move up 400 twips, the
// upper group and the window lose as much height. The first row goes from 600 to 200, the window
// from 4020 to 3620. The figures repeat those in msLoad and have to change with them.
void FrmColor2::msHideTransparent()
{
    constexpr int up = 400;
    m_chkTransparent->hide();
    for (int i = 0; i < kBoxes; ++i) {
        QFrame* b = m_boxes[std::size_t(i)];
        placeTwips(b, (i % 8) * 445 + 120, (i / 8) * 300 + 600 - up, 340, 220);
    }
    placeTwips(m_fraBasic, 100, 120, 3735, 2535 - up);
    placeTwips(m_fraSelected, 100, 2760 - up, 3735, 735);
    placeTwips(m_cmdOK, 1320, 3600 - up, 1065, 315);
    placeTwips(m_cmdCancel, 2520, 3600 - up, 1065, 315);
    setFixedSize(px(3945), px(4020 - up));
}

// Takes the same index values as m_chosen but does not set it; callers do that. A negative index
// ticks the transparent box, shows no marker and paints the preview white.
void FrmColor2::msShowSelection(int index)
{
    for (QFrame* s : m_shapes)
        s->hide();
    m_guard = true;
    if (index < 0) {
        m_chkTransparent->setChecked(true);
        m_guard = false;
        paintBox(m_boxes[kBoxes], rgb(255, 255, 255));
        return;
    }
    m_chkTransparent->setChecked(false);
    m_guard = false;
    // The marker shares its parent with the box it frames, so the box's geometry can be used
    // without converting coordinates.
    QFrame* shape = m_shapes[index == kBoxes ? 1 : 0];
    const QRect r = m_boxes[std::size_t(index)]->geometry();
    // Ten twips out on every side, as the box's frame.
    const int out = px(10) > 0 ? px(10) : 1;
    shape->setGeometry(r.adjusted(-out, -out, out, out));
    shape->show();
    shape->raise();
    paintBox(m_boxes[kBoxes], boxColour(index));
}

void FrmColor2::msCancel()
{
    m_cancelled = true;
    reject();
}

void FrmColor2::msMakeColor()
{
    // With transparent chosen the colour dialog starts from the preview, which msShowSelection has
    // painted white.
    const long start = m_chosen < 0 ? boxColour(kBoxes) : boxColour(m_chosen);
    hide();
    forms::ColorRequest request;
    request.title = windowTitle().toStdString();
    request.color = start;
    const std::optional<long> chosen = forms::prompter().color(request);
    // Leaving the colour dialog without a colour also closes the palette, and it counts as
    // accepted: the caller gets 0 and its own colour back.
    m_colour = chosen ? *chosen : m_callerColour;
    m_cancelled = false;
    accept();
}

void FrmColor2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // The Escape handling of QDialog would call reject() without setting m_cancelled, and
        // mfShowPalette would then return 0.
        msCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FrmColor2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            msCancel();
            return true;
        }
        // The loop includes the preview box, so a left press there selects index 48 and with it
        // the colour now shown.
        for (int i = 0; i <= kBoxes; ++i) {
            if (watched == m_boxes[std::size_t(i)] && mouse->button() == Qt::LeftButton) {
                m_chosen = i;
                msShowSelection(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmColor2::gsMoveWindowToCursor(QWidget& form)
{
    const QPoint cursor = QCursor::pos();
    const int x = cursor.x() * forms::TwipsPerPixelX, y = cursor.y() * forms::TwipsPerPixelY;
    const int width = form.width() * forms::TwipsPerPixelX, height = form.height() * forms::TwipsPerPixelY;
    // Centres the window on the pointer, in twips. A negative left or top becomes 200; a window
    // reaching past the right or lower limit is set back so that 400 twips remain.
    long left = std::lround(x - width / 2.0), top = std::lround(y - height / 2.0);
    if (left < 0)
        left = 200;
    if (top < 0)
        top = 200;
    QScreen* screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const int sw = screen->geometry().width() * forms::TwipsPerPixelX;
        const int sh = screen->geometry().height() * forms::TwipsPerPixelY;
        if (left + width > sw)
            left = sw - width - 400;
        if (top + height > sh)
            top = sh - height - 400;
    }
    form.move(px(int(left)), px(int(top)));
}

} // namespace cadpalette
