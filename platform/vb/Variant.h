#pragma once

// VB's Variant: the value type of fields, grid cells and bound controls.
// Conversions follow VB's rules (see Conversions.h); this header holds the
// storage and the kind queries only.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vb {

// An OLE date: days since 1899-12-30, time as the fraction.
struct Date
{
    double serial = 0.0;
    friend bool operator==(const Date&, const Date&) = default;
};

struct EmptyT
{
    friend bool operator==(EmptyT, EmptyT) = default;
};
struct NullT
{
    friend bool operator==(NullT, NullT) = default;
};

using Bytes = std::vector<std::uint8_t>;

// VarType codes, as VB reports them.
enum class VarKind : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Date = 7,
    String = 8,
    Boolean = 11,
    ByteArray = 8209, // vbArray + vbByte
};

class Variant
{
public:
    Variant() = default;
    static Variant null() { return Variant(NullT{}); }

    Variant(EmptyT) : m_v(EmptyT{}) {}
    Variant(NullT) : m_v(NullT{}) {}
    Variant(bool b) : m_v(b) {}
    Variant(std::int16_t i) : m_v(i) {}
    Variant(std::int32_t l) : m_v(l) {}
    // 64-bit integers hold a Long when they fit, otherwise a Double.
    Variant(long v) : Variant(fromInt64(v)) {}
    Variant(long long v) : Variant(fromInt64(v)) {}
    Variant(float f) : m_v(f) {}
    Variant(double d) : m_v(d) {}
    Variant(Date d) : m_v(d) {}
    Variant(std::string s) : m_v(std::move(s)) {}
    Variant(const char* s) : m_v(std::string(s)) {}
    Variant(Bytes b) : m_v(std::move(b)) {}
    // A Long from a 64-bit source; values outside the Long range become Double.
    static Variant fromInt64(std::int64_t v)
    {
        if (v >= INT32_MIN && v <= INT32_MAX)
            return Variant(static_cast<std::int32_t>(v));
        return Variant(static_cast<double>(v));
    }

    VarKind kind() const
    {
        switch (m_v.index()) {
        case 0: return VarKind::Empty;
        case 1: return VarKind::Null;
        case 2: return VarKind::Boolean;
        case 3: return VarKind::Integer;
        case 4: return VarKind::Long;
        case 5: return VarKind::Single;
        case 6: return VarKind::Double;
        case 7: return VarKind::Date;
        case 8: return VarKind::String;
        default: return VarKind::ByteArray;
        }
    }
    bool isEmpty() const { return m_v.index() == 0; }
    bool isNull() const { return m_v.index() == 1; }
    bool isString() const { return m_v.index() == 8; }
    bool isNumeric() const { return m_v.index() >= 2 && m_v.index() <= 6; }

    // Direct access to the stored value; use the conversions of
    // Conversions.h for VB's coercions.
    template <class T> const T* get() const { return std::get_if<T>(&m_v); }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<EmptyT, NullT, bool, std::int16_t, std::int32_t, float, double, Date,
                 std::string, Bytes>
        m_v;
};

} // namespace vb
