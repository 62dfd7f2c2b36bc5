#pragma once

// A report layout and its run. A sheet's report derives from ActiveReport,
// builds its sections and controls in its constructor and overrides the
// events it handles. Run() generates the pages as display lists; the viewer,
// the printer path and the PDF export draw them.

#include "report/PageCanvas.h"
#include "report/Section.h"
#include "report/ReportViewer.h"
#include "report/Toolbar.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

namespace report {

class PdfExport;

struct PageSettings
{
    int PaperSize = 9;   // Windows paper codes: 9 A4, 8 A3, 12 B4, 13 B5, 1 Letter, 5 Legal
    int Orientation = 1; // 1 portrait, 2 landscape
    double TopMargin = 1440, BottomMargin = 1440, LeftMargin = 1440, RightMargin = 1440; // twips

    // Paper size in twips with the orientation applied.
    QSizeF paperSize() const;
};

// The texts printed cut since the last call, each as "<document>, page <n>:
// <whole text>", so the output that made them can tell the user.
QStringList takeCutTexts();

class ActiveReport
{
public:
    ActiveReport();
    virtual ~ActiveReport();
    ActiveReport(const ActiveReport&) = delete;
    ActiveReport& operator=(const ActiveReport&) = delete;

    report::PageSettings PageSettings;
    double PrintWidth = 0; // width of the layout, twips
    QString documentName;  // shown by the viewer and the print spooler

    Section& addSection(SectionType type, const QString& name, double height);
    Section* section(const QString& name) const;
    Section* section(SectionType type) const; // the first of that type
    const std::vector<std::unique_ptr<Section>>& sections() const { return m_sections; }
    ReportControl* control(const QString& name) const; // searched through all sections
    template <class T>
    T* control(const QString& name) const { return dynamic_cast<T*>(control(name)); }

    // Data fields: Field controls with a DataField take their value from here.
    QHash<QString, vb::Variant>& Fields() { return m_fields; }

    // Generates every page, firing the events in order. Throws what events throw.
    void Run();
    const std::vector<Page>& pages() const { return m_pages; }
    int pageNumber() const { return m_pageNumber; } // the page being generated, from 1
    // Drawing surface of the page being generated (valid during events).
    PageCanvas& Canvas() { return m_canvas; }

    Toolbar& toolbar() { return m_toolbar; }

    // Prints every page on the current printer (runs the report first when it
    // has not run). Throws vb::Error when there is no printer or printing fails.
    void PrintReport(bool showPrintDialog = false);
    // Writes the pages through the export filter (running the report first
    // when it has not run). Throws vb::Error when the file cannot be written.
    void Export(PdfExport& filter);
    // Shows the viewer window, not modal. The window lives with the report.
    void Show();
    ReportViewer* viewer() const { return m_viewer; }

    // Lays the report out inside a rectangle of another report's page.
    void runInto(std::vector<DrawOp>& ops, const QRectF& area);

    // Events, named as sheet reports handle them.
    virtual void ActiveReport_DataInitialize() {}
    virtual void ActiveReport_ReportStart() {}
    virtual void ActiveReport_ReportEnd() {}
    virtual void ActiveReport_PageStart() {}
    virtual void ActiveReport_PageEnd() {}
    // Called before each detail pass; set eof to end the data. Without an
    // override the detail is printed once.
    virtual void ActiveReport_FetchData(bool& eof) { eof = m_fetchCount > 0; }
    virtual void ActiveReport_NoData() {}
    virtual void ActiveReport_ToolbarClick(Tool& tool) {}
    virtual void ReportHeader_Format() {}
    virtual void ReportFooter_Format() {}
    virtual void PageHeader_Format() {}
    virtual void PageFooter_Format() {}
    virtual void Detail_Format() {}
    virtual void GroupHeader_Format(Section& section) {}
    virtual void GroupFooter_Format(Section& section) {}

protected:
    int fetchCount() const { return m_fetchCount; }

private:
    class Runner;
    friend class Runner;
    friend class ReportViewer;
    void formatSection(Section& s);
    void bindFields(Section& s);
    void ensureRun();
    void reportCuts() const;

    std::vector<std::unique_ptr<Section>> m_sections;
    QHash<QString, vb::Variant> m_fields;
    std::vector<Page> m_pages;
    int m_pageNumber = 0;
    int m_fetchCount = 0;
    bool m_hasRun = false;
    PageCanvas m_canvas;
    Toolbar m_toolbar;
    QPointer<ReportViewer> m_viewer;
};

} // namespace report
