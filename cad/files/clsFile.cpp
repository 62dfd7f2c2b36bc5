/*
 * Runs the file commands of the drawing control. A host's words arrive in gfSendCommand, are
 * sorted by their count, and end in a method that opens, closes, saves, writes PDF or prints.
 * mfLoadFileByType and gfFileSave choose the reader or writer by the file's extension. Two names
 * steer saving: m_fileName is where the next save goes, m_homeName is the file the drawing belongs
 * to. Print and PDF pages share m_printCancel, and a print job in m_job can stay open over several
 * pages. setClsRoot has to run first, because the commands reach the drawing through root().
 */
#include "files/clsFile.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/Display.h"
#include "api/FigurePainter.h"
#include "api/Input.h"
#include "control/clsCadMain.h"
#include "control/mod_File.h"
#include "control/mod_SelCommand.h"
#include "files/OpeningStages.h"
#include "files/mod_SaveLoad.h"
#include "gdi/PrintJob.h"
#include "gdi/Printers.h"
#include "output/OutputPages.h"
#include "output/clsOutput.h"
#include "store/clsDataBase.h"
#include "tools/ToolForms.h"
#include "parts/clsParts.h"
#include "tools/clsTool.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Strings.h"
#include "vb/Variant.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace cadfiles {

namespace {

// Button and icon values of a Visual Basic MsgBox, which are added together: 4 + 32 shows Yes and
// No with a question mark. 6 and 7 are the answers Yes and No.
constexpr int kOkOnly = 0;
constexpr int kYesNoCancel = 3;
constexpr int kYesNoQuestion = 4 + 32;
constexpr int kExclamation = 48;
constexpr int kYes = 6, kNo = 7;

// The name a drawing without one gets when it is closed or saved. FileNamedSave compares with it,
// so such a drawing moves to the name the user picks.
const char* const kNewName = "新規図面.QXC";

// An empty caption marks a word that is known but has no text to show. gfGetCommandName gives the
// same empty text for it as for an unknown word.
struct Word
{
    std::string_view word, caption;
};

// Every single word of the group with its caption, in table order.
constexpr Word kSingleWords[] = {
    {"FileNew", "新規作成"},
    {"FileOpen", "開く"},
    {"FileChangeOpen", ""},
    {"FileInsertOpen", ""},
    {"FileClose", "閉じる"},
    {"FileSave", "上書き保存"},
    {"FileNamedSave", "別名で保存"},
    {"FilePrintSetup_Input", "ページ設定"},
    {"FilePrint_GetPmin", "印刷開始ページ取得"},
    {"FilePrint_GetPmax", "印刷終了ページ取得"},
    {"FilePrint_Get_Copies", "印刷部数取得"},
    {"FilePrint_Get_Collate", "部単位印刷取得"},
    {"FilePrint_Input_Dialog", "印刷実行ダイアログ"},
    {"FilePrint_Input", "印刷"},
    {"FilePrint_QxCad", ""},
    {"FilePrint_PrinterObject", ""},
    {"FilePrint_StartOneDoc", ""},
    {"FilePrint_EndOneDoc", ""},
    {"FileEnd", "終了"},
    {"FilePDF_Output", ""},
    {"FilePDF_Start_File", ""},
    {"FilePDF_End_File", ""},
    {"FilePDF_Output_Page", ""},
    {"FilePDF_Start_Page", ""},
    {"FilePDF_End_Page", ""},
    {"FilePDF_Cancel", ""},
    {"FileDXFViewer", "DXFビューア"},
    {"FilePrintPreview", "印刷ﾌﾟﾚﾋﾞｭｰ"},
    {"FileProperty", "プロパティ"},
};

std::string upper(std::string s)
{
    // The parameter is unsigned char because std::toupper is undefined for negative values, which
    // the bytes of Japanese names would be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool has(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// The text after the last "." of the name part; a dot that starts the name
// does not count.
std::string extensionOf(const std::string& path)
{
    // Both separators count, and the folder is cut off before the dot is looked for: "C:\a.b\plan"
    // has no extension although its folder has a dot.
    const std::size_t sep = path.find_last_of("\\/");
    const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

std::string titleOf(const std::string& path)
{
    return cadcontrol::mod_File::gfGetFileTitlePart(path);
}

// Judges by the mode bits: a regular file without a write bit for owner, group or others. A name
// that does not exist yet is not read-only, so a new file can be saved.
bool readOnly(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

// Answers -1 for a missing path or one that is no regular file, which keeps mfLoadFileByType from
// showing a progress bar for it.
long fileLength(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long>(st.st_size) : -1;
}

// The folder of the running program.
std::string programFolder()
{
    // On Linux /proc/self/exe is a link to the running program. The error_code form turns a failed
    // lookup into an empty folder instead of an exception in the constructor.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

void setSource(const char* proc) { mod_SelCommand::gsSetErrorSource("clsFile", proc); }

// Whether a name is a file the drawing can be saved into: a drawing file or
// a DXF file. "無題" (after 新規作成) names none, nor a PDF or a metafile.
bool holdsTheDrawing(const std::string& path)
{
    const short type = clsFile::mfGetFileType(path);
    return type == 0 || type == 1;
}

} // namespace

// The caller owns the new object. A slot that is not served here gives null.
std::unique_ptr<cadapi::EngineObject> makeFileObject(cadapi::CadSlot slot)
{
    if (slot == cadapi::SlotFile)
        return std::make_unique<clsFile>();
    if (slot == cadapi::SlotTool)
        return std::make_unique<clsTool>();
    if (slot == cadapi::SlotParts)
        return std::make_unique<clsParts>();
    return nullptr;
}

// The two other paths are built from m_activationPath, so the class has to declare it before them:
// members are initialised in the order of declaration, not of this list.
clsFile::clsFile()
    : m_activationPath(programFolder()), m_systemPath(m_activationPath + "/SYSTEM"),
      m_partsDataPath(m_activationPath + "/DATA")
{
}

clsFile::~clsFile()
{
    // A one-document job left open is given up rather than half printed.
    if (m_job)
        m_job->cancel();
}

// A root of another class, or null, leaves m_root null; the next call of root() then raises error
// 91 instead of using a wrong object.
void clsFile::setClsRoot(cadapi::CadRoot* root) { m_root = dynamic_cast<cadcontrol::clsCadMain*>(root); }

cadcontrol::clsCadMain& clsFile::root()
{
    if (!m_root)
        throw vb::Error(91, "clsFile", "Object variable or With block variable not set");
    return *m_root;
}

// The answer is also the index into m_open and m_save: 0 QXC, 1 DXF, 2 WMF, 3 XLS, 4 PDF, and -1
// for the rest. The extension only has to contain the letters, so "plan.xlsx" gives 3.
short clsFile::mfGetFileType(const std::string& path)
{
    const std::string ext = upper(extensionOf(path));
    if (has(ext, "PDF"))
        return 4;
    if (has(ext, "XLS"))
        return 3;
    if (has(ext, "WMF"))
        return 2;
    if (has(ext, "DXF"))
        return 1;
    if (has(ext, "QXC"))
        return 0;
    return -1;
}

std::string clsFile::mfMakeFilter(const std::array<bool, 5>& permitted)
{
    // The order here is the order the user sees, and the number is the file type, so PDF (4)
    // stands before XLS (3). The first permitted entry also supplies the extension gfFileDialog
    // adds to a bare name.
    static const std::pair<int, const char*> kEntries[] = {
        {0, "QXC形式 (*.QXC)|*.QXC|"}, {1, "DXFﾌｧｲﾙ (*.DXF)|*.DXF|"}, {2, "ﾒﾀﾌｧｲﾙ (*.WMF)|*.WMF|"},
        {4, "PDFﾌｧｲﾙ (*.PDF)|*.PDF|"}, {3, "ｴｸｾﾙﾌｧｲﾙ (*.XLS)|*.XLS|"},
    };
    std::string filter;
    for (const auto& [type, entry] : kEntries)
        if (permitted[static_cast<std::size_t>(type)])
            filter += entry;
    // Each entry ends with a bar and this last one does not, so the text is always whole pairs.
    // With only type 1 permitted it is "DXFﾌｧｲﾙ (*.DXF)|*.DXF|全て (*.*)|*.*".
    return filter + "全て (*.*)|*.*";
}

// ---- words ----

long clsFile::gfSendCommand(short intCount, std::vector<std::string>& words)
{
    // A word that was not sent reads as an empty text, so a short list finds no match instead of
    // reading past its end.
    auto w = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
    std::string caption;
    switch (intCount) {
    case 1: return mfSingle(intCount, words, true, caption);
    case 2: return mfOneArgument(w(0), w(1));
    case 3: return mfTwoOrThreeNumbers(words);
    // Four words are either a permission (the word, a file type, a mode, a flag) or a page command
    // with its from, to and page numbers.
    case 4:
        if (w(0) == "FileTtpe")
            return mfSetFileTypePermission(w(1), w(2), w(3));
        return mfTwoOrThreeNumbers(words);
    default: return -1;
    }
}

std::string clsFile::gfGetCommandName(const std::string& word)
{
    // Looks the word up with act false, so the caption comes back and no command runs.
    std::vector<std::string> words{word};
    std::string caption;
    mfSingle(1, words, false, caption);
    return caption;
}

// The table is the gate: a word missing from kSingleWords answers -1 even if a branch below names
// it. A new command needs both a table row and a branch.
long clsFile::mfSingle(short, std::vector<std::string>& words, bool act, std::string& caption)
{
    const std::string w = words.empty() ? std::string() : words[0];
    const auto it = std::find_if(std::begin(kSingleWords), std::end(kSingleWords),
                                 [&](const Word& x) { return x.word == w; });
    if (it == std::end(kSingleWords))
        return -1;
    caption = it->caption;
    if (!act)
        return 0;
    if (w == "FileNew")
        return FileNew();
    if (w == "FileOpen")
        return FileOpen();
    if (w == "FileChangeOpen")
        return FileChangeOpen();
    if (w == "FileInsertOpen")
        return FileInsertOpen();
    if (w == "FileClose")
        return FileClose();
    if (w == "FileSave")
        return FileSave();
    if (w == "FileNamedSave")
        return FileNamedSave();
    if (w == "FileDXFViewer")
        return FileDXFViewer();
    // These words are known and answer 0, but nothing is done for them here.
    if (w == "FileEnd" || w == "FileProperty")
        return 0;
    if (w == "FilePDF_Output")
        return FilePdfEmit();
    if (w == "FilePDF_Start_File")
        return FilePdfStartFile();
    if (w == "FilePDF_End_File")
        return FilePdfEndFile();
    if (w == "FilePDF_Output_Page")
        return FilePdfEmitPage();
    if (w == "FilePDF_Start_Page")
        return FilePdfStartPage();
    if (w == "FilePDF_End_Page")
        return FilePdfEndPage();
    if (w == "FilePDF_Cancel")
        return FilePdfCancel();
    if (w == "FilePrintSetup_Input")
        return FilePrintSetup();
    // The four print values are answered directly instead of a status. mfFilePrintRunDialogue sets
    // them when the user accepts the dialog.
    if (w == "FilePrint_GetPmin")
        return m_firstPage;
    if (w == "FilePrint_GetPmax")
        return m_lastPage;
    if (w == "FilePrint_Get_Copies")
        return m_copies;
    // -1 is the value of True in Visual Basic.
    if (w == "FilePrint_Get_Collate")
        return m_collate ? -1 : 0;
    // Only shows the dialog and keeps its values; "FilePrint_Input" prints the drawing as well.
    if (w == "FilePrint_Input_Dialog")
        return FilePrintByCopies();
    if (w == "FilePrint_Input")
        return FilePrintByInput();
    if (w == "FilePrint_QxCad")
        return FilePrintByQXCAD();
    if (w == "FilePrint_PrinterObject")
        return FilePrintByP_Object();
    // While this is set, FilePrintByP_Object leaves its job open, so the pages that follow join
    // one document.
    if (w == "FilePrint_StartOneDoc") {
        m_oneDoc = true;
        return 0;
    }
    // The flag falls before the job is ended, so the next page printed is a document of its own.
    // Without an open job mfEndOneDoc does nothing.
    if (w == "FilePrint_EndOneDoc") {
        m_oneDoc = false;
        mfEndOneDoc();
        return 0;
    }
    if (w == "FilePrintPreview") {
        root().gsMonitorProcessingOFF();
        root().gsMonitorProcessingON();
        return 0;
    }
    return -1;
}

long clsFile::mfTwoOrThreeNumbers(std::vector<std::string>& words)
{
    // A word that is missing counts as 0, so the page numbers may be left out.
    auto number = [&](std::size_t i) {
        return i < words.size() ? vb::CInt(vb::Variant(vb::Val(words[i]))) : std::int16_t(0);
    };
    const std::string& w = words[0];
    if (w != "FilePrint_Page" && w != "FilePrint_Input_Dialog")
        return -1;
    // With only two numbers the page is 0, which makes FilePrintByPage choose its other set of
    // dialog flags.
    return FilePrintByPage(number(1), number(2), words.size() > 3 ? number(3) : 0);
}

long clsFile::mfOneArgument(const std::string& word, const std::string& arg)
{
    if (word == "FileOpen")
        return gfFileOpen(arg);
    if (word == "FileSet")
        return gfFileSet(arg);
    if (word == "FileChangeOpen")
        return gfFileChangeOpen(arg);
    if (word == "FileInsertOpen")
        return gfFileInsertOpen(arg);
    if (word == "FileLoad")
        return gfFileLoad(arg);
    // The path is given, so no dialog is shown; false reaches the writer as a force of 0.
    if (word == "FileNamedSave")
        return gfFileSave(arg, false);
    if (word == "FileDrag")
        return gfFileDrag(arg);
    if (word == "FilePDF_Output_PageWith")
        return FilePdfEmitPageWithPage(vb::CInt(vb::Variant(vb::Val(arg))));
    if (word == "FilePrint_Set_PrintCancel") {
        // Only the exact text cancels: a host sends "True".
        m_printCancel = arg == "True";
        // The flag is only looked at between steps, so an open job is given up here at once. This
        // word can arrive in the middle of a print, because mfCheckPrintCancel lets waiting events
        // run.
        if (m_printCancel)
            mfAbortPrintDoc();
        return 0;
    }
    if (word == "FilePrintSetup_PrinterObject") {
        mfSelectPrinter(arg);
        return 0;
    }
    if (word == "FilePrint_PageNo") {
        mfPrintPageNumber(vb::CInt(vb::Variant(vb::Val(arg))));
        return 0;
    }
    return -1;
}

// Type and mode are matched by the letters they contain, in upper or lower case: a mode of
// "OpenSave" sets both tables. An unknown type, XLS among them, changes nothing and still answers
// 0. The tables decide which entries mfMakeFilter offers.
long clsFile::mfSetFileTypePermission(const std::string& type, const std::string& mode, const std::string& flag)
{
    const std::string t = upper(type);
    int code = -1;
    if (has(t, "QXC"))
        code = 0;
    if (has(t, "DXF"))
        code = 1;
    if (has(t, "WMF"))
        code = 2;
    if (has(t, "PDF"))
        code = 4;
    if (code < 0)
        return 0;
    const bool value = vb::CBool(vb::Variant(flag));
    const std::string m = upper(mode);
    if (has(m, "OPEN"))
        m_open[static_cast<std::size_t>(code)] = value;
    if (has(m, "SAVE"))
        m_save[static_cast<std::size_t>(code)] = value;
    return 0;
}

// ---- dialogs ----

std::string clsFile::gfFileDialog(short kind, const std::string& title, const std::string& filter)
{
    // Kind 0 asks for a file to open and kind 1 for one to save. The question repeats until the
    // extension is one the filter offers or the user cancels; an empty answer means cancelled.
    setSource("gfFileDialog");
    cadcontrol::clsCadMain& r = root();
    r.gsMonitorProcessingOFF();
    const std::string folder = cadcontrol::mod_File::gfGetFolderPart(m_fileName);
    const std::string proposed = folder + titleOf(m_fileName);

    // The extensions the filter offers, in its order; the every-file pattern is skipped.
    std::vector<std::string> offered;
    std::size_t p = 0;
    // The filter is pairs of caption and pattern with bars between them, and each round takes one
    // pair. For "PDF形式(*.PDF)|*.PDF" the first bar starts the pattern, no second bar follows, and
    // the list becomes "PDF". At most 48 pairs are read.
    for (int round = 0; round < 48; ++round) {
        const std::size_t bar = filter.find('|', p);
        if (bar == std::string::npos)
            break;
        const std::size_t next = filter.find('|', bar + 1);
        const std::string pattern = filter.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
        const std::string ext = extensionOf(pattern);
        if (!ext.empty() && !has(ext, "*"))
            offered.push_back(upper(ext));
        if (next == std::string::npos)
            break;
        p = next + 1;
    }

    std::string answer;
    for (;;) {
        // Only a save proposes the present name; an open starts with an empty one.
        const std::string chosen = r.ui().fileDialog(kind, title, filter, kind == 1 ? proposed : std::string());
        if (chosen.empty())
            break;
        const std::string chosenFolder = cadcontrol::mod_File::gfGetFolderPart(chosen);
        std::string name = cadcontrol::mod_File::gfGetFileNamePart(chosen);
        std::string ext;
        // The last extension counts: "a.b.QXC" tests "QXC" and keeps "a.b".
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0) {
            ext = name.substr(dot + 1);
            name = name.substr(0, dot);
        }
        // The every-file pattern lets the user pick or type another extension, so it is checked
        // here and asked for again after the message.
        if (!ext.empty() && std::find(offered.begin(), offered.end(), upper(ext)) == offered.end()) {
            r.ui().MsgBox("「" + ext + "」は指定の拡張子ではありません。", kExclamation, "");
            continue;
        }
        // A bare name gets the first extension offered: "plan" becomes "plan.QXC" when QXC leads
        // the filter. With no extension offered the name stays bare.
        if (ext.empty())
            ext = offered.empty() ? std::string() : offered.front();
        answer = chosenFolder + name + (ext.empty() ? std::string() : "." + ext);
        break;
    }
    r.gsMonitorProcessingON();
    return answer;
}

std::string clsFile::mfAskOpenPath(bool intoOwnFile)
{
    // A drawing saved into its own file at close (a sheet's sketch) is not
    // saved before a file is read into it: what is read goes to that file at
    // close, where the user may still decline it, and a save here would have
    // put the drawing as it stood into the file without a word, so that a
    // declined close still left it there.
    const bool ownFile = !m_homeName.empty() && m_homeName != "無題";
    // FileClose is left out only when all three hold: the read goes into the own file, there is
    // one, and the drawing is saved at close without a question. Otherwise its -1 (cancelled or
    // not saved) ends the request with an empty path, and the open drawing stays.
    if (!(intoOwnFile && ownFile && root().CompulsionSave()) && FileClose() == -1)
        return {};
    return gfFileDialog(0, "開く", mfMakeFilter(m_open));
}

// ---- new, open and close ----

long clsFile::FileNew()
{
    // The open drawing is closed first, and -1 from that keeps it and ends the command before
    // anything is cleared.
    setSource("FileNew");
    if (FileClose() == -1)
        return -1;
    cadcontrol::clsCadMain& r = root();
    {
        // The inner block ends the busy state before the input mode and the selection are reset.
        cadapi::BusyBracket busy(&r);
        // holdsTheDrawing refuses this name, so the first save asks for a real one.
        m_fileName = m_homeName = "無題";
        // The notes belong to the drawing just closed; kept, they would bring up the question of
        // mfAskBeforeLosing for the new one.
        m_notKept.clear();
        r.gsDataInitialize();
        if (cadapi::Convert* c = r.clsConvert())
            c->gsSetPaperWindowPort();
        if (cadapi::FigurePainter* f = r.clsOutputFigure())
            f->gsPaintAll();
        r.gsRaiseRequestCommand("RefreshLayerTab", "");
    }
    if (cadapi::Input* in = r.clsInput())
        in->setMouseType(0);
    if (r.EditEnable()) {
        std::vector<std::string> words{"SelectReset"};
        r.gfSendCommandPlural(1, words);
        // The reset keeps an undo step, which marks a drawing changed: the
        // new drawing holds nothing, and its close asks nothing.
        r.setSaveCheck(false);
    }
    setSource("FileNew");
    return 0;
}

// Only binds the drawing to a path, with nothing read or written; the next save goes there.
long clsFile::gfFileSet(const std::string& path)
{
    m_fileName = m_homeName = path;
    return 0;
}

long clsFile::FileOpen()
{
    // A cancelled dialog gives an empty path and answers 0, since giving up is no error. The same
    // holds for the two commands below.
    const std::string path = mfAskOpenPath(false);
    return path.empty() ? 0 : gfFileOpen(path);
}

long clsFile::FileChangeOpen()
{
    const std::string path = mfAskOpenPath(true);
    return path.empty() ? 0 : gfFileChangeOpen(path);
}

long clsFile::FileInsertOpen()
{
    const std::string path = mfAskOpenPath(true);
    return path.empty() ? 0 : gfFileInsertOpen(path);
}

long clsFile::FileDXFViewer()
{
    setSource("FileDXFViewer");
    // The viewer window hands its choice back through these two globals. They are cleared first so
    // that an earlier choice is not opened again when the window is closed without one.
    gblnDXFViewSelected = false;
    gstrDXFViewFile.clear();
    toolForms().frmView(root());
    return gblnDXFViewSelected ? gfFileOpen(gstrDXFViewFile) : 0;
}

// Does nothing for a failed read. m_onItsPaper comes from the DXF reader and makes the view fit
// the paper instead of the figures; other files are fitted to their figures.
void clsFile::afterOpen(long result)
{
    if (result != 0)
        return;
    if (cadapi::Display* d = root().clsDisplay()) {
        if (m_onItsPaper)
            d->gsZoomPaper();
        else
            d->gsZoomAll();
    }
    files::markStage("drawing fitted to the view and drawn");
    root().gsRaiseRequestCommand("RefreshLayerTab", "");
}

void clsFile::markLoaded(long result)
{
    // A file that was not read left the drawing as it was: marked changed,
    // the drawing would be saved, unchanged, into its own file before the
    // next file is asked for.
    if (result >= 0)
        root().setSaveCheck(true);
}

// Both names move to this file, so it becomes the drawing's own. Unlike a change or an insert, the
// drawing is not marked changed here.
long clsFile::gfFileOpen(const std::string& path)
{
    setSource("gfFileOpen");
    cadapi::BusyBracket busy(&root());
    m_fileName = m_homeName = path;
    const long result = mfLoadFileByType(path, true, true);
    afterOpen(result);
    return result;
}

// The same as gfFileOpen without afterOpen: the view is not fitted and no refresh of the layer tab
// is asked for.
long clsFile::gfFileLoad(const std::string& path)
{
    setSource("gfFileLoad");
    cadapi::BusyBracket busy(&root());
    m_fileName = m_homeName = path;
    return mfLoadFileByType(path, true, true);
}

long clsFile::gfFileChangeOpen(const std::string& path)
{
    setSource("gfFileChangeOpen");
    cadapi::BusyBracket busy(&root());
    // The loaded content goes to the drawing's own file: a name that a
    // "save as" gave holds that saved drawing, which later loads and saves
    // must never overwrite. Without a file of its own the drawing now
    // belongs to the file it was loaded from.
    m_fileName = m_homeName.empty() ? path : m_homeName;
    const long result = mfLoadFileByType(path, true, true);
    afterOpen(result);
    markLoaded(result);
    return result;
}

// Adds to the open drawing: it is not cleared, the grid is not adjusted, and both names stay as
// they are.
long clsFile::gfFileInsertOpen(const std::string& path)
{
    setSource("gfFileInsertOpen");
    cadapi::BusyBracket busy(&root());
    const long result = mfLoadFileByType(path, false, false);
    afterOpen(result);
    markLoaded(result);
    return result;
}

long clsFile::gfFileDrag(const std::string& path)
{
    setSource("gfFileDrag");
    cadcontrol::clsCadMain& r = root();
    r.gsMonitorProcessingOFF();
    long result = -1;
    // The extension has to match exactly here, stricter than mfGetFileType, which would take
    // "DXFX" for a DXF file.
    const std::string ext = upper(extensionOf(path));
    if (ext != "QXC" && ext != "DXF") {
        r.ui().MsgBox("読み込めない拡張子のファイルです。", kOkOnly, "");
    } else if (m_fileName.empty()) {
        result = gfFileOpen(path);
    } else {
        std::string question = titleOf(path) + "を読み込んでもよろしいですか？";
        // With a drag type of 1 the dropped file is read under the drawing's own name, and the
        // question says so. A No leaves the result at -1.
        const bool keepName = r.DragOpenType() == 1;
        if (keepName)
            question += "\r（現在のファイル名のを変更せずデータを読み込みます。）";
        if (r.ui().MsgBox(question, kYesNoQuestion, "ファイル") == kYes)
            result = keepName ? gfFileChangeOpen(path) : gfFileOpen(path);
    }
    r.gsMonitorProcessingON();
    return result;
}

// Reads a file by its type and answers a negative value when the user declines, the type has no
// reader or the read fails. clear chooses between replacing the drawing and adding to it; adjust
// allows the grid to be changed afterwards.
long clsFile::mfLoadFileByType(const std::string& path, bool adjust, bool clear)
{
    cadcontrol::clsCadMain& r = root();
    if (r.EditEnable() && readOnly(path)
        && r.ui().MsgBox("読み込み専用ファイルです。保存はできません、読み込みますか？", kYesNoQuestion, "") != kYes)
        return -1;
    // The bar is shown above 400000 bytes and runs over the file's length. A missing file has
    // length -1 and gets none.
    const long length = fileLength(path);
    const bool bar = length > 400000;
    if (bar)
        r.gsDuringProcessWithMesAndBar("ファイル読み込み", length);
    long result = -1;
    const short type = mfGetFileType(path);
    // The readers take the file whole before the open drawing is touched: a
    // file that cannot be read (or a type without a reader) leaves it.
    try {
        std::string notKept;
        m_onItsPaper = false;
        if (type == 1)
            result = mod_SaveLoad::gfLoadDXFFile(path, r, clear, &notKept, &m_onItsPaper);
        else if (type == 0)
            result = mod_SaveLoad::gfLoadQXCFile(path, r, clear);
        // A fresh drawing takes over the new notes, and an insert adds them, since figures of both
        // files are then in it. After a QXC file the text is empty, so replacing the drawing also
        // forgets the old notes.
        if (result == 0)
            m_notKept = clear ? notKept : m_notKept + notKept;
    } catch (...) {
        // The progress display is taken down before the error goes on, or it would stay on the
        // screen.
        if (bar)
            r.gsProcessEndWithMes();
        throw;
    }
    if (result < 0) {
        if (bar)
            r.gsProcessEndWithMes();
        return result;
    }
    mfRenameSheetLayers();
    if (bar) {
        r.gsDuringProcessChangeMes("メモリ展開");
        r.gsProcessEndWithMes();
    }
    if (adjust && result == 0) {
        if (cadapi::Convert* c = r.clsConvert()) {
            if (type == 1) {
                // The grid follows the scale: at a scale rate of 50 it is 50 * 9.09 = 454.5. Y is
                // read back from X, so both are equal.
                c->setDblGridX(c->intScaleRate() * 9.09);
                c->setDblGridY(c->dblGridX());
            } else if (type == 0 && c->Snap() != 0) {
                // A grid so coarse that fewer than ten steps fit across the paper is replaced. For
                // a window 297 wide the limit is 29.7: a grid of 10 stays, one of 50 is chosen
                // anew.
                double x1, y1, x2, y2;
                c->gsGetPaperWindowPort(x1, y1, x2, y2);
                if ((x2 - x1) / 10 < c->dblGridX())
                    c->gsAutoGrid();
            }
        }
    }
    return result;
}

// All or nothing: the layers are renamed only when all sixteen still carry the names "Sheet1" to
// "Sheet16". One other name means somebody named the layers, and then none is touched. "Sheet3"
// becomes "3ﾚｲﾔ".
void clsFile::mfRenameSheetLayers()
{
    cadcontrol::clsCadMain& r = root();
    for (short n = 1; n <= 16; ++n)
        if (r.strLayerName(n) != "Sheet" + std::to_string(n))
            return;
    for (short n = 1; n <= 16; ++n)
        r.setStrLayerName(n, std::to_string(n) + "ﾚｲﾔ");
}

// Answers 1 when the close may go on with nothing saved, 0 after a save, and -1 when the drawing
// has to stay open. Callers here test for -1 alone.
long clsFile::FileClose()
{
    setSource("FileClose");
    cadcontrol::clsCadMain& r = root();
    if (!r.SaveCheck())
        return 1;
    // A drawing saved at close without a question needs a file to go to: one
    // without (「無題」 after 新規作成) is asked about like any other, so the
    // close neither fails without a word nor drops what was drawn.
    if (r.CompulsionSave() && holdsTheDrawing(m_fileName)) {
        // A written save clears the changed flag, so it is set again afterwards, and the next
        // close saves once more.
        const long result = gfFileSave(m_fileName, true);
        r.setSaveCheck(true);
        return result;
    }
    if (m_fileName.empty())
        m_fileName = kNewName;
    const int answer = r.ui().MsgBox("「" + titleOf(m_fileName) + "」は変更されています。保存しますか？", kYesNoCancel,
                                     r.AppName());
    // Yes writes straight to the present file only if m_nonOverWriteCheck is set and the name can
    // hold a drawing; otherwise a name is asked for. Cancelling that dialog gives -1, so the
    // drawing stays open.
    if (answer == kYes)
        return m_nonOverWriteCheck && holdsTheDrawing(m_fileName) ? gfFileSave(m_fileName, true) : FileNamedSave();
    if (answer == kNo)
        return 1;
    return -1;
}

// ---- saving ----

long clsFile::FileSave()
{
    if (m_fileName.empty()) {
        m_fileName = kNewName;
        return FileNamedSave();
    }
    // A name no drawing can be written under asks for one.
    if (!holdsTheDrawing(m_fileName))
        return FileNamedSave();
    return gfFileSave(m_fileName, true);
}

long clsFile::FileNamedSave()
{
    const std::string path = gfFileDialog(1, "保存", mfMakeFilter(m_save));
    if (path.empty())
        return -1;
    // An ordinary drawing moves to the chosen name, because gfFileSave makes the path its
    // m_fileName. So does one that has no real name yet.
    if (!root().CompulsionSave() || m_fileName.empty() || m_fileName == kNewName || m_fileName == "無題")
        return gfFileSave(path, false);
    // A drawing that is saved into its own file at close (a sheet's sketch)
    // stays bound to that file: the copy is written under the chosen name,
    // and the drawing's name and changed flag stay, so later edits and the
    // close still go to the drawing's own file.
    const std::string own = m_fileName;
    const bool changed = root().SaveCheck();
    // The save changes both the name and the changed flag, which is why they were noted before it
    // and are put back after it.
    const long result = gfFileSave(path, false);
    m_fileName = own;
    root().setSaveCheck(changed);
    return result;
}

// Asks only when the save would overwrite the file the drawing came from. Under another name the
// original stays whole, so the answer is Yes without a question.
int clsFile::mfAskBeforeLosing(const std::string& path)
{
    if (m_notKept.empty() || path != m_homeName)
        return kYes;
    cadcontrol::clsCadMain& r = root();
    const int answer = r.ui().MsgBox(
        "「" + titleOf(path) + "」には、この図面で元のとおりに保てないものがあります。"
            "保存すると、次のものは失われるか形が変わります。" + m_notKept +
            "\n\n編集した内容で保存しますか？\n「いいえ」を選ぶと、ファイルは元のまま残ります。",
        kYesNoCancel, r.AppName());
    // One Yes settles it: the notes are dropped and later saves to this file do not ask again.
    if (answer == kYes)
        m_notKept.clear();
    return answer;
}

// Only DXF files are checked. asked tells the caller that the user has seen the list, and
// gfFileSave hands it on to the DXF writer.
int clsFile::mfAskBeforeLeavingOut(const std::string& path, bool& asked)
{
    asked = false;
    if (mfGetFileType(path) != 1)
        return kYes;
    const DxfWriteReport left = mod_SaveLoad::gfDxfLeftOut(root());
    if (left.notWritten() == 0)
        return kYes;
    asked = true;
    std::string kinds;
    const auto kind = [&](const char* name, long n) {
        if (n > 0)
            kinds += std::string("\n・") + name + "　" + std::to_string(n) + "個";
    };
    kind("画像", left.pictures);
    kind("データベース参照", left.references);
    kind("その他の図形", left.others);
    cadcontrol::clsCadMain& r = root();
    return r.ui().MsgBox("「" + titleOf(path) + "」はDXFファイルのため、次の図形を書き出せません。" + kinds +
                             "\n\n保存すると、これらの図形は失われます。保存しますか？"
                             "\n「いいえ」を選ぶと、保存せずに図面に戻ります。",
                         kYesNoQuestion, r.AppName());
}

// Answers 1 when the user keeps the own file as it is, and -1 when the save is called off, fails
// or has no writer. force reaches the writers as 1 or 0.
long clsFile::gfFileSave(const std::string& path, bool force)
{
    setSource("gfFileSave");
    cadcontrol::clsCadMain& r = root();
    if (r.EditEnable() && readOnly(path)) {
        r.ui().MsgBox("読み込み専用ファイルです。保存はできません", kExclamation, "");
        return 0;
    }
    // The drawing's own file holds more than the drawing: the user chooses.
    if (const int answer = mfAskBeforeLosing(path); answer != kYes)
        return answer == kNo ? 1 : -1;
    // Figures the file cannot hold are named before it is written; the user
    // may go back to the drawing instead.
    bool leavesOut = false;
    if (mfAskBeforeLeavingOut(path, leavesOut) != kYes)
        return -1;
    r.gsDuringProcessWithMesAndBarAuto("ファイル保存", 1);
    // The name changes only after both questions, so a save called off there leaves the drawing
    // under its old name.
    m_fileName = path;
    mod_SaveLoad::SaveResult saved;
    long result = -1;
    try {
        switch (mfGetFileType(path)) {
        case 0:
            saved = mod_SaveLoad::gfSaveQXC(path, r, force ? 1 : 0);
            // Any outcome but Failed answers 0, yet only Written clears the changed flag below;
            // the two are kept apart on purpose of that test.
            result = saved.outcome == mod_SaveLoad::SaveOutcome::Failed ? -1 : 0;
            break;
        case 1:
            saved = mod_SaveLoad::gfSaveDXF(path, r, force ? 1 : 0, leavesOut);
            result = saved.outcome == mod_SaveLoad::SaveOutcome::Failed ? -1 : 0;
            break;
        case 4:
            // The PDF path answers a number, so it is turned into an outcome, the only thing the
            // test after the switch looks at.
            result = mfOutputPdfFile(path);
            saved.outcome = result == 0 ? mod_SaveLoad::SaveOutcome::Written : mod_SaveLoad::SaveOutcome::Failed;
            break;
        default:
            // No writer for metafiles or spreadsheets: nothing is written,
            // and the answer says so.
            break;
        }
    } catch (...) {
        r.gsProcessEndWithMes();
        throw;
    }
    // Only a written file clears the changed flag, so a failed or declined
    // save still asks at close.
    if (saved.outcome == mod_SaveLoad::SaveOutcome::Written) {
        r.setSaveCheck(false);
        r.setSaveDone(true);
    }
    r.gsProcessEndWithMes();
    // Set again because methods called above, such as mfOutputPdfPage, put their own name there.
    setSource("gfFileSave");
    return result;
}

// ---- PDF ----

namespace {

// The root hands out its general output object, while the PDF and page calls need the concrete
// class. Null or another class raises error 91.
cadoutput::clsOutput& outputOf(cadcontrol::clsCadMain& r)
{
    auto* o = dynamic_cast<cadoutput::clsOutput*>(r.clsOutput());
    if (!o)
        throw vb::Error(91, "clsFile", "Object variable or With block variable not set");
    return *o;
}

const char* const kPdfTitle = "ＰＤＦ保存";
const char* const kPdfFilter = "PDF形式(*.PDF)|*.PDF";

} // namespace

long clsFile::FilePdfEmit()
{
    setSource("FilePdfEmit");
    const std::string path = gfFileDialog(1, kPdfTitle, kPdfFilter);
    if (path.empty())
        return -1;
    return mfOutputPdfFile(path) == 0 ? 0 : -1;
}

// Writes a file of one page: open, page, close. A page that fails or throws cancels the document
// before the result or error is passed on, so the PDF object is not left with an open file.
long clsFile::mfOutputPdfFile(const std::string& path)
{
    cadcontrol::clsCadMain& r = root();
    cadoutput::clsOutputPDF& pdf = outputOf(r).clsPDF();
    // A file that could not be opened has no page to write.
    if (const long opened = pdf.gfPdfOpen(path); opened != 0)
        return opened;
    long page;
    try {
        page = FilePdfEmitPage();
    } catch (...) {
        pdf.gfPdfCancel();
        throw;
    }
    if (page != 0) {
        pdf.gfPdfCancel();
        return page;
    }
    return pdf.gfPdfClose();
}

long clsFile::FilePdfEmitPage() { return mfOutputPdfPage(false, 0); }

long clsFile::FilePdfEmitPageWithPage(short page) { return mfOutputPdfPage(true, page); }

// Not a plain query: doEvents lets a waiting "FilePrint_Set_PrintCancel" run first, and that can
// also drop m_job. Code after this call must not count on the job still being there.
bool clsFile::mfCheckPrintCancel()
{
    root().ui().doEvents();
    return m_printCancel;
}

long clsFile::mfOutputPdfPage(bool numbered, short page)
{
    setSource("mfOutputPdfPage");
    cadcontrol::clsCadMain& r = root();
    // A cancel sent before the page began is forgotten; only one that arrives during the output
    // stops it.
    m_printCancel = false;
    struct Reset
    {
        clsFile& f;
        // Clears the flag on each way out, exceptions included, so that a cancel does not outlive
        // its page.
        ~Reset() { f.m_printCancel = false; }
    } reset{*this};
    cadapi::BusyBracket busy(&r);
    if (mfCheckPrintCancel())
        return 0;
    // The page shows the drawing without selection marks.
    r.dataBase().gsSetMarkAll(0);
    // The page number is drawn through this callback while the page is being output, and is left
    // out if a cancel has come in by then.
    const long result = cadoutput::gfPdfPage(r, outputOf(r), [&] {
        if (numbered && !mfCheckPrintCancel())
            mfPrintPageNumber(page);
    });
    setSource("mfOutputPdfPage");
    return result;
}

void clsFile::mfPrintPageNumber(short page)
{
    cadcontrol::clsCadMain& r = root();
    cadapi::Convert* c = r.clsConvert();
    cadapi::OutputDispatcher* out = r.clsOutput();
    if (!c || !out)
        return;
    double x1, y1, x2, y2;
    c->gsGetBaseWindowPort(x1, y1, x2, y2);
    // The number stands in a strip one 64th of the window's height. In a window 640 high h is 10,
    // and the four corners run from x = 10 to x2 and from y = 10 to y = 20.
    const double h = (y2 - y1) / 64;
    out->gsSetFontColor(0);
    out->gsText("- " + std::to_string(page) + " -", -1, h, h, x2, h, x2, 2 * h, h, 2 * h);
}

// Opens a document for several pages: the host then sends the page words, and last
// "FilePDF_End_File" or "FilePDF_Cancel".
long clsFile::FilePdfStartFile()
{
    setSource("FilePdfStartFile");
    const std::string path = gfFileDialog(1, kPdfTitle, kPdfFilter);
    if (path.empty())
        return -1;
    return outputOf(root()).clsPDF().gfPdfOpen(path);
}

long clsFile::FilePdfEndFile() { return outputOf(root()).clsPDF().gfPdfClose(); }
long clsFile::FilePdfStartPage() { return outputOf(root()).clsPDF().gfStartPage(); }
long clsFile::FilePdfEndPage() { return outputOf(root()).clsPDF().gfEndPage(); }
long clsFile::FilePdfCancel() { return outputOf(root()).clsPDF().gfPdfCancel(); }

// ---- printing ----

namespace {

// The printer paper of a drawing's paper type: landscape below 200, and a
// paper code for the sizes a printer has.
short paperCodeOfType(short type)
{
    // Types that differ only in direction share a code, since mfSetPrinterPaper sets the direction
    // apart. 0 means there is no code, and the printer's paper size is left alone.
    switch (type) {
    case 3: case 203: return 8;
    case 4: case 204: return 9;
    case 5: case 205: return 11;
    case 104: case 304: return 12;
    case 105: case 305: return 13;
    default: return 0;
    }
}

} // namespace

bool clsFile::mfNoPrinter()
{
    return cadoutput::mod_PrinterSetup::gfIsNoPrinter();
}

void clsFile::mfSelectPrinter(const std::string& deviceName)
{
    if (mfNoPrinter())
        return;
    cadcontrol::clsCadMain& r = root();
    r.gsMonitorProcessingOFF();
    const QString wanted = QString::fromStdString(deviceName).toUpper();
    for (const QString& name : gdi::printerNames()) {
        // The comparison ignores case, but the printer's name as the system lists it is the one
        // set. A name not found changes nothing and raises no error.
        if (name.toUpper() == wanted) {
            gdi::setProgramPrinter(name);
            cadoutput::mod_PrinterSetup::gsSavePrinterSetting();
            break;
        }
    }
    r.gsMonitorProcessingON();
}

void clsFile::mfSetPrinterPaper()
{
    if (mfNoPrinter())
        return;
    // The stored settings come back first and the drawing's paper is laid over them; in the other
    // order the restore would undo it.
    cadoutput::mod_PrinterSetup::gfRestorePrinterSetting();
    cadapi::Convert* c = root().clsConvert();
    if (!c)
        return;
    gdi::PrinterSettings s = gdi::programPrinterSettings();
    const short type = c->PaperType();
    // Type 4 gives orientation 2 and type 204 gives 1, both with paper code 9.
    s.orientation = type < 200 ? 2 : 1;
    if (const short code = paperCodeOfType(type); code != 0) {
        s.paperSize = code;
        // The free size is cleared together with setting a code, so no earlier width and height
        // stay beside it.
        s.width = s.height = 0;
    }
    gdi::setProgramPrinterSettings(s);
}

long clsFile::mfPrintDaialog(long flags, short& first, short& last, short page, short& copies, bool& collate)
{
    setSource("mfPrintDaialog");
    cadapi::BusyBracket busy(&root());
    cadapi::PrintDialogValues v;
    v.flags = flags;
    v.fromPage = first;
    v.toPage = last;
    v.copies = copies;
    v.collate = collate;
    const long answer = root().ui().printDialog(v);
    // The values go back to the caller even after a cancel; mfFilePrintRunDialogue works on its
    // own copies and drops them then.
    first = v.fromPage;
    last = v.toPage;
    copies = v.copies;
    collate = v.collate;
    // The choice "current page" becomes a range of one: page 5 prints from 5 to 5.
    if (page > 0 && v.currentPage)
        first = last = page;
    return answer;
}

long clsFile::mfFilePrintRunDialogue(long flags, short first, short last, short page, short copies, bool collate)
{
    mfSetPrinterPaper();
    // A negative answer leaves the stored page range, copies and collate as they were. After an
    // accepted dialog the result is the number of copies, not a status.
    const long answer = mfPrintDaialog(flags, first, last, page, copies, collate);
    if (answer < 0)
        return -1;
    m_firstPage = first;
    m_lastPage = last;
    m_currentPage = page;
    m_copies = copies;
    m_collate = collate;
    cadoutput::mod_PrinterSetup::gsSavePrinterSetting();
    return copies;
}

long clsFile::FilePrintSetup()
{
    setSource("FilePrintSetup");
    if (mfNoPrinter())
        return 0;
    cadcontrol::clsCadMain& r = root();
    r.gsMonitorProcessingOFF();
    cadoutput::mod_PrinterSetup::gfRestorePrinterSetting();
    // The dialog's answer on success is a number of copies, so this command answers a plain 0
    // instead.
    const long answer = mfFilePrintRunDialogue(64, 1, 1, 1, 0, true);
    r.gsMonitorProcessingON();
    if (answer < 0)
        return answer;
    cadoutput::mod_PrinterSetup::gsSavePrinterSetting();
    return 0;
}

long clsFile::FilePrintByInput()
{
    setSource("FilePrintByInput");
    if (mfNoPrinter())
        return 0;
    cadcontrol::clsCadMain& r = root();
    r.gsMonitorProcessingOFF();
    const long answer = mfFilePrintRunDialogue(13893660, 1, 1, 1, 1, false);
    r.gsMonitorProcessingON();
    // Printing starts only after an accepted dialog. The answer stays the number of copies,
    // whatever the printing itself answers.
    if (answer >= 0) {
        r.ui().doEvents();
        FilePrintByP_Object();
    }
    return answer;
}

long clsFile::FilePrintByCopies()
{
    setSource("FilePrintByCopies");
    if (mfNoPrinter())
        return 0;
    cadcontrol::clsCadMain& r = root();
    r.gsMonitorProcessingOFF();
    // Differs from FilePrintByInput in that nothing is printed: the host can fetch the accepted
    // values with the "FilePrint_Get" words.
    const long answer = mfFilePrintRunDialogue(13893660, 1, 1, 1, 0, false);
    r.gsMonitorProcessingON();
    return answer;
}

long clsFile::FilePrintByPage(short from, short to, short page)
{
    setSource("FilePrintByPage");
    if (mfNoPrinter())
        return 0;
    cadcontrol::clsCadMain& r = root();
    r.gsMonitorProcessingOFF();
    // A page of 1 or more chooses the first set of flags, and is then the page that "current page"
    // in the dialog stands for.
    const long answer = mfFilePrintRunDialogue(page >= 1 ? 13893652 : 15990804, from, to, page, 1, false);
    r.gsMonitorProcessingON();
    return answer;
}

long clsFile::FilePrintByQXCAD()
{
    setSource("FilePrintByQXCAD");
    if (mfNoPrinter())
        return 0;
    if (!root().OwnerForm())
        return -1;
    // Prints without a dialog, so the paper is set and stored here.
    mfSetPrinterPaper();
    cadoutput::mod_PrinterSetup::gsSavePrinterSetting();
    FilePrintByP_Object();
    return 0;
}

// Prints the drawing as one page. Outside a one-document run it begins and ends its own job;
// inside one, the first call begins the job, later calls add pages, and "FilePrint_EndOneDoc" ends
// it. The cancel flag is checked between the steps.
long clsFile::FilePrintByP_Object()
{
    setSource("FilePrintByP_Object");
    if (mfNoPrinter())
        return 0;
    cadcontrol::clsCadMain& r = root();
    m_printCancel = false;
    struct Reset
    {
        clsFile& f;
        ~Reset() { f.m_printCancel = false; }
    } reset{*this};
    cadapi::BusyBracket busy(&r);
    if (mfCheckPrintCancel())
        return 0;
    mfSetPrinterPaper();
    if (mfCheckPrintCancel())
        return 0;
    try {
        if (!m_job) {
            m_job = std::make_unique<gdi::PrintJob>();
            cadoutput::gsBeginPrintJob(r, *m_job, titleOf(m_fileName));
            m_pagePending = false;
        } else if (m_pagePending) {
            // The new page is begun only when another drawing really comes, so a document does not
            // end with an empty page.
            m_job->newPage();
            m_pagePending = false;
        }
        if (mfCheckPrintCancel())
            return 0;
        cadoutput::gsPrintPage(r, outputOf(r), *m_job);
    } catch (...) {
        // The broken job is dropped before the error goes on, so the next print begins a new one.
        mfAbortPrintDoc();
        throw;
    }
    // The job is tested first, because a cancel handled during the output has already taken it
    // away.
    if (!m_job || mfCheckPrintCancel())
        return 0;
    // Within one document the page stays open for the next drawing's page.
    if (m_oneDoc)
        m_pagePending = true;
    else
        mfEndOneDoc();
    setSource("FilePrintByP_Object");
    return 0;
}

void clsFile::mfEndOneDoc()
{
    if (!m_job)
        return;
    // The job leaves the member before it is ended, so m_job is already empty if end() throws, and
    // the next print does not take up a finished job.
    std::unique_ptr<gdi::PrintJob> job = std::move(m_job);
    m_pagePending = false;
    job->end();
}

void clsFile::mfAbortPrintDoc()
{
    if (!m_job)
        return;
    std::unique_ptr<gdi::PrintJob> job = std::move(m_job);
    m_pagePending = false;
    // An error from the cancel is swallowed: this also runs inside a catch block, where the first
    // error is the one to be reported.
    try {
        job->cancel();
    } catch (...) {
    }
}

// ---- walk reports ----

void clsFile::CB_LayerInfo(bool&, long, long lngLayerNo, long, const std::string&, const std::string& strName)
{
    // Takes the layer names that a walk reports over into the root, under the reported layer
    // number.
    root().setStrLayerName(static_cast<short>(lngLayerNo), strName);
}

void clsFile::CB_RangeOutAll(bool&, long, long, long, long, short, double dblXMax, double dblYMax, double,
                             double dblXMin, double dblYMin, double)
{
    // m_extent holds the least x, least y, greatest x and greatest y, and each report can only
    // widen it. From 0, 0, 10, 10 a figure with x 5 to 12 and y -2 to 8 makes it 0, -2, 12, 10.
    // Its start values have to be set before the walk.
    m_extent[0] = std::min(m_extent[0], dblXMin);
    m_extent[1] = std::min(m_extent[1], dblYMin);
    m_extent[2] = std::max(m_extent[2], dblXMax);
    m_extent[3] = std::max(m_extent[3], dblYMax);
}

} // namespace cadfiles
