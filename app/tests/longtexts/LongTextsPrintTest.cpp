// Every sheet and document typed into every box and text cell a user can
// type into, with texts as long as its form takes (a box or cell without a
// limit of its own with a free text as long as users type), then printed: each typed text reads whole on the printed page, or
// its cut is named, with its sheet, when the output ends; no text is hidden
// by its box while the PDF's text layer still holds it. A document's box
// tells a cut as the text is typed. One job holds every sheet; the running
// program's folder and main window, offscreen.

#include "../ProgramDriver.h"

#include "documents/contract/DocumentFormFrame.h"

#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/TypingLimit.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "report/ActiveReport.h"
#include "report/PageCheck.h"
#include "report/testing/PdfTools.h"
#include "sheets/family/testing/FormKeys.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ReportCheckDialog.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"
#include "text/Cp932.h"
#include "vb/Strings.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using reporttest::runTool;

// A long real job name, as the head of many sheets prints it.
const QString kJobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");

// A text of n full-width characters, its own for each place it is typed
// (the sheet and the box or cell): what a user types who fills a box to
// its limit. The words follow each other in no repeating order, so that no
// text stands inside another one printed on the same page.
QString longText(int n, const std::string& place)
{
    std::uint32_t state = 2166136261u;
    for (unsigned char c : place)
        state = (state ^ c) * 16777619u;
    static const QString words =
        QStringLiteral("北山地区県道改良舗装補修工事測点左岸右岸基礎護岸法面測定者備考品名");
    QString out;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        out += words.at(int((state >> 16) % std::uint32_t(words.size())));
    }
    return out;
}

// A free text as long as users type into a box or cell that sets no limit
// of its own, with a unit the page's code page lacks among its words.
QString freeText(int n, const std::string& place)
{
    QString out = longText(n, place);
    for (int i = 24; i < out.size(); i += 25)
        out[i] = QChar(0x33A5); // ㎥
    return out;
}

// Blanks and line ends are not compared (the extraction spaces text by its
// layout).
QString squeezed(QString t)
{
    t.remove(QChar(' '));
    t.remove(QChar(0x3000));
    t.remove(QChar('\n'));
    t.remove(QChar('\f'));
    return t;
}

// Whether `printed` holds the squeezed `value`: a character the code page of
// the page's fonts cannot hold (it prints as another) is not compared, the
// runs between such characters stand in order.
bool holds(const QString& printed, const QString& value)
{
    qsizetype from = 0;
    QString run;
    auto found = [&] {
        if (run.isEmpty())
            return true;
        const qsizetype at = printed.indexOf(run, from);
        if (at < 0)
            return false;
        from = at + run.size();
        run.clear();
        return true;
    };
    for (QChar c : value) {
        if (c != QLatin1Char('?') && text::toCp932(QString(c).toStdString()) == "?") {
            if (!found())
                return false;
        } else {
            run += c;
        }
    }
    return found();
}

// Whether a tip beside the box tells that its text prints cut.
bool toldPrintCut()
{
    return QToolTip::isVisible() &&
           QToolTip::text().contains(contract::DocumentFormFrame::printCutMessage());
}

// The widget that takes the keys for `box`: a combo's box takes them
// through its combo.
QWidget& keysOf(QLineEdit& box)
{
    return box.focusProxy() ? *box.focusProxy() : static_cast<QWidget&>(box);
}

// A box the user types a text into: shown, enabled, not read-only, neither
// a number, date or time box nor a grid's own editor, and free of a mask
// or a validator (those take digits).
bool takesAText(QWidget& form, QLineEdit& box)
{
    QWidget& keys = keysOf(box);
    for (QWidget* w = box.parentWidget(); w && w != &form; w = w->parentWidget())
        if (qobject_cast<grid::Spread*>(w) || qobject_cast<QAbstractItemView*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
            return false;
    return !qobject_cast<input::NumberBox*>(&box) && !qobject_cast<input::DateBox*>(&box) &&
           !qobject_cast<input::TimeBox*>(&box) && keys.isVisibleTo(&form) && keys.isEnabled() &&
           !box.isReadOnly() && keys.focusPolicy() != Qt::NoFocus && box.inputMask().isEmpty() &&
           !box.validator();
}

// A grid cell the user types a text into: open, shown, a plain text cell of
// any characters or a list that takes typing.
bool takesAText(grid::Spread& g, long c, long r)
{
    if (g.isColHidden(c) || g.isRowHidden(r))
        return false;
    const grid::Cell& cell = g.model()->cell(c, r);
    const bool text = cell.format.type == grid::CellTypeEdit && cell.format.charSet == grid::CharSetAscii;
    const bool typedList = cell.format.type == grid::CellTypeComboBox && cell.format.comboEditable;
    return !cell.format.lock && (text || typedList) && g.model()->formula(c, r).isEmpty();
}

// As many characters as users type into a free text.
constexpr int kFreeText = 200;

// What is typed into a place that takes `limit` characters (0: no limit of
// its own): the box filled to its limit, or a free text as long as users
// type; units the page's code page lacks among the words either way.
QString textFor(int limit, const std::string& place)
{
    return freeText(limit > 0 ? limit : kFreeText, place);
}

// Whether `box` takes a date: digits typed and ended with Enter show as a
// date (many date boxes are plain text boxes, some with a limit).
bool takesADate(QLineEdit& box)
{
    QWidget& keys = keysOf(box);
    keys.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box.selectAll();
    QTest::keyClicks(&keys, QStringLiteral("20240506"));
    QTest::keyClick(&keys, Qt::Key_Return);
    QApplication::processEvents();
    keys.clearFocus();
    QApplication::processEvents();
    static const QRegularExpression date(QStringLiteral("^\\D*(2024|6|06)\\D+0?5\\D+0?6\\D*$"));
    return date.match(box.text()).hasMatch();
}

// Fails for what the form asked since `asked` questions were put, while a
// text was typed into `where` and left: a date place answers words with the
// date check's message, and the schedule's start date rebuilding its month
// columns asks first; anything else (a failed update above all) means the
// form took a text its data refuse.
void expectNothingAsked(const forms::ScriptedPrompter& prompter, std::size_t& asked,
                        const std::string& where)
{
    const auto& questions = prompter.questions();
    for (std::size_t i = asked; i < questions.size(); ++i)
        if (questions[i].title != "日付変換エラー" && questions[i].title != "進捗率入力欄の再構築")
            ADD_FAILURE() << where << ": asked while typing: " << questions[i].title << ": "
                          << questions[i].text;
    asked = questions.size();
}

// Types a text as long as it takes into every text box of `form` (lists
// that take typing among them) and into the first text cell of every grid
// column and row; what each kept, by where it was typed. The places whose
// box or cell told, as the text was typed, that it prints cut go into
// `told`.
std::map<std::string, QString> typeLongTexts(QWidget& form, const std::string& key,
                                             std::set<std::string>& told,
                                             const forms::ScriptedPrompter& prompter)
{
    std::map<std::string, QString> typed;
    std::map<std::string, QLineEdit*> boxes;
    std::size_t asked = prompter.questions().size();
    for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
        if (!takesAText(form, *box))
            continue;
        // Dates and amounts (the forms name amount boxes num...) take
        // digits, not words.
        if (box->objectName().startsWith(QStringLiteral("num")) || takesADate(*box))
            continue;
        const std::string name = box->objectName().isEmpty() && box->parentWidget()
                                     ? box->parentWidget()->objectName().toStdString()
                                     : box->objectName().toStdString();
        QWidget& keys = keysOf(*box);
        keys.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QToolTip::hideText();
        // Japanese text comes from the input method as a whole.
        QInputMethodEvent commit;
        commit.setCommitString(textFor(forms::typingLimit(*box), key + " " + name));
        QApplication::sendEvent(&keys, &commit);
        QApplication::processEvents();
        if (toldPrintCut())
            told.insert(name);
        keys.clearFocus();
        QApplication::processEvents();
        expectNothingAsked(prompter, asked, name);
        boxes[name] = box;
    }
    // Boxes of several lines take a free text.
    for (QPlainTextEdit* box : form.findChildren<QPlainTextEdit*>()) {
        if (!box->isVisibleTo(&form) || !box->isEnabled() || box->isReadOnly())
            continue;
        const std::string name = box->objectName().toStdString();
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QToolTip::hideText();
        QInputMethodEvent commit;
        commit.setCommitString(textFor(0, key + " " + name));
        QApplication::sendEvent(box, &commit);
        QApplication::processEvents();
        if (toldPrintCut())
            told.insert(name);
        box->clearFocus();
        QApplication::processEvents();
        expectNothingAsked(prompter, asked, name);
        if (!box->toPlainText().trimmed().isEmpty())
            typed[name] = box->toPlainText();
    }
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        if (!g->isVisibleTo(&form) || !g->isEnabled())
            continue;
        // The first text cell of each column, and of each of the first
        // rows (a grid turned on its side keeps its fields in rows); typing
        // on down every row of a growing grid only adds pages.
        std::set<long> cols, rows;
        const long maxRows = g->MaxRows(), maxCols = g->MaxCols();
        for (long r = 1; r <= maxRows; ++r)
            for (long c = 1; c <= maxCols; ++c) {
                if (cols.count(c) && (rows.count(r) || r > 3))
                    continue;
                if (!takesAText(*g, c, r))
                    continue;
                cols.insert(c);
                rows.insert(r);
                const std::string where = g->objectName().toStdString() + " (" + std::to_string(c) + "," +
                                          std::to_string(r) + ")";
                const std::string place = key + " " + where;
                // The tip is looked at after the last key, before Enter
                // (a key hides it).
                QToolTip::hideText();
                g->setFocus();
                g->SetActiveCell(c, r);
                sheettest::typeKeys(*g, textFor(g->lengthLimit(c, r), place));
                if (toldPrintCut())
                    told.insert(where);
                sheettest::press(*g, Qt::Key_Return);
                QApplication::processEvents();
                expectNothingAsked(prompter, asked, where);
                const QString kept = g->cellText(c, r);
                if (!kept.trimmed().isEmpty())
                    typed[where] = kept;
            }
    }
    // What each box holds as the form is left, which the page prints: a box
    // may follow another one typed later (A310's footer grade is its title).
    for (const auto& [name, box] : boxes)
        if (!box->text().trimmed().isEmpty())
            typed[name] = box->text();
    return typed;
}

// Places whose text the sheet stores but does not print, by its design:
// the sheet key's start, the place, why.
struct NotPrinted
{
    const char* sheet;
    const char* where;
    const char* why;
};
const NotPrinted kNotPrinted[] = {
    {"B110", "txtKantoku1", "the upper supervisor's cell prints empty, struck through"},
    {"B110", "txtDairinin2", "the lower site agent's cell prints empty, struck through"},
    {"A100", "sprBody (30,1)", "the remarks column is left to be written in by hand"},
    {"A160", "dbcBase_2",
     "the page prints the slump's reference remark only; the air's picks the air limits it is "
     "judged by"},
};

// Rows a page prints only once they hold a length: a length row of the
// channel sheet stands in its kind's block of the summary when it has a
// design or measured length. The length is typed, with keys, after the
// texts, so that the texts typed into the row have their place on the page.
struct RowLength
{
    const char* grid;
    long col, row;
    const char* value;
};
const RowLength kRowLengths[] = {
    {"sprEntyoBody", 9, 1, "5"},
};

// Places whose long text still prints neither whole nor named cut: the
// sheet key's start, the place, what it lacks. Each is told, not failed,
// until it is mended (then it must leave this list: a mended place that
// stays here fails).
const std::vector<NotPrinted> kStillOpen = {};

template <class List>
const NotPrinted* listed(const List& list, const std::string& key, const std::string& where)
{
    for (const NotPrinted& p : list)
        if (key.rfind(p.sheet, 0) == 0 && where == p.where)
            return &p;
    return nullptr;
}

class LongTexts : public programtest::ProgramFixture
{
protected:
    LongTexts() : ProgramFixture("velkan-longtexts") {}

    // Makes a job of the sheets `wanted` accepts, types long texts into
    // each and prints it, as the review keeps it (rpt<key>-long.pdf).
    // `documents`: every text the page cuts was told at its box as it was
    // typed.
    void typeAndPrint(const std::function<bool(const std::string&)>& wanted, bool documents);
};

// The name of the sheet `key` in the job's tree.
QString sheetName(const std::string& key)
{
    const short n = mod_ReportTree::gfFindReportNode(key);
    return n < 1 ? QString()
                 : QString::fromStdString(vb::Trim(mod_ReportTree::gReportNodes[n].TREE_TEXT));
}

void LongTexts::typeAndPrint(const std::function<bool(const std::string&)>& wanted, bool documents)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("長文事業"), kJobName, wanted,
                                 chosen);
    ASSERT_FALSE(chosen.empty());
    ASSERT_EQ(QString::fromStdString(Mod_Main::gConName), kJobName) << "the job takes the long name";
    // Typed as a user types: into the active window, each box with the focus
    // and left, so it stores what it holds.
    showWindow();
    const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS");
    prompter.clear();
    int texts = 0, told = 0;
    programtest::forEachSheetForm(*window, chosen, [&](const std::string& key, QWidget& form) {
        std::set<std::string> toldAtBox;
        std::map<std::string, QString> typed = typeLongTexts(form, key, toldAtBox, prompter);
        for (const RowLength& l : kRowLengths)
            if (auto* g = form.findChild<grid::Spread*>(QString::fromLatin1(l.grid)))
                sheettest::enterCell(*g, l.col, l.row, QString::fromLatin1(l.value));
        prompter.clear();
        // Leaving the sheet stores what was typed.
        programtest::clickNode(*window, "A000");

        report::ActiveReport* report = programtest::outputSheetPdf(key, (home / (key + "-long")).string());
        ASSERT_NE(report, nullptr);
        const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
        const QString text = squeezed(QString::fromUtf8(
            runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                  QStringLiteral("-")})
                .out));
        // A text wrapped over the lines of its box prints line after line,
        // where the extraction may put a caption beside it in between.
        QString laidOut;
        for (const report::Page& page : report->pages())
            for (const report::DrawOp& op : page.ops)
                if (const auto* t = std::get_if<report::TextOp>(&op); t && t->color.alpha() != 0)
                    laidOut += squeezed(t->text);
        const std::vector<report::PageFinding> findings = report::checkPages(report->pages());
        for (const report::PageFinding& f : findings)
            EXPECT_FALSE(f.what.startsWith(QStringLiteral("is cut by its box")))
                << "a text the box hides but the text layer holds: " << f.text.toStdString() << " "
                << f.what.toStdString();
        auto isCut = [](const report::PageFinding& f) {
            return f.what == QStringLiteral("is cut to fit its box");
        };
        auto saidCut = [&](const QString& value) {
            return std::any_of(findings.begin(), findings.end(), [&](const report::PageFinding& f) {
                return isCut(f) && squeezed(f.text).contains(value);
            });
        };
        // The job name, where the sheet prints it.
        if (laidOut.contains(squeezed(kJobName.left(8))))
            typed["job name"] = kJobName;
        for (const auto& [where, value] : typed) {
            if (listed(kNotPrinted, key, where))
                continue;
            ++texts;
            const QString v = squeezed(value);
            const bool cut = saidCut(v);
            told += cut;
            if (const NotPrinted* open = listed(kStillOpen, key, where)) {
                EXPECT_FALSE(cut || holds(text, v) || holds(laidOut, v))
                    << where << " prints now: take it off the list of places still open";
                std::cout << "still open: " << key << " " << where << ": " << open->why << "\n";
                continue;
            }
            EXPECT_TRUE(cut || holds(text, v) || holds(laidOut, v))
                << where << ": \"" << value.toStdString() << "\" is neither printed whole nor told cut\n"
                << text.toStdString();
            // The typed texts repeat their words, so one may stand inside
            // another: the cut of this very text.
            const bool cutItself =
                std::any_of(findings.begin(), findings.end(), [&](const report::PageFinding& f) {
                    return isCut(f) && squeezed(f.text) == v;
                });
            // Two places may get the same text: told at either box.
            const bool toldSomewhere = std::any_of(typed.begin(), typed.end(), [&](const auto& other) {
                return other.second == value && toldAtBox.count(other.first);
            });
            if (documents && cutItself && where != "job name") {
                EXPECT_TRUE(toldSomewhere)
                    << where << ": \"" << value.toStdString() << "\" prints cut, told nowhere at its box";
            }
        }
        // The notice at the output's end names every cut text whole, with
        // the sheet it was cut on as the job's tree names it.
        Mod_SelectObject::gCurReport.reset();
        shell::tellCutTexts("ＰＤＦ出力");
        const std::string notice =
            prompter.questions().empty() ? std::string() : prompter.questions().back().text;
        for (const report::PageFinding& f : findings)
            if (isCut(f)) {
                const QString named = sheetName(key) + QStringLiteral(", ") + QString::number(f.page) +
                                      QStringLiteral("ページ: ") + f.text;
                EXPECT_NE(notice.find(named.toStdString()), std::string::npos)
                    << named.toStdString() << " is not named in the notice:\n" << notice;
            }
        EXPECT_EQ(notice.find("ほか"), std::string::npos) << "every cut is named: " << notice;
        prompter.clear();
        if (!shots.isEmpty()) {
            const QString kept =
                QString::fromLocal8Bit(shots) + QStringLiteral("/rpt%1-long.pdf").arg(QString::fromStdString(key));
            QFile::remove(kept);
            QFile::copy(pdf, kept);
        }
    });
    std::cout << texts << " long texts on " << chosen.size() << " sheets, " << told << " told cut\n";
}

} // namespace

TEST_F(LongTexts, EveryMeasurementSheetPrintsItsLongestTextsWholeOrSaysTheyAreCut)
{
    typeAndPrint([](const std::string& k) { return k.rfind('A', 0) == 0; }, false);
}

// The documents' pages hold less than many of their boxes take: the box
// says so as the text is typed, not only the notice after the print.
TEST_F(LongTexts, EveryDocumentTellsAtTheBoxWhatItsPagePrintsCut)
{
    typeAndPrint([](const std::string& k) { return k.rfind('B', 0) == 0; }, true);
}
