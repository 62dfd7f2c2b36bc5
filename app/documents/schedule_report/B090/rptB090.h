#pragma once

// The printed monthly schedule report: a landscape page per eight items and
// nine months (item pages, each with its month pages), the head on page 1,
// item texts with changed values above struck initial ones, and the plan
// and actual bars of both editions drawn on the page with the cumulative
// progress figures of the whole work (ScheduleBars).

#include "documents/contract/DocumentReportFrame.h"
#include "documents/schedule_report/B090/ScheduleBars.h"

#include <array>
#include <string>
#include <vector>

class rptB090 : public contract::DocumentReportFrame, private modB090::BarCanvas
{
public:
    rptB090();

    void ActiveReport_DataInitialize() override;
    void ReportHeader_Format() override;
    void ActiveReport_PageStart() override;
    void PageHeader_Format() override;
    void ActiveReport_FetchData(bool& eof) override;
    void Detail_Format() override;
    void PageFooter_Format() override;
    void ActiveReport_ReportEnd() override;

    // The pages made, as "month page-item page" in order (for the tests).
    const std::vector<std::string>& pageNumbers() const { return m_pageNumbers; }

protected:
    long runLoaders() override;

private:
    // BarCanvas: the page canvas in detail-band twips.
    void drawLine(double x1, double x2, double y1, double y2, int pen, int colour) override;
    double drawLabel(double x, double y, const std::string& text, int colour) override;
    double labelWidth(const std::string& text) override;
    void setFigure(const std::string& field, const std::string& text) override;
    int yOff() const override;

    void msSetHead();
    void msSetWorkMonths();
    void msClearDetail();
    void msLoadItemPage();
    void mfSetDetail();
    void msNextPage();
    void msDrawGrid();
    void msShowChange(const QString& changed, const QString& initial, bool number);
    void msStrikeInitial(report::TextControl& changed, report::TextControl& initial, bool number);

    modB090::ScheduleData m_data;
    modB090::ScheduleBars m_bars;
    std::vector<std::string> m_head; // the head row's columns by gfGetSqlHead order
    std::vector<std::string> m_headNames;
    int m_itemPage = 1, m_monthPage = 1, m_monthPages = 0;
    bool m_hasPeriod = false, m_newItemPage = true, m_lastPage = false, m_dataEnd = false,
         m_afterEnd = false;
    int m_detailTop = 1970;
    double m_shareCarry = 0;
    std::string m_workStart, m_workEnd, m_pageMonth; // era texts
    std::string m_amount, m_amountChanged;
    std::size_t m_nextItem = 0;
    std::vector<std::string> m_pageNumbers;
};
