/*
 * Builds the root, connects it to its store, engine objects and host objects, and takes it down
 * again. The constructor makes the store and then the slots; gsClass_Terminate releases them in
 * the same order. Host pointers are borrowed and may be null, so the code checks them before use.
 * Mode changes come together in setIntSubMode, which records the mode, tells the engine object in
 * charge and refreshes the status display. Scroll events move the view and shift the points of an
 * input in progress along with it.
 */
#include "control/clsCadMain.h"

#include "api/Convert.h"
#include "api/Display.h"
#include "api/Input.h"
#include "control/EngineSlots.h"
#include "control/MOD_CadMain.h"
#include "control/clsStatus.h"
#include "gdi/PrintJob.h"
#include "store/clsDataBase.h"
#include "vb/Error.h"
#include "view/mod_IO.h"

#include <cstdint>
#include <limits>

namespace cadcontrol {

namespace {

// The services of a root no control hosts (a parts preview, a file read
// apart): nothing to show a window on, so a message takes the default
// button, every dialog is cancelled and nothing is placed on a screen.
class SilentUi : public cadapi::UiServices
{
public:
    int MsgBox(const std::string&, int, const std::string&) override { return 1; }
    void doEvents() override {}
    void showAbout(const std::string&) override {}
    std::string fileDialog(short, const std::string&, const std::string&, const std::string&) override
    {
        return {};
    }
    void cursorPixels(long& x, long& y) const override { x = y = 0; }
    void screenTwips(double& width, double& height) const override { width = height = 0; }
    std::optional<std::string> inputText(const std::string&, const std::string&, int, int, int, int) override
    {
        return std::nullopt;
    }
    bool capsLock() const override { return false; }
    long printDialog(cadapi::PrintDialogValues&) override { return -1; }
    std::optional<std::string> openFile(const std::string&, const std::string&) override { return std::nullopt; }
};

SilentUi& silentUi()
{
    static SilentUi ui;
    return ui;
}

void subscriptError() { throw vb::Error(vb::ErrSubscript, "clsCadMain", "Subscript out of range"); }

// A long may hold 64 bits, so the sum is checked against the 32-bit range explicitly: 2147483647 +
// 1 raises overflow whatever the platform's long is.
long add32(long a, long b)
{
    const long long s = static_cast<long long>(a) + b;
    if (s > std::numeric_limits<std::int32_t>::max() || s < std::numeric_limits<std::int32_t>::min())
        throw vb::Error(vb::ErrOverflow, "clsCadMain", "Overflow");
    return static_cast<long>(s);
}

} // namespace

// The store is made before the slots, so an engine object that asks for it from its setClsRoot
// finds one. gsDataInitialize therefore runs here while the slots are still empty.
clsCadMain::clsCadMain(SlotMaker maker) : m_maker(std::move(maker))
{
    gsDataInitialize();
    createSlots();
    m_saveCheck = m_saveDone = false;
    m_dragOpenType = 0;
    m_inputMode = -1;
    m_resumeMode = -1;
    m_outPutMode = 1;
    m_popUpMenuItem = -1;
    setIntCallBackClass(-1);
    m_callbackObject = nullptr;
    m_editEnable = m_dispEnable = false;
    m_busyProgress = false;
}

clsCadMain::~clsCadMain()
{
    // The bars, the timer and the form belong to the caller and may already
    // be gone when the root is destroyed; the engine's own ending must not
    // write to them then. A host that ends the engine while its windows live
    // calls gsClass_Terminate itself first.
    if (!m_terminated) {
        m_ownerForm = nullptr;
        m_vScroll = m_hScroll = nullptr;
        m_statusBar = nullptr;
        m_progressBar = nullptr;
        m_timer = nullptr;
        m_printer = nullptr;
        m_popUpMenus.fill(nullptr);
    }
    gsClass_Terminate();
    MOD_CadMain::gsForgetRoot(this);
}

// The slot maker is asked first, makeEngineObject second; if both answer null the slot stays
// empty. The casts are done once and kept as typed pointers, so an object lacking the interface
// counts as absent. Each object gets its root right after it is stored, when the slots of higher
// numbers are still empty.
void clsCadMain::createSlots()
{
    for (short s = cadapi::SlotFile; s <= cadapi::SlotDBRefrence; ++s) {
        const auto slot = static_cast<cadapi::CadSlot>(s);
        std::unique_ptr<cadapi::EngineObject> obj = m_maker ? m_maker(slot) : nullptr;
        if (!obj)
            obj = makeEngineObject(slot);
        m_slots[static_cast<std::size_t>(s)] = std::move(obj);
        cadapi::EngineObject* o = m_slots[static_cast<std::size_t>(s)].get();
        m_receivers[static_cast<std::size_t>(s)] = dynamic_cast<cadstore::CallbackReceiver*>(o);
        switch (slot) {
        case cadapi::SlotDisplay: m_display = dynamic_cast<cadapi::Display*>(o); break;
        case cadapi::SlotInput: m_input = dynamic_cast<cadapi::Input*>(o); break;
        case cadapi::SlotOutput: m_output = dynamic_cast<cadapi::OutputDispatcher*>(o); break;
        case cadapi::SlotConvert: m_convert = dynamic_cast<cadapi::Convert*>(o); break;
        case cadapi::SlotOutputFigure: m_outputFigure = dynamic_cast<cadapi::FigurePainter*>(o); break;
        case cadapi::SlotAtribute: m_atribute = dynamic_cast<cadapi::Atribute*>(o); break;
        default: break;
        }
        MOD_CadMain::gsSetClsRoot(o, this);
    }
}

// The flag is set before the work, so a second call, such as the destructor's after the host's
// own, returns at once even if the first one failed. The store goes first, with its listener
// removed so that its ending raises no events here; engine objects ending after it get null from
// clsDataBase().
void clsCadMain::gsClass_Terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    try {
        if (m_db) {
            m_db->removeListener(this);
            m_db->gsClass_Terminate();
            m_db.reset();
        }
        for (std::size_t s = cadapi::SlotFile; s < m_slots.size(); ++s)
            MOD_CadMain::gsTerminateClass(m_slots[s]);
        m_receivers.fill(nullptr);
        m_display = nullptr;
        m_input = nullptr;
        m_output = nullptr;
        m_convert = nullptr;
        m_outputFigure = nullptr;
        m_atribute = nullptr;
        m_popUpMenus.fill(nullptr);
        m_pictureBox = nullptr;
        m_vScroll = m_hScroll = nullptr;
        m_statusBar = nullptr;
        m_timer = nullptr;
        m_progressBar = nullptr;
        m_ownerForm = nullptr;
        m_processCount = 0;
    } catch (const vb::Error& e) {
        // Shown and not thrown on, because the destructor runs through here and must not let an
        // exception out.
        ui().MsgBox(e.description() + ":" + e.source(), 0, {});
    } catch (const std::exception& e) {
        ui().MsgBox(std::string(e.what()) + ":clsCadMain", 0, {});
    }
}

void clsCadMain::gsRaiseRequestCommand(const std::string& strMes1, const std::string& strMes2)
{
    if (gRequestCommand)
        gRequestCommand(strMes1, strMes2);
}

// Null for a number out of range, for an empty slot and after gsClass_Terminate.
cadapi::EngineObject* clsCadMain::slot(cadapi::CadSlot s)
{
    if (s < cadapi::SlotFile || s > cadapi::SlotDBRefrence)
        return nullptr;
    return m_slots[static_cast<std::size_t>(s)].get();
}

cadapi::CommandOwner* clsCadMain::commandOwner(cadapi::CadSlot s) { return dynamic_cast<cadapi::CommandOwner*>(slot(s)); }

cadapi::PrinterPage* clsCadMain::objPrinter()
{
    if (m_printer)
        return m_printer;
    return gdi::PrintJob::current() ? &m_printJobPage : nullptr;
}

// The running job is looked up at each call, so one page object serves every job in turn; without
// a job the size is 0.
double clsCadMain::PrintJobPage::pageWidthTwips() const
{
    const gdi::PrintJob* job = gdi::PrintJob::current();
    return job ? static_cast<double>(job->pageWidthTwips()) : 0;
}

double clsCadMain::PrintJobPage::pageHeightTwips() const
{
    const gdi::PrintJob* job = gdi::PrintJob::current();
    return job ? static_cast<double>(job->pageHeightTwips()) : 0;
}

cadapi::UiServices& clsCadMain::ui() { return m_ui ? *m_ui : silentUi(); }

namespace {
// Turns an absent object into VB's error 91 for callers that take a reference. clsDisplay() and
// the other pointer getters return null instead, which their callers have to check.
template <class T> T& present(T* object)
{
    if (!object)
        throw vb::Error(91, "clsCadMain", "Object variable not set");
    return *object;
}
} // namespace

cadapi::ConvertService& clsCadMain::convert() { return present(m_convert); }
cadapi::DisplayService& clsCadMain::display() { return present(m_display); }
cadstore::clsDataBase& clsCadMain::dataBase() { return present(m_db.get()); }
cadapi::OutputDispatcher& clsCadMain::output() { return present(m_output); }
cadapi::FigurePainter& clsCadMain::outputFigure() { return present(m_outputFigure); }

// ---- store ----

void clsCadMain::attachStore()
{
    // Needs m_db to be set. Both callers take this root off the old store's listeners before they
    // connect the new store here.
    cadstore::DataBaseServices services;
    services.root = this;
    services.messages = &m_messages;
    m_db->setServices(services);
    m_db->addListener(this);
}

// Null is allowed and leaves the root without a store: FigureCount() is then 0 and dataBase()
// raises error 91. The layer records are not touched.
void clsCadMain::setClsDataBase(std::unique_ptr<cadstore::clsDataBase> db)
{
    if (m_db)
        m_db->removeListener(this);
    m_db = std::move(db);
    if (m_db)
        attachStore();
}

long clsCadMain::FigureCount() const { return m_db ? m_db->FigureCount() : 0; }

// Starts an empty drawing: a new store, 16 layers that are shown and searchable, a cleared picture
// and no pending save marks. The names go straight into the records, not through setStrLayerName,
// so the store is not told of them.
void clsCadMain::gsDataInitialize()
{
    gsDuringProcessWithMesAndBarAuto("ＤＢ初期化", 3);
    try {
        if (m_db)
            m_db->removeListener(this);
        m_db = std::make_unique<cadstore::clsDataBase>();
        attachStore();
    } catch (...) {
        // The process is ended on the failing path too, so that its start is always matched.
        gsProcessEndWithMes();
        throw;
    }
    gsProcessEndWithMes();
    for (short i = 1; i <= 16; ++i) {
        LayerRecord& r = m_layers[static_cast<std::size_t>(i)];
        r.make = 0;
        r.disp = 1;
        r.search = 1;
        r.name = std::to_string(i) + "ﾚｲﾔ";
    }
    // Record 0 is not a layer: its make field holds the number of the current make layer, here 1,
    // and goes together with the mark on that layer's own record.
    m_layers[0].make = 1;
    m_layers[1].make = 1;
    if (m_pictureBox)
        m_pictureBox->clearPicture();
    gsInitSaveCheck();
}

void clsCadMain::gsSystemInitialize()
{
    gsDataInitialize();
    if (m_display)
        m_display->gsInitialize();
    if (m_convert)
        m_convert->gsInitialize();
}

void clsCadMain::gsInitSaveCheck()
{
    m_saveCheck = false;
    m_saveDone = false;
}

// The work starts in the select mode. The start file belongs to the file
// object, which the control opens before this; without figures the start
// shows the whole, empty paper.
void clsCadMain::gsSystemStart()
{
    gsStartInSelectMode();
    if (FigureCount() == 0) {
        if (m_convert)
            m_convert->gsSetPaperWindowPort();
        if (m_display)
            m_display->gsCLS();
    }
    gsSystemCheck();
}

// Does nothing when the select slot holds an object without select modes, such as a
// PendingCommandGroup; the input mode then stays as it was.
void clsCadMain::gsStartInSelectMode()
{
    if (auto* select = dynamic_cast<cadapi::SelectModeOwner*>(commandOwner(cadapi::SlotSelectFigure)))
        select->gsSelectModeSetting();
}

// ---- host objects ----

void clsCadMain::setPictureBox(cadapi::PictureBoxHost* box)
{
    m_pictureBox = box;
    if (box && m_convert)
        m_convert->gsSetPictureboxDevice(box);
}

void clsCadMain::setAutoRedraw(bool v)
{
    if (m_pictureBox)
        m_pictureBox->setAutoRedraw(v);
}

// The tag is emptied because scrollChanged ignores a bar that carries one; a leftover tag would
// block the user's scrolling.
void clsCadMain::setObjVScrollBar(cadapi::ScrollBarHost* bar)
{
    m_vScroll = bar;
    if (bar)
        bar->setTag("");
}

void clsCadMain::setObjHScrollBar(cadapi::ScrollBarHost* bar)
{
    m_hScroll = bar;
    if (bar)
        bar->setTag("");
}

// The timer starts at once whatever its tag says. The tag "ON" matters only later, when
// gsMonitorProcessingON or gsSetSystemMouse restarts it.
void clsCadMain::setObjTimer(cadapi::TimerHost* timer)
{
    m_timer = timer;
    if (timer) {
        timer->setInterval(100);
        timer->setEnabled(true);
    }
}

// The index is the caller's own variable: 12 comes back as 7 and selects the last menu, while a
// negative index raises the subscript error.
cadapi::HostMenu* clsCadMain::objPopUpMenu(short& index)
{
    if (index > 7)
        index = 7;
    if (index < 0)
        subscriptError();
    return m_popUpMenus[static_cast<std::size_t>(index)];
}

void clsCadMain::setObjPopUpMenu(short& index, cadapi::HostMenu* menu)
{
    // Called only for its check: it limits the index, or raises, before the array is written.
    objPopUpMenu(index);
    m_popUpMenus[static_cast<std::size_t>(index)] = menu;
}

void clsCadMain::gsSetDrawingOrigin(long lngLeft, long lngTop)
{
    m_drawingLeft = lngLeft;
    m_drawingTop = lngTop;
}

// Uses the origin stored by gsSetDrawingOrigin, which must therefore come first; a new origin
// alone leaves the pixel rectangle as it was. Position and size are converted separately and then
// added, so the pixel width does not vary with the origin.
void clsCadMain::gsSetDrawingSize(long lngWidth, long lngHeight)
{
    const mod_IO::ScaleTarget screen;
    m_rectLeft = mod_IO::gfTwipsToPixelXOf(1, screen, m_drawingLeft);
    m_rectTop = mod_IO::gfTwipsToPixelYOf(1, screen, m_drawingTop);
    m_rectRight = add32(m_rectLeft, mod_IO::gfTwipsToPixelXOf(1, screen, lngWidth));
    m_rectBottom = add32(m_rectTop, mod_IO::gfTwipsToPixelYOf(1, screen, lngHeight));
}

void clsCadMain::gsSetDrawingArea(long lngLeft, long lngTop, long lngWidth, long lngHeight)
{
    gsSetDrawingOrigin(lngLeft, lngTop);
    gsSetDrawingSize(lngWidth, lngHeight);
}

// ---- state ----

void clsCadMain::setIntCallBackClass(short v)
{
    // The receiver object is kept only under CbObject. Any other class drops it, so a later
    // request cannot reach an earlier caller's receiver.
    m_callBackClass = v;
    if (v != cadapi::CbObject)
        m_callbackObject = nullptr;
}

clsCadMain::LayerRecord& clsCadMain::layer(short index)
{
    if (index < 0 || index > 16)
        subscriptError();
    return m_layers[static_cast<std::size_t>(index)];
}

const clsCadMain::LayerRecord& clsCadMain::layer(short index) const
{
    if (index < 0 || index > 16)
        subscriptError();
    return m_layers[static_cast<std::size_t>(index)];
}

// A nonzero value makes this the only make layer: with index 5 and value 1, layers 1 to 16 are
// cleared, record 0 takes 5 and layer 5 takes 1. Zero clears just the given layer and leaves the
// number in record 0. The index is checked first, so a bad one raises before anything changes.
void clsCadMain::setIntLayerMake(short index, short value)
{
    LayerRecord& r = layer(index);
    if (value != 0) {
        for (std::size_t i = 1; i <= 16; ++i)
            m_layers[i].make = 0;
        m_layers[0].make = index;
    }
    r.make = value;
}

// The record is written first, so a bad index raises before the store is called. Without a store
// the name is kept in the record alone.
void clsCadMain::setStrLayerName(short index, const std::string& name)
{
    layer(index).name = name;
    if (m_db) {
        long place = 1;
        m_db->gfSetLayer(index, 1, place, "", name);
    }
}

// The painter holds the emphasis state, not the root: without a painter the getters answer false
// and -1, and the setters have no effect.
bool clsCadMain::EmphasisFlag() const { return m_outputFigure ? m_outputFigure->EmphasisFlag() : false; }

void clsCadMain::setEmphasisFlag(bool v)
{
    if (m_outputFigure)
        m_outputFigure->setEmphasisFlag(v);
}

long clsCadMain::EmphasisColor() const { return m_outputFigure ? m_outputFigure->EmphasisColor() : -1; }

void clsCadMain::setEmphasisColor(long v)
{
    if (m_outputFigure)
        m_outputFigure->setEmphasisColor(v);
}

// An index of 0 or less answers -1 and does not raise, so intCurSubMode() works before a mode has
// been chosen, while m_inputMode is still -1.
short clsCadMain::intSubMode(short index) const
{
    if (index <= 0)
        return -1;
    if (index > 6)
        subscriptError();
    return m_subMode[static_cast<std::size_t>(index)];
}

// Makes index the current mode and value its sub mode; an index below 1 is ignored and one above 6
// raises. Both fields are written before the owner is called, so an owner that asks the root for
// its mode already sees the new one.
void clsCadMain::setIntSubMode(short index, short value)
{
    if (index < 1)
        return;
    if (index > 6)
        subscriptError();
    m_inputMode = index;
    m_subMode[static_cast<std::size_t>(index)] = value;
    // Indexed by the main mode, so mode 3 goes to SlotEditFigure. Entry 0 only fills the place
    // before mode 1, as lower modes have returned above.
    static constexpr cadapi::CadSlot kOwners[7] = {cadapi::SlotDataBase,     cadapi::SlotSelectFigure,
                                                   cadapi::SlotMakeFigure,   cadapi::SlotEditFigure,
                                                   cadapi::SlotDisplay,      cadapi::SlotParts,
                                                   cadapi::SlotTool};
    if (index == 2 && m_input)
        m_input->gsInitializeSample();
    if (cadapi::CommandOwner* owner = commandOwner(kOwners[index]))
        owner->gsSetCursor(value);
    gsSystemCheck();
}

// The mode to resume is the new mode itself, so gsCheckContimuMode finds nothing to go back to.
void clsCadMain::gsContinuInputMode(short intMainMode, short intSubMode)
{
    m_resumeMode = intMainMode;
    setIntSubMode(intMainMode, intSubMode);
}

// Remembers the mode being left. From mode 2 a single mode 4 gives resume mode 2 and input mode 4,
// and gsCheckContimuMode later returns to 2 with the sub mode stored for it. Only one mode is
// remembered, so a further single mode replaces it.
void clsCadMain::gsSingleInputMode(short intMainMode, short intSubMode)
{
    m_resumeMode = m_inputMode;
    setIntSubMode(intMainMode, intSubMode);
}

// The sign of the sub mode chooses the kind: positive stays until changed, negative is a single
// use, and 0 does nothing. A negative value is written back without its sign, so -3 reaches the
// caller as 3.
void clsCadMain::gsInputMode(short intMainMode, short& intSubMode)
{
    if (intSubMode == 0)
        return;
    if (intSubMode > 0) {
        gsContinuInputMode(intMainMode, intSubMode);
        return;
    }
    intSubMode = static_cast<short>(-intSubMode);
    gsSingleInputMode(intMainMode, intSubMode);
}

// With no mode to resume the value is -1, which setIntSubMode ignores, so the current mode stays.
void clsCadMain::gsCheckContimuMode()
{
    if (m_inputMode != m_resumeMode)
        setIntSubMode(m_resumeMode, intSubMode(m_resumeMode));
}

// ---- monitor and pointer ----

void clsCadMain::gsMonitorProcessingOFF()
{
    if (m_ownerForm)
        m_ownerForm->setEnabled(false);
    if (m_timer)
        m_timer->setEnabled(false);
}

// Undoes gsMonitorProcessingOFF. The form is always enabled again, but the timer only if its tag
// is "ON", so a timer not marked as running stays stopped.
void clsCadMain::gsMonitorProcessingON()
{
    if (m_ownerForm)
        m_ownerForm->setEnabled(true);
    if (m_timer && m_timer->Tag() == "ON")
        m_timer->setEnabled(true);
}

// Stops the timer and shows the default pointer until gsSetSystemMouse brings both back.
void clsCadMain::gsSetDefaultMouse()
{
    if (m_timer)
        m_timer->setEnabled(false);
    if (m_pictureBox)
        m_pictureBox->setMousePointer(0);
}

// The input's own pointer comes back after a dialog: setting its code to
// itself would change nothing, so its pointer is shown again directly.
void clsCadMain::gsSetSystemMouse()
{
    if (m_input)
        m_input->gsSetMouseIcon();
    if (m_timer && m_timer->Tag() == "ON")
        m_timer->setEnabled(true);
}

// ---- scroll and paint ----

void clsCadMain::SCS_HScrollChange() { scrollChanged(m_hScroll); }

void clsCadMain::SCS_VScrollChange() { scrollChanged(m_vScroll); }

// A bar that the display control is writing carries its tag: those changes
// are not the user's.
void clsCadMain::scrollChanged(cadapi::ScrollBarHost* bar)
{
    if (!bar || !bar->Tag().empty() || !m_display || !m_convert)
        return;
    // The rubber band is erased before the view moves, while the view it belongs to still holds.
    const bool rubber = m_input && m_input->blnEndRb();
    if (rubber)
        m_input->RB_Erase();
    double x1, y1, x2, y2;
    m_convert->gsGetWindowPort(x1, y1, x2, y2);
    m_display->gsSetWindowPortWithScroll();
    if (rubber) {
        // If the view's Y range goes from 0..100 to 20..120, the sum goes from 100 to 140. A point
        // at world Y 30 then has user Y 110 where it had 70, so the shift is 40, twice the scroll
        // distance.
        const double mirrorBefore = y1 + y2;
        m_convert->gsGetWindowPort(x1, y1, x2, y2);
        // The entered points are kept in the drawing area's user scale, which
        // follows the view: its X is the world X, its Y the world Y mirrored
        // about the view's middle. A point stays where it was clicked, so X
        // needs no shift and Y moves by as much as the mirror did.
        m_input->gsScrollMove(0, (y1 + y2) - mirrorBefore);
    }
}

void clsCadMain::SCS_gsPaint()
{
    if (m_outputFigure)
        m_outputFigure->gsPaintAll();
    gsSystemCheck();
}

// Refreshes the status display. Nothing happens without a status bar, or when the slot maker
// supplied a status object that is not a clsStatus.
void clsCadMain::gsSystemCheck()
{
    if (!m_statusBar)
        return;
    if (auto* status = dynamic_cast<clsStatus*>(slot(cadapi::SlotStatus)))
        status->gsInformationIndication();
}

} // namespace cadcontrol
