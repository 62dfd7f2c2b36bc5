#include "sketch/editor/frmEditMamezu.h"

#include "core/Mod_Main.h"
#include "core/Mod_Registry.h"
#include "files/OpeningStages.h"
#include "forms/ModalRunner.h"
#include "forms/Twips.h"
#include "menubar/UCMENUBOX.h"
#include "process/Shell.h"
#include "settings/Folders.h"
#include "widget/UCQXCAD.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <cstdio>

namespace sketch {

namespace {

long tw(int pixels) { return forms::pixelsToTwips(pixels); }
int px(long twips) { return forms::twipsToPixels(int(twips)); }

// The drawing control's attribute defaults sit under the program's key.
QString registryKey()
{
    std::string key = Mod_Registry::gfGetOptionsKey();
    if (const auto cut = key.rfind('\\'); cut != std::string::npos)
        key.erase(cut);
    return QString::fromStdString(key + "\\QXCAD");
}

} // namespace

frmEditMamezu::frmEditMamezu(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditMamezu"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The designed size, kept when the owner is minimised.
    resize(800, 600);
}

frmEditMamezu::~frmEditMamezu()
{
    if (m_loaded && !m_unloaded)
        msUnload();
}

bool frmEditMamezu::gfShowForm(QWidget* owner, std::string& filePath)
{
    mstrFilePath = filePath;
    mintMode = 0;
    return mfShowModal(owner);
}

bool frmEditMamezu::gfShowFormForOutput(QObject* owner, std::string filePath)
{
    mstrFilePath = filePath;
    mobjOwner = owner;
    mintMode = 2;
    return mfShowModal(qobject_cast<QWidget*>(owner));
}

bool frmEditMamezu::gfShowFormForMaster(QObject* owner, std::string& filePath)
{
    mstrFilePath = filePath;
    mobjOwner = owner;
    mintMode = 3;
    return mfShowModal(qobject_cast<QWidget*>(owner));
}

bool frmEditMamezu::mfShowModal(QWidget* owner)
{
    mblnSaveDone = false;
    // The band layout is the user's, kept in the settings folder: the
    // drawing's own path names a file, where no layout could be kept.
    mstrIniPath = settings::folders().user;
    m_ownerWindow = owner;
    msLoad();
    files::markStage("editor's window made");
    if (owner) {
        const QRect g = owner->geometry();
        Geometry o{tw(g.left()), tw(g.top()), tw(g.width()), tw(g.height()), owner->windowState()};
        if (!(o.state & Qt::WindowMinimized))
            msPlaceWindow(o);
    }
    // Laid out once, at the size the window opens with: the drawing's
    // picture is made and painted for that size only.
    msArrangeWindow();
    files::markStage("editor's window laid out");
    forms::runModal(*this);
    if (!m_unloaded)
        msUnload(); // closed from outside: nothing is sent
    return !mblnSaveDone;
}

void frmEditMamezu::msPlaceWindow(const Geometry& owner)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const long sw = tw(s.width()), sh = tw(s.height());
    const long left = owner.left > 0 ? owner.left : (sw - owner.width) / 2;
    const long top = owner.top > 0 ? owner.top : (sh - owner.height) / 2;
    if (owner.width < sw && owner.height < sh) {
        setGeometry(px(left), px(top), px(owner.width), px(owner.height));
        setWindowState(owner.state & Qt::WindowMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
    } else {
        setGeometry(0, 0, px(owner.width), px(owner.height));
        setWindowState(Qt::WindowMaximized);
    }
    // A maximized window is laid out at the size it will take (the screen's
    // work area less the window's frame), so that the drawing is fitted and
    // painted once, not again when the maximized size arrives after showing.
    // A window not yet shown has no frame on a window system that frames
    // its windows only when they are mapped: there the frame of the owner,
    // framed by the same window manager, is the one the window will get.
    if (windowState() & Qt::WindowMaximized && screen) {
        create();
        QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        const QWindow* ownerWindow = m_ownerWindow ? m_ownerWindow->window()->windowHandle() : nullptr;
        if (frame.isNull() && ownerWindow && ownerWindow->isVisible())
            frame = ownerWindow->frameMargins();
        resize(screen->availableGeometry().marginsRemoved(frame).size());
    }
}

void frmEditMamezu::msLoad()
{
    m_loaded = true;
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("mnuBar"));
    m_menuBar->setNativeMenuBar(false);
    m_menuBox = new menubar::UCMENUBOX(this);
    m_cad = new qxcad::UCQXCAD(this);
    m_cad->setObjectName(QStringLiteral("UCQXCAD"));
    msMakeMenus();
    msInitMenuBox();
    msInitCadControl();
    // The menus take their final captions and items before the bands are
    // built from them, so that the bands stand when the window shows.
    msSetModeCaptions();
    msBindMenuBox();
    connect(m_cad, &qxcad::UCQXCAD::QXCgsMessage, this, &frmEditMamezu::onMessage);
    connect(m_cad, &qxcad::UCQXCAD::QXCgRequestCommand, this, &frmEditMamezu::onRequestCommand);
    connect(m_menuBox, &menubar::UCMENUBOX::ChangeCollBar, this, &frmEditMamezu::msArrangeWindow);
}

void frmEditMamezu::msInitMenuBox()
{
    m_menuBox->setIniFilePath(mstrIniPath);
    for (int i = 1; i <= 6; ++i)
        item(QStringLiteral("mnuViewMenuBar(%1)").arg(i))->setChecked(i == 2 || i == 4);
    for (int i = 1; i <= 3; ++i)
        item(QStringLiteral("mnuViewToolBar(%1)").arg(i))->setChecked(true);
}

void frmEditMamezu::msInitCadControl()
{
    qxcad::UCQXCAD& c = *m_cad;
    c.setQXC_CadType(short(mfGetCadType()));
    c.setQXC_LayerTab(mintMode != 0);
    if (mintMode == 0)
        c.setQXC_CompulsionSave(true);
    c.QXC_gsSetOwnerForm(this);
    static const char* const kNames[] = {"ソルドカ", "", "簡易編集ＣＡＤ", "印刷帳票登録"};
    c.setQXC_AppName(QString::fromUtf8(kNames[mintMode]));
    c.setQXC_EditEnable(true);
    c.setQXC_PopupEnable(true);
    c.setQXC_EmphasisColor(255);
    c.setQXC_NonOverWriteCheck(true);
    c.setQXC_DragOpenType(1);
    c.setQXC_BusyProgress(true);
    c.setQXC_ScrollBar(true);
    // The editor opens with the status bar shown and its View item marked.
    c.setQXC_StatusBar(true);
    c.setQXC_DraftingBordColor(0xC0FFC0);
    c.setQXC_PaperFrame(true);
    c.setQXC_StartFileName(QString::fromStdString(mstrFilePath));
    c.setQXC_IniFilePath(QString::fromStdString(mstrIniPath));
    if (mintMode == 2) {
        c.setQXC_CompulsionSave(false);
        if (!mobjOwner ||
            !QMetaObject::invokeMethod(mobjOwner, "gfDataBaseLink", Q_ARG(QObject*, m_cad)))
            std::fprintf(stderr, "velkan: the form-layout editor's owner does not link a database.\n");
    }
    c.QXC_gfSendCommand({QStringLiteral("SystemSetRegistorySubKey"), registryKey()});
}

void frmEditMamezu::msBindMenuBox()
{
    m_menuBox->setOwnerForm(this);
    m_menuBox->move(0, 0);
    m_menuBox->setIntButtonType(100);
    for (int i = 1; i <= 6; ++i)
        m_menuBox->setBlnMenuBandVisible(i, item(QStringLiteral("mnuViewMenuBar(%1)").arg(i))->isChecked());
    for (int i = 1; i <= 3; ++i)
        m_menuBox->setBlnToolBandVisible(i, item(QStringLiteral("mnuViewToolBar(%1)").arg(i))->isChecked());
    msBindBandEvents();
    msRefreshFormatBands(QString());
}

void frmEditMamezu::showEvent(QShowEvent* event)
{
    // The menu control has read its band layout when it was shown (before
    // this window's own show event): a stored layout sets the View marks,
    // otherwise the marks set the bands.
    QDialog::showEvent(event);
    if (!m_layoutTaken && m_menuBox) {
        m_layoutTaken = true;
        msTakeBandLayout();
    }
}

void frmEditMamezu::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Typed keys go to the drawing from the start, and whenever the window
    // comes back with nothing else holding the keyboard.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !focusWidget() && m_cad && !m_unloaded)
        m_cad->setFocus(Qt::ActiveWindowFocusReason);
}

void frmEditMamezu::msTakeBandLayout()
{
    using Box = menubar::UCMENUBOX;
    const bool stored = m_menuBox->hasStoredLayout();
    const auto take = [&](const char* items, int count, bool (Box::*get)(int) const, void (Box::*set)(int, bool)) {
        for (int i = 1; i <= count; ++i) {
            QAction* a = item(QStringLiteral("%1(%2)").arg(QLatin1String(items)).arg(i));
            if (stored)
                a->setChecked((m_menuBox->*get)(i));
            else
                (m_menuBox->*set)(i, a->isChecked());
        }
    };
    take("mnuViewMenuBar", 6, &Box::blnMenuBandVisible, &Box::setBlnMenuBandVisible);
    take("mnuViewToolBar", 3, &Box::blnToolBandVisible, &Box::setBlnToolBandVisible);
    msArrangeWindow();
}

void frmEditMamezu::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_loaded && !m_unloaded && !(windowState() & Qt::WindowMinimized))
        msArrangeWindow();
}

void frmEditMamezu::msArrangeWindow()
{
    if (!m_cad || m_unloaded)
        return;
    const int menuHeight = m_menuBar->sizeHint().height();
    const int w = width();
    const int client = height() - menuHeight;
    if (client <= 0 || w <= 0)
        return;
    m_menuBar->setGeometry(0, 0, w, menuHeight);
    m_menuBox->setGeometry(0, menuHeight, w, m_menuBox->height());
    // A window not shown yet gets its new sizes only when it shows: the
    // bands are laid out for the window's width now, so that the drawing
    // is placed under them as they will stand. Laid out at a narrower
    // width, the bands took more rows and the drawing, read and painted at
    // the showing, was fitted and painted again as it showed.
    if (!isVisible()) {
        QResizeEvent box(m_menuBox->size(), QSize());
        QCoreApplication::sendEvent(m_menuBox, &box);
        for (QWidget* bar : m_menuBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QResizeEvent bands(bar->size(), QSize());
            QCoreApplication::sendEvent(bar, &bands);
        }
    }
    const int top = menuHeight + m_menuBox->height();
    const int rest = client - m_menuBox->height();
    if (rest <= 0)
        return;
    // A drawing already in place keeps its picture: laying it out again
    // would paint it again for nothing.
    if (m_drawingPlaced && m_cad->geometry() == QRect(0, top, w, rest))
        return;
    m_drawingPlaced = true;
    // Sized under the control's own layout mask, then laid out once. A
    // layout may hide the drawing for a moment, which drops its keyboard:
    // given back after.
    const QWidget* keys = focusWidget();
    const bool drawingHadKeys = !keys || keys == m_cad || m_cad->isAncestorOf(keys);
    m_cad->move(0, top);
    m_cad->QXC_gsSetSize(tw(w), tw(rest));
    m_cad->setQXC_Left(0);
    m_cad->setQXC_Top(tw(top));
    if (drawingHadKeys && !focusWidget())
        m_cad->setFocus(Qt::OtherFocusReason);
}

long frmEditMamezu::send(const QString& word, const QString& second)
{
    if (!m_cad || m_unloaded)
        return -1;
    QStringList words{word};
    if (!second.isNull())
        words << second;
    return sendWords(words);
}

long frmEditMamezu::sendWords(QStringList& words)
{
    // Told before it runs: a word may make the control ask for more.
    emit commandSent(words);
    return m_cad->QXC_gfSendCommandWithText(words);
}

void frmEditMamezu::onMessage(const QString& message)
{
    if (message == QLatin1String("ActivationEnd"))
        msRefreshToolChecks();
}

void frmEditMamezu::msFileExit()
{
    if (send(QStringLiteral("FileClose")) < 0)
        return;
    m_closingByMenu = true;
    done(QDialog::Accepted);
}

void frmEditMamezu::closeEvent(QCloseEvent* event)
{
    // The close box asks the drawing first; a refused close keeps it open.
    if (!m_unloaded && !m_closingByMenu && send(QStringLiteral("FileClose")) < 0) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmEditMamezu::keyPressEvent(QKeyEvent* event)
{
    // Escape and Enter belong to the drawing (a cancel, a typed command
    // word): they never close the window or press a button of it.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmEditMamezu::done(int result)
{
    if (!m_unloaded && m_loaded)
        msUnload();
    QDialog::done(result);
}

void frmEditMamezu::msUnload()
{
    m_unloaded = true;
    if (m_cad) {
        mblnSaveDone = m_cad->QXC_SaveCheck();
        m_cad->QXC_gsTerminate();
    }
}

void frmEditMamezu::msHelpOpen()
{
    // Any failure of the help viewer is ignored.
    process::openDocument(Mod_Main::gAppPath + "/HELP/sketch.chm");
}

} // namespace sketch
