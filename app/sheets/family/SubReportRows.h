#pragma once

// Sub-reports of the family's sheets that print a fixed number of detail
// rows from a query on the shared connection: the query's rows up to that
// number, then blank rows up to it. Each field is bound to the column of
// its own name, or of its name without the leading "f".

#include "core/Mod_DBIO.h"
#include "report/ActiveReport.h"

#include <QStringList>
#include <string>

namespace family {

// The data control of such a sub-report: the query text and its rows.
class SubReportData
{
public:
    std::string Source;
    // Opens Source on the shared connection; 0 or the query's status (the
    // sub-report then prints blank rows).
    long Refresh();
    bool eof() const;
    vb::Variant value(const QString& column) const;
    // The value of the query's column at that position (from 0).
    vb::Variant value(int field) const;
    void MoveNext();
    void Close();

private:
    Mod_DBIO::AdoRecordset m_rs;
};

class RowsSubReport : public report::ActiveReport
{
public:
    // `rows` detail rows, the fields named after `columns`.
    RowsSubReport(int rows, QStringList columns);
    ~RowsSubReport() override;

    SubReportData adoRptDc;

    // The columns, in order, each printed in the field "f" and its name.
    const QStringList& columns() const { return m_columns; }

    // Binds every field to its column.
    void ActiveReport_DataInitialize() override;
    void ActiveReport_FetchData(bool& eof) override;
    void ActiveReport_ReportEnd() override;

protected:
    int m_rows;
    QStringList m_columns;

private:
    int m_printed = 0;
};

} // namespace family
