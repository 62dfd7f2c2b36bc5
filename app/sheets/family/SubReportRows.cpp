/*
 * Feeds a report a fixed count of detail rows, one query row per fetch. Source is set and Refresh
 * called before the fetches begin; a recordset that is closed, exhausted or never opened reads as
 * ended, so its rows come out blank. The report's end closes and drops the recordset.
 */
#include "sheets/family/SubReportRows.h"

#include "ado/Recordset.h"

namespace family {

long SubReportData::Refresh()
{
    Close();
    return Mod_DBIO::gfOpenRecordset(m_rs, Source, Mod_DBIO::gAdoCon);
}

bool SubReportData::eof() const
{
    return !m_rs || !m_rs->isOpen() || m_rs->eof();
}

vb::Variant SubReportData::value(const QString& column) const
{
    return eof() ? vb::Variant() : m_rs->value(column.toStdString());
}

vb::Variant SubReportData::value(int field) const
{
    return eof() ? vb::Variant() : m_rs->Fields(field).Value();
}

void SubReportData::MoveNext()
{
    if (!eof())
        m_rs->MoveNext();
}

void SubReportData::Close()
{
    if (m_rs)
        Mod_DBIO::gfCloseRecordset(m_rs);
    m_rs.reset();
}

RowsSubReport::RowsSubReport(int rows, QStringList columns)
    : m_rows(rows), m_columns(std::move(columns))
{
}

RowsSubReport::~RowsSubReport() = default;

void RowsSubReport::ActiveReport_DataInitialize()
{
    m_printed = 0;
    for (const auto& s : sections())
        for (const auto& c : s->controls())
            if (c->kind() == report::ControlKind::Field) {
                auto* f = static_cast<report::Field*>(c.get());
                // The full name is tried first, so a column whose own name begins with f is not
                // stripped.
                if (m_columns.contains(f->Name()))
                    f->DataField = f->Name();
                else if (f->Name().startsWith(QLatin1Char('f')) &&
                         m_columns.contains(f->Name().mid(1)))
                    f->DataField = f->Name().mid(1); // "f測点" prints 測点
            }
}

void RowsSubReport::ActiveReport_FetchData(bool& eof)
{
    // With m_rows 5 and three query rows, fetches 1 to 3 carry values, 4 and 5 empty strings, and
    // the sixth sets eof.
    if (m_printed >= m_rows) {
        eof = true;
        return;
    }
    const bool blank = adoRptDc.eof();
    for (const QString& column : m_columns)
        Fields()[column] = blank ? vb::Variant(std::string()) : adoRptDc.value(column);
    adoRptDc.MoveNext();
    ++m_printed;
    eof = false;
}

void RowsSubReport::ActiveReport_ReportEnd()
{
    adoRptDc.Close();
}

} // namespace family
