/*
 * Finds the program for a file in a chain: Qt names the MIME type, xdg-mime names the default
 * desktop entry, Qt locates that entry, and its Exec line gives the executable. A step that finds
 * nothing ends the chain with an empty string. openDocument does not use the chain and hands the
 * path to xdg-open.
 */
#include "process/Shell.h"

#include "process/Child.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace process {

namespace {

// Runs a helper and returns its first output line; "" on any failure.
QString firstLine(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    // A timeout, a crash and a non-zero exit code all count as failure; the kill is for a helper
    // still running after five seconds.
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput())
        .section(QLatin1Char('\n'), 0, 0)
        .trimmed();
}

// Splits an Exec value into words by the desktop entry quoting rules.
QStringList execWords(const QString& exec)
{
    QStringList words;
    QString current;
    // `any` records that the word had quotes, so "" gives an empty word instead of none. The value
    // "/opt/my cad" %f, quoted like this, gives two words: /opt/my cad and %f.
    bool quoted = false, any = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // Within quotes a backslash keeps the next character as it is, so \" does not close
            // the quotes. Outside them it is an ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < exec.size())
                current += exec[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            quoted = any = true;
        } else if (c.isSpace()) {
            if (any || !current.isEmpty())
                words << current;
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    // The last word has no space after it to add it to the list.
    if (any || !current.isEmpty())
        words << current;
    return words;
}

} // namespace

std::string desktopEntryProgram(const std::string& desktopFile)
{
    QFile f(QString::fromStdString(desktopFile));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as desktop actions, may have Exec lines of their own, which must
            // not be taken for the main one.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry || !line.startsWith(QLatin1String("Exec=")))
            continue;
        QStringList words = execWords(line.mid(5));
        // "env VAR=x program" starts the program through env.
        if (!words.isEmpty() && words.first() == QLatin1String("env")) {
            words.removeFirst();
            while (!words.isEmpty() && words.first().contains(QLatin1Char('=')))
                words.removeFirst();
        }
        if (words.isEmpty())
            return {};
        const QString program = words.first();
        // A bare name is searched for on PATH, and findExecutable gives an empty string when it is
        // not there.
        if (QDir::isAbsolutePath(program))
            return QFile::exists(program) ? program.toStdString() : std::string{};
        return QStandardPaths::findExecutable(program).toStdString();
    }
    return {};
}

std::string associatedProgram(const std::string& file)
{
    // The type comes from the name first: a new, empty working file must
    // still count as a drawing.
    const QString type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(file)).name();
    if (type.isEmpty() || type == QLatin1String("application/octet-stream"))
        return {};
    const QString entry = firstLine(QStringLiteral("xdg-mime"),
                                    {QStringLiteral("query"), QStringLiteral("default"), type});
    if (entry.isEmpty())
        return {};
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    if (path.isEmpty())
        return {};
    return desktopEntryProgram(path.toStdString());
}

bool openDocument(const std::string& path)
{
    return startDetached("xdg-open", {path});
}

} // namespace process
