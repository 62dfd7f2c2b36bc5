/*
 * Shows a report's pages one at a time in a window whose tool bar mirrors the report's own tools.
 * Navigation, zoom, the page list and reload() all end in updatePage(), which hands the current
 * page and zoom to the page widget and rewrites the page label. The page index and zoom are kept
 * here, while pages and tool states are read from the report through a plain pointer, so the
 * report must stay alive while the viewer uses it.
 */
#include "report/ReportViewer.h"

#include "report/ActiveReport.h"
#include "report/PagePainter.h"
#include "report/ReportPrinter.h"
#include "forms/MsgBox.h"
#include "vb/Error.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

// Paints one page at the viewer's zoom (1.0: the screen's 96 dots per inch).
class PageView : public QWidget
{
public:
    explicit PageView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("PageView")); }

    // Keeps the pointer without copying the page, so the page must stay in place until the next
    // call; null leaves a blank white sheet.
    void setPage(const Page* page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        const QSizeF s = page ? page->size * (96.0 / kTwipsPerInch) * zoom : QSizeF(100, 100);
        setFixedSize(s.toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!m_page)
            return;
        const double scale = 96.0 / kTwipsPerInch * m_zoom;
        // Same factor as the widget's size in setPage(), so paintPage() can draw in twips and the
        // page fills the widget exactly.
        p.scale(scale, scale);
        paintPage(p, *m_page);
    }

private:
    const Page* m_page = nullptr;
    double m_zoom = 1.0;
};

ReportViewer::ReportViewer(ActiveReport* report, QWidget* parent)
    : QWidget(parent, Qt::Window), m_report(report)
{
    setObjectName(QStringLiteral("ReportViewer"));
    // Closing only hides the window; the object survives and can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(report->documentName.isEmpty() ? QStringLiteral("プレビュー") : report->documentName);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar& tb = report->toolbar();
    for (int i = 0; i < tb.Count(); ++i) {
        QAction* a = m_toolBar->addAction(tb.Tools(i).Caption());
        a->setObjectName(QStringLiteral("tool%1").arg(i));
        // Captures the index, not the tool, so clickTool() looks up the tool's state at the time
        // of the click.
        connect(a, &QAction::triggered, this, [this, i] { clickTool(i); });
        m_actions << a;
    }
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPageNo"));
    m_toolBar->addWidget(m_pageLabel);
    connect(&tb, &Toolbar::changed, this, &ReportViewer::syncTools);

    m_contents = new QListWidget(this);
    m_contents->setObjectName(QStringLiteral("Contents"));
    m_contents->setMaximumWidth(120);
    m_contents->hide();
    connect(m_contents, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current item, which is no page to go to.
        if (row >= 0)
            setCurrentPage(row);
    });

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);

    auto* body = new QHBoxLayout;
    body->addWidget(m_contents);
    body->addWidget(m_scroll, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addLayout(body, 1);
    resize(900, 700);

    // Must come after the label, list and page view are created, since it fills all three.
    reload();
    syncTools();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

QAction* ReportViewer::toolAction(int index) const
{
    return index >= 0 && index < m_actions.size() ? m_actions[index] : nullptr;
}

void ReportViewer::syncTools()
{
    Toolbar& tb = m_report->toolbar();
    // Bounded by both counts: actions are made once, in the constructor, so the report's tool list
    // may since have grown or shrunk.
    for (int i = 0; i < m_actions.size() && i < tb.Count(); ++i) {
        m_actions[i]->setEnabled(tb.Tools(i).Enabled());
        m_actions[i]->setVisible(tb.Tools(i).Visible());
    }
}

void ReportViewer::reload()
{
    const int n = int(m_report->pages().size());
    // Rebuilding the list can change its current row; blocked signals keep that from turning the
    // page.
    m_contents->blockSignals(true);
    m_contents->clear();
    for (int i = 0; i < n; ++i)
        m_contents->addItem(QStringLiteral("%1").arg(i + 1));
    m_contents->blockSignals(false);
    // Keeps the reader's place where possible: index 5 becomes 2 when three pages are left, and 0
    // when there are none.
    m_page = std::clamp(m_page, 0, std::max(0, n - 1));
    updatePage();
}

void ReportViewer::setCurrentPage(int index)
{
    const int n = int(m_report->pages().size());
    m_page = std::clamp(index, 0, std::max(0, n - 1));
    updatePage();
}

void ReportViewer::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    updatePage();
}

void ReportViewer::updatePage()
{
    const auto& pages = m_report->pages();
    // Points into the report's own page container, so reload() has to follow any change to the
    // pages. The index relies on the clamping done by reload() and setCurrentPage().
    m_view->setPage(pages.empty() ? nullptr : &pages[size_t(m_page)], m_zoom);
    m_pageLabel->setText(QStringLiteral(" %1 / %2 ").arg(pages.empty() ? 0 : m_page + 1).arg(pages.size()));
}

void ReportViewer::clickTool(int index)
{
    Toolbar& tb = m_report->toolbar();
    if (index < 0 || index >= tb.Count() || !tb.Tools(index).Enabled())
        return;
    Tool& tool = tb.Tools(index);
    // No exception may leave an event handler: a failing print is reported
    // with the printer message, any other failure ends the click; the
    // window stays.
    try {
        // Runs before the ID is read, so a handler that changes the tool's ID also changes which
        // action follows; if it throws, none does.
        m_report->ActiveReport_ToolbarClick(tool);
        switch (tool.ID()) {
        case Toolbar::Contents: m_contents->setVisible(!m_contents->isVisible()); break;
        case Toolbar::PrintWithDialog: m_report->PrintReport(true); break;
        case Toolbar::Print: m_report->PrintReport(false); break;
        // Steps multiply, so zooming out undoes zooming in (1.0, 1.25, 1.0) until setZoom() clamps
        // at 0.25 or 4.0.
        case Toolbar::ZoomOut: setZoom(m_zoom / 1.25); break;
        case Toolbar::ZoomIn: setZoom(m_zoom * 1.25); break;
        case Toolbar::FirstPage: setCurrentPage(0); break;
        case Toolbar::PreviousPage: setCurrentPage(m_page - 1); break;
        case Toolbar::NextPage: setCurrentPage(m_page + 1); break;
        // Without pages this passes -1, which setCurrentPage() clamps to 0, as it does for a step
        // before the first page.
        case Toolbar::LastPage: setCurrentPage(int(m_report->pages().size()) - 1); break;
        default: break;
        }
    } catch (const vb::Error& e) {
        if (e.number() == kPrinterError)
            forms::gfMsgError("なんらかの問題が発生したため、印刷ができません。\r\nプリンターを確認してください。",
                              "プリンターエラー");
    } catch (const std::exception&) {
    }
}

} // namespace report
