#pragma once

// The entry form of the channel sheet (codes A070, A080, A270, A280; the
// kind is the sheet's 様式枝番号). Three sections: the length items with
// their totals, legend and laying diagram (the list ends in an entry line
// marked "＊"); the longitudinal profile of 17 stations and 16 intervals,
// whose falls and gradients the form computes and stores with the heights
// and distances they follow from; the cross-section of six items at 13
// positions, judged against the page's stored limits.

#include "ado/Adodc.h"
#include "core/Mod_Base.h"
#include "grid/AdodcSource.h"
#include "sheets/family/GrowingRows.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class ctlSheetLink;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class TextBox;
} // namespace input

class frmASuiro : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmASuiro(QWidget* parent = nullptr);
    ~frmASuiro() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

    // The kind's name in the title, "" for a branch number outside 1-6.
    static QString kindName(long edaNo);

private:
    struct Kousyu
    {
        long code = 0;
        QString name, symbol;
    };
    struct Limits
    {
        std::optional<double> upper, lower;
        QString unit;
    };

    void buildControls();
    void buildEntyo(QWidget* frame);
    void buildJudan(QWidget* frame);
    void buildOudan(QWidget* frame);
    void wireGrids();
    long mfInitForm();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    long mfLoadKousyuKigou();
    void setKousyuList();
    bool judgesLength() const;

    // Length section.
    double mfCalcEntyoSum();
    void msMakeHanrei();
    void msDrawDiagram();
    void msFitLegend();
    void msRefreshEntyo();
    void msCheckEntyoRow(long row);
    void msDispEntyoKijunti();
    // Brings the active cell of a section's grid (1 length, 2 longitudinal,
    // 3 cross-section) into the work area's view, with the focus first when
    // `focus`.
    void msScrollToActiveCell(grid::Spread& grid, int section, bool focus);
    void sprEntyoBody_Change(long col, long row);
    void sprEntyoBody_KeyDown(int& keyCode, int shift);

    // Longitudinal section.
    QString fallText(long interval) const;
    QString gradientText(long interval) const;
    long msWriteJudan(const std::vector<std::pair<int, std::pair<long, long>>>& cells);
    long msCalcIntervals(long first, long last, bool writeHeights, long heightCol);
    void sprJudanBody_Change(int i, long col, long row);
    void sprJudanBody_KeyDown(int i, int& keyCode, int shift);
    void sprJudanBody_EditMode(int i, long col, long row, int mode);

    // Cross-section section.
    void msShowOudanHead();
    void msCheckOudanCell(long col, long row);
    void msDispOudanKijunti(long col);
    void sprOudanBody_KeyDown(int& keyCode, int shift);

    KijuntiRecord mtypKijun;
    std::vector<Kousyu> m_kousyu;
    QString m_kousyuList;
    Limits m_oudan[6];

    ado::Adodc adoEntyoHead;
    ado::Adodc adoSokutei;
    ado::Adodc adoEntyoBody;
    ado::Adodc adoJudanBody[2];
    ado::Adodc adoOudanHead;
    ado::Adodc adoOudanBody;
    std::unique_ptr<grid::AdodcSource> m_entyoSource;
    std::unique_ptr<grid::AdodcSource> m_judanSource[2];
    std::unique_ptr<grid::AdodcSource> m_oudanSource;
    std::unique_ptr<family::GrowingRows> m_rows;

    QLabel* lblTitle = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    QLabel* picHusetu = nullptr;
    QLabel* lblKomoku[6] = {};
    QLabel* lblOver[6] = {};
    QLabel* lblOverTani[6] = {};
    QLabel* lblUnder[6] = {};
    QLabel* lblUnderTani[6] = {};
    input::DataCombo* dbcSokutei = nullptr;
    input::TextBox* txtHead[2] = {};
    grid::Spread* sprEntyoBody = nullptr;
    grid::Spread* sprSum = nullptr;
    grid::Spread* sprHanrei = nullptr;
    grid::Spread* sprJudanBody[2] = {};
    ctlSheetLink* m_links[2] = {};
    grid::Spread* sprOudanBody = nullptr;
};
