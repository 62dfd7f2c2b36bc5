#pragma once

// The printed sheets of code A390 (one layer of a layered road sheet), A4
// landscape: rptA390 prints twelve measuring rows a page, a first layer's
// four items on one page, a later layer's seven on two (items 1-6, then
// item 7); rptA390Child prints a later layer with data in its first four
// rows only on one page, items 1-7 in two blocks of the same four rows.
// Both print the head, the layer's sketch and the limits of each item; an
// item whose limits are not in the master prints no limits.

#include "core/Mod_Base.h"
#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"
#include "sheets/roadbase/A390/modA390Check.h"

#include <QRectF>

// What both layouts share: the key, the layer's position, captions, head
// values, items, limits and sketch.
class rptA390Base : public family::SheetReportFrame
{
protected:
    // The head row into f測定者, f種別名称 and fFH; 1 when there is none.
    long mfOpenHeadData();
    void setLayerCaptions();
    void loadItems();
    // A limit cell and its unit: empty for "no limit" (100000000 or more)
    // and for an item whose limits are not in the master.
    void setLimit(const QString& limitName, const QString& unitName, long item, bool upper);
    void drawSketch(const QRectF& rect);
    void buildHead(report::Section& head, double fhTop);

    long mlngBranchSeq = 0;
    bool mblnFirstBranch = true;
    modA390Check::A390Items mtypKijyunName;
    KijuntiRecord mtypKijyun[8];
    long m_kijyunStatus = 0;
    QRectF m_image;
};

class rptA390 : public rptA390Base
{
public:
    rptA390();

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_FetchData(bool& eof) override;
    void PageHeader_Format() override;

private:
    long mfOpenBodyData(long first, long last);
    void msSetKijyunLabels(long first, long last, long count);

    long mlngPageCount = 1;
    long mlngPageIndex = 1;
    long mlngRowNo = 1;
    bool m_bodyOpen = false;
    Mod_DBIO::AdoRecordset mrsBody;
};

class rptA390Child : public rptA390Base
{
public:
    rptA390Child();

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;
    void PageHeader_Format() override;

private:
    void msClearFields();
    void msSetKijyunLabels();

    long mlngItemCount = 4;
    long mlngRowNo = 0;
    Mod_DBIO::AdoRecordset mrsBody;
};
