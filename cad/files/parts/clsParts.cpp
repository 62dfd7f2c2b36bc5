#include "parts/clsParts.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/Input.h"
#include "control/clsCadMain.h"
#include "control/mod_SelCommand.h"
#include "edit/clsEditFigure.h"
#include "edit/clsEditPaste.h"
#include "files/PartsFile.h"
#include "files/clsFile.h"
#include "files/mod_SaveLoad.h"
#include "store/clsDataBase.h"
#include "tools/ToolForms.h"
#include "vb/Error.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace cadfiles {

namespace {

struct Word
{
    std::string_view word, caption;
};

constexpr Word kWords[] = {
    {"PartLoad", "部品引用"},
    {"PartSave", "部品登録"},
    {"PartsLoadRun", "部品実行"},
};

void setSource(const char* proc) { mod_SelCommand::gsSetErrorSource("clsParts", proc); }

// Reads a parts file into a paste buffer, every figure marked, and gives the
// buffer the part's scale. A part that cannot be read leaves the buffer as
// it was and the user is told why.
long readPartInto(cadapi::CadRoot& root, const std::string& file, cadedit::clsEditPaste& paste)
{
    std::unique_ptr<cadstore::clsDataBase> part;
    const PartsReadResult r = gfLoadPartsFile(file, part);
    if (r.status != kQxcReadOk) {
        if (auto* main = dynamic_cast<cadcontrol::clsCadMain*>(&root))
            mod_SaveLoad::gsTellReadFailure(*main, r.status);
        return r.status;
    }
    if (auto* main = dynamic_cast<cadcontrol::clsCadMain*>(&root))
        mod_SaveLoad::gsTellRefusedFigures(*main, r.refused);
    cadstore::clsDataBase& buffer = paste.clsPasteBuffer();
    buffer.gsSetMarkMode(1);
    part->gfCopyMarkFigureToPaste(buffer);
    buffer.gsSetMarkMode(0);
    paste.setIntScaleRate(static_cast<short>(std::clamp<long>(r.scale, 1, 32767)));
    return 0;
}

} // namespace

cadapi::CadRoot& clsParts::root()
{
    if (!m_root)
        throw vb::Error(91, "clsParts", "Object variable or With block variable not set");
    return *m_root;
}

long clsParts::gfSendCommand(short, std::vector<std::string>& astrKey)
{
    const std::string word = astrKey.empty() ? std::string() : astrKey[0];
    short sub = 0;
    if (word == "PartLoad") {
        PartsClassCls();
        PartsLoadShow();
    } else if (word == "PartSave") {
        PartsClassCls();
        PartsSave();
    } else if (word == "PartsLoadRun") {
        PartsLoadRun();
        sub = -11;
    } else {
        return -1;
    }
    root().gsInputMode(5, sub);
    return 0;
}

std::string clsParts::gfGetCommandName(const std::string& astrKey)
{
    for (const Word& w : kWords)
        if (astrKey == w.word)
            return std::string(w.caption);
    return {};
}

void clsParts::gsSetCursor(short intMode)
{
    setSource("gsSetCursor");
    if (cadapi::Input* input = root().clsInput()) {
        input->setIntRbType(intMode == 1 || intMode == 11 ? 301 : -1);
        input->setMouseType(0);
    }
}

void clsParts::gsUserInputAppointment(short)
{
    setSource("gsUserInputAppointment");
    cadapi::CadRoot& r = root();
    auto* edit = dynamic_cast<cadedit::clsEditFigure*>(r.commandOwner(cadapi::SlotEditFigure));
    cadapi::Input* input = r.clsInput();
    if (!edit || !input)
        return;
    std::vector<double> X, Y;
    input->gfGetUserPoint(2, X, Y);
    // A click gives one point: the part keeps its size there.
    const double lastX = X.size() > 1 ? X.back() : 0.0, lastY = Y.size() > 1 ? Y.back() : 0.0;
    X.resize(3, lastX);
    Y.resize(3, lastY);
    cadedit::clsEditPaste& paste = *edit->clsEditPaste();
    if (paste.clsPasteBuffer().FigureCount() <= 0)
        return;
    // A placed part is an edit like a paste: Ctrl+Z takes its figures away.
    // The bracket bounds the run, so a later drawing ends the step.
    cadapi::BusyBracket busy(&r);
    paste.gsPushUndoPaste();
    if (paste.gsPaste(X, Y, 0) == 0)
        r.setSaveCheck(true);
}

namespace {

// The display-only placement belongs to the paste buffer; a buffer without
// it draws nothing.
template <class Paste>
long pasteForDisplay(Paste& paste, std::vector<double>& X, std::vector<double>& Y, double angle)
{
    if constexpr (requires { paste.gsPasteDispOutputOnly(X, Y, angle); })
        return paste.gsPasteDispOutputOnly(X, Y, angle);
    else
        return -1;
}

} // namespace

long clsParts::gsPartsLoadWithBox(bool blnDispOnly, const std::string& file, double dblXlb, double dblYlb,
                                  double dblXrt, double dblYrt, double dblAngle)
{
    setSource("gsPartsLoadWithBox");
    cadapi::CadRoot& r = root();
    // A buffer of its own: the engine's paste buffer and the host's view of
    // it stay as they are.
    cadedit::clsEditPaste paste;
    paste.setClsRoot(&r);
    paste.msInitializePasteBuffer();
    if (const long status = readPartInto(r, file, paste))
        return status;
    std::vector<double> X{0, dblXlb, dblXrt}, Y{0, dblYlb, dblYrt};
    long status;
    if (blnDispOnly) {
        status = pasteForDisplay(paste, X, Y, dblAngle);
    } else {
        status = paste.gsPaste(X, Y, dblAngle);
        if (status == 0 && paste.clsPasteBuffer().FigureCount() > 0)
            r.setSaveCheck(true);
    }
    paste.gsClass_Terminate();
    return status;
}

void clsParts::PartsClassCls()
{
    setSource("PartsClassCls");
    m_partsPath.clear();
    m_partsScale = 1;
}

std::string clsParts::partsFolder()
{
    auto* file = dynamic_cast<clsFile*>(root().commandOwner(cadapi::SlotFile));
    return file ? file->PartsDataPath() : std::string();
}

void clsParts::PartsLoadShow()
{
    setSource("PartsLoadShow");
    toolForms().frmPartsLoad(root(), partsFolder());
}

void clsParts::PartsSave()
{
    setSource("PartsSave");
    toolForms().frmPartsSave(root(), partsFolder());
}

void clsParts::PartsLoadRun()
{
    setSource("PartsLoadRun");
    if (!gudtPartsLoad.selected)
        return;
    cadapi::CadRoot& r = root();
    m_partsPath = gudtPartsLoad.file;
    m_partsScale = gudtPartsLoad.scale == 0 ? 1 : gudtPartsLoad.scale;
    auto* edit = dynamic_cast<cadedit::clsEditFigure*>(r.commandOwner(cadapi::SlotEditFigure));
    if (!edit)
        return;
    cadedit::clsEditPaste& paste = *edit->clsEditPaste();
    paste.gsInitializePasteBuffer();
    if (readPartInto(r, m_partsPath, paste) != 0)
        return;
    const double factor = gfPartsFactor(r.clsConvert()->intScaleRate(), m_partsScale);
    paste.gsScaleAndRotate(factor, factor, 0);
    // The host's paste command may place the part again.
    r.gsRaiseRequestCommand("PasteBufferChanged", std::to_string(paste.clsPasteBuffer().FigureCount()));
}

} // namespace cadfiles
