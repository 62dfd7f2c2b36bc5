// Texts the printed page will cut, typed with keys as a user types them:
// every document's boxes and text cells, and the company and job masters'
// texts the documents print, each told at the box it is typed in; the
// notice after the PDF output names each cut text with the sheet it was
// cut on, and names only the cuts of that output. One job holds every
// document; the running program's folder and main window, offscreen.

#include "forms/testing/MenuClicks.h"
#include "../FormWalk.h"
#include "../ProgramDriver.h"

#include "documents/contract/DocumentFormFrame.h"

#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/TypingLimit.h"
#include "grid/Spread.h"
#include "grid/SpreadModel.h"
#include "input/LinesBox.h"
#include "report/ActiveReport.h"
#include "report/testing/PdfTools.h"
#include "sheets/family/testing/FormKeys.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ReportCheckDialog.h"
#include "shell/TreeView.h"
#include "shell/frmFileOutput.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"
#include "text/Cp932.h"
#include "text/testing/BreakCases.h"
#include "vb/Strings.h"

#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QTableView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

namespace fs = std::filesystem;
using programtest::child;

// What a master form says of a text a document's page will print cut.
const QString kMasterCut = QStringLiteral("の印刷の枠に収まらないため");

// A text of n full-width characters, its own for each place it is typed
// (its first two characters count the places): what a user types who
// fills a box to its limit.
QString longText(int n, const std::string& place)
{
    static int places = 0;
    static const QString words = QStringLiteral("北山地区県道改良舗装補修工事測点左岸右岸基礎護岸法面備考品名");
    // The first three characters count the places in characters that are
    // all different, so that no two places type one text (a text another
    // place prints cut would be named cut for both).
    static const QString digits = QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥東西南北春夏秋冬");
    const int count = places++;
    int seed = 0;
    for (std::size_t i = 0; i < place.size(); ++i)
        seed = (seed + int(i + 1) * static_cast<unsigned char>(place[i])) % 997;
    const int base = int(digits.size());
    QString out;
    for (int i = 0; i < n; ++i)
        out += i == 0   ? digits.at(count / base % base)
             : i == 1 ? digits.at(count % base)
             : i == 2 ? digits.at(count / (base * base) % base)
                      : words.at((seed * 7 + i) % words.size());
    return out;
}

// As many characters as users type into a box that sets no limit.
constexpr int kFreeText = 80;

QString squeezed(QString t)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{3000}\\f]"));
    return t.remove(blanks);
}

// A tip told before stays in view a while after it is hidden: a mark
// stands in its place, so that only a tip the next keys tell is read.
void clearTip()
{
    QToolTip::showText(QPoint(0, 0), QStringLiteral("-"));
}

// The tip beside the focused box, empty when none is shown.
QString tipShown()
{
    return QToolTip::isVisible() && QToolTip::text() != QLatin1String("-") ? QToolTip::text() : QString();
}

// A text typed at a place, what the place told as it was typed, and what
// it told of one more key, refused at its length ("" where it sets none).
struct Typed
{
    QString value;
    QString tip;
    QString pastTip;
    int limit = 0;
    QString pastedTip; // what the place told when the same text was pasted onto it
};

// A character typed past a place's length.
const QString kPastKey = QStringLiteral("北");

// The name of the sheet `key` in the job's tree.
QString sheetName(const std::string& key)
{
    const short n = mod_ReportTree::gfFindReportNode(key);
    return n < 1 ? QString() : QString::fromStdString(vb::Trim(mod_ReportTree::gReportNodes[n].TREE_TEXT));
}

// The widget the keys go to: the focused one, as a user's keys do.
QWidget* focused(QWidget& fallback)
{
    QWidget* f = QApplication::focusWidget();
    return f ? f : &fallback;
}

// Whether `box` takes a date: digits ended with Enter show as a date.
bool takesADate(QLineEdit& box)
{
    QWidget& keys = formwalk::keysOf(box);
    keys.setFocus(Qt::TabFocusReason);
    box.selectAll();
    QTest::keyClicks(focused(keys), QStringLiteral("20240506"));
    QTest::keyClick(focused(keys), Qt::Key_Return);
    QApplication::processEvents();
    static const QRegularExpression date(QStringLiteral("^\\D*(2024|6|06)\\D+0?5\\D+0?6\\D*$"));
    return date.match(box.text()).hasMatch();
}

// Types `text` into the grid's active cell: the first key starts the
// cell's edit, and its editor takes the focus before the next keys come,
// as between a user's keys.
void typeIntoCell(grid::Spread& g, const QString& text)
{
    sheettest::typeKeys(g, text.left(1));
    QApplication::processEvents();
    sheettest::typeKeys(g, text.mid(1));
    QApplication::processEvents();
}

// A box of `form` a user types a free text into.
bool takesAText(QWidget& form, QLineEdit& box)
{
    return formwalk::typableBox(form, box) && !qobject_cast<input::DateBox*>(&box) &&
           !qobject_cast<input::TimeBox*>(&box) && box.inputMask().isEmpty() && !box.validator() &&
           !box.objectName().startsWith(QStringLiteral("num"));
}

// A grid cell a user types a text into: a plain text cell of any
// characters, a list that takes typing, or a station's number.
bool takesAText(grid::Spread& g, long c, long r)
{
    if (g.isColHidden(c) || g.isRowHidden(r))
        return false;
    const grid::Cell& cell = g.model()->cell(c, r);
    const bool text = cell.format.type == grid::CellTypeEdit;
    const bool typedList = cell.format.type == grid::CellTypeComboBox && cell.format.comboEditable;
    return !cell.format.lock && (text || typedList) && g.model()->formula(c, r).isEmpty();
}

// Types one more key into the cell (c, r) being edited when it was typed
// to its length: the tip the refused key shows, and the length.
std::pair<QString, int> typePastLimit(grid::Spread& g, long c, long r)
{
    const int limit = g.lengthLimit(c, r);
    if (limit <= 0 || g.model()->cell(c, r).format.maxLen <= 0)
        return {QString(), 0};
    clearTip();
    sheettest::typeKeys(g, kPastKey);
    QApplication::processEvents();
    return {tipShown(), limit};
}

// Pastes `text` with the paste key onto the grid's active cell, not in edit.
void pasteOnto(grid::Spread& g, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(g.view(), &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(g.view(), &up);
    QApplication::processEvents();
}

// Pastes `text` with the paste key into the box `keys` takes keys for,
// its text selected: the tip it then shows.
QString pasteInto(QWidget& keys, const QString& text)
{
    keys.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::clipboard()->setText(text);
    QWidget* at = focused(keys);
    QTest::keyClick(at, Qt::Key_A, Qt::ControlModifier);
    clearTip();
    QTest::keyClick(at, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    return tipShown();
}

// Types with keys, to its full typing length, a text into every text box,
// box of several lines and text cell (of the first rows and of the first
// row of a second page) of `form`, each left with Tab or Enter; then
// pastes the same text onto it (onto a cell not in edit).
std::map<std::string, Typed> typeEveryText(QWidget& form, const std::string& key)
{
    std::map<std::string, Typed> typed;
    for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
        if (!takesAText(form, *box) || takesADate(*box))
            continue;
        const std::string name = box->objectName().isEmpty() && box->parentWidget()
                                     ? box->parentWidget()->objectName().toStdString()
                                     : box->objectName().toStdString();
        QWidget& keys = formwalk::keysOf(*box);
        keys.setFocus(Qt::TabFocusReason);
        box->selectAll();
        clearTip();
        const int limit = forms::typingLimit(*box);
        sheettest::typeKeys(focused(keys), longText(limit > 0 ? limit : kFreeText, key + name));
        QApplication::processEvents();
        const QString tip = tipShown();
        QString pastTip;
        if (limit > 0) {
            clearTip();
            sheettest::typeKeys(focused(keys), kPastKey);
            QApplication::processEvents();
            pastTip = tipShown();
        }
        QTest::keyClick(focused(keys), Qt::Key_Tab);
        QApplication::processEvents();
        const QString value = box->text();
        // Pasted longer than the box takes, it keeps what was typed.
        const QString pastedTip = pasteInto(keys, limit > 0 ? value + kPastKey.repeated(5) : value);
        EXPECT_EQ(box->text(), value) << name << ": a paste past the length";
        QTest::keyClick(focused(keys), Qt::Key_Tab);
        QApplication::processEvents();
        if (!value.trimmed().isEmpty())
            typed[name] = {value, tip, pastTip, limit, pastedTip};
    }
    for (QPlainTextEdit* box : form.findChildren<QPlainTextEdit*>()) {
        if (!box->isVisibleTo(&form) || !box->isEnabled() || box->isReadOnly())
            continue;
        const std::string name = box->objectName().toStdString();
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        clearTip();
        sheettest::typeKeys(focused(*box), longText(kFreeText, key + name));
        QApplication::processEvents();
        const QString tip = tipShown();
        const QString value = box->toPlainText();
        const QString pastedTip = pasteInto(*box, value);
        box->clearFocus();
        QApplication::processEvents();
        if (!value.trimmed().isEmpty())
            typed[name] = {value, tip, QString(), 0, pastedTip};
    }
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        if (!g->isVisibleTo(&form) || !g->isEnabled())
            continue;
        for (long r : {1L, 2L, 3L, 9L})
            for (long c = 1; c <= g->MaxCols() && r <= g->MaxRows(); ++c) {
                if (!takesAText(*g, c, r))
                    continue;
                const std::string where =
                    g->objectName().toStdString() + " (" + std::to_string(c) + "," + std::to_string(r) + ")";
                clearTip();
                g->setFocus();
                g->SetActiveCell(c, r);
                // A cell its form gives digits only while it is edited (a
                // station shown behind "No.") takes the digits it then takes.
                // Read on a short cell only (a station, a ratio): a cell of
                // a long text is typed as it is found.
                const int atRest = g->lengthLimit(c, r);
                const int editedDigits =
                    atRest > 0 && atRest <= 8 ? formwalk::digitsWhileEdited(*g, c, r) : -1;
                // The cell entered again as it was before it was read.
                clearTip();
                g->setFocus();
                g->SetActiveCell(c, r);
                // A text cell of a number (a bore, a length) refuses words
                // whole: its print is the printed numbers' table's.
                if (g->isNumberCell(c, r))
                    continue;
                const bool digits = formwalk::takesDigits(*g, c, r) || editedDigits >= 0;
                const int length = editedDigits > 0 ? editedDigits : g->lengthLimit(c, r);
                const QString text = digits ? formwalk::digitsFor(length)
                                            : longText(length > 0 ? length : kFreeText, key + where);
                typeIntoCell(*g, text);
                const QString tip = tipShown();
                // A key past the length is tried in a plain text cell.
                const bool plain = g->model()->cell(c, r).format.type == grid::CellTypeEdit;
                const auto [pastTip, limit] =
                    digits || !plain ? std::pair<QString, int>() : typePastLimit(*g, c, r);
                sheettest::press(*g, Qt::Key_Return);
                QApplication::processEvents();
                const QString value = g->cellText(c, r);
                // A text refused by a message leaves the cell in edit with its
                // earlier value: Escape leaves it so, for the paste below.
                if (g->EditMode()) {
                    sheettest::press(*g, Qt::Key_Escape);
                    QApplication::processEvents();
                }
                // The same text pasted onto the cell, not in edit.
                clearTip();
                g->setFocus();
                g->SetActiveCell(c, r);
                // Pasted longer than the cell takes, it keeps what was typed.
                // A cell of digits is given the digits typed (its shown
                // decoration, "No." or "1/", is none of them).
                pasteOnto(*g, digits ? text
                              : length > 0 ? value + kPastKey.repeated(5)
                                           : value);
                const QString pastedTip = tipShown();
                EXPECT_EQ(g->cellText(c, r), value) << where << ": a paste past the length";
                if (!value.trimmed().isEmpty())
                    typed[where] = {value, tip, pastTip, limit, pastedTip};
            }
    }
    return typed;
}

// Types with keys a text of each text row's full length into the
// one-column grid of a master form; what each row kept and told, by the
// row's heading.
std::map<std::string, Typed> typeMasterRows(grid::Spread& g, const std::string& master)
{
    static const QRegularExpression notWords(QStringLiteral("日|年度|番号|コード|金額|区分|分類"));
    std::map<std::string, Typed> typed;
    for (long r = 1; r <= g.MaxRows(); ++r) {
        const QString heading = g.cellText(0, r);
        if (!takesAText(g, 1, r) || heading.contains(notWords))
            continue;
        clearTip();
        g.setFocus();
        g.SetActiveCell(1, r);
        typeIntoCell(g, longText(g.model()->cell(1, r).format.maxLen, master + heading.toStdString()));
        const QString tip = tipShown();
        const auto [pastTip, limit] = typePastLimit(g, 1, r);
        sheettest::press(g, Qt::Key_Return);
        QApplication::processEvents();
        typed[heading.toStdString()] = {g.cellText(1, r), tip, pastTip, limit};
    }
    return typed;
}

class PrintCuts : public programtest::ProgramFixture
{
protected:
    PrintCuts() : ProgramFixture("velkan-printcuts") {}

    void makeJob(const std::function<bool(const std::string&)>& wanted)
    {
        programtest::runNewJobWizard(*window, prompter, QStringLiteral("切れ事業"), QStringLiteral("切れ工事"),
                                     wanted, chosen);
        ASSERT_FALSE(chosen.empty());
        showWindow();
        prompter.clear();
    }

    // Every text of the sheets whose keys start with `group`, typed and
    // pasted, told at its place exactly where its page prints it cut.
    void expectCutsToldAtTheirPlaces(char group);

    // Types into the form of `key` as typeEveryText does; leaving the
    // sheet stores it.
    std::map<std::string, Typed> typeInto(const std::string& key)
    {
        // The user types into the program's window, active again after the
        // last output's dialogs.
        showWindow();
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        EXPECT_NE(form, nullptr);
        if (!form || !form->isEnabled())
            return {};
        std::map<std::string, Typed> typed = typeEveryText(*form, key);
        programtest::clickNode(*window, "A000");
        return typed;
    }

    // The File menu's PDF output of the sheets `keys` into `folder`; the
    // notice it ended with ("" for none).
    std::string outputPdf(const std::vector<std::string>& keys, const fs::path& folder)
    {
        fs::create_directories(folder);
        prompter.clear();
        shell::ModalDriverScope driver([&](QDialog& d) {
            auto* dialog = dynamic_cast<frmFileOutput*>(&d);
            ASSERT_NE(dialog, nullptr) << d.objectName().toStdString();
            ASSERT_TRUE(dialog->dirList()->setPath(folder.string()));
            shell::TreeView& tree = *dialog->treBase();
            for (const std::string& k : keys) {
                ASSERT_NE(tree.node(k), nullptr) << k;
                tree.node(k)->setCheckState(0, Qt::Checked);
                emit tree.MouseUp(Qt::LeftButton, {});
            }
            child<QPushButton>(d, "cmdOK")->click();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileOutput")));
        QApplication::processEvents();
        std::string notice;
        for (const auto& q : prompter.questions())
            if (q.text.find("途中までを印刷しました") != std::string::npos)
                notice += q.text;
        prompter.clear();
        return notice;
    }

    // The text of every PDF in `folder` in the order it is drawn (a text
    // wrapped over lines reads on), blanks and line ends left out.
    static QString pdfText(const fs::path& folder)
    {
        QString all;
        for (const auto& e : fs::directory_iterator(folder))
            all += squeezed(QString::fromUtf8(
                reporttest::runTool(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                     QString::fromStdString(e.path().string()), QStringLiteral("-")})
                    .out));
        return all;
    }
};

// Whether the notice names `value` as cut on the sheet `sheet` (its lines
// stand centred).
bool namesCut(const std::string& notice, const QString& sheet, const QString& value)
{
    const QRegularExpression line(QStringLiteral("(^|\\n) *") + QRegularExpression::escape(sheet) + QStringLiteral(", \\d+ページ: ") +
                                  QRegularExpression::escape(value) + QStringLiteral("(\\r|\\n|$)"));
    return line.match(QString::fromStdString(notice)).hasMatch();
}

// Whether the printed text holds `value` whole (characters the page's code
// page lacks aside).
bool printsWhole(const QString& printed, const QString& value)
{
    QString v;
    for (QChar c : squeezed(value))
        v += text::toCp932(QString(c).toStdString()) == "?" ? QChar('?') : c;
    return printed.contains(v);
}

} // namespace

// Every sheet's and document's box and text cell typed with keys to its
// full length, then the same text pasted onto it (onto a cell not in
// edit): a text the page cuts is told at its place as it is typed and as
// it is pasted, and the notice after the output names it with the sheet it
// was cut on; a text the page prints whole is told neither way. One row
// per sheet, its places found on the form, not listed by hand; a sheet's
// cut is the page's own.
void PrintCuts::expectCutsToldAtTheirPlaces(char group)
{
    makeJob([group](const std::string& k) { return k.rfind(group, 0) == 0; });
    int told = 0;
    for (const std::string& key : chosen) {
        SCOPED_TRACE(key);
        const std::map<std::string, Typed> typed = typeInto(key);
        prompter.clear();
        const fs::path folder = home / "out" / key;
        const std::string notice = outputPdf({key}, folder);
        const QString printed = pdfText(folder);
        const QString sheet = sheetName(key);
        const QString message = contract::DocumentFormFrame::printCutMessage();
        for (const auto& [where, t] : typed) {
            const bool named = namesCut(notice, sheet, t.value);
            // A text the page leaves out (a struck-out cell) is neither
            // whole nor cut.
            const bool cut = named || (printsWhole(printed, t.value.left(6)) && !printsWhole(printed, t.value));
            const bool toldHere = t.tip.contains(message);
            told += toldHere;
            // A key refused at the length tells the length, and keeps telling
            // the cut the typing told.
            if (t.limit > 0) {
                EXPECT_TRUE(t.pastTip.contains(forms::lengthMessage(t.limit)))
                    << where << ": a key past the length, tip: " << t.pastTip.toStdString();
                EXPECT_EQ(t.pastTip.contains(message), cut)
                    << where << ": a key past the length, tip: " << t.pastTip.toStdString();
            }
            if (cut) {
                EXPECT_TRUE(named) << where << ": \"" << t.value.toStdString() << "\" prints cut, not named with "
                                   << sheet.toStdString() << " in the notice:\n" << notice;
            }
            EXPECT_EQ(toldHere, cut) << where << ": \"" << t.value.toStdString() << "\" prints "
                                     << (cut ? "cut" : "whole") << ", typed tip: " << t.tip.toStdString();
            EXPECT_EQ(t.pastedTip.contains(message), cut)
                << where << ": \"" << t.value.toStdString() << "\" prints " << (cut ? "cut" : "whole")
                << ", pasted tip: " << t.pastedTip.toStdString();
        }
        // Every cut the notice names is of this sheet.
        for (const QString& line : QString::fromStdString(notice).split(QRegularExpression("[\\r\\n]+")))
            if (line.contains(QStringLiteral("ページ: "))) {
                EXPECT_TRUE(line.trimmed().startsWith(sheet + QStringLiteral(", ")))
                    << "\"" << line.toStdString() << "\" is not of " << sheet.toStdString();
            }
    }
    EXPECT_GT(told, 0) << "no box told a cut: the long texts did not reach the boxes";
}

TEST_F(PrintCuts, EveryDocumentTextTellsTypedAndPastedWhatItsPageCuts)
{
    expectCutsToldAtTheirPlaces('B');
}

TEST_F(PrintCuts, EveryMeasurementSheetTextTellsTypedAndPastedWhatItsPageCuts)
{
    expectCutsToldAtTheirPlaces('A');
}

// The company, job and subcontractor masters' texts print on many
// documents: a text one of their pages will cut is told at the master
// form's box as it is typed, naming those documents, and the notice after
// the output names it with each sheet it was cut on.
TEST_F(PrintCuts, MasterTextsTellAtTheirBoxesWhichDocumentsCutThem)
{
    makeJob([](const std::string& k) { return k.rfind('B', 0) == 0; });
    const std::vector<std::string> keys(chosen.begin(), chosen.end());
    // The documents' names as the tips name them: a document that names a
    // subcontractor takes the subcontractor's name in the tree once picked.
    std::map<std::string, QString> documentName;
    for (const std::string& key : keys)
        documentName[key] = sheetName(key);
    std::map<std::string, Typed> typed;
    // `add`: the button that adds the record typed into, where the master
    // starts without one.
    const struct
    {
        const char* menu;
        const char* form;
        const char* master;
        const char* add;
        const char* ok;
    } masters[] = {{"mnuToolCompany", "frmKaisyaMNT", "company", nullptr, "cmd_Ok"},
                   {"mnuFileProperties", "frmKojiMNT", "job", nullptr, "cmd_Ok"},
                   {"mnuToolSubCompany", "frmSitaukeMNT", "subcontractor", "cmdNew", "cmdInsert"}};
    for (const auto& m : masters) {
        SCOPED_TRACE(m.form);
        bool shown = false;
        shell::ModalDriverScope driver([&](QDialog& d) {
            if (d.objectName() != QLatin1String(m.form)) {
                d.close();
                return;
            }
            shown = true;
            if (m.add)
                QTest::mouseClick(child<QPushButton>(d, m.add), Qt::LeftButton);
            for (auto& [heading, t] : typeMasterRows(*child<grid::Spread>(d, "sprBody"), m.master))
                typed[std::string(m.master) + " " + heading] = t;
            QTest::mouseClick(child<QPushButton>(d, m.ok), Qt::LeftButton);
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>(m.menu)));
        QApplication::processEvents();
        ASSERT_TRUE(shown);
    }
    // The documents that name a subcontractor name the one typed, picked
    // from their list with a key.
    int picked = 0;
    for (const std::string& key : keys) {
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        auto* list = form ? form->findChild<QComboBox*>(QStringLiteral("cboKaisya")) : nullptr;
        if (!list || !list->isEnabled())
            continue;
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Down);
        QApplication::processEvents();
        picked += list->currentIndex() == 0;
        programtest::clickNode(*window, "A000");
    }
    EXPECT_GE(picked, 2) << "the subcontractor documents did not take the subcontractor";
    prompter.clear();
    const std::string notice = outputPdf(keys, home / "masters");
    // The documents each tree name stands for: the documents that name a
    // subcontractor both take its name, and the notice names them alike.
    std::map<QString, QStringList> documentsNamed;
    for (const std::string& key : keys)
        documentsNamed[sheetName(key)] << documentName[key];
    int told = 0;
    for (const auto& [row, t] : typed) {
        bool cut = false;
        told += t.tip.contains(kMasterCut);
        for (const auto& [tree, documents] : documentsNamed) {
            if (!namesCut(notice, tree, t.value))
                continue;
            cut = true;
            auto namesOne = [&](const QString& tip) {
                return std::any_of(documents.begin(), documents.end(), [&](const QString& d) {
                    return tip.contains(QStringLiteral("「") + d + QStringLiteral("」"));
                });
            };
            EXPECT_TRUE(namesOne(t.tip))
                << row << ": \"" << t.value.toStdString() << "\" prints cut on "
                << documents.join(QStringLiteral(" or ")).toStdString() << ", not told at its box (tip: "
                << t.tip.toStdString() << ")";
            // A key refused at the row's length tells the length and the
            // documents that cut the text.
            EXPECT_TRUE(t.limit == 0 ||
                        (t.pastTip.contains(forms::lengthMessage(t.limit)) && namesOne(t.pastTip)))
                << row << ": a key past the length, tip: " << t.pastTip.toStdString();
        }
        if (!cut) {
            EXPECT_FALSE(t.tip.contains(kMasterCut))
                << row << ": \"" << t.value.toStdString() << "\" is named cut on no sheet, yet told: "
                << t.tip.toStdString();
            EXPECT_FALSE(t.pastTip.contains(kMasterCut))
                << row << ": a key past the length, tip: " << t.pastTip.toStdString();
        }
    }
    EXPECT_GT(told, 0) << "no master text told a cut: the long texts did not reach the rows";
}

// The notice after an output names that output's cuts only: a document
// printed cut, then one printed whole (alone and while the first one's
// preview stays open) ends without a notice.
TEST_F(PrintCuts, ANoticeNamesOnlyItsOwnOutputsCuts)
{
    makeJob([](const std::string& k) { return k == "B090" || k == "B070"; });
    ASSERT_EQ(chosen.size(), 2u);
    typeInto("B090");
    const std::string first = outputPdf({"B090"}, home / "first");
    EXPECT_NE(first, "") << "the long texts typed into B090 print cut";
    EXPECT_EQ(outputPdf({"B070"}, home / "second"), "") << "a whole print told another print's cuts";

    // A preview of the cut document, told once as it opens.
    programtest::clickNode(*window, "B090");
    prompter.clear();
    EXPECT_TRUE(formstest::chooseFromMenuBar(
        *window->menuBar(), window->findChild<QAction*>("mnuFilePrintPreview")));
    QApplication::processEvents();
    ASSERT_FALSE(prompter.questions().empty()) << "the preview tells its cuts";
    EXPECT_EQ(outputPdf({"B070"}, home / "third"), "")
        << "the output of a whole document named the open preview's cuts";
}

// The channel sheets share one layout, named for one of them: a text cut on
// each is named in the notice with that sheet as the job's tree names it.
TEST_F(PrintCuts, SheetsOfOneLayoutAreNamedAsTheTreeNamesThem)
{
    makeJob([](const std::string& k) { return k.rfind("A070", 0) == 0 || k.rfind("A080", 0) == 0; });
    const std::vector<std::string> keys(chosen.begin(), chosen.end());
    ASSERT_GE(keys.size(), 2u);
    std::map<std::string, std::map<std::string, Typed>> typed;
    for (const std::string& key : keys)
        typed[key] = typeInto(key);
    const std::string notice = outputPdf(keys, home / "channels");
    const QString said = QString::fromStdString(notice);
    int named = 0;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        for (const auto& [where, t] : typed[key])
            if (said.contains(t.value)) {
                ++named;
                EXPECT_TRUE(namesCut(notice, sheetName(key), t.value))
                    << where << ": \"" << t.value.toStdString() << "\" is not named with "
                    << sheetName(key).toStdString() << ":\n" << notice;
            }
    }
    EXPECT_GT(named, 0) << "no text typed into the channel sheets printed cut:\n" << notice;
    EXPECT_FALSE(said.contains(QStringLiteral("出来形管理表(排水),"))) << "a cut named with the layout:\n" << notice;
}

// The texts found cut without a word while typing, typed again with keys
// where they were typed or pasted: a grid cell of a document (B090's kind,
// whose box held only 「アスファルト舗装工」 of it and whose cell now holds it
// whole over two lines) and a master's row (the company's trade name at its
// 28 characters, whose end B100 drops). Each tells at its cell as it is
// typed exactly when its page cuts it, and the master's is named cut after
// the output.
TEST_F(PrintCuts, TextsFoundCutTellAtTheirCellsWhileTyped)
{
    makeJob([](const std::string& k) { return k == "B090" || k == "B100"; });
    ASSERT_EQ(chosen.size(), 2u);
    const QString kind = QStringLiteral("アスファルト舗装工 表層・基層 ㍑ －");
    const QString company = QStringLiteral("株式会社ソノハ建設工業道路第二工事部北山地区営業所第一班");
    ASSERT_EQ(company.size(), 28);
    struct Row
    {
        const char* name;
        QString text;
        QString tip;
        std::string sheet; // printed on and named cut in the notice ("": told only)
        bool cut = true;   // whether its page cuts it
    };
    std::vector<Row> rows;

    // B090's item grid: the kind (種別) of item 1, whose page box holds
    // only 「アスファルト舗装工」 of it.
    {
        programtest::clickNode(*window, "B090");
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr);
        auto* items = form->findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
        ASSERT_NE(items, nullptr);
        // The item's work (工種) first: an item prints with its work.
        items->setFocus();
        items->SetActiveCell(1, 1);
        typeIntoCell(*items, QStringLiteral("舗装工"));
        sheettest::press(*items, Qt::Key_Return);
        QApplication::processEvents();
        clearTip();
        items->setFocus();
        items->SetActiveCell(2, 1);
        typeIntoCell(*items, kind);
        // (An item prints once it has its quantities: the cut is measured
        // against the page's box of the kind, as the tip measures it.)
        rows.push_back({"B090 種別 cell", kind, tipShown(), "", false});
        sheettest::press(*items, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(items->cellText(2, 1), kind) << "the cell keeps what was typed";
        // Pasted onto item 2's kind, a cell not in edit, it tells alike.
        items->setFocus();
        items->SetActiveCell(1, 2);
        typeIntoCell(*items, QStringLiteral("舗装工"));
        sheettest::press(*items, Qt::Key_Return);
        QApplication::processEvents();
        clearTip();
        items->SetActiveCell(2, 2);
        pasteOnto(*items, kind);
        rows.push_back({"B090 種別 cell pasted", kind, tipShown(), "", false});
        EXPECT_EQ(items->cellText(2, 2), kind) << "the cell keeps what was pasted";
        programtest::clickNode(*window, "A000");
    }
    // The company master's trade name at its 28 characters: B100's
    // 請負者名 box drops its end.
    {
        bool shown = false;
        shell::ModalDriverScope driver([&](QDialog& d) {
            if (d.objectName() != QLatin1String("frmKaisyaMNT")) {
                d.close();
                return;
            }
            shown = true;
            auto& g = *child<grid::Spread>(d, "sprBody");
            long row = 0;
            for (long r = 1; r <= g.MaxRows() && !row; ++r)
                if (g.cellText(0, r) == QStringLiteral("請負者商号"))
                    row = r;
            ASSERT_GT(row, 0);
            clearTip();
            g.setFocus();
            g.SetActiveCell(1, row);
            typeIntoCell(g, company);
            rows.push_back({"company 請負者商号", company, tipShown(), "B100"});
            sheettest::press(g, Qt::Key_Return);
            QApplication::processEvents();
            clearTip();
            g.SetActiveCell(1, row);
            pasteOnto(g, company);
            rows.push_back({"company 請負者商号 pasted", company, tipShown(), ""});
            QTest::mouseClick(child<QPushButton>(d, "cmd_Ok"), Qt::LeftButton);
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuToolCompany")));
        QApplication::processEvents();
        ASSERT_TRUE(shown);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.sheet.empty()) {
            const std::string notice = outputPdf({row.sheet}, home / "found" / row.sheet);
            EXPECT_TRUE(namesCut(notice, sheetName(row.sheet), row.text))
                << "\"" << row.text.toStdString() << "\" is expected to print cut on " << row.sheet << ":\n"
                << notice;
        }
        EXPECT_EQ(row.tip.contains(contract::DocumentFormFrame::printCutMessage()) || row.tip.contains(kMasterCut),
                  row.cut)
            << "\"" << row.text.toStdString() << "\" told while typed (tip: " << row.tip.toStdString()
            << ") where its page " << (row.cut ? "cuts" : "prints it whole");
    }
}

namespace {

// A place of a document whose text its page cuts (found by the tip it
// tells) or prints over more than one line: a box by its name, or a grid's
// text cell; and where the page cuts its text or ends its first line.
struct BreakPlace
{
    QString box;
    long col = 0, row = 0; // the grid's cell; 0 for a box
    int edge = 0;          // characters before the cut or the first line's end
    int length = 0;        // characters a wrapped text is typed to; 0 for a cut one
    QString tag;           // the first characters of every text typed there
    QString typed;         // what it kept of the filler first typed there

    std::string name() const
    {
        return box.toStdString() + (col ? " (" + std::to_string(col) + "," + std::to_string(row) + ")" : "");
    }
};

// What a user types at a place: its tag, filler words up to `length`
// characters, then the case's words, and at a wrapped place filler words
// again up to its length, so that the page sets it at one size throughout.
QString textAt(const BreakPlace& place, int length, const QString& words)
{
    // Each place's words run from their own place in the filler, so that no
    // line of one reads as a line of another.
    const int phase = place.tag.at(1).unicode() % 7;
    QString text = place.tag + texttest::filler(std::max(0, length - int(place.tag.size())) + phase).mid(phase) + words;
    if (text.size() < place.length)
        text += texttest::filler(place.length - int(text.size()));
    return text;
}

// Types `text` at `place` of `form` as a user does (a box's words come from
// the input method as a whole, a cell's as keys) and leaves it; whether the
// place told, as the text came, that its page prints it cut. `text` becomes
// what the place kept (its length may take less).
bool typeAt(QWidget& form, const BreakPlace& place, QString& text)
{
    const QString cutMessage = contract::DocumentFormFrame::printCutMessage();
    if (place.col) {
        auto* g = form.findChild<grid::Spread*>(place.box);
        if (!g)
            return false;
        clearTip();
        g->setFocus();
        g->SetActiveCell(place.col, place.row);
        typeIntoCell(*g, text);
        const bool told = tipShown().contains(cutMessage);
        sheettest::press(*g, Qt::Key_Return);
        QApplication::processEvents();
        text = g->cellText(place.col, place.row);
        return told;
    }
    QWidget* keys = nullptr;
    if (auto* box = form.findChild<QLineEdit*>(place.box)) {
        keys = &formwalk::keysOf(*box);
        keys->setFocus(Qt::TabFocusReason);
        box->selectAll();
    } else if (auto* lines = form.findChild<QPlainTextEdit*>(place.box)) {
        keys = lines;
        keys->setFocus(Qt::TabFocusReason);
        lines->selectAll();
    } else {
        return false;
    }
    QApplication::processEvents();
    clearTip();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(focused(*keys), &commit);
    QApplication::processEvents();
    const bool told = tipShown().contains(cutMessage);
    if (auto* box = form.findChild<QLineEdit*>(place.box))
        text = box->text();
    else
        text = form.findChild<QPlainTextEdit*>(place.box)->toPlainText();
    keys->clearFocus();
    QApplication::processEvents();
    return told;
}

// The document's places that tell a cut as their text is typed: every text
// box, box of several lines and text cell of the first row, typed key by key
// with filler words (a box up to its length, a free one up to 120); the
// characters each held when the tip first came are the most its page prints.
// The places that told no cut come after them, with what they kept.
std::vector<BreakPlace> findBreakPlaces(QWidget& form)
{
    static const QString tags = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
    const QString cutMessage = contract::DocumentFormFrame::printCutMessage();
    std::vector<BreakPlace> places, whole;
    int typedAt = 0; // every place typed at gets a tag of its own
    auto tagged = [&](BreakPlace p) {
        const int i = typedAt++;
        p.tag = QString(tags.at(i / tags.size() % tags.size())) + tags.at(i % tags.size());
        return p;
    };
    // Types key by key until the tip tells the cut.
    auto holdsWhole = [&](QWidget& keys, const BreakPlace& p, int limit, auto&& key) {
        const QString text = textAt(p, limit, QString());
        for (int n = 0; n < text.size(); ++n) {
            clearTip();
            key(keys, text.mid(n, 1));
            QApplication::processEvents();
            if (tipShown().contains(cutMessage))
                return n;
        }
        return -1;
    };
    auto typeKey = [](QWidget& keys, const QString& k) { sheettest::typeKeys(focused(keys), k); };
    for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
        if (!takesAText(form, *box) || takesADate(*box) || box->objectName().isEmpty())
            continue;
        BreakPlace p = tagged({box->objectName()});
        QWidget& keys = formwalk::keysOf(*box);
        keys.setFocus(Qt::TabFocusReason);
        box->selectAll();
        const int limit = forms::typingLimit(*box);
        p.edge = holdsWhole(keys, p, limit > 0 ? limit : 120, typeKey);
        p.typed = box->text();
        QTest::keyClick(focused(keys), Qt::Key_Tab);
        QApplication::processEvents();
        (p.edge > 0 ? places : whole).push_back(p);
    }
    for (QPlainTextEdit* box : form.findChildren<QPlainTextEdit*>()) {
        if (!box->isVisibleTo(&form) || !box->isEnabled() || box->isReadOnly())
            continue;
        BreakPlace p = tagged({box->objectName()});
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        p.edge = holdsWhole(*box, p, 120, typeKey);
        p.typed = box->toPlainText();
        box->clearFocus();
        QApplication::processEvents();
        (p.edge > 0 ? places : whole).push_back(p);
    }
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        if (!g->isVisibleTo(&form) || !g->isEnabled())
            continue;
        for (long c = 1; c <= g->MaxCols() && g->MaxRows() >= 1; ++c) {
            if (!takesAText(*g, c, 1))
                continue;
            BreakPlace p = tagged({g->objectName(), c, 1});
            g->setFocus();
            g->SetActiveCell(c, 1);
            p.edge = holdsWhole(*g, p, g->model()->cell(c, 1).format.maxLen,
                                 [g](QWidget&, const QString& k) { sheettest::typeKeys(*g, k); });
            sheettest::press(*g, Qt::Key_Return);
            QApplication::processEvents();
            p.typed = g->cellText(c, 1);
            (p.edge > 0 ? places : whole).push_back(p);
        }
    }
    places.insert(places.end(), whole.begin(), whole.end());
    return places;
}

// The lines a page prints a typed text in: the texts drawn that read as its
// start, line after line (a cut text's end missing), each in the same face
// and size a line or two below the one before (a text set over several ruled
// lines may have other texts drawn between them). Empty when the page does
// not print it.
QStringList printedLines(const std::vector<report::Page>& pages, const QString& typed, const QString& tag)
{
    std::vector<const report::TextOp*> drawn;
    for (const report::Page& page : pages)
        for (const report::DrawOp& op : page.ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && t->color.alpha() != 0 && !t->text.isEmpty())
                drawn.push_back(t);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (!drawn[i]->text.startsWith(tag) || !typed.startsWith(drawn[i]->text))
            continue;
        QStringList lines{drawn[i]->text};
        const report::TextOp* last = drawn[i];
        for (std::size_t j = i + 1; j < drawn.size() && lines.join(QString()).size() < typed.size(); ++j) {
            const report::TextOp& t = *drawn[j];
            const double below = t.origin.y() - last->origin.y();
            if (t.font.name == last->font.name && t.font.size == last->font.size && below > 0 &&
                below < 2.5 * t.font.size * 20 && typed.mid(lines.join(QString()).size()).startsWith(t.text)) {
                lines << t.text;
                last = &t;
            }
        }
        return lines;
    }
    return {};
}

} // namespace

// A box of several lines shows its text in the lines its page prints, the
// same characters on each (the screen's boxes held about 48 characters a
// line where the pages hold 37, 32 or 68): typed with words, a works range,
// a quantity, a count and a name among blanks over two paragraphs, every
// such box of every document shows, line by line, what its page prints.
TEST_F(PrintCuts, BoxesOfSeveralLinesShowTheLinesTheirPagesPrint)
{
    makeJob([](const std::string& k) { return k.rfind('B', 0) == 0; });
    auto trimmed = [](QStringList lines) {
        static const QRegularExpression ends(QStringLiteral("^[ \\x{3000}]+|[ \\x{3000}]+$"));
        for (QString& l : lines)
            l.remove(ends);
        return lines;
    };
    int boxes = 0;
    for (const std::string& key : chosen) {
        SCOPED_TRACE(key);
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        if (!form || !form->isEnabled())
            continue;
        std::vector<std::pair<QString, QString>> typed; // box, text
        for (input::LinesBox* box : form->findChildren<input::LinesBox*>()) {
            if (!box->isVisibleTo(form) || !box->isEnabled() || box->isReadOnly())
                continue;
            static const QString tags = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
            const QString tag = QString(tags.at(int(typed.size()) % tags.size())) + QStringLiteral("号");
            const QString text = tag + QStringLiteral("北山地区県道改良舗装補修工事として施工範囲（①～③工区）の路盤と舗装を行い、"
                                                      "ブロック積（A=3,400㎡）の施工と継手N=48個の据付を行い、延長12.5mの側溝と桝2箇所を"
                                                      "設ける。\n"
                                                      "立会　ソノハ県髙松土木事務所　道路課　𠮷川髙広");
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(box, &commit);
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_EQ(box->toPlainText(), text);
            typed.emplace_back(box->objectName(), text);
        }
        if (typed.empty())
            continue;
        programtest::clickNode(*window, "A000");
        report::ActiveReport* report = programtest::outputSheetPdf(key, (home / ("lines" + key)).string());
        ASSERT_NE(report, nullptr);
        const std::vector<report::Page> pages = report->pages();
        Mod_SelectObject::gCurReport.reset();
        prompter.clear();
        programtest::clickNode(*window, key);
        form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr);
        for (const auto& [name, text] : typed) {
            SCOPED_TRACE(name.toStdString());
            const QStringList paragraphs = text.split(QLatin1Char('\n'));
            QStringList printed = printedLines(pages, paragraphs.at(0), paragraphs.at(0).left(2));
            const QStringList second = printedLines(pages, paragraphs.at(1), paragraphs.at(1).left(2));
            ASSERT_GT(printed.size(), 1) << "the page wraps the text";
            printed += second;
            // The box as the form shows it again.
            auto* shown = form->findChild<input::LinesBox*>(name);
            ASSERT_NE(shown, nullptr);
            const QStringList lines = trimmed(shown->shownLines());
            ASSERT_GE(lines.size(), printed.size());
            EXPECT_EQ(lines.mid(0, printed.size()), trimmed(printed));
            ++boxes;
        }
    }
    EXPECT_EQ(boxes, 5) << "B100, B110's two, B120 and B130";
}

// A paste cut at a box's length never stores part of a number: on every
// document's text box with a length, a paste whose count 「N=48個」 stands
// across the length keeps the words before it (B080's 工事概要 kept
// 「…継手N=4」 and stored 4 for 48), and the tip names the count after the
// length; the page prints what the box kept, the count nowhere in part.
TEST_F(PrintCuts, APasteCutAtTheLengthOfEveryDocumentBoxFallsBeforeTheNumber)
{
    makeJob([](const std::string& k) { return k.rfind('B', 0) == 0; });
    const QString count = QStringLiteral("N=48個");
    int checked = 0;
    for (const std::string& key : chosen) {
        SCOPED_TRACE(key);
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        if (!form || !form->isEnabled())
            continue;
        std::vector<std::pair<std::string, QString>> kept; // box, the words it kept
        for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
            const int limit = forms::typingLimit(*box);
            if (limit < 8 || !takesAText(*form, *box) || takesADate(*box) || box->objectName().isEmpty())
                continue;
            const std::string name = box->objectName().toStdString();
            // The count's 「N=4」 ends at the length.
            const QString words = texttest::filler(limit - 3);
            QWidget& keys = formwalk::keysOf(*box);
            const QString tip = pasteInto(keys, words + count + QStringLiteral("を据付"));
            if (!box->text().startsWith(words.left(2)))
                continue; // a box of digits or of a date's form
            ++checked;
            EXPECT_EQ(box->text(), words) << name;
            EXPECT_TRUE(tip.startsWith(forms::lengthMessage(limit) + QLatin1Char('\n') + forms::runCutMessage(count)))
                << name << ": " << tip.toStdString();
            QTest::keyClick(focused(keys), Qt::Key_Tab);
            QApplication::processEvents();
            kept.emplace_back(name, box->text());
        }
        if (kept.empty())
            continue;
        programtest::clickNode(*window, "A000");
        report::ActiveReport* report = programtest::outputSheetPdf(key, (home / ("paste" + key)).string());
        ASSERT_NE(report, nullptr);
        QString printed;
        for (const report::Page& page : report->pages())
            for (const report::DrawOp& op : page.ops)
                if (const auto* t = std::get_if<report::TextOp>(&op))
                    printed += t->text;
        Mod_SelectObject::gCurReport.reset();
        prompter.clear();
        EXPECT_FALSE(printed.contains(QStringLiteral("N=4"))) << "the count printed in part";
    }
    EXPECT_GT(checked, 10) << "too few boxes with a length took the paste";
}

// Every document place that tells a cut or prints over more than one line,
// typed with texts built around a quantity with separators and unit, a
// count, a range and a decimal, the case's words starting at every place
// about where the page cuts the text or ends its first line: the printed
// lines never break or end inside a run of the case nor start with a closing
// mark or a wave dash, and a text printed cut was told at its place as it was
// typed and is named in the notice after the output.
TEST_F(PrintCuts, NumbersCountsAndRangesStayWholeWhereDocumentsBreakAndCut)
{
    const QByteArray only = qgetenv("VELKAN_CUT_CASES_ONLY");
    makeJob([&](const std::string& k) { return k.rfind('B', 0) == 0 && (only.isEmpty() || k == only.toStdString()); });
    fs::create_directories(home / "cases");
    // The sheet `key` printed to PDF: its pages, and the notice that ends
    // the output.
    auto print = [&](const std::string& key, std::vector<report::Page>& pages, std::string& notice) {
        prompter.clear();
        report::ActiveReport* report = programtest::outputSheetPdf(key, (home / "cases" / key).string());
        ASSERT_NE(report, nullptr);
        pages = report->pages();
        Mod_SelectObject::gCurReport.reset();
        shell::tellCutTexts("ＰＤＦ出力");
        notice.clear();
        for (const auto& q : prompter.questions())
            notice += q.text;
        prompter.clear();
    };
    // A text written downwards stands a character a line.
    auto downwards = [](const QStringList& lines) {
        return std::all_of(lines.begin(), lines.end(), [](const QString& l) { return l.size() <= 1; });
    };
    int checked = 0, cut = 0, wrapped = 0;
    for (const std::string& key : chosen) {
        SCOPED_TRACE(key);
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        if (!form || !form->isEnabled())
            continue;
        std::vector<BreakPlace> places = findBreakPlaces(*form);
        programtest::clickNode(*window, "A000");
        std::vector<report::Page> pages;
        std::string notice;
        print(key, pages, notice);
        // A place that told no cut is kept where its page wraps its text:
        // its first line ends where the case's words are set about.
        std::erase_if(places, [&](BreakPlace& p) {
            if (p.edge > 0)
                return false;
            const QStringList lines = printedLines(pages, p.typed, p.tag);
            if (lines.size() < 2 || downwards(lines))
                return true;
            p.edge = int(lines.first().size());
            p.length = int(p.typed.size());
            return false;
        });
        const QString sheet = sheetName(key);
        std::set<std::string> printed;
        for (const texttest::BreakCase& c : texttest::breakCases()) {
            SCOPED_TRACE(c.name);
            // The case's words start one before the cut or the line's end,
            // and on until they all stand past it.
            for (int before = -1; before <= int(c.text.size()); ++before) {
                programtest::clickNode(*window, key);
                form = programtest::shownForm(*window);
                ASSERT_NE(form, nullptr);
                std::vector<std::pair<QString, bool>> typed; // text, told at its place
                for (const BreakPlace& p : places) {
                    QString text = textAt(p, p.edge - int(c.text.size()) + before, c.text);
                    const bool told = typeAt(*form, p, text);
                    typed.emplace_back(text, told);
                }
                programtest::clickNode(*window, "A000");
                print(key, pages, notice);
                for (std::size_t i = 0; i < places.size(); ++i) {
                    const auto& [text, told] = typed[i];
                    const QStringList lines = printedLines(pages, text, places[i].tag);
                    if (lines.isEmpty() || downwards(lines))
                        continue;
                    printed.insert(places[i].name());
                    ++checked;
                    wrapped += lines.size() > 1;
                    const std::string where = places[i].name() + " at " + std::to_string(before);
                    EXPECT_EQ(texttest::badBreak(text, lines, c.whole).toStdString(), "") << where;
                    if (lines.join(QString()) == text)
                        continue;
                    ++cut;
                    const std::string shown = lines.join(QLatin1Char('|')).toStdString();
                    EXPECT_TRUE(told) << where << ": \"" << text.toStdString() << "\" prints cut (" << shown
                                      << "), not told at its place";
                    EXPECT_TRUE(namesCut(notice, sheet, text))
                        << where << ": \"" << text.toStdString() << "\" prints cut (" << shown << "), not named:\n"
                        << notice;
                }
            }
        }
        std::cout << key << ": " << printed.size() << " of " << places.size()
                  << " places that cut or wrap their text checked";
        for (const BreakPlace& p : places)
            if (!printed.count(p.name()))
                std::cout << "; " << p.name() << " printed on no line of its own";
        std::cout << "\n";
    }
    EXPECT_GT(checked, 0) << "no document printed a case";
    EXPECT_GT(cut, 0) << "no case printed cut: the texts did not reach the pages' limits";
    EXPECT_GT(wrapped, 0) << "no case printed over two lines";
}
