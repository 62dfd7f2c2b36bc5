#include "grid/BoundSource.h"

#include "vb/Error.h"

namespace grid {

void BoundSource::addRecord(const QStringList&)
{
    throw vb::Error(3251, "BoundSource", "the bound data cannot take new records");
}

void TableSource::addRecord(const QStringList& fieldTexts)
{
    if (m_failAdd)
        throw vb::Error(m_failAdd, "TableSource", "the data refused the record");
    QStringList r = fieldTexts.mid(0, fieldCount());
    while (r.size() < fieldCount())
        r.append(QString());
    m_records.push_back(r);
    ++m_writes;
}

void TableSource::setFieldText(int record, int field, const QString& text)
{
    if (record < 0 || record >= recordCount() || field < 0 || field >= fieldCount())
        throw vb::Error(vb::ErrSubscript, "TableSource", "no such record or field");
    if (record == m_failRecord && (m_failField < 0 || field == m_failField))
        throw vb::Error(m_failError, "TableSource", "the data refused the value");
    QStringList& r = m_records[record];
    while (r.size() <= field)
        r.append(QString());
    r[field] = text;
    ++m_writes;
}

} // namespace grid
