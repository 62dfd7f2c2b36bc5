/*
 * Joins the drawing engine clsCadMain to Qt widgets. Events of the child widgets arrive in
 * eventFilter, are turned into the engine's units and key codes and passed to its SCS_ calls; the
 * engine draws into the image of m_hosts->picture, which the paint event copies to m_picBase.
 * Requests of the engine come back through onRequestCommand and showPopup. msCreateCadMain gives
 * the engine plain pointers into m_hosts and msTerminateCadMain takes them back, so the hosts must
 * live longer than the engine. m_resizeMask holds off a second layout, and m_fitFollowsSize keeps
 * the view fitted to the control until the user takes it over.
 */
#include "widget/UCQXCAD.h"

#include "widget/UCQXCADHosts.h"
#include "widget/frmAbout.h"

#include "api/Convert.h"
#include "api/Display.h"
#include "api/FigurePainter.h"
#include "api/Input.h"
#include "control/clsCadMain.h"
#include "control/MOD_CadMain.h"
#include "control/clsStatus.h"
#include "control/mod_LinkKey.h"
#include "dbref/DbRefSlots.h"
#include "dbref/clsDBRefrence.h"
#include "edit/EditSlots.h"
#include "files/OpeningStages.h"
#include "files/clsFile.h"
#include "forms/DbRefFormsQt.h"
#include "forms/EditFormsQt.h"
#include "forms/EditGuard.h"
#include "forms/ToolFormsQt.h"
#include "widget/FrmKey.h"
#include "forms/ModalRunner.h"
#include "forms/MsgBox.h"
#include "gdi/PictureBox.h"
#include "gdi/Printers.h"
#include "store/clsDataBase.h"
#include "vb/Error.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qxcad {

// ---- creation and teardown ----

UCQXCAD::UCQXCAD(QWidget* parent) : QWidget(parent)
{
    setObjectName("UCQXCAD");
    // The engine is made last, because msCreateCadMain hands it the hosts and looks up the menus
    // by name. A resize before that does no harm: msResizeControl returns while there is no
    // engine.
    buildChildren();
    m_hosts = std::make_unique<Hosts>(*this);
    buildMenus();
    mod_System::gsInitializeSystemMetrics();
    cadcontrol::mod_LinkKey::gsClearLinKeyTable();
    msCreateCadMain();
}

UCQXCAD::~UCQXCAD()
{
    // Done in the destructor's body, while m_hosts and the child widgets still exist; the engine
    // holds pointers to them until this call clears them.
    msTerminateCadMain();
}

void UCQXCAD::buildChildren()
{
    m_picBase = new QWidget(this);
    m_picBase->setObjectName("picBase");
    m_picBase->setAcceptDrops(true);
    m_picBase->setMouseTracking(true);
    m_picBase->setFocusPolicy(Qt::StrongFocus);
    // The paint handler in eventFilter copies the finished image over the surface, so Qt need not
    // clear the background first.
    m_picBase->setAttribute(Qt::WA_OpaquePaintEvent);
    m_picBase->installEventFilter(this);
    // The control's keyboard is its drawing surface's.
    setFocusProxy(m_picBase);

    m_vScroll = new QScrollBar(Qt::Vertical, this);
    m_vScroll->setObjectName("VScroll");
    m_vScroll->setProperty("Tag", QString());
    // The thickness is set once here, even though the bar is hidden: msArrangeControls reads it
    // back from the widget when it divides the space.
    m_vScroll->resize(px(kScrollThickness), m_vScroll->height());
    m_vScroll->hide();
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_hScroll->setObjectName("HScroll");
    m_hScroll->setProperty("Tag", QString());
    m_hScroll->resize(m_hScroll->width(), px(kScrollThickness));
    m_hScroll->hide();
    // actionTriggered comes from the user's handling of a bar, not from setValue. A value set by
    // code therefore scrolls through valueChanged below without ending the automatic fit.
    for (QScrollBar* bar : {m_vScroll, m_hScroll})
        connect(bar, &QScrollBar::actionTriggered, this, [this] { m_fitFollowsSize = false; });
    connect(m_vScroll, &QScrollBar::valueChanged, this, [this] {
        if (m_root)
            m_root->SCS_VScrollChange();
    });
    connect(m_hScroll, &QScrollBar::valueChanged, this, [this] {
        if (m_root)
            m_root->SCS_HScrollChange();
    });

    m_tabLayer = new QTabBar(this);
    m_tabLayer->setObjectName("TabLayer");
    m_tabLayer->setShape(QTabBar::RoundedSouth);
    m_tabLayer->setExpanding(false);
    m_tabLayer->setUsesScrollButtons(true);
    m_tabLayer->setDrawBase(false);
    for (int i = 1; i <= kLayers; ++i)
        m_tabLayer->addTab(QString::number(i) + "ﾚｲﾔ");
    m_tabLayer->installEventFilter(this);
    m_tabLayer->hide();
    connect(m_tabLayer, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_root || index < 0)
            return;
        // A change made by the refresh itself is no click.
        if (m_tabLayer->property("refreshing").toBool())
            return;
        // Tabs count from 0 and layers from 1, so tab 0 is layer 1. The test above also drops the
        // index -1 that a tab bar gives when it has no current tab.
        m_root->SCS_gsLayerTabClick(short(index + 1));
        if (!m_resizeMask) {
            msRefreshLayerTab();
            m_root->SCS_gsPaint();
        }
    });

    auto bar = [this](const char* name, long height) {
        auto* frame = new QFrame(this);
        frame->setObjectName(name);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->resize(frame->width(), px(height));
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(1, 1, 1, 1);
        row->setSpacing(2);
        return frame;
    };
    // In a bar with a layout, equal minimum and maximum widths fix the label's width; in a bar
    // without one, the label is left unplaced. Each label gets the event filter, which turns a
    // press on it into a panel click.
    auto panel = [this](QFrame* frame, const QString& name, long widthTwips) {
        auto* label = new QLabel(frame);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->installEventFilter(this);
        if (QLayout* row = frame->layout()) {
            label->setMinimumWidth(px(widthTwips));
            label->setMaximumWidth(px(widthTwips));
            row->addWidget(label);
        }
        return label;
    };

    // The status panels are placed by their texts (fitStatusPanels), not
    // by a row layout of fixed widths.
    m_sbStatusBar = bar("sbStatusBar", kStatusHeight);
    delete m_sbStatusBar->layout();
    // The layout is already deleted, so the helper skips the width and the 0 given here has no
    // effect.
    for (const char* key : cadcontrol::clsStatus::kPanelKeys)
        panel(m_sbStatusBar, key, 0);
    m_sbStatusBar->hide();
    // A panel's new text asks for the panels' fit (LayoutRequest) when the
    // events next run: the progress of a long read sets it thousands of
    // times, and measuring every text at each made the read three times as
    // long.
    m_sbStatusBar->installEventFilter(this);

    m_sbFunction = bar("sbFunction", kFunctionHeight);
    for (int n = 1; n <= 14; ++n) {
        // Panels 5 and 10 are narrow separators showing a bar, and msFunctionPanelClick ignores
        // them. The other twelve take commands.
        QLabel* p = panel(m_sbFunction, QString("Panel(%1)").arg(n), n == 5 || n == 10 ? 85 : 675);
        if (n == 5 || n == 10)
            p->setText("|");
    }
    static_cast<QHBoxLayout*>(m_sbFunction->layout())->addStretch();
    m_sbFunction->hide();

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName("ProgressBar");
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName("Timer");
    // The timer is set up but not started here; setQXC_EditEnable starts and stops it.
    m_timer->setInterval(100);
    m_timer->setProperty("Tag", QString());
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_root)
            m_root->SCS_gsTimer();
    });
}

// One figure-key window for the process, kept once opened (and gone with
// the editor it was opened from).
static QPointer<FrmKey>& keyWindow()
{
    // The QPointer turns null when Qt deletes the window, so the next request builds a new one
    // instead of using a dead pointer.
    static QPointer<FrmKey> window;
    return window;
}

// Gives each panel a width from its design width and the width its present text needs, then sets
// the panels side by side. It works in pixels, and the sharing out itself is done by
// clsStatus::fitPanelWidths.
void fitStatusPanels(QWidget* bar)
{
    constexpr int kMargin = 1, kSpacing = 2;
    const auto& keys = cadcontrol::clsStatus::kPanelKeys;
    std::vector<QLabel*> labels;
    std::vector<int> design, needed;
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        QLabel* label = bar->findChild<QLabel*>(QString::fromLatin1(keys[i]), Qt::FindDirectChildrenOnly);
        // The three vectors must stay in step with the key table. If one label is missing, nothing
        // is moved.
        if (!label)
            return;
        labels.push_back(label);
        design.push_back(px(cadcontrol::clsStatus::kPanelWidths[i]));
        needed.push_back(label->text().isEmpty() ? 0 : label->minimumSizeHint().width());
    }
    // The room left after both margins and the gaps between panels: a bar 400 pixels wide with six
    // labels has 400 - 2 - 10 = 388.
    const int room = bar->width() - 2 * kMargin - kSpacing * int(labels.size() - 1);
    const std::vector<int> widths = cadcontrol::clsStatus::fitPanelWidths(room, design, needed);
    // In a bar too narrow for every text, a panel that would run past its
    // edge is not shown rather than shown cut.
    int x = kMargin;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The first panel starts at 1; with a width of 50 the next starts at 1 + 50 + 2 = 53. The
        // height is kept at 1 or more for a very low bar.
        labels[i]->setGeometry(x, kMargin, widths[i], std::max(1, bar->height() - 2 * kMargin));
        labels[i]->setVisible(x + widths[i] <= bar->width() - kMargin);
        x += widths[i] + kSpacing;
    }
}

std::unique_ptr<cadapi::EngineObject> makeControlObject(cadapi::CadSlot slot)
{
    // The makers are asked in turn, and a null answer passes the slot on to the next. The file
    // maker's answer is final, whatever it is.
    if (auto edit = cadedit::makeEditObject(slot))
        return edit;
    if (auto dbref = caddbref::makeDbRefObject(slot))
        return dbref;
    return cadfiles::makeFileObject(slot);
}

void UCQXCAD::msCreateCadMain()
{
    // The edit, reference and file objects live above the engine root: the root takes
    // them from this slot maker.
    cadeditforms::installEditForms();
    caddbrefforms::installDbRefForms();
    cadfilesforms::ToolFormsQt& tools = cadfilesforms::installToolForms();
    // These handlers keep nothing of this control: the engine to work for comes in as an argument.
    // They can therefore serve whichever control asks.
    tools.dbRefEditWindow = [](cadapi::CadRoot& root) { caddbref::dbRefForms().showEditDialog(root); };
    tools.dbRefViewWindow = [](cadapi::CadRoot& root, const std::string& folder, const std::string& file) {
        caddbref::dbRefForms().showViewDialog(root, folder, file);
    };
    tools.keyWindow = [](cadapi::CadRoot& root) {
        QPointer<FrmKey>& window = keyWindow();
        if (!window) {
            // The window is made without a parent, so its deletion is tied to the end of the
            // application. It is made on the first request and used again after that.
            window = new FrmKey;
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
        }
        // Without an owner given, gfShow takes the editor window it finds as the owner.
        window->gfShow(dynamic_cast<cadcontrol::clsCadMain*>(&root), nullptr);
    };
    m_root = std::make_unique<cadcontrol::clsCadMain>(makeControlObject);
    cadcontrol::clsCadMain& r = *m_root;
    r.setUi(&m_hosts->ui);
    r.gRequestCommand = [this](const std::string& a, const std::string& b) { onRequestCommand(a, b); };
    // The cast holds because the menus given to the engine, here and in setQXC_PopupEnable, come
    // from m_hosts->menus.
    r.gsRequestPopupMenu = [this](cadapi::HostMenu* menu, short) {
        showPopup(static_cast<Hosts::Menu*>(menu)->menu);
    };
    r.setObjRoot(this);
    r.setOwnerForm(nullptr);
    r.setPictureBox(&m_hosts->picture);
    r.setObjVScrollBar(&m_hosts->vscroll);
    r.setObjHScrollBar(&m_hosts->hscroll);
    r.setObjStatusBar(&m_hosts->status);
    r.setObjProgressBar(&m_hosts->progress);
    r.setObjTimer(&m_hosts->timer);
    // The busy view is made once and kept for a later engine. It asks for the owner form when
    // needed, so a form set afterwards by QXC_gsSetOwnerForm is found.
    if (!m_hosts->busy)
        m_hosts->busy = std::make_unique<dlgBusyView>(m_picBase, [this] { return m_hosts->owner.form; });
    r.busyWindow().setView(m_hosts->busy.get());
    auto menuHost = [this](const char* name) -> cadapi::HostMenu* {
        for (const auto& m : m_hosts->menus)
            if (m->menu->objectName() == name)
                return m.get();
        return nullptr;
    };
    // The slot numbers are those later given to gsPopupMenu: 3 for a right click on a layer tab, 4
    // for the Snap panel, 5 to 7 for the Mode panel. Slot 1 stays empty until
    // setQXC_PopupEnable(true), which is why m_popupEnable starts false.
    for (auto [slot, name] : {std::pair<short, const char*>{1, nullptr},
                              {3, "mnuPULayerTab"},
                              {2, "mnuPUPoly"},
                              {4, "mnuPUSnap"},
                              {5, "mnuPUMake"},
                              {6, "mnuPUEdit"},
                              {7, "mnuPUView"}})
        r.setObjPopUpMenu(slot, name ? menuHost(name) : nullptr);
    m_popupEnable = false;
    if (QMenu* layer = findChild<QMenu*>("mnuPULayer")) {
        layer->menuAction()->setEnabled(m_layerTab);
        layer->menuAction()->setVisible(m_layerTab);
    }
    // These setters go through root(), so m_root must already be set. Turning editing off also
    // stops the timer.
    setQXC_gridPlot(false);
    setQXC_PaperFrame(false);
    setQXC_EditEnable(false);
}

// Switches paint and font effects off for a sketch and keeps the former values for
// msPutBackTurnedOff. The caller must have checked that the engine exists.
void UCQXCAD::msTurnOffForSketch()
{
    cadapi::Atribute* a = m_root->clsAtribute();
    // Recorded on the first call only. If the control is shown again before the values are put
    // back, the attributes already hold -1 and 0, and recording those would lose the real ones.
    if (!m_turnedOff)
        m_turnedOff = TurnedOff{a->PaintBackColor(), a->PaintForeColor(), a->PaintStyle(),
                                a->FontItalic(),     a->FontStrikethru(), a->FontUnderLine()};
    a->setPaintBackColor(-1);
    a->setPaintForeColor(-1);
    a->setPaintStyle(0);
    a->setFontItalic(false);
    a->setFontStrikethru(false);
    a->setFontUnderLine(false);
}

void UCQXCAD::msPutBackTurnedOff()
{
    // Stored as they were: from the second opening the stored paint was the
    // editor's "none", and the format band hid its 後色 for it.
    if (!m_turnedOff)
        return;
    cadapi::Atribute* a = m_root->clsAtribute();
    // Copied and emptied before the tests, so the record is used once and the next sketch makes a
    // new one.
    const TurnedOff t = *m_turnedOff;
    m_turnedOff.reset();
    // The paint values go back only if all three are still switched off. If the style was changed
    // to 2 meanwhile, the colours and style stay as they are now.
    if (a->PaintBackColor() == -1 && a->PaintForeColor() == -1 && a->PaintStyle() == 0) {
        a->setPaintForeColor(t.paintForeColor);
        a->setPaintBackColor(t.paintBackColor);
        a->setPaintStyle(t.paintStyle);
    }
    // The font effects are judged apart from the paint: a font effect turned on meanwhile keeps
    // the present font settings but does not stop the paint from being put back.
    if (!a->FontItalic() && !a->FontStrikethru() && !a->FontUnderLine()) {
        a->setFontItalic(t.fontItalic != 0);
        a->setFontStrikethru(t.fontStrikethru != 0);
        a->setFontUnderLine(t.fontUnderLine != 0);
    }
}

// Ends the engine and cuts each link made by msCreateCadMain. A second call finds no engine and
// does nothing, so an explicit end followed by the destructor works.
void UCQXCAD::msTerminateCadMain()
{
    if (!m_root)
        return;
    // The attributes are put back first, while the engine that holds them still runs.
    msPutBackTurnedOff();
    // The modeless windows working for the engine end before it.
    cadfilesforms::installToolForms().closeWindowsOf(*m_root);
    // The figure-key window is one for the process, so it is ended only if it works for this
    // engine; another control's window stays open.
    if (keyWindow() && keyWindow()->root() == m_root.get())
        keyWindow()->gsTerminate();
    // The engine closes down while its hosts are still connected; the pointers are cleared after
    // that.
    m_root->gsClass_Terminate();
    m_root->setObjRoot(nullptr);
    m_root->setOwnerForm(nullptr);
    m_root->setPictureBox(nullptr);
    m_root->setObjVScrollBar(nullptr);
    m_root->setObjHScrollBar(nullptr);
    m_root->setObjStatusBar(nullptr);
    m_root->setObjProgressBar(nullptr);
    m_root->setObjTimer(nullptr);
    m_root->busyWindow().setView(nullptr);
    for (short i : {1, 3, 2, 4, 5, 6, 7})
        m_root->setObjPopUpMenu(i, nullptr);
    m_root->gRequestCommand = nullptr;
    m_root->gsRequestPopupMenu = nullptr;
    // From here root() throws error 91, while members that test m_root return quietly.
    m_root.reset();
}

void UCQXCAD::QXC_gsTerminate()
{
    msTerminateCadMain();
}

// ---- show, hide, layout ----

long UCQXCAD::Height() const { return tw(height()); }
// Width and height are told in twips, as the layout code reckons; the widgets themselves work in
// pixels.
long UCQXCAD::Width() const { return tw(width()); }

void UCQXCAD::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. The start-up work below must not run again for it.
    if (event->spontaneous())
        return;
    m_resizeMask = false;
    // Set before the start file is opened: QXC_gsQXCOpen reads it to choose between opening and
    // mere loading.
    m_shown = true;
    if (!m_root)
        return;
    if (m_root->CadType() == 1000) {
        msTurnOffForSketch();
        // A name may belong to a submenu or to a plain action, so both are looked for; a submenu
        // is hidden through its menu action.
        for (const char* name : {"mnuPUView", "mnuPUBar4", "mnuPUEditSelDetail"}) {
            if (auto* m = findChild<QMenu*>(name))
                m->menuAction()->setVisible(false);
            else if (auto* a2 = findChild<QAction*>(name))
                a2->setVisible(false);
        }
    }
    // The surface gets its size before a file is opened, because the first fit is made to that
    // size.
    msArrangeControls();
    m_root->gsInitSaveCheck();
    if (m_loadedBeforeShow) {
        // Read before the showing: the work starts in the select mode all
        // the same.
        m_root->gsStartInSelectMode();
        QXC_gsAllPaint();
    } else {
        // The start file opens first; a start without figures shows the
        // empty paper under the start file's name.
        if (!m_startFileName.isEmpty()) {
            files::markStage("drawing control shown");
            if (cadfiles::clsFile* f = fileObject()) {
                guarded([&] { f->gfFileOpen(utf8(m_startFileName)); });
                if (m_root->FigureCount() == 0)
                    f->setFileName(utf8(m_startFileName));
                // Fitted at the size the control had when it opened the
                // file; the host lays it out after: the fit follows until
                // the user takes the view.
                m_fitFollowsSize = m_root->FigureCount() > 0;
                m_startOnItsPaper = f->onItsPaper();
            }
        }
        m_root->gsSystemStart();
    }
    // Collected after the start file has been opened, so that the table holds the keys of the
    // figures now in the drawing.
    cadcontrol::mod_LinkKey::gsCollectFigureKeys(m_root.get());
    m_vScroll->setVisible(m_scrollBar);
    m_hScroll->setVisible(m_scrollBar);
    m_tabLayer->setVisible(m_layerTab);
    m_sbFunction->setVisible(m_functionBar);
    m_sbStatusBar->setVisible(m_statusBar);
    if (m_layerTab) {
        // Owner drawing is switched on before the tabs are refreshed, and the tab bar stays hidden
        // until its names and colours are set.
        gsSubClassStart();
        m_tabLayer->hide();
        msRefreshLayerTab();
        m_tabLayer->show();
    }
    emit QXCgsMessage("ActivationEnd");
    m_resizeMask = false;
    files::markStage("drawing control ready");
}

void UCQXCAD::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    if (m_shown) {
        if (m_layerTab)
            gsSubClassEnd();
        m_timer->stop();
    }
    m_shown = false;
    // A later show starts afresh unless QXC_gsQXCOpen loads another file while the control is
    // hidden.
    m_loadedBeforeShow = false;
}

void UCQXCAD::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_resizeMask)
        msResizeControl();
}

void UCQXCAD::QXC_gsResize()
{
    if (!m_resizeMask)
        msResizeControl();
}

void UCQXCAD::QXC_gsSetSize(long lngWidth, long lngHeight)
{
    // The old mask is put back rather than cleared, so a call made while layout is already held
    // off leaves it held off. The one layout wanted is then done by the direct call.
    const bool mask = m_resizeMask;
    m_resizeMask = true; // the resize event must not lay out a second time
    resize(px(lngWidth), px(lngHeight));
    m_resizeMask = mask;
    msResizeControl();
}

// Lays out the children and then chooses the picture. Figures with an unfinished automatic fit are
// zoomed to fill the control, figures in a view the user has taken over are repainted as they
// stand, and what remains goes to the whole paper.
void UCQXCAD::msResizeControl()
{
    if (!m_root)
        return;
    msArrangeControls();
    if (!m_paintMask) {
        const bool figures = m_root->FigureCount() > 0;
        if (figures && m_fitFollowsSize && !m_startOnItsPaper) {
            m_root->clsDisplay()->gsZoomAll();
            m_root->gsSystemCheck();
        } else if (figures && !m_fitFollowsSize) {
            m_root->SCS_gsPaint();
        } else {
            // An empty drawing, or a stored sketch on its whole paper.
            m_root->gfSendCommandSingle("DispZoomPaper");
        }
    }
    if (m_layerTab)
        msRefreshLayerTab();
    emit QXCgsResize();
}

// Divides the control in twips. For 9000 by 6000 with both scroll bars 255 thick and a status bar
// of 300, the drawing area is W = 9000 - 255 - 110 = 8635 and H = 6000 - 255 - 300 = 5445.
void UCQXCAD::msArrangeControls()
{
    if (!m_root)
        return;
    long W = Width();
    long H = Height();
    const long hScrollH = tw(m_hScroll->height());
    const long vScrollW = tw(m_vScroll->width());
    if (m_scrollBar) {
        H -= hScrollH;
        W -= vScrollW + 110;
    }
    if (m_statusBar)
        H -= tw(m_sbStatusBar->height());
    if (m_functionBar)
        H -= tw(m_sbFunction->height());
    // Too small for its bars: the parts are hidden and their geometry is left alone. The
    // setVisible calls at the end bring them back once there is room.
    if (H < 0 || W < 0) {
        m_tabLayer->hide();
        m_picBase->hide();
        m_vScroll->hide();
        m_hScroll->hide();
        m_sbFunction->hide();
        return;
    }
    long T = 0;
    if (m_layerTab) {
        const long tabH = tw(m_tabLayer->tabRect(0).height());
        T = tabH + 50;
        // The tabs take their strip from the bottom of the drawing area. With H = 5445 and a tab
        // height of 300, T is 350 and the tabs start at 5095, just where the surface ends.
        m_tabLayer->setGeometry(0, px(H - T), px(W), px(T));
    }
    // With tabs, H - T can be negative even though H is not, so the surface keeps at least one
    // pixel of height.
    m_picBase->setGeometry(0, 0, px(W), std::max(1, px(H - T)));
    m_hosts->picture.fitSurface();
    // The engine is told of the new size without painting; msResizeControl chooses the repaint
    // afterwards.
    m_root->SCS_gsResizeNonPaint();
    if (m_scrollBar) {
        m_hScroll->setGeometry(0, px(H), px(W), px(hScrollH));
        m_vScroll->setGeometry(px(W), 0, px(vScrollW), px(H));
    }
    // H already leaves out the bars, so adding the horizontal scroll bar's height puts this bar
    // directly below it and above the status bar.
    if (m_functionBar)
        m_sbFunction->setGeometry(0, px(H + (m_scrollBar ? hScrollH : 0)), width(), m_sbFunction->height());
    m_sbStatusBar->setGeometry(0, height() - m_sbStatusBar->height(), width(), m_sbStatusBar->height());
    fitStatusPanels(m_sbStatusBar);
    // The progress bar lies over the Paper panel, whose place is known only after fitStatusPanels
    // has run. It is a child of the control, not of the status bar, hence the bar's own y and the
    // raise.
    if (QLabel* paper = m_sbStatusBar->findChild<QLabel*>("Paper"))
        m_progressBar->setGeometry(paper->x(), m_sbStatusBar->y(), paper->width(), m_sbStatusBar->height());
    m_progressBar->raise();
    m_tabLayer->setVisible(m_layerTab);
    m_picBase->show();
    m_vScroll->setVisible(m_scrollBar);
    m_hScroll->setVisible(m_scrollBar);
    m_sbFunction->setVisible(m_functionBar);
}

// ---- layer tabs ----

void UCQXCAD::gsSubClassStart() { m_tabLayer->setProperty("ownerDrawn", true); }
// The property is what eventFilter reads on a paint event; once it is false the tab bar paints
// itself again.
void UCQXCAD::gsSubClassEnd() { m_tabLayer->setProperty("ownerDrawn", false); }

void UCQXCAD::msRefreshLayerTab()
{
    if (!m_layerTab || !m_root)
        return;
    // Both guards are needed: setCurrentIndex below emits currentChanged, which would otherwise be
    // taken for a click and come back here.
    const bool mask = m_resizeMask;
    m_resizeMask = true;
    m_tabLayer->setProperty("refreshing", true);
    for (int i = 1; i <= kLayers; ++i) {
        m_tabLayer->setTabText(i - 1, qs(m_root->strLayerName(short(i))).left(16));
        long back = vbColor(200, 200, 200);
        // The layer being drawn on becomes the current tab. Should more than one layer report a
        // value above 0, the last one ends up selected.
        if (m_root->intLayerMake(short(i)) > 0) {
            m_tabLayer->setCurrentIndex(i - 1);
            back = vbColor(255, 255, 255);
        }
        long fore = 0;
        // A layer that is not displayed is greyed whatever its search setting; the search colour
        // applies to displayed layers only.
        if (m_root->intLayerDisp(short(i)) <= 0)
            fore = vbColor(180, 180, 180);
        else if (m_root->intLayerSearch(short(i)) <= 0)
            fore = vbColor(0, 0, 255);
        // The colour tables are indexed by layer from 1, the tabs from 0. paintLayerTabs adds the
        // 1 when it reads them.
        m_tabBack[std::size_t(i)] = back;
        m_tabFore[std::size_t(i)] = fore;
        m_tabLayer->setTabTextColor(i - 1, rgb(fore));
    }
    m_tabLayer->setProperty("refreshing", false);
    m_resizeMask = mask;
    m_tabLayer->update();
}

// Each tab in its own colours; the selected tab is always white.
void UCQXCAD::paintLayerTabs()
{
    QPainter p(m_tabLayer);
    p.fillRect(m_tabLayer->rect(), palette().window());
    for (int i = 0; i < m_tabLayer->count(); ++i) {
        QRect r = m_tabLayer->tabRect(i);
        const bool selected = i == m_tabLayer->currentIndex();
        if (!selected)
            r.setTop(r.top() - 2);
        p.fillRect(r, selected ? QColor(Qt::white) : rgb(m_tabBack[std::size_t(i + 1)]));
        p.setPen(palette().mid().color());
        // drawRect draws its right and bottom lines one pixel beyond the rectangle, so it is made
        // one smaller to stay inside the tab.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(rgb(m_tabFore[std::size_t(i + 1)]));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_tabLayer->tabText(i));
    }
}

void UCQXCAD::msLayerTabRightClick(int x)
{
    if (!m_root)
        return;
    int n = 0;
    for (int i = 0; i < m_tabLayer->count(); ++i) {
        const QRect r = m_tabLayer->tabRect(i);
        // Both edges count as inside, and the first match wins. With tabs of width 50, x = 50 is
        // still layer 1 although the second tab begins there.
        if (r.left() <= x && x <= r.left() + r.width()) {
            n = i + 1;
            break;
        }
    }
    if (n == 0)
        return;
    // The marks are set before the menu opens, to show the state of the clicked layer. buildMenus
    // must have made both actions.
    findChild<QAction*>("mnuPULayerDisp")->setChecked(m_root->intLayerDisp(short(n)) != 0);
    findChild<QAction*>("mnuPULayerSearch")->setChecked(m_root->intLayerSearch(short(n)) != 0);
    m_root->gsPopupMenu(3);
    // The choice is read as soon as gsPopupMenu returns, so the menu must be closed by then. A
    // result not listed changes no layer, but the tabs and the drawing are still refreshed.
    switch (m_root->PopUpMenuItem()) {
    case 201:
        m_root->setIntLayerMake(short(n), m_root->intLayerMake(short(n)) != 0 ? 0 : 1);
        break;
    case 202:
        if (mfCheckDrawingLayer(n))
            return;
        m_root->setIntLayerDisp(short(n), m_root->intLayerDisp(short(n)) != 0 ? 0 : 1);
        break;
    case 203:
        if (mfCheckDrawingLayer(n))
            return;
        m_root->setIntLayerSearch(short(n), m_root->intLayerSearch(short(n)) != 0 ? 0 : 1);
        break;
    case 204: {
        const std::string name = forms::InputBox("レイヤ名称を入力してください", "レイヤ名称",
                                                 m_root->strLayerName(short(n)));
        // An empty answer leaves the name as it was and skips the refresh.
        if (name.empty())
            return;
        m_root->setStrLayerName(short(n), name);
        break;
    }
    default: break;
    }
    msRefreshLayerTab();
    m_root->SCS_gsPaint();
}

// True means the change is refused and the user has been told. Argument 0 of intLayerMake asks for
// the number of the layer being drawn on, while 1 and up ask for the state of one layer.
bool UCQXCAD::mfCheckDrawingLayer(int layer)
{
    if (layer != m_root->intLayerMake(0))
        return false;
    forms::MsgBox("作図レイヤは変更できません", forms::vbOKOnly);
    return true;
}

// ---- engine requests and pop-ups ----

void UCQXCAD::onRequestCommand(const std::string& mes1, const std::string& mes2)
{
    if (m_layerTab && mes1 == "RefreshLayerTab")
        msRefreshLayerTab();
    if (mes1 == "ActivationEnd")
        emit QXCgsMessage(qs(mes1));
    // Only these words are passed on to the host as requests, with their second text unchanged.
    // Other requests of the engine end here.
    static const char* const kHostWords[] = {
        "PasteBufferChanged", "UndoBufferChanged", "RefreshFormatToolBar", "SetFormatToolBarSetFrame3D",
        "SetFormatToolBarSetFrameFlat", "SetFormatToolBarSetLineColor", "SetFormatToolBarSetLineWidth",
        "SetFormatToolBarSetLineStyle", "SetFormatToolBarSetForeColor", "SetFormatToolBarSetBackColor",
        "SetFormatToolBarSetFillStyle", "SetFormatToolBarSetFontName", "SetFormatToolBarSetFontColor",
        "SetFormatToolBarSetFontBold", "SetFormatToolBarSetFontItalic", "SetFormatToolBarSetFontStrikethru",
        "SetFormatToolBarSetFontUnderLine", "SetFormatToolBarSetFontSize", "SetFormatToolBarSetDimArrowTypeS",
        "SetFormatToolBarSetDimArrowTypeE", "SetFormatToolBarSetDimDispType", "SetFormatToolBarSetDimDispAway",
        "SetFormatToolBarSetDimDispOut", "SetFormatToolBarSetDimColor"};
    for (const char* w : kHostWords)
        if (mes1 == w)
            emit QXCgRequestCommand(qs(mes1), qs(mes2));
}

void UCQXCAD::showPopup(QMenu* menu)
{
    // The marks are set just before the menu opens, because the settings may have changed by other
    // ways than the menu.
    msSetPopupMenuChecks();
    forms::popupMenu(*menu, QCursor::pos());
}

void UCQXCAD::msSetPopupMenuChecks()
{
    if (!m_root)
        return;
    auto check = [this](const char* name, bool on) {
        if (auto* a = findChild<QAction*>(name))
            a->setChecked(on);
    };
    // Sub modes 11 and 101 count as partial selection and any other as complete, so exactly one of
    // the two entries is marked.
    const short sel = m_root->intSubMode(1);
    const bool part = sel == 11 || sel == 101;
    check("mnuPUEditSelPart", part);
    check("mnuPUEditSelPerfect", !part);
    const std::pair<int, const char*> scales[] = {{1, "mnuPUScale1_1"},     {10, "mnuPUScale1_10"},
                                                  {20, "mnuPUScale1_20"},   {50, "mnuPUScale1_50"},
                                                  {100, "mnuPUScale1_100"}, {200, "mnuPUScale1_200"}};
    cadapi::Convert* convert = m_root->clsConvert();
    // A rate outside the table, such as 25, leaves the six entries unmarked.
    for (const auto& [rate, name] : scales)
        check(name, convert && convert->intScaleRate() == rate);
    const std::pair<int, const char*> snaps[] = {{0, "mnuPUSnapOff"}, {1, "mnuPUSnap1"}, {2, "mnuPUSnap2"},
                                                 {3, "mnuPUSnap3"},   {4, "mnuPUSnap4"}, {5, "mnuPUSnap5"},
                                                 {10, "mnuPUSnap10"}};
    const bool snapOn = convert && convert->Snap() != 0;
    for (const auto& [division, name] : snaps)
        check(name, snapOn ? convert->intSnapX() == division : division == 0);
}

void UCQXCAD::menuWord(const QString& word)
{
    QXC_gfSendCommand({word});
    // "ToolMoveLayer" is not among the layer words of QXC_gfSendCommandWithText, so the tabs are
    // refreshed here for it.
    if (word == "ToolSetLayer" || word == "ToolMoveLayer")
        msRefreshLayerTab();
}

// The key is the object name of the clicked label, which buildChildren took from the engine's
// panel keys. Panels not named below ignore the click.
void UCQXCAD::msStatusPanelClick(const QString& key)
{
    if (m_resizeMask || !m_root)
        return;
    if (key == "Mode") {
        msModePanelClick();
    } else if (key == "Paper") {
        if (m_root->CadType() != 1000)
            m_root->gfSendCommandSingle("ToolSetPaper");
    } else if (key == "Scale") {
        m_root->gfSendCommandSingle("ToolScaleSetFree");
    } else if (key == "Grid") {
        m_root->gfSendCommandSingle("ToolSetGridDialog");
    } else if (key == "Snap") {
        m_root->gsPopupMenu(4);
        if (auto* snap = findChild<QMenu*>("mnuPUSnap")) {
            snap->menuAction()->setEnabled(true);
            snap->menuAction()->setVisible(true);
        }
    }
}

void UCQXCAD::msModePanelClick()
{
    if (m_root->CadType() == 1000)
        return;
    // Input modes 2, 3 and 4 open the menus of slots 5, 6 and 7; mode 1 sends a command instead.
    switch (m_root->intInputmode()) {
    case 1: m_root->gfSendCommandSingle("SelectTypeDetail"); break;
    case 2: m_root->gsPopupMenu(5); break;
    case 3: m_root->gsPopupMenu(6); break;
    case 4: m_root->gsPopupMenu(7); break;
    default: break;
    }
}

void UCQXCAD::msFunctionPanelClick(int panel)
{
    if (!m_root || panel == 5 || panel == 10)
        return;
    QLabel* label = m_sbFunction->findChild<QLabel*>(QString("Panel(%1)").arg(panel));
    if (!label || !label->isEnabled())
        return;
    // Panel 1 is sent as a key press with code 112; the others send the command word kept in the
    // label's "Key" property.
    if (panel == 1) {
        short key = 112;
        m_root->SCS_gsKeyDown(key, 0);
        return;
    }
    m_root->gfSendCommandSingle(utf8(label->property("Key").toString()));
}

// ---- events of the children ----

bool UCQXCAD::eventFilter(QObject* watched, QEvent* event)
{
    // The event is answered with false, so the status bar still handles it itself after the panels
    // are fitted.
    if (watched == m_sbStatusBar && event->type() == QEvent::LayoutRequest) {
        fitStatusPanels(m_sbStatusBar);
        return false;
    }
    if (watched == m_picBase) {
        switch (event->type()) {
        // The engine never draws on the widget itself: its image is copied here. An engine call
        // therefore shows on screen only after m_picBase->update().
        case QEvent::Paint: {
            QPainter p(m_picBase);
            p.drawImage(0, 0, m_hosts->picture.surfaceBox.image());
            return true;
        }
        case QEvent::Resize:
            m_hosts->picture.fitSurface();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            if (!m_root || (!m_editEnable && !m_dispEnable))
                return false;
            auto* me = static_cast<QMouseEvent*>(event);
            // During a move button() names none, so the held buttons are taken; a press or release
            // names the one button that changed.
            const short button = event->type() == QEvent::MouseMove ? vbButton(me->buttons()) : vbButton(me->button());
            const short shift = vbShift(me->modifiers());
            const gdi::PictureBox& box = m_hosts->picture.surfaceBox;
            const float x = float(box.fromPixelsX(me->position().x()));
            const float y = float(box.fromPixelsY(me->position().y()));
            // The click's modifiers are handed over before the click, so they are already in place
            // when the engine handles it.
            if (event->type() != QEvent::MouseMove)
                if (auto* keys = dynamic_cast<cadapi::KeyComand*>(m_root->slot(cadapi::SlotKeyComand)))
                    keys->gsSetModifiersOfClick(shift & 1, shift & 2);
            if (event->type() == QEvent::MouseButtonPress) {
                // A press ends the automatic fit; a mere move of the pointer does not.
                m_fitFollowsSize = false;
                m_root->SCS_gsMouseDown(button, shift, x, y);
                // Here as in the other branches the host hears of the event after the engine has
                // dealt with it.
                emit QXCgsMouseDown(button, shift, x, y);
            } else if (event->type() == QEvent::MouseButtonRelease) {
                m_root->SCS_gsMouseUp(button, shift, x, y);
                emit QXCgsMouseUp(button, shift, x, y);
            } else {
                m_root->SCS_gsMouseMove(button, shift, x, y);
                emit QXCgsMouseMove(button, shift, x, y);
            }
            m_picBase->update();
            return true;
        }
        case QEvent::Wheel: {
            // The wheel zooms about the pointer, twice or half per notch, as
            // the zoom words do about the centre.
            auto* we = static_cast<QWheelEvent*>(event);
            if (!m_root || (!m_editEnable && !m_dispEnable))
                return false;
            m_fitFollowsSize = false;
            // Fine wheels send parts of a notch, so the rest is carried over. Three turns of 50
            // add up to 150, which gives one notch and leaves 30; the division cuts toward zero,
            // so -150 gives -1 and leaves -30.
            m_wheelDelta += we->angleDelta().y();
            const int notches = m_wheelDelta / 120;
            m_wheelDelta -= notches * 120;
            cadapi::Display* display = m_root->clsDisplay();
            cadapi::Convert* convert = m_root->clsConvert();
            if (notches != 0 && display && convert) {
                const gdi::PictureBox& box = m_hosts->picture.surfaceBox;
                const double x = box.fromPixelsX(we->position().x());
                const double y = convert->gfChangePosY(box.fromPixelsY(we->position().y()));
                // Each notch doubles or halves: 2 notches give a factor of 4, and -1 gives 0.5.
                display->gsZoomAt(std::pow(2.0, notches), x, y);
                // The zoom panel follows the wheel as it follows the words.
                m_root->gsSystemCheck();
                m_picBase->update();
            }
            we->accept();
            return true;
        }
        case QEvent::MouseButtonDblClick:
            if (m_root) {
                m_root->SCS_gsDblClick();
                emit QXCgsDblClick();
            }
            return true;
        case QEvent::DragEnter: {
            auto* de = static_cast<QDragEnterEvent*>(event);
            // Qt sends a drop only where the drag was accepted, so files and text must be accepted
            // on entry.
            if (de->mimeData()->hasUrls() || de->mimeData()->hasText())
                de->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(event);
            if (!m_root)
                return true;
            const QMimeData* data = de->mimeData();
            // A dropped file list gives its first local file; else the text.
            QString dropped;
            bool have = false;
            for (const QUrl& url : data->urls()) {
                if (url.isLocalFile()) {
                    dropped = url.toLocalFile();
                    have = true;
                    break;
                }
            }
            if (!have && data->hasText()) {
                dropped = data->text();
                have = true;
            }
            // The engine takes the drop only while editing is enabled. The host's signal below is
            // emitted in either case, with the position in the same units as the mouse signals.
            if (have && m_editEnable)
                m_root->SCS_gsOLEDragDrop(utf8(dropped));
            const gdi::PictureBox& box = m_hosts->picture.surfaceBox;
            emit QXCgsOLEDragDrop(data, long(de->dropAction()), vbButton(de->buttons()), vbShift(de->modifiers()),
                                  float(box.fromPixelsX(de->position().x())),
                                  float(box.fromPixelsY(de->position().y())));
            de->acceptProposedAction();
            m_picBase->update();
            return true;
        }
        default: break;
        }
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Keys of every child reach the engine first.
        if (m_root && (m_editEnable || m_dispEnable)) {
            auto* ke = static_cast<QKeyEvent*>(event);
            short code = vbKeyCode(ke->key(), ke->modifiers());
            // The Caps Lock state is worked out from letter keys: a capital without Shift, or a
            // small letter with Shift, means it is on. "A" typed with Shift gives true != true, so
            // it is off.
            if (code >= 65 && code <= 90 && !ke->text().isEmpty())
                m_hosts->ui.caps = ke->text().at(0).isUpper() != bool(ke->modifiers() & Qt::ShiftModifier);
            m_fitFollowsSize = false;
            // A key without a code in the engine's numbering is not sent to it.
            if (code != 0) {
                if (event->type() == QEvent::KeyPress)
                    m_root->SCS_gsKeyDown(code, vbShift(ke->modifiers()));
                else
                    m_root->SCS_gsKeyUp(code, vbShift(ke->modifiers()));
                m_picBase->update();
            }
            // The pop-up's own keys: a key the host's menus hold never comes
            // here (their shortcut takes it first), so the host's item wins.
            if (event->type() == QEvent::KeyPress && m_editEnable)
                for (QAction* item : m_shortcutItems)
                    if (item->isEnabled() && ke->keyCombination() == item->shortcut()[0]) {
                        // The engine has had the press already; true keeps it from the child
                        // widget as well. Entries of m_shortcutItems need a shortcut, since its
                        // first key is compared.
                        item->trigger();
                        m_picBase->update();
                        return true;
                    }
        }
        return false;
    }
    if (watched == m_tabLayer) {
        if (event->type() == QEvent::Paint && m_tabLayer->property("ownerDrawn").toBool()) {
            paintLayerTabs();
            return true;
        }
        // A right press is consumed here and told by its x alone. Other buttons go on to the tab
        // bar, which changes the tab itself.
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::RightButton) {
                msLayerTabRightClick(int(me->position().x()));
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && label->parent() == m_sbStatusBar) {
            msStatusPanelClick(label->objectName());
            return true;
        }
        if (label && label->parent() == m_sbFunction) {
            const QString name = label->objectName();
            // Cuts the number out of the object name: "Panel(12)" has 9 characters, so 2 are taken
            // from position 6 and give 12.
            msFunctionPanelClick(name.mid(6, name.size() - 7).toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- properties ----

// After the engine has ended every member that needs it fails with error 91.
cadcontrol::clsCadMain& UCQXCAD::root() const
{
    if (!m_root)
        throw vb::Error(91, "UCQXCAD", "オブジェクト変数または With ブロック変数が設定されていません。");
    return *m_root;
}

QString UCQXCAD::QXC_AppName() const { return qs(root().AppName()); }
void UCQXCAD::setQXC_AppName(const QString& v) { root().setAppName(utf8(v)); }
QString UCQXCAD::QXC_IniFilePath() const { return qs(root().IniFilePath()); }
void UCQXCAD::setQXC_IniFilePath(const QString& v) { root().setIniFilePath(utf8(v)); }
short UCQXCAD::QXC_CadType() const { return root().CadType(); }
void UCQXCAD::setQXC_CadType(short v) { root().setCadType(v); }
QImage UCQXCAD::QXC_Image() { return m_picBase ? m_hosts->picture.surfaceBox.image() : QImage(); }
QPixmap UCQXCAD::QXC_Picture() { return m_picBase ? QPixmap::fromImage(QXC_Image()) : QPixmap(); }
gdi::PictureBox* UCQXCAD::QXC_PictureBox() { return &m_hosts->picture.surfaceBox; }
QString UCQXCAD::QXC_Printer() const
{
    // A vb::Error while asking for the printer is answered with an empty name; other exceptions go
    // through to the caller.
    try {
        return gdi::programPrinterName();
    } catch (const vb::Error&) {
        return {};
    }
}
bool UCQXCAD::QXC_AutoRedraw() const { return m_hosts->picture.autoRedraw; }
void UCQXCAD::setQXC_AutoRedraw(bool v) { m_hosts->picture.autoRedraw = v; }

// The state is kept twice: m_editEnable gates the events in eventFilter, and the engine has its
// own copy. The timer runs while editing is enabled.
void UCQXCAD::setQXC_EditEnable(bool v)
{
    m_editEnable = v;
    root().setEditEnable(v);
    m_timer->setProperty("Tag", v ? "ON" : "");
    if (v)
        m_timer->start();
    else
        m_timer->stop();
}

void UCQXCAD::setQXC_DispEnable(bool v)
{
    m_dispEnable = v;
    root().setDispEnable(v);
}

void UCQXCAD::setQXC_PopupEnable(bool v)
{
    m_popupEnable = v;
    cadapi::HostMenu* mouse = nullptr;
    // The mouse menu is found by its pointer and goes into slot 1; switching off empties the slot,
    // so the engine has no menu to ask for there.
    for (const auto& m : m_hosts->menus)
        if (m->menu == m_mnuPUMouse)
            mouse = m.get();
    short slot = 1;
    root().setObjPopUpMenu(slot, v ? mouse : nullptr);
}

// After the engine has ended this gives 0 instead of raising error 91.
long UCQXCAD::FigureCount() const { return m_root ? m_root->FigureCount() : 0; }
bool UCQXCAD::QXC_BusyProgress() const { return root().blnBusyProgress(); }
void UCQXCAD::setQXC_BusyProgress(bool v) { root().setBlnBusyProgress(v); }

void UCQXCAD::setQXC_LayerTab(bool v)
{
    m_layerTab = v;
    m_tabLayer->setVisible(v);
    if (QMenu* layer = findChild<QMenu*>("mnuPULayer")) {
        layer->menuAction()->setEnabled(v);
        layer->menuAction()->setVisible(v);
    }
    // The layout takes or frees the strip for the tabs, and also repaints and refreshes them.
    QXC_gsResize();
}

void UCQXCAD::setQXC_ScrollBar(bool v)
{
    m_scrollBar = v;
    QXC_gsResize();
}

void UCQXCAD::setQXC_FunctionBar(bool v)
{
    m_functionBar = v;
    QXC_gsResize();
}

void UCQXCAD::setQXC_StatusBar(bool v)
{
    m_statusBar = v;
    m_sbStatusBar->setVisible(v);
    // The progress bar lies over the status bar but is not its child, so it has to be hidden
    // separately.
    m_progressBar->hide();
    QXC_gsResize();
}

short UCQXCAD::QXC_DragOpenType() const { return root().DragOpenType(); }
void UCQXCAD::setQXC_DragOpenType(short v) { root().setDragOpenType(v); }
bool UCQXCAD::QXC_CompulsionSave() const { return root().CompulsionSave(); }
void UCQXCAD::setQXC_CompulsionSave(bool v) { root().setCompulsionSave(v); }
bool UCQXCAD::QXC_SaveCheck() const { return root().SaveDone(); }
// The colour is kept in the picture box and not in the engine, so these two work without an
// engine.
long UCQXCAD::QXC_DraftingBordColor() const { return m_hosts->picture.surfaceBox.BackColor; }
void UCQXCAD::setQXC_DraftingBordColor(long v) { m_hosts->picture.surfaceBox.BackColor = v; }
long UCQXCAD::QXC_PaperColor() const { return root().clsDisplay()->ScreenColor(); }
void UCQXCAD::setQXC_PaperColor(long v) { root().clsDisplay()->setScreenColor(v); }
bool UCQXCAD::QXC_gridPlot() const { return root().clsDisplay()->GridSwitch(); }
void UCQXCAD::setQXC_gridPlot(bool v) { root().clsDisplay()->setGridSwitch(v); }
bool UCQXCAD::QXC_PaperFrame() const { return root().clsDisplay()->PaperFrameSwitch(); }
void UCQXCAD::setQXC_PaperFrame(bool v) { root().clsDisplay()->setPaperFrameSwitch(v); }
long UCQXCAD::QXC_EmphasisColor() const { return root().clsOutputFigure() ? root().EmphasisColor() : -1; }
void UCQXCAD::setQXC_EmphasisColor(long v) { root().setEmphasisColor(v); }
double UCQXCAD::QXC_ZoomAllXRate() const { return root().clsDisplay()->ZoomAllXRate(); }
void UCQXCAD::setQXC_ZoomAllXRate(double v) { root().clsDisplay()->setZoomAllXRate(v); }
double UCQXCAD::QXC_ZoomAllYRate() const { return root().clsDisplay()->ZoomAllYRate(); }
void UCQXCAD::setQXC_ZoomAllYRate(double v) { root().clsDisplay()->setZoomAllYRate(v); }

short UCQXCAD::QXC_Snap() const
{
    cadapi::Convert* c = root().clsConvert();
    // The horizontal division stands for both directions, since the setter gives both the same
    // value; 0 means snap is off.
    return c->Snap() != 0 ? c->intSnapX() : 0;
}

void UCQXCAD::setQXC_Snap(short v)
{
    cadapi::Convert* c = root().clsConvert();
    // Zero only switches snap off and leaves the divisions stored. A value such as 5 switches it
    // on and sets both directions to 5.
    if (v == 0) {
        c->setSnap(0);
        return;
    }
    c->setSnap(-1);
    c->setIntSnapX(v);
    c->setIntSnapY(v);
}

short UCQXCAD::QXC_ScaleRate() const { return root().clsConvert()->intScaleRate(); }
void UCQXCAD::setQXC_ScaleRate(short v) { root().clsConvert()->setIntScaleRate(v); }

// ---- methods ----

void UCQXCAD::QXC_gsSetOwnerForm(QWidget* aForm)
{
    // The form is stored in the host object and the engine gets that object, or null when there is
    // no form. The busy view reads the same field.
    m_hosts->owner.form = aForm;
    root().setOwnerForm(aForm ? &m_hosts->owner : nullptr);
}

long UCQXCAD::QXC_gfSendCommand(const QStringList& words)
{
    // The engine may write answers into the words, so it works on a copy and the caller's list
    // stays unchanged.
    QStringList copy = words;
    return QXC_gfSendCommandWithText(copy);
}

long UCQXCAD::QXC_gfSendCommandWithText(QStringList& words)
{
    // Called for its check alone: without an engine it throws before anything is changed.
    root();
    // The engine is given 17 places whatever the number of words. Words beyond the seventeenth are
    // dropped, and missing ones stay empty.
    std::vector<std::string> list(17);
    const int n = std::min<int>(int(words.size()), 17);
    for (int i = 0; i < n; ++i)
        list[std::size_t(i)] = utf8(words[i]);
    // A view asked for by the host's words is the user's.
    if (list[0].rfind("Disp", 0) == 0 || list[0].rfind("File", 0) == 0)
        m_fitFollowsSize = false;
    const long result = root().gfSendCommandPlural(short(n), list);
    static const char* const kLayerWords[] = {"ToolSetLayer", "LayerSetMake", "LayerSetDISP", "LayerSetSearch",
                                              "LayerSetName", "ToolRefreshLayer"};
    for (const char* w : kLayerWords)
        if (list[0] == w)
            msRefreshLayerTab();
    m_picBase->update();
    words.clear();
    // At least two words go back, so an answer in the second place is not lost when the command
    // was a single word. With n = 1 the places 0 and 1 are returned.
    for (int i = 0; i < std::max(n, 2); ++i)
        words.append(qs(list[std::size_t(i)]));
    return result;
}

// The count is the number of words given, wherever they stand; the words
// keep their places, so a caller fills the arguments from the first without
// gaps (a gap hides the last words given).
int UCQXCAD::fixedArgumentCount(const std::array<QString, 16>& strKey)
{
    int count = 0;
    for (const QString& word : strKey)
        if (!word.isEmpty())
            ++count;
    return count;
}

namespace {

// The file `name` ("\CUR\Line.cur") below `folder`, each part found as
// the table's names were written for, ignoring letter case ("\CUR" and
// "\Cur" are one folder).
QString findIgnoringCase(const QString& folder, const QString& name)
{
    QString path = folder;
    // Skipping empty parts drops the leading backslash, so "\CUR\Line.cur" gives the two steps
    // "CUR" and "Line.cur", each looked up in the folder found before.
    for (const QString& part : name.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        const QDir dir(path);
        QString found;
        for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                // An entry of exactly the same spelling ends the search. Otherwise the last entry
                // that differs only in case is used.
                found = entry;
                if (entry == part)
                    break;
            }
        if (found.isEmpty())
            return {};
        path = dir.filePath(found);
    }
    return path;
}

// A cursor file: its picture and the hot spot its directory entry holds.
std::optional<QCursor> loadCursorFile(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Peeked rather than read, so the image reader below still starts at the first byte.
    const QByteArray head = f.peek(14);
    QImage image;
    if (!image.load(&f, "cur") || image.isNull())
        return std::nullopt;
    // The middle of the picture serves as the hot spot unless the header marks a cursor.
    int hotX = image.width() / 2, hotY = image.height() / 2;
    // In the cursor format the type 2 stands at byte 2, and the first entry's hot spot at bytes 10
    // to 13, low byte first. Bytes 16 and 0 give 16; 32 and 1 give 32 + 256 = 288.
    if (head.size() == 14 && quint8(head[2]) == 2) {
        hotX = quint8(head[10]) | quint8(head[11]) << 8;
        hotY = quint8(head[12]) | quint8(head[13]) << 8;
    }
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

} // namespace

bool UCQXCAD::Hosts::Picture::setMouseIcon(const std::string& file)
{
    const auto* files = dynamic_cast<cadfiles::clsFile*>(m_c.root().commandOwner(cadapi::SlotFile));
    if (!files)
        return false;
    const std::optional<QCursor> cursor =
        loadCursorFile(findIgnoringCase(QString::fromStdString(files->SystemPath()), QString::fromStdString(file)));
    // False means no cursor was set; pointer and the widget's cursor are changed only after the
    // file has been read.
    if (!cursor)
        return false;
    pointer = 99;
    m_c.m_picBase->setCursor(*cursor);
    return true;
}

long UCQXCAD::QXC_gfSendCommandFixedArgument(const std::array<QString, 16>& strKey)
{
    // With "A", "" and "B" given, the count is 2, so "A" and the empty word are sent and "B" is
    // left out.
    return QXC_gfSendCommand(QStringList(strKey.begin(), strKey.begin() + fixedArgumentCount(strKey)));
}

QString UCQXCAD::QXC_gfGetCommandName(const QString& strKey) { return qs(root().gfGetCommandName(utf8(strKey))); }

void UCQXCAD::QXC_gsCLS()
{
    root().clsDisplay()->gsCLS();
    m_picBase->update();
}

void UCQXCAD::QXC_gsPaint()
{
    root().SCS_gsPaint();
    m_picBase->update();
}

void UCQXCAD::QXC_gsAllPaint()
{
    root().clsDisplay()->gsZoomAll();
    // A repaint ends with the status refresh: the busy text of the paint
    // gives way to the mode, and the zoom panel follows.
    root().gsSystemCheck();
    m_picBase->update();
}

// Draws the figures first with the emphasis off and then those of the key with it on, so the
// highlight lies on top. The engine's own setting is put back at the end.
void UCQXCAD::QXC_gsEmphasisPaint(const QString& strKey)
{
    const bool flag = root().EmphasisFlag();
    root().setEmphasisFlag(false);
    root().clsOutputFigure()->gsPaintAll();
    root().setEmphasisFlag(true);
    root().clsOutputFigure()->gsPaintAllWithKey(utf8(strKey));
    root().setEmphasisFlag(flag);
    m_picBase->update();
}

void UCQXCAD::QXC_gsZoomUpPaint()
{
    root().clsDisplay()->gsZoomUp();
    m_picBase->update();
}

void UCQXCAD::QXC_gsZoomDownPaint()
{
    root().clsDisplay()->gsZoomDn();
    m_picBase->update();
}

// The four pan methods differ only in axis and sign: left and up pass +0.2, right and down pass
// -0.2.
void UCQXCAD::QXC_gsZoomPanLeftPaint()
{
    root().clsDisplay()->gsPanMove(0.2, 0);
    m_picBase->update();
}

void UCQXCAD::QXC_gsZoomPanRightPaint()
{
    root().clsDisplay()->gsPanMove(-0.2, 0);
    m_picBase->update();
}

void UCQXCAD::QXC_gsZoomPanUpPaint()
{
    root().clsDisplay()->gsPanMove(0, 0.2);
    m_picBase->update();
}

void UCQXCAD::QXC_gsZoomPanDownPaint()
{
    root().clsDisplay()->gsPanMove(0, -0.2);
    m_picBase->update();
}

void UCQXCAD::QXC_gsInitializeLinKeyTable() { cadcontrol::mod_LinkKey::gsClearLinKeyTable(); }
void UCQXCAD::QXC_gsAddLinKeyTable(const QString& strName, bool blnLink)
{
    cadcontrol::mod_LinkKey::gsAddLinKey(utf8(strName), blnLink);
}
// The keys come from this engine's figures, but the table is the one FrmKey lists as well.
void UCQXCAD::QXC_gsSetLinKeyTable() { cadcontrol::mod_LinkKey::gsCollectFigureKeys(&root()); }

// ---- drawing files ----

cadfiles::clsFile* UCQXCAD::fileObject() const
{
    // Null when the engine has ended or its file slot holds no clsFile; the callers test for it
    // and then do nothing or return false.
    return m_root ? dynamic_cast<cadfiles::clsFile*>(m_root->slot(cadapi::SlotFile)) : nullptr;
}

bool UCQXCAD::QXC_NonOverWriteCheck() const
{
    cadfiles::clsFile* f = fileObject();
    return f && f->NonOverWriteCheck();
}

void UCQXCAD::setQXC_NonOverWriteCheck(bool v)
{
    if (cadfiles::clsFile* f = fileObject())
        f->setNonOverWriteCheck(v);
}

void UCQXCAD::QXC_gsInitialize()
{
    if (cadfiles::clsFile* f = fileObject())
        guarded([&] { f->FileNew(); });
}

void UCQXCAD::QXC_gsQXCOpen(const QString& strFilePath)
{
    cadfiles::clsFile* f = fileObject();
    if (!f)
        return;
    // Failures are told by the file object's own messages.
    guarded([&] {
        // Before the control is shown the file is merely loaded, and the flag makes showEvent skip
        // the start file and fit the drawing instead.
        if (m_shown) {
            f->gfFileOpen(utf8(strFilePath));
        } else {
            m_loadedBeforeShow = true;
            f->gfFileLoad(utf8(strFilePath));
        }
    });
}

QVariant UCQXCAD::QXC_gfQXCSave(const QString& strFilePath)
{
    // The extension, not the member, chooses the format.
    if (cadfiles::clsFile* f = fileObject())
        guarded([&] { f->gfFileSave(utf8(strFilePath), true); });
    // The value returned is an invalid QVariant whether or not the file was written, so a caller
    // cannot read success from it.
    return {};
}

void UCQXCAD::guarded(const std::function<void()>& work)
{
    // File work called by the host passes through this one place, so its errors are handled in the
    // same way as those of the edit forms.
    cadeditforms::gsGuardHandler(work);
}

void UCQXCAD::QXC_gsDBSetConnection(std::shared_ptr<ado::Connection> AdoCnMD,
                                    std::shared_ptr<ado::Connection> AdoCnDD,
                                    std::shared_ptr<ado::Connection> AdoCnUD)
{
    // Needs a living engine, since m_root is used directly here. The connections are handed over
    // to the reference object; without one the call has no effect.
    if (auto* ref = dynamic_cast<caddbref::clsDBRefrence*>(m_root->commandOwner(cadapi::SlotDBRefrence)))
        ref->DBConnection(std::move(AdoCnMD), std::move(AdoCnDD), std::move(AdoCnUD));
}

long UCQXCAD::QXC_gfSetManeConvTable(long lngManeConvCount, const std::vector<std::int32_t>& lngManeConvTable)
{
    auto* ref = dynamic_cast<caddbref::clsDBRefrence*>(m_root->commandOwner(cadapi::SlotDBRefrence));
    // -1 tells that there is no reference object; otherwise its own result is returned. The count
    // is narrowed to 32 bits to match the table's entries.
    return ref ? ref->gfSetManeConvTable(static_cast<std::int32_t>(lngManeConvCount), lngManeConvTable) : -1;
}

long UCQXCAD::QXC_gfSetTotalTable(long lngTotalCount, const std::vector<std::int32_t>& lngManeTable,
                                  const std::vector<std::int32_t>& lngItemTable)
{
    auto* ref = dynamic_cast<caddbref::clsDBRefrence*>(m_root->commandOwner(cadapi::SlotDBRefrence));
    // The two tables are passed on with one shared count, and -1 again stands for a missing
    // reference object.
    return ref ? ref->gfSetTotalTable(static_cast<std::int32_t>(lngTotalCount), lngManeTable, lngItemTable) : -1;
}

} // namespace qxcad
