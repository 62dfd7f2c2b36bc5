/*
 * Declares one object in three roles: an engine object bound to a root, an owner of commands, and
 * a receiver of figure callbacks. Commands come in as lists of words through gfSendCommand. A
 * batch run takes its settings in the arguments of gfEditDataBaseRun, while the callbacks carry
 * only the data of one figure, so the private members hold the same settings between the two. The
 * private helpers work on four-cornered shapes and on repainting.
 */
#pragma once

// The Tool command group: drawing scale, snap, grid, paper, the layer
// windows, the figure-key and database-reference windows, the batch re-layout
// of database-reference figures and the line clean-up tools. Callback class 8
// of the store: its batch run receives the marked figures here.

#include "api/EngineObject.h"
#include "store/CallbackReceiver.h"

#include <array>
#include <string>
#include <vector>

namespace cadapi {
// The forward declaration is enough here, since the class holds CadRoot only by pointer and
// reference.
class CadRoot;
}

namespace cadfiles {

class clsTool : public cadapi::EngineObject, public cadapi::CommandOwner, public cadstore::CallbackReceiver
{
public:
    // The root is borrowed: the pointer is kept and no ownership is taken.
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    // Drops the borrowed pointer without deleting the root; setClsRoot has to run again before the
    // root can be used.
    void gsClass_Terminate() override { m_root = nullptr; }

    // The words arrive by non-const reference, so the callee may change the caller's list.
    long gfSendCommand(short intCount, std::vector<std::string>& strKey) override;
    std::string gfGetCommandName(const std::string& astrKey) override;
    // The name is handed back through strName; the return value is a separate number.
    long mfSingle(const std::string& word, bool blnSend, std::string& strName);
    long mfPlural(const std::string& word, const std::string& value);
    void gsSetCursor(short intMode) override;

    void gsSetPaper();
    void gsSetGrid();
    void gsSetSnap(bool blnSnap, short intSnap);
    void gsSetScale(short intNewScale);
    void gsSetLayer();
    void gsMoveLayer();
    void gsRefreshLayer();
    void gsSetKey();
    void mfEditDataBase();
    void mfViewDataBase();
    // The thirteen arguments match the private fields from m_refType to m_figHeight, so a new
    // setting needs both an argument and a field.
    void gfEditDataBaseRun(short intRefType, const std::string& strTable, const std::string& strField,
                           const std::string& strWhere, long lngClm, long lngRow, bool blnClmRowSwap,
                           long lngFontHeight, long lngFontScale, long lngArrange, long lngFigScale,
                           long lngFigWidth, long lngFigHeight);

    void CB_Quadrangle(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                       double dblX1, double dblY1, double dblX2, double dblY2, double dblX3, double dblY3,
                       double dblX4, double dblY4, long lngFillStyle) override;
    void CB_Text(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                 const std::string& text, short intFontSize, double dblX1, double dblY1, double dblX2,
                 double dblY2, double dblX3, double dblY3, double dblX4, double dblY4) override;
    void CB_PictureFile(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                        const std::string& filePath, double dblX1, double dblY1, double dblX2, double dblY2,
                        double dblX3, double dblY3, double dblX4, double dblY4) override;
    // Column and row come as text here, while the run's own m_clm and m_row are numbers.
    void CB_DataBaseFile(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                         const std::string& strFileName, const std::string& strTableName,
                         const std::string& strFieldName, const std::string& strSearch,
                         const std::string& strClmNo, const std::string& strRowNo, double dblX1, double dblY1,
                         double dblX2, double dblY2, double dblX3, double dblY3, double dblX4,
                         double dblY4) override;

private:
    using Corners = std::array<double, 5>;
    cadapi::CadRoot& root();
    // Taken by value so that a braced list can be passed; gfSendCommand's non-const reference
    // could not bind to such a temporary.
    void send(std::vector<std::string> words);
    void paintAll();
    void cancelSelectionAndPaint();
    void msApplyScale(short oldScale, short newScale, bool rescale);
    // Both corner arrays can be changed in place; msRenewCorners only reads them.
    void msFitShape(Corners& x, Corners& y);
    void msRenewCorners(long figure, const Corners& x, const Corners& y);
    void msFitAndRenew(long figure, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4);

    cadapi::CadRoot* m_root = nullptr;
    // The settings of the database-reference batch run.
    bool m_firstDone = false;
    short m_refType = 0;
    std::string m_table, m_field, m_where;
    long m_clm = 0, m_row = 0;
    bool m_clmRowSwap = false;
    long m_fontHeight = 0, m_fontScale = 0, m_arrange = 0, m_figScale = 0, m_figWidth = 0, m_figHeight = 0;
    Corners m_dx{}, m_dy{};
};

} // namespace cadfiles
