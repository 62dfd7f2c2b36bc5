#pragma once

// A scroll bar whose thumb is a small block of fixed size, as the forms'
// scroll bars have, and whose large change (a click in its track, Page Up or
// Page Down) is kept apart from the thumb. Qt draws a thumb as long as its
// page step: a bar whose page step is a whole work area over a short range
// gets a thumb that fills most of its track, and the short rest of the track
// at its far end reads as the thumb, standing where the view is not.

#include <QScrollBar>

namespace forms {

class ScrollBar : public QScrollBar
{
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    int largeChange() const { return m_largeChange; }
    void setLargeChange(int change);

protected:
    // A page step set from outside (a view setting its bar up) becomes the
    // large change; the page step itself stays the small change.
    void sliderChange(SliderChange change) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int thumbStep() const;
    void keepSmallPageStep();

    int m_largeChange = 10;
    bool m_keeping = false;
};

// Sets a bar's large change: a ScrollBar's own, any other bar's page step.
void setLargeChange(QScrollBar& bar, int change);

} // namespace forms
