#pragma once

// The menu and tool-bar control: the owner window's menu bar mirrored as a
// cool-bar of menu bands (one tool button per menu item; a click triggers
// that item's action), and three tool bands carrying the drawing format of
// lines and paint, text and dimensions, whose changes are reported by
// signals. The layout of the bands is kept in "QXCAD_COOLBAR.INI".

#include "menubar/FormatObjects.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace menubar {

class CoolBar;

// One band record: which band, where, how wide, shown or not.
struct BandRecord
{
    int type = 0;       // 1-8 menu band of that top-level menu; 101-103 tool bands
    std::string key;    // menu's object name, or "ToolVector", "ToolFont", "ToolDim"
    int bandIndex = 0;  // the band's index in the cool-bar
    int position = 0;   // place at which the band is built
    bool newRow = false;
    long width = 0;     // twips; 0 the bar's own
    bool visible = false;
};

// The colour palette the colour buttons open: (title, transparent offered,
// colour in/out) → 0 or more chosen, negative cancelled. The control uses
// the program's palette when one is installed, else the colour dialog.
using ColourPicker = std::function<long(const std::string& title, bool transparent, long& colour)>;
void setColourPicker(ColourPicker picker);

class UCMENUBOX : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMenuBands = 8;
    static constexpr int kToolBands = 3;

    explicit UCMENUBOX(QWidget* parent = nullptr);
    ~UCMENUBOX() override;

    void gsTerminate() { msTerminate(); }
    void msTerminate();

    std::string IniFilePath() const { return m_iniFilePath; }
    // Whether the last set-up found a stored band layout.
    bool hasStoredLayout() const { return m_layoutRead; }
    void setIniFilePath(const std::string& path) { m_iniFilePath = path; }
    QWidget* ownerForm() const { return m_owner; }
    void setOwnerForm(QWidget* form);
    bool EventMask() const { return m_eventMask; }
    void setEventMask(bool on) { m_eventMask = on; }
    int intButtonType() const { return m_buttonType; }
    void setIntButtonType(int type);

    int IntCollBarCount() const;
    bool blnCollBarVisible(int index) const;
    void setBlnCollBarVisible(int index, bool visible);
    void setBlnCollBarVisible_Key(const std::string&, bool) {}
    int IntMenuBandCount() const { return kMenuBands; }
    bool blnMenuBandVisible(int index) const { return blnCollBarVisible(index); }
    void setBlnMenuBandVisible(int index, bool visible);
    void setBlnMenuBandVisible_Key(const std::string& key, bool visible);
    int IntToolBandCount() const { return kToolBands; }
    bool blnToolBandVisible(int index) const;
    void setBlnToolBandVisible(int index, bool visible);
    void setBlnToolBandVisible_Key(const std::string& key, bool visible);
    bool blnFillFormat() const { return m_fillFormat; }
    void setBlnFillFormat(bool on);
    bool blnExFontFormat() const { return m_exFontFormat; }
    void setBlnExFontFormat(bool on);
    int intAppearance() const { return m_appearance; }
    void setIntAppearance(int value);

    // The format properties.
    long lngLineColor();
    void setLngLineColor(long v);
    int intLineWidth();
    void setIntLineWidth(int v);
    int intLineStyle();
    void setIntLineStyle(int v);
    long lngForeColor();
    void setLngForeColor(long v);
    long lngBackColor();
    void setLngBackColor(long v);
    int intFillStyle();
    void setIntFillStyle(int v);
    std::string strFontName();
    void setStrFontName(const std::string& v);
    bool blnFontBold();
    void setBlnFontBold(bool v);
    bool blnFontStrike();
    void setBlnFontStrike(bool v);
    bool blnFontUnder();
    void setBlnFontUnder(bool v);
    bool blnFontSize();
    void setBlnFontSize(bool v);
    long lngFontColor();
    void setLngFontColor(long v);
    int intDimStart();
    void setIntDimStart(int v);
    int intDimEnd();
    void setIntDimEnd(int v);
    int intDimPos();
    void setIntDimPos(int v);
    int intDimAway();
    void setIntDimAway(int v);
    int intDimOut();
    void setIntDimOut(int v);
    long lngDimColor();
    void setLngDimColor(long v);

    // The band records, 1 to 11 (for the host's tests and the layout file).
    const BandRecord& record(int number) const { return m_records[std::size_t(number - 1)]; }
    CoolBar* coolBar() const { return m_coolBar; }

signals:
    void ShowEnd();
    void ChangeCollBar();
    void ChangeLineColor(long& lngLineColor);
    void ChangeLineWidth(int& intLineWidth);
    void ChangeLineStyle(int& intLineStyle);
    void ChangeForeColor(long& lngForeColor);
    void ChangeBackColor(long& lngBackColor);
    void ChangeFillStyle(int& intFillStyle);
    void ChangeFontColor(long& lngFontColor);
    void ChangeFontName(std::string& strFontName);
    void ChangeFontBold(bool& blnChecked);
    void ChangeFontStrike(bool& blnChecked);
    void ChangeFontUnderLine(bool& blnChecked);
    void ChangeFontSize(bool& blnChecked);
    void ChangeDimColor(long& lngDimColor);
    void ChangeDimArrowType(int& Index, int& intType);
    void ChangeDimDispType(int& intType);
    void ChangeDimDispAway(int& intAway);
    void ChangeDimDispOut(int& intOut);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void defaultRecords();
    void setUp();
    void buildBands();
    std::string bandInputs(const class clsMenuBoxCtrl& reader, const std::array<int, 12>& atPlace) const;
    void placeBuiltBands(const std::array<int, 12>& atPlace);
    void buildMenuBand(class clsMenuBoxCtrl& reader, int menu, int record);
    void buildToolBand(int type, int record);
    void placeBand(int record, int band);
    void fitHeight();
    void sendCommand(const QString& tag);
    std::string iniFile() const;
    void msLoadBandLayout();
    void msSaveBandLayout();

    // The tool bands' controls (created with the control).
    void makeToolBands();
    void bindFontBand();
    void bindVectorBand();
    void bindDimensionBand();
    void applyBackColourRule();
    // The palette: 0 or more with the colour chosen, negative cancelled.
    long pickColourWithResult(const char* title, bool transparent, long& colour);
    // The bands never keep the keyboard from the host's own controls.
    void keepKeyboardOff(QWidget* root);
    void giveKeyboardBack();

    std::array<BandRecord, 11> m_records;
    CoolBar* m_coolBar = nullptr;
    QPointer<QWidget> m_owner;
    std::string m_iniFilePath;
    bool m_eventMask = true;
    int m_buttonType = 100;
    bool m_fillFormat = true;
    bool m_exFontFormat = true;
    int m_appearance = 1;
    bool m_shown = false;
    long m_height = 0;
    int m_topMenus = 0;
    bool m_fontEcho = false;
    bool m_layoutRead = false;
    // What the bands were last built from, and each record's band then
    // (index, key, shown empty): a rebuild from the same makes the same.
    struct BuiltBand
    {
        int index = 0;
        std::string key;
        bool empty = false;
    };
    std::string m_builtFrom;
    std::array<BuiltBand, 11> m_built;
    // Where the keyboard was before a list of a band took it.
    QPointer<QWidget> m_keyboardBefore;

    clsFormatVector m_vector;
    clsFormatFont m_font;
    clsForamatDimension m_dim;

    QWidget* PicLineAndFill = nullptr;
    QWidget* PicFont = nullptr;
    QWidget* PicDim = nullptr;
    QFrame* frmLine = nullptr;
    QFrame* frmPaint = nullptr;
    QFrame* FrmFont = nullptr;
    std::array<QFrame*, 4> frmDim{};
    QPushButton* cmdLineColor = nullptr;
    QPushButton* cmdLineWidth = nullptr;
    QPushButton* cmdLineStyle = nullptr;
    QPushButton* cmdForeColor = nullptr;
    QPushButton* cmdBackColor = nullptr;
    QPushButton* cmdFillStyle = nullptr;
    QLabel* lblBackColor = nullptr;
    QComboBox* cmbFontType = nullptr;
    QCheckBox* chkBold = nullptr;
    QCheckBox* chkSize = nullptr;
    QCheckBox* chkStrikeThru = nullptr;
    QCheckBox* chkUnderLine = nullptr;
    QPushButton* cmdFontColor = nullptr;
    QLabel* lblFontColor = nullptr;
    std::array<QComboBox*, 2> cmbArowType{};
    std::array<QRadioButton*, 4> optPos{};
    QLineEdit* txtAway = nullptr;
    QSpinBox* UpDnAway = nullptr;
    QLineEdit* txtOut = nullptr;
    QSpinBox* UpDnOut = nullptr;
    QPushButton* cmdDimColor = nullptr;
};

} // namespace menubar
