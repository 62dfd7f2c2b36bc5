#pragma once

// A paint device whose QPainter drawing becomes page drawing operations, so
// that components which paint themselves (charts) appear on report pages in
// every output, PDF included. Its coordinates are twips from the top left
// corner of the rectangle it records into.

#include "report/DisplayList.h"

#include <QPaintDevice>

#include <memory>

namespace report {

class PageCanvas;

class PageRecorder : public QPaintDevice
{
public:
    PageRecorder(std::vector<DrawOp>& ops, const QRectF& area);
    PageRecorder(PageCanvas& canvas, const QRectF& area);
    ~PageRecorder() override;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QRectF m_area;
    std::unique_ptr<QPaintEngine> m_engine;
};

} // namespace report
