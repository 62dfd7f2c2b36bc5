// Every sheet and document typed with texts holding characters the page's
// code page lacks (the cubic metre sign of the unit list, a name's kanji
// outside the code page, signs), then printed to PDF as the program prints:
// each such character stands on the rendered page in its cell, the text
// layer holds it, and no page holds a "?" that was not typed. One job holds
// every sheet and document; the running program's folder and main window,
// offscreen.

#include "../ProgramDriver.h"

#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/TypingLimit.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "report/ActiveReport.h"
#include "report/PageGlyphs.h"
#include "report/TextLayout.h"
#include "report/testing/PdfTools.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/SheetFixture.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <functional>
#include <iostream>
#include <map>
#include <string>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using reporttest::runTool;

// Characters CP932 lacks, each of a kind: a kanji of a name outside the
// program's faces (𠮷, drawn from the fallback face), the unit list's cubic
// metre (the forms' faces lack it: taken from the face that has it), a kanji
// of a name, a technical sign, a unit sign, marks. Put first, so that a box
// of a few characters still takes some of them.
const QString kLacking = QStringLiteral("𠮷㎥鷗⌀℉◉⌘");
// What a user types: those among ordinary characters the code page holds
// (the square metre, circled one, nearly equal and the IBM-row variant
// kanji print as text).
const QString kTyped = kLacking + QStringLiteral("０．４５級㎡①≒髙﨑");

// A name with 𠮷, as the finding typed it.
const QString kYoshi = QStringLiteral("𠮷");
const QString kYoshiName = QStringLiteral("𠮷田標識");

QString squeezed(QString t)
{
    for (const QChar c : {QChar(' '), QChar(0x3000), QChar('\n'), QChar('\f')})
        t.remove(c);
    return t;
}

// The widget that takes the keys for `box`: a combo's box takes them
// through its combo.
QWidget& keysOf(QWidget& box)
{
    return box.focusProxy() ? *box.focusProxy() : box;
}

bool insideAGrid(QWidget& form, QWidget& box)
{
    for (QWidget* w = box.parentWidget(); w && w != &form; w = w->parentWidget())
        if (qobject_cast<grid::Spread*>(w) || qobject_cast<QAbstractItemView*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
            return true;
    return false;
}

// A box a user types words into: shown, enabled and writable, neither a
// number, date or time box nor a grid's editor, without a mask or validator.
bool takesWords(QWidget& form, QWidget& box)
{
    QWidget& keys = keysOf(box);
    if (insideAGrid(form, box) || !keys.isVisibleTo(&form) || !keys.isEnabled() ||
        keys.focusPolicy() == Qt::NoFocus)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(&box))
        return !qobject_cast<input::NumberBox*>(line) && !qobject_cast<input::DateBox*>(line) &&
               !qobject_cast<input::TimeBox*>(line) && !line->isReadOnly() && line->inputMask().isEmpty() &&
               !line->validator();
    if (auto* text = qobject_cast<QPlainTextEdit*>(&box))
        return !text->isReadOnly();
    return false;
}

QString boxName(QWidget& box)
{
    return box.objectName().isEmpty() && box.parentWidget() ? box.parentWidget()->objectName()
                                                            : box.objectName();
}

// Composes the text into the box with the input method, as Japanese text
// comes, as much of it as the box takes; what the box kept.
QString compose(QWidget& box, const QString& text)
{
    QWidget& keys = keysOf(box);
    keys.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    int limit = 0;
    if (auto* line = qobject_cast<QLineEdit*>(&box)) {
        line->selectAll();
        limit = forms::typingLimit(*line);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(&box)) {
        edit->selectAll();
    }
    QInputMethodEvent commit;
    commit.setCommitString(limit > 0 ? text.left(limit) : text);
    QApplication::sendEvent(&keys, &commit);
    QApplication::processEvents();
    keys.clearFocus();
    QApplication::processEvents();
    if (auto* line = qobject_cast<QLineEdit*>(&box))
        return line->text();
    return static_cast<QPlainTextEdit&>(box).toPlainText();
}

// Types the text into every box of `form` that takes words, and into the
// first text cell of every grid; what each kept that holds a lacking
// character, by where it was typed.
std::map<std::string, QString> typeEverywhere(QWidget& form)
{
    std::map<std::string, QString> typed;
    for (QWidget* box : form.findChildren<QWidget*>()) {
        if (!takesWords(form, *box))
            continue;
        const QString kept = compose(*box, kTyped);
        if (report::lacksCodePage(kept))
            typed[boxName(*box).toStdString()] = kept;
    }
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        if (!g->isVisibleTo(&form) || !g->isEnabled())
            continue;
        bool done = false;
        for (long r = 1; r <= std::min(3L, g->MaxRows()) && !done; ++r)
            for (long c = 1; c <= g->MaxCols() && !done; ++c) {
                if (g->isColHidden(c) || g->isRowHidden(r))
                    continue;
                const grid::Cell& cell = g->model()->cell(c, r);
                if (cell.format.lock || cell.format.type != grid::CellTypeEdit ||
                    cell.format.charSet != grid::CharSetAscii || !g->model()->formula(c, r).isEmpty())
                    continue;
                sheettest::enterCell(*g, c, r, kTyped.left(std::max(1, int(cell.format.maxLen) / 2)));
                const QString kept = g->cellText(c, r);
                if (report::lacksCodePage(kept))
                    typed[g->objectName().toStdString() + " (" + std::to_string(c) + "," + std::to_string(r) + ")"] =
                        kept;
                done = true;
            }
    }
    return typed;
}

// The dark pixels of a box of an image.
int inkIn(const QImage& img, const QRect& box)
{
    int n = 0;
    const QRect r = box.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(img.pixel(x, y)) < 160;
    return n;
}

// The bounding box of the ink in `box` of an image; empty when none.
QRect inkBounds(const QImage& img, const QRect& box)
{
    QRect bounds;
    const QRect r = box.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 160)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// `text` drawn in `font` as the screen draws it (a character the face lacks
// from the installed face that has it), and where its
// character at `index` lies: the whole text's ink and that character's
// advance, in the image.
struct DrawnText
{
    QImage image;
    QRect ink;
    int charLeft = 0, charRight = 0;
};
DrawnText drawText(const QString& text, const QFont& font, qsizetype index)
{
    const QFontMetrics fm(font);
    DrawnText d;
    d.image = QImage(fm.horizontalAdvance(text) + 20, fm.height() + 20, QImage::Format_RGB32);
    d.image.fill(Qt::white);
    QPainter p(&d.image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(10, 10 + fm.ascent()), text);
    p.end();
    d.ink = inkBounds(d.image, d.image.rect());
    d.charLeft = 10 + fm.horizontalAdvance(text.left(index));
    d.charRight = 10 + fm.horizontalAdvance(text.left(index + (text.at(index).isHighSurrogate() ? 2 : 1)));
    return d;
}

// The place of `sign` (the cubic metre sign unless named) in `text` as
// `shown` holds it inside `inner` (a box's or a cell's text room, drawn in
// `font`): inked as the face that has it draws it, not as the box a face
// draws for a character it lacks, nor left blank. The shown text is aligned
// with the drawn one by their ink.
void expectCubicMetreShown(const QImage& shown, const QRect& inner, const QFont& font, const QString& text,
                           const QString& sign = QStringLiteral("㎥"))
{
    const qsizetype at = text.indexOf(sign);
    ASSERT_GE(at, 0);
    const QRect ink = inkBounds(shown, inner);
    ASSERT_FALSE(ink.isEmpty()) << "the text is not shown";
    const DrawnText want = drawText(text, font, at);
    EXPECT_NEAR(ink.width(), want.ink.width(), 2) << "the text is shown as drawn in its face";
    const int dx = ink.left() - want.ink.left();
    const QRect cell(want.charLeft, want.ink.top(), want.charRight - want.charLeft, want.ink.height());
    const QImage got = shown.copy(cell.translated(dx, ink.top() - want.ink.top()));
    const double asFace = reporttest::inkOverlap(got, want.image.copy(cell));
    EXPECT_GT(asFace, 0.6) << sign.toStdString() << " as its face draws it";
    // The same text with a character no face has in the sign's place: the
    // box drawn for a lacking character (the form's face alone now draws
    // the sign, from the fallback face it stands in for).
    const char32_t none = 0x13000;
    const DrawnText missing = drawText(QString(text).replace(sign, QString::fromUcs4(&none, 1)), font, at);
    const QImage box = missing.image.copy(
        QRect(missing.charLeft, missing.ink.top(), missing.charRight - missing.charLeft, missing.ink.height()));
    if (qEnvironmentVariableIsSet("VELKAN_GLYPH_CELLS")) {
        static int n = 0;
        const QString stem = qEnvironmentVariable("VELKAN_GLYPH_CELLS") + QStringLiteral("/screen-%1").arg(++n);
        got.save(stem + QStringLiteral("-shown.png"));
        want.image.copy(cell).save(stem + QStringLiteral("-face.png"));
        box.save(stem + QStringLiteral("-missing.png"));
        shown.copy(inner).save(stem + QStringLiteral("-whole.png"));
    }
    if (inkBounds(box, box.rect()).isEmpty())
        return;
    // Nearer the face's glyph than the box, pixel by pixel, by far.
    const QImage face = want.image.copy(cell);
    EXPECT_LT(reporttest::imageDifference(got, face, 1) * 2, reporttest::imageDifference(got, box, 1))
        << sign.toStdString() << " shown as a missing glyph";
}

class Glyphs : public programtest::ProgramFixture
{
protected:
    Glyphs() : ProgramFixture("velkan-glyphs") {}
    // Offers `use` the open plain text cells of row 1 (no formula) of the
    // job's forms in turn, each form shown, until it answers that it used one.
    void offerTextCells(const std::function<bool(grid::Spread&, long col)>& use)
    {
        for (const std::string& key : chosen) {
            programtest::clickNode(*window, key);
            QWidget* form = programtest::shownForm(*window);
            if (!form || !form->isEnabled())
                continue;
            for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
                if (!g->isVisibleTo(form) || !g->isEnabled())
                    continue;
                for (long c = 1; c <= g->MaxCols(); ++c) {
                    if (g->isColHidden(c) || g->isRowHidden(1))
                        continue;
                    const grid::Cell& cell = g->model()->cell(c, 1);
                    if (cell.format.lock || cell.format.type != grid::CellTypeEdit ||
                        cell.format.charSet != grid::CharSetAscii || !g->model()->formula(c, 1).isEmpty())
                        continue;
                    SCOPED_TRACE(key + " " + g->objectName().toStdString() + " column " + std::to_string(c));
                    if (use(*g, c))
                        return;
                }
            }
        }
    }
    // The key of the job's sheet of `code`.
    std::string keyOf(const char* code) const
    {
        for (const std::string& k : chosen)
            if (k.rfind(code, 0) == 0)
                return k;
        return {};
    }
};

} // namespace

TEST_F(Glyphs, EverySheetAndDocumentPrintsTheCharactersTheCodePageLacksAsThemselves)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("字形事業"), QStringLiteral("髙﨑地区㎥工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_FALSE(chosen.empty());
    showWindow();
    prompter.clear();
    int sheets = 0, characters = 0;
    programtest::forEachSheetForm(*window, chosen, [&](const std::string& key, QWidget& form) {
        const std::map<std::string, QString> typed = typeEverywhere(form);
        prompter.clear();
        // Leaving the sheet stores what was typed.
        programtest::clickNode(*window, "A000");
        prompter.clear();

        report::ActiveReport* report = programtest::outputSheetPdf(key, (home / (key + "-glyphs")).string());
        ASSERT_NE(report, nullptr);
        const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
        const QString layer = QString::fromUtf8(
            runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
                .out);
        EXPECT_FALSE(layer.contains(QLatin1Char('?'))) << "a question mark nobody typed\n" << layer.toStdString();

        // Each character the code page lacks that the pages print: in the text
        // layer, and inked in its cell of the page as poppler renders it.
        const QString dir = QString::fromStdString((home / (key + "-pages")).string());
        ASSERT_EQ(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), pdf, dir})
                      .exitCode,
                  0);
        const double scale = 100.0 / report::kTwipsPerInch;
        bool printsTyped = false;
        for (std::size_t p = 0; p < report->pages().size(); ++p) {
            const QString png = dir + QStringLiteral("-%1.png").arg(p + 1, report->pages().size() >= 10 ? 2 : 1, 10, QLatin1Char('0'));
            const QImage page(png);
            ASSERT_FALSE(page.isNull()) << png.toStdString();
            for (const report::DrawOp& op : report->pages()[p].ops) {
                const auto* t = std::get_if<report::TextOp>(&op);
                if (!t || t->color.alpha() == 0 || t->angle != 0.0 || !report::lacksCodePage(t->text))
                    continue;
                printsTyped = true;
                for (const report::GlyphRun& run : report::codePageRuns(t->text, t->font)) {
                    if (!run.outline)
                        continue;
                    ++characters;
                    EXPECT_TRUE(squeezed(layer).contains(run.text)) << run.text.toStdString() << " in the text layer";
                    const double em = t->font.size * report::kTwipsPerPoint;
                    QRectF cell(t->origin.x() + run.x, t->origin.y() - report::ascent(t->font), run.width, em);
                    if (!t->clip.isEmpty())
                        cell = cell.intersected(t->clip);
                    if (cell.width() < em / 2 || cell.height() < em / 2)
                        continue; // cut by its box: told apart
                    const QRect px = QRectF(cell.topLeft() * scale, cell.size() * scale).toAlignedRect();
                    EXPECT_GT(inkIn(page, px), 3)
                        << run.text.toStdString() << " of \"" << t->text.toStdString() << "\" left blank";
                }
            }
        }
        // What was typed reaches the page (a sheet that prints none of its
        // boxes' texts has none to show).
        if (!typed.empty())
            sheets += printsTyped;
        Mod_SelectObject::gCurReport.reset();
    });
    std::cout << characters << " printed characters the code page lacks on " << sheets << " of " << chosen.size()
              << " sheets and documents\n";
    EXPECT_GT(sheets, 20);
}

// The cubic metre sign on the screen as the unit list offers it: typed into
// a box of the site-visit record, into a grid's text cell and picked from
// the schedule report's unit list, each cell shows the sign itself where no
// face of the forms has it (the system's fallback draws it from the face
// that has it), not an empty box. 𠮷 of a name, typed into the box and the
// cell, shows as itself from the fallback face.
TEST_F(Glyphs, TheCubicMetreSignShowsAsItselfOnTheScreen)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("字形事業"), QStringLiteral("画面工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_FALSE(chosen.empty());
    showWindow();
    prompter.clear();
    const QString quantity = QStringLiteral("０．４５㎥級");
    // The faces of the forms lack it: the screen takes it from a face the
    // setup installs for it.
    bool anyFace = false;
    for (const QString& family : QFontDatabase::families())
        anyFace = anyFace || QFontMetricsF(QFont(family)).inFontUcs4(0x33A5);
    EXPECT_TRUE(anyFace) << "no installed face draws ㎥";
    int shown = 0;
    {
        SCOPED_TRACE("B100 form box");
        programtest::clickNode(*window, keyOf("B100"));
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr);
        QLineEdit* box = nullptr;
        for (QLineEdit* line : form->findChildren<QLineEdit*>())
            if (!box && takesWords(*form, *line) && forms::typingLimit(*line) >= int(quantity.size()) &&
                line->width() > 120)
                box = line;
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(compose(*box, quantity), quantity);
        // Left with Tab, read from its start.
        box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        const QImage grabbed = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        expectCubicMetreShown(grabbed, box->rect().adjusted(3, 3, -3, -3), box->font(), quantity);
        ++shown;
        // 𠮷 of a name, which no face of the forms has: from the fallback face.
        ASSERT_EQ(compose(*box, kYoshiName), kYoshiName);
        box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        expectCubicMetreShown(box->grab().toImage().convertToFormat(QImage::Format_RGB32),
                              box->rect().adjusted(3, 3, -3, -3), box->font(), kYoshiName, kYoshi);
    }
    {
        SCOPED_TRACE("a grid's text cell");
        // The first text cell wide enough for the quantity of any form.
        offerTextCells([&](grid::Spread& g, long c) {
            if (g.model()->cell(c, 1).format.maxLen < 2 * quantity.size() ||
                g.view()->columnWidth(int(c - 1)) < QFontMetrics(g.view()->font()).horizontalAdvance(quantity) + 12)
                return false;
            sheettest::enterCell(g, c, 1, quantity);
            if (g.cellText(c, 1) != quantity)
                return false; // a cell that takes digits only
            QTableView* v = g.view();
            v->scrollTo(v->model()->index(0, int(c - 1)));
            QApplication::processEvents();
            const QRect rect = v->visualRect(v->model()->index(0, int(c - 1)));
            const QImage grabbed = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            expectCubicMetreShown(grabbed, rect.adjusted(3, 3, -3, -3), g.cellFont(c, 1), quantity);
            ++shown;
            sheettest::enterCell(g, c, 1, kYoshiName);
            EXPECT_EQ(g.cellText(c, 1), kYoshiName);
            QApplication::processEvents();
            expectCubicMetreShown(v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                                  rect.adjusted(3, 3, -3, -3), g.cellFont(c, 1), kYoshiName, kYoshi);
            return true;
        });
    }
    {
        SCOPED_TRACE("B090 unit list");
        programtest::clickNode(*window, keyOf("B090"));
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr);
        grid::Spread* items = nullptr;
        for (grid::Spread* g : form->findChildren<grid::Spread*>())
            if (!items && g->isVisibleTo(form) && g->model()->cell(4, 1).format.type == grid::CellTypeComboBox)
                items = g;
        ASSERT_NE(items, nullptr);
        items->setFocus();
        items->SetActiveCell(4, 1);
        sheettest::press(*items, Qt::Key_F2);
        auto* combo = qobject_cast<QComboBox*>(items->editorWidget());
        ASSERT_NE(combo, nullptr);
        const int unit = combo->findText(QStringLiteral("㎥"));
        ASSERT_GE(unit, 0) << "the unit list offers ㎥";
        // The open list shows it as itself.
        combo->showPopup();
        QApplication::processEvents();
        QAbstractItemView* list = combo->view();
        const QRect itemRect = list->visualRect(list->model()->index(unit, 0));
        const QImage popup = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        expectCubicMetreShown(popup, itemRect.adjusted(2, 1, -2, -1), list->font(), QStringLiteral("㎥"));
        combo->hidePopup();
        combo->setCurrentIndex(unit);
        sheettest::press(*items, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(items->cellText(4, 1), QStringLiteral("㎥"));
        QTableView* v = items->view();
        const QRect rect = v->visualRect(v->model()->index(0, 3));
        const QImage grabbed = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        expectCubicMetreShown(grabbed, rect.adjusted(3, 3, -3, -3), items->cellFont(4, 1), QStringLiteral("㎥"));
        ++shown;
    }
    EXPECT_EQ(shown, 3);
}

namespace {

// Types `text` as one key (a character outside the basic plane is one key
// of two units) to the focused widget.
void typeKey(const QString& text)
{
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, text, Qt::NoModifier);
    QApplication::processEvents();
}

// Pastes `text` with the paste key into the focused widget.
void pasteKey(const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
}

// The tip shown, "" when none; a mark stands for a tip told before.
void clearTip()
{
    QToolTip::showText(QPoint(0, 0), QStringLiteral("-"));
}
QString tipShown()
{
    return QToolTip::isVisible() && QToolTip::text() != QLatin1String("-") ? QToolTip::text() : QString();
}

} // namespace

// A character no installed face draws showed as a box and printed as a
// blank, stored without a word. Typed as a key or pasted into a box, a box
// of several lines and a grid's text cell, it is refused with a word that
// names it, and nothing of it is shown or stored; the rest of a paste is
// taken.
TEST_F(Glyphs, ACharacterNoFaceDrawsIsRefusedWithAWordNamingIt)
{
    const char32_t code = 0x13000; // an Egyptian hieroglyph
    const QString glyph = QString::fromUcs4(&code, 1);
    ASSERT_EQ(report::undrawableCharacters(glyph), glyph) << "an installed face draws it: the test needs another";
    const QString named = QStringLiteral("「") + glyph + QStringLiteral("」");
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("字形事業"), QStringLiteral("書体外工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_FALSE(chosen.empty());
    showWindow();
    prompter.clear();
    // A box of one line and a box of several lines, each as a user meets it.
    const struct
    {
        const char* sheet;
        const char* box;
        QString pasted, kept;
        const char* stored; // what the document stores as it closes, "" when not read
    } boxes[] = {
        // B100's 監督員, where 𠮷 was stored and printed blank.
        {"B100", "txtKantoku", QStringLiteral("北山") + glyph, QStringLiteral("北山"),
         "SELECT 監督員 FROM TK安全訓練"},
        // B120's 変更事項, a box of several lines.
        {"B120", "txtHenkou", QStringLiteral("変更") + glyph + QStringLiteral("事項"), QStringLiteral("変更事項"), ""},
    };
    for (const auto& row : boxes) {
        SCOPED_TRACE(row.sheet);
        programtest::clickNode(*window, keyOf(row.sheet));
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr);
        auto* box = form->findChild<QWidget*>(QString::fromLatin1(row.box));
        ASSERT_NE(box, nullptr);
        auto shown = [box] {
            if (auto* line = qobject_cast<QLineEdit*>(box))
                return line->text();
            return static_cast<QPlainTextEdit*>(box)->toPlainText();
        };
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        clearTip();
        typeKey(glyph);
        EXPECT_EQ(shown(), QString());
        EXPECT_TRUE(tipShown().contains(named)) << tipShown().toStdString();
        clearTip();
        pasteKey(row.pasted);
        EXPECT_EQ(shown(), row.kept);
        EXPECT_TRUE(tipShown().contains(named)) << tipShown().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The document stores as it closes.
        programtest::clickNode(*window, "A000");
        prompter.clear();
        if (*row.stored)
            EXPECT_EQ(sheettest::queryRows(row.stored), row.kept.toStdString());
    }
    {
        SCOPED_TRACE("a grid's text cell");
        bool done = false;
        offerTextCells([&](grid::Spread& g, long c) {
            if (!g.cellText(c, 1).isEmpty())
                return false;
            done = true;
            g.setFocus();
            g.SetActiveCell(c, 1);
            QApplication::processEvents();
            clearTip();
            typeKey(glyph);
            EXPECT_TRUE(tipShown().contains(named)) << tipShown().toStdString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_EQ(g.cellText(c, 1), QString());
            clearTip();
            g.setFocus();
            g.SetActiveCell(c, 1);
            pasteKey(glyph);
            EXPECT_TRUE(tipShown().contains(named)) << tipShown().toStdString();
            EXPECT_EQ(g.cellText(c, 1), QString());
            return true;
        });
        EXPECT_TRUE(done) << "no text cell found";
    }
}
