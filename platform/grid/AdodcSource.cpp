/*
 * Presents the recordset of a data control to grids as texts and writes edited texts back. The
 * recordset is fetched from the control at each call and not kept, so a replaced one is picked up
 * by itself. Reads of counts and field properties answer with empty or 0 when there is no
 * recordset, whereas writes throw. A write converts the text to the column's type, sets the field
 * and updates the record, and undoes its own pending edit if any of that fails.
 */
#include "grid/AdodcSource.h"

#include "ado/Errors.h"

#include "vb/Conversions.h"
#include "vb/Error.h"

namespace grid {

namespace {
// ADO type codes of the columns.
constexpr int adSmallInt = 2, adInteger = 3, adDouble = 5, adDate = 7, adBoolean = 11;
} // namespace

AdodcSource::AdodcSource(ado::Adodc& control) : m_control(control)
{
    // The callback holds a bare pointer to this object, so the destructor has to unsubscribe it,
    // and the control must outlive the source.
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

int AdodcSource::fieldSize(int field) const
{
    const auto rs = m_control.Recordset();
    if (!rs || field < 0 || field >= rs->fieldCount())
        return 0;
    return rs->Fields(field).TextSize();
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
    // Binary data has no text form here, so its cell looks the same as an empty one.
    if (v.kind() == vb::VarKind::ByteArray)
        return {};
    return QString::fromStdString(vb::CStr(v));
}

QString AdodcSource::fieldText(int record, int field) const
{
    // Needs a recordset to be present; unlike the field properties above, nothing is checked
    // first.
    return cellText(m_control.Recordset()->cell(record, field));
}

namespace {

// A cell's text as the value its column takes: an emptied number or date
// cell is Null; a text the column's type cannot take is a type mismatch.
vb::Variant valueFor(ado::Field& f, const QString& text)
{
    const std::string s = text.toStdString();
    // Blanks alone count as emptied too. Columns of type 202 and 203 are exempt and store the text
    // as typed, even when empty.
    if (text.trimmed().isEmpty() && f.Type() != 202 && f.Type() != 203)
        return vb::Variant::null();
    switch (f.Type()) {
    case adSmallInt:
    case adInteger:
    case adDouble:
    case adDate:
    case adBoolean: {
        // Integer columns also go through CDbl, so "2.5" is handed to the field as 2.5 and not
        // rounded here.
        const vb::Variant typed(s);
        return f.Type() == adDate      ? vb::Variant(vb::CDate(typed))
               : f.Type() == adBoolean ? vb::Variant(vb::CBool(typed))
                                       : vb::Variant(vb::CDbl(typed));
    }
    default:
        return vb::Variant(s);
    }
}

std::shared_ptr<ado::Recordset> openRecordset(const ado::Adodc& control)
{
    auto rs = control.Recordset();
    if (!rs || !rs->isOpen())
        throw vb::Error(3704, "AdodcSource", "the data control has no open recordset");
    return rs;
}

} // namespace

void AdodcSource::setFieldText(int record, int field, const QString& text)
{
    const auto rs = openRecordset(m_control);
    // Fields refer to the current record, so the move comes first; it also leaves the recordset on
    // this record afterwards.
    rs->moveTo(record);
    // Read before the value is set, to tell an edit that was already pending from the one started
    // here. Only the latter may be cancelled, or earlier changes to the record would be lost.
    const bool editing = rs->EditMode() != ado::adEditNone;
    ado::Field& f = rs->Fields(field);
    try {
        f.setValue(valueFor(f, text));
        rs->Update();
    } catch (...) {
        // A refused value must not wait in the record for a later write of
        // the row to store it unseen: the record keeps what the file holds.
        if (!editing)
            rs->CancelUpdate();
        throw;
    }
}

void AdodcSource::addRecord(const std::vector<std::pair<QString, QString>>& fields)
{
    const auto rs = openRecordset(m_control);
    rs->AddNew();
    try {
        for (const auto& [name, text] : fields) {
            ado::Field& f = rs->Fields(name.toStdString());
            f.setValue(valueFor(f, text));
        }
        rs->Update();
    } catch (...) {
        // Also reached when a field name is unknown or a text does not convert, so no half-filled
        // new record stays behind.
        rs->CancelUpdate();
        throw;
    }
}

bool AdodcSource::refusalKeepsValue() const
{
    // Judges the storage fault noted last, so it has to be asked right after the refused write.
    return ado::isRoomFault(ado::notedStorageFault());
}

} // namespace grid
