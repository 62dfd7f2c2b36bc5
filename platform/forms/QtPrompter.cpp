#include "forms/QtPrompter.h"

#include "forms/MsgBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QGuiApplication>
#include <algorithm>
#include <QMessageBox>
#include <QPushButton>

namespace forms {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

QString titleOr(const std::string& title)
{
    return q(title.empty() ? applicationTitle() : title);
}

// Texts of the program keep Windows' CR LF; Qt labels break at LF.
QString displayText(const std::string& text)
{
    QString t = q(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// A message of more lines than a screen shows: its first lines, and the
// whole text in the box's details (which scroll), so that the buttons stay
// in view. A line longer than the box shows wraps while the message, so
// wrapped, still fits those lines; in a message that would not (texts named
// whole, one a line), such a line shows its start, "…" and the whole in the
// details, so that it takes one line.
constexpr int kShownLines = 20;
constexpr int kShownCharacters = 48;

// The lines the text takes wrapped at the box's line, counting a character
// outside the basic plane once.
int wrappedLines(const QStringList& lines)
{
    int n = 0;
    for (const QString& line : lines)
        n += std::max<int>(1, int((line.toUcs4().size() + kShownCharacters - 1) / kShownCharacters));
    return n;
}

// The line cut to what the box shows, counting a character outside the
// basic plane once.
QString shortLine(const QString& line)
{
    const QList<uint> chars = line.toUcs4();
    if (chars.size() <= kShownCharacters)
        return line;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), kShownCharacters - 1)
        + QStringLiteral("…");
}

QWidget* owner()
{
    return QApplication::activeWindow();
}

QColor fromVbColor(long c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
long toVbColor(const QColor& c)
{
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

// The box wraps its text at a width of its own choosing, which broke lines
// of the program's messages anywhere ("…ませ" / "ん。"). The text's own line
// breaks are kept: the label is as wide as its widest line, as far as the
// box may grow on the screen; only a line wider than that (a long path)
// still wraps.
void keepLinesWhole(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    // The box's own bound (its rule for screens of up to 1,024 pixels and
    // beyond), less its icon and margins.
    int bound = 1000;
    if (const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen()) {
        const int w = screen->availableGeometry().width();
        bound = w <= 1024 ? w : std::min(w - 480, 1000);
    }
    label->setMinimumWidth(std::min(widest + 2, bound - 120));
}

} // namespace

int QtPrompter::message(const MessageRequest& r)
{
    QMessageBox box(owner());
    box.setWindowTitle(titleOr(r.title));
    box.setTextFormat(Qt::PlainText);
    const QString text = displayText(r.text);
    QStringList lines = text.split(QLatin1Char('\n'));
    bool shortened = false;
    if (wrappedLines(lines) > kShownLines) {
        for (QString& line : lines) {
            const QString shown = shortLine(line.trimmed());
            if (shown != line.trimmed()) {
                line = shown;
                shortened = true;
            }
        }
    }
    if (lines.size() > kShownLines) {
        box.setText(lines.mid(0, kShownLines - 1).join(QLatin1Char('\n')) + QStringLiteral("\n…"));
        box.setDetailedText(text);
    } else if (shortened) {
        box.setText(lines.join(QLatin1Char('\n')));
        box.setDetailedText(text);
    } else {
        box.setText(text);
    }
    keepLinesWhole(box);
    switch (r.style & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    struct Btn
    {
        int code;
        const char* text;
        QMessageBox::ButtonRole role;
    };
    static const Btn all[] = {
        {vbOK, "OK", QMessageBox::AcceptRole},
        {vbCancel, "キャンセル", QMessageBox::RejectRole},
        {vbAbort, "中止(&A)", QMessageBox::RejectRole},
        {vbRetry, "再試行(&R)", QMessageBox::AcceptRole},
        {vbIgnore, "無視(&I)", QMessageBox::AcceptRole},
        {vbYes, "はい(&Y)", QMessageBox::YesRole},
        {vbNo, "いいえ(&N)", QMessageBox::NoRole},
        {vbTryAgain, "再実行(&T)", QMessageBox::AcceptRole},
        {vbContinue, "続行(&C)", QMessageBox::AcceptRole},
    };
    static const int sets[7][3] = {
        {vbOK, 0, 0},
        {vbOK, vbCancel, 0},
        {vbAbort, vbRetry, vbIgnore},
        {vbYes, vbNo, vbCancel},
        {vbYes, vbNo, 0},
        {vbRetry, vbCancel, 0},
        {vbCancel, vbTryAgain, vbContinue},
    };
    const int set = (r.style & 7) <= 6 ? (r.style & 7) : 0;
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (int code : sets[set]) {
        if (!code)
            continue;
        for (const Btn& b : all)
            if (b.code == code)
                buttons.emplace_back(box.addButton(QString::fromUtf8(b.text), b.role), code);
    }
    const int def = defaultButton(r.style);
    const int esc = cancelButton(r.style);
    for (auto& [button, code] : buttons) {
        if (code == def)
            box.setDefaultButton(button);
        if (code == esc)
            box.setEscapeButton(button);
    }
    box.exec();
    for (auto& [button, code] : buttons)
        if (box.clickedButton() == button)
            return code;
    return esc;
}

std::optional<std::string> QtPrompter::input(const InputRequest& r)
{
    if (r.show)
        return r.show();
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), titleOr(r.title), displayText(r.prompt),
                                               QLineEdit::Normal, q(r.defaultText), &ok);
    if (!ok)
        return std::nullopt;
    return text.toStdString();
}

QtFilter toQtFilter(const std::string& filter, int filterIndex)
{
    QtFilter out;
    const QStringList parts = q(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    out.filters = entries.join(QLatin1String(";;")).toStdString();
    if (filterIndex >= 1 && filterIndex <= entries.size())
        out.selected = entries[filterIndex - 1].toStdString();
    return out;
}

std::optional<std::string> QtPrompter::file(const FileRequest& r)
{
    const QtFilter f = toQtFilter(r.filter, r.filterIndex);
    QString selected = q(f.selected);
    QString start = q(r.initDir);
    if (!r.fileName.empty())
        start = start.isEmpty() ? q(r.fileName) : start + QLatin1Char('/') + q(r.fileName);
    QFileDialog::Options options;
    if (r.mode == FileRequest::Save && !(r.flags & 0x2))
        options |= QFileDialog::DontConfirmOverwrite;
    const QString path = r.mode == FileRequest::Open
                             ? QFileDialog::getOpenFileName(owner(), titleOr(r.title), start,
                                                            q(f.filters), &selected, options)
                             : QFileDialog::getSaveFileName(owner(), titleOr(r.title), start,
                                                            q(f.filters), &selected, options);
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtPrompter::folder(const FolderRequest& r)
{
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    if (!r.allowCreate)
        options |= QFileDialog::ReadOnly;
    const QString path =
        QFileDialog::getExistingDirectory(owner(), titleOr(r.title), q(r.startFolder), options);
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

std::optional<long> QtPrompter::color(const ColorRequest& r)
{
    const QColor c = QColorDialog::getColor(fromVbColor(r.color), owner(), titleOr(r.title));
    if (!c.isValid())
        return std::nullopt;
    return toVbColor(c);
}

std::optional<FontChoice> QtPrompter::font(const FontRequest& r)
{
    QFont initial(q(r.font.name));
    initial.setPointSizeF(r.font.size > 0 ? r.font.size : 9.0);
    initial.setBold(r.font.bold);
    initial.setItalic(r.font.italic);
    initial.setUnderline(r.font.underline);
    initial.setStrikeOut(r.font.strikethru);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, owner(), titleOr(r.title));
    if (!ok)
        return std::nullopt;
    FontChoice out = r.font;
    out.name = f.family().toStdString();
    out.size = f.pointSizeF();
    out.bold = f.bold();
    out.italic = f.italic();
    out.underline = f.underline();
    out.strikethru = f.strikeOut();
    return out;
}

std::optional<std::string> QtPrompter::popupMenu(const MenuRequest& request)
{
    return request.show ? request.show() : std::nullopt;
}

} // namespace forms
