/*
 * Runs the print dialog over a PrintDlgState that the caller's values are copied into and read
 * back from. Handlers change the state, and msDispPrinter redraws the controls from it and from
 * the program's printer; the state's busy flag keeps handlers quiet while code fills the controls.
 * The printer_exchange functions carry settings between the printer driver, the program's printer
 * and the state. Of these, mfSetPrinterDeviceByPrinterObject also reads the printer's
 * capabilities, so it has to run before msDispPrinter decides which controls to show.
 */
#include "widget/frmPrintDlg.h"

#include "control/mod_SelCommand.h"
#include "forms/ModalRunner.h"
#include "forms/MsgBox.h"
#include "forms/Twips.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Variant.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace cadcontrol {

namespace {

constexpr int kOkOnly = 0;
constexpr int kExclamation = 48;

// Records the place reached as the error source, so an error raised later can be tied to the last
// step passed. Labels ending in -b and -e mark the start and end of a routine.
void step(const std::string& label)
{
    mod_SelCommand::gsSetErrorSource("frmPrintDlg", label);
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A number as the platform's number-to-text conversion writes it: a blank
// before a number of 0 or more.
std::string numberText(long n) { return vb::Str(vb::Variant(static_cast<double>(n))); }

short readInteger(const QString& text)
{
    // The value is held to the range of short before the conversion, which has no room for more:
    // 40000 gives 32767 and -40000 gives -32768.
    const double v = vb::Val(text.toStdString());
    if (v > 32767)
        return 32767;
    if (v < -32768)
        return -32768;
    return vb::CInt(vb::Variant(v));
}

// Collated and uncollated copies, drawn as stacks of numbered sheets.
QPixmap copiesPicture(bool collated, bool several)
{
    QPixmap pm(128, 52);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // A single copy is one stack 1 2 3, collated or not. Several copies give two full sets when
    // collated, and three pairs of equal pages when not.
    const std::vector<std::vector<int>> stacks =
        !several ? std::vector<std::vector<int>>{{1, 2, 3}}
        : collated ? std::vector<std::vector<int>>{{1, 2, 3}, {1, 2, 3}}
                   : std::vector<std::vector<int>>{{1, 1}, {2, 2}, {3, 3}};
    int x = 4;
    for (const auto& stack : stacks) {
        // Sheets in a stack overlap by a step of 6 pixels right and down. Three sheets bring dx to
        // 18, so the next stack starts 48 further on; three pairs start at 4, 46 and 88 and end at
        // 116, inside the 128 wide picture.
        int dx = 0;
        for (int page : stack) {
            const QRect sheet(x + dx, 4 + dx, 22, 30);
            p.fillRect(sheet, Qt::white);
            p.setPen(Qt::black);
            p.drawRect(sheet);
            p.drawText(sheet, Qt::AlignCenter, QString::number(page));
            dx += 6;
        }
        x += dx + 30;
    }
    return pm;
}

} // namespace

// ---- printer routines ----

namespace printer_exchange {

bool mfCheckPrinterProperty(const QString& deviceName)
{
    step("mfCheckPrinterProperty -b");
    // A printer counts as usable when its driver settings can be read.
    const bool usable = gdi::driverSettings(deviceName).has_value();
    step("mfCheckPrinterProperty -e");
    return usable;
}

gdi::PrinterSettings mfGetPrinterInfo()
{
    gdi::PrinterSettings info = gdi::programPrinterSettings();
    // The starting settings are uncollated whatever the program's printer says, and Form_Load
    // applies them as they are.
    info.collate = 0;
    return info;
}

long mfSetPrinterDeviceByPrinterObject(PrintDlgState& state, int mode)
{
    // Applies settings to the driver of the program's printer and then to the program's printer
    // itself. Mode 0 applies the settings the dialog started with. Mode 1 takes the driver's own
    // settings but keeps the starting paper and orientation. Mode 2 does as mode 1 and adds the
    // state's copies and collation. It answers -1, with the state and both printers unchanged,
    // when the printer's name or settings cannot be read, and 0 otherwise.
    step("mfSetPrinterDeviceByPrinterObject -b");
    QString name;
    try {
        name = gdi::programPrinterName();
    } catch (const vb::Error&) {
        return -1;
    }
    step("mfSetPrinterDeviceByPrinterObject -1");
    std::optional<gdi::PrinterSettings> device = gdi::driverSettings(name);
    if (!device)
        return -1;
    step("mfSetPrinterDeviceByPrinterObject -2");
    const gdi::PrinterCapabilities caps = gdi::printerCapabilities(name);
    state.capabilities = caps;
    // These two are neutral where the printer lacks the feature, because dm below starts as a copy
    // of device and such fields are not overwritten later.
    if (!caps.copies)
        device->copies = 1;
    if (!caps.collate)
        device->collate = 0;

    // The settings to apply: records built from the driver's settings carry
    // no user-defined paper size of their own.
    gdi::PrinterSettings apply;
    if (mode == 0) {
        step("mfSetPrinterDeviceByPrinterObject -11");
        apply = state.startingPrinter;
    } else {
        step(mode == 1 ? "mfSetPrinterDeviceByPrinterObject -12" : "mfSetPrinterDeviceByPrinterObject -13");
        apply = *device;
        // A change of printer thus does not change the paper or its direction.
        apply.paperSize = state.startingPrinter.paperSize;
        apply.orientation = state.startingPrinter.orientation;
        // A user-defined paper is kept with its own size: without it the
        // printer would be handed a paper of no width and length.
        apply.width = apply.paperSize == 256 ? state.startingPrinter.width : 0;
        apply.height = apply.paperSize == 256 ? state.startingPrinter.height : 0;
        if (mode == 2) {
            apply.copies = state.copies;
            apply.collate = state.collate;
        }
    }

    step("mfSetPrinterDeviceByPrinterObject -101");
    // Starts from the driver's settings and replaces only what the printer says it supports; the
    // rest stays as the driver had it.
    gdi::PrinterSettings dm = *device;
    // Code 256 is the user-defined paper. For other papers the width and length are written as 0,
    // so a size left from an earlier user-defined paper does not linger beside the new code.
    const bool userSize = apply.paperSize == 256;
    if (caps.paperSize)
        dm.paperSize = apply.paperSize;
    if (caps.paperWidth)
        dm.width = userSize ? apply.width : 0;
    if (caps.paperLength)
        dm.height = userSize ? apply.height : 0;
    if (caps.paperBin)
        dm.paperBin = apply.paperBin;
    if (caps.printQuality)
        dm.printQuality = apply.printQuality;
    if (caps.color)
        dm.colorMode = apply.colorMode;
    if (caps.duplex)
        dm.duplex = apply.duplex;
    if (caps.orientation)
        dm.orientation = apply.orientation;
    if (caps.scale)
        dm.zoom = apply.zoom;
    if (caps.copies)
        dm.copies = apply.copies;
    if (caps.collate)
        dm.collate = apply.collate;

    step("mfSetPrinterDeviceByPrinterObject -102");
    gdi::setDriverSettings(name, dm); // a refused write leaves the printer's own as they were

    step("mfSetPrinterDeviceByPrinterObject -103");
    // The program's printer is read, changed and written back whole, so a field the printer does
    // not support keeps its present value.
    gdi::PrinterSettings object = gdi::programPrinterSettings();
    if (caps.paperSize) {
        object.paperSize = dm.paperSize;
        if (dm.paperSize == 256) {
            // Each side on its own: a side the printer object refuses stays
            // as it was, and the user is told; the other settings still go.
            const auto side = [&](long value, long& kept, bool width) {
                if (const long err = gdi::userPaperSideError(name, value, width)) {
                    forms::MsgBox("指定された用紙サイズが不正です" + vb::Str(vb::Variant(err)), forms::vbOKOnly,
                                  "プリンタの設定");
                    return;
                }
                kept = value;
            };
            side(dm.width, object.width, true);
            side(dm.height, object.height, false);
        }
    }
    if (caps.paperBin)
        object.paperBin = dm.paperBin;
    if (caps.printQuality)
        object.printQuality = dm.printQuality;
    if (caps.color)
        object.colorMode = dm.colorMode;
    if (caps.duplex)
        object.duplex = dm.duplex;
    if (caps.orientation)
        object.orientation = dm.orientation;
    if (caps.scale)
        object.zoom = dm.zoom;
    // This needs no capability test: dm.copies is already 1 for a printer that makes no copies
    // itself.
    object.copies = dm.copies;
    // Collation reaches the print job through the program's printer object.
    object.collate = dm.collate;
    step("mfSetPrinterDeviceByPrinterObject -201");
    gdi::setProgramPrinterSettings(object);

    step("mfSetPrinterDeviceByPrinterObject -202");
    // The state takes back what was applied. In modes 0 and 1 this replaces the copies and
    // collation it held before, so a caller that still needs them must save them first.
    state.copies = dm.copies;
    state.collate = dm.collate;
    step("mfSetPrinterDeviceByPrinterObject -e");
    return 0;
}

void msResetCopiesAndCollate(PrintDlgState& state)
{
    // The printer is set to one uncollated copy while the state keeps the user's choice. The call
    // writes its 1 and 0 back into the state, so the saved values are put back after it. With 5
    // collated copies chosen, the printer ends with 1 and the state still says 5.
    const short copies = state.copies, collate = state.collate;
    state.copies = 1;
    state.collate = 0;
    mfSetPrinterDeviceByPrinterObject(state, 2);
    state.copies = copies;
    state.collate = collate;
}

void msSetDefaultPrinter(const QString& deviceName)
{
    // A refusal ends in a message and not in an error, so prepare still goes on to apply the
    // settings.
    try {
        gdi::setCurrentPrinter(deviceName);
    } catch (const vb::Error&) {
        forms::MsgBox("印刷設定内容の取得・保存に失敗しました。。\n選択した『" + deviceName.toStdString() +
                          "』での印刷は出来ません。",
                      kExclamation, "印刷設定");
    }
}

// The printer's own settings: its paper and orientation, kept as the
// printer's own for this run.
void msShowPrinterProperty(QWidget* owner, const QString& deviceName)
{
    // Read once and changed in place, so that fields other than the page layout go back to the
    // driver as they were.
    std::optional<gdi::PrinterSettings> own = gdi::driverSettings(deviceName);
    if (!own) {
        forms::MsgBox("印刷設定画面が表示できません。\n"
                      "プリンタが接続されているか、またプリンタドライバが最新か確認して下さい。",
                      kExclamation, "印刷設定");
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat); // no job is started: only the page is asked for
    printer.setPageLayout(gdi::pageLayoutOf(*own));
    QPageSetupDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("dlgPrinterProperty"));
    dialog.setWindowTitle(deviceName + QStringLiteral(" のプロパティ"));
    forms::runModal(dialog);
    // A cancelled dialog leaves before the driver is written.
    if (dialog.result() != QDialog::Accepted)
        return;
    gdi::takePageLayout(*own, printer.pageLayout());
    gdi::setDriverSettings(deviceName, *own);
}

std::string mfGetPaperSizeName(long code)
{
    // The order of this table is its key: paper code n is entry n - 1, so code 9 finds names[8],
    // the A4 line. Inserting or removing a line would shift the names of the codes after it.
    static const char* const names[] = {
        "レター、8 1/2 x 11 インチ",
        "+A611 レター スモール、8 1/2 x 11 インチ",
        "タブロイド、11 x 17 インチ",
        "レジャー、17 x 11 インチ",
        "リーガル、8 1/2 x 14 インチ",
        "ステートメント、5 1/2 x 8 1/2 インチ",
        "エグゼクティブ、7 1/2 x 10 1/2 インチ",
        "A3、297 x 420 mm",
        "A4、210 x 297 mm",
        "  A4 Small、210 x 297 mm",
        "A5、148 x 210 mm",
        "B4、250 x 354 mm",
        "B5、182 x 257 mm",
        "フォリオ、8 1/2 x 13 インチ",
        "クォート、215 x 275 mm",
        "10 x 14 インチ",
        "11 x 17 インチ",
        "ノート、8 1/2 x 11 インチ",
        "封筒 #9、3 7/8 x 8 7/8 インチ",
        "封筒 #10、4 1/8 x 9 1/2 インチ",
        "封筒 #11、4 1/2 x 10 3/8 インチ",
        "封筒 #12、4 1/2 x 11 インチ",
        "封筒 #14、5 x 11 1/2 インチ",
        "C サイズ シート",
        "D サイズ シート",
        "E サイズ シート",
        "封筒 DL、110 x 220 mm",
        "封筒 C5、162 x 229 mm",
        "封筒 C3、324 x 458 mm",
        "封筒 C4、229 x 324 mm",
        "封筒 C6、114 x 162 mm",
        "封筒 C65、114 x 229 mm",
        "封筒 B4、250 x 353 mm",
        "封筒 B5、176 x 250 mm",
        "封筒 B6、176 x 125 mm",
        "封筒、110 x 230 mm",
        "封筒 Monarch、3 7/8 x 7 1/2 インチ",
        "封筒、3 5/8 x 6 1/2 インチ",
        "US スタンダード ファンフォールド、14 7/8 x 11 インチ",
        "ドイツ スタンダード ファンフォールド、8 1/2 x 12 インチ",
        "ドイツ リーガル ファンフォールド、8 1/2 x 13 インチ",
    };
    // The upper bound must match the 41 entries of the table.
    if (code >= 1 && code <= 41)
        return names[code - 1];
    if (code == 256)
        return "ユーザー定義のサイズ";
    // Any other code is shown as a number, with the blank that numberText puts before it: code 50
    // reads "不明: 50".
    return "不明:" + numberText(code);
}

std::string mfGetOrientationName(long code)
{
    // Orientation code 1 is upright and 2 is sideways; other codes are shown as unknown with their
    // number.
    if (code == 1)
        return "縦置き";
    if (code == 2)
        return "横置き";
    return "不明:" + numberText(code);
}

std::string mfGetColorModeName(long code)
{
    // Colour code 1 is monochrome and 2 is colour; the fallback is the same as for the
    // orientation.
    if (code == 1)
        return "モノクロ";
    if (code == 2)
        return "カラー";
    return "不明:" + numberText(code);
}

} // namespace printer_exchange

using namespace printer_exchange;

// ---- the form ----

frmPrintDlg::frmPrintDlg(PrintDlgState& state, QWidget* parent) : QDialog(parent), m_s(state)
{
    // The form works directly on the caller's state and keeps a reference to it, so the state has
    // to outlive the form. The controls are made first, then connected, and Form_Load fills them
    // last.
    setObjectName(QStringLiteral("frmPrintDlg"));
    setWindowTitle(QStringLiteral("印刷"));
    setFixedSize(433, 318);

    const QFont gothic(QStringLiteral("ＭＳ ゴシック"), 9);
    auto label = [](QWidget* parent, const QString& name, const QString& text, QRect r) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(name);
        l->setGeometry(r);
        return l;
    };

    m_frmPrinter = new QGroupBox(QStringLiteral("ﾌﾟﾘﾝﾀｰ"), this);
    m_frmPrinter->setObjectName(QStringLiteral("frmPrinter"));
    m_frmPrinter->setGeometry(8, 6, 417, 132);
    const char* const items[] = {"ﾌﾟﾘﾝﾀ名(N)", "種　　類 ：", "紙サイズ：", "方向：", "カ ラ ー ："};
    const QRect itemRects[] = {{10, 22, 80, 20}, {10, 50, 80, 18}, {10, 68, 80, 18}, {10, 86, 44, 18}, {190, 86, 70, 18}};
    for (int i = 0; i < 5; ++i)
        m_lblItem[i] = label(m_frmPrinter, QStringLiteral("lblItem_%1").arg(i), QString::fromUtf8(items[i]), itemRects[i]);
    m_cmbPrinter = new QComboBox(m_frmPrinter);
    m_cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
    m_cmbPrinter->setGeometry(92, 20, 222, 22);
    m_vScrPrinter = new QScrollBar(Qt::Vertical, m_frmPrinter);
    m_vScrPrinter->setObjectName(QStringLiteral("vScrPrinter"));
    m_vScrPrinter->setGeometry(314, 20, 16, 22);
    m_cmdProperty = new QPushButton(QStringLiteral("設定(P)"), m_frmPrinter);
    m_cmdProperty->setObjectName(QStringLiteral("cmdProperty"));
    m_cmdProperty->setGeometry(338, 19, 70, 24);
    // The first rectangle is empty because the information labels count from 1, which keeps the
    // index equal to the number in the object name.
    const QRect infoRects[] = {{}, {92, 50, 316, 18}, {92, 68, 316, 18}, {56, 86, 120, 18}, {262, 86, 146, 18}};
    for (int i = 1; i <= 4; ++i) {
        m_lblInfo[i] = label(m_frmPrinter, QStringLiteral("LblInfo_%1").arg(i), {}, infoRects[i]);
        m_lblInfo[i]->setFont(gothic);
    }
    m_chkDefaultPrinter = new QCheckBox(QStringLiteral("通常に使用するプリンタにする(D)"), m_frmPrinter);
    m_chkDefaultPrinter->setObjectName(QStringLiteral("chkDefaultPrinter"));
    m_chkDefaultPrinter->setGeometry(10, 108, 250, 20);
    m_chkFileOut = new QCheckBox(QStringLiteral("ファイルへ出力(L)"), m_frmPrinter);
    m_chkFileOut->setObjectName(QStringLiteral("chkFileOut"));
    m_chkFileOut->setGeometry(270, 108, 140, 20);

    m_frmPage = new QGroupBox(QStringLiteral("印刷範囲"), this);
    m_frmPage->setObjectName(QStringLiteral("frmPage"));
    // msDispPrinter returns to this same width when the copies group is shown beside it, so the
    // two must be changed together.
    m_frmPage->setGeometry(8, 144, forms::twipsToPixels(3975), 130);
    const char* const ranges[] = {"すべて(A)", "現在のページ(U)", "ページ指定(G)", "選択した部分(S)"};
    const int rangeY[] = {18, 38, 58, 104};
    for (int i = 0; i < 4; ++i) {
        m_optPageRange[i] = new QRadioButton(QString::fromUtf8(ranges[i]), m_frmPage);
        m_optPageRange[i]->setObjectName(QStringLiteral("optPageRange_%1").arg(i));
        m_optPageRange[i]->setGeometry(10, rangeY[i], 120, 20);
    }
    m_txtFromPage = new QLineEdit(m_frmPage);
    m_txtFromPage->setObjectName(QStringLiteral("txtFromPage"));
    m_txtFromPage->setGeometry(130, 58, 40, 20);
    m_txtFromCaption = label(m_frmPage, QStringLiteral("Label2_0"), QStringLiteral("ﾍﾟｰｼﾞから(F)"), {174, 60, 84, 18});
    m_txtToPage = new QLineEdit(m_frmPage);
    m_txtToPage->setObjectName(QStringLiteral("txtToPage"));
    m_txtToPage->setGeometry(130, 82, 40, 20);
    m_txtToCaption = label(m_frmPage, QStringLiteral("Label2_1"), QStringLiteral("ﾍﾟｰｼﾞまで(Ｔ)"), {174, 84, 84, 18});

    m_frmPages = new QGroupBox(QStringLiteral("印刷部数"), this);
    m_frmPages->setObjectName(QStringLiteral("frmPages"));
    m_frmPages->setGeometry(281, 144, 144, 130);
    m_lblCopies = label(m_frmPages, QStringLiteral("Label1"), QStringLiteral("部数(C)："), {8, 20, 58, 20});
    m_txtCopies = new QLineEdit(QStringLiteral("1"), m_frmPages);
    m_txtCopies->setObjectName(QStringLiteral("txtCopies"));
    m_txtCopies->setGeometry(66, 18, 52, 22);
    // Up raises the copies, as an up-down control does.
    m_upDownCopies = new QScrollBar(Qt::Vertical, m_frmPages);
    m_upDownCopies->setObjectName(QStringLiteral("UpDownCopies"));
    m_upDownCopies->setGeometry(118, 18, 16, 22);
    // The maximum also limits a typed number, as copiesDone reads it from here.
    m_upDownCopies->setRange(1, 10000);
    m_upDownCopies->setInvertedControls(true);
    m_upDownCopies->setInvertedAppearance(true);
    m_chkCollate = new QCheckBox(QStringLiteral("部単位で印刷(O)"), m_frmPages);
    m_chkCollate->setObjectName(QStringLiteral("chkCollate"));
    m_chkCollate->setGeometry(8, 46, 130, 20);
    // The four pictures lie on one spot and msDispPrinter shows one of them at a time: 0 is
    // several copies collated, 1 several uncollated, 2 and 3 a single copy with the box ticked or
    // not.
    for (int i = 0; i < 4; ++i) {
        m_picColet[i] = new QLabel(m_frmPages);
        m_picColet[i]->setObjectName(QStringLiteral("PicColet_%1").arg(i));
        m_picColet[i]->setGeometry(8, 70, 128, 52);
        m_picColet[i]->setPixmap(copiesPicture(i % 2 == 0, i < 2));
    }

    m_cmdOK = new QPushButton(QStringLiteral("印刷"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(252, 284, 82, 26);
    m_cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(342, 284, 82, 26);

    connect(m_cmbPrinter, &QComboBox::activated, this, [this](int index) {
        if (!m_s.busy)
            choosePrinter(index);
    });
    // The scroll bar's value is the index in the printer list. The list is moved along under busy,
    // and the printer is then chosen once, here.
    connect(m_vScrPrinter, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_s.busy)
            return;
        m_s.busy = true;
        m_cmbPrinter->setCurrentIndex(value);
        m_s.busy = false;
        choosePrinter(value);
    });
    connect(m_cmdProperty, &QPushButton::clicked, this, [this] { cmdProperty_Click(); });
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(m_chkFileOut, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_s.busy)
            m_s.fileOutput = on;
    });
    for (int i = 0; i < 4; ++i)
        connect(m_optPageRange[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A radio button also reports being switched off; only the one switched on names the
            // new range. The redraw then opens or locks the page boxes.
            if (on && !m_s.busy) {
                m_s.rangeChoice = short(i);
                msDispPrinter();
            }
        });
    connect(m_txtFromPage, &QLineEdit::editingFinished, this, [this] { pageBoxDone(true); });
    connect(m_txtToPage, &QLineEdit::editingFinished, this, [this] { pageBoxDone(false); });
    connect(m_txtCopies, &QLineEdit::editingFinished, this, [this] { copiesDone(); });
    connect(m_upDownCopies, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_s.busy)
            return;
        m_s.copies = short(value);
        msDispPrinter();
    });
    connect(m_chkCollate, &QCheckBox::toggled, this, [this](bool on) {
        if (m_s.busy)
            return;
        m_s.collate = on ? 1 : 0;
        msDispPrinter();
    });

    // Comes after the connections, so the signals it causes do reach the handlers, and busy makes
    // them do nothing.
    Form_Load();
}

// Fills the form from the state and the printer. The starting settings are read before mode 0
// applies them, the capabilities come from that call, the flags then settle the range choice, and
// the display uses all of these.
void frmPrintDlg::Form_Load()
{
    step("Form_Load -b");
    m_s.busy = true;
    // The page range handed in becomes the outer limit that typed pages are held to for as long as
    // the form is open.
    m_s.lowestPage = m_s.fromPage;
    m_s.highestPage = m_s.toPage;
    step("Form_Load -1");
    m_s.startingPrinter = mfGetPrinterInfo();
    step("Form_Load -2");
    const int count = msCreatePrinterComboList();
    step("Form_Load -3");
    // Without a usable printer there is nothing to set or print, so only leaving the form remains.
    if (count == 0) {
        m_cmdProperty->setEnabled(false);
        m_cmdOK->setEnabled(false);
    } else {
        mfSetPrinterDeviceByPrinterObject(m_s, 0);
    }
    step("Form_Load -4");
    m_vScrPrinter->setValue(count);
    m_vScrPrinter->setRange(0, std::max(0, count - 1));
    step("Form_Load -5");
    msSetFlags();
    msDispPrinter();
    m_s.busy = false;
    // The form sees every key first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The filters go on after the controls are filled; a control added to the form later than this
    // would not have its keys seen here.
    installEventFilter(this);
    step("Form_Load -e");
}

// Lists the printers whose settings can be read, selects the program's present one and answers how
// many were listed.
int frmPrintDlg::msCreatePrinterComboList()
{
    step("msCreatePrinterComboList -b");
    QString starting;
    try {
        starting = gdi::programPrinterName();
    } catch (const vb::Error&) {
    }
    m_cmbPrinter->clear();
    for (const QString& name : gdi::printerNames()) {
        step("msCreatePrinterComboList -1 " + name.toStdString());
        // A printer left out here cannot be chosen, and if it is the program's own, no entry is
        // matched to it.
        if (!mfCheckPrinterProperty(name))
            continue;
        step("msCreatePrinterComboList -2 " + name.toStdString());
        m_cmbPrinter->addItem(name);
        if (name == starting) {
            m_cmbPrinter->setCurrentIndex(m_cmbPrinter->count() - 1);
            m_s.printerName = name;
        }
    }
    step("msCreatePrinterComboList -e");
    return m_cmbPrinter->count();
}

void frmPrintDlg::msSetFlags()
{
    step("msSetFlags -b");
    const long f = m_s.flags;
    m_chkFileOut->setChecked((f & PD_PRINTTOFILE) != 0);
    m_s.fileOutput = (f & PD_PRINTTOFILE) != 0;
    m_chkFileOut->setEnabled(!(f & PD_DISABLEPRINTTOFILE));
    m_chkFileOut->setVisible(!(f & PD_HIDEPRINTTOFILE));
    // When both flags are set the page range wins, because it is tested second.
    if (f & PD_SELECTION)
        m_s.rangeChoice = 3;
    if (f & PD_PAGENUMS)
        m_s.rangeChoice = 2;
    m_optPageRange[3]->setEnabled(!(f & PD_NOSELECTION));
    m_optPageRange[2]->setEnabled(!(f & PD_NOPAGENUMS));
    m_optPageRange[1]->setEnabled(!(f & PD_NOCURRENTPAGE));
    // With one page only, as from 1 to 1, "current page" and "page range" would offer nothing
    // beyond "all", so both are switched off.
    if (m_s.lowestPage == m_s.highestPage) {
        for (int i : {1, 2}) {
            m_optPageRange[i]->setChecked(false);
            m_optPageRange[i]->setEnabled(false);
        }
    }
    if (m_s.rangeChoice == 0)
        m_optPageRange[0]->setChecked(true);
    // Used as a setup dialog, the form differs just in its title and in the text of the OK button.
    if (f & PD_PRINTSETUP) {
        setWindowTitle(QStringLiteral("プリンタの設定"));
        m_cmdOK->setText(QStringLiteral("OK"));
    }
    step("msSetFlags -e");
}

void frmPrintDlg::msDispPrinter()
{
    step("msDispPrinter -b");
    // The old value is put back at the end, not false, because Form_Load calls this while it is
    // still busy itself. Without busy, setting the copies scroll bar or a check box below would
    // call handlers that redraw again.
    const bool wasBusy = m_s.busy;
    m_s.busy = true;
    const long f = m_s.flags;
    // The copies are shown when the caller leaves them to the printer and the printer can make
    // them, or when the PD_CURRENTPAGE_COPIES flag asks for them whatever the printer can do.
    // Collation follows the same rule with its own flags.
    m_s.showCopies = ((f & PD_USEDEVMODECOPIES) && m_s.capabilities.copies) || (f & PD_CURRENTPAGE_COPIES);
    m_s.showCollate = ((f & PD_COLLATE) && m_s.capabilities.collate) || (f & PD_CURRENTPAGE_COLLATE);

    // Paper, orientation and colour are read from the program's printer and not from the state, so
    // a change has to be applied there before it is displayed.
    const gdi::PrinterSettings now = gdi::programPrinterSettings();
    QString device;
    try {
        device = gdi::programPrinterName();
    } catch (const vb::Error&) {
    }
    m_lblInfo[1]->setText(device);
    m_lblInfo[2]->setText(qs(mfGetPaperSizeName(now.paperSize)));
    m_lblInfo[3]->setText(qs(mfGetOrientationName(now.orientation)));
    m_lblInfo[4]->setText(qs(mfGetColorModeName(now.colorMode)));
    m_txtCopies->setText(qs(numberText(m_s.copies)));
    // The scroll bar is held to its range even when the copies in the state lie outside it; the
    // text box shows the state's number.
    m_upDownCopies->setValue(std::clamp<int>(m_s.copies, 1, 10000));

    if (m_s.rangeChoice >= 0 && m_s.rangeChoice < 4)
        m_optPageRange[m_s.rangeChoice]->setChecked(true);
    // Only range choice 2 opens the two page boxes; for the others they are grey but still show
    // the pages.
    const bool pages = m_s.rangeChoice == 2;
    const QString face = pages ? QStringLiteral("white") : QStringLiteral("palette(button)");
    for (QLineEdit* box : {m_txtFromPage, m_txtToPage}) {
        box->setEnabled(pages);
        box->setReadOnly(!pages);
        box->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(face));
    }
    m_txtFromPage->setText(QString::number(m_s.fromPage));
    m_txtToPage->setText(QString::number(m_s.toPage));

    m_txtCopies->setVisible(m_s.showCopies);
    m_upDownCopies->setVisible(m_s.showCopies);
    m_lblCopies->setVisible(m_s.showCopies);
    for (QLabel* pic : m_picColet)
        pic->setVisible(false);
    if (m_s.showCollate) {
        m_chkCollate->setVisible(true);
        m_chkCollate->setChecked(m_s.collate == 1);
        // Collating makes a difference from two copies on, so a single copy locks the box but
        // leaves its tick.
        m_chkCollate->setEnabled(m_s.copies >= 2);
        const bool ticked = m_chkCollate->isChecked();
        // With 3 copies and no tick this picks picture 1, the three pairs; with 1 copy and a tick
        // it picks picture 2, the single stack.
        m_picColet[m_s.copies >= 2 ? (ticked ? 0 : 1) : (ticked ? 2 : 3)]->setVisible(true);
    } else {
        m_chkCollate->setVisible(false);
    }
    // With neither copies nor collation to show, the group goes and the page range group takes the
    // full width of the printer group.
    if (m_s.showCopies || m_s.showCollate) {
        m_frmPages->setVisible(true);
        m_frmPage->resize(forms::twipsToPixels(3975), m_frmPage->height());
    } else {
        m_frmPages->setVisible(false);
        m_frmPage->resize(m_frmPrinter->width(), m_frmPage->height());
    }
    m_s.busy = wasBusy;
    step("msDispPrinter -e");
}

// Makes the printer at this index the program's printer and redraws. An index outside the list,
// such as the -1 of an empty one, changes nothing.
void frmPrintDlg::choosePrinter(int index)
{
    if (index < 0 || index >= m_cmbPrinter->count())
        return;
    m_s.printerName = m_cmbPrinter->itemText(index);
    // Must run before the switch below: the reset acts on the program's printer, which is still
    // the one being left.
    if (m_s.flags & (PD_CURRENTPAGE_COPIES | PD_CURRENTPAGE_COLLATE))
        msResetCopiesAndCollate(m_s);
    // The list was filled when the form opened, so the name is looked up again; if the printer is
    // gone the program keeps its former one.
    if (gdi::printerNames().contains(m_s.printerName))
        gdi::setProgramPrinter(m_s.printerName);
    mfSetPrinterDeviceByPrinterObject(m_s, 1);
    msDispPrinter();
}

// Takes over a typed page number and keeps lowest <= from <= to <= highest.
void frmPrintDlg::pageBoxDone(bool from)
{
    if (m_s.busy)
        return;
    if (from) {
        short v = readInteger(m_txtFromPage->text());
        // With pages 1 to 10 allowed and "to" at 5, typing 8 gives 5 and typing 0 gives 1.
        v = std::min(v, m_s.toPage);
        v = std::min(v, m_s.highestPage);
        v = std::max(v, m_s.lowestPage);
        m_s.fromPage = v;
    } else {
        short v = readInteger(m_txtToPage->text());
        // With "from" at 3 and the highest page 10, typing 2 gives 3 and typing 99 gives 10.
        v = std::max(v, m_s.fromPage);
        v = std::max(v, m_s.lowestPage);
        v = std::min(v, m_s.highestPage);
        m_s.toPage = v;
    }
    m_s.busy = true;
    (from ? m_txtFromPage : m_txtToPage)->setText(QString::number(from ? m_s.fromPage : m_s.toPage));
    m_s.busy = false;
}

void frmPrintDlg::copiesDone()
{
    if (m_s.busy)
        return;
    double v = vb::Val(m_txtCopies->text().toStdString());
    // Held to 1 up to the scroll bar's maximum before the conversion, so the result fits a short:
    // 20000 gives 10000 and 0 gives 1.
    v = std::min<double>(v, m_upDownCopies->maximum());
    v = std::max(v, 1.0);
    m_s.copies = vb::CInt(vb::Variant(v));
    msDispPrinter();
}

// Writes the user's choices to the printer before it is used or shown. The default printer is
// changed here and not when its box is ticked, so ticking and then cancelling has no effect unless
// the properties were opened in between.
void frmPrintDlg::prepare()
{
    if (m_chkDefaultPrinter->isChecked()) {
        try {
            msSetDefaultPrinter(gdi::programPrinterName());
        } catch (const vb::Error&) {
        }
    }
    mfSetPrinterDeviceByPrinterObject(m_s, 2);
}

void frmPrintDlg::cmdProperty_Click()
{
    if (m_s.busy)
        return;
    // The copies and collation go to the driver first, because mode 1 below reads them back from
    // the driver into the state.
    prepare();
    msShowPrinterProperty(this, m_s.printerName);
    mfSetPrinterDeviceByPrinterObject(m_s, 1);
    msDispPrinter();
}

void frmPrintDlg::cmdOK_Click()
{
    // A value typed but not yet confirmed counts.
    for (QLineEdit* box : {m_txtFromPage, m_txtToPage, m_txtCopies})
        if (box->hasFocus())
            box == m_txtCopies ? copiesDone() : pageBoxDone(box == m_txtFromPage);
    // The order matters when the form handles current-page copies: finish then sets the printer
    // back to one copy after this has applied the chosen number.
    prepare();
    finish(false);
}

void frmPrintDlg::cmdCancel_Click()
{
    finish(true);
}

// Ends the form for both OK and Cancel, with the state already complete when the modal run
// returns.
void frmPrintDlg::finish(bool cancelled)
{
    m_s.cancelled = cancelled;
    // Set before accept or reject, so that a close event coming with them is not taken for a
    // Cancel.
    m_closing = true;
    // With these flags the printer is left at one uncollated copy, and the number the user chose
    // reaches the caller through the state alone.
    if (m_s.flags & (PD_CURRENTPAGE_COPIES | PD_CURRENTPAGE_COLLATE))
        msResetCopiesAndCollate(m_s);
    cancelled ? reject() : accept();
}

void frmPrintDlg::closeEvent(QCloseEvent* event)
{
    // The window's close box is a Cancel.
    if (!m_closing) {
        m_s.cancelled = true;
        m_closing = true;
        // The close box does not pass through finish, so the printer is put back here as well.
        if (m_s.flags & (PD_CURRENTPAGE_COPIES | PD_CURRENTPAGE_COLLATE))
            msResetCopiesAndCollate(m_s);
    }
    QDialog::closeEvent(event);
}

void frmPrintDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Ends the wait cursor that gfPrintDlg set while the form was being built.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool frmPrintDlg::keyAction(int key)
{
    // The helpers answer true even when the control is disabled or hidden: the letter is used up
    // and does not land in a text box.
    auto toggle = [](QCheckBox* box) {
        if (box->isEnabled() && !box->isHidden())
            box->toggle();
        return true;
    };
    auto choose = [](QRadioButton* option) {
        if (option->isEnabled())
            option->setChecked(true);
        return true;
    };
    auto focus = [](QWidget* w) {
        if (w->isEnabled() && !w->isHidden())
            w->setFocus();
        return true;
    };
    switch (key) {
    case Qt::Key_N: return focus(m_cmbPrinter);
    case Qt::Key_P: cmdProperty_Click(); return true;
    case Qt::Key_D: return toggle(m_chkDefaultPrinter);
    case Qt::Key_L: return toggle(m_chkFileOut);
    case Qt::Key_O: return toggle(m_chkCollate);
    case Qt::Key_A: return choose(m_optPageRange[0]);
    case Qt::Key_U: return choose(m_optPageRange[1]);
    case Qt::Key_G: return choose(m_optPageRange[2]);
    case Qt::Key_S: return choose(m_optPageRange[3]);
    case Qt::Key_F: return focus(m_txtFromPage);
    case Qt::Key_T: return focus(m_txtToPage);
    case Qt::Key_C: return focus(m_txtCopies);
    // Other letters go on to the control that has the focus.
    default: return false;
    }
}

bool frmPrintDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Everything but key presses passes straight through.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Enter applies a typed value at once, then moves to OK.
        if (watched == m_txtCopies)
            copiesDone();
        else if (watched == m_txtFromPage || watched == m_txtToPage)
            pageBoxDone(watched == m_txtFromPage);
        else if (watched == m_cmdOK)
            return QDialog::eventFilter(watched, event);
        m_cmdOK->setFocus();
        return true;
    }
    if (k == Qt::Key_Escape) {
        cmdCancel_Click();
        return true;
    }
    // The letters work alone or with Alt or Shift; with Ctrl they stay with the control, so Ctrl+C
    // in a text box still copies.
    if (k >= Qt::Key_A && k <= Qt::Key_Z && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return keyAction(k);
    return QDialog::eventFilter(watched, event);
}

long gfPrintDlg(PrintDlgState& state, long flags, short& fromPage, short& toPage, bool& currentPage, short& copies,
                bool& collate, bool& fileOutput, QWidget* parent)
{
    try {
        // Called only to see whether it fails: without a printer the user is told, the answer is 0
        // and the caller's values stay untouched.
        gdi::programPrinterName();
    } catch (const vb::Error&) {
        forms::MsgBox("プリンターが切断されています", kOkOnly, "");
        return 0;
    }
    step("gfPrintDlg -b");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The choice starts at "all" on each run, since the state may still hold an earlier one; the
    // flags can change it when the form loads.
    state.rangeChoice = 0;
    state.flags = flags;
    state.fromPage = fromPage;
    state.toPage = toPage;
    state.copies = copies;
    state.fileOutput = fileOutput;
    state.collate = collate ? 1 : 0;
    state.cancelled = false;
    {
        frmPrintDlg dialog(state, parent);
        forms::runModal(dialog);
        // Covers an end of the run that did not set the state's own mark.
        if (dialog.result() != QDialog::Accepted)
            state.cancelled = true;
    }
    // The values are handed back after a Cancel too, so the caller has to look at the answer
    // before using them.
    fromPage = state.fromPage;
    toPage = state.toPage;
    currentPage = state.rangeChoice == 1;
    copies = state.copies;
    collate = state.collate != 0;
    fileOutput = state.fileOutput;
    // The cursor is still set here if the form was never shown.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    step("gfPrintDlg -e");
    // The answer is -1 after a Cancel and otherwise the number of copies, so 3 copies give 3.
    return state.cancelled ? -1 : state.copies;
}

} // namespace cadcontrol
