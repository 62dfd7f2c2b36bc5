#pragma once

// A root with fake host objects, messages through the scripted prompter, a
// screen stand-in that paints into an image with the picture box's user
// scale, and a painter that draws stored lines through the dispatcher.

#include "api/Convert.h"
#include "api/Display.h"
#include "api/HostObjects.h"
#include "api/FigurePainter.h"
#include "api/OutputDispatcher.h"
#include "control/EngineSlots.h"
#include "control/clsCadMain.h"
#include "forms/MsgBox.h"
#include "forms/ScriptedPrompter.h"
#include "store/clsDataBase.h"
#include "vb/Error.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cadtest {

class FakePictureBox : public cadapi::PictureBoxHost
{
public:
    FakePictureBox(int wPx, int hPx) : w(wPx * 15.0), h(hPx * 15.0) {}
    double Left() const override { return 0; }
    double Top() const override { return 0; }
    double Width() const override { return w; }
    double Height() const override { return h; }
    long BackColor() const override { return 0x808080; }
    bool AutoRedraw() const override { return autoRedraw; }
    void setAutoRedraw(bool v) override { autoRedraw = v; }
    void clearPicture() override { ++cleared; }
    int MousePointer() const override { return pointer; }
    void setMousePointer(int p) override { pointer = p; }
    void xorFrame(double, double, double, double) override { ++frames; }

    double w, h;
    bool autoRedraw = true;
    int cleared = 0, pointer = 0, frames = 0;
};

// Writing the value raises the change event, as the control's bar does.
class FakeScrollBar : public cadapi::ScrollBarHost
{
public:
    long Min() const override { return min; }
    void setMin(long v) override { min = v; }
    long Max() const override { return max; }
    void setMax(long v) override { max = v; }
    long SmallChange() const override { return small; }
    void setSmallChange(long v) override { small = v; }
    long LargeChange() const override { return large; }
    void setLargeChange(long v) override { large = v; }
    long Value() const override { return value; }
    void setValue(long v) override
    {
        value = v;
        if (onChange)
            onChange();
    }
    std::string Tag() const override { return tag; }
    void setTag(const std::string& t) override { tag = t; }

    long min = 0, max = 0, small = 1, large = 1, value = 0;
    std::string tag;
    std::function<void()> onChange;
};

class FakeForm : public cadapi::FormHost
{
public:
    bool Enabled() const override { return enabled; }
    void setEnabled(bool v) override { enabled = v; }
    bool enabled = true;
};

class FakeTimer : public cadapi::TimerHost
{
public:
    bool Enabled() const override { return enabled; }
    void setEnabled(bool v) override { enabled = v; }
    long Interval() const override { return interval; }
    void setInterval(long ms) override { interval = ms; }
    std::string Tag() const override { return tag; }
    void setTag(const std::string& t) override { tag = t; }
    bool enabled = false;
    long interval = 0;
    std::string tag;
};

class FakeStatusBar : public cadapi::StatusBarHost
{
public:
    bool Visible() const override { return visible; }
    std::string panelText(int) const override { return text; }
    void setPanelText(int, const std::string& t) override { text = t; }
    bool visible = true;
    std::string text;
};

class FakeProgressBar : public cadapi::ProgressBarHost
{
public:
    bool Visible() const override { return visible; }
    void setVisible(bool v) override { visible = v; }
    long Max() const override { return max; }
    void setMax(long v) override { max = v; }
    long Value() const override { return value; }
    void setValue(long v) override { value = v; }
    bool visible = false;
    long max = 0, value = 0;
};

// Message boxes through the program's prompter, so a ScriptedPrompter answers.
class PrompterUi : public cadapi::UiServices
{
public:
    int MsgBox(const std::string& text, int style, const std::string& title) override
    {
        if (form)
            formEnabledDuringMessage.push_back(form->enabled);
        return forms::MsgBox(text, style, title);
    }
    void doEvents() override { ++turns; }
    int turns = 0;
    FakeForm* form = nullptr;
    std::vector<bool> formEnabledDuringMessage;
};

// The screen as the picture box shows it: points arrive in world X and
// mirrored Y, and the scale area set last maps them onto the image.
class ImageOutput : public cadcontrol::PendingOutput
{
public:
    ImageOutput(int wPx, int hPx) : image(wPx, hPx, QImage::Format_RGB32) { image.fill(Qt::white); }
    void setClsRoot(cadapi::CadRoot* r) override { root = r; }
    void gsClass_Terminate() override { root = nullptr; }

    void gsSetScaleArea(double x1, double y1, double x2, double y2) override { area = QRectF(x1, y1, x2 - x1, y2 - y1); }
    void gsCLS() override { image.fill(Qt::white); }
    void gsSetLineColor(long c) override { color = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
    void gsPoint(double x, double y) override
    {
        ++points;
        withPainter([&](QPainter& p) { p.drawPoint(QPointF(x, flip(y))); });
    }
    void gsLine(double xs, double ys, double xe, double ye) override
    {
        withPainter([&](QPainter& p) { p.drawLine(QPointF(xs, flip(ys)), QPointF(xe, flip(ye))); });
    }
    void gsBoxFixWidth(double xs, double ys, double xe, double ye) override
    {
        gsLine(xs, ys, xe, ys);
        gsLine(xe, ys, xe, ye);
        gsLine(xe, ye, xs, ye);
        gsLine(xs, ye, xs, ys);
    }
    void gsFillBoxWithLineColor(double xs, double ys, double xe, double ye) override
    {
        withPainter([&](QPainter& p) { p.fillRect(QRectF(QPointF(xs, flip(ys)), QPointF(xe, flip(ye))).normalized(), color); });
    }

    QImage image;
    QRectF area;
    QColor color = Qt::black;
    cadapi::CadRoot* root = nullptr;
    long points = 0;

private:
    double flip(double y) const { return root->clsConvert()->gfChangePosY(y); }
    template <class F> void withPainter(F&& draw)
    {
        if (root->intOutPutMode() != cadapi::OutScreen || area.width() == 0 || area.height() == 0)
            return;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setWorldTransform(QTransform().translate(-area.left(), -area.top()) *
                            QTransform::fromScale(image.width() / area.width(), image.height() / area.height()));
        p.setPen(QPen(color, 0));
        draw(p);
    }
};

// Draws every reported line in its colour; a figure named in throwOn fails.
class LinePainter : public cadapi::EngineObject, public cadapi::FigurePainter, public cadstore::CallbackReceiver
{
public:
    void gsPaintAllWithoutCLS() override {}
    void gsPaintAllWithoutCLSNonMark() override {}
    void gsPaintMark() override {}
    void gsPaintMarkNonMark() override {}
    void gsPaintMarkErase() override {}
    double gsGetCheckHandleSize() override { return 0; }
    void setClsRoot(cadapi::CadRoot* r) override { root = r; }
    void gsClass_Terminate() override { root = nullptr; }
    void gsPaintAll() override
    {
        if (mask)
            return;
        cadapi::BusyBracket busy(root);
        ++paints;
        root->clsDisplay()->gsCLS();
        root->gsRequestFigureAll(cadapi::CbOutputFigure);
    }
    void gsPaintAllWithKey(const std::string&) override {}
    void gsPaintHandleErase() override {}
    bool EmphasisFlag() const override { return emphasis; }
    void setEmphasisFlag(bool v) override { emphasis = v; }
    long EmphasisColor() const override { return -1; }
    void setEmphasisColor(long) override {}
    bool DispMask() const override { return mask; }
    void setDispMask(bool v) override { mask = v; }

    void CB_VectorAtribute(bool&, long, long, long, long, short, long color, short, short, long, long, short) override
    {
        root->clsOutput()->gsSetLineColor(color);
    }
    void CB_Line(bool&, long, long, long, long lngFigAd, short, double xs, double ys, double xe, double ye) override
    {
        if (lngFigAd == throwOn)
            throw vb::Error(vb::ErrInvalidCall, "LinePainter", "bad figure");
        root->clsOutput()->gsLine(xs, ys, xe, ye);
    }

    cadapi::CadRoot* root = nullptr;
    bool emphasis = false, mask = false;
    long throwOn = -1;
    int paints = 0;
};

// A root whose screen is an image of w x h pixels.
struct Engine
{
    Engine(int w = 800, int h = 500)
        : box(w, h), root([this, w, h](cadapi::CadSlot s) -> std::unique_ptr<cadapi::EngineObject> {
              if (s == cadapi::SlotOutput) {
                  auto o = std::make_unique<ImageOutput>(w, h);
                  output = o.get();
                  return o;
              }
              if (s == cadapi::SlotOutputFigure) {
                  auto p = std::make_unique<LinePainter>();
                  painter = p.get();
                  return p;
              }
              return nullptr;
          })
    {
        ui.form = &form;
        root.setUi(&ui);
        root.setOwnerForm(&form);
        root.setPictureBox(&box);
        hbar.onChange = [this] { root.SCS_HScrollChange(); };
        vbar.onChange = [this] { root.SCS_VScrollChange(); };
        root.setObjHScrollBar(&hbar);
        root.setObjVScrollBar(&vbar);
        root.gsSystemStart();
    }

    cadapi::Convert& convert() { return *root.clsConvert(); }
    cadapi::Display& display() { return *root.clsDisplay(); }
    cadcontrol::PendingInput& input() { return *dynamic_cast<cadcontrol::PendingInput*>(root.clsInput()); }
    long send(std::vector<std::string> words)
    {
        return display().gfSendCommand(static_cast<short>(words.size()), words);
    }

    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    PrompterUi ui;
    FakeForm form;
    FakePictureBox box;
    FakeScrollBar hbar, vbar;
    ImageOutput* output = nullptr;
    LinePainter* painter = nullptr;
    cadcontrol::clsCadMain root;
};

inline long addLine(cadstore::clsDataBase& db, double x1, double y1, double x2, double y2, long color = 0)
{
    db.gsSetLineAttribute(color, 0, 1);
    return db.gfSetLine(cadstore::FidLine, cadstore::PointIn{x1, y1, 0, 1002}, cadstore::PointIn{x2, y2, 0, 1005});
}

} // namespace cadtest
