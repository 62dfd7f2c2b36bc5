/*
 * Gives the attribute windows their common body: caption, button strip, help strip, modal run and
 * colour buttons. A derived window supplies the apply, current-value and close-flag steps, which
 * the buttons and Escape reach through virtual calls inside the guard. The help lines must be
 * added before they are laid out, because the layout works on the strip that adding creates. The
 * mode must be set before the modal run, since closing decides by it whether the values become
 * current. The root may be null; the pointer, host and owner steps are then skipped.
 */
#include "forms/AttributeWindow.h"

#include "api/CadRoot.h"
#include "edit/clsAtribute.h"
#include "edit/clsEditFigure.h"
#include "gdi/Colour.h"
#include "forms/EditGuard.h"
#include "forms/ModalRunner.h"
#include "forms/Twips.h"
#include "palette/FrmColor2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <cmath>

namespace cadeditforms {

int px(int twips)
{
    return forms::pixelsOfTwips(twips);
}

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    forms::placeInTwips(w, left, top, width, height);
}

// Both callbacks may be empty; the paint and click handlers test them before calling.
PictureFrame::PictureFrame(QWidget* parent, const QString& name, std::function<void(QPainter&, const QRect&)> draw,
                           std::function<void()> click)
    : QFrame(parent), m_draw(std::move(draw)), m_click(std::move(click))
{
    setObjectName(name);
    setFrameShape(QFrame::Box);
}

void PictureFrame::paintEvent(QPaintEvent* e)
{
    // The base class draws the box frame first, and the picture then stays inside contentsRect, so
    // it does not cover the border.
    QFrame::paintEvent(e);
    QPainter p(this);
    if (m_draw)
        m_draw(p, contentsRect());
}

void PictureFrame::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_click)
        m_click();
}

// Sizes are in twips. The strip takes the lowest 600, and the buttons are placed from the right
// edge: at a width of 6000, cmdOK starts at 3420 and ends at 4620, and cmdClose starts at 4710,
// leaving 90 between them and 90 at the right.
AttributeWindow::AttributeWindow(const char* name, const QString& caption, int widthTwips, int heightTwips)
    : QDialog(nullptr), m_caption(caption), m_designHeight(heightTwips)
{
    setObjectName(name);
    setWindowTitle(caption);
    resize(px(widthTwips), px(heightTwips));
    m_picCommand = new QWidget(this);
    m_picCommand->setObjectName("picCommand");
    placeTwips(m_picCommand, 0, heightTwips - 600, widthTwips, 600);
    m_cmdOK = new QPushButton("変更", m_picCommand);
    m_cmdOK->setObjectName("cmdOK");
    m_cmdClose = new QPushButton("閉じる", m_picCommand);
    m_cmdClose->setObjectName("cmdClose");
    placeTwips(m_cmdOK, widthTwips - 2 * 1200 - 2 * 90, 120, 1200, 375);
    placeTwips(m_cmdClose, widthTwips - 1200 - 90, 120, 1200, 375);
    // Auto-default buttons in a QDialog answer Enter; without this, Enter in an input box could
    // apply or close.
    for (QPushButton* b : {m_cmdOK, m_cmdClose})
        b->setAutoDefault(false);
    // msApply is pure virtual here, so it is called from the click, when the derived window is
    // complete, and not from this constructor.
    handle(m_cmdOK, nullptr, [this] { msApply(); });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { guarded([this] { msClose(); }); });
}

// The strip and its labels start with height 0; msLayOutHelp gives them their real heights and
// positions.
void AttributeWindow::msAddHelp(const std::vector<const char*>& lines, int leftTwips, int widthTwips)
{
    m_picMsg = new QFrame(this);
    m_picMsg->setObjectName("picMsg");
    m_picMsg->setGeometry(0, 0, width(), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* l = new QLabel(QString::fromUtf8(lines[i]), m_picMsg);
        l->setObjectName(QStringLiteral("lblHelp_%1").arg(i));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        placeTwips(l, leftTwips, 0, widthTwips, 0);
        m_lblHelp.push_back(l);
    }
}

void AttributeWindow::msLayOutHelp(QWidget* stretch)
{
    const int gap = px(60);
    int y = gap;
    // isHidden is true just for lines hidden explicitly. isVisible would be false for all of them
    // before the window is first shown.
    for (QLabel* l : m_lblHelp) {
        if (l->isHidden())
            continue;
        // No line reaches past the strip of a narrowed window.
        const int w = std::min(l->width(), width() - 2 * l->x());
        // The height follows the wrapped text at the limited width: a label at x 10 in a 300 pixel
        // window gets at most 280. The limited width stays on the label for later runs.
        const int h = l->heightForWidth(w);
        l->setGeometry(l->x(), y, w, h);
        y += h;
    }
    m_picMsg->setGeometry(0, 0, width(), y + gap);
    // The controls under the strip, at their designed distances from it.
    std::vector<QWidget*> body;
    int designTop = INT_MAX;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w == m_picMsg || w == m_picCommand)
            continue;
        // The first run records the designed top. Later runs compute from it and not from the
        // moved position, so repeated layouts do not add up their shifts.
        if (!w->property("designTop").isValid())
            w->setProperty("designTop", w->y());
        designTop = std::min(designTop, w->property("designTop").toInt());
        body.push_back(w);
    }
    // One shift serves all controls, which keeps their mutual distances. With a strip of 50, a gap
    // of 4 and a topmost control designed at 10, the shift is 44, and a control designed at 30
    // lands at 74.
    const int shift = m_picMsg->height() + gap - designTop;
    int bottom = m_picMsg->height();
    for (QWidget* w : body) {
        w->move(w->x(), w->property("designTop").toInt() + shift);
        // The stretch control is left out here because its height is not settled until below.
        if (w != stretch)
            bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    const int commandHeight = px(600);
    if (stretch) {
        // It takes the room down to the button strip, never less than half
        // its designed height.
        if (!stretch->property("designHeight").isValid())
            stretch->setProperty("designHeight", stretch->height());
        const int least = stretch->property("designHeight").toInt() / 2;
        // With a designed height of 400 pixels, a strip of 40, a gap of 4 and the control at 100,
        // the room is 256; if half its designed height is more, that wins.
        const int room = std::max(px(m_designHeight) - commandHeight - gap - stretch->y(), least);
        // Taken before the resize, as the difference from the present height; it is negative when
        // the control shrinks, and its children shrink with it.
        const int grow = room - stretch->height();
        stretch->resize(stretch->width(), room);
        // What fills it follows its height.
        for (QWidget* c : stretch->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            c->resize(c->width(), c->height() + grow);
        bottom = std::max(bottom, stretch->geometry().bottom() + 1);
    }
    // The strip stays at its designed place unless the controls reach further down; then it moves
    // below them and the window grows.
    const int commandTop = std::max(px(m_designHeight) - commandHeight, bottom + gap);
    m_picCommand->move(0, commandTop);
    resize(width(), commandTop + commandHeight);
}

// Connects buttons alone; for another kind of control the call does nothing. The work is copied
// into the connection, so the caller's function object need not live on.
void AttributeWindow::handle(QWidget* control, const char*, std::function<void()> work)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::clicked, this, [this, work] { guarded(work); });
}

void AttributeWindow::guarded(const std::function<void()>& work)
{
    gsGuardHandler(work);
}

// Mode 0 hides the apply button. A mode without a suffix shows the bare caption and keeps the
// button visible.
void AttributeWindow::msSetMode(short mode)
{
    m_mode = mode;
    const char* suffix = nullptr;
    switch (mode) {
    case 0: suffix = "設定"; break;
    case 1: suffix = "変更 ＜単独図形＞"; break;
    case 2: suffix = "変更 ＜複数図形＞"; break;
    case 100: suffix = "変更"; break;
    default: break;
    }
    m_cmdOK->setVisible(mode != 0);
    setWindowTitle(suffix ? m_caption + QString::fromUtf8(suffix) : m_caption);
}

long AttributeWindow::msRunModal()
{
    forms::centreOnScreen(this);
    // Cleared for each showing, so a window that ends without msClose answers 0 and not the flag
    // of an earlier run.
    m_closed = 0;
    if (m_root)
        m_root->gsSetDefaultMouse();
    forms::runModal(*this);
    if (m_root)
        m_root->gsSetSystemMouse();
    return m_closed;
}

// In mode 0 the current attributes are set before the host is asked to refresh, so that its format
// bar can pick up the new values. In the other modes closing changes no attributes.
void AttributeWindow::msClose()
{
    m_closed = closeFlag();
    hide();
    done(QDialog::Rejected);
    if (m_mode == 0 && m_root) {
        msSetCurrent();
        m_root->gsRaiseRequestCommand("RefreshFormatToolBar", groupWord());
    }
}

void AttributeWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own Escape handling would reject the dialog directly, skipping the close flag and
    // the mode 0 update.
    if (event->key() == Qt::Key_Escape) {
        guarded([this] { msClose(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

// One palette, made at first use and never deleted, serves all attribute windows. A negative
// answer from it counts as no choice.
bool AttributeWindow::msChooseColour(const std::string& title, long& colour)
{
    static cadpalette::FrmColor2* palette = nullptr;
    if (!palette)
        palette = new cadpalette::FrmColor2;
    return palette->gfShowForm(title, false, colour) >= 0;
}

// The colour is also kept as a property in its original long form, so it can be read back without
// parsing the style sheet.
void AttributeWindow::showColour(QPushButton* button, long colour)
{
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; }").arg(gdi::toQColor(colour).name()));
    button->setProperty("colour", static_cast<qlonglong>(colour));
}

void AttributeWindow::showButtonFace(QPushButton* button)
{
    button->setStyleSheet({});
    // An invalid QVariant removes the property, which keeps "no colour" distinct from colour 0.
    button->setProperty("colour", QVariant());
}

// Null without a root, or when the slot holds another type; callers must test the result.
cadedit::clsEditFigure* AttributeWindow::editOwner() const
{
    return m_root ? dynamic_cast<cadedit::clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure)) : nullptr;
}

cadedit::clsAtribute* AttributeWindow::atribute() const
{
    return m_root ? dynamic_cast<cadedit::clsAtribute*>(m_root->clsAtribute()) : nullptr;
}

} // namespace cadeditforms
