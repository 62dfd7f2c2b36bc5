#include "sheets/family/PrintCuts.h"

#include "forms/TypingLimit.h"
#include "grid/EditTeller.h"
#include "grid/Spread.h"

#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>

#include <memory>

namespace family {

namespace {

// Tells below `at` that the text just typed there prints cut, after a
// length cut told just before.
void tellPrintCut(QWidget& at, int limit)
{
    forms::tellAfterLength(at, limit, printCutMessage());
}

bool printsWhole(const std::vector<report::Label>& boxes, const QString& text)
{
    for (const report::Label& b : boxes)
        if (!b.printsWhole(text))
            return false;
    return true;
}

} // namespace

QString printCutMessage()
{
    return QStringLiteral("入力した文字は印刷の枠に収まらないため、途中までしか印刷されません。");
}

report::Label textBoxLike(const report::TextControl& printed, const QRectF& rect, bool wraps)
{
    report::Label box(printed.Name(), rect);
    box.Font = printed.Font;
    box.Alignment = printed.Alignment;
    box.WordWrap = wraps;
    box.VerticalText = printed.VerticalText;
    box.Angle = printed.Angle;
    return box;
}

report::Label textBoxLike(const report::TextControl& printed)
{
    return textBoxLike(printed, printed.rect(), printed.WordWrap);
}

void tellWhenPrintCut(QLineEdit& box, std::vector<report::Label> printed)
{
    // The box's text, as its length left it: a key refused at the length is
    // told with what the box holds.
    QObject::connect(&box, &QLineEdit::textEdited, &box,
                     [&box, printed = std::move(printed)](const QString&) {
                         if (!printsWhole(printed, box.text()))
                             tellPrintCut(box, forms::typingLimit(box));
                     });
}

void tellWhenPrintCut(QPlainTextEdit& box, report::Label printed)
{
    QObject::connect(&box, &QPlainTextEdit::textChanged, &box,
                     [&box, printed = std::move(printed)] {
                         if (box.hasFocus() && !printed.printsWhole(box.toPlainText()))
                             tellPrintCut(box, 0);
                     });
}

void tellWhenPrintCut(grid::Spread& grid, PrintedCell printedIn)
{
    grid::tellWhileTyping(grid, [printedIn = std::move(printedIn)](long c, long r, const QString& text) {
        const std::optional<report::Label> box = printedIn(c, r);
        return box && !box->printsWhole(text) ? printCutMessage() : QString();
    });
}

} // namespace family
