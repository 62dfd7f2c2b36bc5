// The box of several lines: what a paste, a drop or the input method hands
// it is taken with its line ends and without any other control character.

#include "InputTestApp.h"

#include "input/LinesBox.h"
#include "text/testing/BreakCases.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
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

// Typed with keys at every offset before the end of the box's first line,
// a number with its separators and unit, a count, a range and a decimal
// break on screen where the printed page breaks them: each stays whole on
// one line, and no line starts with a closing mark or the range's wave dash.
// A box narrowed or widened after the typing lays its lines out again alike.
TEST(LinesBox, BreaksLinesWhereThePrintedPageBreaksThem)
{
    input::LinesBox box;
    box.resize(160, 200);
    box.show();
    for (const texttest::BreakCase& c : texttest::breakCases()) {
        SCOPED_TRACE(c.name);
        bool broken = false;
        for (int n = 0; n <= 24; ++n) {
            const QString typed = texttest::filler(n) + c.text;
            box.resize(160, 200);
            box.clear();
            box.setFocus();
            for (const QChar ch : typed) {
                QKeyEvent key(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
                QApplication::sendEvent(&box, &key);
            }
            ASSERT_EQ(box.toPlainText(), typed);
            QStringList lines = box.shownLines();
            broken = broken || lines.size() > 1;
            EXPECT_EQ(texttest::badBreak(typed, lines, c.whole).toStdString(), "") << n;
            box.resize(130, 200);
            EXPECT_EQ(texttest::badBreak(typed, box.shownLines(), c.whole).toStdString(), "") << n << ", narrowed";
        }
        EXPECT_TRUE(broken) << "the text never took two lines";
    }
}

// Given the lines its page prints, a box shows the same characters on each
// line, whatever its own width holds; blanks the page drops at a break stay
// at the end of the screen's line before, and a paragraph the page knows
// nothing of is laid out by the box's own width. The page's lines follow
// the text as it is typed on.
TEST(LinesBox, ShowsTheLinesItsPageGives)
{
    input::LinesBox box;
    box.resize(400, 200);
    box.show();
    // The page: five characters a line, a blank at a break dropped.
    box.breakAsPrinted([](const QString& text) {
        std::vector<QStringList> out;
        for (const QString& para : text.split(QLatin1Char('\n'))) {
            QStringList lines;
            QString rest = para;
            while (rest.size() > 5) {
                lines << rest.left(5);
                rest = rest.mid(5);
                if (rest.startsWith(QChar(0x3000)))
                    rest.remove(0, 1);
            }
            lines << rest;
            out.push_back(lines);
        }
        return out;
    });
    box.setFocus();
    auto type = [&box](const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&box, &key);
        }
    };
    type(QStringLiteral("北山地区県　道路改良工事"));
    EXPECT_EQ(box.shownLines(), (QStringList{QStringLiteral("北山地区県　"), QStringLiteral("道路改良工"),
                                             QStringLiteral("事")}));
    QTest::keyClick(&box, Qt::Key_Return);
    type(QStringLiteral("舗装補修工事法面"));
    EXPECT_EQ(box.shownLines(),
              (QStringList{QStringLiteral("北山地区県　"), QStringLiteral("道路改良工"), QStringLiteral("事"),
                           QStringLiteral("舗装補修工"), QStringLiteral("事法面")}));
}
