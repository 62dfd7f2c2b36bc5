#pragma once

// The data control as a grid's bound source: the rows of its recordset as
// texts, written back field by field through the recordset. A refresh of the
// control refills the bound grids; the grid's own writes do not.

#include "ado/Adodc.h"
#include "grid/BoundSource.h"

namespace grid {

class AdodcSource : public BoundSource
{
public:
    explicit AdodcSource(ado::Adodc& control);
    ~AdodcSource() override;
    AdodcSource(const AdodcSource&) = delete;
    AdodcSource& operator=(const AdodcSource&) = delete;

    ado::Adodc& control() const { return m_control; }

    int fieldCount() const override;
    QString fieldName(int field) const override;
    int fieldType(int field) const override;
    int fieldSize(int field) const override;
    int recordCount() const override;
    QString fieldText(int record, int field) const override;
    void setFieldText(int record, int field, const QString& text) override;
    void addRecord(const std::vector<std::pair<QString, QString>>& fields) override;
    bool refusalKeepsValue() const override;

    // The text a field value shows in a cell: "" for Null.
    static QString cellText(const vb::Variant& v);

private:
    ado::Adodc& m_control;
    int m_listener = 0;
};

} // namespace grid
