#pragma once

// The photo viewer "写真参照": the photos the companion photo database keeps
// for the open job, in a tree of its folders with category tabs, shown six
// to a page or one at a time (zoom and pan), and dragged out by their file
// path onto the photo fields of the document forms. It reads the companion
// database through a connection of its own and never writes to it.

#include "core/Mod_DBIO.h"

#include <QWidget>

#include <array>
#include <map>
#include <string>
#include <vector>

class QImage;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace sketch {

class PhotoView;

class frmToolPictureView : public QWidget
{
    Q_OBJECT
public:
    // The most pictures of one folder that are listed.
    static constexpr int kMaxList = 512;

    explicit frmToolPictureView(QWidget* owner = nullptr);
    ~frmToolPictureView() override;

    // A picture's file: the picture folder and its stored path from the
    // sixth character on.
    static std::string picturePath(const std::string& savePath);

    QTreeWidget* tree() const { return TreeView1; }
    PhotoView* box(int i) const { return picView[std::size_t(i)]; }
    int listCount() const;
    int currentPosition() const { return m_pos; }
    int pageOffset() const { return m_offset; }
    QString dragPath() const;

private:
    enum class Mode { Thumbnails, SingleFromList, SingleFromTree };
    struct Entry
    {
        std::string path;
        long picNo = 0;
        std::string key;
    };

    void buildTree(int tab);
    void initialState();
    void clearList();
    void nodeClicked(QTreeWidgetItem* node);
    void setMode(Mode mode);
    void showPage(int position);
    void showThumbnail(int box, long picNo);
    void showPicture(long picNo);
    // The stored preview and the file of a picture; false when no row.
    bool readPicture(long picNo, QImage& preview, std::string& file);
    bool readRecord(long picNo, QImage& preview, std::string& file, bool& unreadable);
    void openFromList(int box);
    void step(int delta);
    void up();
    bool select(const std::string& key, const char* procedure);
    std::string pathOf(long picNo);
    bool startDrag(QWidget* source);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTabBar* TabStrip1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QWidget* picPictureView = nullptr;
    std::array<PhotoView*, 7> picView{};
    QScrollBar* VScrolPic = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdUP = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* CmdDrag = nullptr;
    QPushButton* cmdOK = nullptr;

    Mod_DBIO::AdoConnection m_con;
    bool m_connected = false;
    std::vector<Entry> m_list;
    int m_pos = 0;
    int m_offset = 0;
    Mode m_mode = Mode::Thumbnails;
    std::map<std::string, QTreeWidgetItem*> m_nodes;
    std::string m_dragPath;
    bool m_dragStarted = false;
};

// Shows the viewer modeless, owned by `owner`; the window.
QWidget* showPictureView(QWidget* owner);

} // namespace sketch
