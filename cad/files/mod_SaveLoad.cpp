#include "files/mod_SaveLoad.h"

#include "files/FileState.h"

#include "dxf/LeftOut.h"

#include "api/Convert.h"
#include "control/clsCadMain.h"
#include "control/mod_File.h"
#include "files/DxfReader.h"
#include "files/DrawingFiles.h"
#include "files/DxfWriter.h"
#include "files/OpeningStages.h"
#include "files/FileReplace.h"
#include "store/clsDataBase.h"
#include "vb/Error.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <sys/stat.h>

namespace cadfiles::mod_SaveLoad {

namespace {

// Message box styles.
constexpr int kOk = 0;
constexpr int kYesNoQuestion = 4 + 32;
constexpr int kExclamation = 48;
constexpr int kInformation = 64;
constexpr int kYes = 6;

const char* const kReadFailed = "ファイルが読み込めません。処理を中断します。";

bool fileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Builds the bytes, asks before overwriting and replaces the file whole.
template <class Build> SaveResult save(const std::string& path, cadcontrol::clsCadMain& root, short noAsk, Build&& build)
{
    SaveResult result;
    if (path.empty()) {
        root.ui().MsgBox("ファイル名が不正です。", kExclamation, "ファイル保存");
        return result;
    }
    if (gfPrepareOverwrite(root, path, noAsk) != 0) {
        result.outcome = SaveOutcome::Declined;
        return result;
    }
    long err = 0;
    std::string bytes;
    try {
        bytes = build(result);
    } catch (const vb::Error& e) {
        err = e.number();
    }
    if (err == 0)
        err = files::replaceFile(path, bytes);
    if (err != 0) {
        root.ui().MsgBox("セーブエラー", kOk, "");
        return result;
    }
    result.outcome = SaveOutcome::Written;
    return result;
}

// Under the drawing window's own title; a file read by its path is named.
void tellFileNotRead(cadcontrol::clsCadMain& root, const std::string& path)
{
    root.ui().MsgBox(path.empty() ? std::string(kReadFailed)
                                  : "ファイル「" + cadcontrol::mod_File::gfGetFileTitlePart(path) +
                                        "」が読み込めません。処理を中断します。",
                     kOk, root.AppName());
}

void tellReadFailure(cadcontrol::clsCadMain& root, long status, const std::string& path = {})
{
    if (status != kQxcReadNotQxc)
        tellFileNotRead(root, path);
    else if (path.empty())
        root.ui().MsgBox("QXC形式ではありません", kOk, root.AppName());
    else
        root.ui().MsgBox("ファイル「" + cadcontrol::mod_File::gfGetFileTitlePart(path) + "」はQXC形式ではありません",
                         kOk, root.AppName());
}

std::function<void(cadstore::clsDataBase&)>& freshStoreHook()
{
    static std::function<void(cadstore::clsDataBase&)> hook;
    return hook;
}

// A store for a load to read into.
std::unique_ptr<cadstore::clsDataBase> freshStore()
{
    auto db = std::make_unique<cadstore::clsDataBase>();
    if (freshStoreHook())
        freshStoreHook()(*db);
    return db;
}

// The busy window follows a DXF read: the section's text with the bar at
// its position, and the bar moved on every hundred pairs.
class RootProgress : public DxfReadProgress
{
public:
    explicit RootProgress(cadcontrol::clsCadMain& root) : m_root(root) {}
    void section(const std::string& message, std::uint64_t position) override
    {
        m_root.gsDuringProcessChangeMesAndBar(message, barValue(position));
    }
    void pair(std::uint64_t position) override { m_root.gsCheckProgressForFileLoad(barValue(position)); }

private:
    static long barValue(std::uint64_t position)
    {
        return static_cast<long>(std::min<std::uint64_t>(position, std::numeric_limits<std::int32_t>::max()));
    }
    cadcontrol::clsCadMain& m_root;
};

// The busy window's bar follows a drawing file's read (its byte position)
// and write (its layer steps), moved on every hundredth report.
QxcProgress barOf(cadcontrol::clsCadMain& root)
{
    return [&root](long value) { root.gsCheckProgressForFileLoad(value); };
}

// The largest paper of the same series and orientation: codes s + n become s.
short largePaperOf(short paper)
{
    const short series = static_cast<short>(paper / 100 * 100);
    return paper - series > 0 ? series : paper;
}

// The layers of a freshly read store take the root's names, so a drawing
// saved and read again keeps them.
void nameStoreLayers(cadcontrol::clsCadMain& root)
{
    for (short n = 1; n <= 16; ++n)
        if (root.dataBase().gfGetLayerLevelHead(n, 1) > 0)
            root.setStrLayerName(n, root.strLayerName(n));
}

// Reads a drawing file's bytes; path names the file in a failure's message.
long loadQXC(std::string_view bytes, cadcontrol::clsCadMain& root, bool replace, const std::string& path);

} // namespace

QxcSettings gfSettingsOfRoot(cadcontrol::clsCadMain& root)
{
    QxcSettings s;
    if (cadapi::Convert* c = root.clsConvert()) {
        s.paperType = c->PaperType();
        long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        c->gsGetPaperArea(x1, y1, x2, y2);
        s.paperWidth = x2;
        s.paperHeight = y2;
        s.scaleRate = c->intScaleRate();
        s.gridX = c->dblGridX();
        s.gridY = c->dblGridY();
        s.snapX = c->intSnapX();
        s.snapY = c->intSnapY();
        s.unitType = c->UnitType();
        s.precision = c->Precision();
    }
    for (short n = 1; n <= 16; ++n) {
        QxcLayer& l = s.layers[static_cast<std::size_t>(n)];
        l.name = root.strLayerName(n);
        l.make = root.intLayerMake(n);
        l.disp = root.intLayerDisp(n);
        l.search = root.intLayerSearch(n);
    }
    return s;
}

void gsApplySettings(cadcontrol::clsCadMain& root, const QxcSettings& s)
{
    if (cadapi::Convert* c = root.clsConvert()) {
        if (s.paperTypeSeen)
            c->setPaperType(s.paperType);
        if (s.scaleSeen)
            c->setIntScaleRate(s.scaleRate);
        if (s.gridXSeen)
            c->setDblGridX(s.gridX);
        if (s.gridYSeen)
            c->setDblGridY(s.gridY);
        if (s.snapXSeen)
            c->setIntSnapX(s.snapX);
        if (s.snapYSeen)
            c->setIntSnapY(s.snapY);
        if (s.unitSeen)
            c->setUnitType(s.unitType);
        if (s.precisionSeen)
            c->setPrecision(s.precision);
    }
    for (short n = 0; n <= 16; ++n) {
        if (!s.layerSeen[static_cast<std::size_t>(n)])
            continue;
        const QxcLayer& l = s.layers[static_cast<std::size_t>(n)];
        if (n >= 1)
            root.setStrLayerName(n, l.name);
        root.setIntLayerMake(n, l.make);
        root.setIntLayerDisp(n, l.disp);
        root.setIntLayerSearch(n, l.search);
    }
}

long gfPrepareOverwrite(cadcontrol::clsCadMain& root, const std::string& path, short noAsk)
{
    if (!fileExists(path))
        return 0;
    if (noAsk == 0
        && root.ui().MsgBox("同じ名称のファイルを確認しました。上書きしますか？", kYesNoQuestion, "上書き確認") != kYes) {
        root.ui().MsgBox("中断します。", kInformation, "中断");
        return 1;
    }
    return 0;
}

SaveResult gfSaveQXC(const std::string& path, cadcontrol::clsCadMain& root, short noAsk)
{
    return save(path, root, noAsk, [&](SaveResult&) {
        return gfBuildQXC(gfSettingsOfRoot(root), root.dataBase(), barOf(root));
    });
}

DxfWriteReport gfDxfLeftOut(cadcontrol::clsCadMain& root)
{
    cadstore::clsDataBase& db = root.dataBase();
    return cadfiles::gfDxfLeftOut({*db.LayerCtrl(), *db.FigureCtrl(), *db.NumberCtrl(), *db.CharacterCtrl()},
                                  db.RootLayer());
}

SaveResult gfSaveDXF(const std::string& path, cadcontrol::clsCadMain& root, short noAsk, bool asked)
{
    SaveResult r = save(path, root, noAsk, [&](SaveResult& result) {
        DxfDrawingScale scale;
        if (cadapi::Convert* c = root.clsConvert()) {
            scale.paperType = c->PaperType();
            scale.scaleRate = c->intScaleRate();
            scale.unitType = c->UnitType();
            scale.precision = c->Precision();
        }
        // The store writes its DXF text into the open file; an error that
        // reaches it is told with its message.
        cadstore::clsDataBase& db = root.dataBase();
        gsGiveDrawingFiles(db);
        const OpenDrawingFile file(drawingFiles().openForSave({}, scale));
        if (const long err = db.gfSaveDXF(file.number(), &root))
            throw vb::Error(err, "gfSaveDXF", "the DXF text was not written");
        result.notWritten = drawingFiles().dxfReport(file.number()).notWritten();
        return std::move(drawingFiles().written(file.number()));
    });
    if (r.outcome == SaveOutcome::Written && r.notWritten > 0 && !asked)
        root.ui().MsgBox("DXFファイルに書き出せない図形（画像、データベース参照など）が" + std::to_string(r.notWritten)
                             + "個あります。これらは保存されていません。",
                         kInformation, "ファイル保存");
    return r;
}

long gfSaveQXCFile(const std::string& path, cadcontrol::clsCadMain& root, short noAsk)
{
    return gfSaveQXC(path, root, noAsk).outcome == SaveOutcome::Failed && !path.empty() ? -1 : 0;
}

long gfSaveDXFFile(const std::string& path, cadcontrol::clsCadMain& root, short noAsk)
{
    return gfSaveDXF(path, root, noAsk).outcome == SaveOutcome::Failed && !path.empty() ? -1 : 0;
}

FileBytes::~FileBytes()
{
    if (m_mapped)
        ::munmap(const_cast<char*>(m_data), m_size);
}

long FileBytes::open(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return vb::ErrFileNotFound;
    if (!S_ISREG(st.st_mode))
        return vb::ErrPathFileAccess;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES ? long(vb::ErrPermissionDenied) : long(vb::ErrPathFileAccess);
    // Mapped, not copied: fresh memory for a copy of a large drawing costs
    // more than the whole load.
    if (st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (p == MAP_FAILED) {
            ::close(fd);
            return vb::ErrPathFileAccess;
        }
        m_data = static_cast<const char*>(p);
        m_size = static_cast<std::size_t>(st.st_size);
        m_mapped = true;
    }
    ::close(fd);
    return 0;
}

void setFreshStoreHookForTests(std::function<void(cadstore::clsDataBase&)> hook)
{
    freshStoreHook() = std::move(hook);
}

void gsTellRefusedFigures(cadcontrol::clsCadMain& root, long refused)
{
    // Once per read, however many: a store that refuses one figure for lack
    // of room refuses the rest as well.
    if (refused > 0)
        root.ui().MsgBox("データ読み込みエラー", kExclamation, "データ展開");
}

void gsTellNotRead(cadcontrol::clsCadMain& root, const dxf::LeftOut& leftOut)
{
    const dxf::LeftOutListings l = dxf::leftOutListings(leftOut);
    std::string text;
    if (l.notReadTotal > 0)
        text = "DXFファイルの図形のうち" + std::to_string(l.notReadTotal) + "個は読み込めませんでした。これらは表示されません。" +
               l.notRead;
    if (!l.simplified.empty())
        text += (text.empty() ? "DXFファイルの図形のうち" : "\n\n") + std::string("次のものは形を変えて読み込みました。") +
                l.simplified;
    // Named now, with the counts the question before a save gives them.
    if (!l.notStored.empty())
        text += (text.empty() ? "" : "\n\n") + std::string("保存すると、次のものは失われるか形が変わります。") + l.notStored;
    if (!text.empty())
        root.ui().MsgBox(text, kInformation, "ファイル読み込み");
}

std::string gfNotKeptListing(const dxf::LeftOut& leftOut)
{
    const dxf::LeftOutListings l = dxf::leftOutListings(leftOut);
    return l.notRead + l.simplified + l.notStored;
}

void gsTellReadFailure(cadcontrol::clsCadMain& root, long status)
{
    if (status > 0)
        root.ui().MsgBox("ファイルエラー", kOk, "");
    else
        tellReadFailure(root, status);
}

long gfLoadQXCFile(const std::string& path, cadcontrol::clsCadMain& root, bool replace)
{
    FileBytes bytes;
    if (const long err = bytes.open(path)) {
        root.ui().MsgBox("ファイルエラー", kOk, "");
        return err;
    }
    return loadQXC(bytes.view(), root, replace, path);
}

long gfLoadQXCBytes(std::string_view bytes, cadcontrol::clsCadMain& root, bool replace)
{
    return loadQXC(bytes, root, replace, {});
}

namespace {

long loadQXC(std::string_view bytes, cadcontrol::clsCadMain& root, bool replace, const std::string& path)
{
    auto fresh = freshStore();
    // The fresh store tells an error that reaches it as the open drawing's
    // store does.
    fresh->setServices(cadstore::DataBaseServices{&root.messages(), &root, nullptr});
    QxcSettings settings;
    QxcReadResult r = gfParseQXC(bytes, *fresh, settings, 0, barOf(root));
    if (r.status != kQxcReadOk) {
        tellReadFailure(root, r.status, path);
        return r.status;
    }
    if (replace) {
        root.gsDataInitialize();
        root.setClsDataBase(std::move(fresh));
        gsApplySettings(root, settings);
    } else {
        // The file is sound: its figures join the open drawing.
        QxcSettings ignored;
        r = gfParseQXC(bytes, root.dataBase(), ignored, 0, barOf(root));
    }
    gsTellRefusedFigures(root, r.refused);
    return 0;
}

// True the first time a file in its present state is asked about in this
// run.
bool toldOnce(const std::string& path)
{
    struct Told
    {
        std::string path;
        files::FileState state;
    };
    static std::vector<Told> told;
    const files::FileState state = files::fileState(path);
    for (const Told& t : told)
        if (t.path == path && t.state == state)
            return false;
    told.push_back({path, state});
    return true;
}

} // namespace

long gfLoadDXFFile(const std::string& path, cadcontrol::clsCadMain& root, bool replace, std::string* notKept,
                   bool* onItsPaper)
{
    if (onItsPaper)
        *onItsPaper = false;
    cadapi::Convert* convert = root.clsConvert();
    const short paper = convert ? convert->PaperType() : 4;
    auto fresh = freshStore();
    RootProgress progress(root);
    DxfReadResult r = gfReadDXFFile(path, *fresh, paper, &progress);
    if (r.status != kDxfReadOk) {
        // A damaged file (or one nested too deep) is told; the open drawing
        // stays as it was.
        if (r.status < 0)
            tellFileNotRead(root, path);
        return r.status;
    }
    if (replace) {
        root.gsDataInitialize();
        root.setClsDataBase(std::move(fresh));
        nameStoreLayers(root);
    } else
        r = gfReadDXFFile(path, root.dataBase(), paper);
    gsTellRefusedFigures(root, r.refused);
    const dxf::LeftOut leftOut{r.notRead, r.simplified, r.notStored};
    // Told once for a file as it stands: a sheet's sketch holding another
    // program's layers or blocks is read again at every opening until a
    // save rewrites it, and told the same each time.
    if (toldOnce(path))
        gsTellNotRead(root, leftOut);
    if (notKept)
        *notKept = gfNotKeptListing(leftOut);
    // A drawing this program stored takes back the paper and scale it was
    // drawn on (an upright paper stays upright): fitted again, a sketch of a
    // few lines came back on a smaller paper, with another grid and zoom.
    if (convert && replace && r.storedPaper >= 0) {
        const short paperNow = convert->PaperType();
        convert->setPaperType(paperNow >= 200 && paperNow - 200 == r.storedPaper ? paperNow : r.storedPaper);
        convert->setIntScaleRate(r.storedScale);
        convert->setDblViewScale(0);
        if (onItsPaper)
            *onItsPaper = true;
        files::markStage("drawing put in place, left-out figures named");
        return 0;
    }
    // An empty drawing (a new sketch's file) has no extents to fit: the
    // editor keeps its paper and scale, as for a new file.
    if (convert && root.FigureCount() > 0) {
        short fitted = paper;
        if (root.FigureCount() > 1000)
            fitted = largePaperOf(paper);
        if (fitted != paper) {
            convert->setPaperType(fitted);
            r.scaleRate = gfGetDXFFitScale(r, fitted);
        }
        convert->setIntScaleRate(r.scaleRate);
        convert->setDblViewScale(gfGetDXFViewScale(r, fitted));
    }
    files::markStage("drawing put in place, left-out figures named");
    return 0;
}

} // namespace cadfiles::mod_SaveLoad
