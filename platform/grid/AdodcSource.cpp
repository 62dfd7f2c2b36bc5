#include "grid/AdodcSource.h"

#include "vb/Conversions.h"
#include "vb/Error.h"

namespace grid {

namespace {
// ADO type codes of the columns.
constexpr int adSmallInt = 2, adInteger = 3, adDouble = 5, adDate = 7, adBoolean = 11;
} // namespace

AdodcSource::AdodcSource(ado::Adodc& control) : m_control(control)
{
    m_listener = m_control.subscribe([this](const ado::RecordsetChange& c) {
        if (c.kind == ado::RecordsetChange::Reset)
            notifyRefreshed();
    });
}

AdodcSource::~AdodcSource()
{
    m_control.unsubscribe(m_listener);
}

int AdodcSource::fieldCount() const
{
    const auto rs = m_control.Recordset();
    return rs && rs->isOpen() ? rs->fieldCount() : 0;
}

QString AdodcSource::fieldName(int field) const
{
    const auto rs = m_control.Recordset();
    if (!rs || field < 0 || field >= rs->fieldCount())
        return {};
    return QString::fromStdString(rs->Fields(field).Name());
}

int AdodcSource::fieldType(int field) const
{
    const auto rs = m_control.Recordset();
    if (!rs || field < 0 || field >= rs->fieldCount())
        return 0;
    return rs->Fields(field).Type();
}

int AdodcSource::recordCount() const
{
    const auto rs = m_control.Recordset();
    return rs && rs->isOpen() ? int(rs->rowCount()) : 0;
}

QString AdodcSource::cellText(const vb::Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return {};
    if (v.kind() == vb::VarKind::ByteArray)
        return {};
    return QString::fromStdString(vb::CStr(v));
}

QString AdodcSource::fieldText(int record, int field) const
{
    return cellText(m_control.Recordset()->cell(record, field));
}

void AdodcSource::setFieldText(int record, int field, const QString& text)
{
    const auto rs = m_control.Recordset();
    if (!rs || !rs->isOpen())
        throw vb::Error(3704, "AdodcSource", "the data control has no open recordset");
    rs->moveTo(record);
    ado::Field& f = rs->Fields(field);
    const std::string s = text.toStdString();
    vb::Variant value;
    if (text.trimmed().isEmpty() && f.Type() != 202 && f.Type() != 203) {
        value = vb::Variant::null(); // an emptied number or date cell stores Null
    } else {
        switch (f.Type()) {
        case adSmallInt:
        case adInteger:
        case adDouble:
        case adDate:
        case adBoolean: {
            // The column's type decides; a text it cannot take is a type mismatch.
            const vb::Variant typed(s);
            value = f.Type() == adDate      ? vb::Variant(vb::CDate(typed))
                    : f.Type() == adBoolean ? vb::Variant(vb::CBool(typed))
                                            : vb::Variant(vb::CDbl(typed));
            break;
        }
        default:
            value = vb::Variant(s);
            break;
        }
    }
    f.setValue(value);
    rs->Update();
}

} // namespace grid
