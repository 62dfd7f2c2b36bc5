// The Edit group's words: captions, the edit mode each word stands for,
// and the pointer and rubber band of each input mode.

#include "edit/clsEditFigure.h"

#include "api/CadRoot.h"
#include "api/Input.h"
#include "control/mod_SelCommand.h"
#include "edit/clsEditPaste.h"
#include "store/clsDataBase.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <cmath>

namespace cadedit {

namespace {

// Ties a word to its caption and mode. The two counting words carry mode 0 because mfSingle
// answers them before the mode would be used.
struct Word
{
    const char* word;
    const char* caption;
    short mode;
};

// Compared first, exactly.
constexpr Word kExact[] = {
    {"EditUndo", "アンドゥー", 1001},     {"EditRedo", "リドゥー", 1002},
    {"EditUndoGetCount", "アンドゥーバッファー・カウント", 0},
    {"EditPasteGetCount", "ペーストバッファー・カウント", 0},
    {"EditCut", "カット", 1},              {"EdittCopy", "コピー", 11},
    {"EditPaste", "ペースト", 21},         {"EditAllCopyToClipBord", "全クリップボードへ転送", 31},
    {"EditDelete", "削除", 51},            {"EditString", "文字編集", 501},
    {"EditKey", "キー編集", 701},          {"EditGroupPack", "グループ化", 712},
    {"EditGroupUnPack", "グループ解除", 713},
};

// Scale words: the arming word, its short form, and the word that runs.
struct ScaleWord
{
    // Both word and shortWord arm the mode, while runWord runs that same mode: "EditScaleLB" arms
    // 412 and "EditScaleLeftBottomRun" runs 412.
    const char* word;
    const char* shortWord;
    const char* runWord;
    const char* caption;
    short mode;
};

// A mode added here also has to be accepted by gsSetEditMode, which arms 402, 403 and 412 to 419,
// and needs its own case in gsSetCursor. Otherwise the word would be found, but input mode 0 would
// be set.
constexpr ScaleWord kScale[] = {
    {"EditScaleCenter", "EditScaleC", "EditScaleCenterRun", "ｽｹｰﾙ中心基点", 402},
    {"EditScaleLeftBottom", "EditScaleLB", "EditScaleLeftBottomRun", "ｽｹｰﾙ左下基点", 412},
    {"EditScaleRightBottom", "EditScaleRB", "EditScaleRightBottomRun", "ｽｹｰﾙ右下基点", 413},
    {"EditScaleLeftTop", "EditScaleLT", "EditScaleLeftTopRun", "ｽｹｰﾙ左上基点", 414},
    {"EditScaleRightTop", "EditScaleRT", "EditScaleRightTopRun", "ｽｹｰﾙ右上基点", 415},
    {"EditScaleCenterTop", "EditScaleCT", "EditScaleCenterTopRun", "ｽｹｰﾙ中上基点", 416},
    {"EditScaleCenterBottom", "EditScaleCB", "EditScaleCenterBottomRun", "ｽｹｰﾙ中下基点", 417},
    {"EditScaleLeftCenter", "EditScaleLC", "EditScaleLeftCenterRun", "ｽｹｰﾙ左中基点", 418},
    {"EditScaleRightCenter", "EditScaleRC", "EditScaleRightCenterRun", "ｽｹｰﾙ右中基点", 419},
};

// Lining words have no arming form: mfLining passes the mode straight to run, so these numbers
// don't appear in gsSetEditMode or gsSetCursor.
constexpr Word kLining[] = {
    {"EditLiningLeft", "整列", 61},          {"EditLiningLRCenter", "整列", 62},
    {"EditLiningRight", "整列", 63},         {"EditLiningTop", "整列", 64},
    {"EditLiningTBCenter", "整列", 65},      {"EditLiningBottom", "整列", 66},
    {"EditLiningGridLeftUp", "整列", 71},    {"EditLiningGridLeftDown", "整列", 73},
    {"EditLiningGridCenter", "整列", 75},    {"EditLiningGridRightUp", "整列", 77},
    {"EditLiningRightDown", "整列", 79},
};

// The number at the start of a word, 0 when there is none.
double leadingNumber(const std::string& s) { return vb::Val(s); }

} // namespace

// Two words go to mfDouble and one to mfSingle; any other count, zero included, ends in mfPlural,
// which answers an empty list with -1. The caption is collected because the helpers share one
// signature, and is then dropped.
long clsEditFigure::gfSendCommand(short intCount, std::vector<std::string>& astrKey)
{
    mod_SelCommand::gsSetErrorSource("clsEditFigure", "gfSendCommand");
    std::string caption;
    long result = 0;
    if (intCount == 1)
        mfSingle(intCount, astrKey, true, caption, result);
    else if (intCount == 2)
        mfDouble(intCount, astrKey, true, caption, result);
    else
        mfPlural(intCount, astrKey, true, result);
    return result;
}

// Runs the same lookup as gfSendCommand with blnSend false, so nothing is edited or armed. A word
// without a caption gives an empty string.
std::string clsEditFigure::gfGetCommandName(const std::string& astrKey)
{
    std::vector<std::string> words{astrKey};
    std::string caption;
    long result = 0;
    mfSingle(1, words, false, caption, result);
    if (caption.empty())
        mfDouble(1, words, false, caption, result);
    return caption;
}

void clsEditFigure::mfSingle(short, std::vector<std::string>& astrKey, bool blnSend, std::string& strName,
                             long& lngResult)
{
    lngResult = 0;
    if (astrKey.empty())
        return;
    const std::string& w = astrKey[0];
    for (const Word& e : kExact) {
        if (w != e.word)
            continue;
        strName = e.caption;
        if (!blnSend)
            return;
        // The counts are answered here without armMode, which would end in gsInputMode and disturb
        // an input already in progress.
        if (w == "EditUndoGetCount")
            lngResult = m_paste->undoFigureCount();
        else if (w == "EditPasteGetCount")
            lngResult = m_paste->clsPasteBuffer().FigureCount();
        else
            armMode(e.mode);
        return;
    }
    // The length passed to compare must equal the length of the prefix beside it. A word shorter
    // than the prefix is harmless: compare clips the range to the word's end and reports a
    // difference, so "EditMo" matches no branch.
    if (w.compare(0, 8, "EditMove") == 0)
        mfMove(w, blnSend, strName);
    else if (w.compare(0, 9, "EditScale") == 0)
        mfScale(w, blnSend, strName);
    else if (w.compare(0, 10, "EditMirror") == 0)
        mfMirror(w, blnSend, strName);
    else if (w.compare(0, 10, "EditRotate") == 0)
        mfRotate(w, blnSend, strName);
    else if (w.compare(0, 10, "EditLining") == 0)
        mfLining(w, blnSend, strName);
}

void clsEditFigure::mfDouble(short intCount, std::vector<std::string>& astrKey, bool blnSend, std::string&,
                             long& lngResult)
{
    lngResult = -1;
    if (astrKey.empty() || astrKey[0] != "EditScaleRate")
        return;
    lngResult = 0;
    if (!blnSend)
        return;
    // The count and the vector come separately from the caller, so both are tested before the
    // second word is read.
    if (intCount < 2 || astrKey.size() < 2)
        throw vb::Error(9, "clsEditFigure", "Subscript out of range");
    // The word must read as a number; the quotient passes through text.
    const double percent = vb::CDbl(vb::Variant(astrKey[1]));
    // "150" becomes the rate 1.5 and "50" becomes 0.5.
    gsScaleNum(vb::CDbl(vb::Variant(vb::CStr(vb::Variant(percent / 100)))));
}

void clsEditFigure::mfPlural(short intCount, std::vector<std::string>& astrKey, bool blnSend, long& lngResult)
{
    lngResult = -1;
    if (!blnSend || astrKey.empty() || astrKey[0] != "EditPointPos")
        return;
    if (intCount < 4 || astrKey.size() < 4)
        throw vb::Error(9, "clsEditFigure", "Subscript out of range");
    // Under the default rounding mode, halves go to the even neighbour: "2.5" gives point 2 and
    // "3.5" gives point 4.
    const double n = std::nearbyint(leadingNumber(astrKey[1]));
    // Tested before the cast, because converting a double outside the range of short is undefined.
    // The test sees the rounded value: 32767.4 passes as 32767, while 32767.5 rounds to 32768 and
    // raises the overflow error.
    if (n < -32768 || n > 32767)
        throw vb::Error(6, "clsEditFigure", "Overflow");
    gsPointMove(static_cast<short>(n), leadingNumber(astrKey[2]), leadingNumber(astrKey[3]));
}

void clsEditFigure::mfMove(const std::string& w, bool blnSend, std::string& strName)
{
    if (w == "EditMovePos") {
        strName = "位置移動";
        if (blnSend)
            armMode(102);
    } else if (w == "EditMovePosRun") {
        if (blnSend)
            run(102);
    } else if (w == "EditMovePaperCenter") {
        strName = "紙中心移動";
        if (blnSend) {
            gsMovePaperCenter();
            // Reached after the move has returned, so an exception thrown by the move leaves the
            // save flag as it was.
            m_root->setSaveCheck(true);
        }
    } else if (w == "EditMoveDialog") {
        strName = "数値指定移動";
        if (blnSend)
            gsMoveDialog();
    }
}

void clsEditFigure::mfScale(const std::string& w, bool blnSend, std::string& strName)
{
    if (w == "EditScalePos") {
        strName = "ｽｹｰﾙ位置指定";
        if (blnSend)
            armMode(403);
        return;
    }
    // Mode 411 is just run and not armed; gsSetEditMode would turn it into input mode 0, since its
    // scale range starts at 412.
    if (w == "EditScaleSet") {
        strName = "ｽｹｰﾙ";
        if (blnSend)
            run(411);
        return;
    }
    if (w == "EditScaleDialog") {
        strName = "数値指定ｽｹｰﾙ";
        if (blnSend)
            gsScaleDialog();
        return;
    }
    for (const ScaleWord& e : kScale) {
        if (w == e.word || w == e.shortWord) {
            strName = e.caption;
            if (blnSend)
                armMode(e.mode);
            return;
        }
        if (w == e.runWord) {
            strName = "ｽｹｰﾙ";
            if (blnSend)
                run(e.mode);
            return;
        }
    }
}

void clsEditFigure::mfMirror(const std::string& w, bool blnSend, std::string& strName)
{
    // Another word that merely begins with EditMirror gives 0 and is dropped, with no caption and
    // no run.
    const short mode = w == "EditMirrorLR" ? 302 : w == "EditMirrorUD" ? 303 : 0;
    if (mode == 0)
        return;
    strName = "反転";
    if (blnSend)
        run(mode);
}

// The 90 and 180 degree turns run at once, with or without the Run ending. Turning by position
// takes two words: EditRotatePos arms 205 and EditRotatePosRun runs it.
void clsEditFigure::mfRotate(const std::string& w, bool blnSend, std::string& strName)
{
    if (w == "EditRotatePos") {
        strName = "位置指定回転";
        if (blnSend)
            armMode(205);
    } else if (w == "EditRotateL90" || w == "EditRotateL90Run") {
        strName = "左90度回転";
        if (blnSend)
            run(202);
    } else if (w == "EditRotateR90" || w == "EditRotateR90Run") {
        strName = "右90度回転";
        if (blnSend)
            run(203);
    } else if (w == "EditRotate180" || w == "EditRotate180Run") {
        strName = "180度回転";
        if (blnSend)
            run(204);
    } else if (w == "EditRotatePosRun") {
        strName = "回転";
        if (blnSend)
            run(205);
    } else if (w == "EditRotateDialog") {
        strName = "数値指定回転";
        if (blnSend)
            gsRotateDialog();
    }
}

void clsEditFigure::mfLining(const std::string& w, bool blnSend, std::string& strName)
{
    for (const Word& e : kLining) {
        if (w == e.word) {
            strName = e.caption;
            if (blnSend)
                run(e.mode);
            return;
        }
    }
}

void clsEditFigure::run(short intMode) { gsUserInputAppointment(intMode); }

void clsEditFigure::armMode(short intMode)
{
    short mode = intMode;
    gsSetEditMode(mode);
}

// Immediate modes do their work inside the switch and leave sub at 0, while modes that need input
// put their number in sub. Both then meet at gsInputMode, so cut, copy or delete also sets input
// mode 0, after the edit is done. Mode 102, by contrast, edits nothing here and passes 102 on.
void clsEditFigure::gsSetEditMode(short& intMode)
{
    short sub = 0;
    switch (intMode) {
    case 1: gsCut(); break;
    case 11: gsCopy(); break;
    // Paste is the one mode armed under a changed number: -21 here, while gsSetCursor knows it as
    // 21.
    case 21: sub = -21; break;
    case 31: gsAllCopyToClipBord(); break;
    case 51: gsDelete(); break;
    case 102:
    case 205:
    case 402:
    case 403: sub = intMode; break;
    case 501: gsSetEditString(); break;
    case 701: gsSetFigureKey(); break;
    case 712: gsPack(); break;
    case 713: gsUnPack(); break;
    case 1001: gsUndo(); break;
    default:
        if (intMode >= 412 && intMode <= 419)
            sub = intMode;
        break;
    }
    m_root->gsInputMode(3, sub);
}

// Both values are written on each call that finds an input object. A mode without a case gets band
// -1 and cursor 0, so nothing of the previous mode's pointer or rubber band stays behind.
void clsEditFigure::gsSetCursor(short intMode)
{
    cadapi::Input* in = m_root ? m_root->clsInput() : nullptr;
    if (!in)
        return;
    short band = -1;
    long cursor = 0;
    switch (intMode) {
    case 21: band = 301, cursor = 3003; break;
    case 102: band = 204, cursor = 3101; break;
    case 202:
    case 203:
    case 205: band = 211, cursor = 3201; break;
    case 402: band = 222, cursor = 3301; break;
    // From here on every base point has its own band, but opposite base points share a cursor
    // because they lie on the same line: left bottom (412) and right top (415) both use 6, and
    // left centre (418) and right centre (419) both use 9.
    case 412: band = 223, cursor = 6; break;
    case 413: band = 224, cursor = 8; break;
    case 414: band = 225, cursor = 8; break;
    case 415: band = 226, cursor = 6; break;
    case 416: band = 227, cursor = 7; break;
    case 417: band = 228, cursor = 7; break;
    case 418: band = 229, cursor = 9; break;
    case 419: band = 230, cursor = 9; break;
    default: break;
    }
    in->setIntRbType(band);
    in->setMouseType(cursor);
}

} // namespace cadedit
