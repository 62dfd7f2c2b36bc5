#pragma once

// Running the sheet reports in tests: an own company for the footers,
// scripted message answers, and the PDF a report writes read back by the
// independent tools (qpdf, pdftotext, pdfinfo); entry forms of one page.

#include "sheets/family/testing/SheetFixture.h"
#include "forms/Prompter.h"
#include "forms/ScriptedPrompter.h"
#include "shell/Mod_Reports.h"
#include "report/PageCheck.h"
#include "report/PagePainter.h"
#include "report/testing/PdfTools.h"

#include <QApplication>
#include <cmath>
#include <vector>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <memory>

namespace sheettest {

// Fails the test for every text the page check finds off its page, cut by
// its box or covered, naming the text and what covers it.
inline void expectPagesWhole(const std::vector<report::Page>& pages)
{
    for (const auto& f : report::checkPages(pages))
        ADD_FAILURE() << f.text.toStdString() << " " << f.what.toStdString() << " "
                      << f.other.toStdString();
}

using reporttest::pdfPages;
using reporttest::runTool;
using reporttest::ToolRun;

// pdftotext -layout of the file, UTF-8.
inline QString pdfText(const QString& path)
{
    return QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), path, QStringLiteral("-")})
            .out);
}

// A page's text without the blanks that spread its captions ("品　質" and
// "品 質" both read "品質").
inline QString squeeze(QString s)
{
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    return s;
}

// A message as the user reads it, without the blanks and line breaks that
// centre its lines.
inline std::string plain(std::string s)
{
    std::erase_if(s, [](char c) { return c == ' ' || c == '\r' || c == '\n'; });
    return s;
}

// A PDF's text with the minus signs the page fonts map to other dashes
// (U+2011, U+2212) read back as typed.
inline QString typedSigns(QString s)
{
    return s.replace(QChar(0x2011), QLatin1Char('-')).replace(QChar(0x2212), QLatin1Char('-'));
}

// The words of one page as pdftotext -bbox reads them, with their boxes in
// points from the top left of the page.
struct PdfWord
{
    QString text;
    QRectF box;
};

inline std::vector<PdfWord> pdfWords(const QString& pdf, int page = 1)
{
    const ToolRun run = runTool(QStringLiteral("pdftotext"),
                                {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                 QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                 QString::number(page), pdf, QStringLiteral("-")});
    std::vector<PdfWord> words;
    const QString html = QString::fromUtf8(run.out);
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words.push_back({text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The words of a PDF page that a rule of the printed page strikes through,
// each with the rule: the word boxes pdftotext reads (points, 20 twips
// each), taken a sixth of their height inside, against the page's lines and
// rectangle edges (twips from the paper's corner, as the PDF is drawn).
inline QStringList wordsStruckOut(const QString& pdf, const report::Page& page, int pageNo = 1)
{
    QStringList struck;
    for (const PdfWord& w : pdfWords(pdf, pageNo)) {
        const QRectF box(w.box.topLeft() * 20.0, w.box.bottomRight() * 20.0);
        const double in = box.height() / 6;
        const QString rule = report::ruleThrough(page, box.adjusted(in, in, -in, -in));
        if (!rule.isEmpty())
            struck << w.text + QLatin1Char(' ') + rule;
    }
    return struck;
}

// Page 1 of a PDF as pdftoppm draws it at the engine's screen resolution.
inline QImage pdfPage1(const QString& pdf)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    const ToolRun run = runTool(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                                 QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The horizontal rules of a page drawn by pdftoppm (pdfPage1): the pixel
// rows dark over nine tenths of the stretch between two x positions given in
// page twips, a run of such rows counted once, at its middle; top to bottom.
inline std::vector<double> horizontalRules(const QImage& page, double leftTwips, double rightTwips)
{
    const int x1 = int(std::ceil(leftTwips / 15)) + 1, x2 = int(rightTwips / 15) - 1;
    std::vector<double> rules;
    int runStart = -1;
    for (int y = 0; y <= page.height(); ++y) {
        int dark = 0;
        if (y < page.height())
            for (int x = x1; x <= x2; ++x)
                dark += qGray(page.pixel(x, y)) < 170;
        const bool rule = y < page.height() && dark * 10 >= (x2 - x1 + 1) * 9;
        if (rule && runStart < 0)
            runStart = y;
        if (!rule && runStart >= 0) {
            rules.push_back((runStart + y - 1) / 2.0);
            runStart = -1;
        }
    }
    return rules;
}

// How many clear pixel columns the ink of a word keeps from what stands
// beside it on its line, on a PDF page drawn by pdftoppm at `dpi`, within
// the rows of the word's box (points, as pdftotext -bbox reads it): to its
// left and to its right, counted up to `reach`. A column dark over nine
// tenths of those rows is a rule: ink reaching under it keeps nothing.
struct Clearance
{
    int left = 0;
    int right = 0;
};
inline Clearance clearanceBeside(const QImage& page, double dpi, const QRectF& word, int reach = 12)
{
    const double k = dpi / 72.0;
    const int top = std::max(0, int(std::ceil(word.top() * k)));
    const int bottom = std::min(page.height() - 1, int(std::floor(word.bottom() * k)));
    const int left = std::max(0, int(std::floor(word.left() * k)));
    const int right = std::min(page.width() - 1, int(std::ceil(word.right() * k)));
    const int rows = bottom - top + 1;
    auto darkRows = [&](int x) {
        int n = 0;
        if (x >= 0 && x < page.width())
            for (int y = top; y <= bottom; ++y)
                n += qGray(page.pixel(x, y)) < 160;
        return n;
    };
    auto isRule = [&](int x) { return darkRows(x) * 10 >= rows * 9; };
    const int centre = (left + right) / 2;
    // The word's own ink: from its middle out to its box, short of a rule.
    auto inkEnd = [&](int step, int limit) {
        int end = centre;
        for (int x = centre; step > 0 ? x <= limit : x >= limit; x += step) {
            if (isRule(x))
                break;
            if (darkRows(x) > 0)
                end = x;
        }
        return end;
    };
    auto clear = [&](int from, int step) {
        int n = 0;
        for (int x = from + step; n < reach && x >= 0 && x < page.width() && darkRows(x) == 0; x += step)
            ++n;
        return n;
    };
    Clearance c;
    c.right = clear(inkEnd(1, std::min(page.width() - 1, right + 1)), 1);
    c.left = clear(inkEnd(-1, std::max(0, left - 1)), -1);
    return c;
}

// The numbers of page 1 of a PDF (a sign, digits with separators and
// decimals) whose ink keeps fewer than `least` clear pixels at 300 dpi
// from what stands beside them: each with its clearance on the left and
// the right. A number set flush against its box's rule read as touching it.
inline QStringList numbersNearRules(const QString& pdf, int least = 3)
{
    const double dpi = 300;
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-gray"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, base});
    const QImage page(base + QStringLiteral(".png"));
    static const QRegularExpression number(QStringLiteral("^[+\\-\\x{2212}\\x{2011}]?\\d[\\d,]*(\\.\\d+)?$"));
    QStringList near;
    for (const PdfWord& w : pdfWords(pdf)) {
        if (!number.match(w.text).hasMatch())
            continue;
        const Clearance c = clearanceBeside(page, dpi, w.box);
        if (c.left < least || c.right < least)
            near << QStringLiteral("%1 (%2 | %3)").arg(w.text).arg(c.left).arg(c.right);
    }
    return near;
}

// Page 1 of a report as the engine draws it on screen, at the same resolution.
inline QImage screenPage1(const std::vector<report::Page>& pages)
{
    return report::renderPage(pages.at(0), 96).convertToFormat(QImage::Format_RGB32);
}

// The review script asks for copies of what the tests produce. A later test
// of the same sheet (a typed example after a blank page) replaces the
// earlier copy: QFile::copy never overwrites.
inline void keepForReview(const QString& file, const QString& name)
{
    const QByteArray dir = qgetenv("VELKAN_SHEET_SHOTS");
    if (dir.isEmpty())
        return;
    const QString kept = QString::fromLocal8Bit(dir) + QLatin1Char('/') + name;
    QFile::remove(kept);
    EXPECT_TRUE(QFile::copy(file, kept)) << kept.toStdString();
}

class ReportData : public SheetData
{
protected:
    void SetUp() override
    {
        SheetData::SetUp();
        forms::setPrompter(&prompter);
        Mod_Reports::setCompanyReader([] {
            return Mod_Reports::CompanyRow{0, true, std::string("株式会社ソノハ建設")};
        });
    }
    void TearDown() override
    {
        Mod_Reports::setCompanyReader({});
        Mod_Reports::gPdfFilePath.clear();
        forms::setPrompter(nullptr);
        SheetData::TearDown();
    }
    // Writes the report of `key` as PDF; the file's path, or "" on failure.
    template <class Report>
    QString writePdf(Report& r, long sysId, long pageNo, const QString& name,
                     long* status = nullptr, long edaNo = 0)
    {
        Mod_Reports::gPdfFilePath = (dir / name.toStdString()).string();
        const long s = r.gfReportOutput(2, sysId, pageNo, edaNo);
        if (status)
            *status = s;
        if (s != 0)
            return QString();
        const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
        // The font fixer leaves a file it does not accept as it was, with its
        // simple TrueType fonts: every sheet PDF must come out rewritten.
        QFile f(pdf);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains("/Subtype /TrueType"))
            ADD_FAILURE() << "the font fixer left " << name.toStdString() << " unchanged";
        return pdf;
    }

    // The first message the user met, through the message box or the
    // prompter; empty when none was shown.
    Message firstMessage() const
    {
        if (!messages.empty())
            return messages.front();
        if (prompter.questions().empty())
            return {};
        return {prompter.questions().front().text, 0, prompter.questions().front().title};
    }

    forms::ScriptedPrompter prompter;
};

// An entry form of one sheet page, opened as the main window opens it and
// unloaded after each test.
template <class Form> class FormData : public ReportData
{
protected:
    void TearDown() override
    {
        if (form) {
            form->Form_Unload();
            form.reset();
        }
        ReportData::TearDown();
    }
    long openPage(long sysId, long pageNo, long edaNo = 0)
    {
        form = std::make_unique<Form>();
        long a = sysId, b = pageNo, c = edaNo;
        const long status = form->gfFormShow(a, b, c);
        if (status == 0) {
            form->activateWindow();
            QApplication::processEvents();
        }
        return status;
    }

    std::unique_ptr<Form> form;
};

} // namespace sheettest
