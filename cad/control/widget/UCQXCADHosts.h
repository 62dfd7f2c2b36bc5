/*
 * Adapts the control's Qt child widgets to the host interfaces the engine calls, turning pixels,
 * QColor, QString and Qt key codes into twips, VB colour numbers, UTF-8 strings and VB key codes.
 * One Hosts object holds an adapter for each kind of widget, and the adapters look their widget up
 * through the control at the moment of a call. The adapters can thus be built before the child
 * widgets, but the widgets must exist before the engine uses them. Most state lives in the
 * widgets; kept here are the drawing surface, the owner form with its saved focus, the Caps Lock
 * flag and the print dialog's fields.
 */
#pragma once

// The host objects the control gives its engine root, over the control's
// child widgets, and the unit helpers of the control's files.

#include "widget/UCQXCAD.h"

#include "api/HostObjects.h"
#include "control/clsStatus.h"
#include "forms/CommonDialog.h"
#include "forms/ModalRunner.h"
#include "forms/MsgBox.h"
#include "widget/frmPrintDlg.h"
#include "forms/Prompter.h"
#include "widget/dlgBusyView.h"
#include "widget/dlgInputText.h"
#include "gdi/PictureBox.h"
#include "vb/Error.h"
#include "widget/frmAbout.h"

#include <QPointer>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qxcad {

inline namespace units {

// A twip is 1/1440 inch, so 15 twips are one pixel at 96 pixels per inch. The ratio is fixed and
// does not follow the screen's real resolution.
constexpr double kTwipsPerPixel = 15.0;
constexpr int kLayers = 16;
// Bar heights in twips (the scroll bars' thickness is set at creation).
constexpr long kScrollThickness = 250;
// 330 twips are exactly 22 pixels.
constexpr long kStatusHeight = 330;
constexpr long kFunctionHeight = 330;

// Rounds to the nearest pixel instead of cutting off: 250 twips are 16.67 pixels and give 17.
inline int px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
// 15 is whole, so the cast drops nothing and px(tw(n)) gives n back. The other way round can shift
// a value: 250 twips become 17 pixels, which come back as 255 twips.
inline long tw(int pixels) { return static_cast<long>(pixels * kTwipsPerPixel); }

inline std::string utf8(const QString& s) { return s.toStdString(); }
inline QString qs(const std::string& s) { return QString::fromStdString(s); }

// VB keeps red in the lowest byte, the reverse of the usual RRGGBB order: 255 is pure red and
// 0xFF0000 pure blue. Bits above the low 24 are ignored.
inline QColor rgb(long c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// The parts are not clamped, so each must be 0 to 255 or it spills into the next colour.
// vbColor(128, 128, 128) gives 8421504, and rgb() splits that back into the same three parts.
inline long vbColor(int r, int g, int b) { return r + g * 256L + b * 65536L; }

// VB's mouse button and shift bits.
inline short vbButton(Qt::MouseButtons b)
{
    // The bits add up, so left and right held together give 3. Other buttons, such as the side
    // ones, add nothing.
    return short((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0));
}
inline short vbShift(Qt::KeyboardModifiers m)
{
    return short((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
}

// VB key codes of the keys the engine handles.
// The key code of a Qt key. Keypad keys have their own codes; a character
// typed with Shift gives the code of the key it lies on.
inline short vbKeyCode(int key, Qt::KeyboardModifiers mods = {})
{
    // Tested first because Qt gives keypad digits the same key value as the top row and tells them
    // apart by the modifier alone. Key_5 gives 101 from the keypad and 53 from the row. Keypad
    // keys not listed here, such as Enter or the arrows, go on to the common table below.
    if (mods & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return short(96 + key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    // Qt's values for A to Z and 0 to 9 are the ASCII codes, which VB uses too, so they pass
    // unchanged. Qt reports the capital letter's value whether or not Shift is down.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return short(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return short(key);
    // Relies on Qt numbering the function keys consecutively: F1 gives 112 and F5 gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return short(112 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Henkan: return 28;
    case Qt::Key_Muhenkan: return 29;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // The shifted characters are paired with keys as on the Japanese keyboard: the double quote
    // lies on 2 and gives 50, the left parenthesis on 8 and gives 56. Another layout would need
    // other pairs here.
    case Qt::Key_Exclam: return 49;
    case Qt::Key_QuoteDbl: return 50;
    case Qt::Key_NumberSign: return 51;
    case Qt::Key_Dollar: return 52;
    case Qt::Key_Percent: return 53;
    case Qt::Key_Ampersand: return 54;
    case Qt::Key_Apostrophe: return 55;
    case Qt::Key_ParenLeft: return 56;
    case Qt::Key_ParenRight: return 57;
    // Asterisk and plus arrive here only without the keypad modifier; with it they have already
    // returned 106 and 107 above.
    case Qt::Key_Colon:
    case Qt::Key_Asterisk: return 186;
    case Qt::Key_Semicolon:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Equal: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_At:
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_yen:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_AsciiCircum:
    case Qt::Key_AsciiTilde: return 222;
    case Qt::Key_Underscore: return 226;
    // 0 stands for a key without a VB code in this table.
    default: return 0;
    }
}

} // namespace units

// Places the status bar's panels side by side over its width, each as wide
// as its design allows and never narrower than its text while the texts fit.
void fitStatusPanels(QWidget* bar);

// ---- the host objects the root is given ----

class UCQXCAD::Hosts
{
public:
    // Stores references to the control and touches none of its widgets, so it may run before they
    // are created. The owner starts without a form.
    explicit Hosts(UCQXCAD& c) : control(c), picture(c), vscroll(c, true), hscroll(c, false), status(c), progress(c),
                                 timer(c), ui(c)
    {
    }

    // Joins two things: the widget, which gives position, size and cursor, and the off-screen
    // surface the engine draws on. Drawing on the surface does not reach the screen until the
    // widget is repainted.
    class Picture : public cadapi::PictureBoxHost
    {
    public:
        // The surface starts at one pixel square; fitSurface() gives it the widget's size later.
        explicit Picture(UCQXCAD& c) : m_c(c), surfaceBox(1, 1) { surfaceBox.BackColor = vbColor(128, 128, 128); }
        double Left() const override { return tw(m_c.m_picBase->x()); }
        double Top() const override { return tw(m_c.m_picBase->y()); }
        double Width() const override { return tw(m_c.m_picBase->width()); }
        double Height() const override { return tw(m_c.m_picBase->height()); }
        // The drafting board's colour is the surface's own: a whole clear and a
        // partial one outside the paper must paint the same colour.
        long BackColor() const override { return surfaceBox.BackColor; }
        // The flag is only stored and handed back; changing it neither clears nor repaints
        // anything here.
        bool AutoRedraw() const override { return autoRedraw; }
        void setAutoRedraw(bool v) override { autoRedraw = v; }
        void clearPicture() override { surfaceBox.Cls(); }
        int MousePointer() const override { return pointer; }
        // The number is kept beside the cursor because cursorShape() turns many numbers into the
        // arrow. A pointer of 2 shows the arrow but still reads back as 2.
        void setMousePointer(int p) override
        {
            pointer = p;
            m_c.m_picBase->setCursor(cursorShape(p));
        }
        bool setMouseIcon(const std::string& file) override;
        // The standard pointers by number (6-9 the sizing arrows of the edit
        // handles, 11 the hourglass); the drawing commands' pointers are
        // cursor files (setMouseIcon).
        static Qt::CursorShape cursorShape(int p)
        {
            switch (p) {
            case 6: return Qt::SizeBDiagCursor;
            case 7: return Qt::SizeVerCursor;
            case 8: return Qt::SizeFDiagCursor;
            case 9: return Qt::SizeHorCursor;
            case 11: return Qt::WaitCursor;
            default: return Qt::ArrowCursor;
            }
        }
        // Made mouse events reach the drawing surface only, queued behind
        // the key event that made them.
        void sendMouseEvent(int flags, double x, double y) override
        {
            const QPoint local = surfaceBox.toPixelPoint(x, y);
            QEvent::Type type = QEvent::MouseMove;
            Qt::MouseButton button = Qt::NoButton;
            Qt::MouseButtons held = Qt::NoButton;
            // The flags follow the values of the Windows mouse_event call but are compared whole,
            // not bit by bit: 2 + 4 = 6 would count as a move. A left click therefore takes two
            // calls, 2 and then 4. A release leaves the held buttons empty, since Qt leaves the
            // released button out of that set.
            switch (flags) {
            case 2: type = QEvent::MouseButtonPress, button = Qt::LeftButton, held = Qt::LeftButton; break;
            case 4: type = QEvent::MouseButtonRelease, button = Qt::LeftButton; break;
            case 8: type = QEvent::MouseButtonPress, button = Qt::RightButton, held = Qt::RightButton; break;
            case 16: type = QEvent::MouseButtonRelease, button = Qt::RightButton; break;
            default: break;
            }
            QWidget* pic = m_c.m_picBase;
            // Qt's event queue takes ownership of the event and deletes it after delivery, so it
            // must come from new. The event carries no modifiers, even if the user is holding
            // Shift or Ctrl.
            QCoreApplication::postEvent(pic, new QMouseEvent(type, QPointF(local), QPointF(pic->mapToGlobal(local)),
                                                             button, held, Qt::NoModifier));
        }
        void setCursorPosition(double x, double y) override
        {
            // The point comes in the surface's user scale. A point outside the widget, or a hidden
            // widget, leaves the mouse pointer where it is.
            const QPoint local = surfaceBox.toPixelPoint(x, y);
            if (m_c.m_picBase->isVisible() && m_c.m_picBase->rect().contains(local))
                QCursor::setPos(m_c.m_picBase->mapToGlobal(local));
        }
        void xorFrame(double x1, double y1, double x2, double y2) override
        {
            // Mode 7 is VB's Xor pen: drawing the same frame a second time takes it off again, so
            // a rubber band needs no saved background. The caller's mode is put back so that later
            // drawing is not inverted too.
            const int mode = surfaceBox.DrawMode;
            surfaceBox.DrawMode = 7;
            surfaceBox.Box(x1, y1, x2, y2, std::nullopt, false);
            surfaceBox.DrawMode = mode;
            m_c.m_picBase->update();
        }
        // The surface is a member of this object; callers borrow the pointer and must not delete
        // it.
        gdi::PictureBox* surface() override { return &surfaceBox; }
        bool cursorInside() const override
        {
            // Only geometry is tested: another window lying over the drawing does not make this
            // false.
            return m_c.m_picBase->isVisible() && m_c.m_picBase->rect().contains(m_c.m_picBase->mapFromGlobal(QCursor::pos()));
        }
        // The backing image follows the box's size; the user scale's window is kept.
        void fitSurface()
        {
            const QSize s = m_c.m_picBase->size();
            // Resized only when the sizes differ. Each side is held at one pixel or more, so a
            // collapsed widget of 0 by 40 gives a surface of 1 by 40.
            if (s.width() != surfaceBox.pixelWidth() || s.height() != surfaceBox.pixelHeight())
                surfaceBox.resize(std::max(1, s.width()), std::max(1, s.height()));
        }

        UCQXCAD& m_c;
        gdi::PictureBox surfaceBox;
        bool autoRedraw = true;
        int pointer = 0;
    };

    // One class serves both scroll bars; the flag given at construction picks the bar on each
    // call.
    class Scroll : public cadapi::ScrollBarHost
    {
    public:
        Scroll(UCQXCAD& c, bool vertical) : m_c(c), m_vertical(vertical) {}
        QScrollBar* bar() const { return m_vertical ? m_c.m_vScroll : m_c.m_hScroll; }
        long Min() const override { return bar()->minimum(); }
        // Qt keeps the range in order: a minimum above the current maximum raises the maximum with
        // it, and the value is pulled into the new range.
        void setMin(long v) override { bar()->setMinimum(int(v)); }
        long Max() const override { return bar()->maximum(); }
        void setMax(long v) override { bar()->setMaximum(int(v)); }
        long SmallChange() const override { return bar()->singleStep(); }
        void setSmallChange(long v) override { bar()->setSingleStep(int(v)); }
        long LargeChange() const override { return bar()->pageStep(); }
        void setLargeChange(long v) override { bar()->setPageStep(int(v)); }
        long Value() const override { return bar()->value(); }
        // QScrollBar clamps the value, so the range has to be set first: with a range of 0 to 99,
        // a value of 150 is stored as 99.
        void setValue(long v) override { bar()->setValue(int(v)); }
        // The tag is a dynamic property on the widget itself; one not yet set reads as an empty
        // string.
        std::string Tag() const override { return utf8(bar()->property("Tag").toString()); }
        void setTag(const std::string& tag) override { bar()->setProperty("Tag", qs(tag)); }

    private:
        UCQXCAD& m_c;
        bool m_vertical;
    };

    class Status : public cadapi::StatusBarHost
    {
    public:
        explicit Status(UCQXCAD& c) : m_c(c) {}
        // Panels are numbered from 1, so panel 1 is the label whose object name is kPanelKeys[0].
        // The result is null for a number out of range and for a label that does not exist, and
        // the callers test for it.
        QLabel* panel(int n) const
        {
            if (n < 1 || n > static_cast<int>(std::size(cadcontrol::clsStatus::kPanelKeys)))
                return nullptr;
            return m_c.m_sbStatusBar->findChild<QLabel*>(cadcontrol::clsStatus::kPanelKeys[n - 1]);
        }
        bool Visible() const override { return m_c.m_statusBar; }
        std::string panelText(int n) const override { return panel(n) ? utf8(panel(n)->text()) : std::string(); }
        void setPanelText(int n, const std::string& text) override
        {
            if (QLabel* p = panel(n)) {
                const QString shown = qs(text);
                // An unchanged text stops here, so a status that is reported again and again costs
                // no new layout.
                if (p->text() == shown)
                    return;
                p->setText(shown);
                // Fitted once when the events next run, before the bar is
                // painted (paints are posted at a lower priority); posted
                // requests of one bar are merged into one.
                QCoreApplication::postEvent(m_c.m_sbStatusBar, new QEvent(QEvent::LayoutRequest));
            }
        }

    private:
        UCQXCAD& m_c;
    };

    class Progress : public cadapi::ProgressBarHost
    {
    public:
        explicit Progress(UCQXCAD& c) : m_c(c) {}
        // Asks isHidden() because isVisible() is also false while a parent is hidden; this tells
        // whether the bar itself was switched off.
        bool Visible() const override { return !m_c.m_progressBar->isHidden(); }
        void setVisible(bool v) override { m_c.m_progressBar->setVisible(v); }
        long Max() const override { return m_c.m_progressBar->maximum(); }
        void setMax(long v) override { m_c.m_progressBar->setMaximum(int(v)); }
        long Value() const override { return m_c.m_progressBar->value(); }
        // Unlike the scroll bar, QProgressBar ignores a value outside its range instead of
        // clamping it, so the maximum must be set before the values that need it.
        void setValue(long v) override { m_c.m_progressBar->setValue(int(v)); }

    private:
        UCQXCAD& m_c;
    };

    class Timer : public cadapi::TimerHost
    {
    public:
        explicit Timer(UCQXCAD& c) : m_c(c) {}
        bool Enabled() const override { return m_c.m_timer->isActive(); }
        void setEnabled(bool v) override
        {
            // Starting a running QTimer begins its interval anew, so enabling it repeatedly puts
            // the next tick off.
            if (v)
                m_c.m_timer->start();
            else
                m_c.m_timer->stop();
        }
        long Interval() const override { return m_c.m_timer->interval(); }
        void setInterval(long ms) override { m_c.m_timer->setInterval(int(ms)); }
        std::string Tag() const override { return utf8(m_c.m_timer->property("Tag").toString()); }
        void setTag(const std::string& tag) override { m_c.m_timer->setProperty("Tag", qs(tag)); }

    private:
        UCQXCAD& m_c;
    };

    // Borrows the QMenu without owning it, so the menu must outlive this object. The caption comes
    // back with its ampersand marks.
    class Menu : public cadapi::HostMenu
    {
    public:
        explicit Menu(QMenu* m) : menu(m) {}
        std::string Caption() const override { return menu->title().toStdString(); }
        QMenu* menu;
    };

    // Stands for the form that holds the control. While no form is set, geometry reads as 0,
    // Enabled as false, and moves and member calls do nothing.
    class Owner : public cadapi::FormHost
    {
    public:
        bool Enabled() const override { return form && form->isEnabled(); }
        // Disabling the form for a long operation drops its keyboard focus:
        // the control that had it gets it back when the form is enabled.
        void setEnabled(bool v) override
        {
            if (!form)
                return;
            // The focus must be read before the form is disabled, as disabling clears it. The
            // isEnabled() test keeps a second disable from replacing the saved widget with null.
            if (!v && form->isEnabled())
                keys = form->focusWidget();
            form->setEnabled(v);
            // The focus is given back only if nothing else in the form has taken it and the old
            // widget can still accept it. The QPointer reads null if that widget was destroyed
            // meanwhile.
            if (v && keys && !form->focusWidget() && keys->isVisible() && keys->isEnabled())
                keys->setFocus(Qt::OtherFocusReason);
            if (v)
                keys = nullptr;
        }
        double Left() const override { return form ? tw(form->x()) : 0; }
        double Top() const override { return form ? tw(form->y()) : 0; }
        double Width() const override { return form ? tw(form->width()) : 0; }
        double Height() const override { return form ? tw(form->height()) : 0; }
        void move(double left, double top) override
        {
            if (form)
                form->move(px(left), px(top));
        }
        // The form's menu items, depth first through its menu bars.
        std::vector<QAction*> controls() const
        {
            std::vector<QAction*> out;
            if (!form)
                return out;
            std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
                for (QAction* a : actions) {
                    if (a->isSeparator())
                        continue;
                    out.push_back(a);
                    if (a->menu())
                        walk(a->menu()->actions());
                }
            };
            for (QMenuBar* bar : form->findChildren<QMenuBar*>())
                walk(bar->actions());
            return out;
        }
        QAction* control(long index) const
        {
            // Without a form the list is empty, so each index raises the subscript error.
            // Otherwise the result is a real action, which lets the callers use it without a null
            // test.
            const std::vector<QAction*> all = controls();
            if (index < 0 || index >= static_cast<long>(all.size()))
                throw vb::Error(vb::ErrSubscript, "UCQXCAD", "Subscript out of range");
            return all[static_cast<std::size_t>(index)];
        }
        long ControlCount() const override { return static_cast<long>(controls().size()); }
        std::string ControlTypeName(long index) const override { return control(index) ? "Menu" : ""; }
        std::string ControlCaption(long index) const override { return control(index)->text().toStdString(); }
        void setControlChecked(long index, bool checked) override
        {
            QAction* a = control(index);
            // An action shows no check mark unless it is checkable. It stays checkable afterwards,
            // so a later click by the user toggles the mark by itself.
            a->setCheckable(true);
            a->setChecked(checked);
        }
        void callMember(const std::string& name, const std::vector<short*>& args) override
        {
            if (!form)
                return;
            // Builds the signature Qt looks members up by: two arguments give name(short*,short*).
            // The form must declare the member as a slot or invokable with exactly these types to
            // be found.
            std::string signature = name + "(";
            for (std::size_t i = 0; i < args.size(); ++i)
                signature += i ? ",short*" : "short*";
            signature += ")";
            // A form without the member has nothing to run.
            if (form->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature.c_str())) < 0)
                return;
            const char* member = name.c_str();
            // A direct connection runs the member before invokeMethod returns. What it writes
            // through the pointers is there for the caller at once, and the pointers need to last
            // only for this call.
            switch (args.size()) {
            case 0: QMetaObject::invokeMethod(form, member, Qt::DirectConnection); break;
            case 1: QMetaObject::invokeMethod(form, member, Qt::DirectConnection, Q_ARG(short*, args[0])); break;
            default:
                QMetaObject::invokeMethod(form, member, Qt::DirectConnection, Q_ARG(short*, args[0]),
                                          Q_ARG(short*, args[1]));
                break;
            }
        }
        QWidget* form = nullptr;
        QPointer<QWidget> keys; // the focus widget while disabled
    };

    class Ui : public cadapi::UiServices
    {
    public:
        explicit Ui(UCQXCAD& c) : m_c(c) {}
        int MsgBox(const std::string& text, int style, const std::string& title) override
        {
            return forms::MsgBox(text, style, title);
        }
        // Paints and timers run here while the user's mouse and key input stays queued, so a long
        // command can refresh the screen without the user starting another one inside it.
        void doEvents() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
        void cursorPixels(long& x, long& y) const override
        {
            const QPoint p = QCursor::pos();
            x = p.x();
            y = p.y();
        }
        // The screen the cursor is on (the control's own when the cursor is
        // off every screen): windows placed at the cursor stay inside it.
        void screenTwips(double& width, double& height) const override
        {
            QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
            if (!screen)
                screen = m_c.screen();
            // Only the size is given, not the screen's origin: 1920 by 1080 pixels come out as
            // 28800 by 16200 twips.
            const QSize size = screen ? screen->geometry().size() : QSize();
            width = tw(size.width());
            height = tw(size.height());
        }
        void showAbout(const std::string& appName) override
        {
            frmAbout box(qs(appName));
            forms::runModal(box);
        }
        std::optional<std::string> inputText(const std::string& prompt, const std::string& defaultText, int left,
                                             int top, int width, int height) override
        {
            forms::InputRequest request{prompt, {}, defaultText};
            // The request carries both the plain texts and a way to show the dialog; the prompter
            // gets the answer. The lambda refers to this call's parameters, so it must not be kept
            // after the call. The rectangle is passed on as given, without conversion from twips.
            request.show = [&]() -> std::optional<std::string> {
                dlgInputText box(m_c.m_picBase, QRect(left, top, width, height), qs(prompt), qs(defaultText));
                return box.gfShow();
            };
            return forms::prompter().input(request);
        }
        bool capsLock() const override { return caps; }
        // Letters come out as typed: capitals without Shift stand for Caps Lock.
        bool caps = false;
        std::optional<std::string> openFile(const std::string& title, const std::string& filter) override
        {
            forms::FileRequest r;
            r.title = title;
            r.filter = filter;
            return forms::prompter().file(r);
        }
        std::string fileDialog(short kind, const std::string& title, const std::string& filter,
                               const std::string& fileName) override
        {
            forms::CommonDialog dialog;
            dialog.DialogTitle = title;
            dialog.Filter = filter;
            dialog.FileName = fileName;
            // Kind 1 asks for a file to save to, and other kinds ask for one to open. A cancelled
            // dialog gives an empty string, even when a file name was passed in.
            const bool chosen = kind == 1 ? dialog.ShowSave() : dialog.ShowOpen();
            return chosen ? dialog.FileName : std::string();
        }

        long printDialog(cadapi::PrintDialogValues& v) override
        {
            return cadcontrol::gfPrintDlg(printDlg, v.flags, v.fromPage, v.toPage, v.currentPage, v.copies, v.collate,
                              v.fileOutput, m_c.window());
        }
        // The print dialog's fields, kept for the control's run.
        cadcontrol::PrintDlgState printDlg;

    private:
        UCQXCAD& m_c;
    };

    UCQXCAD& control;
    Picture picture;
    Scroll vscroll, hscroll;
    Status status;
    Progress progress;
    Timer timer;
    Owner owner;
    Ui ui;
    std::unique_ptr<dlgBusyView> busy;
    // Holds the wrappers that buildMenus() makes; the QMenus themselves belong to Qt's parent
    // tree. The unique_ptr keeps each wrapper's address fixed while the vector grows.
    std::vector<std::unique_ptr<Menu>> menus;
};

} // namespace qxcad
