#pragma once

// The heading strip of a wizard step: a picture strip across the top of the
// dialog ("Picture1") with the step's heading ("Label2") laid out inside it,
// so the strip is as high as its text and the heading always shows.

class QString;
class QWidget;

namespace shell {

QWidget* newHeadingStrip(QWidget* parent, const QString& heading);

} // namespace shell
