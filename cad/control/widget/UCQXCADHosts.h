#pragma once

// The host objects the control gives its engine root, over the control's
// child widgets, and the unit helpers of the control's files.

#include "widget/UCQXCAD.h"

#include "api/HostObjects.h"
#include "control/clsStatus.h"
#include "forms/CommonDialog.h"
#include "forms/ModalRunner.h"
#include "forms/MsgBox.h"
#include "gdi/PictureBox.h"
#include "widget/frmAbout.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace qxcad {

inline namespace units {

constexpr double kTwipsPerPixel = 15.0;
constexpr int kLayers = 16;
// Bar heights in twips (the scroll bars' thickness is set at creation).
constexpr long kScrollThickness = 250;
constexpr long kStatusHeight = 330;
constexpr long kFunctionHeight = 330;

inline int px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline long tw(int pixels) { return static_cast<long>(pixels * kTwipsPerPixel); }

inline std::string utf8(const QString& s) { return s.toStdString(); }
inline QString qs(const std::string& s) { return QString::fromStdString(s); }

inline QColor rgb(long c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
inline long vbColor(int r, int g, int b) { return r + g * 256L + b * 65536L; }

// VB's mouse button and shift bits.
inline short vbButton(Qt::MouseButtons b)
{
    return short((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0));
}
inline short vbShift(Qt::KeyboardModifiers m)
{
    return short((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
}

// VB key codes of the keys the engine handles.
inline short vbKeyCode(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return short(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return short(key);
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
    default: return 0;
    }
}

} // namespace units

// ---- the host objects the root is given ----

class UCQXCAD::Hosts
{
public:
    explicit Hosts(UCQXCAD& c) : control(c), picture(c), vscroll(c, true), hscroll(c, false), status(c), progress(c),
                                 timer(c), ui(c)
    {
    }

    class Picture : public cadapi::PictureBoxHost
    {
    public:
        explicit Picture(UCQXCAD& c) : m_c(c), surfaceBox(1, 1) {}
        double Left() const override { return tw(m_c.m_picBase->x()); }
        double Top() const override { return tw(m_c.m_picBase->y()); }
        double Width() const override { return tw(m_c.m_picBase->width()); }
        double Height() const override { return tw(m_c.m_picBase->height()); }
        long BackColor() const override { return backColor; }
        bool AutoRedraw() const override { return autoRedraw; }
        void setAutoRedraw(bool v) override { autoRedraw = v; }
        void clearPicture() override { surfaceBox.Cls(); }
        int MousePointer() const override { return pointer; }
        void setMousePointer(int p) override
        {
            pointer = p;
            m_c.m_picBase->setCursor(p == 0 ? Qt::ArrowCursor : p == 11 ? Qt::WaitCursor : Qt::CrossCursor);
        }
        void xorFrame(double x1, double y1, double x2, double y2) override
        {
            const int mode = surfaceBox.DrawMode;
            surfaceBox.DrawMode = 7;
            surfaceBox.Box(x1, y1, x2, y2, std::nullopt, false);
            surfaceBox.DrawMode = mode;
            m_c.m_picBase->update();
        }
        gdi::PictureBox* surface() override { return &surfaceBox; }
        bool cursorInside() const override
        {
            return m_c.m_picBase->isVisible() && m_c.m_picBase->rect().contains(m_c.m_picBase->mapFromGlobal(QCursor::pos()));
        }
        // The backing image follows the box's size; the user scale's window is kept.
        void fitSurface()
        {
            const QSize s = m_c.m_picBase->size();
            if (s.width() != surfaceBox.pixelWidth() || s.height() != surfaceBox.pixelHeight())
                surfaceBox.resize(std::max(1, s.width()), std::max(1, s.height()));
        }

        UCQXCAD& m_c;
        gdi::PictureBox surfaceBox;
        long backColor = vbColor(128, 128, 128);
        bool autoRedraw = true;
        int pointer = 0;
    };

    class Scroll : public cadapi::ScrollBarHost
    {
    public:
        Scroll(UCQXCAD& c, bool vertical) : m_c(c), m_vertical(vertical) {}
        QScrollBar* bar() const { return m_vertical ? m_c.m_vScroll : m_c.m_hScroll; }
        long Min() const override { return bar()->minimum(); }
        void setMin(long v) override { bar()->setMinimum(int(v)); }
        long Max() const override { return bar()->maximum(); }
        void setMax(long v) override { bar()->setMaximum(int(v)); }
        long SmallChange() const override { return bar()->singleStep(); }
        void setSmallChange(long v) override { bar()->setSingleStep(int(v)); }
        long LargeChange() const override { return bar()->pageStep(); }
        void setLargeChange(long v) override { bar()->setPageStep(int(v)); }
        long Value() const override { return bar()->value(); }
        void setValue(long v) override { bar()->setValue(int(v)); }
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
            if (QLabel* p = panel(n))
                p->setText(qs(text));
        }

    private:
        UCQXCAD& m_c;
    };

    class Progress : public cadapi::ProgressBarHost
    {
    public:
        explicit Progress(UCQXCAD& c) : m_c(c) {}
        bool Visible() const override { return !m_c.m_progressBar->isHidden(); }
        void setVisible(bool v) override { m_c.m_progressBar->setVisible(v); }
        long Max() const override { return m_c.m_progressBar->maximum(); }
        void setMax(long v) override { m_c.m_progressBar->setMaximum(int(v)); }
        long Value() const override { return m_c.m_progressBar->value(); }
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

    class Menu : public cadapi::HostMenu
    {
    public:
        explicit Menu(QMenu* m) : menu(m) {}
        QMenu* menu;
    };

    class Owner : public cadapi::FormHost
    {
    public:
        bool Enabled() const override { return form && form->isEnabled(); }
        void setEnabled(bool v) override
        {
            if (form)
                form->setEnabled(v);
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
        QWidget* form = nullptr;
    };

    class Ui : public cadapi::UiServices
    {
    public:
        explicit Ui(UCQXCAD& c) : m_c(c) {}
        int MsgBox(const std::string& text, int style, const std::string& title) override
        {
            return forms::MsgBox(text, style, title);
        }
        void doEvents() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
        void cursorPixels(long& x, long& y) const override
        {
            const QPoint p = QCursor::pos();
            x = p.x();
            y = p.y();
        }
        void showAbout(const std::string& appName) override
        {
            frmAbout box(qs(appName));
            forms::runModal(box);
        }
        std::string fileDialog(short kind, const std::string& title, const std::string& filter,
                               const std::string& fileName) override
        {
            forms::CommonDialog dialog;
            dialog.DialogTitle = title;
            dialog.Filter = filter;
            dialog.FileName = fileName;
            const bool chosen = kind == 1 ? dialog.ShowSave() : dialog.ShowOpen();
            return chosen ? dialog.FileName : std::string();
        }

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
    std::vector<std::unique_ptr<Menu>> menus;
};

} // namespace qxcad
