/*
 * Offers eleven fixed scales and a typed one, and returns the chosen denominator without changing
 * the drawing itself. The option buttons and the text field both feed m_scale, which OK returns.
 * The field also shows the denominator of a fixed scale, but can be edited only with the last
 * option.
 */
#include "forms/dlgScale.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace cadfilesforms {

dlgScale::dlgScale() : ToolDialog("dlgScale", "図面縮尺")
{
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 12; ++i) {
        const short v = kScales[static_cast<std::size_t>(i)];
        // The zero entry has no denominator of its own, so its label stops at "1/".
        m_opt[i] = new QRadioButton(v != 0 ? "1/" + signedText(v) : QString("1/"), this);
        m_opt[i]->setObjectName(QStringLiteral("optScale(%1)").arg(i));
        group->addButton(m_opt[i], i);
        // Three to a row, which puts button 11 at row 3, column 2, directly left of the text
        // field.
        grid->addWidget(m_opt[i], i / 3, i % 3);
        connect(m_opt[i], &QRadioButton::clicked, this, [this, i] { optionClicked(i); });
    }
    m_txtScale = new QLineEdit(this);
    m_txtScale->setObjectName("txtScale");
    grid->addWidget(m_txtScale, 3, 3);
    top->addLayout(grid);
    connect(m_txtScale, &QLineEdit::textChanged, this, [this] { textChanged(); });

    QPushButton* cmdOK = addButtons(top);
    top->addWidget(helpPanel({"図面縮尺の設定", "図面縮尺を選択して指定してください。", "　　縮尺範囲　　　　1/1 ～　1/30,000",
                              "任意の図面縮尺を指定する場合は直接数値で指定してください。"}));
    connect(cmdOK, &QPushButton::clicked, this, [this] { finish(m_scale); });
}

short dlgScale::gfShow(cadapi::CadRoot& root, short current)
{
    // Button 11 stands for the typed scale and is the fallback: 200 selects button 6, while 250
    // matches nothing and enables the field.
    int chosen = 11;
    for (int i = 0; i < 12; ++i)
        if (kScales[static_cast<std::size_t>(i)] != 0 && kScales[static_cast<std::size_t>(i)] == current)
            chosen = i;
    m_opt[chosen]->setChecked(true);
    m_txtScale->setEnabled(chosen == 11);
    // Set directly because setText() emits nothing when the field already holds the same text.
    m_scale = current;
    m_txtScale->setText(QString::number(current));
    return static_cast<short>(showFrame(root, current));
}

void dlgScale::optionClicked(int index)
{
    const short v = kScales[static_cast<std::size_t>(index)];
    m_txtScale->setEnabled(v == 0);
    // Choosing the typed option keeps the present number as the starting point for editing.
    if (v != 0) {
        m_scale = v;
        m_txtScale->setText(QString::number(v));
    }
}

void dlgScale::textChanged()
{
    if (m_busy)
        return;
    // Empty or unreadable text counts as 0 and becomes 1; 99999 becomes 30000, which still fits in
    // a short.
    const long v = std::clamp(leadingNumber(m_txtScale->text(), 8), 1L, 30000L);
    m_scale = static_cast<short>(v);
    rewrite(m_txtScale, QString::number(v));
}

} // namespace cadfilesforms
