#pragma once

// The Select group: marks figures by pick, box, kind, key and layer, keeps
// the filter of every selection (kinds and key), offers the Edit group's
// scale and move words when the pointer is on a handle of the marked range,
// and tells the host's format tool bar which attributes the selection has.
// The marks live in the store; this object keeps no list of them.

#include "api/EngineObject.h"
#include "api/Input.h"
#include "store/CallbackReceiver.h"

#include <array>
#include <string>
#include <vector>

namespace cadedit {

class clsSelectFigure : public cadapi::EngineObject, public cadapi::CommandOwner, public cadstore::CallbackReceiver,
                        public cadapi::EditHandles, public cadapi::SelectionFilterSource,
                        public cadapi::SelectModeOwner
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }

    // Kind filter: entry 0 nonzero lets every kind through; entries 1 to 15
    // each let one group of kinds through. Other indexes raise error 9.
    short intSelFigure(short index) const override;
    void setIntSelFigure(short index, short value);
    const std::string& strKey() const { return m_strKey; }
    void setStrKey(const std::string& key) { m_strKey = key; }

    long gfSendCommand(short intCount, std::vector<std::string>& astrKey) override;
    std::string gfGetCommandName(const std::string& astrKey) override;
    void gsSetCursor(short intMode) override;
    void gsUserInputAppointment(short intMode) override;

    // Handle codes: 412 to 419 the scale words, 102 the move, -1 none.
    short gsTestEditMode(double X, double Y);
    long gsTestAndSetEditMode(double X, double Y) override;
    short gsTestAndCursorEditMode(double X, double Y) override;

    void gsSetToolBarFormat();
    void gsSelectModeSetting() override;
    void gsSelectCancel();
    void gsSelectInputInit();
    void gsSelectReset();
    void gsSelectFigure();
    void gsSelectAll();
    void gsSelectKey(const std::string& key);
    void gsSelectKeyAndLayer(const std::string& key, long layer);

    short selectState() const { return m_state; }

    // Store callbacks.
    void CB_VectorAtribute(bool& blnFlag, long, long, long, long lngFigAd, short, long lngLineColor,
                           short intLineType, short intLineWidth, long lngForeColor, long lngBackColor,
                           short intStyle) override;
    void CB_FontAtribute(bool& blnFlag, long, long, long, long lngFigAd, short, const std::string& fontName,
                         long lngFontColor,
                         short intFontBold, short intFontItalic, short intFontUnderLine, short intFontStrikethru,
                         short intFontSize) override;
    void CB_Drawer(bool&, long, long, long, long lngFigAd, short, double, double, double, double, double, double, double,
                   double, double, double, double, double, double LType, double RType, double dPos, double dOut,
                   double dAway) override;
    void CB_LineTypeOut(bool&, long, long, long, long lngFigAd, short intFID, long lngCnt,
                        const std::vector<double>& dblX, const std::vector<double>& dblY, const std::vector<double>&,
                        const std::vector<short>&, const std::vector<long>&) override;
    void CB_EXCircleTypeOut(bool&, long, long, long, long lngFigAd, short intFID, double dblXc, double dblYc, double,
                            short, long, double dblX_Rx, double dblY_Rx, double, short, long, double dblX_Ry,
                            double dblY_Ry, double, short, long, double dblSangle, double dblEangle, short,
                            long) override;
    void CB_RangeOutAll(bool&, long, long, long, long lngFigAd, short intFID, double dblXMax, double dblYMax, double,
                        double dblXMin, double dblYMin, double) override;

private:
    long mfSingle(const std::string& word, bool run, std::string& caption);
    long mfDouble(std::vector<std::string>& words, bool run);
    long mfPlural(short count, std::vector<std::string>& words, bool run);
    long markedCount();
    bool shiftKey();
    void msSelectRun(long first, long last);
    bool mfFigureFiltered(long figAdd);
    void msEdgeCandidate(long figAdd, double distance);
    void msAreaCandidate(long figAdd, double area);
    bool mfEditModeAllowed();
    void msSyncAttributes();
    void pushUndo();

    cadapi::CadRoot* m_root = nullptr;
    short m_state = -1;
    bool m_busy = false;
    double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    bool m_additive = false;
    double m_tolerance = 0;
    long m_candidate = -1;
    bool m_edgeHit = false;
    double m_bestDistance = 1e30, m_bestArea = 1e30;
    std::array<short, 16> m_selFigure{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::string m_strKey;

    // Attributes of the first marked figure, for the format tool bar.
    struct Collected
    {
        long lineColor = 0;
        short lineType = 0, lineWidth = 0;
        long foreColor = 0, backColor = 0;
        short fillStyle = 0;
        long fontColor = 0;
        std::string fontName;
        short bold = 0, italic = 0, strike = 0, underline = 0, fontSize = 0;
        short sType = 0, eType = 0, dPos = 0, dOut = 0, dAway = 0;
        long dimColour = 0;
        std::array<bool, 5> group{};
        bool first = false; // the first marked figure has given its attributes
        long figure = 0;    // the figure whose attributes are being taken
    } m_c;
};

} // namespace cadedit
