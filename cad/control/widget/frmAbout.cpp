#include "widget/frmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qxcad {

QString frmAbout::versionText(const QString& appName)
{
    return QStringLiteral("%1  (%2.%3.0.%4)")
        .arg(appName)
        .arg(KV6_QXCAD_VERSION_MAJOR)
        .arg(KV6_QXCAD_VERSION_MINOR)
        .arg(KV6_QXCAD_VERSION_REVISION);
}

frmAbout::frmAbout(const QString& appName, QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAbout");
    setWindowTitle("ﾊﾞｰｼﾞｮﾝ情報");
    setModal(true);
    auto* column = new QVBoxLayout(this);
    auto* version = new QLabel(versionText(appName), this);
    version->setObjectName("lblVersion");
    auto* copyright = new QLabel(QString::fromUtf8(KV6_QXCAD_COPYRIGHT), this);
    copyright->setObjectName("lblCopyright");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(version);
    column->addWidget(copyright);
    column->addWidget(ok, 0, Qt::AlignRight);
    // Ties the window to its contents' size, so a long name widens it and the user cannot resize
    // it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace qxcad
