#pragma once

// The sketch editor: a modal window over one DXF file, the drawing control
// under a cool-bar that mirrors the window's menus and carries the format
// bands. Menu items send the drawing control's command words; the bands and
// the control's current attributes are kept in step both ways. A window is
// made for each opening, so its controls are never reused after release.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace qxcad {
class UCQXCAD;
}
namespace menubar {
class UCMENUBOX;
}

namespace sketch {

class frmEditMamezu : public QDialog
{
    Q_OBJECT
public:
    explicit frmEditMamezu(QWidget* parent = nullptr);
    ~frmEditMamezu() override;

    // Mode 0, sketch editing. True when no save was started while open.
    bool gfShowForm(QWidget* owner, std::string& filePath);
    // Mode 2, form-layout editing for an owner object answering
    // "gfDataBaseLink"; mode 3, report registration.
    bool gfShowFormForOutput(QObject* owner, std::string filePath);
    bool gfShowFormForMaster(QObject* owner, std::string& filePath);
    static long mfGetCadType() { return 1000; }

    qxcad::UCQXCAD* UCQXCAD() const { return m_cad; }
    menubar::UCMENUBOX* UCMENUBOX() const { return m_menuBox; }
    int mode() const { return mintMode; }
    QString appName() const { return mstrAppName; }
    // The item of the menu tree by its name (indexed items as "name(i)").
    QAction* item(const QString& name) const;

    // The request and message events of the drawing control, public so the
    // bands' synchronisation can be driven as the control drives it.
    void onRequestCommand(const QString& message1, const QString& message2);
    void onMessage(const QString& message);
    // Read-back of the bands of a group ("Vector", "Font", "Dimension", or
    // empty for all).
    void msRefreshFormatBands(const QString& group);

signals:
    // Every command word the window sends, as it is sent.
    void commandSent(const QStringList& words);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    struct Geometry
    {
        long left = 0, top = 0, width = 0, height = 0;
        Qt::WindowStates state;
    };

    bool mfShowModal(QWidget* owner);
    void msLoad();
    void msMakeMenus();
    void msSetModeCaptions();
    void msInitMenuBox();
    void msInitCadControl();
    void msBindMenuBox();
    void msBindBandEvents();
    void msTakeBandLayout();
    void msArrangeWindow();
    void msPlaceWindow(const Geometry& owner);
    void msRefreshToolChecks();
    void msUnload();

    // Menu items.
    QAction* addItem(QMenu* menu, const char* name, const char* caption, const char* word = nullptr);
    QMenu* addMenu(QMenuBar* bar, QMenu* parent, const char* name, const char* caption);
    void msViewBand(bool menuBand, int index);
    void msSelectType(bool perfect);
    void msFileExit();
    void msHelpOpen();

    long send(const QString& word, const QString& second = QString());
    long sendWords(QStringList& words);
    // Writes one band property with its change event skipped.
    template <class F> void writeBand(F&& write);
    void sendBandChange(const char* word, const QString& value);
    void matchBandNumber(const QString& request, const QString& value);
    void matchBandFontName(const QString& name);

    qxcad::UCQXCAD* m_cad = nullptr;
    menubar::UCMENUBOX* m_menuBox = nullptr;
    QMenuBar* m_menuBar = nullptr;
    std::map<QString, QAction*> m_items;
    QPointer<QWidget> m_ownerWindow;

    int mintMode = 0;
    QString mstrAppName;
    std::string mstrFilePath;
    std::string mstrIniPath;
    QPointer<QObject> mobjOwner;
    bool mblnSaveDone = false;
    bool mblnSkipBandEvent = false;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_closingByMenu = false;
    bool m_layoutTaken = false;
    bool m_drawingPlaced = false;
};

// The sketch launcher's built-in editor and the menu control's palette,
// put in place at start-up.
void installSketchEditor();
// The editor's memory for the largest sketch a sheet takes, made ready on a
// thread of its own while the user finds the sketch: the first opening of a
// large sketch in a run otherwise waits on tens of thousands of fresh pages.
void prepareForLargeSketches();

} // namespace sketch
