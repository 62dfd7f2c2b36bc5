#pragma once

// The CAD drawing control: the drawing surface with its scroll bars, layer
// tabs, status and function bars, the pop-up menus that send command words,
// and the engine root it creates and drives. A host places it, sets it up
// property by property and sends it command words; the control reports back
// through its signals. Sizes and positions are twips; texts are QStrings
// here and UTF-8 in the engine.

#include "api/CadSlots.h"
#include "api/EngineObject.h"
#include "api/HostObjects.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMimeData;
class QProgressBar;
class QScrollBar;
class QTabBar;
class QTimer;

namespace cadcontrol {
class clsCadMain;
}
namespace gdi {
class PictureBox;
}
namespace cadfiles {
class clsFile;
}
namespace ado {
class Connection;
}

namespace qxcad {

// The engine objects of the libraries above the root (edit and file groups),
// as the control's root takes them; nullptr for the root's own slots.
std::unique_ptr<cadapi::EngineObject> makeControlObject(cadapi::CadSlot slot);

class UCQXCAD : public QWidget, private cadapi::ControlHost
{
    Q_OBJECT

public:
    explicit UCQXCAD(QWidget* parent = nullptr);
    ~UCQXCAD() override;

    // ---- the head of the interface ----
    long Height() const;
    long Width() const;
    long QXC_Left() const override { return m_left; }
    void setQXC_Left(long v) { m_left = v; }
    long QXC_Top() const override { return m_top; }
    void setQXC_Top(long v) { m_top = v; }
    void gsSubClassStart();
    void gsSubClassEnd();
    void QXC_gsTerminate();
    void QXC_gsResize();
    void QXC_gsSetSize(long lngWidth, long lngHeight);

    // ---- set-up and state ----
    bool blnResizetMask() const { return m_resizeMask; }
    void setBlnResizetMask(bool v) { m_resizeMask = v; }
    bool blnPainttMask() const { return m_paintMask; }
    void setBlnPainttMask(bool v) { m_paintMask = v; }
    QString QXC_AppName() const;
    void setQXC_AppName(const QString& v);
    QString QXC_IniFilePath() const;
    void setQXC_IniFilePath(const QString& v);
    short QXC_CadType() const;
    void setQXC_CadType(short v);
    // The drawing surface's image, the one the engine draws into (a null
    // image before the surface exists), and the same as the picture shown.
    QImage QXC_Image();
    QPixmap QXC_Picture();
    // The picture box the engine draws on.
    gdi::PictureBox* QXC_PictureBox();
    // The program's current printer by its device name ("" when there is
    // none); its settings are the program printer's (gdi).
    QString QXC_Printer() const;
    bool QXC_AutoRedraw() const;
    void setQXC_AutoRedraw(bool v);
    bool QXC_EditEnable() const { return m_editEnable; }
    void setQXC_EditEnable(bool v);
    bool QXC_DispEnable() const { return m_dispEnable; }
    void setQXC_DispEnable(bool v);
    bool QXC_PopupEnable() const { return m_popupEnable; }
    void setQXC_PopupEnable(bool v);
    long FigureCount() const;
    bool QXC_BusyProgress() const;
    void setQXC_BusyProgress(bool v);
    bool QXC_LayerTab() const { return m_layerTab; }
    void setQXC_LayerTab(bool v);
    bool QXC_ScrollBar() const { return m_scrollBar; }
    void setQXC_ScrollBar(bool v);
    bool QXC_FunctionBar() const { return m_functionBar; }
    void setQXC_FunctionBar(bool v);
    bool QXC_StatusBar() const { return m_statusBar; }
    void setQXC_StatusBar(bool v);
    QString QXC_StartFileName() const { return m_startFileName; }
    void setQXC_StartFileName(const QString& v) { m_startFileName = v; }
    short QXC_DragOpenType() const;
    void setQXC_DragOpenType(short v);
    bool QXC_CompulsionSave() const;
    void setQXC_CompulsionSave(bool v);
    bool QXC_SaveCheck() const;
    long QXC_DraftingBordColor() const;
    void setQXC_DraftingBordColor(long v);
    long QXC_PaperColor() const;
    void setQXC_PaperColor(long v);
    bool QXC_gridPlot() const;
    void setQXC_gridPlot(bool v);
    bool QXC_PaperFrame() const;
    void setQXC_PaperFrame(bool v);
    long QXC_EmphasisColor() const;
    void setQXC_EmphasisColor(long v);
    double QXC_ZoomAllXRate() const;
    void setQXC_ZoomAllXRate(double v);
    double QXC_ZoomAllYRate() const;
    void setQXC_ZoomAllYRate(double v);
    short QXC_Snap() const;
    void setQXC_Snap(short v);
    short QXC_ScaleRate() const;
    void setQXC_ScaleRate(short v);

    // ---- methods ----
    // The owner form: dialogs of commands are owned by it.
    void QXC_gsSetOwnerForm(QWidget* aForm);
    // Command entry: at most 17 words reach the engine. The answer is the
    // word's result, -1 when it failed (reported once) or nothing knows it.
    long QXC_gfSendCommand(const QStringList& words);
    // The same, with the words as the engine leaves them: a word that
    // answers a text ("FormatGetFontName") puts it in the second place.
    long QXC_gfSendCommandWithText(QStringList& words);
    // Sixteen fixed words; the count runs to the last non-empty one.
    long QXC_gfSendCommandFixedArgument(const std::array<QString, 16>& strKey);
    // The reference databases' connections the host keeps open (each may be
    // empty: that file is then opened for each read), and the lookup tables
    // of summary sheets; handed to the database-reference object unchanged.
    void QXC_gsDBSetConnection(std::shared_ptr<ado::Connection> AdoCnMD, std::shared_ptr<ado::Connection> AdoCnDD,
                               std::shared_ptr<ado::Connection> AdoCnUD);
    long QXC_gfSetManeConvTable(long lngManeConvCount, const std::vector<std::int32_t>& lngManeConvTable);
    long QXC_gfSetTotalTable(long lngTotalCount, const std::vector<std::int32_t>& lngManeTable,
                             const std::vector<std::int32_t>& lngItemTable);
    static int fixedArgumentCount(const std::array<QString, 16>& strKey);
    QString QXC_gfGetCommandName(const QString& strKey);
    void QXC_gsCLS();
    void QXC_gsPaint();
    void QXC_gsAllPaint();
    void QXC_gsEmphasisPaint(const QString& strKey);
    void QXC_gsZoomUpPaint();
    void QXC_gsZoomDownPaint();
    void QXC_gsZoomPanLeftPaint();
    void QXC_gsZoomPanRightPaint();
    void QXC_gsZoomPanUpPaint();
    void QXC_gsZoomPanDownPaint();
    void QXC_gsInitializeLinKeyTable();
    void QXC_gsAddLinKeyTable(const QString& strName, bool blnLink);
    void QXC_gsSetLinKeyTable();

    // ---- drawing files ----
    // At close, after Yes to the save question: true saves under the
    // current name, false asks for a name.
    bool QXC_NonOverWriteCheck() const;
    void setQXC_NonOverWriteCheck(bool v);
    // A new, empty drawing (after the question whether to save a changed one).
    void QXC_gsInitialize();
    // Opens a drawing (QXC or DXF by its extension); before the control is
    // first shown the drawing is loaded and shown at the first show.
    void QXC_gsQXCOpen(const QString& strFilePath);
    void QXC_gsQXCReadAndView(const QString& strFilePath) { QXC_gsQXCOpen(strFilePath); }
    void QXC_gsDXFOpen(const QString& strFilePath) { QXC_gsQXCOpen(strFilePath); }
    void QXC_gsDXFReadAndView(const QString& strFilePath) { QXC_gsQXCOpen(strFilePath); }
    // Saves without the overwrite question; the format follows the
    // extension. Always an empty value.
    QVariant QXC_gfQXCSave(const QString& strFilePath);
    void QXC_gfDXFSave(const QString& strFilePath) { QXC_gfQXCSave(strFilePath); }
    cadfiles::clsFile* fileObject() const;

    // The engine root; nullptr after QXC_gsTerminate.
    cadcontrol::clsCadMain* engine() const { return m_root.get(); }

signals:
    void QXCgsLostFocus();
    void QXCgsValidate(bool& Cancel);
    void QXCgsDblClick();
    void QXCgsPaint();
    void QXCgsResize();
    void QXCgsKeyDown(short& KeyCode, short& Shift);
    void QXCgsKeyPress(short& KeyAscii);
    void QXCgsKeyUp(short& KeyCode, short& Shift);
    void QXCgsMouseDown(short Button, short Shift, float x, float Y);
    void QXCgsMouseMove(short Button, short Shift, float x, float Y);
    void QXCgsMouseUp(short Button, short Shift, float x, float Y);
    void QXCgsOLECompleteDrag(long& Effect);
    void QXCgsOLEDragDrop(const QMimeData* Data, long Effect, short Button, short Shift, float x, float Y);
    void QXCgsOLEDragOver(const QMimeData* Data, long Effect, short Button, short Shift, float x, float Y,
                          short State);
    void QXCgsOLEGiveFeedback(long& Effect, bool& DefaultCursors);
    void QXCgsOLESetData(const QMimeData* Data, short DataFormat);
    void QXCgsOLEStartDrag(const QMimeData* Data, long& AllowedEffects);
    void QXCgsMessage(const QString& Message);
    void QXCgRequestCommand(const QString& strMessage1, const QString& strMessage2);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Hosts;
    friend class Hosts;

    cadcontrol::clsCadMain& root() const;
    void buildChildren();
    void buildMenus();
    void msCreateCadMain();
    void msTerminateCadMain();
    void msResizeControl();
    void msArrangeControls();
    void msRefreshLayerTab();
    void msSetPopupMenuChecks();
    void msStatusPanelClick(const QString& key);
    void msModePanelClick();
    void msFunctionPanelClick(int panel);
    void msLayerTabRightClick(int x);
    bool mfCheckDrawingLayer(int layer);
    void onRequestCommand(const std::string& mes1, const std::string& mes2);
    void showPopup(QMenu* menu);
    void paintLayerTabs();
    void menuWord(const QString& word);
    // Runs a member's work; an error is reported once, as the router does.
    void guarded(const std::function<void()>& work);

    std::unique_ptr<Hosts> m_hosts;
    std::unique_ptr<cadcontrol::clsCadMain> m_root;

    // The paint and font attributes a sketch editor's show turns off, as they
    // were before: they go back before the attributes are stored, unless the
    // user changed them, so the editor's own setting never becomes the user's.
    struct TurnedOff
    {
        long paintBackColor = 0, paintForeColor = 0;
        short paintStyle = 0, fontItalic = 0, fontStrikethru = 0, fontUnderLine = 0;
    };
    std::optional<TurnedOff> m_turnedOff;
    void msTurnOffForSketch();
    void msPutBackTurnedOff();

    int m_wheelDelta = 0; // wheel turn not yet a whole notch
    QWidget* m_picBase = nullptr;
    QScrollBar* m_vScroll = nullptr;
    QScrollBar* m_hScroll = nullptr;
    QTabBar* m_tabLayer = nullptr;
    QFrame* m_sbStatusBar = nullptr;
    QFrame* m_sbFunction = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QTimer* m_timer = nullptr;
    QMenu* m_mnuPUMouse = nullptr;
    QMenu* m_mnuPUMake = nullptr;
    QMenu* m_mnuPUPoly = nullptr;
    QMenu* m_mnuPULayerTab = nullptr;
    // The pop-up items with a key (select all, cut, copy, paste).
    std::vector<QAction*> m_shortcutItems;

    bool m_resizeMask = true;
    bool m_paintMask = false;
    bool m_layerTab = false, m_scrollBar = false, m_functionBar = false, m_statusBar = false;
    bool m_editEnable = false, m_dispEnable = false, m_popupEnable = false;
    bool m_shown = false, m_loadedBeforeShow = false;
    // The start file's fit to all figures is made again at every new size
    // until the user zooms, scrolls, clicks, types or opens another file;
    // a start file stored on its paper shows its whole paper so instead.
    bool m_fitFollowsSize = false;
    bool m_startOnItsPaper = false;
    QString m_startFileName;
    long m_left = 0, m_top = 0;
    std::array<long, 17> m_tabBack{}, m_tabFore{};
};

} // namespace qxcad
