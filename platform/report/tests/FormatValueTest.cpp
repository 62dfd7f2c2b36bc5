/*
 * Puts each value and format string of a table into a fresh report field and compares its display
 * text with the expected one, so no row depends on another.
 */
#include "report/ReportControl.h"

#include <gtest/gtest.h>

using report::Field;

struct FieldRow
{
    const char* name;
    vb::Variant value;
    const char* format;
    const char* expected;
};

// Fields show their value through the program's Format.
TEST(FieldText, ValuesThroughOutputFormat)
{
    // 2.25 is exact in binary, so "#0.0" meets a true tie: 2.3 shows rounding away from zero,
    // where rounding to even would give 2.2.
    const FieldRow rows[] = {
        {"three decimals", 1.5, "0.000", "1.500"},
        {"text holding a number", std::string("12.3456"), "0.000", "12.346"},
        {"half away from zero", 2.25, "#0.0", "2.3"},
        {"empty text shows nothing", std::string(), "0.000", ""},
        {"null shows nothing", vb::Variant::null(), "0.0", ""},
        {"text that is no number stays", std::string("欠測"), "0.000", "欠測"},
        {"no format", std::string("No.1"), "", "No.1"},
    };
    for (const auto& r : rows) {
        Field f(QStringLiteral("f"), QRectF(0, 0, 100, 100));
        f.DataValue = r.value;
        f.OutputFormat = QString::fromUtf8(r.format);
        EXPECT_EQ(f.displayText().toStdString(), r.expected) << r.name;
    }
}
