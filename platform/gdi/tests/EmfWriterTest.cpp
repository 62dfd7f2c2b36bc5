/*
 * Checks the bytes and records that EmfWriter produces: the file header, a large polygon, a text
 * record and the writing to disk. Most tests make a few drawing calls and then read fields back at
 * fixed offsets, either from the finished file or from the last record.
 */
#include "gdi/EmfWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads four bytes at offset o, lowest byte first, whatever the byte order of the machine. The
// caller must keep o + 3 inside the vector.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t o)
{
    return std::uint32_t(b[o]) | std::uint32_t(b[o + 1]) << 8 | std::uint32_t(b[o + 2]) << 16
           | std::uint32_t(b[o + 3]) << 24;
}

TEST(EmfWriterTest, HeaderCarriesFrameSignatureSizesAndDescription)
{
    gdi::EmfWriter emf;
    emf.setMapMode(3);
    const auto pen = emf.createPen(0, 50, 0x0000FF);
    emf.selectObject(pen);
    emf.moveTo(0, -100);
    emf.lineTo(1000, -100);
    emf.selectStock(gdi::EmfWriter::kBlackPen);
    emf.deleteObject(pen);
    EXPECT_EQ(emf.liveObjects(), 0u);

    const auto bytes = emf.fileBytes({0, 0, 29800, 21100}, "QXCAD application", "meta file");
    EXPECT_EQ(u32(bytes, 0), 1u);
    EXPECT_EQ(int(u32(bytes, 24)), 0);      // frame left
    EXPECT_EQ(int(u32(bytes, 32)), 29800);  // frame right
    EXPECT_EQ(int(u32(bytes, 36)), 21100);  // frame bottom
    EXPECT_EQ(u32(bytes, 40), 0x464D4520u);
    EXPECT_EQ(u32(bytes, 48), bytes.size());
    // The seven calls from setMapMode to deleteObject write one record each: 1 + 7 + 1 = 9.
    EXPECT_EQ(u32(bytes, 52), 9u);          // header, 7 records, end
    // 17 characters and a NUL, then 9 characters with their NUL, then the closing NUL: 29 in all.
    EXPECT_EQ(u32(bytes, 60), 17u + 1 + 10 + 1); // description characters
    // The description reads "QXCAD application" NUL "meta file" NUL NUL.
    const std::size_t off = u32(bytes, 64);
    std::u16string text;
    for (std::size_t i = 0; i < 29; ++i)
        text.push_back(char16_t(bytes[off + 2 * i] | bytes[off + 2 * i + 1] << 8));
    // The length is given because the text holds NULs, at which a plain literal would end.
    EXPECT_EQ(text, std::u16string(u"QXCAD application\0meta file\0\0", 29));
    // The file ends with the end record.
    EXPECT_EQ(u32(bytes, bytes.size() - 20), 14u);
}

// Coordinates reach 1999 * 100000 = 199900000, far beyond 16 bits, so a shortened point or bound
// would show.
TEST(EmfWriterTest, PolygonsKeepEveryPointIn32Bits)
{
    gdi::EmfWriter emf;
    std::vector<gdi::EmfPoint> pts;
    for (int i = 0; i < 2000; ++i)
        pts.push_back({i * 100000, -i});
    emf.polygon(pts);
    const gdi::EmfRecord& r = emf.records().back();
    EXPECT_EQ(r.type, gdi::emr::Polygon);
    EXPECT_EQ(r.u32(16), 2000u);
    // Points start at 20 and take 8 bytes each, so this is the X of the last one.
    EXPECT_EQ(r.i32(20 + 8 * 1999), 199900000);
    EXPECT_EQ(r.i32(8), 199900000); // bounds right
}

TEST(EmfWriterTest, TextRecordPointsAtItsCharactersAndAdvances)
{
    gdi::EmfWriter emf;
    emf.extTextOut(100, -200, u"A\u25CB", {40, 80});
    const gdi::EmfRecord& r = emf.records().back();
    ASSERT_EQ(r.type, gdi::emr::ExtTextOutW);
    // Offsets count from the record's start; params begin 8 bytes in.
    EXPECT_EQ(r.i32(28), 100);  // reference point
    EXPECT_EQ(r.i32(32), -200);
    EXPECT_EQ(r.u32(36), 2u);   // characters
    // Both values count from the record's start, while i32 and params count from 8 bytes later.
    // Hence the - 8 at each use below.
    const std::uint32_t offString = r.u32(40), offDx = r.u32(64);
    EXPECT_EQ(offString, 76u);
    EXPECT_EQ(r.params.at(offString - 8), 'A');
    // The second character follows the two bytes of 'A'; 0x25CB is stored as CB, then 25.
    EXPECT_EQ(r.params.at(offString - 8 + 2), 0xCB);
    EXPECT_EQ(r.params.at(offString - 8 + 3), 0x25);
    EXPECT_EQ(r.i32(offDx - 8), 40);
    EXPECT_EQ(r.i32(offDx - 8 + 4), 80);
    // Two advances of 4 bytes each are the last 8 bytes of the record.
    EXPECT_EQ(8 + r.params.size(), offDx + 8u);
}

TEST(EmfWriterTest, UnwritablePathLeavesNothingBehind)
{
    QTemporaryDir dir;
    gdi::EmfWriter emf;
    emf.lineTo(1, 1);
    std::string error;
    // The folder does not exist, so the write must fail and say why in error.
    EXPECT_FALSE(emf.writeFile((dir.path() + "/no/such/folder/x.emf").toStdString(), {0, 0, 1, 1}, "a", "b",
                               &error));
    EXPECT_FALSE(error.empty());
    const QString target = dir.filePath("x.emf");
    // A three-byte file already stands at the target, so the next write has to replace it.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(emf.writeFile(target.toStdString(), {0, 0, 1, 1}, "a", "b"));
    // Only the target may be listed, so no helper file remains beside it. The size check then
    // shows that the three old bytes were replaced.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"x.emf"}));
    EXPECT_GT(QFile(target).size(), 100);
}

} // namespace
