/*
 * Edits the face, decorations, colour, size mode and alignment of texts in members that the
 * controls write directly. gfShowForm unpacks the caller's values through msTake, brings members
 * and controls into agreement, runs the window and writes back on result 0; gsChange unpacks and
 * applies without the window. Size mode and alignment are held apart while editing and joined
 * again by packed() wherever they leave. msCheckName decides the face and msArrangeRule ties the
 * alignment to the size mode.
 */
#include "forms/frmAttributeFont.h"

#include "api/CadRoot.h"
#include "edit/clsAtribute.h"
#include "edit/clsEditFigure.h"
#include "gdi/Fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>

namespace cadeditforms {

namespace {

// Chosen by msCheckName when the text has no face; it need not be in the offered list.
const char* const kFallback = "ＭＳ ゴシック";
// Options from the top: 0, 1, 4, 2, 3.
const char* const kSizes[] = {"自動", "縦横比固定", "高さのﾌｫﾝﾄｻｲｽﾞ（幅圧縮）", "幅のﾌｫﾝﾄｻｲｽﾞ（高さ圧縮）",
                              "高さのﾌｫﾝﾄｻｲｽﾞ（幅拡張）"};
// Option i stands for size mode -i, and this table moves it on the screen without changing its
// code: option 4 sits on row 2, at 240 + 2 x 290 = 820 twips, yet still sets -4.
const int kSizeRow[] = {0, 1, 3, 4, 2};
const char* const kArranges[] = {"中央配置", "左配置", "右配置"};

} // namespace

frmAttributeFont::frmAttributeFont() : AttributeWindow("frmAttributeFont", "文字書式", 3210, 7350)
{
    msAddHelp({"文字書式", "文字の書式を設定します。",
               "文字図形が選択されている場合、「変更」ボタンを押すと選択文字の書式を変更します。",
               "縦横比を固定すると指定領域の短辺方向に収まるサイズをフォントサイズとします。"},
              90, 3030);
    auto* fraName = new QGroupBox("フォント名", this);
    fraName->setObjectName("fraFontName");
    placeTwips(fraName, 90, 1560, 3030, 700);
    m_cmbFontType = new QComboBox(fraName);
    m_cmbFontType->setObjectName("cmbFontType");
    m_cmbFontType->setEditable(false);
    placeTwips(m_cmbFontType, 120, 260, 2790, 330);
    // The picked name is checked once it is picked.
    connect(m_cmbFontType, &QComboBox::activated, this,
            [this] { guarded([this] { msCheckName(m_cmbFontType->currentText()); }); });

    auto* frmStyle = new QGroupBox("文字装飾", this);
    frmStyle->setObjectName("frmStyle");
    placeTwips(frmStyle, 90, 2320, 3030, 600);
    m_chkBold = new QCheckBox("太線", frmStyle);
    m_chkBold->setObjectName("chkBold");
    placeTwips(m_chkBold, 90, 240, 800, 300);
    m_chkStrikethru = new QCheckBox("取り消し線", frmStyle);
    m_chkStrikethru->setObjectName("chkStrikethru");
    placeTwips(m_chkStrikethru, 900, 240, 1300, 300);
    m_chkUnderLine = new QCheckBox("下線", frmStyle);
    m_chkUnderLine->setObjectName("chkUnderLine");
    placeTwips(m_chkUnderLine, 2220, 240, 780, 300);
    // clicked follows the user's action and not setChecked, so loading the boxes does not pass
    // through these handlers.
    connect(m_chkBold, &QCheckBox::clicked, this, [this](bool on) { m_bold = on ? 1 : 0; });
    connect(m_chkStrikethru, &QCheckBox::clicked, this, [this](bool on) { m_strike = on ? 1 : 0; });
    connect(m_chkUnderLine, &QCheckBox::clicked, this, [this](bool on) { m_underline = on ? 1 : 0; });

    auto* frmSize = new QGroupBox("文字サイズ調整", this);
    frmSize->setObjectName("frmSize");
    placeTwips(frmSize, 90, 2980, 3030, 1740);
    for (int i = 0; i < 5; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(kSizes[i]), frmSize);
        o->setObjectName(QStringLiteral("optSize_%1").arg(i));
        // With Qt's own exclusion off, the handler sets every option itself, and a group can also
        // show none checked, as it does for a size mode outside 0 to -4.
        o->setAutoExclusive(false);
        placeTwips(o, 120, 240 + kSizeRow[i] * 290, 2800, 270);
        m_optSize[std::size_t(i)] = o;
        handle(o, nullptr, [this, i] {
            for (int k = 0; k < 5; ++k)
                m_optSize[std::size_t(k)]->setChecked(k == i);
            // The mode is stored before msArrangeRule, which reads it to decide whether an
            // alignment may be chosen.
            m_sizeMode = -i;
            msArrangeRule();
        });
    }
    m_frmArrange = new QGroupBox("配置", this);
    m_frmArrange->setObjectName("frmArrange");
    placeTwips(m_frmArrange, 90, 4780, 1500, 1140);
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(kArranges[i]), m_frmArrange);
        o->setObjectName(QStringLiteral("optArrange_%1").arg(i));
        o->setAutoExclusive(false);
        placeTwips(o, 120, 240 + i * 290, 1300, 270);
        m_optArrange[std::size_t(i)] = o;
        handle(o, nullptr, [this, i] {
            for (int k = 0; k < 3; ++k)
                m_optArrange[std::size_t(k)]->setChecked(k == i);
            m_align = i;
        });
    }
    auto* frmColor = new QGroupBox("文字色", this);
    frmColor->setObjectName("frmColor");
    placeTwips(frmColor, 1680, 4780, 1440, 1140);
    m_cmdColor = new QPushButton(frmColor);
    m_cmdColor->setObjectName("cmdColor");
    placeTwips(m_cmdColor, 120, 300, 1200, 450);
    // The dialog works on a copy, so a cancelled choice leaves the member and the button's colour
    // unchanged.
    handle(m_cmdColor, nullptr, [this] {
        long colour = m_fontColor;
        if (!msChooseColour("文字色", colour))
            return;
        m_fontColor = colour;
        showColour(m_cmdColor, m_fontColor);
    });
}

void frmAttributeFont::msTake(const std::string& FontName, short FontSize, long FontColor, short FontBold,
                              short FontItalic, short FontStrikethru, short FontUnderLine)
{
    m_fontName = FontName;
    // Integer division takes the alignment out of the hundreds and adding it back leaves the mode:
    // -203 gives alignment 2 and mode -203 + 200 = -3, while -4 gives alignment 0 and mode -4.
    // packed() is the exact reverse, so an untouched size returns as it came.
    m_align = std::abs(FontSize) / 100;
    m_sizeMode = FontSize + 100 * m_align;
    m_fontColor = FontColor;
    m_bold = FontBold;
    m_italic = FontItalic;
    m_strike = FontStrikethru;
    m_underline = FontUnderLine;
}

long frmAttributeFont::gfShowForm(cadapi::CadRoot* root, short mode, std::string& FontName, short& FontSize,
                                  long& FontColor, short& FontBold, short& FontItalic, short& FontStrikethru,
                                  short& FontUnderLine)
{
    m_root = root;
    msTake(FontName, FontSize, FontColor, FontBold, FontItalic, FontStrikethru, FontUnderLine);
    msSetMode(mode);
    m_cmbFontType->clear();
    m_cmbFontType->addItems(gdi::offeredFaces());
    showColour(m_cmdColor, m_fontColor);
    // The text keeps a face the list does not offer until the user picks
    // another: the list shows it first, selected.
    const QString given = QString::fromStdString(m_fontName);
    if (!given.isEmpty() && m_cmbFontType->findText(given, Qt::MatchExactly) < 0)
        m_cmbFontType->insertItem(0, given);
    m_cmbFontType->setCurrentIndex(m_cmbFontType->findText(given, Qt::MatchExactly));
    // The given face is in the list by now, so this call changes the name for an empty one alone.
    msCheckName(given);
    // Any nonzero flag becomes 1, so a given -1 goes back as 1. Italic has no box in this window
    // and passes through with the value it came with.
    m_bold = m_bold ? 1 : 0;
    m_strike = m_strike ? 1 : 0;
    m_underline = m_underline ? 1 : 0;
    m_chkBold->setChecked(m_bold);
    m_chkStrikethru->setChecked(m_strike);
    m_chkUnderLine->setChecked(m_underline);
    for (int k = 0; k < 5; ++k)
        m_optSize[std::size_t(k)]->setChecked(-k == m_sizeMode);
    // Must come before the alignment options are set, because it may reset m_align: a size of -200
    // unpacks to mode 0 with alignment 2, and the rule turns that into alignment 0, packed as 0.
    msArrangeRule();
    for (int k = 0; k < 3; ++k)
        m_optArrange[std::size_t(k)]->setChecked(k == m_align);
    msLayOutHelp();
    const long closed = msRunModal();
    // On any other result the caller keeps its own values; the result itself is returned in both
    // cases.
    if (closed == 0) {
        FontName = m_fontName;
        FontSize = packed();
        FontColor = m_fontColor;
        FontBold = m_bold;
        FontItalic = m_italic;
        FontStrikethru = m_strike;
        FontUnderLine = m_underline;
    }
    return closed;
}

// Neither msCheckName nor msArrangeRule runs on this path, so an empty face or a size of -200 is
// applied exactly as given.
void frmAttributeFont::gsChange(cadapi::CadRoot* root, short mode, const std::string& FontName, short FontSize,
                                long FontColor, short FontBold, short FontItalic, short FontStrikethru,
                                short FontUnderLine)
{
    m_root = root;
    m_mode = mode;
    msTake(FontName, FontSize, FontColor, FontBold, FontItalic, FontStrikethru, FontUnderLine);
    msApply();
}

// Exact, case-sensitive, against the list's faces (the text's own among
// them): only a text without a face falls back to the program's default
// face; a face is never changed but by the user's pick.
void frmAttributeFont::msCheckName(const QString& name)
{
    if (!name.isEmpty() && m_cmbFontType->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        m_fontName = name.toStdString();
        return;
    }
    // If the list lacks the default face, findText gives -1 and the list shows no selection, while
    // m_fontName still holds the default.
    m_fontName = kFallback;
    m_cmbFontType->setCurrentIndex(m_cmbFontType->findText(QString::fromUtf8(kFallback), Qt::MatchExactly));
}

// Size mode 0 goes with centred text: it forces alignment 0 and locks the group. Any other mode
// unlocks the group and keeps the alignment already chosen.
void frmAttributeFont::msArrangeRule()
{
    if (m_sizeMode == 0) {
        for (int k = 0; k < 3; ++k)
            m_optArrange[std::size_t(k)]->setChecked(k == 0);
        m_align = 0;
    }
    m_frmArrange->setEnabled(m_sizeMode != 0);
}

void frmAttributeFont::msApply()
{
    cadedit::clsEditFigure* owner = editOwner();
    if (!owner)
        return;
    // Made before the setters, so that the window's values are the last to reach the owner before
    // request 602.
    owner->gsSetCuurentAtributeToMe();
    owner->setFontName(m_fontName);
    owner->setFontSize(packed());
    owner->setFontColor(m_fontColor);
    owner->setFontBold(m_bold);
    owner->setFontItalic(m_italic);
    owner->setFontStrikethru(m_strike);
    owner->setFontUnderLine(m_underline);
    owner->gsUserInputAppointment(602);
}

void frmAttributeFont::msSetCurrent()
{
    cadedit::clsAtribute* a = atribute();
    if (!a)
        return;
    a->setFontName(m_fontName);
    // Stored packed, in the form msTake unpacks: mode -3 with alignment 1 goes out as -103.
    a->setFontSize(packed());
    a->setFontColor(m_fontColor);
    a->setFontBold(m_bold);
    a->setFontItalic(m_italic);
    a->setFontStrikethru(m_strike);
    a->setFontUnderLine(m_underline);
}

} // namespace cadeditforms
