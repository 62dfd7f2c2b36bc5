#pragma once

// Where the documents print the texts of the company and job masters, so
// that the master forms tell, as such a text is typed, which documents'
// pages will print it cut. The documents add their places at start-up;
// each place measures a text against its printed box.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace grid {
class Spread;
}

namespace MasterTextPrints {

enum class Master { OwnCompany, Subcontractor, Job };

// Whether a text prints whole in a document's box.
using PrintsWhole = std::function<bool(const QString& text)>;

// `document` prints the master's `column` in a box that `printsWhole`
// measures.
void addPlace(Master master, const std::string& column, const QString& document,
              PrintsWhole printsWhole);

// The documents whose pages print `text`, typed as the master's `column`,
// cut: in the order their places were added, each once.
QStringList documentsCutting(Master master, const std::string& column, const QString& text);

// What the master form tells of a text those documents print cut.
QString cutMessage(const QStringList& documents);

// Has the one-column grid of a master form tell at its cell editor, as a
// text is typed into row r, the documents that will print it cut;
// `columnOf(r)` names the master column the row holds ("" for none).
void tellPrintCuts(grid::Spread& spr, Master master, std::function<std::string(long row)> columnOf);

} // namespace MasterTextPrints
