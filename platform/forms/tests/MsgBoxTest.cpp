#include "forms/MsgBox.h"

#include "forms/CommonDialog.h"
#include "forms/QtPrompter.h"
#include "forms/ScriptedPrompter.h"
#include "forms/Twips.h"
#include "forms/UserStep.h"
#include "vb/Error.h"

#include "forms/TestApplication.h"
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace forms;

namespace {

QApplication& app() { return forms::testApplication(); }

std::string rep(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct CenterRow
{
    const char* name;
    std::string text;
    std::string expected;
};

} // namespace

TEST(CenterMessage, Table)
{
    const std::string sixteenLines = rep("a\r\n", 15) + "a";
    std::string sixteenCentred = rep("a\r\n", 16);
    const CenterRow rows[] = {
        // Full-width characters count two bytes: 6 over 2 gives a pad of 2.
        {"full over half", "日本語\r\nab", "日本語\r\n  ab\r\n"},
        // Half to even: differences 1, 3, 5 give pads 0, 2, 2.
        {"diff 1", "abc\r\nab", "abc\r\nab\r\n"},
        {"diff 3", "abcd\r\na", "abcd\r\n  a\r\n"},
        {"diff 5", "abcdef\r\na", "abcdef\r\n  a\r\n"},
        {"diff 2", "abcd\r\nab", "abcd\r\n ab\r\n"},
        {"one line", "abc", "abc\r\n"},
        {"empty", "", "\r\n"},
        // A final CR LF adds an empty line padded to half the widest width.
        {"final crlf", "abcd\r\n", "abcd\r\n  \r\n"},
        {"half-width kana is one byte", "ｱｲｳｴ\r\nア", "ｱｲｳｴ\r\n ア\r\n"},
        {"sixteen lines centred", sixteenLines, sixteenCentred},
        // The sixteenth CR: the text comes back as it was.
        {"sixteen lines with final crlf", rep("a\r\n", 16), rep("a\r\n", 16)},
        {"seventeen lines", rep("ab\r\n", 16) + "x", rep("ab\r\n", 16) + "x"},
        // A lone LF breaks the line instead of dropping the text before it.
        {"lone lf", "abcd\nab", "abcd\r\n ab\r\n"},
        {"lone cr", "abcd\rab", "abcd\r\n ab\r\n"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(gfCenterMessage(row.text), row.expected) << row.name;
}

TEST(MessageFunctions, StylesTitlesAndCentredTexts)
{
    ScriptedPrompter p;
    PrompterScope scope(p);
    struct Row
    {
        const char* name;
        int (*fn)(const std::string&, const std::string&);
        int style;
    };
    const Row rows[] = {
        {"error", gfMsgError, 16},     {"question", gfMsgQuestion, 32},
        {"yes no", gfMsgYesNo, 36},    {"yes no cancel", gfMsgYesNoCancel, 35},
        {"warning", gfMsgWarning, 48}, {"info", gfMsgInfo, 64},
    };
    for (const auto& row : rows) {
        p.clear();
        p.answer(vbNo);
        EXPECT_EQ(row.fn("長い一行目\r\nab", "題名"), vbNo) << row.name;
        ASSERT_NE(p.last(), nullptr);
        EXPECT_EQ(p.last()->style, row.style) << row.name;
        EXPECT_EQ(p.last()->title, "題名") << row.name;
        EXPECT_EQ(p.last()->text, "長い一行目\r\n    ab\r\n") << row.name;
    }
}

// One refusal stops several writes of an action, each with words of its
// own: the action tells its cause once. A sheet let go at the user's word
// tells no failure of its closing; questions are always asked.
TEST(MessageFunctions, AFailureIsToldOncePerCauseInAStepAndNotAfterTheLossWasAccepted)
{
    ScriptedPrompter p;
    PrompterScope scope(p);
    // The cause the data layer notes for every failure here.
    setMessageNote([](const std::string& text) {
        return reportsFailure(text) ? std::string("原因：ディスクの空き容量が不足しています") : std::string();
    });
    struct Row
    {
        const char* name;
        bool step, accepted;
        std::vector<std::pair<std::string, int>> messages; // text, style
        std::size_t shown;
    };
    const Row rows[] = {
        {"a new line and the value, one cause", true, false,
         {{"データ追加に失敗しました", vbExclamation}, {"更新に失敗しました", vbExclamation}}, 1},
        {"outside an action each is told", false, false,
         {{"データ追加に失敗しました", vbExclamation}, {"更新に失敗しました", vbExclamation}}, 2},
        {"a question after the failure is asked", true, false,
         {{"更新に失敗しました", vbExclamation}, {"書き込めません。保存せずに閉じますか？", vbYesNo}}, 2},
        {"a message that is no failure is shown", true, false,
         {{"更新に失敗しました", vbExclamation}, {"回復しました。", vbInformation}}, 2},
        {"the closing of a sheet let go", false, true,
         {{"更新に失敗しました", vbExclamation}, {"データ追加に失敗しました", vbCritical}}, 0},
        {"a question while it closes is asked", false, true, {{"保存できませんでした。閉じますか？", vbYesNo}}, 1},
    };
    for (const Row& row : rows) {
        p.clear();
        const MessageWatch watch;
        {
            std::optional<UserStep> step;
            std::optional<LossAccepted> accepted;
            if (row.step)
                step.emplace();
            if (row.accepted)
                accepted.emplace();
            for (const auto& [text, style] : row.messages)
                MsgBox(text, style, "題");
        }
        EXPECT_EQ(p.questions().size(), row.shown) << row.name;
        EXPECT_TRUE(watch.spoke()) << row.name << ": a message left out still counts as spoken";
    }
    // A step ended forgets its causes.
    p.clear();
    for (int i = 0; i < 2; ++i) {
        UserStep step;
        MsgBox("更新に失敗しました", vbExclamation, "題");
    }
    EXPECT_EQ(p.questions().size(), 2u);
    setMessageNote(nullptr);
}

TEST(MessageFunctions, UnscriptedQuestionTakesDefaultButton)
{
    ScriptedPrompter p;
    PrompterScope scope(p);
    EXPECT_EQ(MsgBox("x", vbYesNo | vbDefaultButton2), vbNo);
    EXPECT_EQ(MsgBox("x", vbYesNoCancel), vbYes);
    EXPECT_EQ(p.unanswered(), 2);
    // An empty title shows the application's title.
    EXPECT_EQ(p.last()->title, applicationTitle());
}

TEST(MessageFunctions, EscapeButtons)
{
    EXPECT_EQ(cancelButton(vbOKOnly), vbOK);
    EXPECT_EQ(cancelButton(vbOKCancel | vbExclamation), vbCancel);
    EXPECT_EQ(cancelButton(vbYesNoCancel), vbCancel);
    EXPECT_EQ(cancelButton(vbRetryCancel), vbCancel);
    EXPECT_EQ(cancelButton(vbYesNo), vbNo);
    EXPECT_EQ(cancelButton(vbCancelTryContinue | vbDefaultButton3), vbCancel);
    EXPECT_EQ(defaultButton(vbCancelTryContinue | vbDefaultButton2), vbTryAgain);
    EXPECT_EQ(defaultButton(vbAbortRetryIgnore | vbDefaultButton3), vbIgnore);
}

TEST(InputBoxTest, CancelGivesEmptyText)
{
    ScriptedPrompter p;
    PrompterScope scope(p);
    p.answerInput(std::string("入力"));
    p.answerInput(std::nullopt);
    EXPECT_EQ(InputBox("名前", "題", "既定"), "入力");
    EXPECT_EQ(InputBox("名前", "題", "既定"), "");
    ASSERT_EQ(p.questions(ScriptedPrompter::Kind::Input).size(), 2u);
    EXPECT_EQ(p.questions()[0].detail, "既定");
}

TEST(CommonDialogTest, OpenCancelAndCancelError)
{
    ScriptedPrompter p;
    PrompterScope scope(p);
    CommonDialog dlg;
    dlg.DialogTitle = "ＣＡＤアプリケーション指定";
    dlg.Filter = "プログラム　(*.EXE)|*.exe";
    dlg.Flags = cdlOFNFileMustExist | cdlOFNHideReadOnly;
    dlg.FileName = "old";

    p.answerPath(std::string("/opt/cad/bin/cad.exe"));
    EXPECT_TRUE(dlg.ShowOpen());
    EXPECT_EQ(dlg.FileName, "/opt/cad/bin/cad.exe");
    EXPECT_EQ(dlg.FileTitle, "cad.exe");
    EXPECT_EQ(p.last()->flags, 4100);

    p.answerPath(std::nullopt);
    EXPECT_FALSE(dlg.ShowOpen());
    EXPECT_EQ(dlg.FileName, "/opt/cad/bin/cad.exe");

    dlg.CancelError = true;
    p.answerPath(std::nullopt);
    try {
        dlg.ShowOpen();
        FAIL() << "cancel must raise";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), cdlCancel);
    }

    p.answerColor(0x0000FFL);
    EXPECT_TRUE(dlg.ShowColor());
    EXPECT_EQ(dlg.Color, 0xFF);
}

TEST(QtFilterTest, CommonDialogFilterBecomesQtFilter)
{
    const QtFilter f = toQtFilter("プログラム　(*.EXE)|*.exe|All|*.a;*.b", 2);
    EXPECT_EQ(f.filters, "プログラム　(*.EXE) (*.exe);;All (*.a *.b)");
    EXPECT_EQ(f.selected, "All (*.a *.b)");
}

TEST(Twips, FifteenToAPixel)
{
    static_assert(twipsToPixels(210) == 14);
    static_assert(pixelsToTwips(10) == 150);
}

// The Qt prompter maps the style to buttons and returns the code of the one
// pressed; the modal box is answered by a timer, as a user would.
TEST(QtPrompterTest, ButtonsAndResult)
{
    app();
    QtPrompter qt;
    struct Row
    {
        int style;
        const char* press;
        int expected;
        int buttons;
    };
    // A row without a button to press presses Escape.
    const Row rows[] = {
        {vbYesNo | vbQuestion, "いいえ(&N)", vbNo, 2},
        {vbYesNoCancel, "キャンセル", vbCancel, 3},
        {vbOKOnly | vbCritical, "OK", vbOK, 1},
        {vbCancelTryContinue, "キャンセル", vbCancel, 3},
        {vbCancelTryContinue, "再実行(&T)", vbTryAgain, 3},
        {vbCancelTryContinue, "続行(&C)", vbContinue, 3},
        // Escape never answers Yes, whichever button is the default.
        {vbYesNo, nullptr, vbNo, 2},
        {vbYesNo | vbQuestion | vbDefaultButton2, nullptr, vbNo, 2},
        {vbYesNoCancel, nullptr, vbCancel, 3},
        {vbOKCancel, nullptr, vbCancel, 2},
        {vbOKOnly, nullptr, vbOK, 1},
        {vbRetryCancel, nullptr, vbCancel, 2},
        {vbCancelTryContinue, nullptr, vbCancel, 3},
    };
    for (const auto& row : rows) {
        const std::string name =
            std::to_string(row.style) + (row.press ? std::string(" ") + row.press : " Escape");
        int seen = 0;
        bool escapeIgnored = false;
        QString title;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            seen = int(box->buttons().size());
            if (!row.press) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &escape);
                if (box->isVisible()) {
                    escapeIgnored = true;
                    box->done(0); // the box must not hang the test
                }
                return;
            }
            for (auto* b : box->buttons())
                if (b->text() == QString::fromUtf8(row.press))
                    b->click();
        });
        EXPECT_EQ(qt.message({"本文", row.style, "題"}), row.expected) << name;
        EXPECT_EQ(seen, row.buttons) << name;
        EXPECT_FALSE(escapeIgnored) << name;
        EXPECT_EQ(title, QStringLiteral("題"));
    }
}

namespace {

// The box keeps the lines of a message whole: a line that fits the screen
// is never broken inside (the start's message on ExportTemplate.mdb once
// ended "…ませ" / "ん。"), while a path wider than the screen may still wrap.
TEST(QtPrompterTest, LinesThatFitAreNotBroken)
{
    app();
    QtPrompter qt;
    const QString first = QStringLiteral("起動に必要なファイル「ExportTemplate.mdb」を使用できません。");
    const std::string text = first.toStdString() +
                             "\r\n原因：ファイルが壊れています（/home/利用者/velkan/DATA/ExportTemplate.mdb）。";
    int labelWidth = 0, needed = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        labelWidth = label->width();
        needed = QFontMetrics(label->font()).horizontalAdvance(first);
        box->done(0);
    });
    qt.message({text, vbOKOnly | vbCritical, "起動処理"});
    EXPECT_GT(needed, 0);
    EXPECT_GE(labelWidth, needed) << "the first line is broken";
}

// A message naming long texts whole (the notice of texts printed cut) fits
// the screen with its button in view: one short line each, the whole text
// in the box's details, which scroll.
TEST(QtPrompterTest, LongLinesShowShortWithTheWholeTextInTheDetails)
{
    app();
    QtPrompter qt;
    const QString cut = QString(QStringLiteral("県道北山線道路改良工事（第２工区）舗装補修")).repeated(10);
    std::string text = "次の文字は枠に収まらないため、途中までを印刷しました。";
    for (int i = 1; i <= 8; ++i)
        text += "\r\nB090, " + std::to_string(i) + "ページ: " + cut.toStdString();
    QString shown, details;
    QSize size;
    QRect screen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        details = box->detailedText();
        size = box->size();
        screen = box->screen()->availableGeometry();
        box->done(0);
    });
    qt.message({text, vbExclamation, "ＰＤＦ出力"});
    const QStringList lines = shown.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 9);
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 48) << line.toStdString();
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("B090, 8ページ: 県道北山線")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(details.contains(cut)) << "the whole text on demand";
    EXPECT_LE(size.height(), screen.height());
    EXPECT_LE(size.width(), screen.width());
}

// A question whose first line is longer than the box's line (the editor's
// question before it stores a drawing that cannot keep all it held) shows
// every line whole, the long one wrapped; it was cut to its start and "…".
TEST(QtPrompterTest, AFewLongLinesWrapWhole)
{
    app();
    QtPrompter qt;
    const QString first = QStringLiteral("「1_K001.DXF」には、この図面で元のとおりに保てないものがあります。"
                                         "保存すると、次のものは失われるか形が変わります。");
    const QString text = first + QStringLiteral("\nハッチング（HATCH）　1個\n\n編集した内容で保存しますか？\n"
                                                "「いいえ」を選ぶと、ファイルは元のまま残ります。");
    QString shown, details;
    int labelWidth = 0, labelHeight = 0, needed = 0, firstWidth = 0, rows = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        details = box->detailedText();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        labelWidth = label->width();
        labelHeight = label->height();
        needed = label->heightForWidth(labelWidth);
        firstWidth = QFontMetrics(label->font()).horizontalAdvance(first);
        // The rows of text painted: runs of pixel rows holding ink, apart
        // by more than a pixel row (a glyph's own parts may leave one).
        const QImage painted = label->grab().toImage();
        int blank = 2;
        for (int y = 0; y < painted.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < painted.width() && !ink; ++x)
                ink = qGray(painted.pixel(x, y)) < 128;
            rows += ink && blank >= 2;
            blank = ink ? 0 : blank + 1;
        }
        box->done(0);
    });
    qt.message({text.toStdString(), vbYesNoCancel | vbExclamation, "ソルドカ"});
    EXPECT_EQ(shown, text) << "every line whole";
    EXPECT_FALSE(shown.contains(QStringLiteral("…")));
    EXPECT_TRUE(details.isEmpty());
    EXPECT_GT(firstWidth, labelWidth) << "the first line is longer than the box's line";
    EXPECT_GE(labelHeight, needed) << "room for every wrapped line";
    EXPECT_EQ(rows, 5) << "the first line on two rows, the three others on one each";
}

} // namespace
