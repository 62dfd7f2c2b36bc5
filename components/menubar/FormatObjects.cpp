/*
 * Stores the current drawing, text and dimension formats and mirrors many of them on tool buttons
 * and combo boxes. The setters store a value first and then refresh the widget that shows it.
 * Width, style and fill pictures are painted by the static functions of the picker classes from
 * the values stored at that moment, so colours have to be set before the pictures that use them.
 * In clsFormatVector the fore colour and the fill style also adjust each other.
 */
#include "menubar/FormatObjects.h"

#include "gdi/Colour.h"
#include "gdi/Fonts.h"
#include "menubar/Pickers.h"

#include <QAbstractButton>
#include <QComboBox>

#include <stdexcept>

namespace menubar {

void setButtonColour(QAbstractButton* button, long colour)
{
    if (!button)
        return;
    const QColor c = gdi::toQColor(colour);
    // The property keeps the number as given, so it can be read back without parsing the style
    // sheet.
    button->setProperty("BackColor", qlonglong(colour));
    // A border of its own makes the style paint the plain colour: the
    // styled bevel of a push button lightens it (red showed as pink).
    button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;").arg(c.name()));
}

// ---- lines and paint ----

void clsFormatVector::setLngLineColor(long v)
{
    m_lineColor = v;
    setButtonColour(cmdLineColor, v);
}

void clsFormatVector::setIntLineWidth(int v)
{
    m_lineWidth = v;
    // A width of 0 or less is stored, but gsSetImage then leaves the old picture in place.
    frmLineWidth::gsSetImage(m_lineColor, m_lineWidth, cmdLineWidth);
}

void clsFormatVector::setIntLineStyle(int v)
{
    m_lineStyle = v;
    frmLineStyle::gsSetImage(m_lineColor, m_lineWidth, m_lineStyle, cmdLineStyle);
}

// A negative colour means transparent and forces fill style 0; another colour lifts style 0 to
// solid 1 and leaves other styles alone. After style 4, setting -1 and then 255 ends at 1, not 4.
// Without the button this coupling is skipped.
void clsFormatVector::setLngForeColor(long v)
{
    m_foreColor = v;
    if (!cmdForeColor)
        return;
    if (v < 0) {
        setButtonColour(cmdForeColor, 16777215);
        cmdForeColor->setText(QStringLiteral("透"));
        if (m_fillStyle != 0)
            m_fillStyle = 0;
    } else {
        setButtonColour(cmdForeColor, v);
        cmdForeColor->setText(QString());
        if (m_fillStyle == 0)
            m_fillStyle = 1;
    }
}

void clsFormatVector::setLngBackColor(long v)
{
    m_backColor = v;
    if (!cmdBackColor)
        return;
    // White stands in on the button only; m_backColor keeps the negative value.
    setButtonColour(cmdBackColor, v < 0 ? 16777215 : v);
    cmdBackColor->setText(v < 0 ? QStringLiteral("透") : QString());
}

void clsFormatVector::setIntFillStyle(int v)
{
    m_fillStyle = v;
    if (!cmdFillStyle)
        return;
    // Must come before the branch below, which for style 0 removes the icon again.
    drawFill();
    if (v != 0) {
        cmdFillStyle->setText(QString());
    } else {
        // The caption says it alone: the picture beside it would push the
        // word out of the narrow button.
        cmdFillStyle->setIcon(QIcon());
        cmdFillStyle->setText(QStringLiteral("透"));
        if (m_foreColor > 0)
            m_foreColor = -1;
    }
}

void clsFormatVector::drawFill()
{
    frmFillStyle::gsSetImage(m_lineColor, m_foreColor, m_backColor, m_fillStyle, cmdFillStyle);
}

// ---- text ----

void clsFormatFont::setStrFontName(const std::string& name)
{
    if (name == m_fontName)
        return;
    // The early return compares the name as asked, before the fallback, so an unknown face is
    // looked up again on each call.
    m_fontName = name.empty() || !gdi::isKnownFace(name) ? std::string("ＭＳ ゴシック") : name;
    if (cmbFontType)
        cmbFontType->setCurrentText(QString::fromStdString(m_fontName));
}

bool clsFormatFont::blnFontStyle(int index) const
{
    if (index < 0 || index > 3)
        throw std::out_of_range("blnFontStyle");
    return m_style[std::size_t(index)];
}

void clsFormatFont::setBlnFontStyle(int index, bool v)
{
    // Checked before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index > 3)
        throw std::out_of_range("blnFontStyle");
    m_style[std::size_t(index)] = v;
}

// ---- dimensions ----

int clsForamatDimension::intArrowType(int index) const
{
    if (index < 0 || index > 2)
        throw std::out_of_range("intArrowType");
    return m_arrow[std::size_t(index)];
}

void clsForamatDimension::setIntArrowType(int index, int v)
{
    if (index < 0 || index > 2)
        throw std::out_of_range("intArrowType");
    m_arrow[std::size_t(index)] = v;
    // Index 2 has no list, and a negative type is stored without moving the list's selection.
    QComboBox* list = index == 0 ? cmbStartType : index == 1 ? cmbEndType : nullptr;
    if (list && v >= 0)
        list->setCurrentIndex(v);
}

void clsForamatDimension::setLngColor(long v)
{
    if (v == m_colour)
        return;
    m_colour = v;
    setButtonColour(cmdDimColor, v);
}

} // namespace menubar
