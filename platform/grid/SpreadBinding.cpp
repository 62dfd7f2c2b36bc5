/*
 * Fills a grid from a bound data source and keeps its formula cells up to date. Attaching a source
 * registers a refresh listener; each refresh maps columns to fields, copies the records into the
 * model, puts numbers in their cells' form, clears the change marks and asks for a recalculation.
 * That request only marks results stale and queues one calculation, which a reader can force
 * earlier. Custom functions are answered by an event handler that reads its arguments and sets its
 * result through shared members. Columns and rows count from 1, fields and records from 0.
 */
#include "grid/Spread.h"
#include "grid/SpreadPrivate.h"

#include "forms/NumberRange.h"
#include "forms/ScrollBar.h"
#include "forms/TypingLimit.h"
#include "grid/Keys.h"
#include "vb/Conversions.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

namespace grid {

using namespace detail;

// ---------------------------------------------------------------- binding

QString Spread::DataField() const
{
    return m_col >= 1 ? m_dataFields.value(m_col - 1) : QString();
}

void Spread::setDataField(const QString& field)
{
    if (m_col < 1)
        return;
    // The grid is widened first, because the write below indexes the list directly, whereas the
    // getter's value() tolerates a column past its end.
    if (m_col > MaxCols())
        setMaxCols(m_col);
    m_dataFields[m_col - 1] = field;
}

void Spread::setDataSource(BoundSource* source)
{
    // An open edit is committed while the old source is still attached, so the typed value is
    // saved there and not into the new one.
    endEdit(true);
    if (DataSource())
        m_source->removeRefreshListener(m_sourceListener);
    m_source = source;
    // The weak pointer follows the source's lifetime token; the grid does not own the source.
    m_sourceAlive = source ? source->lifetime() : std::weak_ptr<void>();
    m_sourceListener = -1;
    if (!m_source)
        return;
    m_sourceListener = m_source->addRefreshListener([this] { refreshBound(); });
    refreshBound();
}

void Spread::refreshBound()
{
    if (!DataSource())
        return;
    // The open edit is dropped, not committed: the refill may put another record in its row.
    endEdit(false);
    const int fields = m_source->fieldCount();
    // Position of the last column that names a field, 0 when none does. Names "", "Qty", "" give
    // 2.
    long lastBound = 0;
    for (long c = 1; c <= long(m_dataFields.size()); ++c)
        if (!m_dataFields[c - 1].isEmpty())
            lastBound = c;
    std::vector<int> map;
    if (lastBound == 0) {
        // No column names a field: every field in order, its name as header.
        setMaxCols(fields);
        map.resize(fields);
        for (int f = 0; f < fields; ++f) {
            map[f] = f;
            m_model->setText(f + 1, 0, m_source->fieldName(f));
        }
    } else {
        if (MaxCols() < lastBound)
            setMaxCols(lastBound);
        // -1 marks a column without a field. With names "", "qty" and source fields Id, Qty in a
        // two-column grid, the map becomes -1, 1. A name that matches no field also stays -1, and
        // its column is filled with empty texts.
        map.assign(MaxCols(), -1);
        for (long c = 1; c <= lastBound; ++c) {
            const QString& name = m_dataFields[c - 1];
            if (name.isEmpty())
                continue;
            for (int f = 0; f < fields; ++f)
                if (m_source->fieldName(f).compare(name, Qt::CaseInsensitive) == 0) {
                    map[c - 1] = f;
                    m_model->setText(c, 0, m_source->fieldName(f));
                    break;
                }
        }
    }
    // The map must be in place before the events and the fill below, since both the fill and
    // isBoundRecord read it. It has one entry per column, so the fill can index it without a
    // check.
    m_boundField = map;
    for (long c = 1; c <= long(m_boundField.size()); ++c)
        if (const int f = m_boundField[c - 1]; f >= 0)
            emit evDataColConfig(c, m_source->fieldName(f), m_source->fieldType(f));
    setMaxRows(m_source->recordCount());
    BoundSource* src = m_source;
    m_model->fillTexts([&](long c, long r) {
        const int f = m_boundField[c - 1];
        return f >= 0 ? src->fieldText(int(r - 1), f) : QString();
    });
    // Numbers read again show in their cells' form at once, not only after
    // the form's check of a whole grid when it opens. A cell is worked out
    // only where its form can differ from the text read (a number cell, or
    // any cell when the forms give numbers a form); the view hears of the
    // changed cells once, as one block.
    const bool formsShowNumbers = bool(formRules().resultText);
    long changedC1 = 0, changedR1 = 0, changedC2 = 0, changedR2 = 0;
    for (long c = 1; c <= MaxCols(); ++c) {
        const bool bound = c <= long(m_boundField.size()) && m_boundField[c - 1] >= 0;
        for (long r = 1; r <= MaxRows(); ++r) {
            Cell& cell = m_model->cell(c, r);
            // A text just read from the source is no pending change, so marks left from the
            // previous contents go, for unbound columns too.
            cell.dirty = false;
            cell.kept = false;
            if (!bound || cell.text.isEmpty())
                continue;
            const int type = cell.format.type;
            if (!formsShowNumbers && type != CellTypeFloat && type != CellTypeInteger)
                continue;
            QString shown = shownForm(c, r, cell.text);
            // shownForm hands back the same string when it has nothing to reformat; the sharing
            // test spots that without comparing characters.
            if (shown.isSharedWith(cell.text) || shown == cell.text)
                continue;
            // The forms' rule may read other cells: it sees each cell as
            // soon as it is in its form, as a cell written one by one.
            cell.text = std::move(shown);
            // Column 0 means nothing has changed yet. Changes at column 2, row 5 and column 4, row
            // 3 grow the block to columns 2 to 4, rows 3 to 5.
            if (!changedC1)
                changedC1 = c, changedR1 = r;
            changedC1 = std::min(changedC1, c), changedR1 = std::min(changedR1, r);
            changedC2 = std::max(changedC2, c), changedR2 = std::max(changedR2, r);
        }
    }
    if (changedC1)
        m_model->changed(changedC1, changedR1, changedC2, changedR2);
    m_changeMade = false;
    recalc();
}

bool Spread::isBoundRecord(long col, long row) const
{
    // DataSource() is tested first, as m_source may be used only while it answers. A row past the
    // last record is not bound even in a bound column.
    return DataSource() && col >= 1 && col <= long(m_boundField.size()) &&
           m_boundField[col - 1] >= 0 && row >= 1 && row <= m_source->recordCount();
}

// Compares as numbers when both texts are numbers, so "1.5" and "1.50" are the same value;
// otherwise the texts must match exactly.
bool Spread::sameValue(const QString& a, const QString& b)
{
    double x = 0, y = 0;
    if (isNumberText(a, &x) && isNumberText(b, &y))
        return x == y;
    return a == b;
}

// The formula test matters: a plain cell whose own text happens to be "#VALUE" is stored as it
// stands.
QString Spread::storedText(long col, long row) const
{
    const QString& text = m_model->cell(col, row).text;
    // A formula that cannot be evaluated has no value: its cell stores nothing
    // rather than the error mark or the last result.
    if (text == QLatin1String("#VALUE") && !m_model->formula(col, row).isEmpty())
        return QString();
    return text;
}

void Spread::SetCellDirtyFlag(long col, long row, bool dirty)
{
    if (m_model->contains(col, row))
        m_model->cell(col, row).dirty = dirty;
}

bool Spread::GetCellDirtyFlag(long col, long row) const
{
    return m_model->contains(col, row) && m_model->cell(col, row).dirty;
}

// Keeping a cell also makes it dirty, but clearing the dirty flag later leaves the kept flag set;
// refreshBound clears both.
void Spread::SetCellKept(long col, long row)
{
    if (m_model->contains(col, row))
        m_model->cell(col, row).dirty = m_model->cell(col, row).kept = true;
}

bool Spread::GetCellKept(long col, long row) const
{
    return m_model->contains(col, row) && m_model->cell(col, row).kept;
}

// ---------------------------------------------------------------- formulas

bool Spread::AddCustomFunction(const QString& name, int)
{
    // Stored in upper case; calculateNow looks a name up exactly as the evaluator passes it, so it
    // matches only in that spelling.
    m_customFunctions.insert(name.toUpper());
    return true;
}

// Describes an argument of the custom function call being answered. For a number outside 1 to the
// argument count it returns false and leaves both outputs untouched. An empty text is reported as
// empty, like a missing value.
bool Spread::CFGetParamInfo(int param, int& type, int& status) const
{
    if (param < 1 || param > int(m_cfArgs.size()))
        return false;
    const FormulaValue& v = m_cfArgs[param - 1];
    switch (v.kind) {
    case FormulaValue::Empty:
        type = ParamTypeString;
        status = ParamStatusEmpty;
        break;
    case FormulaValue::Number:
        type = ParamTypeDouble;
        status = ParamStatusOk;
        break;
    case FormulaValue::Text:
        type = ParamTypeString;
        status = v.text.isEmpty() ? ParamStatusEmpty : ParamStatusOk;
        break;
    }
    return true;
}

long Spread::CFGetLongParam(int param) const
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return long(std::lround(CFGetDoubleParam(param)));
}

// A text that is no number reads as 0, as does a parameter out of range; CFGetParamInfo tells
// these cases apart.
double Spread::CFGetDoubleParam(int param) const
{
    if (param < 1 || param > int(m_cfArgs.size()))
        return 0;
    const FormulaValue& v = m_cfArgs[param - 1];
    return v.kind == FormulaValue::Number ? v.number : v.text.toDouble();
}

QString Spread::CFGetStringParam(int param) const
{
    if (param < 1 || param > int(m_cfArgs.size()))
        return {};
    const FormulaValue& v = m_cfArgs[param - 1];
    return v.kind == FormulaValue::Number ? numberText(v.number) : v.text;
}

void Spread::CFSetResult(const QVariant& value)
{
    m_cfResult = value;
    // The flag separates a handler that gave a result from one that stayed silent, whatever the
    // value is.
    m_cfHasResult = true;
}

// What a formula sees of a cell. Only float and integer cells yield numbers: "12" in an edit cell
// is passed on as text. Empty cells and positions outside the grid yield an empty value.
FormulaValue Spread::cellValue(long col, long row) const
{
    if (!m_model->contains(col, row))
        return {};
    const Cell& c = m_model->cell(col, row);
    if (c.text.isEmpty())
        return {};
    if (c.format.type == CellTypeFloat || c.format.type == CellTypeInteger) {
        double d = 0;
        if (isNumberText(c.text, &d))
            return FormulaValue::ofNumber(d);
    }
    return FormulaValue::ofText(c.text);
}

// Collects requests: three changes within one event mark the results stale three times but queue a
// single calculation. Requests made during a calculation are ignored, since its own writes would
// otherwise start another round.
void Spread::recalc()
{
    if (m_recalcing || m_model->formulas().isEmpty())
        return;
    m_stale = true;
    if (!m_recalcQueued) {
        m_recalcQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_recalcQueued = false;
            // If a reader has already forced the calculation, nothing is stale by now and this
            // does nothing.
            guarded([&] { ensureCalculated(); });
        });
    }
}

// Lets const readers such as ClipboardCopy get current results without waiting for the timer. A
// custom function handler that reads cells during a calculation gets the texts as they are,
// without recursion.
void Spread::ensureCalculated() const
{
    if (m_stale && !m_recalcing)
        const_cast<Spread*>(this)->calculateNow();
}

void Spread::calculateNow()
{
    m_stale = false;
    m_recalcing = true;
    // Two passes settle formulas that read other formula cells of later rows.
    for (int pass = 0; pass < 2; ++pass) {
        // When a formula reads another that comes later in this order, the first pass gives it the
        // old result and the second the new one.
        for (auto it = m_model->formulas().cbegin(); it != m_model->formulas().cend(); ++it) {
            const long c = SpreadModel::keyCol(it.key()), r = SpreadModel::keyRow(it.key());
            FormulaContext ctx;
            ctx.col = c;
            ctx.row = r;
            ctx.cell = [this](long cc, long rr) { return cellValue(cc, rr); };
            // Returning false means the name is not registered here; returning true means the call
            // was handled, with ok telling whether it produced a value.
            ctx.custom = [this, c, r](const QString& name, const std::vector<FormulaValue>& args,
                                      FormulaValue& result, bool& ok) {
                if (!m_customFunctions.contains(name))
                    return false;
                // The arguments are set and the last result cleared before the event, so the
                // handler reads this call's values and an earlier answer cannot pass for its own.
                m_cfArgs = args;
                m_cfHasResult = false;
                m_cfResult = QVariant();
                int status = 0;
                emit evCustomFunction(name, int(args.size()), c, r, status);
                // A call succeeds only if the handler set a result and left the status at 0.
                ok = m_cfHasResult && status == 0;
                if (ok) {
                    if (m_cfResult.typeId() == QMetaType::QString)
                        result = m_cfResult.toString().isEmpty()
                                     ? FormulaValue{}
                                     : FormulaValue::ofText(m_cfResult.toString());
                    else
                        result = FormulaValue::ofNumber(m_cfResult.toDouble());
                }
                return true;
            };
            FormulaValue v;
            QString text;
            // An empty value leaves the text empty. In a float cell with 2 decimals 2.5 becomes
            // "2.50"; elsewhere the forms' rule words the number, or numberText does when that
            // rule declines.
            if (evaluateFormula(it.value(), ctx, v)) {
                if (v.kind == FormulaValue::Number) {
                    const Cell& cell = m_model->cell(c, r);
                    if (cell.format.type == CellTypeFloat)
                        text = QString::number(v.number, 'f', cell.format.decimals);
                    else if (const auto& shown = formRules().resultText; shown)
                        text = shown(*this, c, r, v.number).value_or(numberText(v.number));
                    else
                        text = numberText(v.number);
                } else if (v.kind == FormulaValue::Text) {
                    text = v.text;
                }
            } else {
                text = QStringLiteral("#VALUE");
            }
            // The cell still holds the previous result here, so the dirty test has to come before
            // setText. In a bound column "5" turning into "5.00" only rewrites the text, while "5"
            // turning into "6" also marks the cell dirty.
            Cell& cell = m_model->cell(c, r);
            if (text == cell.text)
                continue;
            // A result in a bound column is stored with its row, so what the
            // data hold (and the reports print) follows the operands. A text
            // that only re-formats the stored number is not a change.
            if (isBoundRecord(c, r) && !sameValue(cell.text, text))
                cell.dirty = true;
            m_model->setText(c, r, text);
        }
    }
    m_recalcing = false;
}

} // namespace grid
