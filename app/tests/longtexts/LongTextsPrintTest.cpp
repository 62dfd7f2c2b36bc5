// Every sheet and document typed into every box and text cell a user can
// type into, with texts as long as its form takes (a box or cell without a
// limit of its own with a free text as long as users type), then printed: each typed text reads whole on the printed page, or
// its cut is named, with its sheet, when the output ends; no text is hidden
// by its box while the PDF's text layer still holds it. A document's box
// tells a cut as the text is typed. One job holds every sheet; the running
// program's folder and main window, offscreen.

#include "../FormWalk.h"
#include "../ProgramDriver.h"
#include "../SheetPictures.h"

#include "documents/contract/DocumentFormFrame.h"

#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/TypingLimit.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "report/ActiveReport.h"
#include "report/PageCheck.h"
#include "report/TextLayout.h"
#include "report/testing/PdfTools.h"
#include "sheets/family/testing/FormKeys.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ReportCheckDialog.h"
#include "shell/frmMain.h"
#include "sketch/SketchServices.h"
#include "sketch/editor/frmEditMamezu.h"
#include "shell/mod_ReportTree.h"
#include "text/Cp932.h"
#include "vb/Strings.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cstdint>
#include <functional>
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

// A text of n characters as users type them, with a unit the page's code
// page lacks every 25 characters and, in one of 50 or more, 𠮷 before the
// second unit, so that a long text cut holds it. The first 45 characters
// stay words, and the lines break where they did, as the typed-values list
// reads them back. No digits: a place that takes only a number (a station
// box) keeps the digits of a text typed into it and prints them; the
// monthly report's names hold the numbers printed cut.
QString freeText(int n, const std::string& place)
{
    QString out = longText(n, place);
    for (int i = 24; i < out.size(); i += 25)
        out[i] = QChar(0x33A5); // ㎥
    if (n >= 50)
        out.replace(45, 1, QString::fromUcs4(U"\U00020BB7")); // 𠮷, one character of two units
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

// A tip told before stays in view a while after it is hidden: a mark
// stands in its place, so that only a tip told after it is read.
void clearTip()
{
    QToolTip::showText(QPoint(0, 0), QStringLiteral("-"));
}

// Whether the mouse resting at `at` on `w` shows a tip that tells the text
// there prints cut.
bool toldWhenPointedAt(QWidget& w, const QPoint& at)
{
    clearTip();
    QHelpEvent hover(QEvent::ToolTip, at, w.mapToGlobal(at));
    QApplication::sendEvent(&w, &hover);
    QApplication::processEvents();
    return toldPrintCut();
}

// The places that told their text prints cut: as it was typed, as the
// place was left, and with the mouse resting on it afterwards.
struct Told
{
    std::set<std::string> typing, leaving, pointing;
};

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

// A grid cell the user types a text into: open, shown, a plain text cell
// (one of digits refuses the words typed) or a list that takes typing.
bool takesAText(grid::Spread& g, long c, long r)
{
    if (g.isColHidden(c) || g.isRowHidden(r))
        return false;
    const grid::Cell& cell = g.model()->cell(c, r);
    const bool text = cell.format.type == grid::CellTypeEdit;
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

// What is typed at a place of `limit` characters (0: no limit of its own).
using ValueFor = std::function<QString(int limit, const std::string& place)>;

// A short value typed at a place, with the places its characters may be
// broken over lines at so that each part still reads as itself (「No.」 over
// 「12-」 over 「3」, 「𠮷田」 over 「1号桝」), in UTF-16 units.
struct ShortValue
{
    QString text;
    std::vector<qsizetype> readableBreaks;
};

// The short value typed at each place (the sheet key and the box or cell),
// which the page is searched for.
std::map<std::string, ShortValue>& shortValuesTyped()
{
    static std::map<std::string, ShortValue> typed;
    return typed;
}

// How many short values the sheet being typed has been given: each place of
// a sheet gets a value no other place of it holds.
int& shortValuesGiven()
{
    static int n = 0;
    return n;
}

// Which round of short values is typed: each round gives every place the
// other kind of value.
int& shortValueRound()
{
    static int round = 0;
    return round;
}

// The numbers users give a manhole, a station or a pile, typed in turn
// (「No.12-3」 and 「𠮷田1号桝」 and their like: as wide, each its own on the
// sheet): short values the page prints whole or broken only where each part
// reads as itself, made smaller as a long text is, and never cut.
QString shortValueFor(int limit, const std::string& place)
{
    static const QString names[] = {
        QStringLiteral("𠮷田"), QStringLiteral("髙田"), QStringLiteral("德永"), QStringLiteral("﨑山"),
        QStringLiteral("山田"), QStringLiteral("北山"), QStringLiteral("南原"), QStringLiteral("西川"),
        QStringLiteral("東村"), QStringLiteral("中島"), QStringLiteral("髙橋"), QStringLiteral("𠮷川"),
        QStringLiteral("德田"), QStringLiteral("﨑田"), QStringLiteral("上野"), QStringLiteral("下村"),
        QStringLiteral("大川"), QStringLiteral("小林"), QStringLiteral("石井"), QStringLiteral("森山")};
    const int n = shortValuesGiven()++;
    const int k = n / 2;
    ShortValue v;
    if ((n + shortValueRound()) % 2 == 0) {
        const QString station = QString::number(10 + k % 90);
        v.text = QStringLiteral("No.") + station + QLatin1Char('-') + QString::number(1 + (k / 90) % 9);
        // Only after its word's point: 「12-」 over 「3」 reads as two numbers.
        v.readableBreaks = {3};
    } else {
        const QString& name = names[k % 20];
        v.text = name + QString::number(1 + (k / 20) % 9) + QStringLiteral("号桝");
        // 「𠮷田」 over 「1号桝」; a strip too narrow for 「1号桝」 (A070's
        // route box) sets 「1号」 over 「桝」. A wide box that ends 「𠮷田1号」
        // over 「桝」 is the fitting table's to find.
        v.readableBreaks = {name.size(), name.size() + 2};
    }
    if (limit > 0) {
        // A place shorter than the value keeps its first characters, 𠮷 whole.
        const QList<uint> chars = v.text.toUcs4();
        v.text = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.data()),
                                   std::min<qsizetype>(limit, chars.size()));
    }
    shortValuesTyped()[place] = v;
    return v.text;
}

// A text op's squeezed text, and the ops of one box's lines: one under the
// other at the line's height, of one font, over the same columns.
struct Line
{
    const report::TextOp* op; // its last op (a column's lowest character)
    QString text;
    const report::TextOp* first = nullptr; // a column's top character
};

bool isOneCharacter(const QString& s)
{
    return s.size() == 1 || (s.size() == 2 && s.at(0).isHighSurrogate());
}

// Whether `under` is the character under `above` in one column.
bool downTheColumn(const report::TextOp& above, const report::TextOp& under)
{
    const double lh = report::lineHeight(above.font);
    const QPointF a = report::textInk(above).center(), b = report::textInk(under).center();
    return above.font.size == under.font.size && std::abs(a.x() - b.x()) < lh / 2 && b.y() - a.y() > lh * 0.5 &&
           b.y() - a.y() < lh * 1.5;
}

bool nextLineOfOneBox(const Line& above, const Line& under)
{
    // A text written downwards goes on at the top of the column to its left.
    if (above.first != above.op && isOneCharacter(squeezed(under.first->text))) {
        const double lh = report::lineHeight(above.op->font);
        const QPointF a = report::textInk(*above.first).center(), b = report::textInk(*under.first).center();
        if (above.op->font.size == under.first->font.size && std::abs(a.y() - b.y()) < lh / 2 &&
            a.x() - b.x() > lh * 0.5 && a.x() - b.x() < lh * 2)
            return true;
    }

    const report::TextOp& a = *above.op;
    const report::TextOp& b = *under.op;
    const double lh = report::lineHeight(a.font);
    const double down = b.origin.y() - a.origin.y();
    const QRectF ia = report::textInk(a), ib = report::textInk(b);
    return a.font.size == b.font.size && a.font.name == b.font.name && std::abs(a.angle) < 1e-9 &&
           std::abs(b.angle) < 1e-9 && down > lh * 0.5 && down < lh * 1.5 && ia.right() > ib.left() - 1 &&
           ib.right() > ia.left() - 1;
}

// Where `value` stands in the pages' lines: for each place it was found,
// the places (in the value's units) where it goes on in its box's next
// line; empty where it is not printed in one box.
std::vector<std::vector<qsizetype>> printedLinesOf(const std::vector<report::Page>& pages, const QString& value)
{
    std::vector<std::vector<qsizetype>> found;
    for (const report::Page& page : pages) {
        std::vector<Line> lines;
        for (const report::DrawOp& op : page.ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && t->color.alpha() != 0)
                if (const QString s = squeezed(t->text); !s.isEmpty()) {
                    // Characters set one under the other, centred on one
                    // column (a text written downwards), read as one line.
                    if (!lines.empty() && isOneCharacter(s) && isOneCharacter(squeezed(lines.back().op->text)) &&
                        downTheColumn(*lines.back().op, *t)) {
                        lines.back().op = t;
                        lines.back().text += s;
                        continue;
                    }
                    lines.push_back({t, s, t});
                }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QString& s = lines[i].text;
            if (s.contains(value)) {
                found.push_back({});
                continue;
            }
            // The value starts at the end of this line and goes on below.
            for (qsizetype from = std::max<qsizetype>(1, s.size() - value.size() + 1); from <= s.size(); ++from) {
                const qsizetype at = from - 1;
                if (!value.startsWith(s.mid(at)))
                    continue;
                QString got = s.mid(at);
                std::vector<qsizetype> breaks{got.size()};
                for (std::size_t j = i + 1; j < lines.size() && nextLineOfOneBox(lines[j - 1], lines[j]); ++j) {
                    const QString rest = value.mid(got.size());
                    if (lines[j].text.startsWith(rest)) {
                        got = value;
                        break;
                    }
                    if (!rest.startsWith(lines[j].text))
                        break;
                    got += lines[j].text;
                    breaks.push_back(got.size());
                }
                if (got == value)
                    found.push_back(breaks);
            }
        }
    }
    return found;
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
// form took a text its data refuse. `numbersRefused`: a short value with
// digits typed into a cell of numbers is refused by the number check.
void expectNothingAsked(const forms::ScriptedPrompter& prompter, std::size_t& asked,
                        const std::string& where, bool numbersRefused = false)
{
    const auto& questions = prompter.questions();
    for (std::size_t i = asked; i < questions.size(); ++i)
        if (questions[i].title != "日付変換エラー" && questions[i].title != "進捗率入力欄の再構築" &&
            !(numbersRefused && questions[i].title == "数値チェック"))
            ADD_FAILURE() << where << ": asked while typing: " << questions[i].title << ": "
                          << questions[i].text;
    asked = questions.size();
}

// Types a text as long as it takes into every text box of `form` (lists
// that take typing among them) and into the first text cell of every grid
// column and row; what each kept, by where it was typed. The places whose
// box or cell told, as the text was typed, that it prints cut go into
// `told`.
std::map<std::string, QString> typeLongTexts(QWidget& form, const std::string& key, Told& told,
                                             const forms::ScriptedPrompter& prompter,
                                             const ValueFor& valueFor = textFor, bool shortValues = false)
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
        commit.setCommitString(valueFor(forms::typingLimit(*box), key + " " + name));
        QApplication::sendEvent(&keys, &commit);
        QApplication::processEvents();
        if (toldPrintCut())
            told.typing.insert(name);
        clearTip();
        keys.clearFocus();
        QApplication::processEvents();
        if (toldPrintCut())
            told.leaving.insert(name);
        if (toldWhenPointedAt(*box, box->rect().center()))
            told.pointing.insert(name);
        expectNothingAsked(prompter, asked, name, shortValues);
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
        commit.setCommitString(valueFor(0, key + " " + name));
        QApplication::sendEvent(box, &commit);
        QApplication::processEvents();
        if (toldPrintCut())
            told.typing.insert(name);
        clearTip();
        box->clearFocus();
        QApplication::processEvents();
        if (toldPrintCut())
            told.leaving.insert(name);
        if (toldWhenPointedAt(*box->viewport(), box->viewport()->rect().center()))
            told.pointing.insert(name);
        expectNothingAsked(prompter, asked, name, shortValues);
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
                // A cell of digits (a station) takes its widest number; a
                // text cell of a number (a rate, an amount) refuses words
                // whole, and takes the widest number its limits hold. A form
                // may give a cell digits only while it is edited (a station
                // shown behind "No."): it is read opened by F2.
                const int editedDigits = formwalk::digitsWhileEdited(*g, c, r);
                const bool digits = formwalk::takesDigits(*g, c, r);
                sheettest::typeKeys(*g, g->isNumberCell(c, r)
                                            ? formwalk::digitsFor(formwalk::widestDigits(*g, c, r))
                                        : digits ? formwalk::digitsFor(g->lengthLimit(c, r), 4)
                                        : editedDigits >= 0 ? formwalk::digitsFor(editedDigits > 0 ? editedDigits : 4)
                                                            : valueFor(g->lengthLimit(c, r), place));
                if (toldPrintCut())
                    told.typing.insert(where);
                clearTip();
                sheettest::press(*g, Qt::Key_Return);
                QApplication::processEvents();
                if (toldPrintCut())
                    told.leaving.insert(where);
                const QRect cell = g->view()->visualRect(g->view()->model()->index(int(r - 1), int(c - 1)));
                if (toldWhenPointedAt(*g->view()->viewport(), cell.center()))
                    told.pointing.insert(where);
                expectNothingAsked(prompter, asked, where, shortValues);
                // A number's print, and a station's its form gives digits
                // only while edited (printed with its plus distance), are
                // the printed numbers' table's.
                const QString kept = g->cellText(c, r);
                if (!kept.trimmed().isEmpty() && !g->isNumberCell(c, r) && editedDigits < 0)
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

// Keeps `pdf` as `name` in the review's folder (VELKAN_SHEET_SHOTS), when
// one is named.
void keepForReview(const QString& pdf, const QString& name)
{
    const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS");
    if (shots.isEmpty())
        return;
    const QString kept = QString::fromLocal8Bit(shots) + QLatin1Char('/') + name;
    QFile::remove(kept);
    QFile::copy(pdf, kept);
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
    {"A070", "sprEntyoBody (5,2)",
     "a length row stands in its kind's block of the summary only once it holds a length; only row 1 is "
     "given one"},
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

// Sheets whose short values still print cut at some places: the sheet key's
// start, the place ("*": every place of the sheet), what it lacks. Each is
// told, not failed, until it is mended (then it must leave this list).
const std::vector<NotPrinted> kShortStillOpen = {};

// Boxes that hold less than one of the short values even over their whole
// cell at the smallest size: the sheet key's start, the place, why. Such a
// value prints cut there, said cut on the page and told at the box as it
// is typed; the other prints whole.
const NotPrinted kShortNoRoom[] = {
    {"A310", "dbcTitle",
     "the title prints as the totals' grade in one line of the footer's narrow first column, between "
     "the total's caption and the count under it"},
    {"A070", "txtHead_0",
     "the route strip is one character wide (226 twips): a station's 「12-3」 is held by no line even at 6 pt"},
    {"A340", "sprBody_0 (8,1)", "a pipe's length unit has the one character after the length"},
    {"A340", "sprBody_0 (10,1)", "a pipe run's unit has the one character after the run's length"},
    {"A340", "sprBody_0 (12,1)", "a pipe count's unit has the one character after the count"},
};

// Places whose long text still prints neither whole nor named cut: the
// sheet key's start, the place, what it lacks. Each is told, not failed,
// until it is mended (then it must leave this list: a mended place that
// stays here fails).
const std::vector<NotPrinted> kStillOpen = {};

// The ruled cell a text stands in on its page: between the nearest rules
// (lines and rectangles' edges crossing its middle) or other texts left
// and right of its ink, and the rules above and under it; an empty box
// where a side has none.
QRectF ruledCell(const report::Page& page, const QRectF& ink)
{
    double left = -1e9, right = 1e9, top = -1e9, bottom = 1e9;
    auto rule = [&](QPointF a, QPointF b) {
        if (std::abs(a.x() - b.x()) < 1) {
            const double y = ink.center().y();
            if (std::min(a.y(), b.y()) <= y && y <= std::max(a.y(), b.y())) {
                if (a.x() <= ink.left() + 1)
                    left = std::max(left, a.x());
                else if (a.x() >= ink.right() - 1)
                    right = std::min(right, a.x());
            }
        } else if (std::abs(a.y() - b.y()) < 1) {
            const double x = ink.center().x();
            if (std::min(a.x(), b.x()) <= x && x <= std::max(a.x(), b.x())) {
                if (a.y() <= ink.top() + 1)
                    top = std::max(top, a.y());
                else if (a.y() >= ink.bottom() - 1)
                    bottom = std::min(bottom, a.y());
            }
        }
    };
    for (const report::DrawOp& op : page.ops) {
        if (const auto* l = std::get_if<report::LineOp>(&op); l && l->pen.visible())
            rule(l->from, l->to);
        else if (const auto* r = std::get_if<report::RectOp>(&op); r && !r->ellipse && r->pen.visible()) {
            const QRectF& b = r->rect;
            rule(b.topLeft(), b.bottomLeft());
            rule(b.topRight(), b.bottomRight());
            rule(b.topLeft(), b.topRight());
            rule(b.bottomLeft(), b.bottomRight());
        }
    }
    // Another text on the same line ends the room as a rule does.
    for (const report::DrawOp& op : page.ops)
        if (const auto* t = std::get_if<report::TextOp>(&op); t && t->color.alpha() != 0 && !t->text.trimmed().isEmpty()) {
            const QRectF other = report::textInk(*t);
            if (other.bottom() <= ink.top() || other.top() >= ink.bottom() || other.intersects(ink))
                continue;
            if (other.left() >= ink.right() - 1)
                right = std::min(right, other.left());
            else if (other.right() <= ink.left() + 1)
                left = std::max(left, other.right());
        }
    if (left < -1e8 || right > 1e8 || top < -1e8 || bottom > 1e8)
        return {};
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The texts a page prints cut in a field narrower than the ruled cell it
// stands in, where the cell holds them whole on one line at the size they
// were cut at: the field keeps from the text the room its column has.
std::vector<QString> cutByANarrowField(const std::vector<report::Page>& pages)
{
    std::vector<QString> found;
    for (const report::Page& page : pages)
        for (const report::DrawOp& op : page.ops) {
            const auto* t = std::get_if<report::TextOp>(&op);
            if (!t || t->cutFrom.isEmpty() || std::abs(t->angle) > 1e-9)
                continue;
            const QRectF cell = ruledCell(page, report::textInk(*t));
            if (cell.isEmpty())
                continue;
            report::TextBox box;
            box.rect = cell;
            box.wordWrap = false;
            box.margin = report::kTextMargin;
            if (!report::fitText(t->cutFrom, t->font, box).cut)
                found.push_back(t->cutFrom);
        }
    return found;
}

// Fields narrower than the cell they print in, as their layout gives
// them: the sheet key's start, the text's place, why.
const NotPrinted kNarrowFields[] = {
    {"A050", "sprBody_3 (5,1)",
     "the joint's two measuring positions share one ruled column, each in the box laid out for it"},
    {"A300", "txtHead_0", "the pipe's kind has its box after the bore; the line goes on past it empty"},
    {"B060", "sprBody (6,1)", "the remarks print in the box their layout gives them, 28 twips inside the column"},
};

template <class List>
const NotPrinted* listed(const List& list, const std::string& key, const std::string& where)
{
    for (const NotPrinted& p : list)
        if (key.rfind(p.sheet, 0) == 0 && where == p.where)
            return &p;
    return nullptr;
}

// The job's list of documents ticked as a user ticks it: the 提出 tick of
// the first two documents of each group that have one is clicked over;
// each click is stored.
void flipFirstTicks(QWidget& form)
{
    int flipped = 0;
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        int here = 0;
        for (long r = 1; r <= g->MaxRows() && here < 2; ++r) {
            if (g->model()->cell(1, r).format.type != grid::CellTypeCheckBox || g->model()->cell(1, r).format.lock)
                continue;
            const QString before = g->cellText(1, r);
            const QRect cell = g->view()->visualRect(g->view()->model()->index(int(r - 1), 0));
            QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, cell.center());
            QApplication::processEvents();
            EXPECT_NE(g->cellText(1, r), before) << g->objectName().toStdString() << " row " << r;
            ++here;
        }
        flipped += here;
    }
    EXPECT_GT(flipped, 0) << "no document of the list takes a tick";
}

class LongTexts : public programtest::ProgramFixture
{
protected:
    // With the sketch services main() installs, every sheet's frame holds
    // the master sketch its new sheet is given, as in a user's job.
    LongTexts()
        : ProgramFixture("velkan-longtexts", [] {
              sketch::installSketchServices();
              sketch::installSketchEditor();
          })
    {
    }

    // Makes a job of the sheets `wanted` accepts, types long texts into
    // each and prints it, as the review keeps it (rpt<key>-long.pdf).
    // `documents`: every text the page cuts was told at its box as it was
    // typed.
    // `shortValues`: the numbers users give a manhole, a station or a pile
    // are typed instead, each printed whole and never cut.
    void typeAndPrint(const std::function<bool(const std::string&)>& wanted, bool documents,
                      bool shortValues = false);
};

// The name of the sheet `key` in the job's tree.
QString sheetName(const std::string& key)
{
    const short n = mod_ReportTree::gfFindReportNode(key);
    return n < 1 ? QString()
                 : QString::fromStdString(vb::Trim(mod_ReportTree::gReportNodes[n].TREE_TEXT));
}

void LongTexts::typeAndPrint(const std::function<bool(const std::string&)>& wanted, bool documents,
                             bool shortValues)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("長文事業"), kJobName, wanted,
                                 chosen);
    ASSERT_FALSE(chosen.empty());
    ASSERT_EQ(QString::fromStdString(Mod_Main::gConName), kJobName) << "the job takes the long name";
    // The job's list of documents is typed and printed with them.
    if (documents)
        chosen.insert("A000");
    // Typed as a user types: into the active window, each box with the focus
    // and left, so it stores what it holds.
    showWindow();
    prompter.clear();
    int texts = 0, told = 0;
    // Short values are typed in two rounds, each place given a station
    // (「No.12-3」) in one and a numbered name (「𠮷田1号桝」) in the other.
    for (int round = 0; round < (shortValues ? 2 : 1); ++round) {
        shortValueRound() = round;
        programtest::forEachSheetForm(*window, chosen, [&](const std::string& key, QWidget& form) {
            // The pictures first, as a user puts them in before the words that
            // go with them: another CAD program's drawing in the free sketch (a
            // mark of its own: the first job's sketch holds the whole drawing,
            // whose dimensions stand on their own lines), a camera's photo in
            // every photo box; the job's list of documents gets ticks of the
            // user's own.
            if (round == 0 && programtest::holdsFreeSketch(key)) {
                ASSERT_NO_FATAL_FAILURE(programtest::takeForeignDrawing(*window, prompter, home, "mark"));
                EXPECT_TRUE(programtest::holdsASketch(key)) << key << ": the free sketch took no drawing";
            }
            const std::vector<std::string> photos =
                round == 0 ? programtest::takeCameraPhotos(*window, prompter, home) : std::vector<std::string>{};
            ASSERT_EQ(programtest::shownForm(*window), &form) << "the pictures keep the form";
            // The file dialogs gave the keyboard back to the main window.
            showWindow();
            prompter.clear();
            if (key == "A000")
                flipFirstTicks(form);
            Told toldAtBox;
            int shortOpenCuts = 0;
            shortValuesGiven() = 0;
            std::map<std::string, QString> typed =
                typeLongTexts(form, key, toldAtBox, prompter, shortValues ? ValueFor(shortValueFor) : ValueFor(textFor),
                              shortValues);
            for (const RowLength& l : kRowLengths)
                if (auto* g = form.findChild<grid::Spread*>(QString::fromLatin1(l.grid)))
                    sheettest::enterCell(*g, l.col, l.row, QString::fromLatin1(l.value));
            prompter.clear();
            // Leaving the sheet stores what was typed.
            programtest::clickNode(*window, key == "A000" ? *chosen.rbegin() : "A000");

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
            const std::vector<QString> narrow = cutByANarrowField(report->pages());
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
            // Every sketch frame prints its sketch, every photo box its photo.
            if (const std::string master = programtest::masterSketchOf(key); !master.empty()) {
                for (const QString& drawn : programtest::masterSketchTexts(master))
                    EXPECT_TRUE(text.contains(squeezed(drawn)))
                        << key << " prints no sketch " << master << " (" << drawn.toStdString() << ")";
            }
            if (!photos.empty())
                programtest::expectPhotosPrinted(key, *report, pdf, photos);
            // The job name, where the sheet prints it.
            if (!shortValues && laidOut.contains(squeezed(kJobName.left(8))))
                typed["job name"] = kJobName;
            for (const auto& [where, value] : typed) {
                if (listed(kNotPrinted, key, where))
                    continue;
                ++texts;
                const QString v = squeezed(value);
                const bool cut = saidCut(v);
                told += cut;
                if (shortValues) {
                    // A place that took the value as a number (a station's or a
                    // rate's digits) prints a number of its own making.
                    const auto given = shortValuesTyped().find(key + " " + where);
                    if (given == shortValuesTyped().end() || !given->second.text.startsWith(value))
                        continue;
                    const ShortValue& sv = given->second;
                    const bool cutItself = std::any_of(findings.begin(), findings.end(), [&](const report::PageFinding& f) {
                        return isCut(f) && squeezed(f.text) == v;
                    });
                    if (const NotPrinted* small = listed(kShortNoRoom, key, where)) {
                        if (cutItself)
                            EXPECT_TRUE(toldAtBox.typing.count(where))
                                << key << " " << where << ": \"" << value.toStdString() << "\" prints cut ("
                                << small->why << "), not told at its box";
                        continue;
                    }
                    if (const NotPrinted* open = listed(kShortStillOpen, key, "*")) {
                        if (cutItself) {
                            ++shortOpenCuts;
                            std::cout << "still open: " << key << " " << where << ": " << open->why << "\n";
                        }
                        continue;
                    }
                    // Each place holds a value of its own, so that what prints
                    // it is its own box (a box without room may follow another:
                    // A310's footer grade is its title).
                    EXPECT_EQ(std::count_if(typed.begin(), typed.end(),
                                            [&](const auto& other) {
                                                return squeezed(other.second) == v && !listed(kShortNoRoom, key, other.first);
                                            }),
                              1)
                        << key << " " << where << ": \"" << value.toStdString() << "\" is held by another place too";
                    EXPECT_FALSE(cutItself) << key << " " << where << ": \"" << value.toStdString() << "\" prints cut";
                    // In its box's own lines, broken only where each part reads.
                    const std::vector<std::vector<qsizetype>> found = printedLinesOf(report->pages(), v);
                    EXPECT_FALSE(found.empty())
                        << key << " " << where << ": \"" << value.toStdString() << "\" is not printed in its box's lines";
                    auto readable = [&](const std::vector<qsizetype>& breaks) {
                        return std::all_of(breaks.begin(), breaks.end(), [&](qsizetype at) {
                            return std::find(sv.readableBreaks.begin(), sv.readableBreaks.end(), at) !=
                                   sv.readableBreaks.end();
                        });
                    };
                    // Wherever the page prints it (a value may print twice).
                    if (const auto broken = std::find_if_not(found.begin(), found.end(), readable); broken != found.end()) {
                        QStringList parts;
                        qsizetype from = 0;
                        for (const qsizetype at : *broken) {
                            parts << v.mid(from, at - from);
                            from = at;
                        }
                        parts << v.mid(from);
                        ADD_FAILURE() << key << " " << where << ": \"" << value.toStdString()
                                      << "\" breaks inside a number or a word: "
                                      << parts.join(QStringLiteral(" / ")).toStdString();
                    }
                    continue;
                }
                if (const NotPrinted* open = listed(kStillOpen, key, where)) {
                    EXPECT_FALSE(cut || holds(text, v) || holds(laidOut, v))
                        << where << " prints now: take it off the list of places still open";
                    std::cout << "still open: " << key << " " << where << ": " << open->why << "\n";
                    continue;
                }
                EXPECT_TRUE(cut || holds(text, v) || holds(laidOut, v))
                    << where << ": \"" << value.toStdString() << "\" is neither printed whole nor told cut\n"
                    << text.toStdString();
                if (std::any_of(narrow.begin(), narrow.end(), [&](const QString& n) { return squeezed(n) == v; }) &&
                    !listed(kNarrowFields, key, where))
                    ADD_FAILURE() << key << " " << where << ": \"" << value.toStdString()
                                  << "\" prints cut in a field narrower than the column that holds it";
                // The typed texts repeat their words, so one may stand inside
                // another: the cut of this very text.
                const bool cutItself =
                    std::any_of(findings.begin(), findings.end(), [&](const report::PageFinding& f) {
                        return isCut(f) && squeezed(f.text) == v;
                    });
                // Two places may get the same text: told at either box.
                auto toldSomewhere = [&](const std::set<std::string>& places) {
                    return std::any_of(typed.begin(), typed.end(), [&](const auto& other) {
                        return other.second == value && places.count(other.first);
                    });
                };
                if (documents && cutItself && where != "job name") {
                    EXPECT_TRUE(toldSomewhere(toldAtBox.typing))
                        << where << ": \"" << value.toStdString() << "\" prints cut, told nowhere at its box";
                    EXPECT_TRUE(toldSomewhere(toldAtBox.leaving))
                        << where << ": \"" << value.toStdString() << "\" prints cut, not told as its place is left";
                    EXPECT_TRUE(toldSomewhere(toldAtBox.pointing))
                        << where << ": \"" << value.toStdString() << "\" prints cut, not told with the mouse on it";
                }
            }
            if (shortValues && listed(kShortStillOpen, key, "*"))
                EXPECT_GT(shortOpenCuts, 0) << key << " prints its short values whole: take it off the open list";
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
            // A document's own tests keep its long texts as rpt<key>-long.pdf,
            // the copy their notices speak of: the job's stands beside it.
            keepForReview(pdf, QStringLiteral("rpt%1-%2.pdf")
                                       .arg(QString::fromStdString(key),
                                            shortValues ? QStringLiteral("short")
                                            : documents ? QStringLiteral("long-job")
                                                        : QStringLiteral("long")));
        });
    }
    std::cout << texts << " long texts on " << chosen.size() << " sheets, " << told << " told cut\n";
}

} // namespace

TEST_F(LongTexts, EveryMeasurementSheetPrintsItsLongestTextsWholeOrSaysTheyAreCut)
{
    typeAndPrint([](const std::string& k) { return k.rfind('A', 0) == 0; }, false);
}

// The numbers users type for a manhole, a station or a pile (「No.12-3」,
// 「𠮷田1号桝」) into every text place of every sheet and document print
// whole, made smaller as a long text is, never cut.
TEST_F(LongTexts, EverySheetPrintsShortValuesWhole)
{
    typeAndPrint([](const std::string& k) { return k.rfind('A', 0) == 0 || k.rfind('B', 0) == 0; }, false, true);
}

// The documents' pages hold less than many of their boxes take: the box
// says so as the text is typed, not only the notice after the print.
TEST_F(LongTexts, EveryDocumentTellsAtTheBoxWhatItsPagePrintsCut)
{
    typeAndPrint([](const std::string& k) { return k.rfind('B', 0) == 0; }, true);
}

// Names found printed cut on the monthly report while its form said nothing
// of them, typed as a user types them: a representative's name with 𠮷 in
// the head, kinds with a range and a quantity in the item grid (the kind
// prints in the upper half of its row). Each is told as it is typed, as
// its place is left and with the mouse resting on it exactly when the
// notice after the output names it cut; one not named prints whole.
TEST_F(LongTexts, NamesTheMonthlyReportCutsAreToldAtTheirPlaces)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("工程事業"), QStringLiteral("工程工事"),
                                 [](const std::string& k) { return k == "B090"; }, chosen);
    ASSERT_EQ(chosen.size(), 1u);
    showWindow();
    programtest::clickNode(*window, "B090");
    QWidget* form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    struct Place
    {
        const char* where;
        long col, row; // a cell of the item grid; 0 for the head's box
        QString text;
        bool typing = false, leaving = false, pointing = false;
    };
    std::vector<Place> places = {
        {"代表名", 0, 0, QStringLiteral("ソノハ県髙松土木事務所長　髙橋𠮷之助（代理）")},
        {"種別 1", 2, 1, QStringLiteral("施工範囲（①～③工区）")},
        {"種別 2", 2, 2, QStringLiteral("ブロック積（A=3,400㎡）")},
    };
    auto* head = form->findChild<QLineEdit*>(QStringLiteral("txtDaihyo"));
    auto* items = form->findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
    ASSERT_TRUE(head && items);
    // The works' period, and each item's work and quantity: an item prints
    // in the months of the works.
    for (const auto& [name, date] : {std::pair{"txtStart", "20240401"}, std::pair{"txtEnd", "20240930"}}) {
        auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(date));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    for (long row : {1L, 2L}) {
        items->setFocus();
        sheettest::enterCell(*items, 1, row, QStringLiteral("舗装工"));
        sheettest::enterCell(*items, 3, row, QStringLiteral("120"));
    }
    for (Place& p : places) {
        SCOPED_TRACE(p.where);
        if (p.col == 0) {
            head->setFocus(Qt::TabFocusReason);
            head->selectAll();
            clearTip();
            QInputMethodEvent commit;
            commit.setCommitString(p.text);
            QApplication::sendEvent(head, &commit);
            QApplication::processEvents();
            p.typing = toldPrintCut();
            clearTip();
            QTest::keyClick(head, Qt::Key_Tab);
            QApplication::processEvents();
            p.leaving = toldPrintCut();
            p.pointing = toldWhenPointedAt(*head, head->rect().center());
            EXPECT_EQ(head->text(), p.text) << "the box keeps what was typed";
        } else {
            items->setFocus();
            items->SetActiveCell(p.col, p.row);
            clearTip();
            sheettest::typeKeys(*items, p.text);
            p.typing = toldPrintCut();
            clearTip();
            sheettest::press(*items, Qt::Key_Return);
            QApplication::processEvents();
            p.leaving = toldPrintCut();
            const QRect cell = items->view()->visualRect(items->view()->model()->index(int(p.row - 1), int(p.col - 1)));
            p.pointing = toldWhenPointedAt(*items->view()->viewport(), cell.center());
            EXPECT_EQ(items->cellText(p.col, p.row), p.text) << "the cell keeps what was typed";
        }
    }
    programtest::clickNode(*window, "A000");
    prompter.clear();
    report::ActiveReport* report = programtest::outputSheetPdf("B090", (home / "B090-names").string());
    ASSERT_NE(report, nullptr);
    Mod_SelectObject::gCurReport.reset();
    shell::tellCutTexts("ＰＤＦ出力");
    const std::string notice = prompter.questions().empty() ? std::string() : prompter.questions().back().text;
    // Names with 𠮷, a range and a quantity printed cut, for the review.
    keepForReview(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"), QStringLiteral("rptB090-names.pdf"));
    // Each is told at its place exactly when the page prints it cut (a
    // field's cell now holds what its box does not); a name not told prints
    // whole.
    const QString printed = squeezed(QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                              QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"),
                                              QStringLiteral("-")})
            .out));
    for (const Place& p : places) {
        SCOPED_TRACE(p.where);
        const bool named = notice.find((QStringLiteral("ページ: ") + p.text).toStdString()) != std::string::npos;
        EXPECT_EQ(p.typing, named) << "told as it was typed:\n" << notice;
        EXPECT_EQ(p.leaving, named) << "told as its place was left";
        EXPECT_EQ(p.pointing, named) << "told with the mouse resting on it";
        if (!named)
            EXPECT_TRUE(holds(printed, squeezed(p.text))) << "neither cut nor printed whole:\n" << printed.toStdString();
    }
}
