/*
 * Takes the Edit group's words and turns them into numbered modes. gfSendCommand picks mfSingle,
 * mfDouble or mfPlural by the word count. A single word is looked up by name and then usually goes
 * one of two ways: gsSetEditMode performs it at once or hands it to the root as an input mode, or
 * gsUserInputAppointment runs it. The same lookup with blnSend false yields a caption and starts
 * nothing. The object is command owner, callback receiver and edit owner in one, so the workers,
 * the state of a run and the attribute copy sit side by side as its members.
 */
#pragma once

// The owner of the Edit group: it turns the group's words into edit modes,
// owns the nine edit workers (attributes, buffers, move, scale, rotate,
// mirror, text, key, group) and runs every edit on the marked figures: undo
// step, erase, the worker's parameters, each point of each marked figure
// through the worker, redraw. It also keeps the Edit group's copy of the
// current attributes and hands every figure's key to the link-key table.

#include "api/EngineObject.h"
#include "store/CallbackReceiver.h"

#include <memory>
#include <string>
#include <vector>

namespace cadstore {
class clsDataBase;
}

namespace cadedit {

class clsEditAtribute;
class clsEditPaste;
class clsEditMove;
class clsEditScale;
class clsEditRotate;
class clsEditMirror;
class clsEditString;
class clsEditKey;
class clsEditGroup;
class EditOperation;

class clsEditFigure : public cadapi::EngineObject, public cadapi::CommandOwner, public cadstore::CallbackReceiver,
                      public cadapi::EditOwner
{
public:
    clsEditFigure();
    // The workers are held by unique_ptr to types that are just forward declared here. The
    // destructor therefore has to be defined in a source file that includes the full worker
    // headers; defaulting it in this header would not compile for users of the class.
    ~clsEditFigure() override;

    // The root has to be set before a mode is armed, because gsSetEditMode ends by calling it
    // without a null test. gsSetCursor does accept a missing root and simply returns.
    void setClsRoot(cadapi::CadRoot* root) override;
    void gsClass_Terminate() override;

    // Workers.
    cadstore::clsDataBase* clsPasteBuffer() override;
    // Each of these accessors has the name of the class it returns, and inside this class that
    // name now means the method. The return types therefore need the cadedit:: prefix, and so do
    // the unique_ptr members below. The pointer handed out stays owned by this object, so callers
    // must not delete it.
    cadedit::clsEditPaste* clsEditPaste() { return m_paste.get(); }
    cadedit::clsEditMove* clsEditMove() { return m_move.get(); }
    cadedit::clsEditRotate* clsEditRotate() { return m_rotate.get(); }
    cadedit::clsEditScale* clsEditScale() { return m_scale.get(); }
    cadedit::clsEditMirror* clsEditMirror() { return m_mirror.get(); }
    cadedit::clsEditAtribute* clsEditAtribute() { return m_atribute.get(); }
    cadedit::clsEditString* clsEditString() { return m_string.get(); }
    void gsNormalFontSizeRevision(long lngFigAd) override;

    // The Edit group's copy of the current attributes: plain storage.
    long LineColor() const { return m_lineColor; }
    // The setters in this block store the value and do nothing else: no range check, no redraw,
    // and no change to a figure that already exists.
    void setLineColor(long v) { m_lineColor = v; }
    short lineStyle() const { return m_lineStyle; }
    void setLineStyle(short v) { m_lineStyle = v; }
    short LineWidth() const { return m_lineWidth; }
    void setLineWidth(short v) { m_lineWidth = v; }
    long PaintForeColor() const { return m_paintForeColor; }
    void setPaintForeColor(long v) { m_paintForeColor = v; }
    long PaintBackColor() const { return m_paintBackColor; }
    void setPaintBackColor(long v) { m_paintBackColor = v; }
    short PaintStyle() const { return m_paintStyle; }
    void setPaintStyle(short v) { m_paintStyle = v; }
    std::string FontName() const { return m_fontName; }
    void setFontName(const std::string& v) { m_fontName = v; }
    short FontSize() const { return m_fontSize; }
    void setFontSize(short v) { m_fontSize = v; }
    long FontColor() const { return m_fontColor; }
    void setFontColor(long v) { m_fontColor = v; }
    short FontBold() const { return m_fontBold; }
    void setFontBold(short v) { m_fontBold = v; }
    short FontItalic() const { return m_fontItalic; }
    void setFontItalic(short v) { m_fontItalic = v; }
    short FontStrikethru() const { return m_fontStrikethru; }
    void setFontStrikethru(short v) { m_fontStrikethru = v; }
    short FontUnderLine() const { return m_fontUnderLine; }
    void setFontUnderLine(short v) { m_fontUnderLine = v; }
    short Dimension_SType() const { return m_dimSType; }
    void setDimension_SType(short v) { m_dimSType = v; }
    short Dimension_EType() const { return m_dimEType; }
    void setDimension_EType(short v) { m_dimEType = v; }
    short Dimension_dPos() const { return m_dimPos; }
    void setDimension_dPos(short v) { m_dimPos = v; }
    short Dimension_dOut() const { return m_dimOut; }
    void setDimension_dOut(short v) { m_dimOut = v; }
    short Dimension_dAway() const { return m_dimAway; }
    void setDimension_dAway(short v) { m_dimAway = v; }
    long Dimension_dColor() const { return m_dimColor; }
    void setDimension_dColor(long v) { m_dimColor = v; }
    // Copies the current attributes of the Format group.
    void gsSetCuurentAtributeToMe();

    // Words.
    long gfSendCommand(short intCount, std::vector<std::string>& astrKey) override;
    std::string gfGetCommandName(const std::string& astrKey) override;
    // With blnSend false this fills in the caption and starts nothing. strName is left as it came
    // in when the word is unknown or has no caption, so the caller must pass an empty string to be
    // able to tell. lngResult is the count for the two counting words and 0 otherwise, even for an
    // unknown word.
    void mfSingle(short intCount, std::vector<std::string>& astrKey, bool blnSend, std::string& strName,
                  long& lngResult);
    // Unlike mfSingle, this reports a word it doesn't know: lngResult is -1 then, and 0 once the
    // word is recognised. strName is not written.
    void mfDouble(short intCount, std::vector<std::string>& astrKey, bool blnSend, std::string& strName,
                  long& lngResult);
    void gsSetCursor(short intMode) override;
    // Performs an immediate mode or arms the input of one.
    void gsSetEditMode(short& intMode);

    // Runs.
    void gsUserInputAppointment(short intMode) override;
    long gfEditMoveRun(short intMode, std::vector<double>& X, std::vector<double>& Y);
    long gfEditScaleRun(short intMode, std::vector<double>& X, std::vector<double>& Y);
    long gfEditRotateRun(short intMode, std::vector<double>& X, std::vector<double>& Y);
    long gfEditMirrorRun(short intMode, std::vector<double>& X, std::vector<double>& Y);
    static short gfNIDCheck(short intNID);

    // Buffers.
    void gsInitializePasteBuffer();
    void gsRequestSetRB() override;
    void gsPushUndo();
    void gsUndo();
    void gsDelete();
    void gsCut();
    void gsCopy();
    void gsPaste2();
    void gsAllCopyToClipBord();

    // Numeric variants and windows.
    void gsMoveDialog();
    void gsRotateDialog();
    void gsScaleDialog();
    // dblRate is a factor and not a percentage; mfDouble divides the typed number by 100 before it
    // calls this.
    void gsScaleNum(double dblRate);
    void gsMovePaperCenter();
    // mfPlural supplies the arguments from text. It raises an overflow error before the call when
    // the point number doesn't fit a short, but a coordinate that doesn't start with a number
    // arrives as 0.
    void gsPointMove(short intNo, double dblX, double dblY);

    // Text, key and group.
    void gsSetEditString();
    void gsSetFigureKey();
    void gsSearchFigureKey() override;
    void gsPack();
    void gsUnPack();

    // Callbacks of the enumerations this object asks for.
    void CB_VectorAtribute(bool&, long, long, long, long lngFigAd, short intMark, long lngLineColor,
                           short intLineType, short intLineWidth, long lngForeColor, long lngBackColor,
                           short intStyle) override;
    void CB_FontAtribute(bool&, long, long, long, long lngFigAd, short intMark, const std::string& fontName,
                         long lngFontColor, short intFontBold, short intFontItalic, short intFontUnderLine,
                         short intFontStrikethru, short intFontSize) override;
    void CB_Text(bool&, long, long, long, long lngFigAd, short intMark, const std::string& text, short intFontSize,
                 double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4) override;
    void CB_Dimension(bool&, long, long, long, long lngFigAd, short intMark, double, double, double, double,
                      double LType, double RType, double dPos, double dOut, double dAway) override;
    void CB_Drawer(bool&, long, long, long, long lngFigAd, short intMark, double, double, double, double, double,
                   double, double, double, double, double, double, double, double LType, double RType, double dPos,
                   double dOut, double dAway) override;
    void CB_PictureFile(bool&, long, long, long, long lngFigAd, short intMark, const std::string&, double, double,
                        double, double, double, double, double, double) override;
    void CB_NumberDataOut(bool& blnFlag, long, long, long, long, long lngNumAd, short intNID,
                          const std::string& strKey, short intMark, double dblX, double dblY, double dblZ) override;
    void CB_CompletFigureMark() override;
    void CB_CompletNumberMark() override;

private:
    // These numbers are a different set from the edit modes, though both travel as short and the
    // compiler won't tell them apart. 11 is KindMove here, but as a mode it copies; 21 is
    // KindLining here, but as a mode it pastes; 1001 is KindPointMove here, but as a mode it
    // undoes. Keep clear which of the two a parameter expects.
    enum Kind : short {
        KindNone = -1, KindMove = 11, KindScale = 12, KindRotate = 13, KindMirror = 14, KindLining = 21,
        KindText = 31, KindAtribute = 101, KindKeyEdit = 111, KindKeySearch = 112, KindGroup = 301,
        KindPointMove = 1001
    };
    static short mfEditKind(short intMode);
    // clsEditKey and clsEditGroup derive straight from cadapi::EngineObject and not from
    // EditOperation, so neither of them can be returned through this pointer.
    EditOperation* mfEditWorker(short intKind);
    void mfPlural(short intCount, std::vector<std::string>& astrKey, bool blnSend, long& lngResult);
    void mfMove(const std::string& word, bool blnSend, std::string& strName);
    void mfScale(const std::string& word, bool blnSend, std::string& strName);
    void mfMirror(const std::string& word, bool blnSend, std::string& strName);
    void mfRotate(const std::string& word, bool blnSend, std::string& strName);
    void mfLining(const std::string& word, bool blnSend, std::string& strName);
    // Goes straight to gsUserInputAppointment, without passing through gsSetEditMode. Words ending
    // in Run use it, as do the mirror, lining and fixed-angle rotation words, which need no arming
    // first.
    void run(short intMode);
    // Gives gsSetEditMode a local copy of the mode, since that method takes a non-const reference
    // and could not bind to a literal such as 102 or to a constexpr table entry.
    void armMode(short intMode);
    long editRun(short intKind, short intMode, std::vector<double>& X, std::vector<double>& Y);
    void msEditRun(short intMode, std::vector<double>& X, std::vector<double>& Y);
    void msMoveMarked(short intMode, std::vector<double>& X, std::vector<double>& Y);
    void msFigureEdit(long lngFigAd, short intMark);
    void msLining(long lngFigAd);
    void msPointMove(long lngFigAd);
    void msEditEnd();
    void msVectorAtribute(long lngFigAd, long lngLineColor, short intLineType, short intLineWidth);
    void msFontAtribute(long lngFigAd, const std::string& fontName, long lngFontColor, short intFontBold,
                        short intFontItalic, short intFontUnderLine, short intFontStrikethru, short intFontSize);
    void msDimensionAtribute(long lngFigAd, double LType, double RType, double dPos, double dOut, double dAway);
    bool isDimension(long lngFigAd);
    bool anyMarked();
    void noMarkedFigure(bool reset);
    // The step is a plain function pointer, so it can be a free function or a lambda without
    // captures. What it works on has to come through the CommandOwner argument.
    void selectionStep(void (*step)(cadapi::CommandOwner*));

    cadapi::CadRoot* m_root = nullptr;
    std::unique_ptr<cadedit::clsEditAtribute> m_atribute;
    std::unique_ptr<cadedit::clsEditPaste> m_paste;
    std::unique_ptr<cadedit::clsEditMove> m_move;
    std::unique_ptr<cadedit::clsEditScale> m_scale;
    std::unique_ptr<cadedit::clsEditRotate> m_rotate;
    std::unique_ptr<cadedit::clsEditMirror> m_mirror;
    std::unique_ptr<cadedit::clsEditString> m_string;
    std::unique_ptr<cadedit::clsEditKey> m_key;
    std::unique_ptr<cadedit::clsEditGroup> m_group;

    // The CB_ overrides have signatures fixed by the base class, with no room for an input mode, a
    // kind, a point number or a target position. What a callback needs beyond its own arguments
    // has to be kept in members such as these before the enumeration starts.
    short m_inputMode = 0;
    short m_kind = KindNone;
    double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0, m_centreX = 0, m_centreY = 0;
    short m_pointNo = 0;
    double m_pointX = 0, m_pointY = 0;
    // The figure the running enumeration reported last: each figure's step
    // runs once, whichever of its callbacks comes first.
    long m_lastFigure = 0;

    // Storage behind the attribute accessors above. It is a copy, so a later change to the Format
    // group's attributes doesn't show here until gsSetCuurentAtributeToMe is called again or a
    // setter is used.
    long m_lineColor = 0;
    short m_lineStyle = 0, m_lineWidth = 0;
    long m_paintForeColor = 0, m_paintBackColor = 0;
    short m_paintStyle = 0;
    std::string m_fontName;
    short m_fontSize = 0;
    long m_fontColor = 0;
    short m_fontBold = 0, m_fontItalic = 0, m_fontStrikethru = 0, m_fontUnderLine = 0;
    short m_dimSType = 0, m_dimEType = 0, m_dimPos = 0, m_dimOut = 0, m_dimAway = 0;
    long m_dimColor = 0;
};

} // namespace cadedit
