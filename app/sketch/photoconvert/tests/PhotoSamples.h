#pragma once

// The sample pictures of the formats only the converter reads, written at
// test time by the fixture program (`photo_fixtures`) into a folder, and the
// converter module the tests load (tests run outside the program folder).

#include "sketch/PhotoConverter.h"

#include <QProcess>
#include <QString>

namespace phototest {

// sample.pcd, .pcx, .psd, .tga, .sgi, .sun and .wmf in `folder`: a field of
// rgb(40, 160, 60) with a black band along the top tenth.
inline bool makeSamples(const QString& folder)
{
    QProcess p;
    p.start(QStringLiteral(VELKAN_PHOTO_FIXTURES), {folder, QStringLiteral("96"), QStringLiteral("64")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline void useConverter()
{
    sketch::setConverterModulePath(QStringLiteral(VELKAN_PHOTO_CONVERTER));
}

} // namespace phototest
