#pragma once

// The current formats of the three tool bands, each keeping its band's
// buttons showing the format: lines and paint, text, dimensions. While a
// button is absent a value is only stored.

#include <array>
#include <string>

class QAbstractButton;
class QComboBox;
class QLabel;
class QWidget;

namespace menubar {

class clsFormatVector
{
public:
    QAbstractButton* cmdLineColor = nullptr;
    QAbstractButton* cmdLineWidth = nullptr;
    QAbstractButton* cmdLineStyle = nullptr;
    QAbstractButton* cmdForeColor = nullptr;
    QAbstractButton* cmdBackColor = nullptr;
    QAbstractButton* cmdFillStyle = nullptr;

    long lngLineColor() const { return m_lineColor; }
    void setLngLineColor(long v);
    int intLineWidth() const { return m_lineWidth; }
    void setIntLineWidth(int v);
    int intLineStyle() const { return m_lineStyle; }
    void setIntLineStyle(int v);
    long lngForeColor() const { return m_foreColor; }
    void setLngForeColor(long v);
    long lngBackColor() const { return m_backColor; }
    void setLngBackColor(long v);
    int intFillStyle() const { return m_fillStyle; }
    void setIntFillStyle(int v);

private:
    void drawFill();

    long m_lineColor = 0;
    int m_lineWidth = 1;
    int m_lineStyle = 0;
    long m_foreColor = 0;
    long m_backColor = 16777215;
    int m_fillStyle = 0;
};

class clsFormatFont
{
public:
    QComboBox* cmbFontType = nullptr;
    QAbstractButton* cmdFontColor = nullptr;

    const std::string& strFontName() const { return m_fontName; }
    // An empty or uninstalled face falls back to "ＭＳ ゴシック".
    void setStrFontName(const std::string& name);
    // Index 0 bold, 1 strike-through, 2 underline, 3 fixed aspect ratio;
    // another index raises std::out_of_range.
    bool blnFontStyle(int index) const;
    void setBlnFontStyle(int index, bool v);
    long lngFontColor() const { return m_fontColor; }
    void setLngFontColor(long v) { m_fontColor = v; }

private:
    std::string m_fontName = "ＭＳ ゴシック";
    std::array<bool, 4> m_style{};
    long m_fontColor = 0;
};

class clsForamatDimension
{
public:
    QComboBox* cmbStartType = nullptr;
    QComboBox* cmbEndType = nullptr;
    QAbstractButton* cmdDimColor = nullptr;

    // Index 0 start point, 1 end point (2 exists, unused); another index
    // raises std::out_of_range.
    int intArrowType(int index) const;
    void setIntArrowType(int index, int v);
    int intDispPos() const { return m_dispPos; }
    void setIntDispPos(int v) { m_dispPos = v; }
    int intDispAway() const { return m_dispAway; }
    void setIntDispAway(int v) { m_dispAway = v; }
    int intLineOut() const { return m_lineOut; }
    void setIntLineOut(int v) { m_lineOut = v; }
    long lngColor() const { return m_colour; }
    void setLngColor(long v);

private:
    std::array<int, 3> m_arrow{};
    int m_dispPos = 0;
    int m_dispAway = 0;
    int m_lineOut = 0;
    long m_colour = 0;
};

// A button's face colour (the colour buttons show their value so).
void setButtonColour(QAbstractButton* button, long colour);

} // namespace menubar
