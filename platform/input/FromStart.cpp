#include "input/FromStart.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace input {

namespace {

// Paints a line box that is not being edited: the frame as the style draws
// it, then the text from its start over the lines the box holds, broken
// between words or, in a run without blanks (Japanese), between any two
// characters.
class FromStartPainter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* box = static_cast<QLineEdit*>(watched);
        if (box->isEnabled() && (box->hasFocus() || box->displayText().isEmpty()))
            return false;
        paint(*box);
        return true;
    }

private:
    static void paint(QLineEdit& box)
    {
        QPainter p(&box);
        QStyleOptionFrame opt;
        opt.initFrom(&box);
        opt.rect = box.rect();
        opt.lineWidth =
            box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &box) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        if (box.isReadOnly())
            opt.state |= QStyle::State_ReadOnly;
        box.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, &box);
        // The room the box's own painting gives its text: its contents
        // less its text margins and the editor's 2 (sides) and 1 (top and
        // bottom) pixels.
        const QRect room = box.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &opt, &box)
                               .marginsRemoved(box.textMargins())
                               .adjusted(2, 1, -2, -1);
        const QString text = box.displayText();
        const QFontMetrics fm(box.font());
        const int lines = std::max(1, room.height() / fm.lineSpacing());
        QTextLayout layout(text, box.font());
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrap);
        std::vector<QString> shown;
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(room.width());
            if (int(shown.size()) == lines - 1) {
                // The last line the box holds takes the rest, cut with "…".
                shown.push_back(fm.elidedText(text.mid(line.textStart()), Qt::ElideRight,
                                              room.width()));
                break;
            }
            shown.push_back(text.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        p.setPen(box.palette().color(box.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                     QPalette::Text));
        p.setFont(box.font());
        const int high = int(shown.size()) * fm.lineSpacing();
        int y = room.top() + std::max(0, (room.height() - high) / 2);
        // One line keeps the box's alignment (amounts stand at the right).
        const Qt::Alignment across =
            shown.size() == 1 ? (box.alignment() & Qt::AlignHorizontal_Mask) : Qt::AlignLeft;
        for (const QString& l : shown) {
            p.drawText(QRect(room.left(), y, room.width(), fm.lineSpacing()),
                       int(across | Qt::AlignVCenter), l);
            y += fm.lineSpacing();
        }
    }
};

} // namespace

void showFromStart(QLineEdit& box)
{
    static const char* const Painter = "fromStartPainter";
    QWidget* form = box.window();
    auto* painter = form->findChild<FromStartPainter*>(QString::fromLatin1(Painter),
                                                       Qt::FindDirectChildrenOnly);
    if (!painter) {
        painter = new FromStartPainter(form);
        painter->setObjectName(QString::fromLatin1(Painter));
    }
    box.removeEventFilter(painter);
    box.installEventFilter(painter);
    // Read by the layout check, which measures such a box wrapped.
    box.setProperty("wrapsFromStart", true);
}

} // namespace input
