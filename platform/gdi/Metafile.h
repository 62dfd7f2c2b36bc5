#pragma once

// Windows metafiles (WMF) kept as their records and played as vectors onto
// any painter, so that a metafile picture is drawn at the resolution of the
// box or page it lands on instead of as pixels of its nominal size.

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace gdi {

class Metafile
{
public:
    // Whether the bytes begin as a metafile does (with or without the
    // placeable header); says nothing of the rest.
    static bool looksLike(const QByteArray& bytes);

    // The metafile the bytes hold; null when they are none or are damaged
    // (a record that runs past the end, no end record, no picture frame).
    static std::shared_ptr<const Metafile> read(const QByteArray& bytes);

    // The picture's size in inches, as its header gives it (1440 units an
    // inch when there is no placeable header).
    QSizeF inches() const { return m_inches; }

    // Plays the records so that the picture's frame fills the target.
    void play(QPainter& painter, const QRectF& target) const;

    // The picture drawn on white, `size` pixels large.
    QImage render(const QSize& size) const;

private:
    struct Record
    {
        std::uint16_t function = 0;
        std::vector<std::int16_t> params;
    };
    std::vector<Record> m_records;
    QRectF m_frame; // logical units
    QSizeF m_inches;
};

} // namespace gdi
