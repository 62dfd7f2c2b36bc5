/*
 * Gives the engine tests a complete host side without a real window. Engine builds the fakes,
 * hands them to a clsCadMain root and starts it last; after that a test acts through send(),
 * convert() or display() and reads the effects from the fields the fakes recorded or from the
 * picture box's image. The scroll bars close a loop: a write to one calls the root's scroll
 * handler, which can move the window and write the bar again. The functions after Engine read the
 * drawing back through the root's figure walk and insert lines into its store.
 */
#pragma once

// A root with fake host objects, messages through the scripted prompter, a
// screen stand-in that paints into an image with the picture box's user
// scale, and a painter that draws stored lines through the dispatcher.

#include "api/Convert.h"
#include "api/Display.h"
#include "api/HostObjects.h"
#include "api/testing/StandInHosts.h"
#include "api/FigurePainter.h"
#include "api/OutputDispatcher.h"
#include "control/EngineSlots.h"
#include "control/clsCadMain.h"
#include "engine/clsInput.h"
#include "forms/MsgBox.h"
#include "gdi/PictureBox.h"
#include "output/StoredDevices.h"
#include "output/clsOutput.h"
#include "output/clsOutputFigure.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "store/clsDataBase.h"
#include "vb/Error.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <set>
#include <vector>

namespace cadtest {

// The control's picture box with its drawing surface of w x h pixels.
class FakePictureBox : public cadapi::PictureBoxHost
{
public:
    // The host size is in twips at 15 per pixel, so 800 pixels report a width of 12000. The
    // surface is created in pixels and does not follow later changes of w and h, which a test may
    // alter to simulate a resize.
    FakePictureBox(int wPx, int hPx) : w(wPx * 15.0), h(hPx * 15.0), surfaceBox(wPx, hPx) {}
    gdi::PictureBox* surface() override { return &surfaceBox; }
    double Left() const override { return 0; }
    double Top() const override { return 0; }
    double Width() const override { return w; }
    double Height() const override { return h; }
    long BackColor() const override { return 0x808080; }
    bool AutoRedraw() const override { return autoRedraw; }
    void setAutoRedraw(bool v) override { autoRedraw = v; }
    // Counted only; the image of the surface keeps its pixels, so a test that looks at the image
    // sees just what the engine itself painted.
    void clearPicture() override { ++cleared; }
    int MousePointer() const override { return pointer; }
    void setMousePointer(int p) override { pointer = p; }
    // The cursor files named in `cursorFiles` load; the last one asked for
    // is kept.
    bool setMouseIcon(const std::string& file) override
    {
        // Stored before the lookup, so a file that fails to load can be checked as well.
        icon = file;
        // The set is empty by default, so a test must name a file in it before any load succeeds.
        // A failed load leaves the pointer as it was.
        if (!cursorFiles.count(file))
            return false;
        pointer = 99;
        return true;
    }
    void xorFrame(double, double, double, double) override { ++frames; }
    bool cursorInside() const override { return inside; }
    void setCursorPosition(double x, double y) override { cursor = {x, y}; }
    // The position is dropped; a test can check the flags and their order, not where the event
    // went.
    void sendMouseEvent(int flags, double, double) override { mouseEvents.push_back(flags); }

    double w, h;
    std::pair<double, double> cursor{0, 0};
    std::vector<int> mouseEvents;
    gdi::PictureBox surfaceBox;
    bool autoRedraw = true;
    int cleared = 0, pointer = 0, frames = 0;
    bool inside = false;
    std::set<std::string> cursorFiles;
    std::string icon;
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
        // The value must be stored before the event, because the handler reads it back through
        // Value(). There is no clamping to min and max, and the event is raised even when the
        // value stays the same.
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

using FakeForm = cadapitest::StandInForm;

// Holds the settings without ever firing: enabling it starts no clock, so a test that needs a tick
// has to call the handler itself.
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
    // The panel number is ignored here and in setPanelText, so all panels share the text written
    // last.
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
class PrompterUi : public cadapitest::StandInUi
{
public:
    int MsgBox(const std::string& text, int style, const std::string& title) override
    {
        // Taken before the prompter answers, so the list shows whether the form was locked while
        // each message was up, in message order. Nothing is recorded until Engine has set the
        // form.
        if (form)
            formEnabledDuringMessage.push_back(form->enabled);
        return forms::MsgBox(text, style, title);
    }
    std::optional<std::string> inputText(const std::string& prompt, const std::string& defaultText, int, int, int,
                                         int) override
    {
        return forms::prompter().input(forms::InputRequest{prompt, {}, defaultText});
    }
    std::optional<std::string> openFile(const std::string& title, const std::string& filter) override
    {
        forms::FileRequest r;
        r.title = title;
        r.filter = filter;
        return forms::prompter().file(r);
    }
    FakeForm* form = nullptr;
    std::vector<bool> formEnabledDuringMessage;
};

// The figure painter of the engine, counting its paints; the line counted in
// throwAt fails as a broken figure would.
class TestPainter : public cadoutput::clsOutputFigure
{
public:
    void gsPaintAll() override
    {
        // Counted before the base call, so a paint that ends in an error still counts.
        ++paints;
        clsOutputFigure::gsPaintAll();
    }
    void CB_Line(bool& f, long a, long b, long c, long fig, short mark, double xs, double ys, double xe,
                 double ye) override
    {
        // The count goes up first, so throwAt is 1-based: 1 fails the first line, and the default
        // -1 never matches. The count runs on over several paints, so a test that wants to hit a
        // later paint must reset lines or add the lines already drawn. The failing line is not
        // painted, and the one after it paints normally again.
        if (++lines == throwAt)
            throw vb::Error(vb::ErrInvalidCall, "TestPainter", "bad figure");
        clsOutputFigure::CB_Line(f, a, b, c, fig, mark, xs, ys, xe, ye);
    }
    long throwAt = -1;
    long lines = 0;
    int paints = 0;
};

// A root whose screen is an image of w x h pixels.
struct Engine
{
    // `more` makes the objects above the engine a test needs (the
    // attributes, the editing objects); none by default.
    using Maker = std::function<std::unique_ptr<cadapi::EngineObject>(cadapi::CadSlot)>;
    // The root's maker is a lambda over this Engine. It handles the figure painter's slot itself
    // and asks `more` for the others, so `more` cannot replace the TestPainter.
    Engine(int w = 800, int h = 500, Maker more = {})
        : box(w, h), root([this, more](cadapi::CadSlot s) -> std::unique_ptr<cadapi::EngineObject> {
              if (s == cadapi::SlotOutputFigure) {
                  auto p = std::make_unique<TestPainter>();
                  // The returned pointer carries the ownership away; this raw one is just for
                  // reading counters and setting throwAt, and is valid as long as the root keeps
                  // the object.
                  painter = p.get();
                  return p;
              }
              return more ? more(s) : nullptr;
          })
    {
        ui.form = &form;
        root.setUi(&ui);
        root.setOwnerForm(&form);
        root.setPictureBox(&box);
        // The handlers are connected before the bars are handed over, so no write by the root can
        // go by without its change event.
        hbar.onChange = [this] { root.SCS_HScrollChange(); };
        vbar.onChange = [this] { root.SCS_VScrollChange(); };
        root.setObjHScrollBar(&hbar);
        root.setObjVScrollBar(&vbar);
        // Comes last because the start must find the prompter, form, picture box and bars in
        // place.
        root.gsSystemStart();
    }

    cadapi::Convert& convert() { return *root.clsConvert(); }
    // Needs a cadoutput::clsOutput in the output slot, since the interface the root answers has no
    // installDevice.
    cadoutput::clsOutput& out() { return *dynamic_cast<cadoutput::clsOutput*>(root.clsOutput()); }
    const QImage& image() { return box.surfaceBox.image(); }
    // Points the screen receives from now on.
    long pointsOnScreen(const std::function<void()>& draw)
    {
        // The recorder takes the place of the screen device while draw runs, so these calls do not
        // reach the image. It is a local object, so it has to be taken out again before the
        // function returns.
        cadoutput::RecordingDevice rec;
        out().installDevice(cadapi::OutScreen, &rec);
        draw();
        out().installDevice(cadapi::OutScreen, nullptr);
        long n = 0;
        for (const std::string& c : rec.calls)
            n += c.rfind("gsPoint", 0) == 0;
        return n;
    }
    cadapi::Display& display() { return *root.clsDisplay(); }
    cadengine::clsInput& input() { return *dynamic_cast<cadengine::clsInput*>(root.clsInput()); }
    long send(std::vector<std::string> words)
    {
        // The count includes the command word itself: {"DispZoomUp", "a", "b"} is sent as 3.
        return display().gfSendCommand(static_cast<short>(words.size()), words);
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The application comes first, the prompter exists before the scope that refers to
    // it, and the root comes last so that it is gone before the fakes it points to.
    QApplication& app = forms::testApplication();
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    PrompterUi ui;
    FakeForm form;
    FakePictureBox box;
    FakeScrollBar hbar, vbar;
    // Must stay above root: its initializer would otherwise run after the root's constructor and
    // wipe a pointer the maker had already stored.
    TestPainter* painter = nullptr;
    cadcontrol::clsCadMain root;
};

// Addresses of the figures of the drawing in walk order.
inline std::vector<long> figuresOf(cadcontrol::clsCadMain& root)
{
    // Overrides the three callbacks through which the walk announces a figure: vector attributes,
    // pictures and fonts. Each one hands over the figure's address.
    struct Collect : cadstore::CallbackReceiver
    {
        std::vector<long> figs;
        void CB_VectorAtribute(bool&, long, long, long, long fig, short, long, short, short, long, long,
                               short) override
        {
            figs.push_back(fig);
        }
        void CB_PictureFile(bool&, long, long, long, long fig, short, const std::string&, double, double, double,
                            double, double, double, double, double) override
        {
            figs.push_back(fig);
        }
        void CB_FontAtribute(bool&, long, long, long, long fig, short, const std::string&, long, short, short,
                             short, short, short) override
        {
            // Fonts can be reported several times in a row for one text, which is listed once: 7,
            // 7, 9 gives 7, 9. The test looks at the last entry alone, so it relies on a figure's
            // reports coming together.
            if (figs.empty() || figs.back() != fig)
                figs.push_back(fig);
        }
    } collect;
    // Read before the receiver is swapped in; setting this number again afterwards gives the
    // callbacks back, so the root no longer refers to the local collector.
    const short keptClass = root.intCallBackClass();
    root.setSetCallBackClass(&collect);
    root.gsRequestFigureAll(cadapi::CbObject);
    root.setIntCallBackClass(keptClass);
    return collect.figs;
}

// A figure as the store holds it: kind, points with their roles in ring
// order, its text and its mark.
struct StoredNode
{
    double x, y;
    short nid;
};
struct StoredFigure
{
    short fid = 0;
    std::vector<StoredNode> nodes;
    std::string text;
    short mark = 0;
};

// Copies everything out of the store, so the result stays usable for comparison after the drawing
// has changed. The order is that of figuresOf.
inline std::vector<StoredFigure> storedFigures(cadcontrol::clsCadMain& root)
{
    cadstore::clsDataBase& db = *root.clsDataBase();
    std::vector<StoredFigure> out;
    for (long fig : figuresOf(root)) {
        const cadstore::clsFigure* f = db.Figure(fig);
        StoredFigure s;
        s.fid = f->FID;
        s.mark = f->Mark;
        long p = f->N_Node;
        // N_Node is the entry into a ring of points, so the body runs before the test and a ring
        // of one point is still read. The loop ends back at the entry, at a link of 0, or at
        // 100000 points, so a damaged ring cannot hang a test.
        do {
            const cadstore::clsNumber* n = db.Number(p);
            s.nodes.push_back({n->x, n->Y, n->NID});
            p = n->N_Next;
        } while (p != f->N_Node && p != 0 && s.nodes.size() < 100000);
        // The text stays empty for the other kinds and for a text figure whose character record is
        // not found.
        if (f->FID == cadstore::FidText && db.Character(f->C_Node))
            s.text = db.Character(f->C_Node)->text;
        out.push_back(s);
    }
    return out;
}

// Inserts a line; answers the layer node that took it.
inline long addLine(cadstore::clsDataBase& db, double x1, double y1, double x2, double y2, long color = 0)
{
    // Set before the insert, so that the new line is stored with this colour. The result of the
    // insert is not the figure's address; take that from figuresOf.
    db.gsSetLineAttribute(color, 0, 1);
    return db.gfSetLine(cadstore::FidLine, cadstore::PointIn{x1, y1, 0, 1002}, cadstore::PointIn{x2, y2, 0, 1005});
}

} // namespace cadtest
