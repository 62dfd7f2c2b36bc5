/*
 * Edits the grid switch, grid spacing, snap switch and snap division of a drawing. gfShow() loads
 * the current values into the fields, edits are normalised and the rounding label recalculated as
 * the text changes, and ok() writes the values back. Nothing reaches the drawing before ok(), so
 * cancelling leaves its settings as they were. One spacing field and one division field serve both
 * axes: X is shown, and X and Y are written alike.
 */
#include "forms/dlgGrid.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/Display.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace cadfilesforms {

dlgGrid::dlgGrid() : ToolDialog("dlgGrid", "グリッド")
{
    auto* top = new QVBoxLayout(this);
    auto* fraGrid = new QGroupBox("グリッド", this);
    auto* g = new QHBoxLayout(fraGrid);
    m_chkGrid = new QCheckBox("表示", fraGrid);
    m_chkGrid->setObjectName("chkGrid");
    m_chkGrid->setToolTip("グリッドを表示する場合チェックしてください");
    m_txtGridX = new QLineEdit(fraGrid);
    m_txtGridX->setObjectName("txtGridX");
    m_txtGridX->setToolTip("グリッド間隔を指定してください");
    g->addWidget(m_chkGrid);
    g->addWidget(new QLabel("表示間隔", fraGrid));
    g->addWidget(m_txtGridX);
    g->addWidget(new QLabel("mm", fraGrid));
    top->addWidget(fraGrid);

    auto* fraSnap = new QGroupBox("スナップ", this);
    auto* s = new QHBoxLayout(fraSnap);
    m_chkRound = new QCheckBox("丸め", fraSnap);
    m_chkRound->setObjectName("chkRound");
    m_chkRound->setToolTip("スナップを実行する場合チェックしてください");
    m_lblSnap = new QLabel(fraSnap);
    m_lblSnap->setObjectName("lblSnap");
    m_txtDivX = new QLineEdit(fraSnap);
    m_txtDivX->setObjectName("txtDivX");
    m_txtDivX->setToolTip("スナップしたいグリッドの分割数を指定してください");
    s->addWidget(m_chkRound);
    s->addWidget(m_lblSnap);
    s->addWidget(m_txtDivX);
    top->addWidget(fraSnap);

    QPushButton* cmdOK = addButtons(top);
    top->addWidget(helpPanel({"グリッドの設定", "グリッド", "グリッドを表示する場合、「表示」チェックボックスをチェックしてください。",
                              "スナップ", "入力座標をグリッドへの丸め込む場合、「丸め」チェックボックスをチェックしてください。",
                              "丸め量はグリッド間隔の分割数を指定します。"}));

    // clicked fires for the user's clicks but not for setChecked(), so formLoad() has to call
    // checkRules() itself.
    connect(m_chkGrid, &QCheckBox::clicked, this, [this] { checkRules(); });
    connect(m_chkRound, &QCheckBox::clicked, this, [this] { checkRules(); });
    connect(m_txtGridX, &QLineEdit::textChanged, this, [this] { textChanged(); });
    connect(m_txtDivX, &QLineEdit::textChanged, this, [this] { textChanged(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { ok(); });
}

short dlgGrid::gfShow(cadapi::CadRoot& root)
{
    // Set ahead of showFrame(), because formLoad() already reads the settings through it.
    m_root = &root;
    formLoad();
    return static_cast<short>(showFrame(root, 1));
}

void dlgGrid::formLoad()
{
    cadapi::Convert& c = *m_root->clsConvert();
    m_chkGrid->setChecked(m_root->clsDisplay() && m_root->clsDisplay()->GridSwitch());
    // The busy flag is clear here, so setting the text runs textChanged(), which removes the
    // leading blank and fills the label.
    m_txtGridX->setText(signedText(c.dblGridX()));
    m_chkRound->setChecked(c.Snap() != 0);
    m_txtDivX->setText(signedText(c.intSnapX()));
    checkRules();
}

// Each field can be edited only while the box beside it is ticked.
void dlgGrid::checkRules()
{
    for (auto [box, text] : {std::pair{m_chkGrid, m_txtGridX}, std::pair{m_chkRound, m_txtDivX}}) {
        text->setReadOnly(!box->isChecked());
        text->setEnabled(box->isChecked());
    }
}

void dlgGrid::textChanged()
{
    // rewrite() below changes the text again; without this test the handler would call itself.
    if (m_busy)
        return;
    const long grid = leadingNumber(m_txtGridX->text(), 8);
    // Zero leaves the text alone, so the field can be emptied while a new number is typed.
    if (grid != 0)
        rewrite(m_txtGridX, QString::number(grid));
    const long div = leadingNumber(m_txtDivX->text(), 4);
    if (div != 0)
        rewrite(m_txtDivX, QString::number(div));
    // This return also avoids dividing by zero below.
    if (div == 0) {
        m_lblSnap->setText("丸め量 0mm =" + signedText(grid) + " / ");
        return;
    }
    // A spacing of 100 with 3 divisions gives 1000 / 3 / 10 = 33.33, shown as 33. With 5000 and 4
    // the amount is 1250, above 999, so the label shows a fixed caption instead.
    const double amount = (grid * 10.0) / div / 10;
    if (amount > 999)
        m_lblSnap->setText("丸め量(グリッド分割数)");
    else
        m_lblSnap->setText("丸め量 " + signedText(std::nearbyint(amount)) + " mm =" + signedText(grid) + " / ");
}

void dlgGrid::ok()
{
    cadapi::Convert& c = *m_root->clsConvert();
    if (m_root->clsDisplay())
        m_root->clsDisplay()->setGridSwitch(m_chkGrid->isChecked());
    const long grid = leadingNumber(m_txtGridX->text(), 8);
    // Zero or a negative number keeps the spacing the drawing already has. The box is not
    // consulted, so a greyed-out value is written too.
    if (grid > 0) {
        c.setDblGridX(grid);
        c.setDblGridY(grid);
    }
    // On is stored as -1; formLoad() takes a nonzero value as on.
    c.setSnap(m_chkRound->isChecked() ? -1 : 0);
    const long div = leadingNumber(m_txtDivX->text(), 4);
    // The upper bound keeps the cast to short from overflowing; outside the range the old division
    // stays.
    if (div > 0 && div <= 32767) {
        c.setIntSnapX(static_cast<short>(div));
        c.setIntSnapY(static_cast<short>(div));
    }
    finish(1);
}

} // namespace cadfilesforms
