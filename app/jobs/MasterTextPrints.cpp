/*
 * Collects the places where documents print master texts and warns when a typed text will not fit.
 * addPlace fills the list; tellPrintCuts ties a grid's typing to documentsCutting, which measures
 * the text against the matching places, and cutMessage words the result.
 */
#include "jobs/MasterTextPrints.h"

#include "grid/EditTeller.h"
#include "grid/Spread.h"

#include <tuple>
#include <vector>

namespace MasterTextPrints {

namespace {

struct Place
{
    Master master;
    std::string column;
    QString document;
    PrintsWhole printsWhole;
};

std::vector<Place>& places()
{
    // Made on first use, so places can be added even while other files' statics are being set up.
    static std::vector<Place> all;
    return all;
}

} // namespace

void addPlace(Master master, const std::string& column, const QString& document,
              PrintsWhole printsWhole)
{
    places().push_back({master, column, document, std::move(printsWhole)});
}

QStringList documentsCutting(Master master, const std::string& column, const QString& text)
{
    QStringList documents;
    if (text.isEmpty())
        return documents;
    // A document already listed is skipped before measuring, so two cut boxes of one document give
    // one entry.
    for (const Place& p : places())
        if (p.master == master && p.column == column && !documents.contains(p.document) &&
            !p.printsWhole(text))
            documents.push_back(p.document);
    return documents;
}

QString cutMessage(const QStringList& documents)
{
    return QStringLiteral("入力した文字は「%1」の印刷の枠に収まらないため、途中までしか印刷されません。")
        .arg(documents.join(QStringLiteral("」「")));
}

void tellPrintCuts(grid::Spread& spr, Master master, std::function<std::string(long row)> columnOf)
{
    grid::tellWhileTyping(spr, [master, columnOf = std::move(columnOf)](long col, long row,
                                                                        const QString& text) {
        if (col != 1)
            return QString();
        const std::string column = columnOf(row);
        const QStringList cut = column.empty() ? QStringList() : documentsCutting(master, column, text);
        return cut.isEmpty() ? QString() : cutMessage(cut);
    });
}

} // namespace MasterTextPrints
