#include "input/FromStart.h"
#include "forms/testing/InkRows.h"

#include "InputTestApp.h"

#include <QFontMetrics>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using formstest::inkRows;

// Types `text` a key each, as an input method hands over what it composed.
void typeKeys(QWidget& box, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&box, &press);
    }
}

struct TwoLineForm
{
    QWidget window;
    QLineEdit* tall = new QLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    TwoLineForm()
    {
        tall->setGeometry(10, 10, 220, 2 * QFontMetrics(tall->font()).lineSpacing() + 10);
        other->setGeometry(10, 80, 220, 22);
        input::showFromStart(*tall);
        window.resize(260, 120);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Full-width characters one line of the tall box holds.
    int perLine() const
    {
        const QFontMetrics fm(tall->font());
        return (tall->width() - 2 * 2 - 4) / fm.horizontalAdvance(QStringLiteral("北"));
    }
    QPoint onLine(int line, int chars) const
    {
        const QFontMetrics fm(tall->font());
        const int top = (tall->height() - 2 * fm.lineSpacing()) / 2;
        return {4 + chars * fm.horizontalAdvance(QStringLiteral("北")) + 1,
                top + line * fm.lineSpacing() + fm.lineSpacing() / 2};
    }
};

} // namespace

// A box two lines high shows its text on both lines while it is typed in,
// as it does once left, and a click on either line puts the cursor there.
TEST(FromStart, ABoxOfTwoLinesReadsWrappedWhileItIsTypedIn)
{
    TwoLineForm f;
    const int per = f.perLine();
    ASSERT_GT(per, 4);
    const QString text = QString(QStringLiteral("北山川中流部河川改修工事護岸基礎工附帯工事一式")).repeated(2).left(2 * per - 2);
    QTest::mouseClick(f.tall, Qt::LeftButton, {}, f.onLine(0, 0));
    ASSERT_TRUE(f.tall->hasFocus());
    typeKeys(*f.tall, text);
    ASSERT_EQ(f.tall->text(), text);
    // Ink over more than one line's height: two lines, not one scrolled
    // along.
    const int line = QFontMetrics(f.tall->font()).lineSpacing();
    auto both = [&](const char* when) {
        const std::vector<int> rows = inkRows(*f.tall);
        ASSERT_FALSE(rows.empty()) << when;
        EXPECT_GT(rows.back() - rows.front(), line) << when << " shows one line";
    };
    both("typed");
    // A click on the second line's start, then on the first line's third
    // character, puts the cursor before that character.
    QTest::mouseClick(f.tall, Qt::LeftButton, {}, f.onLine(1, 0));
    EXPECT_EQ(f.tall->cursorPosition(), per);
    // A drag over the second line selects what it passes.
    QTest::mousePress(f.tall, Qt::LeftButton, {}, f.onLine(1, 1));
    QTest::mouseMove(f.tall, f.onLine(1, 3));
    QTest::mouseRelease(f.tall, Qt::LeftButton, {}, f.onLine(1, 3));
    EXPECT_EQ(f.tall->selectedText(), f.tall->text().mid(per + 1, 2));
    QTest::mouseClick(f.tall, Qt::LeftButton, {}, f.onLine(0, 3));
    EXPECT_EQ(f.tall->cursorPosition(), 3);
    QTest::keyClicks(f.tall, QStringLiteral("X"));
    EXPECT_EQ(f.tall->text(), text.left(3) + QStringLiteral("X") + text.mid(3));
    both("after a click");
    QTest::keyClick(f.tall, Qt::Key_Tab);
    EXPECT_FALSE(f.tall->hasFocus());
    both("left");
}

// A one-line box keeps its own way of editing: it scrolls along its line.
TEST(FromStart, AOneLineBoxIsEditedAsItsOwn)
{
    TwoLineForm f;
    f.tall->setFixedHeight(22);
    f.tall->setFocus();
    typeKeys(*f.tall, QString(QStringLiteral("北")).repeated(40));
    f.tall->grab(); // the box works out its scrolling as it paints
    QTest::mouseClick(f.tall, Qt::LeftButton, {}, QPoint(8, 11));
    // The box's own painting scrolls the text to its end; a click at the
    // left goes to what is shown there, far from the start.
    EXPECT_GT(f.tall->cursorPosition(), 10);
}
