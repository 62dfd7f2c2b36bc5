// The box of several lines: what a paste, a drop or the input method hands
// it is taken with its line ends and without any other control character.

#include "InputTestApp.h"

#include "input/LinesBox.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Taken
{
    const char* name;
    QString given;
    QString taken;
};

} // namespace

TEST(LinesBox, TakesLineEndsAndNoOtherControlCharacter)
{
    const std::vector<Taken> rows = {
        // A tab from a spreadsheet's cells printed as a box glyph.
        {"tab", QStringLiteral("a\tb"), QStringLiteral("a b")},
        // A CR LF pasted from another program made an empty line besides.
        {"CR LF", QStringLiteral("a\r\nb"), QStringLiteral("a\nb")},
        {"lone CR", QStringLiteral("a\rb"), QStringLiteral("a\nb")},
        {"LF", QStringLiteral("a\nb"), QStringLiteral("a\nb")},
        // Invisible on the form, a box glyph on the page.
        {"C0 and DEL", QStringLiteral("a\x01\x0b\x1b\x7f" "b"), QStringLiteral("ab")},
        {"C1", QString::fromUtf16(u"a\u0085\u009fb"), QStringLiteral("ab")},
        {"words kept", QStringLiteral("安全訓練　実施"), QStringLiteral("安全訓練　実施")},
    };
    for (const Taken& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(input::LinesBox::takenText(row.given), row.taken);
        input::LinesBox box;
        box.show();
        box.setFocus();
        QGuiApplication::clipboard()->setText(row.given);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.toPlainText(), row.taken) << "pasted";
    }
}
