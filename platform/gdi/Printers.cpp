/*
 * Answers which printers exist, which one is current, what settings they carry, and points a
 * QPrinter at one of them. The state lives in function-local statics shared by the whole process:
 * an optional override that stands in for the system's printers, the chosen default, the program's
 * own printer, and settings kept per device name. Queries look at the override first and otherwise
 * ask QPrinterInfo. Settings changed here stay in memory and reach a QPrinter only through
 * aimAtProgramPrinter.
 */
#include "gdi/Printers.h"

#include "vb/Error.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

std::optional<PrinterOverride>& overrideState()
{
    static std::optional<PrinterOverride> state;
    return state;
}

// The default printer chosen in the program's print dialogs, if any.
QString& chosenDefault()
{
    static QString name;
    return name;
}

// Empty until a printer is set or first asked for; programPrinterName checks it against the
// printer list on each read.
QString& programPrinterState()
{
    static QString name;
    return name;
}

// Printers' own settings changed in this run, by device name.
std::map<QString, PrinterSettings>& driverState()
{
    static std::map<QString, PrinterSettings> state;
    return state;
}

// The program printer object's settings, once set, with the printer they
// belong to.
std::optional<std::pair<QString, PrinterSettings>>& programSettingsState()
{
    static std::optional<std::pair<QString, PrinterSettings>> state;
    return state;
}

[[noreturn]] void printerError(const std::string& what)
{
    throw vb::Error(kPrinterError, "Printer", what);
}

// Qt knows the Windows code of every size Windows names; any other size
// counts as user-defined (256).
int paperCodeOf(const QPageSize& size)
{
    const int code = size.windowsId();
    return code > 0 ? code : 256;
}

} // namespace

// Kept settings belong to the previous set of printers, so they are dropped with it. The program
// printer's name stays, and is replaced on its next read if the new list lacks it.
void setPrinterOverride(std::optional<PrinterOverride> printers)
{
    overrideState() = std::move(printers);
    driverState().clear();
    programSettingsState().reset();
}

QString currentPrinterName()
{
    if (const auto& o = overrideState()) {
        if (o->current.isEmpty())
            printerError("No printer is installed");
        return o->current;
    }
    const QString& chosen = chosenDefault();
    // A chosen printer that has since been removed is passed over, and the system's default
    // answers instead.
    if (!chosen.isEmpty() && QPrinterInfo::availablePrinterNames().contains(chosen))
        return chosen;
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty())
        printerError("No printer is installed");
    return name;
}

QStringList printerNames()
{
    if (const auto& o = overrideState())
        return o->names;
    return QPrinterInfo::availablePrinterNames();
}

void setCurrentPrinter(const QString& deviceName)
{
    if (auto& o = overrideState()) {
        if (!o->names.contains(deviceName))
            printerError("Unknown printer");
        o->current = deviceName;
        return;
    }
    // The choice holds for this program's later output only: other programs
    // keep the user's own default printer.
    if (!QPrinterInfo::availablePrinterNames().contains(deviceName))
        printerError("Unknown printer");
    chosenDefault() = deviceName;
}

// Settings kept by setDriverSettings win over the printer's default paper; a printer that is not
// found gets 9.
int paperCode(const QString& deviceName)
{
    if (const auto kept = driverState().find(deviceName); kept != driverState().end())
        return kept->second.paperSize;
    if (const auto& o = overrideState())
        return o->names.contains(deviceName) ? paperCodeOf(QPageSize(o->paper)) : 9;
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    return info.isNull() ? 9 : paperCodeOf(info.defaultPageSize());
}

QString programPrinterName()
{
    // The name is a reference into the state, so a fallback is remembered: once the current
    // printer has been taken over here, a later setCurrentPrinter does not move the program
    // printer while the old one is still listed.
    QString& name = programPrinterState();
    if (name.isEmpty() || !printerNames().contains(name))
        name = currentPrinterName();
    return name;
}

void setProgramPrinter(const QString& deviceName)
{
    programPrinterState() = deviceName;
}

// Gives nothing for an unknown or offline printer. That test comes before the kept settings, so a
// printer that goes offline yields nothing even if settings were stored for it.
std::optional<PrinterSettings> driverSettings(const QString& deviceName)
{
    const auto& o = overrideState();
    if (o ? !o->names.contains(deviceName) || o->offline.contains(deviceName)
          : QPrinterInfo::printerInfo(deviceName).isNull())
        return std::nullopt;
    if (const auto kept = driverState().find(deviceName); kept != driverState().end())
        return kept->second;
    PrinterSettings s;
    s.paperSize = short(paperCode(deviceName));
    if (!o) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
        s.colorMode = info.defaultColorMode() == QPrinter::GrayScale ? 1 : 2;
        s.duplex = info.defaultDuplexMode() == QPrinter::DuplexLongSide    ? 2
                   : info.defaultDuplexMode() == QPrinter::DuplexShortSide ? 3
                                                                           : 1;
    }
    // Only a user-defined size needs its sides spelled out, in tenths of a millimetre: 88.94 mm
    // becomes 889.
    if (s.paperSize == 256) {
        const QSizeF mm = o ? QPageSize(o->paper).size(QPageSize::Millimeter)
                            : QPrinterInfo::printerInfo(deviceName).defaultPageSize().size(QPageSize::Millimeter);
        s.width = long(mm.width() * 10 + 0.5);
        s.height = long(mm.height() * 10 + 0.5);
    }
    return s;
}

PrinterCapabilities printerCapabilities(const QString& deviceName)
{
    if (const auto& o = overrideState()) {
        const auto it = o->capabilities.find(deviceName);
        return it == o->capabilities.end() ? PrinterCapabilities{} : it->second;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    PrinterCapabilities c;
    // More than one supported mode means there is a choice to make. Copies and collation are not
    // asked of the system and keep the defaults of PrinterCapabilities.
    c.color = info.supportedColorModes().size() > 1;
    c.duplex = info.supportedDuplexModes().size() > 1;
    c.paperWidth = c.paperLength = info.supportsCustomPageSizes();
    return c;
}

bool setDriverSettings(const QString& deviceName, const PrinterSettings& settings)
{
    // driverSettings serves as the test that the printer is known and online. The new settings
    // replace the kept ones whole, and paperCode reads them from then on.
    if (!driverSettings(deviceName))
        return false;
    driverState()[deviceName] = settings;
    return true;
}

// A user-defined size needs both sides positive: 1000 x 1500 gives 100 x 150 mm. Whatever yields
// no valid size falls back to A4.
QPageLayout pageLayoutOf(const PrinterSettings& settings)
{
    QPageSize size(QPageSize::id(settings.paperSize));
    if (settings.paperSize == 256 && settings.width > 0 && settings.height > 0)
        size = QPageSize(QSizeF(settings.width / 10.0, settings.height / 10.0), QPageSize::Millimeter);
    if (!size.isValid())
        size = QPageSize(QPageSize::A4);
    return QPageLayout(size, settings.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

// The reverse of pageLayoutOf. Width and height are written only for a user-defined size, so for a
// named one they keep their old values and must not be read as the paper's sides.
void takePageLayout(PrinterSettings& settings, const QPageLayout& layout)
{
    settings.paperSize = short(paperCodeOf(layout.pageSize()));
    if (settings.paperSize == 256) {
        const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
        settings.width = long(std::lround(mm.width() * 10));
        settings.height = long(std::lround(mm.height() * 10));
    }
    settings.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
}

std::optional<PrinterSettings> readProgramPrinterSettings()
{
    const QString name = programPrinterName();
    const auto& kept = programSettingsState();
    // Kept settings count only for the printer they were stored with. After a switch to another
    // printer the driver's settings answer, and switching back brings the kept ones into force
    // again unless they were replaced meanwhile.
    if (kept && kept->first == name)
        return kept->second;
    return driverSettings(name);
}

PrinterSettings programPrinterSettings()
{
    return readProgramPrinterSettings().value_or(PrinterSettings{});
}

void setProgramPrinterSettings(const PrinterSettings& settings)
{
    programSettingsState() = std::make_pair(programPrinterName(), settings);
}

// Returns 0 for an acceptable side and kInvalidPropertyValue otherwise. Under an override, or for
// a printer that is not found, only the fixed range is checked.
long userPaperSideError(const QString& deviceName, long tenthsMm, bool width)
{
    if (tenthsMm < 1 || tenthsMm > 32767)
        return kInvalidPropertyValue;
    if (overrideState())
        return 0;
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    if (info.isNull())
        return 0;
    const QSizeF least = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
    const QSizeF most = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
    const double mm = tenthsMm / 10.0;
    // A printer that reports no limits takes what the device mode carries;
    // half a millimetre of slack for the rounding to tenths.
    const double low = width ? least.width() : least.height();
    const double high = width ? most.width() : most.height();
    // With a least side of 100 mm, 995 tenths still pass and 994 are refused.
    if (low > 0 && mm < low - 0.5)
        return kInvalidPropertyValue;
    if (high > 0 && mm > high + 0.5)
        return kInvalidPropertyValue;
    return 0;
}

namespace {
void aimAt(QPrinter& printer, const QString& name)
{
    const auto& o = overrideState();
    // An override's output file takes precedence over the printer name, which is then ignored: the
    // output becomes a PDF.
    if (o && !o->outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(o->outputFile);
        return;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        printerError("The printer cannot be found");
    printer.setPrinterName(name);
}

} // namespace

void aimAtCurrentPrinter(QPrinter& printer)
{
    aimAt(printer, currentPrinterName());
}

void aimAtProgramPrinter(QPrinter& printer)
{
    aimAt(printer, programPrinterName());
    // Paper size and orientation are not applied here, since PrintJob::start sets its own page
    // layout afterwards. Settings the printer has no capability for are left as QPrinter has them.
    const PrinterSettings s = programPrinterSettings();
    const PrinterCapabilities c = printerCapabilities(programPrinterName());
    // A count of zero or less prints one copy.
    if (c.copies)
        printer.setCopyCount(std::max<short>(1, s.copies));
    if (c.collate)
        printer.setCollateCopies(s.collate != 0);
    if (c.color)
        printer.setColorMode(s.colorMode == 1 ? QPrinter::GrayScale : QPrinter::Color);
    if (c.duplex)
        printer.setDuplex(s.duplex == 2 ? QPrinter::DuplexLongSide
                          : s.duplex == 3 ? QPrinter::DuplexShortSide
                                          : QPrinter::DuplexNone);
}

} // namespace gdi
