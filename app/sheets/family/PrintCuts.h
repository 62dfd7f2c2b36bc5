#pragma once

// Places whose typed text a printed page holds in a box of its own tell the
// user, beside the place and as the text is typed or pasted, that the page
// will print it cut: the cut is known before anything is printed. Sheets and
// documents measure a typed text against the box it prints in, wrapped and
// made smaller as the page prints it.

#include "report/ReportControl.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace report {
class ActiveReport;
}

namespace grid {
class Spread;
}

namespace family {

// What a place says of a typed text its page prints cut.
QString printCutMessage();

// A label printing as `printed` does (face, alignment, direction) in `rect`,
// wrapping its text over the lines or not: the forms measure typed texts
// against it while no report is built.
report::Label textBoxLike(const report::TextControl& printed, const QRectF& rect, bool wraps);
// The same in the control's own box, wrapping as it does.
report::Label textBoxLike(const report::TextControl& printed);

// Has `box` tell beside it, as the user edits it, when its text no longer
// prints whole in every one of `printed` (a length cut told just before
// stays first in the tip).
void tellWhenPrintCut(QLineEdit& box, std::vector<report::Label> printed);
// A box of several lines tells what the user edits (it has the focus), not a
// text the form loads into it.
void tellWhenPrintCut(QPlainTextEdit& box, report::Label printed);
// The text cells of `grid`: `printedIn` gives the box the text of cell
// (col, row) prints in, nothing for a cell not printed as a text.
using PrintedCell = std::function<std::optional<report::Label>(long col, long row)>;
void tellWhenPrintCut(grid::Spread& grid, PrintedCell printedIn);

// The pages a sheet prints on: its report and the sub-reports that print
// its rows.
using Layouts = std::initializer_list<const report::ActiveReport*>;

// A box of a form, by name, and the text control its text prints in.
struct PrintedBox
{
    QString box;
    QString control;
};

// Has each box of `form` tell, as the user types or pastes, a text one of
// `layouts` prints cut in its control: the boxes `boxes` names (a text
// box, the line of a list that takes typing, a box of several lines), and
// the head boxes every sheet names alike where the layouts print them (the
// measurer, the work and the class).
void tellPrintCuts(QWidget& form, Layouts layouts, const std::vector<PrintedBox>& boxes = {});

// A box of a form whose text its page prints in pieces of so many
// characters, each piece in a control of its own; a text no longer than
// `single`'s characters prints in that control alone, where one is named.
struct SplitPrintedBox
{
    struct Piece
    {
        QString control;
        int chars = 0;
    };
    QString box;
    Piece single; // control "" for none
    std::vector<Piece> pieces;
};

// Has each of `boxes` of `form` tell, as the user types or pastes, a text
// one of `layouts` prints cut in its pieces (or leaves out past them).
void tellSplitPrintCuts(QWidget& form, Layouts layouts, const std::vector<SplitPrintedBox>& boxes);

// The text cells of `grid`: `controlOf` names the control of `layouts`
// the text of cell (col, row) prints in, "" for none.
void tellPrintCuts(grid::Spread& grid, Layouts layouts, const std::function<QString(long col, long row)>& controlOf);

} // namespace family
