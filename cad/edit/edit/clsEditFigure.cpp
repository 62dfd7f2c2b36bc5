#include "edit/clsEditFigure.h"

#include "api/CadRoot.h"
#include "api/Input.h"
#include "control/mod_LinkKey.h"
#include "store/clsDataBase.h"

namespace cadedit {

long clsEditFigure::gfSendCommand(short intCount, std::vector<std::string>& astrKey)
{
    if (intCount == 1 && !astrKey.empty() && astrKey[0] == "EditKey")
        return gsEditKey();
    return -1;
}

std::string clsEditFigure::gfGetCommandName(const std::string& astrKey)
{
    return astrKey == "EditKey" ? "キー編集" : "";
}

void clsEditFigure::gsSearchFigureKey()
{
    if (!m_root)
        return;
    m_mode = Mode::KeySearch;
    m_lastFigure = 0;
    m_root->gsRequestFigureAll(cadapi::CbEditFigure);
    m_mode = Mode::None;
}

long clsEditFigure::gsEditKey()
{
    if (!m_root || !m_root->clsAtribute())
        return -1;
    m_mode = Mode::KeyEdit;
    m_lastFigure = 0;
    m_root->gsRequestFigureMark(cadapi::CbEditFigure);
    m_mode = Mode::None;
    m_root->setSaveCheck(true);
    return 0;
}

// Each figure once, whichever callback reports it first.
void clsEditFigure::figure(long figAdd, short mark)
{
    if (figAdd == m_lastFigure)
        return;
    m_lastFigure = figAdd;
    cadstore::clsDataBase& db = m_root->dataBase();
    if (m_mode == Mode::KeySearch) {
        if (const cadstore::clsFigure* f = db.Figure(figAdd))
            cadcontrol::mod_LinkKey::gsCheckFigureKey(f->Key.str());
    } else if (m_mode == Mode::KeyEdit) {
        db.gfRenewFigureKeyData(figAdd, m_root->clsAtribute()->FigureKey(), mark);
    }
}

void clsEditFigure::CB_VectorAtribute(bool&, long, long, long, long lngFigAd, short intMark, long, short, short, long,
                                      long, short)
{
    figure(lngFigAd, intMark);
}

void clsEditFigure::CB_FontAtribute(bool&, long, long, long, long lngFigAd, short intMark, const std::string&, long,
                                    short, short, short, short, short)
{
    figure(lngFigAd, intMark);
}

void clsEditFigure::CB_PictureFile(bool&, long, long, long, long lngFigAd, short intMark, const std::string&, double,
                                   double, double, double, double, double, double, double)
{
    figure(lngFigAd, intMark);
}

} // namespace cadedit
