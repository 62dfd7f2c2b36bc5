#pragma once

// The font attribute window: face, decorations, colour, size mode and
// alignment of texts, for the current attributes (mode 0) or the marked
// figures (modes 1 and 2). The size travels packed: size mode - 100 x
// alignment.

#include "forms/AttributeWindow.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

namespace cadeditforms {

class frmAttributeFont : public AttributeWindow
{
    Q_OBJECT
public:
    frmAttributeFont();
    // 1 when closed with "閉じる" or Escape (values untouched); 0 with the
    // values written back when closed otherwise.
    long gfShowForm(cadapi::CadRoot* root, short mode, std::string& FontName, short& FontSize, long& FontColor,
                    short& FontBold, short& FontItalic, short& FontStrikethru, short& FontUnderLine);
    void gsChange(cadapi::CadRoot* root, short mode, const std::string& FontName, short FontSize, long FontColor,
                  short FontBold, short FontItalic, short FontStrikethru, short FontUnderLine);

protected:
    void msApply() override;
    void msSetCurrent() override;
    const char* groupWord() const override { return "Font"; }
    long closeFlag() const override { return 1; }

private:
    void msTake(const std::string& FontName, short FontSize, long FontColor, short FontBold, short FontItalic,
                short FontStrikethru, short FontUnderLine);
    void msCheckName(const QString& name);
    void msArrangeRule();
    short packed() const { return static_cast<short>(m_sizeMode - 100 * m_align); }

    std::string m_fontName;
    int m_sizeMode = 0, m_align = 0;
    long m_fontColor = 0;
    short m_bold = 0, m_italic = 0, m_strike = 0, m_underline = 0;

    QComboBox* m_cmbFontType = nullptr;
    QCheckBox* m_chkBold = nullptr;
    QCheckBox* m_chkStrikethru = nullptr;
    QCheckBox* m_chkUnderLine = nullptr;
    QGroupBox* m_frmArrange = nullptr;
    std::array<QRadioButton*, 5> m_optSize{};
    std::array<QRadioButton*, 3> m_optArrange{};
    QPushButton* m_cmdColor = nullptr;
};

} // namespace cadeditforms
