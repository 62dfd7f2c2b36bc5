#pragma once

// The parts browser: a modeless window with the folder tree and pages of
// eight thumbnails of the chosen folder's parts files (sorted by name). The
// tile chosen last is left in the parts-selection record; "読み込み" has the
// editor's engine place it. Parts saved meanwhile show when the window is
// next activated.

#include <QWidget>

#include <array>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace cadcontrol {
class clsCadMain;
}
namespace forms {
class TreeView;
class TreeNode;
class cDTree;
} // namespace forms

namespace cadfilesforms {

class PageBar;
class Part;

class frmPartsLoad : public QWidget
{
    Q_OBJECT
public:
    frmPartsLoad();
    ~frmPartsLoad() override;

    // Opens the browser at the folder (the program's folder when it is
    // missing) for the editor's engine; 0.
    long gfShowForm(const std::string& folder, cadcontrol::clsCadMain& root);
    void gsUnload() {}

    // The editor's engine the browser loads into; none once closed.
    cadcontrol::clsCadMain* root() const { return m_root; }

    long pageCount() const { return m_pages; }
    long currentPage() const { return m_page; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Counts the folder shown: files and pages, -1 each when it cannot be listed.
    void countFolder(long& files, long& pages) const;
    void showPageInfo();
    void clearTiles();
    void drawPage();
    void folderClicked(forms::TreeNode* node);
    void turnPage(int step);
    void tileFocusIn(int index);
    void partButton(int index, int button);
    void loadPart();
    void activated();
    void deactivated();

    cadcontrol::clsCadMain* m_root = nullptr;
    forms::TreeView* m_treeFolder;
    std::unique_ptr<forms::cDTree> m_tree;
    QLineEdit* m_txtFolder;
    PageBar* m_bar;
    QLabel* m_panel2;
    QProgressBar* m_prgBar;
    QWidget* m_picPartsView;
    QMenu* m_mnuPopup;
    std::array<Part*, 8> m_parts{};
    long m_page = 1, m_pages = 0, m_files = 0;
    int m_lostFocus = -1, m_selected = -1;
    bool m_closing = false;
};

} // namespace cadfilesforms
