// Every measurement sheet typed with texts as long as its form takes, then
// printed: each typed text reads whole on the printed page, or its cut was
// told when the page was made; no text is hidden by its box while the PDF's
// text layer still holds it. One job holds every sheet; the running
// program's folder and main window, offscreen.

#include "../ProgramDriver.h"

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
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>
#include <string>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using reporttest::runTool;

// A long real job name, as the head of many sheets prints it.
const QString kJobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");

// A text of n full-width characters, its own for each place it is typed
// (the sheet and the box or cell): what a user types who fills a box to
// its limit. The review's table of printed texts looks for these very texts.
QString longText(int n, const std::string& place)
{
    int seed = 0;
    for (std::size_t i = 0; i < place.size(); ++i)
        seed = (seed + int(i + 1) * static_cast<unsigned char>(place[i])) % 997;
    static const QString words =
        QStringLiteral("北山地区県道改良舗装補修工事測点左岸右岸基礎護岸法面測定者備考品名");
    QString out;
    for (int i = 0; i < n; ++i)
        out += words.at((seed * 7 + i) % words.size());
    return out;
}

QString squeezed(QString t)
{
    t.remove(QChar(' '));
    t.remove(QChar(0x3000));
    t.remove(QChar('\n'));
    t.remove(QChar('\f'));
    return t;
}

// The widget that takes the keys for `box`: a combo's box takes them
// through its combo.
QWidget& keysOf(QLineEdit& box)
{
    return box.focusProxy() ? *box.focusProxy() : static_cast<QWidget&>(box);
}

// A box the user types a text into: shown, enabled, not read-only, with a
// limit of its own, neither a number, date or time box nor a grid's own
// editor, and free of a mask or a validator (those take digits).
bool takesAText(QWidget& form, QLineEdit& box)
{
    QWidget& keys = keysOf(box);
    for (QWidget* w = box.parentWidget(); w && w != &form; w = w->parentWidget())
        if (qobject_cast<grid::Spread*>(w) || qobject_cast<QAbstractItemView*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
            return false;
    return !qobject_cast<input::NumberBox*>(&box) && !qobject_cast<input::DateBox*>(&box) &&
           !qobject_cast<input::TimeBox*>(&box) && keys.isVisibleTo(&form) && keys.isEnabled() &&
           !box.isReadOnly() && keys.focusPolicy() != Qt::NoFocus && forms::typingLimit(box) > 0 &&
           box.inputMask().isEmpty() && !box.validator();
}

// A grid cell the user types a text into: open, a plain text cell whose
// column has a limit of its own (a column left at the grid's default takes
// what its other checks give it), shown.
bool takesAText(grid::Spread& g, long c, long r)
{
    if (g.isColHidden(c) || g.isRowHidden(r))
        return false;
    const grid::Cell& cell = g.model()->cell(c, r);
    return !cell.format.lock && cell.format.type == grid::CellTypeEdit &&
           cell.format.charSet == grid::CharSetAscii && cell.format.maxLen != grid::CellFormat{}.maxLen &&
           g.model()->formula(c, r).isEmpty();
}

// Types a text as long as it takes into every text box of `form` and into
// the first text cell of every grid column and row; what each kept, by
// where it was typed.
std::map<std::string, QString> typeLongTexts(QWidget& form, const std::string& key)
{
    std::map<std::string, QString> typed;
    for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
        if (!takesAText(form, *box))
            continue;
        const std::string name = box->objectName().isEmpty() && box->parentWidget()
                                     ? box->parentWidget()->objectName().toStdString()
                                     : box->objectName().toStdString();
        QWidget& keys = keysOf(*box);
        keys.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        // Japanese text comes from the input method as a whole.
        QInputMethodEvent commit;
        commit.setCommitString(longText(forms::typingLimit(*box), key + " " + name));
        QApplication::sendEvent(&keys, &commit);
        QApplication::processEvents();
        keys.clearFocus();
        QApplication::processEvents();
        if (!box->text().trimmed().isEmpty())
            typed[name] = box->text();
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
                sheettest::enterCell(*g, c, r, longText(g->model()->cell(c, r).format.maxLen, key + " " + where));
                const QString kept = g->cellText(c, r);
                if (!kept.trimmed().isEmpty())
                    typed[where] = kept;
            }
    }
    return typed;
}

class LongTexts : public programtest::ProgramFixture
{
protected:
    LongTexts() : ProgramFixture("velkan-longtexts") {}
};

} // namespace

TEST_F(LongTexts, EveryMeasurementSheetPrintsItsLongestTextsWholeOrSaysTheyAreCut)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("長文事業"), kJobName,
                                 [](const std::string& k) { return k.rfind('A', 0) == 0; },
                                 chosen);
    ASSERT_FALSE(chosen.empty());
    ASSERT_EQ(QString::fromStdString(Mod_Main::gConName), kJobName) << "the job takes the long name";
    // Typed as a user types: into the active window, each box with the focus
    // and left, so it stores what it holds.
    showWindow();
    const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS");
    prompter.clear();
    int texts = 0, told = 0;
    for (const std::string& key : chosen) {
        SCOPED_TRACE(key);
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr);
        if (!form->isEnabled())
            continue;
        std::map<std::string, QString> typed = typeLongTexts(*form, key);
        for (const auto& q : prompter.questions())
            ADD_FAILURE() << "asked while typing: " << q.title << ": " << q.text;
        prompter.clear();
        // Leaving the sheet stores what was typed.
        programtest::clickNode(*window, "A000");

        const mod_ReportTree::ReportNodeInfo info =
            mod_ReportTree::gfCreateSheetObject(Mod_SelectObject::soNewReport, key);
        ASSERT_TRUE(Mod_SelectObject::gCurReport);
        auto* report = dynamic_cast<report::ActiveReport*>(Mod_SelectObject::gCurReport.get());
        ASSERT_NE(report, nullptr);
        Mod_Reports::gPdfFilePath = (home / (key + "-long")).string();
        ASSERT_EQ(Mod_SelectObject::gCurReport->gfReportOutput(2, info.管理番号, info.ページ番号,
                                                              info.様式枝番号),
                  0);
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
        auto saidCut = [&](const QString& value) {
            return std::any_of(findings.begin(), findings.end(), [&](const report::PageFinding& f) {
                return f.what == QStringLiteral("is cut to fit its box") && squeezed(f.text).contains(value);
            });
        };
        // The job name, where the sheet prints it.
        if (laidOut.contains(squeezed(kJobName.left(8))))
            typed["job name"] = kJobName;
        for (const auto& [where, value] : typed) {
            ++texts;
            const QString v = squeezed(value);
            const bool cut = saidCut(v);
            told += cut;
            EXPECT_TRUE(cut || text.contains(v) || laidOut.contains(v))
                << where << ": \"" << value.toStdString() << "\" is neither printed whole nor told cut\n"
                << text.toStdString();
        }
        if (!shots.isEmpty()) {
            const QString kept =
                QString::fromLocal8Bit(shots) + QStringLiteral("/rpt%1-long.pdf").arg(QString::fromStdString(key));
            QFile::remove(kept);
            QFile::copy(pdf, kept);
        }
        Mod_SelectObject::gCurReport.reset();
    }
    std::cout << texts << " long texts on " << chosen.size() << " sheets, " << told << " told cut\n";
}
