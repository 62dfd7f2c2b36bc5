#pragma once

// The subcontractor form: the rows of MT会社 other than code 0, listed by
// trade name, one shown in the company grid. Additions and deletions are
// written at once, each in its own transaction; the shown entry's edits are
// saved when another entry is chosen and on OK.

#include <QDialog>
#include <array>
#include <vector>

class CompanyGrid;
class QLabel;
class QListWidget;
class QPushButton;
namespace grid {
class Spread;
}

class frmSitaukeMNT : public QDialog
{
public:
    explicit frmSitaukeMNT(QWidget* owner = nullptr);

    QListWidget* lstKaisya;
    QLabel* lblCounter;
    std::array<QPushButton*, 4> cmdYa;
    QPushButton* cmdNew;
    QPushButton* cmdDelete;
    grid::Spread* sprBody;
    QPushButton* cmdInsert;
    QPushButton* cmd_End;

    void lstKaisya_Click();
    void cmdYa_Click(int index);
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdInsert_Click();
    void cmd_End_Click();

private:
    long mfLoadData();
    long mfLoadKaisyaList();
    long mfReadKaisya(long code);
    long mfSaveKaisya();
    long mfUpdateKaisya();
    long mfAddKaisya();
    long mfInsertKaisya();
    long mfRemoveKaisya();
    long mfDeleteKaisya();
    void msSyncListText();
    void msClearGrid();
    void msSetEditState();
    void enableButtons();
    void selectIndex(int index);

    CompanyGrid* m_grid;
    std::vector<long> mlngKaisyaCode;
    bool mblnLoading = false;
};
