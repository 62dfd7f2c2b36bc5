#pragma once

// One print document on the current printer (or the PDF file printer of the
// tests): pages as picture boxes at the printer's resolution. A job that is
// given up or ends by an error leaves no partial output file behind.

#include <memory>
#include <string>

class QPrinter;

namespace gdi {

class PictureBox;

class PrintJob
{
public:
    PrintJob();
    ~PrintJob(); // gives up a job that was not ended
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Starts the document with a page of width x height millimetres.
    // Throws vb::Error(kPrinterError) when there is no printer or it refuses.
    void begin(const std::string& documentName, double widthMm, double heightMm);
    // The same on the program's printer object: its printer, copies,
    // collation, colour and duplex.
    void beginOnProgramPrinter(const std::string& documentName, double widthMm, double heightMm);
    // The page being drawn; none outside begin and end.
    PictureBox* page() { return m_page.get(); }
    void newPage();
    // Ends the document. Throws vb::Error(kPrinterError) when printing fails.
    void end();
    void cancel();
    bool active() const { return m_page != nullptr; }
    // Page size in twips (1440 a inch).
    long pageWidthTwips() const;
    long pageHeightTwips() const;

    // The job in progress, if any (what the printer object shows).
    static PrintJob* current();

private:
    void start(const std::string& documentName, double widthMm, double heightMm, bool programPrinter);
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PictureBox> m_page;
    std::string m_outputFile;
};

} // namespace gdi
