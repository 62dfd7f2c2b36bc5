#pragma once

// The own-company form: the row of MT会社 with code 0, read when the form
// opens and written with one UPDATE in one transaction on OK.

#include <QDialog>

class CompanyGrid;
class QGroupBox;
class QPushButton;
namespace grid {
class Spread;
}

class frmKaisyaMNT : public QDialog
{
public:
    explicit frmKaisyaMNT(QWidget* owner = nullptr);

    grid::Spread* sprBody;
    QPushButton* cmd_Ok;
    QPushButton* cmd_Clear;

    void cmd_Ok_Click();
    void cmd_Clear_Click();
    CompanyGrid* companyGrid() const { return m_grid; }

private:
    long mfLoadData();
    long mfReadKaisya();
    long mfUpdateKaisya();

    CompanyGrid* m_grid;
};
