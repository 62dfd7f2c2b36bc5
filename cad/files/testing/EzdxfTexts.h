#pragma once

// The TEXT entities of a DXF file's model space as python3-ezdxf reads them,
// for tests: its "\U+" escapes decoded, a character beyond U+FFFF written as
// its two UTF-16 halves joined into one; one string a text, empty ones left
// out.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace cadfiles::testing {

inline QStringList ezdxfTexts(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import re, sys, ezdxf\n"
                            "for t in ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT'):\n"
                            "    s = re.sub(r'\\\\U\\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), t.dxf.text)\n"
                            "    sys.stdout.buffer.write(s.encode('utf-16', 'surrogatepass').decode('utf-16').encode() + b'\\n')\n"),
             path});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << path.toStdString() << ": " << p.readAllStandardError().toStdString();
    QStringList texts;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            texts.push_back(line);
    return texts;
}

} // namespace cadfiles::testing
