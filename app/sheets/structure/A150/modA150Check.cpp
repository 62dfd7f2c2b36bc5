#include "sheets/structure/A150/modA150Check.h"

namespace modA150Check {

namespace {
// A difference on the limit passes even when its binary value lies a hair
// beyond it (1.051 − 1.000 in metres is not exactly 0.051).
constexpr double Slack = 1e-7;

// Millimetres per unit of each kind, the others counting as "ｍ".
double perUnit(long kind)
{
    return kind == 1 ? 1 : kind == 2 ? 10 : 1000;
}
} // namespace

bool gfCheckKikakuA150(double diff, const KijuntiRecord& record)
{
    if (diff - record.上限 > Slack && record.Kind != 2)
        return false;
    if (record.下限 - diff > Slack && record.Kind != 1)
        return false;
    return true;
}

QString mfGetComboTani(const QString& text)
{
    return text.left(1);
}

long unitKind(const QString& text)
{
    const QString u = mfGetComboTani(text);
    if (u == QStringLiteral("㎜"))
        return 1;
    if (u == QStringLiteral("㎝"))
        return 2;
    if (u == QStringLiteral("ｍ"))
        return 3;
    return 0;
}

int unitDecimals(long kind)
{
    return kind == 2 ? 1 : kind == 3 ? 3 : 0;
}

double unitMaximum(long kind)
{
    return kind == 2 ? 999999.9 : kind == 3 ? 9999.999 : 9999999;
}

double mfConvertDiffTaniA150(double diff, const QString& itemUnit, const QString& toleranceUnit)
{
    const long item = unitKind(itemUnit) == 1 || unitKind(itemUnit) == 2 ? unitKind(itemUnit) : 3;
    const long tol = unitKind(toleranceUnit) == 3 || unitKind(toleranceUnit) == 2
                         ? unitKind(toleranceUnit)
                         : 1;
    if (item == tol)
        return diff;
    // Multiply first where the factor is whole, so 0.045 ｍ gives 45 ㎜.
    const double f = perUnit(item), t = perUnit(tol);
    return f >= t ? diff * (f / t) : diff / (t / f);
}

bool convertByDecimals(double value, int decimals, long kind, double& result)
{
    long from = 0;
    if (decimals == 0)
        from = 1;
    else if (decimals == 1)
        from = 2;
    else if (decimals == 3)
        from = 3;
    if (from == 0 || kind < 1 || kind > 3)
        return false;
    const double f = perUnit(from), t = perUnit(kind);
    result = f >= t ? value * (f / t) : value / (t / f);
    return true;
}

} // namespace modA150Check
