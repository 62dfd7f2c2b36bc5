#include "widget/dlgInputText.h"

#include "forms/ModalRunner.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace qxcad {

dlgInputText::dlgInputText(QWidget* surface, const QRect& area, const QString& prompt, const QString& text)
    : QDialog(surface, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("dlgInputText");
    setWindowTitle(prompt);
    m_txtInput = new QLineEdit(text, this);
    m_txtInput->setObjectName("txtInput");
    m_txtInput->setPlaceholderText(prompt);
    m_txtInput->setToolTip(prompt);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_txtInput);
    connect(m_txtInput, &QLineEdit::returnPressed, this, &QDialog::accept);
    const QPoint topLeft = surface ? surface->mapToGlobal(area.topLeft()) : area.topLeft();
    setGeometry(QRect(topLeft, area.size()));
}

std::optional<std::string> dlgInputText::gfShow()
{
    m_txtInput->selectAll();
    m_txtInput->setFocus();
    forms::runModal(*this);
    if (result() != QDialog::Accepted)
        return std::nullopt;
    return m_txtInput->text().toStdString();
}

} // namespace qxcad
