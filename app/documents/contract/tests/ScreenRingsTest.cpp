// The licence rings of the document forms as the screen shows them: each
// ring holds its word and touches no other ink (its word's strokes, the
// next words, the boxes beside them), measured on the rendered pixels.

#include "DocumentFixture.h"
#include "documents/contract/B030/frmB030.h"
#include "documents/contract/B030/modB030.h"
#include "documents/contract/B040/frmB040.h"
#include "documents/contract/B040/modB040.h"

#include <QImage>
#include <QLabel>

using namespace contracttest;

namespace {

// Opens the B030 and B040 forms and checks their licence rings by comparing grabs of a ring's
// frame with the ring hidden and shown. Pixels dark only in the second grab are the ring's own
// ink. That ink is tested against its word's ink, then against all ink of the frame, and last
// against the neighbouring ring's ink. The second pass relies on the first having left the rings
// hidden.
bool inked(const QImage& img, int x, int y)
{
    return img.rect().contains(x, y) && qGray(img.pixel(x, y)) < 160;
}

// A null rectangle united with a pixel gives that pixel's rectangle, so the box starts at the
// first match. With no match it stays null, which callers detect with isEmpty().
QRect inkBox(const QImage& img, auto&& wanted)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (wanted(x, y))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// The numbers 110 and 120 given to addSheet are those the test opens the forms by, so the two must
// change together.
class ScreenRings : public DocumentData
{
protected:
    void SetUp() override
    {
        DocumentData::SetUp();
        addSheet("B030", "下請負人に関する事項", 110, 43, modB030::gfCreateSheet);
        addSheet("B040", "施工体制台帳", 120, 44, modB040::gfCreateSheet);
        ASSERT_EQ(modA000::gfCreateSheet(100, 0, 0), 0);
    }

    // Every licence ring of `form`, each shown alone over its frame.
    static void expectRingsClear(QWidget& form, const char* code)
    {
        int rings = 0;
        for (const char* kind : {"lblDaijin", "lblTiji", "lblTokutei", "lblIppan"})
            for (const char* line : {"1", "2"}) {
                const QString name = QString::fromLatin1(kind) + QString::fromLatin1(line);
                auto* ring = form.findChild<QLabel*>(name);
                auto* word = form.findChild<QLabel*>(QString::fromLatin1(kind) + "Word" + line);
                ASSERT_TRUE(ring && word) << code << " " << name.toStdString();
                QWidget* frame = ring->parentWidget();
                // All rings of the frame go, not just this one, so that no other ring counts as
                // ink in the bare grab.
                for (QLabel* r : frame->findChildren<QLabel*>())
                    if (r->objectName().startsWith(QLatin1String("lbl")) && r->text() == QStringLiteral("○"))
                        r->hide();
                const QImage without = frame->grab().toImage();
                ring->show();
                const QImage with = frame->grab().toImage();
                ring->hide();
                // The geometry is in the word's parent's coordinates and is used on the frame's
                // grab, so word and ring must share a parent.
                const QRect cell = word->geometry();
                const QRect wordInk =
                    inkBox(without, [&](int x, int y) { return cell.contains(x, y) && inked(without, x, y); });
                const QRect ringInk = inkBox(with, [&](int x, int y) {
                    return inked(with, x, y) && !inked(without, x, y);
                });
                const std::string what = std::string(code) + " " + name.toStdString();
                ASSERT_FALSE(wordInk.isEmpty()) << what;
                // Without this stop, a ring that draws nothing would pass the touching check,
                // whose loops would find no pixels.
                ASSERT_FALSE(ringInk.isEmpty()) << what << " draws nothing";
                // Shrinking by one pixel asks for a ring outside the word on all four sides: ring
                // ink across 10 to 40 allows word ink across 11 to 39.
                EXPECT_TRUE(ringInk.adjusted(1, 1, -1, -1).contains(wordInk))
                    << what << " does not hold its word";
                // No pixel of the ring on or beside any ink of the frame.
                int touching = 0;
                // This counts pairs, not pixels: one ring pixel beside three dark ones adds 3.
                // Only zero matters. Neighbours outside the image count as blank.
                for (int y = ringInk.top(); y <= ringInk.bottom(); ++y)
                    for (int x = ringInk.left(); x <= ringInk.right(); ++x)
                        if (inked(with, x, y) && !inked(without, x, y))
                            for (int dy = -1; dy <= 1; ++dy)
                                for (int dx = -1; dx <= 1; ++dx)
                                    touching += inked(without, x + dx, y + dy) ? 1 : 0;
                EXPECT_EQ(touching, 0) << what << " touches ink";
                ++rings;
            }
        // Four kinds on two lines make 8.
        EXPECT_EQ(rings, 8) << code;
        // Neighbouring rings shown together keep white between them (知事
        // and 特定 ran into each other on B030).
        const char* kinds[] = {"lblDaijin", "lblTiji", "lblTokutei", "lblIppan"};
        for (const char* line : {"1", "2"})
            for (int k = 0; k + 1 < 4; ++k) {
                auto* left = form.findChild<QLabel*>(QString::fromLatin1(kinds[k]) + line);
                auto* right = form.findChild<QLabel*>(QString::fromLatin1(kinds[k + 1]) + line);
                ASSERT_TRUE(left && right);
                QWidget* frame = left->parentWidget();
                left->hide();
                right->hide();
                const QImage without = frame->grab().toImage();
                // Each ring is grabbed without the other, since in one picture their inks could
                // not be told apart.
                left->show();
                const QImage withLeft = frame->grab().toImage();
                left->hide();
                right->show();
                const QImage withRight = frame->grab().toImage();
                right->hide();
                int touching = 0;
                for (int y = 0; y < without.height(); ++y)
                    for (int x = 0; x < without.width(); ++x)
                        if (inked(withLeft, x, y) && !inked(without, x, y))
                            for (int dy = -1; dy <= 1; ++dy)
                                for (int dx = -1; dx <= 1; ++dx)
                                    touching += inked(withRight, x + dx, y + dy) && !inked(without, x + dx, y + dy) ? 1 : 0;
                EXPECT_EQ(touching, 0) << code << " " << kinds[k] << line << " touches " << kinds[k + 1] << line;
            }
    }
};

} // namespace

TEST_F(ScreenRings, EachLicenceRingHoldsItsWordAndTouchesNoOtherInk)
{
    auto b030 = openForm<frmB030>(110);
    // A fatal assertion inside the helper leaves only the helper, so B040 is still checked when
    // B030 fails.
    expectRingsClear(*b030, "B030");
    auto b040 = openForm<frmB040>(120);
    expectRingsClear(*b040, "B040");
}
