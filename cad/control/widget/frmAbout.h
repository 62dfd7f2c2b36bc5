#pragma once

// The control library's about box: the application name with the library's
// version, and its copyright.

#include <QDialog>

namespace qxcad {

class frmAbout : public QDialog
{
public:
    explicit frmAbout(const QString& appName, QWidget* parent = nullptr);
    // "name  (major.minor.0.revision)" of this library.
    static QString versionText(const QString& appName);
};

} // namespace qxcad
