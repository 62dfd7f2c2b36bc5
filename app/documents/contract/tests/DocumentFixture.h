#pragma once

// A job with the checklist and the contract documents' sheets in its tree,
// two subcontractors beside the own company, and a main window that counts
// its tree reloads: what the document forms and reports need.

#include "ChecklistFixture.h"
#include "core/Mod_Main.h"
#include "forms/TypingLimit.h"
#include "report/ActiveReport.h"
#include "documents/contract/DocumentFormFrame.h"
#include "report/PageCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QInputMethodEvent>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace contracttest {

// The main window as a document form sees it.
class MainWindowStub : public Mod_Main::IMainForm
{
public:
    QWidget* window() override { return &widget; }
    void gsRefreshForm() override {}
    // Reloads the node texts from the tree table, as the main window does.
    void gsFileReOpen() override
    {
        ++reloads;
        for (auto& node : mod_ReportTree::gReportNodes)
            if (!node.TREE_KEY.empty())
                node.TREE_TEXT = sheettest::queryRows(
                    "SELECT RTRIM(TREE_TEXT) FROM Tレポートツリー WHERE TREE_KEY=" +
                    Mod_ValCheck::gfSqlText(node.TREE_KEY));
    }
    QWidget widget;
    int reloads = 0;
};

class DocumentData : public ChecklistData
{
protected:
    void SetUp() override
    {
        ChecklistData::SetUp();
        Mod_Main::gMainForm = &main;
        exec("INSERT INTO MT会社 (請負者コード, 請負者商号, 請負者職名, 請負者氏名, "
             "請負者住所_1行目, 請負者住所_2行目, 請負者電話番号, 県外営業所1, 特般区分1, "
             "特般番号1, "
             "許可番号1, 許可業種1, 許可日付1, 県外営業所2, 特般区分2, 請負者郵便番号) VALUES "
             "(1, 'O''Hara建設', '代表取締役', '小原一郎', '北区一丁目', '2番3号', '011-234-5678', "
             "'0', '1', '15', '012345', '土木', '2004/04/01', NULL, NULL, '060-0001')");
        exec("INSERT INTO MT会社 (請負者コード, 請負者商号, 請負者職名, 請負者氏名, 県外営業所1, "
             "特般区分1) VALUES (2, '山田工業', '', '山田花子', '1', '0')");
        // The own company's name as the footer reads it from the data file.
        exec("UPDATE MT会社 SET 請負者商号='株式会社ソノハ建設' WHERE 請負者コード=0");
    }
    void TearDown() override
    {
        Mod_Main::gMainForm = nullptr;
        ChecklistData::TearDown();
    }

    // Adds a sheet node of `code` to the job's tree (list and table) and
    // creates its records through the registry's operation 3.
    void addSheet(const char* key, const char* text, long sysId, long yousiki,
                  long (*create)(long, long, long))
    {
        const short i = mod_ReportTree::gfNewReportNode();
        auto& r = mod_ReportTree::gReportNodes[i];
        r.TREE_KEY = key;
        r.TREE_PARENT = "ROOT";
        r.TREE_TEXT = text;
        r.管理番号 = sysId;
        r.様式番号 = yousiki;
        exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
             "様式枝番号, ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT) VALUES (" +
             std::to_string(sysId) + ", 1, 1, 1, " + std::to_string(yousiki) + ", 0, 1, 'ROOT ', " +
             Mod_ValCheck::gfSqlText(std::string(key) + " ") + ", " +
             Mod_ValCheck::gfSqlText(text) + ")");
        ASSERT_EQ(create(sysId, 1, 0), 0);
    }

    template <class Form> std::unique_ptr<Form> openForm(long sysId, long* status = nullptr)
    {
        auto form = std::make_unique<Form>();
        long a = sysId, b = 1, c = 0;
        const long s = form->gfFormShow(a, b, c);
        if (status)
            *status = s;
        QApplication::processEvents();
        return form;
    }

    // The box named `name` of a form.
    template <class W = QLineEdit> static W* box(QWidget& form, const char* name)
    {
        W* w = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Types into a date box and confirms with Enter, as a user does.
    static void typeDate(QLineEdit& box, const QString& typed)
    {
        box.setFocus();
        box.setText(typed);
        QTest::keyClick(&box, Qt::Key_Return);
    }

    // Whether the PDF's text shows `expected`; blanks and line breaks are
    // not compared, as the extraction spaces text by its layout.
    static bool pdfShows(const QString& pdf, const char* expected)
    {
        auto squeezed = [](QString t) {
            t.remove(QChar(' '));
            t.remove(QChar(0x3000));
            t.remove(QChar('\n'));
            return t;
        };
        return squeezed(plainText(pdf)).contains(squeezed(QString::fromUtf8(expected)));
    }
    // Whether one line of the PDF's text, extracted by its layout, shows
    // `expected`; blanks (also the gaps full-width blanks leave) are not
    // compared.
    static bool layoutShows(const QString& pdf, const char* expected)
    {
        auto squeezed = [](QString t) {
            t.remove(QChar(' '));
            t.remove(QChar(0x3000));
            return t;
        };
        const QString text = QString::fromUtf8(
            runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                  QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
                .out);
        const QString wanted = squeezed(QString::fromUtf8(expected));
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (squeezed(line).contains(wanted))
                return true;
        return false;
    }
    // The report's PDF, accepted by qpdf, its text showing `title` exactly,
    // with `pages` pages, kept for the review as `reviewName`; "" when the
    // report wrote none.
    template <class Report>
    QString checkedPdf(Report& report, long sysId, const char* reviewName, const char* title,
                       int pages)
    {
        const QString pdf = writePdf(report, sysId, 1, QString::fromUtf8(reviewName));
        if (pdf.isEmpty())
            return pdf;
        EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
        keepForReview(pdf, QString::fromUtf8(reviewName));
        EXPECT_EQ(reporttest::pdfPages(pdf), pages) << reviewName;
        EXPECT_TRUE(plainText(pdf).contains(QString::fromUtf8(title))) << "the title exactly";
        return pdf;
    }
    // The form as the user sees it, kept for the review as `name`.png.
    static void keepFormForReview(QWidget& form, const char* name)
    {
        const QByteArray folder = qgetenv("VELKAN_SHEET_SHOTS");
        if (!folder.isEmpty())
            form.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') +
                             QString::fromUtf8(name) + QStringLiteral(".png"));
    }
    // The lines a page prints `typed` in: the run of its texts, one after
    // the other as drawn, that together hold `typed` (blanks aside, which
    // the page drops at a break); empty where no run does.
    static QStringList printedLines(const report::Page& page, const QString& typed)
    {
        auto squeezed = [](QString t) {
            t.remove(QChar(' '));
            t.remove(QChar(0x3000));
            return t;
        };
        const QString wanted = squeezed(typed);
        std::vector<QString> texts;
        for (const report::DrawOp& op : page.ops)
            if (const auto* t = std::get_if<report::TextOp>(&op))
                texts.push_back(t->text);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QString joined;
            QStringList lines;
            for (std::size_t j = i; j < texts.size(); ++j) {
                joined += squeezed(texts[j]);
                lines << texts[j];
                if (!wanted.startsWith(joined))
                    break;
                if (joined == wanted)
                    return lines;
            }
        }
        return {};
    }
    // Lines without their blanks, as printedLines and a box's lines compare.
    static QStringList squeezedLines(QStringList lines)
    {
        for (QString& l : lines) {
            l.remove(QChar(' '));
            l.remove(QChar(0x3000));
        }
        return lines;
    }

    // Pastes `text` over what `box` holds with the keys a user presses
    // (select all, paste) and leaves it with Tab, as a user fills a box of
    // several lines from another document.
    static void pasteAndLeave(QPlainTextEdit& box, const QString& text)
    {
        box.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }

    // The PDF's text as the extraction gives it, without layout.
    static QString plainText(const QString& pdf)
    {
        return QString::fromUtf8(
            runTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
                .out);
    }

    // A page of the PDF (page 1 unless given) as the independent renderer
    // draws it, 72 dpi, grey: one pixel is 20 twips.
    QImage renderedPage(const QString& pdf, int page = 1)
    {
        const QString base = QString::fromStdString((dir / "page").string());
        const QString number = QString::number(page);
        runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                 QStringLiteral("-f"), number, QStringLiteral("-l"),
                 number, QStringLiteral("-singlefile"), pdf, base});
        return QImage(base + QStringLiteral(".pgm"));
    }
    // Dark pixels of the page inside a rectangle given in page twips.
    static int darkPixels(const QImage& page, int left, int top, int width, int height)
    {
        int n = 0;
        for (int y = top / 20; y < (top + height) / 20 && y < page.height(); ++y)
            for (int x = left / 20; x < (left + width) / 20 && x < page.width(); ++x)
                n += qGray(page.pixel(x, y)) < 128;
        return n;
    }
    // The longest run of dark pixels on the page row at `y` twips, between
    // the two x positions.
    static int darkRun(const QImage& page, int y, int x1, int x2)
    {
        int best = 0;
        for (int row = y / 20 - 1; row <= y / 20 + 1; ++row) {
            int run = 0;
            for (int x = x1 / 20; x <= x2 / 20 && x < page.width(); ++x) {
                run = qGray(page.pixel(x, row)) < 160 ? run + 1 : 0;
                best = std::max(best, run);
            }
        }
        return best;
    }

    // A text of n full-width characters, its own for each seed: what a
    // user types who fills a box to its limit.
    static QString formLengthText(int n, int seed)
    {
        static const QString words = QStringLiteral(
            "北山地区県道改良舗装補修工事ソノハ県建設事務所長権限及意見申出方法資格許可業種土木");
        QString out;
        for (int i = 0; i < n; ++i)
            out += words.at((seed * 7 + i) % words.size());
        return out;
    }
    // How the length-text table fills the boxes of a form that take other
    // than words: a date or time box takes the keys given for it (and must
    // show what it took), a box the sheet stores but prints no text of
    // (struck through) is filled and not looked for on the page.
    struct FillRules
    {
        std::map<QString, QString> keys;
        std::set<QString> notPrinted;
    };
    // As many characters as users type into a box of several lines.
    static constexpr int kFreeText = 200;
    // Fills every box of the form a user types into, as a user types it: a
    // box with a limit to its limit, a box of several lines with a free
    // text, a date or time box with the keys `rules` gives it. A box it
    // cannot fill so (a box without a limit and without keys) is named and
    // fails the test, so that no box is left out unseen. The texts typed
    // (to be printed whole or told cut), by box name; the boxes typed by
    // keys and what they show go into typedKeys. The boxes that told,
    // beside them, that their text prints cut go into toldCut.
    std::map<QString, QString> typeFormLengthTexts(QWidget& form, const FillRules& rules = {})
    {
        std::map<QString, QString> typed;
        int seed = 0;
        // Japanese text comes from the input method as a whole, as a paste
        // does. The box left tells its own cut as the focus moves on; a mark
        // takes the tip's place, so that only what this box tells is read.
        auto commit = [&](QWidget& keys, const QString& name, const QString& text) {
            keys.setFocus();
            QApplication::processEvents();
            QToolTip::showText(QPoint(0, 0), QStringLiteral("-"));
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(&keys, &event);
            QApplication::processEvents();
            if (QToolTip::isVisible()
                && QToolTip::text().contains(contract::DocumentFormFrame::printCutMessage()))
                toldCut.insert(name);
        };
        std::set<QString> seen;
        for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
            // A combo's box is the combo's.
            auto* combo = qobject_cast<QComboBox*>(box->parentWidget());
            QWidget& keys = combo ? static_cast<QWidget&>(*combo) : static_cast<QWidget&>(*box);
            const QString name = keys.objectName();
            if (box->isReadOnly() || !keys.isVisibleTo(&form) || !keys.isEnabled()
                || keys.focusPolicy() == Qt::NoFocus)
                continue;
            seen.insert(name);
            if (const auto k = rules.keys.find(name); k != rules.keys.end()) {
                keys.setFocus();
                box->selectAll();
                QTest::keyClicks(&keys, k->second);
                QTest::keyClick(&keys, Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_FALSE(box->text().trimmed().isEmpty())
                    << name.toStdString() << " took nothing of " << k->second.toStdString();
                typedKeys[name] = box->text();
                continue;
            }
            const int limit = forms::typingLimit(*box);
            if (limit <= 0) {
                ADD_FAILURE() << "the length-text table skips " << name.toStdString()
                              << ": a box without a limit; give it keys";
                continue;
            }
            box->selectAll();
            commit(keys, name, formLengthText(limit, ++seed));
            if (!rules.notPrinted.count(name))
                typed[name] = box->text();
        }
        // Boxes of several lines take a free text.
        for (QPlainTextEdit* box : form.findChildren<QPlainTextEdit*>()) {
            if (box->isReadOnly() || !box->isVisibleTo(&form) || !box->isEnabled())
                continue;
            const QString name = box->objectName();
            seen.insert(name);
            box->setFocus();
            box->selectAll();
            commit(*box, name, formLengthText(kFreeText, ++seed));
            if (!rules.notPrinted.count(name))
                typed[name] = box->toPlainText();
        }
        for (const auto& [name, keys] : rules.keys)
            EXPECT_TRUE(seen.count(name)) << "the table types into no box " << name.toStdString();
        for (const QString& name : rules.notPrinted)
            EXPECT_TRUE(seen.count(name)) << "the table types into no box " << name.toStdString();
        QToolTip::hideText();
        return typed;
    }
    // Prints `Report` once for each way its company's two licence lines
    // (MT会社 row `company`) take every pair of ringed words between them
    // (県外営業所 0 rings 大臣 and 1 知事, 特般区分 0 rings 一般 and 1 特定),
    // `before`(n) setting what else the n-th page rings; each page shows
    // `shown` rings, every one keeping the page's white to every rule, word
    // and other ring, and is kept for the review as `stem`-rings<n>.pdf.
    template <class Report>
    void expectEveryLicenceRingClear(long sysId, long company, const char* stem, int shown,
                                     const std::function<void(int)>& before = {})
    {
        const struct
        {
            const char *kengai1, *tokuhan1, *kengai2, *tokuhan2;
        } cases[] = {{"0", "1", "1", "0"}, {"1", "0", "0", "1"}, {"0", "0", "1", "1"}, {"1", "1", "0", "0"}};
        int n = 0;
        for (const auto& c : cases) {
            ++n;
            exec(std::string("UPDATE MT会社 SET 県外営業所1='") + c.kengai1 + "', 特般区分1='" + c.tokuhan1 +
                 "', 県外営業所2='" + c.kengai2 + "', 特般区分2='" + c.tokuhan2 + "' WHERE 請負者コード=" +
                 std::to_string(company));
            if (before)
                before(n);
            Report report;
            const QString name = QStringLiteral("%1-rings%2.pdf").arg(QString::fromUtf8(stem)).arg(n);
            const QString pdf = writePdf(report, sysId, 1, name);
            ASSERT_FALSE(pdf.isEmpty()) << name.toStdString();
            keepForReview(pdf, name);
            int rings = 0;
            for (const char* ring : {"lblDaijin1", "lblChiji1", "lblIppan1", "lblTokutei1", "lblDaijin2", "lblChiji2",
                                     "lblIppan2", "lblTokutei2", "shpSennin", "shpHiSennin"})
                rings += report.template control<report::ReportControl>(QString::fromUtf8(ring))->Visible;
            EXPECT_EQ(rings, shown) << name.toStdString();
            SCOPED_TRACE(name.toStdString());
            sheettest::expectPagesWhole(report.pages());
        }
    }
    // Every text the report printed reads whole: nothing of it hidden by
    // its box, each typed text and each text of the job and the companies
    // whole in the PDF's text, and no text cut to fit its box but those the
    // form told the user of as they were typed (in toldCut).
    void expectWholeOrSaidCut(const report::ActiveReport& report, const QString& pdf,
                              const std::map<QString, QString>& typed)
    {
        const std::vector<report::PageFinding> findings = report::checkPages(report.pages());
        for (const report::PageFinding& f : findings)
            EXPECT_FALSE(f.what.startsWith(QStringLiteral("is cut by its box")))
                << "a text the box hides but the text layer holds: " << f.text.toStdString();
        auto squeezed = [](QString t) {
            t.remove(QChar(' '));
            t.remove(QChar(0x3000));
            t.remove(QChar('\n'));
            return t;
        };
        // The text in reading order, and in the order it was written: a
        // wrapped text beside another column reads whole only in the latter.
        const QString text = squeezed(plainText(pdf));
        const QString written = squeezed(QString::fromUtf8(
            runTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                     QStringLiteral("-")})
                .out));
        std::set<QString> toldTexts;
        // A cut text is named whole; the typed texts repeat their words, so
        // one typed text may stand inside another.
        for (const auto& [box, value] : typed) {
            const bool cut = std::any_of(findings.begin(), findings.end(), [&](const report::PageFinding& f) {
                return f.what == QStringLiteral("is cut to fit its box") && f.text == value;
            });
            if (toldCut.count(box)) {
                EXPECT_TRUE(cut) << box.toStdString() << ": the form told of a cut the page has not";
                toldTexts.insert(value);
            } else {
                EXPECT_FALSE(cut) << box.toStdString() << ": cut on the page, told nowhere on the form";
                EXPECT_TRUE(text.contains(squeezed(value)) || written.contains(squeezed(value)))
                    << box.toStdString() << ": " << value.toStdString() << "\n" << text.toStdString();
            }
        }
        for (const report::PageFinding& f : findings)
            if (f.what == QStringLiteral("is cut to fit its box"))
                EXPECT_TRUE(std::any_of(toldTexts.begin(), toldTexts.end(),
                                        [&](const QString& t) { return f.text == t; }))
                    << "cut without a word at the form: " << f.text.toStdString();
    }

    std::set<QString> toldCut;
    std::map<QString, QString> typedKeys;
    MainWindowStub main;
};

} // namespace contracttest
