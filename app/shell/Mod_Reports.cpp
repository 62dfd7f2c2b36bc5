#include "shell/Mod_Reports.h"

#include "core/Mod_DBIO.h"
#include "ado/Errors.h"
#include "files/FileReplace.h"
#include "files/WorkFiles.h"
#include "forms/MsgBox.h"
#include "report/PageCheck.h"
#include "report/PdfExport.h"
#include "report/ReportPrinter.h"
#include "vb/Error.h"
#include "vb/Format.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

#if __has_include("ARExportPDFFix.h")
#include "ARExportPDFFix.h"
#define VELKAN_HAVE_PDF_FIXER 1
#endif

namespace Mod_Reports {

namespace fs = std::filesystem;

std::string gPdfFilePath;

namespace {

constexpr const char* kPrintErrorText =
    "なんらかの問題が発生したため、印刷ができません。\r\nプリンターを確認してください。";
constexpr const char* kPrintErrorTitle = "プリンターエラー";
constexpr const char* kExportErrorText =
    "なんらかの問題が発生したため、ＰＤＦファイルが作成できません。\r\n出力先を確認してください。";
constexpr const char* kExportErrorTitle = "ＰＤＦ出力エラー";
constexpr const char* kCompanyErrorText = "データ取得に失敗しました\r\n処理を中止します";
constexpr const char* kCompanyErrorTitle = "会社情報取得エラー";

CompanyReader& companyReader()
{
    static CompanyReader reader;
    return reader;
}

// The own company's row of the data file: one recordset per call, so a
// change made in the company form shows on the next page.
CompanyRow readOwnCompany()
{
    CompanyRow row;
    Mod_DBIO::AdoRecordset rs;
    row.status = Mod_DBIO::gfOpenRecordset(rs, "SELECT 請負者商号 FROM MT会社 WHERE 請負者コード=0",
                                           Mod_DBIO::gAdoCon);
    if (row.status == 0 && !rs->eof()) {
        row.found = true;
        row.tradeName = rs->value("請負者商号");
    }
    if (rs)
        Mod_DBIO::gfCloseRecordset(rs);
    return row;
}

PdfFixer& pdfFixer()
{
    static PdfFixer fixer;
    return fixer;
}

// The fixer's result is not examined; an error creating or calling it
// reaches the caller. `writeError` is the run-time error number of a
// rewrite the fixer could not write (0 when none).
long runFixer(std::string& fileName, long& writeError)
{
    const std::string face = "ＭＳＰ明朝";
    writeError = 0;
    if (pdfFixer())
        return pdfFixer()(fileName, face);
#ifdef VELKAN_HAVE_PDF_FIXER
    ARExportPDFFix fixer;
    const long result = fixer.ExportFix(fileName, face);
    writeError = fixer.LastError();
    return result;
#else
    throw vb::Error(429, "Mod_Reports", "ActiveX component can't create object");
#endif
}

// A file whose bytes end as a PDF ends: the header, and a last
// cross-reference section that the startxref line finds. A file cut short by
// the storage fails it.
bool isWholePdf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return false;
    if (bytes.compare(0, 5, "%PDF-") != 0)
        return false;
    std::size_t end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n'))
        --end;
    if (end < 5 || bytes.compare(end - 5, 5, "%%EOF") != 0)
        return false;
    const std::size_t at = bytes.rfind("startxref", end);
    if (at == std::string::npos)
        return false;
    std::size_t p = at + 9;
    while (p < end && (bytes[p] == '\r' || bytes[p] == '\n' || bytes[p] == ' '))
        ++p;
    std::size_t offset = 0;
    const std::size_t digits = p;
    while (p < end && bytes[p] >= '0' && bytes[p] <= '9' && offset < bytes.size())
        offset = offset * 10 + std::size_t(bytes[p++] - '0');
    return p > digits && offset < at && bytes.compare(offset, 4, "xref") == 0;
}

// The failed output's message: what failed, and why when the storage said
// so (a full disk, a folder that may not be written), with the folder.
void reportExportFailure(long number, const std::string& folder)
{
    std::string text = kExportErrorText;
    const ado::StorageFault fault = number == vb::ErrDiskFull            ? ado::StorageFault::DiskFull
                                    : number == vb::ErrPermissionDenied ? ado::StorageFault::NotWritable
                                                                         : ado::StorageFault::None;
    if (fault != ado::StorageFault::None)
        text += "\r\n" + Mod_DBIO::gfStorageFaultText({fault, folder, {}});
    forms::gfMsgError(text, kExportErrorTitle);
}

long g_lastExportError = 0;

// A new output file gets the permissions of the file it replaces, or those
// any new file of the user gets.
fs::perms outputPermissions(const fs::path& target)
{
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (!error && fs::exists(status))
        return status.permissions();
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return fs::perms(0666 & ~mask);
}

long errorNumber(const std::exception& e)
{
    if (auto* v = dynamic_cast<const vb::Error*>(&e))
        return v->number() != 0 ? v->number() : report::kPrinterError;
    return report::kPrinterError;
}

// The report's class, as the page check names the sheet it found text on.
QString reportName(const report::ActiveReport& report)
{
    const char* mangled = typeid(report).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

} // namespace

void setCompanyReader(CompanyReader reader)
{
    companyReader() = std::move(reader);
}

void setPdfFixer(PdfFixer fixer)
{
    pdfFixer() = std::move(fixer);
}

void gsSetPreviewToolbar(report::ActiveReport& report)
{
    report::Tool& tool = report.toolbar().Tools(2);
    tool.setID(1);
    tool.setEnabled(true);
}

long gsExportReportPdf(report::ActiveReport& report)
{
    // The export and the font fix work on a hidden file beside the target,
    // which takes the target's name only once it is fixed, flushed, closed
    // and whole: an output stopped or refused by the storage in between never
    // leaves a damaged or unfixed file under that name.
    const QString target = QString::fromStdString(gPdfFilePath + ".PDF");
    const QFileInfo targetInfo(target);
    const std::string folder = targetInfo.absolutePath().toStdString();
    // The work file is gone on every way out but the rename that gives it
    // the target's name; on a failure before the message, so the user never
    // meets a stray file while reading it.
    struct Pending
    {
        std::string path;
        void drop()
        {
            if (!path.empty())
                ::unlink(path.c_str());
            path.clear();
        }
        ~Pending() { drop(); }
    } guard;
    const auto fail = [&](long number) {
        guard.drop();
        g_lastExportError = number;
        reportExportFailure(number, folder);
        return number;
    };
    g_lastExportError = 0;
    std::string pending;
    if (const int err = files::makeWorkFile(folder, pending); err != 0)
        return fail(targetInfo.absoluteDir().exists() ? files::errorNumberOf(err) : vb::ErrPathNotFound);
    guard.path = pending;
    std::error_code ignored;
    fs::permissions(pending, outputPermissions(target.toStdString()), ignored);

    report::PdfExport filter;
    filter.FileName = QString::fromStdString(pending);
    try {
        report.Export(filter);
    } catch (const vb::Error& e) {
        // Nothing was written, so there is nothing for the fixer to mend.
        return fail(e.number() != 0 ? e.number() : vb::ErrPathFileAccess);
    }
    report::logPageFindings(reportName(report), report.pages());
    std::string fileName = filter.FileName.toStdString();
    long fixError = 0;
    runFixer(fileName, fixError);
    // An unfixed file shows no Japanese text: it is no output either.
    if (fixError != 0)
        return fail(fixError);
    if (!isWholePdf(pending))
        return fail(vb::ErrPathFileAccess);
    if (::rename(pending.c_str(), target.toStdString().c_str()) != 0)
        return fail(files::errorNumberOf(errno));
    guard.path.clear();
    return 0;
}

long gfLastPdfExportError()
{
    return g_lastExportError;
}

void gsResetPdfExportError()
{
    g_lastExportError = 0;
}

std::string gfGetFooterCompanyName()
{
    CompanyRow row;
    try {
        row = companyReader() ? companyReader()() : readOwnCompany();
    } catch (const std::exception&) {
        row = CompanyRow{};
    }
    if (row.status != 0 || !row.found) {
        forms::MsgBox(kCompanyErrorText, forms::vbCritical, kCompanyErrorTitle);
        return {};
    }
    return row.tradeName.isNull() ? std::string() : vb::Format(row.tradeName);
}

std::string gfGetFooterVersion()
{
    return "(ソノハ県監修 Ver6.2)";
}

long gfPrintReport(report::ActiveReport& report)
{
    try {
        report.PrintReport(false);
        return 0;
    } catch (const std::exception& e) {
        forms::gfMsgError(kPrintErrorText, kPrintErrorTitle);
        return errorNumber(e);
    }
}

bool gfPrinterExists()
{
    try {
        report::currentPrinterName();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void gsReportToolbarClick(report::ActiveReport& report, report::Tool& tool)
{
    if (tool.ID() == 1)
        gfPrintReport(report);
}

long gfRunReportOutput(report::ActiveReport& report, long aenmRpt)
{
    report.Run();
    switch (aenmRpt) {
    case shell::omPrint:
        return gfPrintReport(report);
    case shell::omPreview:
        gsSetPreviewToolbar(report);
        if (!gfPrinterExists())
            report.toolbar().Tools(2).setEnabled(false);
        report.Show();
        return 0;
    case shell::omPdf:
        return gsExportReportPdf(report);
    default:
        return 0;
    }
}

} // namespace Mod_Reports
