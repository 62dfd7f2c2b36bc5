/*
 * Holds the writing side of the in-memory table, with failures that can be set up for tests, and
 * the default refusal for sources that cannot add records.
 */
#include "grid/BoundSource.h"

#include "vb/Error.h"

namespace grid {

void TableSource::setFieldText(int record, int field, const QString& text)
{
    if (record < 0 || record >= recordCount() || field < 0 || field >= fieldCount())
        throw vb::Error(vb::ErrSubscript, "TableSource", "no such record or field");
    if (record == m_failRecord && (m_failField < 0 || field == m_failField))
        throw vb::Error(m_failError, "TableSource", "the data refused the value");
    QStringList& r = m_records[record];
    // Records may be shorter than the field list: writing field 2 of a one-text record first pads
    // it to three.
    while (r.size() <= field)
        r.append(QString());
    r[field] = text;
    ++m_writes;
}

void BoundSource::addRecord(const std::vector<std::pair<QString, QString>>&)
{
    throw vb::Error(3251, "BoundSource", "this data source cannot add records");
}

void TableSource::addRecord(const std::vector<std::pair<QString, QString>>& fields)
{
    // An append is refused when the failing record is the index the new one would get.
    if (m_failRecord == recordCount())
        throw vb::Error(m_failError, "TableSource", "the data refused the record");
    QStringList r;
    for (int f = 0; f < fieldCount(); ++f)
        r.append(QString());
    // The record is filled apart and stored last, so an unknown name leaves the table unchanged.
    for (const auto& [name, text] : fields) {
        const int f = int(m_fields.indexOf(name));
        if (f < 0)
            throw vb::Error(vb::ErrSubscript, "TableSource", "no such field");
        r[f] = text;
    }
    m_records.push_back(r);
    ++m_writes;
}

} // namespace grid
