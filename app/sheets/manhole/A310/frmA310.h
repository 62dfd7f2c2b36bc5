#pragma once

// The entry form of sheet code A310 (manhole quantity calculation): the
// measurer and the title, the page's 17 manhole rows in one grid and the
// page totals below it. Every edit is stored at once; the totals that
// depend on the changed column are recomputed and stored with it.

#include "ado/Adodc.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"

#include <QMap>
#include <memory>

class QLabel;
class ctlSheetLink;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class TextBox;
}

class frmA310 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA310(QWidget* parent = nullptr);
    ~frmA310() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

    // The footer box of a FOOT column.
    input::TextBox* footBox(const QString& column) const { return m_footBoxes.value(column); }

private:
    long mfInitForm();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    long mfLoadFoot();
    void msCalcTotals(long col);
    void msCalcDepthClasses();
    void msTotalKinds(long kindCol, long qtyCol, const char* kindPrefix, const char* qtyPrefix);
    void setFoot(const QString& column, const QString& text);
    void storeFoot();
    void storeRow(ado::Adodc& dc);

    void sprBody_Change(long col, long row);
    void sprBody_KeyDown(int& keyCode, int shift);
    void msScrollCell(long col, long row, bool focus);
    void buildControls();
    void buildFooter(int top, int width);
    void wireFootKikaku();

    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoFoot;
    ado::Adodc adoSokutei;
    ado::Adodc adoTitle;
    std::unique_ptr<grid::AdodcSource> m_bodySource;

    QLabel* lblTitle = nullptr;
    QLabel* lblKikakuKubun = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::DataCombo* dbcTitle = nullptr;
    grid::Spread* sprBody = nullptr;
    ctlSheetLink* ctlSheetLink1 = nullptr;
    QMap<QString, input::TextBox*> m_footBoxes;
};
