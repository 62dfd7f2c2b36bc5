#pragma once

// Captions above a grid that head runs of its columns (an item's name and
// limits over its design, measured and difference columns). Each stands over
// its columns wherever the grid is scrolled sideways or its columns are
// sized: the part of it over columns scrolled out of the grid's view is cut
// off, and a caption whose columns are all out of view is hidden.

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace grid {
class Spread;
}

namespace family {

class ColumnCaptions : public QObject
{
public:
    // An edge of a caption: pixels from the left or the right edge of its run.
    struct Edge
    {
        bool fromRight = false;
        int offset = 0;
    };

    // The captions are children of the grid's parent.
    explicit ColumnCaptions(grid::Spread& grid);

    // `caption` spans columns first..last between the edges `left` and
    // `right`; its own top and height stay.
    void add(QWidget* caption, long first, long last, Edge left, Edge right);
    // Places every caption over its columns as the grid shows them now.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Caption
    {
        QPointer<QWidget> widget;
        long first, last;
        Edge left, right;
    };
    grid::Spread& m_grid;
    std::vector<Caption> m_captions;
};

} // namespace family
