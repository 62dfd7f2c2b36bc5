#pragma once

// The cool-bar of the menu control: bands in rows, each a grip, a caption
// and a child widget. A band starts a new row when it says so or when it
// would not fit whole in what is left of its row; the user
// drags a band by its grip onto another band to put it there, below the
// bar to start a new row with it, or sideways within itself to widen or
// narrow it. Every change of the layout is reported by layoutChanged.

#include <QWidget>

#include <vector>

class QLabel;

namespace menubar {

class CoolBar : public QWidget
{
    Q_OBJECT
public:
    explicit CoolBar(QWidget* parent = nullptr);

    // Appends a band holding `child`; its index (1-based, kept for its life).
    int addBand(QWidget* child, const QString& caption, const QString& key);
    void clear();
    int count() const { return int(m_bands.size()); }

    // By band index (1-based).
    QString key(int index) const;
    QWidget* child(int index) const;
    bool isBandVisible(int index) const;
    void setBandVisible(int index, bool visible);
    bool newRow(int index) const;
    void setNewRow(int index, bool on);
    // Width in twips (the band's own when none was set).
    double bandWidth(int index) const;
    void setBandWidth(int index, double twips);
    void setMinWidth(int index, int pixels);
    // Place of the band in the bar, from 1.
    int position(int index) const;
    void moveBand(int index, int position);

    // Height of the laid-out bands in pixels.
    int barHeight() const { return m_height; }

signals:
    void layoutChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Band
    {
        QWidget* frame = nullptr;
        QWidget* grip = nullptr;
        QLabel* caption = nullptr;
        QWidget* child = nullptr;
        QString key;
        bool visible = true;
        bool newRow = false;
        int widthPx = 0; // 0: the band's own width
        int minWidthPx = 0;
    };
    int naturalWidth(const Band& b) const;
    void relayout();
    int bandAt(const QPoint& barPos) const;

    std::vector<Band> m_bands; // by index - 1
    std::vector<int> m_order;  // band indexes by position
    int m_laidOutWidth = -1;
    int m_height = 0;
    int m_dragBand = 0;
    QPoint m_dragStart;
    int m_dragStartWidth = 0;
};

} // namespace menubar
