#include "sheets/family/PrintCuts.h"

#include "forms/TypingLimit.h"
#include "grid/EditTeller.h"
#include "grid/Spread.h"
#include "report/ActiveReport.h"
#include "report/Section.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <map>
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

// The boxes `control` prints in on each of `layouts` that has it.
std::vector<report::Label> printedIn(Layouts layouts, const QString& control)
{
    std::vector<report::Label> boxes;
    for (const report::ActiveReport* layout : layouts)
        if (const auto* printed = layout ? layout->control<report::TextControl>(control) : nullptr)
            boxes.push_back(textBoxLike(*printed));
    return boxes;
}

// The head boxes every sheet names alike and the controls that print them.
const PrintedBox kHeadBoxes[] = {
    {QStringLiteral("dbcSokutei"), QStringLiteral("f測定者")},
    {QStringLiteral("dbcSokutei"), QStringLiteral("f担当者")},
    {QStringLiteral("dbcKousyu"), QStringLiteral("f工種名称")},
    {QStringLiteral("dbcSyubetu"), QStringLiteral("f種別名称")},
};

// Has the box named `name` on `form` tell when `printed` cuts its text;
// false when the form has no such box.
bool tellAtBox(QWidget& form, const QString& name, std::vector<report::Label> printed)
{
    if (auto* lines = form.findChild<QPlainTextEdit*>(name)) {
        for (report::Label& p : printed)
            tellWhenPrintCut(*lines, std::move(p));
        return true;
    }
    QLineEdit* box = form.findChild<QLineEdit*>(name);
    if (auto* combo = form.findChild<QComboBox*>(name))
        box = combo->lineEdit();
    if (!box)
        return false;
    tellWhenPrintCut(*box, std::move(printed));
    return true;
}

// Has `place` say that its text prints cut as the user leaves it, and
// whenever the mouse rests on it, however its text came (typed, picked
// from a list or loaded): `cut` tells whether it does now.
class CutTeller : public QObject
{
public:
    CutTeller(QWidget& place, std::function<bool()> cut) : QObject(&place), m_place(place), m_cut(std::move(cut))
    {
        place.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) {
            // Left for a menu or a list of its own, the place is still edited.
            // The tip is told once the focus has moved on: the move itself
            // hides every tip.
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason && m_cut())
                QMetaObject::invokeMethod(
                    this, [this] { forms::tellBeside(m_place, printCutMessage()); }, Qt::QueuedConnection);
        } else if (e->type() == QEvent::ToolTip) {
            if (!m_cut())
                return false;
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), printCutMessage(), &m_place);
            return true;
        }
        return false;
    }

private:
    QWidget& m_place;
    std::function<bool()> m_cut;
};

void tellWhenLeftOrPointedAt(QWidget& place, std::function<bool()> cut)
{
    new CutTeller(place, std::move(cut));
}

// Has `box` tell, as the user edits it, when `printsWhole` says its page
// cuts its text.
void tellWhenPrintCut(QLineEdit& box, std::function<bool(const QString&)> printsWhole)
{
    // The box's text, as its length left it: a key refused at the length is
    // told with what the box holds (a limit the form gives later included).
    forms::watchTyping(box);
    auto whole = std::make_shared<std::function<bool(const QString&)>>(std::move(printsWhole));
    QObject::connect(&box, &QLineEdit::textEdited, &box, [&box, whole](const QString&) {
        if (!(*whole)(box.text()))
            tellPrintCut(box, forms::typingLimit(box));
    });
    // A list's line is left, and picked from, through its list.
    auto* list = qobject_cast<QComboBox*>(box.parentWidget());
    QWidget& keys = list ? static_cast<QWidget&>(*list) : static_cast<QWidget&>(box);
    tellWhenLeftOrPointedAt(keys, [&box, whole] { return !(*whole)(box.text()); });
    if (list)
        QObject::connect(list, &QComboBox::activated, &box, [&box, whole](int) {
            if (!(*whole)(box.text()))
                tellPrintCut(box, 0);
        });
}

// The box `control` prints in on the first of `layouts` that has it.
report::Label printedOnce(Layouts layouts, const QString& control)
{
    std::vector<report::Label> in = printedIn(layouts, control);
    if (in.empty())
        throw vb::Error(9, "PrintCuts", "no text control " + control.toStdString());
    return in.front();
}

} // namespace

void tellSplitPrintCuts(QWidget& form, Layouts layouts, const std::vector<SplitPrintedBox>& boxes)
{
    struct Measured
    {
        report::Label box;
        int chars;
    };
    for (const SplitPrintedBox& b : boxes) {
        QLineEdit* at = form.findChild<QLineEdit*>(b.box);
        if (!at)
            throw vb::Error(9, "PrintCuts", "no box " + b.box.toStdString());
        std::optional<Measured> single;
        if (!b.single.control.isEmpty())
            single = Measured{printedOnce(layouts, b.single.control), b.single.chars};
        std::vector<Measured> pieces;
        for (const SplitPrintedBox::Piece& p : b.pieces)
            pieces.push_back({printedOnce(layouts, p.control), p.chars});
        tellWhenPrintCut(*at, [single, pieces](const QString& text) {
            // The page counts and cuts characters as the stored text holds them.
            const std::string stored = text.toStdString();
            const long length = vb::Len(stored);
            if (single && length <= single->chars)
                return single->box.printsWhole(text);
            long start = 1;
            for (const Measured& p : pieces) {
                if (!p.box.printsWhole(QString::fromStdString(vb::Mid(stored, start, p.chars))))
                    return false;
                start += p.chars;
            }
            return length < start;
        });
    }
}

void tellPrintCuts(QWidget& form, Layouts layouts, const std::vector<PrintedBox>& boxes)
{
    // A head box a layout prints under another name is given by the sheet.
    std::map<QString, std::vector<report::Label>> printed;
    for (const PrintedBox& b : boxes) {
        std::vector<report::Label> in = printedIn(layouts, b.control);
        if (in.empty())
            throw vb::Error(9, "PrintCuts", "no text control " + b.control.toStdString());
        auto& all = printed[b.box];
        all.insert(all.end(), in.begin(), in.end());
    }
    for (const PrintedBox& b : kHeadBoxes)
        if (!printed.count(b.box))
            if (std::vector<report::Label> in = printedIn(layouts, b.control); !in.empty())
                printed[b.box] = std::move(in);
    for (auto& [name, in] : printed)
        if (!tellAtBox(form, name, std::move(in)) &&
            std::none_of(std::begin(kHeadBoxes), std::end(kHeadBoxes),
                         [&](const PrintedBox& h) { return h.box == name; }))
            throw vb::Error(9, "PrintCuts", "no box " + name.toStdString());
}

void tellPrintCuts(grid::Spread& grid, Layouts layouts, const std::function<QString(long col, long row)>& controlOf)
{
    // Every text control of the layouts is measured now (the layouts are
    // not kept): a grid bound to its data has its columns and rows only
    // once it is loaded.
    std::map<QString, std::vector<report::Label>> printed;
    for (const report::ActiveReport* layout : layouts)
        for (const auto& section : layout->sections())
            for (const auto& control : section->controls())
                if (const auto* text = dynamic_cast<const report::TextControl*>(control.get()))
                    printed[text->Name()].push_back(textBoxLike(*text));
    grid::tellWhileTyping(grid, [controlOf, printed = std::move(printed)](long c, long r, const QString& text) {
        const QString name = controlOf(c, r);
        const auto cell = name.isEmpty() ? printed.end() : printed.find(name);
        return cell != printed.end() && !printsWhole(cell->second, text) ? printCutMessage() : QString();
    });
}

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
    report::Label box = textBoxLike(printed, printed.rect(), printed.WordWrap);
    // A field's text its box cannot hold prints in its cell's room.
    box.Room = printed.room();
    box.VerticalAlignment = printed.VerticalAlignment;
    return box;
}

void tellWhenPrintCut(QLineEdit& box, std::vector<report::Label> printed)
{
    tellWhenPrintCut(box, [printed = std::move(printed)](const QString& text) { return printsWhole(printed, text); });
}

void tellWhenPrintCut(QPlainTextEdit& box, report::Label printed)
{
    auto whole = std::make_shared<report::Label>(std::move(printed));
    QObject::connect(&box, &QPlainTextEdit::textChanged, &box, [&box, whole] {
        if (box.hasFocus() && !whole->printsWhole(box.toPlainText()))
            tellPrintCut(box, 0);
    });
    tellWhenLeftOrPointedAt(box, [&box, whole] { return !whole->printsWhole(box.toPlainText()); });
}

void tellWhenPrintCut(grid::Spread& grid, PrintedCell printedIn)
{
    grid::tellWhileTyping(grid, [printedIn = std::move(printedIn)](long c, long r, const QString& text) {
        const std::optional<report::Label> box = printedIn(c, r);
        return box && !box->printsWhole(text) ? printCutMessage() : QString();
    });
}

} // namespace family
