#pragma once

// The small formula language of grid cells: numbers, texts in double quotes,
// cell references in A1 form ("#" in place of the row or column letters means
// the formula cell's own row or column), + - * /, comparisons = <> < > <= >=,
// "&" (and) and "|" (or), IF, ISEMPTY, ABS, ROUND, and functions the host
// registers and evaluates itself (CDBL and VAL of the entry forms).

#include <QString>

#include <functional>
#include <vector>

namespace grid {

struct FormulaValue
{
    enum Kind { Empty, Number, Text };
    Kind kind = Empty;
    double number = 0.0;
    QString text;

    static FormulaValue ofNumber(double d) { return {Number, d, {}}; }
    static FormulaValue ofText(QString s) { return {Text, 0.0, std::move(s)}; }
};

struct FormulaContext
{
    long col = 0; // the formula cell, for "#"
    long row = 0;
    // The value of a referenced cell; Empty for an empty or missing cell.
    std::function<FormulaValue(long col, long row)> cell;
    // A registered host function; false when the name is not registered.
    // `ok` false means the call produced no result (an error of the formula).
    std::function<bool(const QString& name, const std::vector<FormulaValue>& args,
                       FormulaValue& result, bool& ok)>
        custom;
};

// Evaluates a formula; false when it cannot be evaluated (syntax, unknown
// name, a text where a number is needed, division by zero).
bool evaluateFormula(const QString& formula, const FormulaContext& ctx, FormulaValue& result);

// The text a number shows in a plain text cell: no exponent, no trailing zeros.
QString numberText(double value);

// Cell address from letters ("A" is 1, "AA" is 27); 0 when not letters.
long columnFromLetters(const QString& letters);
QString lettersFromColumn(long col);

} // namespace grid
