#pragma once

// What a grid needs of the data control it is bound to: the records of its
// recordset as texts, field names, and a write-back of one field. The data
// layer's control implements it through a small adapter; tests and the
// benchmark use TableSource.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace grid {

// Whether a data type code (the data layer's codes) is a number's.
inline bool isNumberType(int type)
{
    switch (type) {
    case 2:   // Integer
    case 3:   // Long
    case 4:   // Single
    case 5:   // Double
    case 6:   // Currency
    case 131: // Decimal
        return true;
    default:
        return false;
    }
}

class BoundSource
{
public:
    BoundSource() = default;
    // A copy is a new source: no grid is bound to it yet.
    BoundSource(const BoundSource&) {}
    BoundSource& operator=(const BoundSource&) { return *this; }
    virtual ~BoundSource() = default;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int field) const = 0; // zero-based
    // The data type code of a field (the data layer's type codes; 202 text).
    virtual int fieldType(int field) const { return 202; }
    // How many characters a text field stores; 0 when it sets no length.
    virtual int fieldSize(int field) const { return 0; }
    virtual int recordCount() const = 0;
    virtual QString fieldText(int record, int field) const = 0; // zero-based
    // Stores one field of one record; throws vb::Error when the data refuses it.
    virtual void setFieldText(int record, int field, const QString& text) = 0;
    // Appends one record with the named fields set (texts as setFieldText
    // takes them) and the others empty; throws vb::Error when the data
    // refuse it, with nothing added.
    virtual void addRecord(const std::vector<std::pair<QString, QString>>& fields);
    // Whether the value of the last refused setFieldText is sound and was
    // refused only for want of room or rights on the disk: the grid then
    // keeps it for a later save.
    virtual bool refusalKeepsValue() const { return false; }

    // Grids bound to this source refill themselves when it reports a refresh.
    int addRefreshListener(std::function<void()> f)
    {
        m_listeners.push_back(std::move(f));
        return int(m_listeners.size()) - 1;
    }
    // Expires when the source goes away, so grids never reach a dead source.
    std::weak_ptr<void> lifetime() const { return m_alive; }

    void removeRefreshListener(int id)
    {
        if (id >= 0 && id < int(m_listeners.size()))
            m_listeners[id] = nullptr;
    }

protected:
    void notifyRefreshed()
    {
        for (auto& f : m_listeners)
            if (f)
                f();
    }

private:
    std::vector<std::function<void()>> m_listeners;
    std::shared_ptr<void> m_alive = std::make_shared<int>(0);
};

// An in-memory table of texts: fixtures, benchmarks and grids whose data
// come from code.
class TableSource : public BoundSource
{
public:
    TableSource(QStringList fields, std::vector<QStringList> records = {})
        : m_fields(std::move(fields)), m_records(std::move(records))
    {
    }

    int fieldCount() const override { return int(m_fields.size()); }
    QString fieldName(int field) const override { return m_fields.value(field); }
    int recordCount() const override { return int(m_records.size()); }
    QString fieldText(int record, int field) const override
    {
        return m_records.at(record).value(field);
    }
    void setFieldText(int record, int field, const QString& text) override;
    void addRecord(const std::vector<std::pair<QString, QString>>& fields) override;

    // A write to this field fails with the given error number (tests of
    // failing write-backs); -1 lets every write through.
    void failWritesTo(int record, int field, long errorNumber = 3251)
    {
        m_failRecord = record;
        m_failField = field;
        m_failError = errorNumber;
    }
    void setRecords(std::vector<QStringList> records)
    {
        m_records = std::move(records);
        notifyRefreshed();
    }
    const std::vector<QStringList>& records() const { return m_records; }
    int writeCount() const { return m_writes; }

private:
    QStringList m_fields;
    std::vector<QStringList> m_records;
    int m_failRecord = -1;
    int m_failField = -1;
    long m_failError = 0;
    int m_writes = 0;
};

} // namespace grid
