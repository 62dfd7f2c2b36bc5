#pragma once

// The DXF browser: a folder tree beside pages of nine thumbnail tiles of the
// chosen folder's DXF files (sorted by name). A tile that gets the focus
// becomes the choice; a double-click or the read button closes the window
// with it, the close button or the close box without.

#include <QDialog>

#include <array>
#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QLabel;

namespace dxfthumb {
class dxfPeekCtl;
}
namespace forms {
class TreeView;
class TreeNode;
class cDTree;
} // namespace forms

namespace cadfilesforms {

class PageBar;

class frmView : public QDialog
{
    Q_OBJECT
public:
    frmView();
    ~frmView() override;

    // Prepares the window in the current folder and shows it modally; the
    // choice is in gblnDXFViewSelected and gstrDXFViewFile.
    void gfShowForm();

    // The folder box text: trimmed, without a trailing separator unless it
    // is a drive root.
    static QString gfNormalizeFolderText(const QString& path);
    // Pages of nine for the folder's DXF files; -1 when it cannot be listed.
    static long gsCountDXFPages(const QString& folder);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gsShowDXFPageInfo();
    void gsHideDXFTiles();
    long gfFillDXFPage(const QString& folder);
    void gsClearDXFViewSelection();
    void turnPage(int step);
    void folderClicked(forms::TreeNode* node);
    void tileFocused(int index);
    void unload(bool keepChoice);

    forms::TreeView* m_treeFolder;
    std::unique_ptr<forms::cDTree> m_tree;
    QLineEdit* m_txtFolder;
    PageBar* m_bar;
    QProgressBar* m_progBar;
    QStatusBar* m_staBar;
    QLabel* m_panel1;
    QWidget* m_picFrame;
    std::array<dxfthumb::dxfPeekCtl*, 9> m_tiles{};
    int m_focused = -1;
    long m_page = 1, m_pages = 0;
    bool m_unloading = false;
};

} // namespace cadfilesforms
