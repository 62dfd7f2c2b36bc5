#pragma once

// Grid services every entry form uses: the digit registry and number check,
// Enter and arrow movement, typed keys, the input method, the cell formula
// functions, clearing, the decorated cell forms, and the copies between a
// bound grid and a visible grid through the grid-bridge control.

#include "grid/AdodcSource.h"
#include "grid/SheetLink.h"
#include "grid/Spread.h"
#include "vb/Variant.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include <string>

class QWidget;

namespace Mod_Spread {

// ---- digit registry and number check

void gsClearDigitSpecs();
long gfRegistColDigit(int gridNo, long col, long intDigits, long decDigits);
long gfRegistRowDigit(int gridNo, long row, long intDigits, long decDigits);
long gfMaxDigitGrid();
// Makes the registry's cells of `gridNo` the number cells of `spr` from now
// on, before any of them is checked.
void gsLinkDigitGrid(grid::Spread& spr, int gridNo);
void gsCheckAllDigits(grid::Spread& spr, int gridNo);
void gsCheckActiveDigit(grid::Spread& spr, int gridNo);
void gsCheckActiveDigitEx(grid::Spread& spr, int gridNo, long& spec);
void gsCheckCellDigit(grid::Spread& spr, int gridNo, long col, long row, long& spec);
long gfCountDigits(const QString& numberText, long flag);
// A computed number in the digit form the registry gives its cell (its
// column first, then its row), as typed values of the cell show, its whole
// integer part when that is wider than the form; nothing when the cell has
// no digit form.
std::optional<QString> gfDigitText(int gridNo, long col, long row, double value);
// The integer and decimal digits the registry gives a cell of a grid the
// shown form's digit checks have named; nothing for another cell.
std::optional<std::pair<long, long>> gfCellDigits(const grid::Spread& spr, long col, long row);

// ---- keys, input method and editing

void gsMoveCellByKey(grid::Spread& spr, int& keyCode, int shift);
QString gfKeyToEditChar(int keyCode, int shift, grid::Spread& spr);
long gfSetIme(int mode, QWidget* control);
void gsAddCustomFunction(grid::Spread& spr);
void gsCustomFunction(grid::Spread& spr, const QString& name, int paramCount, long col, long row,
                      int& status);
long gsClearSelCells(grid::Spread& spr);
bool gfClearSpread(grid::Spread& spr);
long gsSelectCellText(grid::Spread& spr, long col, long row, int mode);
void gsResetSelBlock(grid::Spread& spr);
void gsSetFocusIfAble(QWidget* control);
// Whether a grid getting the focus got it from a press of the pointer: the
// focus comes before the grid takes the pressed cell, so a form that brings
// the active cell into view as the grid gets the focus would scroll the
// pressed cell away from under the pointer, and the press would take another.
bool gfFocusByPress();

// ---- cell forms and grid-bridge services

long gsSetNoCell(grid::Spread& spr, long col, long row, long mode);
long gsSetSignCell(grid::Spread& spr, long col, long row, long mode);
// What a sign cell tells the user when it holds a typed value to ±20.
QString signCellBoundsMessage();
long gsSetScaleCell(grid::Spread& spr, long col, long row, long mode);
void gsSetLastRowMark(grid::Spread& spr);
void gsSetColWidthByRows(grid::Spread& spr, long col, long rowCount, double scrollWidth,
                         double width);
bool gfGetCellNumber(grid::Spread& spr, long col, long row, vb::Variant& value);
// What a date cell shows after the user put `typed` into it: the date the
// date check reads ("yyyy/mm/dd", era text with `wareki`), "" for an empty
// text, or, after the check's message, the text the cell had before the
// change (nothing when it is not known), the edit ending refused.
QString gfCheckedDateCell(grid::Spread& spr, long col, long row, const QString& typed,
                          bool wareki = false);
// Has the cells `isDate` names take a date: a typed text is read by the
// date check as the cell takes it, and one that is no date is refused (with
// the check's message) before the cell, its row or the data see it.
void gsSetDateCells(grid::Spread& spr, std::function<bool(long col, long row)> isDate,
                    bool wareki = false);
void gsSetCellFormula(grid::Spread& spr, long col, long row, const QString& formula);

// Binds the data control to `sql` and lets the bridge copy its rows into the
// visible grid: 0 copied, 1 no rows or the copy failed, else the error number
// of the binding (the bridge is then left alone).
long gfLoadSpreadData(grid::AdodcSource& adodc, grid::ISheetLink& link, grid::Spread& spr,
                      const std::string& sql, long direction);
bool gfSaveSpreadData(grid::ISheetLink& link, long col, long row, long lastCol = -1,
                      long lastRow = -1);
void gsSaveBoundCells(grid::Spread& spr, long col, long row, long lastCol = -1, long lastRow = -1);

} // namespace Mod_Spread
