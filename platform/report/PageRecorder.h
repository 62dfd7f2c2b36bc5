#pragma once

// A paint device whose QPainter drawing becomes page drawing operations, so
// that components which paint themselves (charts) appear on report pages in
// every output, PDF included. Its coordinates start at the top left corner
// of the rectangle it records into, in units of a given number of twips
// (1: twips; 15: screen pixels of 96 dots per inch, as forms paint).

#include "report/DisplayList.h"

#include <QPaintDevice>

#include <memory>

namespace report {

class PageCanvas;

class PageRecorder : public QPaintDevice
{
public:
    PageRecorder(std::vector<DrawOp>& ops, const QRectF& area, double unitTwips = 1.0);
    PageRecorder(PageCanvas& canvas, const QRectF& area, double unitTwips = 1.0);
    ~PageRecorder() override;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QRectF m_area;
    double m_unit;
    std::unique_ptr<QPaintEngine> m_engine;
};

} // namespace report
