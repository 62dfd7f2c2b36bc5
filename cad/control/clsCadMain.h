#pragma once

// The engine root: owns the figure store and the fifteen engine objects,
// holds the host objects and the shared state of the drawing being edited,
// routes the store's events to the receiver of the running request, and
// keeps the busy state. No widget code: the control gives it its host objects
// and its modal services.

#include "api/CadRoot.h"
#include "api/EngineObject.h"
#include "api/FigurePainter.h"
#include "api/Input.h"
#include "api/OutputDispatcher.h"
#include "control/dlgBusy.h"
#include "store/EngineRoot.h"
#include "store/StoreTypes.h"
#include "store/FigureEvents.h"

#include <chrono>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cadstore {
class clsDataBase;
}

namespace cadcontrol {

// Makes the engine object of a slot; nullptr takes the engine's own.
using SlotMaker = std::function<std::unique_ptr<cadapi::EngineObject>(cadapi::CadSlot)>;

class clsCadMain : public cadapi::CadRoot, public cadstore::DataBaseEvents, public cadstore::EngineRoot
{
public:
    explicit clsCadMain(SlotMaker maker = {});
    ~clsCadMain() override;
    clsCadMain(const clsCadMain&) = delete;
    clsCadMain& operator=(const clsCadMain&) = delete;

    // Events to the control that holds the root.
    std::function<void(const std::string&, const std::string&)> gRequestCommand;

    void gsRaiseRequestCommand(const std::string& strMes1, const std::string& strMes2) override;

    // ---- command words ----
    // The first 17 values, counted up to 17.
    long gfSendCommand(const std::vector<std::string>& values);
    long gfSendCommandSingle(const std::string& astrKey);
    long gfSendCommandPlural(short intCount, std::vector<std::string>& strKey) override;
    std::string gfGetCommandName(const std::string& strKey);
    void gsClass_Terminate();

    // ---- engine objects ----
    cadstore::clsDataBase* clsDataBase() override { return m_db.get(); }
    // Replaces the figure store (the parts preview's own store).
    void setClsDataBase(std::unique_ptr<cadstore::clsDataBase> db);
    cadapi::Display* clsDisplay() override { return m_display; }
    cadapi::Input* clsInput() override { return m_input; }
    cadapi::OutputDispatcher* clsOutput() override { return m_output; }
    cadapi::Convert* clsConvert() override { return m_convert; }
    cadapi::FigurePainter* clsOutputFigure() override { return m_outputFigure; }
    cadapi::Atribute* clsAtribute() override { return m_atribute; }
    cadapi::CommandOwner* commandOwner(cadapi::CadSlot slot) override;
    cadapi::EngineObject* slot(cadapi::CadSlot slot);

    // ---- the output side's view ----
    cadapi::ConvertService& convert() override;
    cadapi::DisplayService& display() override;
    cadstore::clsDataBase& dataBase() override;
    cadapi::OutputDispatcher& output() override;
    cadapi::FigurePainter& outputFigure() override;
    gdi::PictureBox* PictureBox() override { return m_pictureBox ? m_pictureBox->surface() : nullptr; }
    cadstore::MessageSink& messages() override { return m_messages; }

    // ---- host objects ----
    cadapi::PictureBoxHost* pictureBoxHost() override { return m_pictureBox; }
    void setPictureBox(cadapi::PictureBoxHost* box);
    bool AutoRedraw() const { return m_pictureBox && m_pictureBox->AutoRedraw(); }
    void setAutoRedraw(bool v);
    cadapi::FormHost* OwnerForm() override { return m_ownerForm; }
    void setOwnerForm(cadapi::FormHost* form) { m_ownerForm = form; }
    cadapi::ScrollBarHost* objVScrollBar() override { return m_vScroll; }
    void setObjVScrollBar(cadapi::ScrollBarHost* bar);
    cadapi::ScrollBarHost* objHScrollBar() override { return m_hScroll; }
    void setObjHScrollBar(cadapi::ScrollBarHost* bar);
    cadapi::StatusBarHost* objStatusBar() override { return m_statusBar; }
    void setObjStatusBar(cadapi::StatusBarHost* bar) { m_statusBar = bar; }
    cadapi::ProgressBarHost* objProgressBar() override { return m_progressBar; }
    void setObjProgressBar(cadapi::ProgressBarHost* bar) { m_progressBar = bar; }
    cadapi::TimerHost* objTimer() override { return m_timer; }
    void setObjTimer(cadapi::TimerHost* timer);
    // The printer set by the control, else the page of the print job running.
    cadapi::PrinterPage* objPrinter() override;
    void setObjPrinter(cadapi::PrinterPage* printer) { m_printer = printer; }
    // Pop-up menus 0 to 7; an index above 7 means 7 and is written back.
    cadapi::HostMenu* objPopUpMenu(short& index);
    void setObjPopUpMenu(short& index, cadapi::HostMenu* menu);
    // The function-key bar is not kept: the get always answers none.
    cadapi::StatusBarHost* objFunctionStatusBar() const { return nullptr; }
    void setObjFunctionStatusBar(cadapi::StatusBarHost*) {}
    cadapi::UiServices& ui() override;
    void setUi(cadapi::UiServices* ui) { m_ui = ui; }
    dlgBusy& busyWindow() { return m_busy; }

    // ---- state ----
    short intOutPutMode() const override { return m_outPutMode; }
    void setIntOutPutMode(short v) override { m_outPutMode = v; }
    short intCallBackClass() const override { return m_callBackClass; }
    void setIntCallBackClass(short v) override;
    void setSetCallBackClass(cadstore::CallbackReceiver* receiver) override { m_callbackObject = receiver; }
    short intInputmode() const override { return m_inputMode; }
    void setIntInputmode(short v) override { m_inputMode = v; }
    short intSubMode(short index) const override;
    void setIntSubMode(short index, short value) override;
    short intCurSubMode() const override { return intSubMode(m_inputMode); }
    void setIntCurSubMode(short value) override { setIntSubMode(m_inputMode, value); }
    short intLayerMake(short index) const override { return layer(index).make; }
    void setIntLayerMake(short index, short value) override;
    short intLayerDisp(short index) const override { return layer(index).disp; }
    void setIntLayerDisp(short index, short value) override { layer(index).disp = value; }
    short intLayerSearch(short index) const override { return layer(index).search; }
    void setIntLayerSearch(short index, short value) override { layer(index).search = value; }
    std::string strLayerName(short index) const override { return layer(index).name; }
    void setStrLayerName(short index, const std::string& name) override;
    short CadType() const override { return m_cadType; }
    void setCadType(short v) { m_cadType = v; }
    bool EditEnable() const override { return m_editEnable; }
    void setEditEnable(bool v) { m_editEnable = v; }
    bool DispEnable() const override { return m_dispEnable; }
    void setDispEnable(bool v) { m_dispEnable = v; }
    bool SaveCheck() const override { return m_saveCheck; }
    void setSaveCheck(bool v) override { m_saveCheck = v; }
    bool SaveDone() const override { return m_saveDone; }
    void setSaveDone(bool v) override { m_saveDone = v; }
    bool CompulsionSave() const { return m_compulsionSave; }
    void setCompulsionSave(bool v) { m_compulsionSave = v; }
    short DragOpenType() const { return m_dragOpenType; }
    void setDragOpenType(short v) { m_dragOpenType = v; }
    bool EmphasisFlag() const override;
    void setEmphasisFlag(bool v) override;
    long EmphasisColor() const override;
    void setEmphasisColor(long v) override;
    short PopUpMenuItem() const override { return m_popUpMenuItem; }
    void setPopUpMenuItem(short item) override { m_popUpMenuItem = item; }
    std::string AppName() const override { return m_appName; }
    void setAppName(const std::string& v) { m_appName = v; }
    std::string IniFilePath() const { return m_iniFilePath; }
    void setIniFilePath(const std::string& v) { m_iniFilePath = v; }
    bool blnBusyProgress() const { return m_busyProgress; }
    void setBlnBusyProgress(bool v) { m_busyProgress = v; }
    long FigureCount() const;
    long DrawingLeft() const { return m_drawingLeft; }
    long DrawingTop() const { return m_drawingTop; }
    void gsSetDrawingOrigin(long lngLeft, long lngTop);
    void gsSetDrawingSize(long lngWidth, long lngHeight);
    void gsSetDrawingArea(long lngLeft, long lngTop, long lngWidth, long lngHeight);

    // ---- modes and start ----
    void gsInputMode(short intMainMode, short& intSubMode) override;
    void gsContinuInputMode(short intMainMode, short intSubMode) override;
    void gsSingleInputMode(short intMainMode, short intSubMode) override;
    void gsCheckContimuMode() override;
    void gsSystemStart();
    // The select mode the work starts in (also for a drawing the control
    // read before it was first shown).
    void gsStartInSelectMode();
    void gsSystemInitialize();
    void gsDataInitialize();
    void gsInitSaveCheck();
    void gsMonitorProcessingOFF();
    void gsMonitorProcessingON();
    void gsSetDefaultMouse() override;
    void gsSetSystemMouse() override;

    // ---- window events forwarded by the control ----
    void SCS_HScrollChange();
    void SCS_VScrollChange();
    void SCS_gsPaint();
    // Keys: VB key codes and Shift bits; only while editing is allowed.
    void SCS_gsKeyDown(short& KeyCode, short Shift);
    void SCS_gsKeyUp(short& KeyCode, short Shift);
    // Mouse: VB Button and Shift bits, X and Y in the picture box's user
    // scale; only while editing or display is allowed.
    void SCS_gsMouseDown(short Button, short Shift, float X, float Y);
    void SCS_gsMouseMove(short Button, short Shift, float X, float Y);
    void SCS_gsMouseUp(short Button, short Shift, float X, float Y);
    void SCS_gsDblClick() {}
    void SCS_gsResize();
    void SCS_gsResizeNonPaint();
    void SCS_gsTimer();
    // The layer of tab Index (1-16) becomes the only make layer, shown and
    // searchable.
    void SCS_gsLayerTabClick(short Index);
    // A dropped text or the first dropped file, through the command path.
    void SCS_gsOLEDragDrop(const std::string& dropped);
    void SCS_gsmnuPUOK() { m_popUpMenuItem = 1; }
    void SCS_gsmnuPUReturn() { m_popUpMenuItem = 2; }
    void SCS_gsmnuPUCancel() { m_popUpMenuItem = 3; }
    void SCS_gsmnuPULayerDisp() { m_popUpMenuItem = 202; }
    void SCS_gsmnuPULayerSearch() { m_popUpMenuItem = 203; }
    void SCS_gsmnuPULayerName() { m_popUpMenuItem = 204; }

    // ---- pop-up menus ----
    // The control that holds the root.
    cadapi::ControlHost* objRoot() { return m_control; }
    void setObjRoot(cadapi::ControlHost* control) { m_control = control; }
    // Raised by gsPopupMenu: the control shows the menu (flags 2: the right
    // button chooses too) and returns when it is closed.
    std::function<void(cadapi::HostMenu*, short)> gsRequestPopupMenu;
    // Shows the menu of the slot; PopUpMenuItem then holds the choice or -1.
    void gsPopupMenu(short index) override;
    // Sets the check mark of the owner form's menu item that stands for an
    // item of pop-up menu index: 0, or -1 without an owner form or menu.
    short gfPopUpMenuChecked(short index, short item, short check);
    // The owner form's own event members, called by name when it has them.
    void gsRaiseFormLoad();
    void gsRaiseFormInitialize();
    void gsRaiseFormTerminate();
    void gsRaiseFormQueryUnload(short& Cancel, short& UnloadMode);
    void gsRaiseFormUnload(short& Cancel);
    void gsRaiseFormKeyDown(short& KeyCode, short& Shift);
    void gsRaiseFormKeyUp(short& KeyCode, short& Shift);

    // ---- figure requests ----
    void gsRequestFigureAll(short intClass) override;
    void gsRequestFigureMark(short intClass) override;
    void gsRequestFigureMarkWhile(short intClass, const std::function<bool()>& more) override;
    void gsRequestFigureNoMark(short intClass) override;
    void gsRequestFigureSameKey(short intClass, const std::string& strKey) override;
    void gsRequestFigureNoSameKey(short intClass, const std::string& strKey) override;
    void gsRequestLayerInfo(short intClass, long lngLayer) override;
    void gsRequestCoordinateAll(short intClass) override;
    void gsRequestCoordinateLayer(short intClass, long lngLayer) override;
    void gsRequestCoordinateNoLayer(short intClass, long lngLayer) override;
    void gsRequestRangeAll(short intClass) override;
    void gsRequestRangeLayer(short intClass, long lngLayer) override;
    void gsRequestRangeMark(short intClass) override;
    void gsRequestRangeNoMark(short intClass) override;
    void gsRequestNumberAll(short intClass) override;
    void gsRequestNumberMark(short intClass) override;
    void gsRequestNumberNoMark(short intClass) override;
    void gsRequestCharacterMark(short intClass) override;
    void gsRequestCharacterNoMark(short intClass) override;

    // ---- busy state and progress ----
    void gsDuringProcess() override;
    void gsProcessEnd() override;
    void gsProcessEndWithMes() override { gsProcessEnd(); }
    void gsProcessReset() override;
    void gsDuringProcessWithMes(const std::string& strMes) override;
    void gsDuringProcessWithMesAndBar(const std::string& strMes, long lngMax) override;
    void gsDuringProcessWithMesAndBarAuto(const std::string& strMes, long intType) override;
    void gsDuringProcessChangeMes(const std::string& strMes) override;
    void gsDuringProcessChangeBar(long lngValue) override;
    void gsDuringProcessChangeMesAndBar(const std::string& strMes, long lngValue) override;
    void gsCheckProgressForFigureCount(long& lngCount) override;
    void gsCheckProgressForFileLoad(long bytePosition);
    bool mfCheckProgressBar(bool statusOnly) const;
    // Centres the form on the mouse cursor, kept on the screen.
    void gsMoveWindowToCursor(cadapi::FormHost& form) override;
    long processCount() const override { return m_processCount; }
    void gsSystemCheck() override;

    // ---- store events ----
    void PaintMarker(const cadstore::FigurePos&, const cadstore::PointBlock&, const cadstore::LineAttr&, bool&) override;
    void PaintLine(const cadstore::FigurePos&, const cadstore::PointBlock& s, const cadstore::PointBlock& e, const cadstore::LineAttr&, bool&) override;
    void PaintPolyLine(const cadstore::FigurePos&, const cadstore::PointList&, const cadstore::LineAttr&, bool&) override;
    void PaintTriangle(const cadstore::FigurePos&, const cadstore::PointBlock& a, const cadstore::PointBlock& b, const cadstore::PointBlock& c, const cadstore::LineAttr&, bool&) override;
    void PaintRect(const cadstore::FigurePos&, const cadstore::PointBlock& a, const cadstore::PointBlock& b, const cadstore::PointBlock& c, const cadstore::PointBlock& d, const cadstore::LineAttr&, bool&) override;
    void PaintPolygon(const cadstore::FigurePos&, const cadstore::PointList&, const cadstore::LineAttr&, bool&) override;
    void PaintCircle(const cadstore::FigurePos&, const cadstore::PointBlock& c, const cadstore::PointBlock& l, const cadstore::PointBlock& s, const cadstore::LineAttr&, bool&) override;
    void PaintArc(const cadstore::FigurePos&, const cadstore::PointBlock& c, const cadstore::PointBlock& l, const cadstore::PointBlock& s, const cadstore::AnglePoint&, const cadstore::LineAttr&, bool&) override;
    void PaintShutArc(const cadstore::FigurePos&, const cadstore::PointBlock& c, const cadstore::PointBlock& l, const cadstore::PointBlock& s, const cadstore::AnglePoint&, const cadstore::LineAttr&, bool&) override;
    void PaintEllipse(const cadstore::FigurePos&, const cadstore::PointBlock& c, const cadstore::PointBlock& l, const cadstore::PointBlock& s, const cadstore::LineAttr&, bool&) override;
    void PaintEllipseArc(const cadstore::FigurePos&, const cadstore::PointBlock& c, const cadstore::PointBlock& l, const cadstore::PointBlock& s, const cadstore::AnglePoint&, const cadstore::LineAttr&, bool&) override;
    void PaintShutEllipseArc(const cadstore::FigurePos&, const cadstore::PointBlock& c, const cadstore::PointBlock& l, const cadstore::PointBlock& s, const cadstore::AnglePoint&, const cadstore::LineAttr&, bool&) override;
    void PaintText(const cadstore::FigurePos&, const std::string& text, const cadstore::PointBlock& a, const cadstore::PointBlock& b, const cadstore::PointBlock& c, const cadstore::PointBlock& d, const cadstore::FontAttr&, bool&) override;
    void PaintDimension(const cadstore::FigurePos&, const cadstore::PointBlock& s, const cadstore::PointBlock& e, const cadstore::PointBlock& a, const cadstore::PointBlock& p, const cadstore::LineAttr&, bool&) override;
    void PaintDrawer(const cadstore::FigurePos&, const cadstore::PointBlock& ss, const cadstore::PointBlock& se, const cadstore::PointBlock& es, const cadstore::PointBlock& ee, const cadstore::PointBlock& a, const cadstore::PointBlock& p, const cadstore::LineAttr&, bool&) override;
    void PaintPictureFile(const cadstore::FigurePos&, const std::string& filePath, const cadstore::PointBlock& a, const cadstore::PointBlock& b, const cadstore::PointBlock& c, const cadstore::PointBlock& d, bool&) override;
    void PaintDBData(const cadstore::FigurePos&, const cadstore::RefTexts&, const cadstore::PointBlock& a, const cadstore::PointBlock& b, const cadstore::PointBlock& c, const cadstore::PointBlock& d, const cadstore::LineAttr&, const cadstore::FontAttr&, bool&) override;
    void FigLineTypeOut(const cadstore::FigurePos&, short FID, const cadstore::LineTypePoints&, bool&) override;
    void FigCircleTypeOut(const cadstore::FigurePos&, short FID, const cadstore::CircleTypePoint& c, const cadstore::CircleTypePoint& r, const cadstore::CircleTypePoint& s, double Sangle, double Eangle, short NIDg, long NumAddg, bool&) override;
    void FigureRangeOut(const cadstore::FigurePos&, short FID, const cadstore::FigureRange&, bool&) override;
    void MarkFigureRangeOut(const cadstore::FigurePos&, short FID, const cadstore::FigureRange&, bool&) override;
    void NoMarkFigureRangeOut(const cadstore::FigurePos&, short FID, const cadstore::FigureRange&, bool&) override;
    void NumberDataOut(long LayerNo, long LevelNo, long PlaceNo, long NumAdd, short NID, const std::string& Key, short Mark, double x, double Y, double Z, bool&) override;
    void CharacterDataOut(long LayerNo, long LevelNo, long PlaceNo, long ChaAdd, const std::string& Key, short Mark, const std::string& text, bool&) override;
    void LayerInfoOut(long LayAdd, long LayerNo, long LevelNo, long PlaceNo, const std::string& Key, const std::string& Name, bool&) override;
    void OutPutAllFigureComplet() override;
    void OutPutMarkFigureComplet() override;
    void OutPutNoMarkFigureComplet() override;
    void OutPutSameFigureKeyComplet() override;
    void OutPutNotSameFigureKeyComplet() override;
    void SearchFigureAllComplet() override;
    void SearchFigureLayerComplet(long LayerNo) override;
    void SearchFigureRangeAllComplet() override;
    void SearchFigureRangeLayerComplet(long LayerNo) override;
    void SearchMarkFigureRangeComplet() override;
    void SearchNoMarkFigureRangeComplet() override;
    void SearchAllNumberComplet() override;
    void SearchMarkNumberComplet() override;
    void SearchNoMarkNumberComplet() override;
    void SearchMarkCharComplet() override;
    void SearchNoMarkCharComplet() override;

private:
    struct LayerRecord
    {
        short make = 0, disp = 0, search = 0;
        std::string name;
    };
    LayerRecord& layer(short index);
    const LayerRecord& layer(short index) const;

    void createSlots();
    void attachStore();
    cadstore::CallbackReceiver* receiver();
    // The receiver when the figure's layer is shown, else nullptr.
    cadstore::CallbackReceiver* shownReceiver(long figAdd);
    template <class Walk> void request(short intClass, Walk&& walk);
    long fillOf(long figAdd);
    void scrollChanged(cadapi::ScrollBarHost* bar);
    void fontDefaults(cadstore::CallbackReceiver* r, bool& flag, const cadstore::FigurePos& pos, short mark,
                      long lineColor);
    void busyOff();
    // The status-bar route of a message; true when the message went there.
    bool statusRoute(const std::string& strMes, bool withBar, long lngMax);

    // The store's and the output side's message boxes, shown through the
    // control's modal services.
    class Messages : public cadstore::MessageSink
    {
    public:
        explicit Messages(clsCadMain& root) : m_root(root) {}
        void showMessage(const std::string& text, const std::string& title, int icon) override
        {
            m_root.ui().MsgBox(text, icon, title);
        }

    private:
        clsCadMain& m_root;
    };

    Messages m_messages{*this};

    class PrintJobPage : public cadapi::PrinterPage
    {
    public:
        double pageWidthTwips() const override;
        double pageHeightTwips() const override;
    };
    PrintJobPage m_printJobPage;
    SlotMaker m_maker;
    std::unique_ptr<cadstore::clsDataBase> m_db;
    std::array<std::unique_ptr<cadapi::EngineObject>, 17> m_slots;
    // Each slot object as a receiver of the store's callbacks, found once
    // when the slots are made: the routing asks for it at every figure and
    // every point of a walk.
    std::array<cadstore::CallbackReceiver*, 17> m_receivers{};
    cadapi::Display* m_display = nullptr;
    cadapi::Input* m_input = nullptr;
    cadapi::OutputDispatcher* m_output = nullptr;
    cadapi::Convert* m_convert = nullptr;
    cadapi::FigurePainter* m_outputFigure = nullptr;
    cadapi::Atribute* m_atribute = nullptr;

    cadapi::PictureBoxHost* m_pictureBox = nullptr;
    cadapi::FormHost* m_ownerForm = nullptr;
    cadapi::ScrollBarHost* m_vScroll = nullptr;
    cadapi::ScrollBarHost* m_hScroll = nullptr;
    cadapi::StatusBarHost* m_statusBar = nullptr;
    cadapi::ProgressBarHost* m_progressBar = nullptr;
    cadapi::TimerHost* m_timer = nullptr;
    cadapi::PrinterPage* m_printer = nullptr;
    cadapi::UiServices* m_ui = nullptr;
    cadapi::ControlHost* m_control = nullptr;
    std::array<cadapi::HostMenu*, 8> m_popUpMenus{};

    short m_cadType = 0;
    bool m_editEnable = false, m_dispEnable = false;
    bool m_saveCheck = false, m_saveDone = false, m_compulsionSave = false;
    short m_dragOpenType = 0;
    std::string m_appName, m_iniFilePath;
    bool m_busyProgress = false;
    short m_outPutMode = 1;
    short m_callBackClass = -1;
    cadstore::CallbackReceiver* m_callbackObject = nullptr;
    short m_inputMode = -1;
    short m_resumeMode = -1;
    std::array<short, 7> m_subMode{};
    short m_popUpMenuItem = -1;
    long m_drawingLeft = 0, m_drawingTop = 0;
    long m_rectLeft = 0, m_rectTop = 0, m_rectRight = 0, m_rectBottom = 0;
    std::array<LayerRecord, 17> m_layers;
    bool m_emphasisFallback = false;

    // Receiver of each walk in progress, outermost first.
    std::vector<std::pair<short, cadstore::CallbackReceiver*>> m_walks;
    long m_processCount = 0;
    long m_tick = 0;
    // The byte position a file's load last moved the bar to, and the whole
    // of the bar as its process gave it (the busy window's bar counts in
    // tens or hundreds of it).
    long m_lastLoadBar = 0, m_loadBarMax = 0;
    // When the progress bar last let the window's events run.
    std::chrono::steady_clock::time_point m_lastBarEvents{};
    dlgBusy m_busy;
    bool m_terminated = false;
};

} // namespace cadcontrol
