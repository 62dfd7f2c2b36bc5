// The output side's fixture drawing painted through the engine's own root
// (its routing, layer switches, coordinate system and display control) must
// match the golden images the output side pins with its stand-in root.

#include "EngineFixture.h"
#include "Fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cadtest;

namespace {

// What the fixture builder needs of a root: the store and the hidden layers.
struct FixtureRoot
{
    struct Hidden
    {
        cadcontrol::clsCadMain& root;
        void clear()
        {
            for (short i = 1; i <= 16; ++i)
                root.setIntLayerDisp(i, 1);
        }
        void insert(long layer) { root.setIntLayerDisp(static_cast<short>(layer), 0); }
    };
    cadcontrol::clsCadMain& root;
    Hidden hiddenLayers{root};
    cadstore::clsDataBase& db() { return *root.clsDataBase(); }
};

void expectGolden(const QImage& image, const QString& name)
{
    const QImage golden(QStringLiteral(VELKAN_OUTPUT_GOLDEN "/") + name);
    ASSERT_FALSE(golden.isNull()) << name.toStdString();
    const double share = fixture::differingShare(image, golden);
    EXPECT_LE(share, 0.01) << name.toStdString();
    if (share > 0.01)
        image.save(QDir::temp().filePath("cadcontrol_" + name));
}

class Golden : public ::testing::Test
{
protected:
    void SetUp() override
    {
        e.convert().setIntScaleRate(fixture::kScale);
        e.convert().setUnitType(3);
        e.convert().setPrecision(1);
        // The golden images show the figures on a plain white sheet.
        e.display().setPaperFrameSwitch(false);
        e.display().setGridSwitch(false);
        FixtureRoot r{e.root};
        drawing = fixture::build(r, dir.filePath("picture.png"));
    }
    void TearDown() override
    {
        EXPECT_EQ(e.root.intOutPutMode(), 1);
        EXPECT_EQ(e.root.processCount(), 0);
        EXPECT_TRUE(e.form.enabled);
    }
    QImage screen()
    {
        e.root.SCS_gsPaint();
        return e.image().copy();
    }
    void mark(long count)
    {
        e.root.clsDataBase()->gsSetMarkAll(0);
        for (long i = 0; i < count && i < long(drawing.figures.size()); ++i)
            e.root.clsDataBase()->gsSetMarkFigure(drawing.figures[std::size_t(i)], 1);
    }

    Engine e{1188, 840};
    QTemporaryDir dir;
    fixture::Drawing drawing;
};

} // namespace

TEST_F(Golden, EveryFigureKindPaintsAsTheGoldenImage)
{
    const QImage image = screen();
    expectGolden(image, "fixture.png");
    // The hidden layer's thick diagonal is not drawn: the paper's centre stays white.
    EXPECT_EQ(image.pixel(594, 420) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(Golden, MarkedFiguresOneThirtyOneAndThirtyTwo)
{
    cadstore::clsDataBase& db = *e.root.clsDataBase();
    for (int i = 0; i < 20; ++i)
        db.gfSetLine(cadstore::FidLine, fixture::P(10, 5 + i * 0.2), fixture::P(12, 5 + i * 0.2, 1005));
    // The same figures as the output side marks: every stored figure but the
    // hidden diagonal, in walk order.
    fixture::Addresses all;
    db.addListener(&all);
    db.gsOutputAllFigure();
    db.removeListener(&all);
    drawing.figures.clear();
    for (long f : all.walked)
        if (f != drawing.hidden)
            drawing.figures.push_back(f);
    ASSERT_GE(drawing.figures.size(), 32u);
    struct Case
    {
        long marked;
        const char* golden;
        bool handles;
    };
    for (const Case c : {Case{1, "marked1.png", false}, Case{31, "marked31.png", true},
                         Case{32, "marked32.png", false}}) {
        mark(c.marked);
        const QImage image = screen();
        auto* painter = dynamic_cast<cadoutput::clsOutputFigure*>(e.root.clsOutputFigure());
        EXPECT_EQ(painter->figureHandles(), c.handles) << c.marked;
        expectGolden(image, c.golden);
    }
}

TEST_F(Golden, EmphasisThroughTheRootsProperties)
{
    e.root.setEmphasisColor(0x0000FF);
    e.root.setEmphasisFlag(true);
    EXPECT_TRUE(e.root.EmphasisFlag());
    EXPECT_EQ(e.root.EmphasisColor(), 0x0000FF);
    const QImage image = screen();
    expectGolden(image, "emphasis.png");
}
