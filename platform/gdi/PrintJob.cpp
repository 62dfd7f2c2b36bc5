/*
 * Runs one document on a QPrinter: start aims the printer, sets the page size and opens a
 * PictureBox on it, and callers draw on that box until end or cancel closes it. The open box is
 * what makes a job active. A process-wide pointer names the job that last started successfully,
 * until that job closes.
 */
#include "gdi/PrintJob.h"

#include "gdi/PictureBox.h"
#include "gdi/Printers.h"
#include "vb/Error.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>

namespace gdi {

namespace {

PrintJob*& currentJob()
{
    static PrintJob* job = nullptr;
    return job;
}

[[noreturn]] void printerError(const std::string& what)
{
    throw vb::Error(kPrinterError, "Printer", what);
}

} // namespace

PrintJob::PrintJob() = default;

PrintJob::~PrintJob()
{
    if (active())
        cancel();
}

PrintJob* PrintJob::current()
{
    return currentJob();
}

void PrintJob::begin(const std::string& documentName, double widthMm, double heightMm)
{
    start(documentName, widthMm, heightMm, false);
}

void PrintJob::beginOnProgramPrinter(const std::string& documentName, double widthMm, double heightMm)
{
    start(documentName, widthMm, heightMm, true);
}

void PrintJob::start(const std::string& documentName, double widthMm, double heightMm, bool programPrinter)
{
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (programPrinter)
        aimAtProgramPrinter(*m_printer);
    else
        aimAtCurrentPrinter(*m_printer);
    m_outputFile = m_printer->outputFileName().toStdString();
    m_printer->setDocName(QString::fromStdString(documentName));
    m_printer->setFullPage(true);
    // The size is handed over upright with the orientation apart: 420 x 297 mm becomes 297 x 420
    // with Landscape.
    const bool landscape = widthMm > heightMm;
    const QSizeF portrait = landscape ? QSizeF(heightMm, widthMm) : QSizeF(widthMm, heightMm);
    m_printer->setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(),
                                                   QPageSize::FuzzyOrientationMatch),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    m_page = std::make_unique<PictureBox>(*m_printer);
    try {
        // Asking for the painter opens the device now, so a refusal surfaces here as a printer
        // error and not at the first drawing.
        m_page->painter();
    } catch (...) {
        m_page.reset();
        printerError("The printer cannot be opened");
    }
    currentJob() = this;
}

void PrintJob::newPage()
{
    // The page box and its painter carry on, so scale and print position stay as they were. A
    // printer box never holds pending lines, so nothing needs drawing first.
    if (!m_printer || !m_printer->newPage())
        printerError("The printer refused a page");
}

void PrintJob::end()
{
    if (!m_page)
        return;
    m_page->finish();
    m_page.reset();
    if (currentJob() == this)
        currentJob() = nullptr;
    if (m_printer->printerState() == QPrinter::Error)
        printerError("Printing failed");
}

void PrintJob::cancel()
{
    if (m_page) {
        // Abort comes before finish, because ending the painter would otherwise complete the
        // document.
        m_printer->abort();
        m_page->finish();
        m_page.reset();
    }
    if (currentJob() == this)
        currentJob() = nullptr;
    // A file printer's partial file goes with the job.
    if (!m_outputFile.empty())
        QFile::remove(QString::fromStdString(m_outputFile));
}

long PrintJob::pageWidthTwips() const
{
    // Pixels to twips, rounded: 4961 pixels at 600 to the inch give 11906.4, so 11906.
    return m_printer ? long(m_printer->width() * 1440.0 / m_printer->resolution() + 0.5) : 0;
}

long PrintJob::pageHeightTwips() const
{
    return m_printer ? long(m_printer->height() * 1440.0 / m_printer->resolution() + 0.5) : 0;
}

} // namespace gdi
