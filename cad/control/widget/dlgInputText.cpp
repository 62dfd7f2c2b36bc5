/*
 * Lays a frameless one-line edit box over a place given in twips, runs it modally and answers the
 * typed text. The pixel constructor only stores the place and texts; gfShow stores them again,
 * lays out the window and runs it. Enter and takeTyped copy the edit's text into m_text, while
 * Escape sets m_cancel and leaves m_text as it came in.
 */
#include "widget/dlgInputText.h"

#include "forms/ModalRunner.h"
#include "forms/Twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace qxcad {

namespace {

int px(long twips)
{
    return forms::pixelsOfTwips(static_cast<double>(twips));
}

constexpr long kLineHeight = 255;
constexpr long kNarrowest = 4000;

} // namespace

dlgInputText::dlgInputText(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("dlgInputText");
    m_txtInput = new QLineEdit(this);
    m_txtInput->setObjectName("txtInput");
    m_txtInput->installEventFilter(this);
    m_lblHelp = new QLabel(this);
    m_lblHelp->setObjectName("lblHelp");
    m_lblText = new QLabel(this);
    m_lblText->setObjectName("lblText");
    m_lineCR = new QFrame(this);
    m_lineCR->setObjectName("LineCR");
    m_lineCR->setFrameShape(QFrame::VLine);
    // The copy below the box follows each change, including the setText in msLoad.
    connect(m_txtInput, &QLineEdit::textChanged, m_lblText, &QLabel::setText);
}

dlgInputText::dlgInputText(QWidget* surface, const QRect& area, const QString& prompt, const QString& text)
    : dlgInputText(surface)
{
    // With a surface the area is turned into screen pixels; without one it is taken as screen
    // pixels already.
    const QPoint topLeft = surface ? surface->mapToGlobal(area.topLeft()) : area.topLeft();
    m_x = forms::pixelsToTwips(topLeft.x());
    m_y = forms::pixelsToTwips(topLeft.y());
    m_width = forms::pixelsToTwips(area.width());
    m_height = forms::pixelsToTwips(area.height());
    m_text = text;
    m_message = prompt;
}

std::optional<std::string> dlgInputText::gfShow()
{
    bool escaped = false;
    const QString typed = gfShow(m_x, m_y, m_width, m_height, m_text, m_message, escaped);
    if (escaped)
        return std::nullopt;
    return typed.toStdString();
}

QString dlgInputText::gfShow(long lngX, long lngY, long lngWidth, long lngHeight, const QString& strInput,
                             const QString& strMesage, bool& blnESC)
{
    m_x = lngX;
    m_y = lngY;
    m_width = lngWidth;
    m_height = lngHeight;
    m_text = strInput;
    m_message = strMesage;
    m_cancel = false;
    msLoad();
    m_txtInput->selectAll();
    m_txtInput->setFocus();
    // The runner gets takeTyped as the way to end the box from outside with the typed text kept.
    forms::runModalOpenToClose(*this, [this] { takeTyped(); });
    blnESC = m_cancel;
    return m_text;
}

// The box over the drawing, the message line under it and the copy of the
// typed text under that.
void dlgInputText::msLoad()
{
    // Only the window is widened to 4000 twips; the edit box keeps the width asked for.
    long formWidth = m_width <= kNarrowest - 1 ? kNarrowest : m_width;
    long formHeight = m_height;
    m_txtInput->setGeometry(0, 0, px(m_width), px(m_height));
    m_txtInput->setText(m_text);
    m_txtInput->setToolTip(m_message);
    QFont font = m_txtInput->font();
    const double pixels = std::nearbyint(m_height / double(forms::TwipsPerPixelX));
    // The point size is half the box height in pixels, and at least 1: a box 24 pixels high gets
    // 12 points.
    font.setPointSize(std::max(1, static_cast<int>(std::nearbyint(pixels / 2))));
    m_txtInput->setFont(font);

    // The parts are stacked in twips. A box 300 high with a message gives the help line at 300,
    // the copy at 555 and a window height of 810; without a message the copy moves up to 300 and
    // the height is 555.
    const long helpTop = formHeight;
    long helpHeight = 0;
    m_lblHelp->setText("  " + m_message + " ｷｬﾝｾﾙは[ESC]キー");
    if (!m_message.isEmpty()) {
        helpHeight = kLineHeight;
        formHeight += kLineHeight;
        // The window is as wide as its help line, which reads whole.
        formWidth = std::max<long>(formWidth, forms::pixelsToTwips(m_lblHelp->sizeHint().width()));
    }
    m_lblHelp->setGeometry(0, px(helpTop), px(formWidth), px(helpHeight));
    m_lblHelp->setVisible(helpHeight > 0);

    const long textTop = helpTop + helpHeight;
    m_lblText->setGeometry(0, px(textTop), px(m_width), px(kLineHeight));
    m_lblText->setText(m_text);
    formHeight += kLineHeight;
    m_lineCR->setGeometry(0, px(textTop), 1, px(kLineHeight));

    setFixedSize(px(formWidth), px(formHeight));
    move(px(m_x), px(m_y));
}

void dlgInputText::takeTyped()
{
    m_text = m_txtInput->text();
    accept();
}

// Enter and Escape end the box without a close: a close comes from the
// window system (Alt+F4 with the box active), meant for the window it lies
// in. The typed text is taken, and that window is closed when the box's
// caller has made its figure.
void dlgInputText::closeEvent(QCloseEvent* event)
{
    // The box itself refuses the close, so the modal run goes on until takeTyped ends it.
    event->ignore();
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner)
        owner->close();
    else
        takeTyped();
}

bool dlgInputText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtInput && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrlC = key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_text = m_txtInput->text();
            accept();
            return true;
        }
        // Ctrl+C is caught before the edit sees it, so it cancels and does not copy.
        if (key->key() == Qt::Key_Escape || ctrlC || key->key() == Qt::Key_Cancel) {
            m_cancel = true;
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qxcad
