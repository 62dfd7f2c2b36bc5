#include "report/ActiveReport.h"

#include "report/PdfExport.h"
#include "report/ReportPrinter.h"
#include "report/ReportViewer.h"
#include "forms/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace report {

namespace {
constexpr double kEps = 0.5; // twips; layouts are whole twips
constexpr double kNoLimit = 1e300;
// What a window system's frame and title bar may take beside a window.
constexpr int kFrameRoom = 40;

QStringList& cutTexts()
{
    static QStringList texts;
    return texts;
}
}

QStringList takeCutTexts()
{
    return std::exchange(cutTexts(), {});
}

QSizeF paperSizeTwips(int paperCode)
{
    auto mm = [](double w, double h) { return QSizeF(w * kTwipsPerInch / 25.4, h * kTwipsPerInch / 25.4); };
    switch (paperCode) {
    case 1: return {12240, 15840};  // Letter
    case 5: return {12240, 20160};  // Legal
    case 8: return mm(297, 420);    // A3
    case 11: return mm(148, 210);   // A5
    case 12: return mm(257, 364);   // B4 (JIS)
    case 13: return mm(182, 257);   // B5 (JIS)
    default: return mm(210, 297);   // A4
    }
}

QSizeF PageSettings::paperSize() const
{
    const QSizeF s = paperSizeTwips(PaperSize);
    return Orientation == 2 ? s.transposed() : s;
}

// Places the sections of one run, either on pages or inside one rectangle
// of a host page (a sub-report).
class ActiveReport::Runner
{
public:
    Runner(ActiveReport& r, std::vector<DrawOp>* areaOps, QRectF area)
        : r(r), areaOps(areaOps), area(area)
    {
    }

    void run()
    {
        r.m_pages.clear();
        r.m_pageNumber = 0;
        r.m_fetchCount = 0;
        r.ActiveReport_DataInitialize();
        r.ActiveReport_ReportStart();
        if (paged()) {
            startPage();
        } else {
            r.m_canvas = PageCanvas(areaOps);
            y = columnTop = area.top();
            bodyBottom = area.bottom();
            if (Section* rh = r.section(SectionType::ReportHeader))
                placeBody(*rh);
        }

        std::vector<Section*> headers, footers;
        for (const auto& s : r.m_sections) {
            if (s->type() == SectionType::GroupHeader)
                headers.push_back(s.get());
            else if (s->type() == SectionType::GroupFooter)
                footers.insert(footers.begin(), s.get()); // innermost footer follows the detail
        }
        Section* detail = r.section(SectionType::Detail);

        std::vector<vb::Variant> prevKeys;
        QHash<QString, vb::Variant> prevFields;
        bool any = false;
        for (;;) {
            bool eof = false;
            r.ActiveReport_FetchData(eof);
            ++r.m_fetchCount;
            if (eof)
                break;
            std::vector<vb::Variant> keys;
            for (Section* h : headers)
                keys.push_back(r.m_fields.value(h->DataField));
            size_t level = 0;
            if (any)
                while (level < keys.size() && keys[level] == prevKeys[level])
                    ++level;
            if (any && level < headers.size()) {
                // Footers of the groups that end show the last record of the group.
                std::swap(r.m_fields, prevFields);
                for (size_t j = headers.size(); j-- > level;)
                    if (j < footers.size())
                        placeBody(*footers[j]);
                std::swap(r.m_fields, prevFields);
            }
            for (size_t j = level; j < headers.size(); ++j)
                placeBody(*headers[j]);
            if (detail)
                placeBody(*detail);
            any = true;
            prevKeys = std::move(keys);
            prevFields = r.m_fields;
        }
        if (!any)
            r.ActiveReport_NoData();
        else
            for (size_t j = headers.size(); j-- > 0;)
                if (j < footers.size())
                    placeBody(*footers[j]);
        if (Section* rf = r.section(SectionType::ReportFooter))
            placeBody(*rf);
        if (paged())
            endPage();
        r.ActiveReport_ReportEnd();
        r.m_canvas = PageCanvas();
    }

private:
    bool paged() const { return areaOps == nullptr; }
    std::vector<DrawOp>& ops() { return paged() ? r.m_pages.back().ops : *areaOps; }

    // Renders the section's visible controls whose top lies in [from, to).
    void place(Section& s, QPointF origin, double from = -kNoLimit, double to = kNoLimit)
    {
        for (const auto& c : s.controls()) {
            if (!c->Visible)
                continue;
            const double top = c->rect().top();
            if (top >= from - kEps && top < to - kEps)
                c->render(ops(), origin);
        }
    }

    void formatInto(Section& s, std::vector<DrawOp>& buffer)
    {
        r.m_canvas = PageCanvas(&buffer);
        r.bindFields(s);
        r.formatSection(s);
        r.m_canvas = PageCanvas(&ops());
    }

    void startPage()
    {
        Page page;
        page.size = r.PageSettings.paperSize();
        // Pages of one report hold much alike: room for the last page's
        // operations spares the list its regrowth.
        if (!r.m_pages.empty())
            page.ops.reserve(r.m_pages.back().ops.size());
        r.m_pages.push_back(std::move(page));
        ++r.m_pageNumber;
        r.m_canvas = PageCanvas(&ops());
        r.ActiveReport_PageStart();
        y = r.PageSettings.TopMargin;
        reportHeaderAbove = false;
        if (r.m_pageNumber == 1)
            if (Section* rh = r.section(SectionType::ReportHeader)) {
                const double before = y;
                placeFixed(*rh);
                reportHeaderAbove = y > before + kEps;
            }
        const double headerTop = y;
        if (Section* ph = r.section(SectionType::PageHeader))
            placeFixed(*ph);
        // The body's top on a page without the report header.
        freshTop = r.PageSettings.TopMargin + (y - headerTop);
        const Section* pf = r.section(SectionType::PageFooter);
        bodyBottom = r.m_pages.back().size.height() - r.PageSettings.BottomMargin
            - (pf && pf->Visible ? pf->Height : 0.0);
        bodyHasContent = false;
        pendingNewPage = false;
    }

    void endPage()
    {
        if (Section* pf = r.section(SectionType::PageFooter)) {
            std::vector<DrawOp> buffer;
            formatInto(*pf, buffer);
            appendOps(buffer);
            if (pf->Visible)
                place(*pf, {r.PageSettings.LeftMargin,
                            r.m_pages.back().size.height() - r.PageSettings.BottomMargin - pf->Height});
        }
        r.ActiveReport_PageEnd();
    }

    void newPage()
    {
        endPage();
        startPage();
    }

    // Report and page headers: at the top, never split.
    void placeFixed(Section& s)
    {
        std::vector<DrawOp> buffer;
        formatInto(s, buffer);
        appendOps(buffer);
        if (!s.Visible)
            return;
        place(s, {r.PageSettings.LeftMargin, y});
        y += s.Height;
    }

    void appendOps(std::vector<DrawOp>& buffer)
    {
        auto& target = ops();
        target.insert(target.end(), std::make_move_iterator(buffer.begin()), std::make_move_iterator(buffer.end()));
    }

    void placeBody(Section& s)
    {
        if (!paged()) {
            placeInArea(s);
            return;
        }
        if (bodyHasContent && (pendingNewPage || (s.NewPage & Section::Before)))
            newPage();
        // A section that will not fit goes to the next page before it is
        // formatted, so that its events see the page it prints on.
        if (s.Visible && movesOn(s.Height))
            newPage();
        std::vector<DrawOp> buffer;
        formatInto(s, buffer);
        if (!s.Visible) {
            appendOps(buffer);
            return;
        }
        const double h = s.Height;
        if (movesOn(h))
            newPage();
        appendOps(buffer);
        const double left = r.PageSettings.LeftMargin;
        if (y + h <= bodyBottom + kEps) {
            place(s, {left, y});
            y += h;
        } else {
            // Taller than what is left of an empty page: flows over pages,
            // each control on the page where its top falls.
            double offset = 0;
            for (int guard = 0;; ++guard) {
                const double from = offset == 0 ? -kNoLimit : offset;
                const double avail = bodyBottom - y;
                if (avail <= kEps || guard > 1000) {
                    place(s, {left, y - offset}, from);
                    y += h - offset;
                    break;
                }
                const bool last = offset + avail >= h - kEps;
                place(s, {left, y - offset}, from, last ? kNoLimit : offset + avail);
                if (last) {
                    y += h - offset;
                    break;
                }
                offset += avail;
                newPage();
            }
        }
        bodyHasContent = true;
        if (s.NewPage & Section::After)
            pendingNewPage = true;
    }

    // Whether a body section of height h starts the next page: when it does
    // not fit what is left of this one, below other body sections, or below
    // the report header alone when it would fit a page of its own (a
    // section taller than a page flows on from where it stands).
    bool movesOn(double h) const
    {
        if (y + h <= bodyBottom + kEps)
            return false;
        if (bodyHasContent)
            return true;
        return reportHeaderAbove && h <= bodyBottom - freshTop + kEps;
    }

    // Inside a sub-report's rectangle: the detail fills its columns down,
    // then across; what does not fit is left out.
    void placeInArea(Section& s)
    {
        std::vector<DrawOp> buffer;
        formatInto(s, buffer);
        appendOps(buffer);
        if (!s.Visible)
            return;
        const int columns = s.type() == SectionType::Detail ? std::max(1, s.ColumnCount) : 1;
        const double colWidth = area.width() / columns;
        if (y + s.Height > bodyBottom + kEps) {
            if (s.type() != SectionType::Detail || column + 1 >= columns)
                return;
            ++column;
            y = columnTop;
        }
        place(s, {area.left() + (columns > 1 ? column * colWidth : 0.0), y});
        y += s.Height;
    }

    ActiveReport& r;
    std::vector<DrawOp>* areaOps;
    QRectF area;
    double y = 0, bodyBottom = 0, columnTop = 0, freshTop = 0;
    bool reportHeaderAbove = false;
    int column = 0;
    bool bodyHasContent = false;
    bool pendingNewPage = false;
};

ActiveReport::ActiveReport() = default;

ActiveReport::~ActiveReport()
{
    delete m_viewer.data();
}

Section& ActiveReport::addSection(SectionType type, const QString& name, double height)
{
    m_sections.push_back(std::make_unique<Section>(type, name, height));
    return *m_sections.back();
}

Section* ActiveReport::section(const QString& name) const
{
    for (const auto& s : m_sections)
        if (s->Name() == name)
            return s.get();
    return nullptr;
}

Section* ActiveReport::section(SectionType type) const
{
    for (const auto& s : m_sections)
        if (s->type() == type)
            return s.get();
    return nullptr;
}

ReportControl* ActiveReport::control(const QString& name) const
{
    for (const auto& s : m_sections)
        if (ReportControl* c = s->control(name))
            return c;
    return nullptr;
}

void ActiveReport::formatSection(Section& s)
{
    switch (s.type()) {
    case SectionType::ReportHeader: ReportHeader_Format(); break;
    case SectionType::PageHeader: PageHeader_Format(); break;
    case SectionType::GroupHeader: GroupHeader_Format(s); break;
    case SectionType::Detail: Detail_Format(); break;
    case SectionType::GroupFooter: GroupFooter_Format(s); break;
    case SectionType::PageFooter: PageFooter_Format(); break;
    case SectionType::ReportFooter: ReportFooter_Format(); break;
    }
}

void ActiveReport::bindFields(Section& s)
{
    if (m_fields.isEmpty())
        return;
    for (const auto& c : s.controls())
        if (c->kind() == ControlKind::Field) {
            auto* f = static_cast<Field*>(c.get());
            if (!f->DataField.isEmpty()) {
                auto it = m_fields.constFind(f->DataField);
                if (it != m_fields.constEnd())
                    f->DataValue = *it;
            }
        }
}

void ActiveReport::Run()
{
    m_hasRun = false;
    Runner(*this, nullptr, {}).run();
    m_hasRun = true;
    reportCuts();
    if (m_viewer)
        m_viewer->reload();
}

void ActiveReport::reportCuts() const
{
    // A text its box cannot hold even at the smallest size prints cut; the
    // page is made all the same, and the message says what is missing.
    for (std::size_t p = 0; p < m_pages.size(); ++p)
        for (const DrawOp& op : m_pages[p].ops)
            if (const auto* t = std::get_if<TextOp>(&op); t && !t->cutFrom.isEmpty()) {
                const QString line = QStringLiteral("velkan: %1, page %2: a text too long for its box "
                                                    "prints cut: \"%3\"\n")
                                         .arg(documentName, QString::number(p + 1), t->cutFrom);
                std::fputs(line.toUtf8().constData(), stderr);
                cutTexts().push_back(QStringLiteral("%1, %2ページ: %3")
                                         .arg(documentName, QString::number(p + 1), t->cutFrom));
            }
}

void ActiveReport::ensureRun()
{
    if (!m_hasRun)
        Run();
}

void ActiveReport::runInto(std::vector<DrawOp>& ops, const QRectF& area)
{
    Runner(*this, &ops, area).run();
}

void ActiveReport::PrintReport(bool showPrintDialog)
{
    ensureRun();
    printPages(m_pages, documentName, showPrintDialog);
}

void ActiveReport::Export(PdfExport& filter)
{
    ensureRun();
    filter.Export(m_pages);
}

void ActiveReport::Show()
{
    ensureRun();
    if (!m_viewer) {
        m_viewer = new ReportViewer(this);
        // Placed by the program, not left to the window system: no larger
        // than the screen's work area less room for a frame and title bar,
        // in its middle; and wherever it ends up, the whole window stays on
        // the screen.
        if (QScreen* screen = m_viewer->screen() ? m_viewer->screen() : QGuiApplication::primaryScreen()) {
            const QSize room = screen->availableGeometry().size() - QSize(kFrameRoom, kFrameRoom);
            m_viewer->resize(m_viewer->size().boundedTo(room));
        }
        forms::centreOnScreen(m_viewer);
        forms::keepOnScreenWhenShown(*m_viewer);
    }
    m_viewer->show();
    m_viewer->raise();
}

} // namespace report
