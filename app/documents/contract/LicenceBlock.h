#pragma once

// The two construction-licence lines a document form shows for a company:
// licensed trade, rings over 大臣/知事 and 特定/一般, the licence year and
// number and the licence date, all shown only.

#include "core/Mod_DBIO.h"

#include <array>

class QLabel;
class QLineEdit;
class QWidget;

namespace contract {

struct LicenceLine
{
    QLineEdit* gyousyu = nullptr;
    QLineEdit* tokuhanNo = nullptr;
    QLineEdit* kyokaNo = nullptr;
    QLineEdit* dateKyoka = nullptr;
    QLabel* daijin = nullptr;
    QLabel* tiji = nullptr;
    QLabel* tokutei = nullptr;
    QLabel* ippan = nullptr;
};

class LicenceBlock
{
public:
    // Builds the captions and both lines into `frame`; the fixed texts before
    // the licence year, before and after the licence number read `fixedTexts`
    // (each form spells them its own way) and are named as `fixedNames`
    // gives them, per line.
    void build(QWidget* frame, const std::array<std::array<const char*, 3>, 2>& fixedNames,
               const std::array<const char*, 3>& fixedTexts);
    // Empties the boxes and hides the rings.
    void clear();
    // Shows the licence columns of the company row `rs`.
    void show(const Mod_DBIO::AdoRecordset& rs);

    std::array<LicenceLine, 2> lines;
};

} // namespace contract
