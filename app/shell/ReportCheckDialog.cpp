#include "shell/ReportCheckDialog.h"

#include "shell/Mod_SelectObject.h"
#include "shell/mod_ReportTree.h"

#include "forms/MsgBox.h"
#include "report/ActiveReport.h"

#include <QApplication>

#include <utility>

namespace shell {

namespace {
// The most the tree takes of the window's width, in pixels.
constexpr int kWidestTree = 480;
} // namespace

ReportCheckDialog::ReportCheckDialog(bool tickAncestors) : m_tickAncestors(tickAncestors)
{
    m_tree = new TreeView(this);
    m_tree->setObjectName("treBase");
    m_tree->setImageList(reportTreeImages());
    m_tree->setCheckBoxes(true);
    m_checks = std::make_unique<CheckTree>(*m_tree, [this](TreeNode* n) { onUserCheck(n); });
    connect(m_tree, &TreeView::MouseUp, this, [this] { m_checks->mouseUpPass(false); });
}

void ReportCheckDialog::fillTree()
{
    CheckTree::Busy busy(*m_checks);
    mod_ReportTree::gsShowReportTree(2, 0, *m_tree);
    m_checks->adopt();
    // The sheets' names read whole (a longer one than the room scrolls).
    forms::widenToRows(*m_tree, kWidestTree);
}

void ReportCheckDialog::onUserCheck(TreeNode* node)
{
    if (node->Checked()) {
        node->setExpanded(true);
        m_checks->msCheckSubtree(true, firstChild(node));
        if (m_tickAncestors)
            m_checks->msCheckAncestors(true, node->Parent());
    } else {
        m_checks->msCheckSubtree(false, firstChild(node));
    }
}

bool ReportCheckDialog::isPrintableSheet(const TreeNode& node)
{
    const std::string& i = node.Image();
    return i == "OpenNote" || i == "CloseNote" || i == "OpenConpleton" || i == "CloseConpleton";
}

void ReportCheckDialog::forEachTickedSheet(const std::function<void(TreeNode*)>& output)
{
    using namespace Mod_SelectObject;
    beginCutTexts();
    // The main window's form and report stay aside while the pass creates
    // and unloads reports of its own, and come back however it ends.
    struct Kept
    {
        std::unique_ptr<ISheetForm> form = std::move(gCurForm);
        std::unique_ptr<ISheetReport> report = std::move(gCurReport);
        ~Kept()
        {
            gCurForm = std::move(form);
            gCurReport = std::move(report);
            QApplication::restoreOverrideCursor();
        }
    } kept;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<TreeNode*> nodes = m_tree->nodes();
    for (TreeNode* n : nodes) {
        if (!isPrintableSheet(*n) || !n->Checked())
            continue;
        m_tree->setSelectedItem(n);
        output(n);
    }
}

void outputSheet(const std::string& key, long mode)
{
    using namespace Mod_SelectObject;
    const mod_ReportTree::ReportNodeInfo info =
        mod_ReportTree::gfCreateSheetObject(soNewReport, key);
    if (!gCurReport)
        return;
    gCurReport->gfReportOutput(mode, info.管理番号, info.ページ番号, info.様式枝番号);
    gCurReport.reset();
}

namespace {

// The texts printed cut by the sheets output so far, each named with its
// sheet, and the sheet being output now.
QStringList& namedCuts()
{
    static QStringList cuts;
    return cuts;
}
struct SheetNames
{
    QString document, sheet;
};
SheetNames& outputNow()
{
    static SheetNames now;
    return now;
}

// The cuts the report output now has made, named with its sheet.
void settleCutTexts()
{
    const QString prefix = outputNow().document + QStringLiteral(", ");
    for (QString cut : report::takeCutTexts()) {
        if (!outputNow().sheet.isEmpty() && cut.startsWith(prefix))
            cut = outputNow().sheet + QStringLiteral(", ") + cut.mid(prefix.size());
        namedCuts().push_back(cut);
    }
}

} // namespace

void beginCutTexts()
{
    report::takeCutTexts();
    namedCuts().clear();
    outputNow() = {};
}

void nameCutTextsOf(const QString& documentName, const QString& sheetName)
{
    settleCutTexts();
    outputNow() = {documentName, sheetName};
}

void forgetCutTexts()
{
    settleCutTexts();
    namedCuts().clear();
}

void tellCutTexts(const std::string& title, const std::string& done)
{
    settleCutTexts();
    const QStringList cut = std::exchange(namedCuts(), {});
    if (cut.isEmpty()) {
        if (!done.empty())
            forms::gfMsgInfo(done, title);
        return;
    }
    // Every cut is named, with its sheet and page; a message too long for
    // the screen keeps its buttons in view.
    QString text = QStringLiteral("次の文字は枠に収まらないため、途中までを印刷しました。");
    for (const QString& c : cut)
        text += QStringLiteral("\r\n") + c;
    if (!done.empty())
        text += QStringLiteral("\r\n\r\n") + QString::fromStdString(done);
    forms::gfMsgWarning(text.toStdString(), title);
}

} // namespace shell
