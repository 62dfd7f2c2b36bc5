#pragma once

// The master-sketch catalogue ("豆図選択"): every master of MT豆図 in a
// tree of work-kind folders (named from MT工種2), with a preview of the
// chosen sketch. ＯＫ hands the chosen number back through
// shell::gstrSelMamezuNo; ｷｬﾝｾﾙ, 閉じる and the close box leave it as the
// caller wrote it. Nothing is written to the data file or to any folder.

#include <QDialog>

#include <string>

class QLabel;
class QFrame;
class QPushButton;
namespace forms {
class TreeView;
class TreeNode;
}
namespace shell {
using forms::TreeNode;
using forms::TreeView;
}

class frmSelectDrawing2 : public QDialog
{
public:
    explicit frmSelectDrawing2(QWidget* parent = nullptr);

    // Show type 1: ＯＫ and ｷｬﾝｾﾙ, modal; 0: 閉じる, modeless. Always 0.
    long gfFormShow(long alngShowType);
    // Sets the caption; the first call loads the window (tree and
    // pre-selection from gstrSelMamezuNo).
    void setCaption(const std::string& caption);
    // Draws one master sketch into the preview.
    void msDrawDxf(const std::string& mamezuNo, const std::string& folder);

    const std::string& selectedNo() const { return m_selected; }
    const std::string& previewedNo() const { return m_previewed; }

private:
    void Form_Load();
    void buildTree();
    void treTreeView_NodeClick(shell::TreeNode* node);
    void cmdOK_Click();

    shell::TreeView* treTreeView;
    QLabel* picDraw;
    QFrame* fraButan0;
    QFrame* fraButan1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdEnd;

    bool m_loaded = false;
    std::string m_selected;
    std::string m_previewed;
};
