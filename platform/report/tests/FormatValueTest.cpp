#include "report/ReportControl.h"

#include <gtest/gtest.h>

using report::formatValue;

struct FormatRow
{
    const char* name;
    QVariant value;
    const char* format;
    const char* expected;
};

TEST(FormatValue, NumberPictures)
{
    const FormatRow rows[] = {
        {"three decimals", QVariant(1.5), "0.000", "1.500"},
        {"text holding a number", QVariant(QStringLiteral("12.3456")), "0.000", "12.346"},
        {"half away from zero", QVariant(2.25), "#0.0", "2.3"},
        {"negative half away from zero", QVariant(-2.25), "#0.0", "-2.3"},
        {"optional digit before the point", QVariant(0.5), "#.00", ".50"},
        {"grouping", QVariant(1234567.891), "#,##0.00", "1,234,567.89"},
        {"negative rounding to zero drops the sign", QVariant(-0.0004), "0.000", "0.000"},
        {"empty text shows nothing", QVariant(QString()), "0.000", ""},
        {"non-numeric text shown as it is", QVariant(QStringLiteral("欠測")), "0.000", "欠測"},
        {"no format", QVariant(QStringLiteral("No.1")), "", "No.1"},
        {"other pictures leave the text", QVariant(QStringLiteral("3")), "yyyy/mm/dd", "3"},
        {"null shows nothing", QVariant(), "0.0", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(formatValue(r.value, QString::fromUtf8(r.format)).toStdString(), r.expected) << r.name;
}
