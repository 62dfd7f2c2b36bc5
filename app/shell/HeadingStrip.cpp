/*
 * Builds the framed strip with a bold heading, enlarged by a fifth, and returns it; the parent
 * owns it, and the caller places it in the dialog.
 */
#include "shell/HeadingStrip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace shell {

QWidget* newHeadingStrip(QWidget* parent, const QString& heading)
{
    auto* strip = new QFrame(parent);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setBackgroundRole(QPalette::Base);
    strip->setAutoFillBackground(true);
    auto* label = new QLabel(heading, strip);
    label->setObjectName(QStringLiteral("Label2"));
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(label);
    // The stretch takes the spare width and keeps the heading at the left.
    layout->addStretch();
    return strip;
}

} // namespace shell
