#pragma once

// The engine root as the engine objects see it: the sixteen engine objects,
// the host objects, the shared drawing state (input and output modes, layer
// switches, save flags), the figure requests that route the store's events to
// a receiver, and the busy state. The root is the only owner of the engine
// objects; siblings reach one another only through it.

#include "api/CadSlots.h"
#include "api/HostObjects.h"
#include "api/OutputRoot.h"

#include <string>
#include <vector>

namespace cadstore {
class clsDataBase;
class CallbackReceiver;
} // namespace cadstore

namespace cadapi {

class Convert;
class Display;
class Input;
class Atribute;
class CommandOwner;
class PrinterPage;

// Output devices of intOutPutMode.
enum OutPutMode : short { OutScreen = 1, OutPrinter = 2, OutMetafile = 3, OutPdf = 4 };

// Receivers of the figure requests.
enum CallBackClass : short {
    CbOutputFigure = 1, CbSelectFigure = 2, CbEditFigure = 3, CbDisplay = 4, CbInput = 5,
    CbAtribute = 6, CbFile = 7, CbTool = 8, CbObject = 10000
};

// The output side's view of the root (OutputRoot) is part of it.
class CadRoot : public OutputRoot
{
public:

    // Engine objects (nullptr while a slot is empty).
    virtual cadstore::clsDataBase* clsDataBase() = 0;
    virtual Display* clsDisplay() = 0;
    virtual Input* clsInput() = 0;
    virtual OutputDispatcher* clsOutput() = 0;
    virtual Convert* clsConvert() = 0;
    virtual FigurePainter* clsOutputFigure() = 0;
    virtual Atribute* clsAtribute() = 0;
    // The command-group owners of the other slots (File, Make, Select, Edit,
    // Parts, Tool, KeyComand, DBRefrence).
    virtual CommandOwner* commandOwner(CadSlot slot) = 0;

    // Host objects. The picture box as the control shows it; its drawing
    // surface is OutputRoot::PictureBox().
    virtual PictureBoxHost* pictureBoxHost() = 0;
    virtual FormHost* OwnerForm() = 0;
    virtual ScrollBarHost* objVScrollBar() = 0;
    virtual ScrollBarHost* objHScrollBar() = 0;
    virtual StatusBarHost* objStatusBar() = 0;
    virtual ProgressBarHost* objProgressBar() = 0;
    virtual TimerHost* objTimer() = 0;
    virtual PrinterPage* objPrinter() = 0;
    virtual UiServices& ui() = 0;

    // Shared state.
    virtual short intCallBackClass() const = 0;
    virtual void setIntCallBackClass(short v) = 0;
    virtual void setSetCallBackClass(cadstore::CallbackReceiver* receiver) = 0;
    virtual short intInputmode() const = 0;
    virtual void setIntInputmode(short v) = 0;
    virtual short intSubMode(short index) const = 0;
    virtual void setIntSubMode(short index, short value) = 0;
    virtual short intCurSubMode() const = 0;
    virtual void setIntCurSubMode(short value) = 0;
    virtual short intLayerMake(short index) const = 0;
    virtual void setIntLayerMake(short index, short value) = 0;
    virtual short intLayerDisp(short index) const = 0;
    virtual void setIntLayerDisp(short index, short value) = 0;
    virtual short intLayerSearch(short index) const = 0;
    virtual void setIntLayerSearch(short index, short value) = 0;
    virtual std::string strLayerName(short index) const = 0;
    virtual void setStrLayerName(short index, const std::string& name) = 0;
    virtual short CadType() const = 0;
    virtual bool EditEnable() const = 0;
    virtual bool DispEnable() const = 0;
    virtual bool SaveCheck() const = 0;
    virtual void setSaveCheck(bool v) = 0;
    virtual bool SaveDone() const = 0;
    virtual void setSaveDone(bool v) = 0;
    virtual bool EmphasisFlag() const = 0;
    virtual void setEmphasisFlag(bool v) = 0;
    virtual long EmphasisColor() const = 0;
    virtual void setEmphasisColor(long v) = 0;
    virtual short PopUpMenuItem() const = 0;
    // A pop-up menu item of the control chose this answer.
    virtual void setPopUpMenuItem(short item) = 0;
    virtual std::string AppName() const = 0;

    // Input modes: a negative sub mode asks for one input only.
    virtual void gsInputMode(short intMainMode, short& intSubMode) = 0;
    virtual void gsContinuInputMode(short intMainMode, short intSubMode) = 0;
    virtual void gsSingleInputMode(short intMainMode, short intSubMode) = 0;
    virtual void gsCheckContimuMode() = 0;

    // Figure requests: each sets intCallBackClass to the receiver and returns
    // when every per-item and the completion callback has been delivered
    // (the figure requests of the painter are OutputRoot's).
    virtual void gsRequestFigureNoSameKey(short intClass, const std::string& strKey) = 0;
    virtual void gsRequestLayerInfo(short intClass, long lngLayer) = 0;
    virtual void gsRequestCoordinateAll(short intClass) = 0;
    virtual void gsRequestCoordinateLayer(short intClass, long lngLayer) = 0;
    virtual void gsRequestCoordinateNoLayer(short intClass, long lngLayer) = 0;
    virtual void gsRequestRangeAll(short intClass) = 0;
    virtual void gsRequestRangeLayer(short intClass, long lngLayer) = 0;
    virtual void gsRequestRangeMark(short intClass) = 0;
    virtual void gsRequestRangeNoMark(short intClass) = 0;
    virtual void gsRequestNumberAll(short intClass) = 0;
    virtual void gsRequestNumberMark(short intClass) = 0;
    virtual void gsRequestNumberNoMark(short intClass) = 0;
    virtual void gsRequestCharacterMark(short intClass) = 0;
    virtual void gsRequestCharacterNoMark(short intClass) = 0;

    // Busy state and progress (the begin and end are OutputRoot's). Begins
    // and ends nest; the pointer, form and timer come back when the last one
    // ends.
    virtual void gsProcessReset() = 0;
    virtual void gsDuringProcessWithMes(const std::string& strMes) = 0;
    virtual void gsDuringProcessWithMesAndBar(const std::string& strMes, long lngMax) = 0;
    virtual void gsDuringProcessChangeMes(const std::string& strMes) = 0;
    virtual void gsDuringProcessChangeBar(long lngValue) = 0;
    virtual void gsDuringProcessChangeMesAndBar(const std::string& strMes, long lngValue) = 0;
    virtual long processCount() const = 0;

    // Command words: the given count and list through the router, with its
    // error report; -1 when the word failed or nothing knows it.
    virtual long gfSendCommandPlural(short intCount, std::vector<std::string>& strKey) = 0;

    virtual void gsRaiseRequestCommand(const std::string& strMes1, const std::string& strMes2) = 0;
    virtual void gsSystemCheck() = 0;
    virtual void gsSetDefaultMouse() = 0;
    virtual void gsSetSystemMouse() = 0;
    // Centres the form on the mouse cursor, kept inside the screen.
    virtual void gsMoveWindowToCursor(FormHost& form) = 0;
    // Shows pop-up menu n of the control modally; its items set
    // PopUpMenuItem (-1 when none was chosen).
    virtual void gsPopupMenu(short index) {}
};

// One busy bracket for a scope: the end runs on every path, so an error in
// the bracketed work cannot leave the host disabled.
class BusyBracket
{
public:
    explicit BusyBracket(OutputRoot* root) : m_root(root)
    {
        if (m_root)
            m_root->gsDuringProcess();
    }
    ~BusyBracket()
    {
        if (m_root) {
            try {
                m_root->gsProcessEnd();
            } catch (...) {
                // The host's own failure to re-enable cannot be reported from here.
            }
        }
    }
    BusyBracket(const BusyBracket&) = delete;
    BusyBracket& operator=(const BusyBracket&) = delete;

private:
    OutputRoot* m_root;
};

} // namespace cadapi
