// The sheet display road of the main window: the current key, the form and
// output roads, re-selection after a rebuild, and the tree events that do
// not change data.

#include "ado/Errors.h"
#include "core/KeptValues.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_LaunchApp.h"
#include "core/Mod_Scroll.h"
#include "forms/EditEnd.h"
#include "forms/MsgBox.h"
#include "forms/Twips.h"
#include "forms/UserStep.h"
#include "grid/Spread.h"
#include "report/ActiveReport.h"
#include "shell/JobServices.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ReportCheckDialog.h"
#include <QScopeGuard>
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTabBar>
#include <algorithm>
#include <exception>
#include <optional>

using Mod_SelectObject::gCurForm;
using Mod_SelectObject::gCurReport;

namespace {

long tw(int pixels)
{
    return forms::pixelsToTwips(pixels);
}

// A road runs with the window not ready; whatever happens in a sheet's own
// code, the window is ready again afterwards.
class NotReady
{
public:
    NotReady(std::function<void(bool)> set) : m_set(std::move(set)) { m_set(false); }
    ~NotReady() { m_set(true); }

private:
    std::function<void(bool)> m_set;
};

// An error raised inside a sheet's form or report ends the road with a
// message instead of leaving the event handler.
template <class F> void guarded(F&& road)
{
    try {
        road();
    } catch (const std::exception& e) {
        forms::gfMsgError(e.what(), forms::applicationTitle());
    }
}

// The question before a sheet is left without what the disk refused: what
// failed, its cause, what would be lost (named, or the worked-out values),
// then the question, in this order on every way of leaving.
bool askLeaveWithout(const std::string& title, const std::string& failed, const QString& named,
                     bool computedOnly)
{
    const std::string cause = Mod_DBIO::gfStorageFaultText(ado::takeStorageFault());
    const std::string lost =
        !named.isEmpty()  ? "\r\nこの帳票を閉じると次の値は失われます：" + named.toStdString()
        : computedOnly ? std::string("\r\nこの帳票を閉じると計算した値の一部が失われます。")
                       : std::string();
    const std::string text = failed + (cause.empty() ? std::string() : "\r\n" + cause) + lost +
                             "\r\n保存せずに閉じますか？";
    return forms::MsgBox(text, forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2, title) ==
           forms::vbYes;
}

// What a form storing its record on closing would lose besides.
std::vector<keptvalues::Value> unsavedOf(shell::ISheetForm* form)
{
    if (auto* unsaved = dynamic_cast<keptvalues::UnsavedValues*>(form))
        return unsaved->unsavedValues();
    return {};
}

} // namespace

// The program's own title, as its window shows it: the leaving question is
// the program's, not one form's.
std::string frmMain::programTitle() const
{
    return windowTitle().toStdString();
}

frmMain::KeptValues frmMain::mfWriteKeptValues()
{
    QWidget* form = gCurForm ? gCurForm->form() : nullptr;
    if (!form || keptvalues::keptValues(*form).empty())
        return KeptValues::Written;
    ado::clearStorageFault();
    guarded([form] { keptvalues::writeKeptValues(*form); });
    const std::vector<keptvalues::Value> left = keptvalues::keptValues(*form);
    if (left.empty())
        return KeptValues::Written;
    // The user learns which typed values go, in which box or cell, and why,
    // and may stay on the sheet until room is made. What the form works out
    // from them is not named: it goes with them. A Yes leaves the sheet
    // without storing what it stores on closing: that is named too.
    std::vector<keptvalues::Value> lost = left;
    for (keptvalues::Value& v : unsavedOf(gCurForm.get()))
        if (std::none_of(left.begin(), left.end(), [&](const keptvalues::Value& k) {
                return k.place == v.place && k.text == v.text;
            }))
            lost.push_back(std::move(v));
    return askLeaveWithout(programTitle(), "入力した値をディスクに書き込めません。", keptvalues::namedValues(lost),
                           true)
               ? KeptValues::Dropped
               : KeptValues::Stay;
}

void frmMain::gsRefreshForm()
{
    msShowForm();
}

bool frmMain::msChangeReport()
{
    Mod_LaunchApp::gsCloseLaunchedApps();
    return msShowForm();
}

bool frmMain::mfEndFormEdit()
{
    if (!gCurForm || !gCurForm->form())
        return true;
    QWidget* form = gCurForm->form();
    bool refused = false;
    guarded([this, form, &refused] {
        // Every place of the form ends its edit where every place's edit
        // ends, the one with the keys first, a cell still in edit without
        // the keyboard (the window was not active) too: one refused keeps
        // the keys and the sheet.
        if (forms::endEditsIn(*form) == forms::EditEnd::Refused) {
            refused = true;
            return;
        }
        // The focus leaves the form as a click on the tree takes it: lists
        // store what they hold. A place that refuses as it is left takes
        // the keys back, and keeps the sheet.
        QWidget* focus = QApplication::focusWidget();
        if (isVisible() && focus && (focus == form || form->isAncestorOf(focus))) {
            QWidget* away = m_tree->isVisible() ? static_cast<QWidget*>(m_tree) : this;
            away->setFocus(Qt::OtherFocusReason);
            QWidget* now = QApplication::focusWidget();
            refused = now && (now == form || form->isAncestorOf(now));
        }
    });
    return !refused;
}

bool frmMain::mfEndEditHere()
{
    bool taken = true;
    guarded([&taken] {
        // The place with the keys first (a box of the main window too), then
        // every place of the sheet, a cell in edit without the keys too.
        QWidget* form = gCurForm ? gCurForm->form() : nullptr;
        taken = forms::endEdit() != forms::EditEnd::Refused &&
                (!form || forms::endEditsIn(*form) != forms::EditEnd::Refused);
    });
    return taken;
}

bool frmMain::msCloseCurrent(bool discard)
{
    m_keptAsked = false;
    if (!mfEndFormEdit() && !discard)
        return false;
    // Values a full disk refused are written now that the sheet is left; the
    // user decides on those still refused.
    if (gCurForm && !discard) {
        const KeptValues kept = mfWriteKeptValues();
        m_keptAsked = kept != KeptValues::Written;
        if (kept == KeptValues::Stay)
            return false;
        discard = kept == KeptValues::Dropped;
    }
    if (gCurForm && !discard) {
        bool release = true;
        const forms::MessageWatch watch;
        guarded([&release] { release = gCurForm->Form_QueryUnload(); });
        // A store refused without a word (a full disk: the form leaves the
        // telling to this question) is asked about on every way of leaving.
        if (!release && (watch.spoke() || !dynamic_cast<keptvalues::UnsavedValues*>(gCurForm.get()) ||
                         !mfLeaveUnsaved()))
            return false;
        discard = !release;
    }
    if (gCurForm) {
        // The form goes whatever its own unload does; what it could not
        // store was given up with the user's word and is not told again.
        std::optional<forms::LossAccepted> accepted;
        if (discard)
            accepted.emplace();
        guarded([] { gCurForm->Form_Unload(); });
        gCurForm.reset();
    }
    if (m_formWindow) {
        delete m_formWindow.data();
        m_formWindow = nullptr;
    }
    gCurReport.reset();
    m_shownKey.clear();
    return true;
}

bool frmMain::mfReleaseForm()
{
    if (!mfEndFormEdit())
        return false; // the check's own message said why the value was refused
    if (msCloseCurrent())
        return true;
    if (m_keptAsked)
        return false; // the user chose to stay with the values the disk refused
    if (!mfLeaveUnsaved())
        return false;
    return msCloseCurrent(true);
}

bool frmMain::mfLeaveUnsaved()
{
    // A form storing its record on closing names what its refused store
    // would lose.
    const bool leave = askLeaveWithout(programTitle(), "入力内容を保存できませんでした。",
                                       keptvalues::namedValues(unsavedOf(gCurForm.get())), false);
    m_keptAsked = !leave;
    return leave;
}

bool frmMain::msShowForm()
{
    // Ended before the window is disabled, which would end it too but
    // without a word of a refused value reaching the road.
    const bool ended = mfEndFormEdit();
    NotReady busy([this](bool ready) { msSetReady(ready); });
    if (!ended || !msCloseCurrent()) {
        // The form keeps the user's edits it could not store: its node stays
        // the current one.
        gReportKey = m_shownKey;
        msReselectNode();
        return false;
    }
    if (gReportKey.empty())
        return true;
    m_showingForm = true;
    const auto shown = qScopeGuard([this] { m_showingForm = false; });
    guarded([this] {
        gsClearStatusBar();
        const mod_ReportTree::ReportNodeInfo info =
            mod_ReportTree::gfCreateSheetObject(Mod_SelectObject::soNewForm, gReportKey);
        if (!gCurForm)
            return; // folders and codes without a form leave the work area empty
        QWidget* form = gCurForm->form();
        const QSize size = form->size();
        m_formWindow = m_mdi->addSubWindow(form, Qt::FramelessWindowHint);
        m_formWindow->resize(size);
        m_formWindow->hide();
        Mod_Scroll::gsSetScrollForm(tw(size.width()), tw(size.height()));
        long sysId = info.管理番号, pageNo = info.ページ番号, edaNo = info.様式枝番号;
        if (gCurForm->gfFormShow(sysId, pageNo, edaNo) != 0) {
            msCloseCurrent();
            return;
        }
        m_shownKey = gReportKey;
        // A form whose size follows its data (the checklist's grids) has
        // its size once it is loaded.
        const QSize loaded = form->size().expandedTo(form->minimumSize());
        if (loaded != size) {
            m_formWindow->resize(loaded);
            form->resize(loaded);
            Mod_Scroll::gsSetScrollForm(tw(loaded.width()), tw(loaded.height()));
        }
        // The form stands at the work area's top left, and the bars say so:
        // a focus its loading scrolled to has moved them, not the form.
        Mod_Scroll::gsScrollTo(0, 0);
        m_formWindow->move(0, 0);
        // Shown, the form may take the keyboard (its window made active):
        // the work area keeps its top left.
        const Mod_Scroll::ViewHold hold;
        m_formWindow->show();
        form->show();
        form->setEnabled(!mod_ReportTree::gfIsReportComplete(gReportKey));
    });
    return true;
}

void frmMain::msReportOutput(long mode, bool tellCuts)
{
    const bool ended = mfEndFormEdit();
    NotReady busy([this](bool ready) { msSetReady(ready); });
    gsClearStatusBar();
    if (!ended || !msCloseCurrent()) {
        gReportKey = m_shownKey;
        msReselectNode();
        return;
    }
    if (gReportKey.empty())
        return;
    guarded([this, mode, tellCuts] {
        // Cuts an output broken off by an error left untold are not this one's.
        shell::beginCutTexts();
        const mod_ReportTree::ReportNodeInfo info =
            mod_ReportTree::gfCreateSheetObject(Mod_SelectObject::soNewReport, gReportKey);
        if (!gCurReport)
            return;
        m_hsb->hide();
        m_vsb->hide();
        if (gCurReport->gfReportOutput(mode, info.管理番号, info.ページ番号, info.様式枝番号) != 0)
            gCurReport.reset();
        // The preview closed, its sheet comes back to the work area as a
        // click on its node brings it: the preview took the form away.
        if (auto* shown = dynamic_cast<report::ActiveReport*>(gCurReport.get());
            mode == shell::omPreview && shown && shown->viewer())
            connect(
                shown->viewer(), &report::ReportViewer::closed, this,
                [this, key = gReportKey] {
                    if (key == gReportKey && !currentFormWindow() && isVisible() && isEnabled())
                        msChangeReport();
                },
                Qt::QueuedConnection);
        if (!tellCuts) {
            shell::forgetCutTexts();
            return;
        }
        shell::tellCutTexts(mode == shell::omPdf       ? "ＰＤＦ出力"
                            : mode == shell::omPreview ? "印刷プレビュー"
                                                       : "印刷");
    });
}

void frmMain::gsFileReOpen()
{
    shell::jobServices().gfLoadReportTree(Mod_Main::gEntRecNo, Mod_Main::gConRecNo);
    mod_ReportTree::gsShowReportTree(2, gTreeFilter, *m_tree);
    msReselectNode();
}

void frmMain::msReselectNode()
{
    if (gReportKey.empty() || m_tree->count() == 0)
        return;
    shell::TreeNode* node = m_tree->node(gReportKey);
    if (!node) {
        // The sheet shown is not on the tree's page: no other node says it is.
        m_tree->clearSelection();
        return;
    }
    m_tree->scrollToItem(node);
    m_tree->setSelectedItem(node);
}

void frmMain::msSelectChecklist()
{
    gReportKey = "A000";
    if (shell::TreeNode* node = m_tree->node(gReportKey))
        m_tree->setSelectedItem(node);
    msChangeReport();
}

void frmMain::msShowJobTree()
{
    if (mfNoJob())
        return;
    mod_ReportTree::gsShowReportTree(2, gTreeFilter, *m_tree);
    msShowJobLabels();
    msSelectChecklist();
}

// A node reached with the keys shows its sheet and leaves the keyboard in
// the tree, so the next key goes on in the tree; a click puts it into the
// sheet.
void frmMain::onNodeClick(shell::TreeNode* node)
{
    if (!m_ready || !node || node->Children() > 0)
        return;
    const bool byKeys = m_tree->movingByKey();
    const std::string previous = gReportKey;
    gReportKey = node->Key();
    if (gReportKey != previous) {
        // The click highlighted its node; until its sheet is shown the tree
        // says the sheet that is: a sheet that keeps the user (a value its
        // check refused, told in a message) keeps its node highlighted.
        // A sheet the tree's page does not hold has no node to highlight:
        // none is.
        if (shell::TreeNode* shown = m_shownKey.empty() ? nullptr : m_tree->node(m_shownKey))
            m_tree->setSelectedItem(shown);
        else if (!m_shownKey.empty())
            m_tree->clearSelection();
        msChangeReport();
        msReselectNode();
    }
    if (!byKeys)
        msFocusForm();
    else if (m_tree->isVisible())
        m_tree->setFocus(Qt::OtherFocusReason);
}

void frmMain::onNodeEnter()
{
    shell::TreeNode* node = m_tree->SelectedItem();
    if (!m_ready || !node || node->Children() > 0)
        return;
    if (node->Key() != m_shownKey)
        onNodeClick(node);
    msFocusForm();
}

void frmMain::msFocusForm()
{
    if (!m_formWindow || !gCurForm || !gCurForm->form())
        return;
    QWidget* form = gCurForm->form();
    if (!form->isVisible() || !form->isEnabled())
        return;
    QWidget* focus = QApplication::focusWidget();
    const bool inForm = focus && form->isAncestorOf(focus);
    if (inForm && mfInView(focus))
        return;
    auto takes = [form](QWidget* w) {
        return w && form->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus);
    };
    QWidget* to = inForm ? focus : form->focusWidget();
    if (!takes(to)) {
        to = nullptr;
        for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
            if (takes(w)) {
                to = w;
                break;
            }
    }
    // The form stays at its top left as it takes the keyboard, and the
    // keyboard goes to a control the user sees there: a first box out of
    // that view (the measurer at the top right of a wide form) hands it on
    // along the form's order to the first one in view, so no key typed
    // next lands where the user cannot see it.
    // A form that shows no such control in its first view leaves the
    // keyboard where it was.
    if (to && !mfInView(to)) {
        QWidget* seen = nullptr;
        for (QWidget* w = to->nextInFocusChain(); w && w != to && !seen; w = w->nextInFocusChain())
            if (takes(w) && mfInView(w))
                seen = w;
        to = seen;
        if (!to && inForm && m_tree->isVisible())
            to = m_tree;
    }
    const Mod_Scroll::ViewHold hold;
    if (to)
        to->setFocus(Qt::OtherFocusReason);
}

void frmMain::msShowControl(QWidget* control)
{
    QWidget* form = m_formWindow ? m_formWindow->widget() : nullptr;
    if (!form || !control || !form->isAncestorOf(control) || mfInView(control))
        return;
    const QPoint at = control->mapTo(form, QPoint(0, 0));
    Mod_Scroll::gsScrollToRect(forms::pixelsToTwips(at.y()), forms::pixelsToTwips(control->height()),
                               forms::pixelsToTwips(at.x()), forms::pixelsToTwips(control->width()));
}

bool frmMain::mfInView(QWidget* control) const
{
    QWidget* area = m_mdi ? m_mdi->viewport() : nullptr;
    if (!area || !control || !control->isVisible())
        return false;
    QRect r(control->mapTo(area, QPoint(0, 0)), control->size());
    // A grid is seen by its first cells: the top left of its view.
    grid::Spread* grid = nullptr;
    for (QWidget* w = control; w && !grid; w = w->parentWidget())
        grid = qobject_cast<grid::Spread*>(w);
    if (grid) {
        QWidget* port = grid->view()->viewport();
        r = QRect(port->mapTo(area, QPoint(0, 0)), QSize(std::min(port->width(), 40), std::min(port->height(), 20)));
    }
    return area->rect().contains(r);
}

void frmMain::msShowGridCell(QWidget* gridWidget)
{
    auto* grid = qobject_cast<grid::Spread*>(gridWidget);
    if (!grid || !m_formWindow || !grid->isVisible() || grid->EditMode())
        return;
    QWidget* form = m_formWindow->widget();
    const QWidget* focus = QApplication::focusWidget();
    if (!form || !focus || !(focus == grid || grid->isAncestorOf(focus)))
        return;
    QTableView* view = grid->view();
    const QModelIndex index =
        grid->model()->index(int(grid->ActiveRow() - 1), int(grid->ActiveCol() - 1));
    QRect cell = view->visualRect(index).intersected(view->viewport()->rect());
    // An active cell the grid shows nothing of (a hidden column or row):
    // the grid's first shown cell stands for it.
    if (cell.isEmpty() && (grid->isColHidden(grid->ActiveCol()) || grid->isRowHidden(grid->ActiveRow())))
        cell = view->visualRect(view->indexAt(QPoint(1, 1))).intersected(view->viewport()->rect());
    // A grid without a row yet shows its top left, where its first row comes.
    if (cell.isEmpty() && grid->MaxRows() < 1)
        cell = QRect(0, 0, std::min(view->viewport()->width(), 40), std::min(view->viewport()->height(), 20));
    if (cell.isEmpty())
        return;
    const QPoint at = view->viewport()->mapTo(form, cell.topLeft());
    Mod_Scroll::gsScrollToRect(forms::pixelsToTwips(at.y()), forms::pixelsToTwips(cell.height()),
                               forms::pixelsToTwips(at.x()), forms::pixelsToTwips(cell.width()));
}

void frmMain::onTabClick(int index)
{
    if (!m_ready || index < 0 || index > 3)
        return;
    gTreeFilter = static_cast<short>(index);
    mod_ReportTree::gfShowReportTree(2, gTreeFilter, *m_tree);
    msReselectNode();
}

// The pop-up acts on the current node, so it is offered only over that node.
// Nodes are told apart by key: two nodes may have the same text.
void frmMain::onTreeMouseUp(Qt::MouseButton button, const QPoint& pos)
{
    if (button != Qt::RightButton)
        return;
    shell::TreeNode* hit = m_tree->HitTest(pos);
    if (!hit || gReportKey.empty() || !m_tree->node(gReportKey))
        return;
    if (hit->Key() == gReportKey)
        m_popupTree->popup(m_tree->viewport()->mapToGlobal(pos));
}
