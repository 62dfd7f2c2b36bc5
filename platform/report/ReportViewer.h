#pragma once

// The viewer window of a report: its tool bar (tools by index and ID, the
// click handed to the report first), the page view with zoom and page
// navigation.

#include <QWidget>

class QAction;
class QLabel;
class QListWidget;
class QScrollArea;
class QToolBar;

namespace report {

class ActiveReport;
class PageView;
class Tool;

class ReportViewer : public QWidget
{
    Q_OBJECT
public:
    explicit ReportViewer(ActiveReport* report, QWidget* parent = nullptr);
    ~ReportViewer() override;

    int currentPage() const { return m_page; } // from 0
    double zoom() const { return m_zoom; }
    void setCurrentPage(int index);
    void setZoom(double zoom);
    // The action standing for tool index i (objectName "tool" + i).
    QAction* toolAction(int index) const;
    // Picks up newly generated pages.
    void reload();

signals:
    // The user closed the viewer.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What a click on tool index i does: the report's event, then the
    // engine's own action while the tool keeps its engine identifier.
    void clickTool(int index);
    void syncTools();
    void updatePage();

    ActiveReport* m_report;
    QToolBar* m_toolBar;
    QList<QAction*> m_actions;
    QScrollArea* m_scroll;
    PageView* m_view;
    QListWidget* m_contents;
    QLabel* m_pageLabel;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace report
