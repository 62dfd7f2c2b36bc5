/*
 * Shows small modal pop-ups with a column of picture buttons and paints the same pictures for
 * buttons elsewhere. PickerForm builds the window and buttons; its gfShowForm has each button
 * painted through the virtual drawChoice, which the derived forms route to their static
 * gsSetImage. A click stores the button's number in m_result and accepts, while the shared event
 * filter stores -1 and rejects. The colour picker stands apart and only wraps a dialog.
 */
#include "menubar/Pickers.h"

#include "forms/CommonDialog.h"
#include "forms/ModalRunner.h"
#include "forms/Twips.h"
#include "gdi/Colour.h"

#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace menubar {

namespace {

constexpr int px(int twips)
{
    return forms::twipsToPixels(twips);
}

// The canvas a picture is drawn on: the drawing's own size, within the room
// the button's frame leaves, so the picture is seen whole and never drawn
// over the frame.
QPixmap canvasFor(const QAbstractButton& button, int widthTwips, int heightTwips)
{
    QStyleOptionButton opt;
    opt.initFrom(&button);
    const QSize room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &button).size();
    // Each side takes the smaller value: a 60 x 17 drawing in room of 50 x 20 becomes 50 x 17. The
    // floor of 1 x 1 keeps the pixmap from being null, which a painter could not open.
    QPixmap pm(QSize(px(widthTwips), px(heightTwips)).boundedTo(room.expandedTo(QSize(1, 1))));
    pm.fill(Qt::white);
    return pm;
}

void setPicture(QAbstractButton& button, const QPixmap& pm)
{
    button.setIcon(QIcon(pm));
    // Without this the button would shrink the picture to the style's default icon size.
    button.setIconSize(pm.size());
}

Qt::PenStyle penStyle(int style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// Style 1 and unlisted numbers fill solid; style 0 is handled by the caller and does not get here.
Qt::BrushStyle hatch(int style)
{
    switch (style) {
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

} // namespace

// topsTwips needs at least as many entries as choices, since it is read without a bounds check.
// The pictures are not drawn here, because drawChoice is pure virtual until the derived object
// exists.
PickerForm::PickerForm(const char* name, int widthTwips, int heightTwips, int choices, int buttonWidthTwips,
                       const std::vector<int>& topsTwips)
{
    setObjectName(QString::fromLatin1(name));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setFixedSize(px(widthTwips), px(heightTwips));
    // Created before the buttons, so it lies beneath them.
    auto* base = new QFrame(this);
    base->setObjectName(QStringLiteral("Base"));
    base->setFrameShape(QFrame::Panel);
    base->setFrameShadow(QFrame::Raised);
    base->setEnabled(false);
    base->setGeometry(rect());
    base->installEventFilter(this);
    installEventFilter(this);
    for (int i = 0; i < choices; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmdSel_%1").arg(i));
        b->setGeometry(px(120), px(topsTwips[std::size_t(i)]), px(buttonWidthTwips), px(255));
        // Mouse and key events go first to the button under the pointer or with the focus, so each
        // one needs the filter as well as the form.
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // Set before accept, which ends the modal run and lets gfShowForm return the value.
            m_result = i;
            accept();
        });
        m_buttons.push_back(b);
    }
}

long PickerForm::gfShowForm(QWidget*, int)
{
    // At the pointer, as a menu opens, and inside the screen like one.
    move(QCursor::pos());
    forms::keepOnScreen(*this);
    // Cleared on every showing, so a pop-up closed without a choice does not return the previous
    // one.
    m_result = -1;
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        drawChoice(int(i), *m_buttons[i]);
    forms::runModal(*this);
    return m_result;
}

bool PickerForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        m_result = -1;
        reject();
        // The event is used up here, so neither the button nor QDialog acts on it a second time.
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_result = -1;
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- line width ----

frmLineWidth::frmLineWidth() : PickerForm("frmLineWidth", 1590, 990, 3, 1335, {120, 360, 600}) {}

void frmLineWidth::drawChoice(int index, QAbstractButton& button)
{
    // Choices 0 to 2 show widths 1 to 3, so the number returned by gfShowForm is one less than the
    // width.
    gsSetImage(0, index + 1, &button);
}

void frmLineWidth::gsSetImage(long colour, int width, QAbstractButton* button)
{
    if (!button || width <= 0)
        return;
    QPixmap pm = canvasFor(*button, 1335, 255);
    QPainter p(&pm);
    // Flat caps keep thick lines from growing past their ends: on a pixmap 80 wide the line runs
    // from 8 to 72.
    p.setPen(QPen(gdi::toQColor(colour), width, Qt::SolidLine, Qt::FlatCap));
    const int y = pm.height() / 2;
    p.drawLine(int(pm.width() * 0.1), y, int(pm.width() * 0.9), y);
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    setPicture(*button, pm);
}

// ---- line style ----

frmLineStyle::frmLineStyle() : PickerForm("frmLineStyle", 1590, 1470, 5, 1335, {115, 360, 600, 840, 1080}) {}

void frmLineStyle::drawChoice(int index, QAbstractButton& button)
{
    gsSetImage(0, 1, index, &button);
}

// The width passed in does not affect the picture. A style above 4 draws solid through penStyle,
// and a negative one keeps the old picture.
void frmLineStyle::gsSetImage(long colour, int, int style, QAbstractButton* button)
{
    if (!button || style < 0)
        return;
    QPixmap pm = canvasFor(*button, 1335, 255);
    QPainter p(&pm);
    p.setPen(QPen(gdi::toQColor(colour), 1, penStyle(style)));
    const int y = pm.height() / 2;
    p.drawLine(0, y, pm.width(), y);
    p.end();
    setPicture(*button, pm);
}

// ---- fill style ----

frmFillStyle::frmFillStyle()
    : PickerForm("frmFillStyle", 1710, 2190, 8, 1455, {120, 360, 600, 840, 1080, 1320, 1560, 1800})
{
    setStyleSheet(QStringLiteral("QDialog { background: rgb(255, 192, 192); }"));
    // This caption is also what makes drawChoice skip the button.
    m_buttons[0]->setText(QStringLiteral("透明"));
}

void frmFillStyle::drawChoice(int index, QAbstractButton& button)
{
    // The choice with a caption reads it whole: a picture beside the word
    // would push it aside and cut it.
    if (!button.text().isEmpty())
        return;
    gsSetImage(0, 0, 0xFFFFFF, index, &button);
}

void frmFillStyle::gsSetImage(long lineColour, long foreColour, long backColour, int style,
                              QAbstractButton* button)
{
    if (!button || style < 0)
        return;
    QPixmap pm = canvasFor(*button, 1455, 375);
    QPainter p(&pm);
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so 59 x 19 fills a 60 x
    // 20 pixmap exactly.
    const QRect box(0, 0, pm.width() - 1, pm.height() - 1);
    if (style == 0) {
        p.setPen(Qt::black);
        p.drawText(QRect(1, 1, pm.width(), pm.height()), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("透明"));
    } else {
        // Hatch brushes leave their gaps unpainted, so the back colour has to be laid down first.
        if (style >= 2)
            p.fillRect(pm.rect(), gdi::toQColor(backColour));
        const QColor fore = foreColour < 0 ? QColor(Qt::black) : gdi::toQColor(foreColour);
        p.setPen(fore);
        p.setBrush(QBrush(fore, hatch(style)));
        p.drawRect(box);
    }
    // The outline goes on last and without a brush, covering the fore-coloured edge but not the
    // fill.
    p.setBrush(Qt::NoBrush);
    p.setPen(gdi::toQColor(lineColour));
    p.drawRect(box);
    p.end();
    setPicture(*button, pm);
}

// ---- colour ----

long frmColor::gfShowForm(QWidget*, long colour)
{
    forms::CommonDialog dialog;
    // A negative colour, used for transparent, opens the dialog on black.
    dialog.Color = colour < 0 ? 0 : colour;
    // Cancelling gives -1, which setLngForeColor would take as transparent, so callers need to
    // test for it first.
    if (!dialog.ShowColor())
        return -1;
    return dialog.Color;
}

} // namespace menubar
