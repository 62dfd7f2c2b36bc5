#pragma once

// Writes Windows metafiles record by record, for the tests of the metafile
// player and of the pages that draw metafile pictures.

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace gditest {

// Writes a metafile record by record, behind a placeable header.
class WmfWriter
{
public:
    // The picture's box in logical units, `perInch` of them an inch.
    WmfWriter(int w, int h, int perInch) : m_w(w), m_h(h), m_perInch(perInch) {}
    WmfWriter& record(unsigned function, std::vector<int> params)
    {
        m_records.push_back({function, std::move(params)});
        return *this;
    }
    QByteArray bytes(bool withEnd = true) const
    {
        QByteArray b;
        auto u16 = [&](unsigned v) {
            b.append(char(v & 0xFF));
            b.append(char((v >> 8) & 0xFF));
        };
        auto u32 = [&](std::uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        u32(0x9AC6CDD7);
        u16(0);
        u16(0);
        u16(0);
        u16(unsigned(m_w));
        u16(unsigned(m_h));
        u16(unsigned(m_perInch));
        u32(0);
        unsigned sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= unsigned(std::uint8_t(b[i]) | (std::uint8_t(b[i + 1]) << 8));
        u16(sum);
        QByteArray body;
        auto records = m_records;
        if (withEnd)
            records.push_back({0, {}});
        unsigned largest = 3;
        for (const auto& [function, params] : records) {
            const unsigned words = 3 + unsigned(params.size());
            largest = std::max(largest, words);
            for (int i = 0; i < 4; ++i)
                body.append(char((words >> (8 * i)) & 0xFF));
            body.append(char(function & 0xFF));
            body.append(char(function >> 8));
            for (int p : params) {
                body.append(char(p & 0xFF));
                body.append(char((p >> 8) & 0xFF));
            }
        }
        u16(1);
        u16(9);
        u16(0x0300);
        u32(std::uint32_t(9 + body.size() / 2));
        u16(4);
        u32(largest);
        u16(0);
        b.append(body);
        return b;
    }

private:
    int m_w, m_h, m_perInch;
    std::vector<std::pair<unsigned, std::vector<int>>> m_records;
};

} // namespace gditest
