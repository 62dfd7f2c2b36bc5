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
    while (r.size() <= field)
        r.append(QString());
    r[field] = text;
    ++m_writes;
}

} // namespace grid
