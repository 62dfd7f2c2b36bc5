/*
 * Shows the program's printer with its paper and lets the user step through the installed
 * printers. The scroll position is an index into the list of printer names, which is read afresh
 * on each change and not kept. A move of the bar sets the program's printer and the default
 * printer, then rereads the labels. The constructor leaves the range at 0 to 0, so the bar can't
 * move until msFillPrinterList has run.
 */
#include "shell/PrinterPanel.h"

#include "report/ReportPrinter.h"
#include "report/TextLayout.h"
#include "shell/mod_FilePrint.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace shell {

PrinterPanel::PrinterPanel(const QString& paperCaption, std::function<std::string(long)> paperName,
                           QWidget* parent)
    : QGroupBox(QStringLiteral("プリンタ"), parent), m_paperName(std::move(paperName))
{
    setObjectName(QStringLiteral("lblPrinter"));
    const QString captions[4] = {QStringLiteral("プリンター名"), QString(), paperCaption, QString()};
    report::FontSpec face{QStringLiteral("ＭＳ ゴシック"), 9};
    QFont font(report::screenFamily(face.name));
    font.setPointSizeF(face.size);
    auto* grid = new QGridLayout(this);
    // Two labels to a row: 0 and 2 are captions on the left, 1 and 3 the values on the right that
    // refreshLabels fills in.
    for (int i = 0; i < 4; ++i) {
        m_info[i] = new QLabel(captions[i], this);
        m_info[i]->setObjectName(QStringLiteral("LblInfo_%1").arg(i));
        m_info[i]->setFont(font);
        grid->addWidget(m_info[i], i / 2, i % 2);
    }
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("vScrPrinter"));
    m_scroll->setRange(0, 0);
    grid->addWidget(m_scroll, 0, 2, 2, 1);
    m_settings = new QPushButton(QStringLiteral("設定"), this);
    m_settings->setObjectName(QStringLiteral("cmdPrintSetting"));
    // Enter in the dialog prints (its OK); it never opens the settings.
    m_settings->setAutoDefault(false);
    grid->addWidget(m_settings, 0, 3, 2, 1);

    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { vScrPrinter_Change(); });
    connect(m_settings, &QPushButton::clicked, this, [this] { cmdPrintSetting_Click(); });
}

void PrinterPanel::msFillPrinterList()
{
    m_scroll->setMinimum(0);
    const QStringList names = report::printerNames();
    QString current;
    try {
        current = report::programPrinterName();
    } catch (const std::exception&) {
    }
    // The maximum first, so that the position can be set; setting it to the
    // current printer's index runs the change handling as the scroll bar would.
    m_scroll->setMaximum(std::max<int>(0, int(names.size()) - 1));
    // A current printer that can't be read or isn't in the list leaves the bar where it stands.
    int position = m_scroll->value();
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == current)
            position = i;
    m_scroll->setValue(position);
    // Qt signals valueChanged only when the value really changes, so with the current printer at
    // index 0 of a new panel nothing else would fill the labels.
    refreshLabels();
}

void PrinterPanel::vScrPrinter_Change()
{
    const QStringList names = report::printerNames();
    const int pos = m_scroll->value();
    // With no printer installed the bar still stands at 0, which is already past the end of the
    // empty list.
    if (pos < 0 || pos >= names.size())
        return;
    // The first printer of that name becomes the program's printer.
    const QString name = names[names.indexOf(names[pos])];
    report::setProgramPrinter(name);
    mod_FilePrint::gsSetDefaultPrinter(name.toStdString());
    refreshLabels();
}

void PrinterPanel::cmdPrintSetting_Click()
{
    QString name;
    try {
        name = report::programPrinterName();
    } catch (const std::exception&) {
    }
    mod_FilePrint::gsShowPrinterSettings(window(), name.toStdString());
    refreshLabels();
}

// A printer name that can't be read stays empty, which blanks both values and skips the paper
// lookup.
void PrinterPanel::refreshLabels()
{
    QString name;
    try {
        name = report::programPrinterName();
    } catch (const std::exception&) {
    }
    m_info[1]->setText(name);
    m_info[3]->setText(name.isEmpty() || !m_paperName
                           ? QString()
                           : QString::fromStdString(m_paperName(report::paperCode(name))));
}

} // namespace shell
