/*
 * Lets the user pick a paper size and direction and returns them as one number, without changing
 * the drawing itself. Sizes A0 to A7 are 0 to 7, B0 to B6 are 100 to 106, and portrait adds 200.
 * gfShow() splits the current code into button states, the size buttons keep m_code up to date,
 * and OK joins size and direction again.
 */
#include "forms/dlgPaper.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cadfilesforms {

dlgPaper::dlgPaper() : ToolDialog("dlgPaper", "用紙設定")
{
    auto* top = new QVBoxLayout(this);
    auto* fraSide = new QGroupBox("用紙の向き", this);
    auto* s = new QHBoxLayout(fraSide);
    const char* sides[] = {"横", "縦"};
    for (int i = 0; i < 2; ++i) {
        m_side[i] = new QRadioButton(sides[i], fraSide);
        m_side[i]->setObjectName(QStringLiteral("OptSide(%1)").arg(i));
        s->addWidget(m_side[i]);
    }
    top->addWidget(fraSide);
    auto* fraKind = new QGroupBox("用紙の種類", fraSide);
    auto* k = new QGridLayout(fraKind);
    // The A and B buttons act as one choice.
    auto* kinds = new QButtonGroup(this);
    for (int i = 0; i < 8; ++i) {
        m_optA[i] = new QRadioButton(QStringLiteral("A%1").arg(i), fraKind);
        m_optA[i]->setObjectName(QStringLiteral("optA(%1)").arg(i));
        kinds->addButton(m_optA[i]);
        k->addWidget(m_optA[i], i, 0);
        // Runs for clicks but not for setChecked(), so gfShow() has to set m_code itself.
        connect(m_optA[i], &QRadioButton::clicked, this, [this, i] { m_code = static_cast<short>(i); });
    }
    for (int i = 0; i < 7; ++i) {
        m_optB[i] = new QRadioButton(QStringLiteral("B%1").arg(i), fraKind);
        m_optB[i]->setObjectName(QStringLiteral("optB(%1)").arg(i));
        kinds->addButton(m_optB[i]);
        k->addWidget(m_optB[i], i, 1);
        connect(m_optB[i], &QRadioButton::clicked, this, [this, i] { m_code = static_cast<short>(100 + i); });
    }
    top->addWidget(fraKind);

    QPushButton* cmdOK = addButtons(top);
    top->addWidget(helpPanel({"用紙サイズの設定", "用紙の種類と向きを指定します"}));
    connect(cmdOK, &QPushButton::clicked, this,
            [this] { finish(m_code + (m_side[1]->isChecked() ? 200 : 0)); });
}

short dlgPaper::gfShow(cadapi::CadRoot& root, short current)
{
    // 304 selects portrait and leaves 104, which ticks B4.
    short code = current;
    m_side[code >= 200 ? 1 : 0]->setChecked(true);
    if (code >= 200)
        code = static_cast<short>(code - 200);
    if (code < 100 && code >= 0 && code < 8)
        m_optA[code]->setChecked(true);
    else if (code >= 100 && code - 100 < 7)
        m_optB[code - 100]->setChecked(true);
    // Kept even if the code matches no size button, so OK returns the same code until a size is
    // clicked.
    m_code = code;
    return static_cast<short>(showFrame(root, current));
}

} // namespace cadfilesforms
