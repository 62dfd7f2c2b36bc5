#include "forms/NumberRange.h"

#include "forms/MsgBox.h"

#include <cmath>

namespace forms {

namespace {

// The first section of a pattern: the form of positive numbers.
std::string firstSection(const std::string& pattern)
{
    return pattern.substr(0, pattern.find(';'));
}

bool isDigitPlace(char c)
{
    return c == '#' || c == '0';
}

} // namespace

std::string rangeMessage(double minValue, double maxValue)
{
    return QStringLiteral("%1～%2の範囲で入力してください。")
        .arg(QString::number(minValue, 'g', 15), QString::number(maxValue, 'g', 15))
        .toStdString();
}

void tellOutOfRange(double minValue, double maxValue)
{
    MsgBox(rangeMessage(minValue, maxValue), vbExclamation, NumberCheckTitle);
}

double patternBound(const std::string& pattern)
{
    const std::string first = firstSection(pattern);
    const std::size_t point = first.find('.');
    int whole = 0;
    for (std::size_t i = 0; i < std::min(point, first.size()); ++i)
        whole += isDigitPlace(first[i]);
    return digitsBound(whole, patternDecimals(pattern));
}

double digitsBound(long whole, long decimals)
{
    if (whole <= 0 && decimals <= 0)
        return 0;
    // 10^whole less one unit of the last decimal, rounded to the decimals so
    // that 99999.99 is that number and not its nearest binary neighbour.
    const double scale = std::pow(10.0, double(std::max(0L, decimals)));
    return std::round((std::pow(10.0, double(std::max(0L, whole))) - 1.0 / scale) * scale) / scale;
}

int patternDecimals(const std::string& pattern)
{
    const std::string first = firstSection(pattern);
    const std::size_t point = first.find('.');
    if (point == std::string::npos)
        return 0;
    int decimals = 0;
    for (std::size_t i = point + 1; i < first.size(); ++i)
        decimals += isDigitPlace(first[i]);
    return decimals;
}

} // namespace forms
