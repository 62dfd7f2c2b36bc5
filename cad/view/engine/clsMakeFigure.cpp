/*
 * Turns a make word or a finished mouse input into a stored figure. A word is looked up in kWords
 * and its sub mode goes to the root; gsSetCursor takes band and pointer from the same table. Once
 * the points are in, gsUserInputAppointment clears the old marks, hands layer and attributes to
 * the store, and make checks the points and calls the storing method for the kind. The storing
 * methods add the point codes and rely on the settings the store holds at that moment, so the
 * order of these steps matters. A chosen picture path waits in m_picturePath between the word and
 * the box.
 */
#include "engine/clsMakeFigure.h"

#include "api/CadRoot.h"
#include "api/DbReference.h"
#include "api/EngineObject.h"
#include "api/FigurePainter.h"
#include "api/HostObjects.h"
#include "api/Input.h"
#include "gdi/Picture.h"
#include "geometry/mod_Geometry2D.h"
#include "store/clsDataBase.h"
#include "store/clsFigureCtrl.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace cadengine {

namespace {

// One row ties a typed word to its caption, its sub mode and the band and pointer shown while
// points are entered, so a new figure kind needs a row here as well as a case in make.
struct Word
{
    std::string_view word, caption;
    short subMode, band;
    long cursor; // -1: the pointer stays as it is
};

// Lookups take the first match. Sub mode 1101 stands twice, which works because both rows carry
// the same band 3 and pointer 1102; rows that share a sub mode must agree in these.
constexpr Word kWords[] = {
    {"MakeMark", "マーカー", 1, 1, -1},
    {"MakeLine", "直線", 101, 2, 1001},
    {"MakePolyLine", "連続線", 111, 2, 1031},
    {"MakeTriangle", "三角形", 203, 2, 1021},
    {"MakeRegion", "四角形", 202, 3, 1002},
    {"MakePolygon", "多角形", 201, 2, 1032},
    {"MakeCircle", "円", 301, 11, 1011},
    {"MakeEllipse", "楕円", 401, 21, 1014},
    {"MakeArc", "円弧", 302, 11, 1012},
    {"MakeFan", "円弧　扇", 303, 11, 1013},
    {"MakeOvalArc", "楕円弧", 402, 21, 1012},
    {"MakeOvalFan", "楕円弧　扇", 403, 21, 1013},
    {"MakeText", "文字", 501, 3, 1041},
    {"MakeDimension", "寸法線", 601, 2, 1051},
    {"MakeDrawer", "引出し寸法線", 602, 62, 1061},
    {"MakePictureFile", "写真参照", 1001, 3, 1101},
    {"MakeDBFile", "ＤＢ参照", 1101, 3, 1102},
    {"MakeDBFileInput", "ＤＢ参照", 1101, 3, 1102},
};

// Null means that the sub mode is no figure kind: gsSetCursor then sets band -1 and pointer 0, and
// make refuses the input.
const Word* wordOfSubMode(short sub)
{
    for (const Word& w : kWords)
        if (w.subMode == sub)
            return &w;
    return nullptr;
}

// Figures made here are flat, so z is 0; nid is the point code, which depends on the point's place
// in its figure.
cadstore::PointIn pt(double x, double y, short nid) { return cadstore::PointIn{x, y, 0, nid}; }

double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// In bytes. Above it makePicture shows a message but loads the file all the same.
constexpr std::uintmax_t kLargePicture = 5000000;

} // namespace

cadstore::clsDataBase& clsMakeFigure::store()
{
    // The figure-storing methods reach the database through here, so a call before setClsRoot or
    // after gsClass_Terminate throws error 91 instead of following a null pointer.
    cadstore::clsDataBase* db = m_root ? m_root->clsDataBase() : nullptr;
    if (!db)
        throw vb::Error(91, "clsMakeFigure", "Object variable not set");
    return *db;
}

// ---- command words ----

long clsMakeFigure::gfSendCommand(short intCount, std::vector<std::string>& strKey)
{
    // A missing word reads as empty, and Val makes 0 of an empty word, so the cases below can
    // index without testing the length.
    const auto arg = [&](std::size_t i) { return i < strKey.size() ? strKey[i] : std::string(); };
    const auto num = [&](std::size_t i) { return vb::Val(arg(i)); };
    switch (intCount) {
    case 1: {
        std::string caption;
        return single(strKey, true, caption);
    }
    case 5:
        if (arg(0) == "MakeSetLine") {
            // Words 1 to 4 are x1, y1, x2, y2. This form stores at once without the layer,
            // attribute and mark steps of gsUserInputAppointment, so the settings already in the
            // store apply.
            gsSetLine(num(1), num(2), num(3), num(4));
            return 0;
        }
        return arg(0) == "MakeSetText" ? 0 : -1;
    case 6:
        if (arg(0) != "MakeSetText")
            return -1;
        // Two opposite corners are spread to four: the words 10, 20, 60, 40 give (10,20), (60,20),
        // (60,40), (10,40). The text itself is the last word.
        gsSetText(arg(5), num(1), num(2), num(3), num(2), num(3), num(4), num(1), num(4));
        return 0;
    default: return -1;
    }
}

std::string clsMakeFigure::gfGetCommandName(const std::string& astrKey)
{
    // Runs just the lookup half of single, so asking for a caption opens no dialog and changes no
    // input mode; an unknown word yields an empty string.
    std::string caption;
    single(std::vector<std::string>{astrKey}, false, caption);
    return caption;
}

long clsMakeFigure::single(const std::vector<std::string>& strKey, bool execute, std::string& caption)
{
    // The conditional yields a temporary string in both cases, and binding it to a const reference
    // keeps it alive to the end of the method.
    const std::string& w = strKey.empty() ? std::string() : strKey[0];
    const Word* found = nullptr;
    for (const Word& k : kWords)
        if (k.word == w) {
            found = &k;
            break;
        }
    if (found)
        caption = found->caption;
    // A caption query ends here. The steps below use m_root untested, so executing a word needs
    // the root to be set.
    if (!execute)
        return found ? 0 : -1;
    // An unknown word still reaches gsContinuInputMode, with sub mode 0, and is reported by the
    // answer -1.
    short sub = found ? found->subMode : 0;
    // The file is chosen before the box is dragged, and the path is kept until make reaches sub
    // mode 1001. A cancelled dialog leaves the path empty and sends sub mode 0, yet the answer is
    // 0 because the word itself is known.
    if (found && found->word == "MakePictureFile") {
        m_picturePath = m_root->ui()
                            .openFile("開く", "BMP形式 (*.BMP)|*.BMP|JPEGﾌｧｲﾙ (*.JPG)|*.JPG|GIFﾌｧｲﾙ (*.GIF)|*.GIF|"
                                              "ﾒﾀﾌｧｲﾙ (*.WMF)|*.WMF|拡張ﾒﾀﾌｧｲﾙ (*.EMF)|*.EMF|ｱｲｺﾝ (*.ICO)|*.ICO|"
                                              "ｶｰｿﾙ (*.CUR)|*.CUR|全て (*.*)|*.*")
                            .value_or(std::string());
        if (m_picturePath.empty())
            sub = 0;
    }
    // MakeDBFileInput has the same sub mode but skips this dialog and goes straight to entering
    // the box.
    if (found && found->word == "MakeDBFile")
        if (auto* reference = dynamic_cast<cadapi::DbReference*>(m_root->commandOwner(cadapi::SlotDBRefrence)))
            reference->gsShowReferenceDialog();
    m_root->gsContinuInputMode(2, sub);
    return found ? 0 : -1;
}

void clsMakeFigure::gsSetCursor(short intMode)
{
    cadapi::Input* input = m_root ? m_root->clsInput() : nullptr;
    if (!input)
        return;
    const Word* w = wordOfSubMode(intMode);
    // A sub mode without a row, such as the 0 sent after a cancelled picture choice, resets both
    // band and pointer. MakeMark has cursor -1, so it changes the band and keeps the pointer.
    input->setIntRbType(w ? w->band : -1);
    if (!w)
        input->setMouseType(0);
    else if (w->cursor >= 0)
        input->setMouseType(w->cursor);
}

// ---- one complete input ----

void clsMakeFigure::gsUserInputAppointment(short intMode)
{
    cadapi::Input* input = m_root ? m_root->clsInput() : nullptr;
    if (!input)
        return;
    const long n = input->Count();
    if (n <= 0)
        return;
    std::vector<double> X, Y;
    // The count parameter is a short; capping at 32767 before the cast keeps a larger count from
    // wrapping to a negative number.
    input->gfGetUserPoint(static_cast<short>(std::min<long>(n, 32767)), X, Y);
    // The points stand from index 1 on, so three array entries mean two points.
    const long got = static_cast<long>(X.size()) - 1;
    cadstore::clsDataBase& db = store();
    // The handles are erased while the old marks still stand, since gsSetMarkAll below takes those
    // marks away.
    if (cadapi::FigurePainter* painter = m_root->clsOutputFigure())
        painter->gsPaintHandleErase();
    db.gsSetMarkAll(0);
    // While this mode is on, newly stored figures become marked, which gsSetText needs to find its
    // new text. It has to return to 0 on both ways out, after an exception too, or figures stored
    // later would be marked as well.
    db.gsSetMarkMode(1);
    try {
        // Layer and attributes go first because the gfSet calls that make leads to carry only
        // points, codes and texts.
        gsSetMakeLayer();
        copyAttributes(intMode);
        if (make(intMode, X, Y, got))
            m_root->setSaveCheck(true);
    } catch (...) {
        db.gsSetMarkMode(0);
        throw;
    }
    db.gsSetMarkMode(0);
    if (cadapi::FigurePainter* painter = m_root->clsOutputFigure())
        painter->gsPaintMark();
}

// Passes on just the attribute groups the kind uses: 501 gets the font alone, 601 and 602 get
// line, font and dimension, 1101 gets line, fill and font, and the remaining kinds get line and
// fill.
void clsMakeFigure::copyAttributes(short sub)
{
    cadapi::Atribute* a = m_root->clsAtribute();
    if (!a)
        return;
    cadstore::clsDataBase& db = store();
    const bool text = sub == 501, dimension = sub == 601 || sub == 602, dbref = sub == 1101;
    if (!text)
        db.gsSetLineAttribute(a->LineColor(), a->lineStyle(), static_cast<float>(a->LineWidth()));
    if (!text && !dimension)
        db.gsSetFillAttribute(a->PaintForeColor(), a->PaintBackColor(), a->PaintStyle());
    if (text || dimension || dbref)
        db.gsSetFontAttribute(a->FontName(), a->FontColor(), a->FontBold(), a->FontItalic(), a->FontStrikethru(),
                              a->FontSize(), a->FontUnderLine());
    if (dimension)
        db.gsSetDimensionAttribute(a->Dimension_dColor(), a->Dimension_SType(), a->Dimension_EType(),
                                   a->Dimension_dPos(), a->Dimension_dOut(), a->Dimension_dAway());
}

// Answers whether the sub mode is one of the figure kinds (the drawing then
// counts as changed, whether or not a figure was stored).
bool clsMakeFigure::make(short sub, const std::vector<double>& X, const std::vector<double>& Y, long n)
{
    if (!wordOfSubMode(sub))
        return false;
    // k counts from 1, as the points do. The cases test n before they read beyond the first point.
    const auto x = [&](int k) { return X[static_cast<std::size_t>(k)]; };
    const auto y = [&](int k) { return Y[static_cast<std::size_t>(k)]; };
    // Two corners in box order: lower left, then upper right.
    double bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    if (n >= 2) {
        bx1 = std::min(x(1), x(2)), bx2 = std::max(x(1), x(2));
        by1 = std::min(y(1), y(2)), by2 = std::max(y(1), y(2));
    }
    // Measures the diagonal, so two equal points are refused while a box that is flat in one
    // direction, such as (0,0) to (5,0), still passes.
    const bool box = n >= 2 && distance(bx1, by1, bx2, by2) != 0;
    switch (sub) {
    case 1:
        gsSetMarker(x(1), y(1));
        break;
    case 101:
        if (n >= 2 && distance(x(1), y(1), x(2), y(2)) != 0)
            gsSetLine(x(1), y(1), x(2), y(2));
        break;
    case 111:
    case 201:
        if (n >= 2) {
            if (sub == 111)
                gsSetPolyline(n, X, Y);
            else
                gsSetPolygon(n, X, Y);
        }
        break;
    case 203:
        // Refuses corners that coincide; three different points on one line are accepted.
        if (n >= 3 && distance(x(1), y(1), x(2), y(2)) != 0 && distance(x(2), y(2), x(3), y(3)) != 0 &&
            distance(x(3), y(3), x(1), y(1)) != 0)
            gsSetTriangle(x(1), y(1), x(2), y(2), x(3), y(3));
        break;
    case 202:
        if (box)
            gsSetRegion(bx1, by1, bx2, by1, bx2, by2, bx1, by2);
        break;
    case 301:
    case 302:
    case 303:
    case 401:
    case 402:
    case 403: {
        // The last two digits tell the shape: 301 and 401 are whole figures, needing centre and
        // radius point, while 302, 303, 402 and 403 are arcs and need two more points for start
        // and end.
        const bool arc = sub % 100 != 1;
        if (n < (arc ? 4 : 2))
            break;
        double rx, ry;
        // A circle's radius is the distance between the two points; an ellipse takes the
        // horizontal and vertical distances as half axes. With centre (10,10) and second point
        // (13,14) the circle has radius 5, the ellipse half axes 3 and 4.
        if (sub < 400) {
            rx = ry = distance(x(1), y(1), x(2), y(2));
            if (rx == 0)
                break;
        } else {
            rx = std::fabs(x(2) - x(1)), ry = std::fabs(y(2) - y(1));
            if (rx == 0 || ry == 0)
                break;
        }
        const double cx = x(1), cy = y(1);
        if (!arc) {
            // Circles are stored as ellipses with equal axes. For centre (10,10) and radius 5 the
            // axis ends are (15,10) and (10,15).
            gsSetEXEllipse(cx, cy, cx + rx, cy, cx, cy + ry);
            break;
        }
        // Points 3 and 4 give directions from the centre only; how far away they lie has no
        // influence on the arc.
        const double s = mod_Geometry2D::gfPointAngle({cx, cy}, {x(3), y(3)});
        const double e = mod_Geometry2D::gfPointAngle({cx, cy}, {x(4), y(4)});
        if (sub % 100 == 2)
            gsSetEXEllipseArc(cx, cy, cx + rx, cy, cx, cy + ry, s, e);
        else
            gsSetEXEllipsePolyArc(cx, cy, cx + rx, cy, cx, cy + ry, s, e);
        break;
    }
    case 501: {
        if (!box)
            break;
        std::string text;
        cadapi::Input* input = m_root->clsInput();
        // The text is asked for at the place of the dragged box; a refused or empty entry stores
        // nothing.
        if (input && input->gfInputBox(bx1, by1, bx2 - bx1, by2 - by1, "", "作図文字を入力して下さい。", text) &&
            !text.empty())
            gsSetText(text, bx1, by1, bx2, by1, bx2, by2, bx1, by2);
        break;
    }
    case 601:
        if (n >= 2)
            gsSetDimension(x(1), y(1), x(2), y(2));
        break;
    case 602:
        if (n >= 3)
            gsSetDrawer(x(1), y(1), x(2), y(2), x(3), y(3));
        break;
    case 1001:
        // Without a path there is no picture to place. makePicture empties the path after storing,
        // so one choice of file serves for one picture.
        if (box && !m_picturePath.empty())
            makePicture(bx1, by1, bx2, by2);
        break;
    case 1101:
        // Database-reference figures are laid out by the reference object.
        if (box)
            if (auto* reference = dynamic_cast<cadapi::DbReference*>(m_root->commandOwner(cadapi::SlotDBRefrence)))
                reference->gsMakeFigures(bx1, by1, bx2, by2);
        break;
    default:
        break;
    }
    return true;
}

void clsMakeFigure::makePicture(double x1, double y1, double x2, double y2)
{
    std::error_code ec;
    // The error_code form does not throw on a missing file. On failure file_size returns the
    // largest possible value, so ec has to be tested before the size is compared. The path is read
    // as UTF-8.
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(m_picturePath), ec);
    if (!ec && size > kLargePicture)
        m_root->ui().MsgBox("大きなファイルです。", 0, m_root->AppName());
    const gdi::LoadedPicture picture = gdi::loadPicture(m_picturePath);
    // A metafile's aspect is its frame's.
    const double w = picture.metafile ? picture.metafile->inches().width() : picture.image.width();
    const double h = picture.metafile ? picture.metafile->inches().height() : picture.image.height();
    // A zero side has to be caught before the fit below, which needs a real aspect ratio.
    if (picture.fault != gdi::PictureFault::None || w == 0 || h == 0) {
        // A file that is no picture is placed nowhere; say so once.
        m_root->ui().MsgBox("画像ファイルを読み込めません。", 48, m_root->AppName());
        return;
    }
    // Changes the corners in place to the picture's aspect. The test after it drops a box that has
    // no width or height left, and the path then stays for another box.
    mod_Geometry2D::gfFitRectToAspect(w, h, x1, y1, x2, y2);
    if (x2 - x1 == 0 || y2 - y1 == 0)
        return;
    gsSetPictureFile(m_picturePath, x1, y1, x2, y1, x2, y2, x1, y2);
    m_picturePath.clear();
}

// ---- storing ----

void clsMakeFigure::gsSetMakeLayer()
{
    // The layer is the root's current choice; level 0 and place 1 are the same for each figure
    // made through here.
    long layer = m_root->intLayerMake(0);
    long level = 0, place = 1;
    store().gsSetLayerAttribute(layer, level, place);
}

void clsMakeFigure::gsSetMarker(double x, double y) { store().gfSetMarker(cadstore::FidMarker, pt(x, y, 1001)); }

void clsMakeFigure::gsSetLine(double x1, double y1, double x2, double y2)
{
    // 1002 marks the first point and 1005 the last; the figures with more corners put 1003 between
    // them.
    store().gfSetLine(cadstore::FidLine, pt(x1, y1, 1002), pt(x2, y2, 1005));
}

void clsMakeFigure::gsSetPolyline(long n, const std::vector<double>& X, const std::vector<double>& Y)
{
    // Slot 0 is a filler, to match coordinates that count from 1. For n = 4 slots 1 to 4 hold
    // 1002, 1003, 1003, 1005. n must be at least 1, or the writes below leave the vector; make
    // calls with 2 or more.
    m_nid.assign(static_cast<std::size_t>(n) + 1, 1003);
    m_nid[1] = 1002;
    m_nid[static_cast<std::size_t>(n)] = 1005;
    store().gfSetPolyLine(cadstore::FidPolyLine, X, Y, std::vector<double>(X.size(), 0.0), m_nid, n);
}

void clsMakeFigure::gsSetPolygon(long n, const std::vector<double>& X, const std::vector<double>& Y)
{
    // Coded like the polyline. No closing point is added, so what sets a polygon apart is the
    // gfSetPolygon call and its figure code.
    m_nid.assign(static_cast<std::size_t>(n) + 1, 1003);
    m_nid[1] = 1002;
    m_nid[static_cast<std::size_t>(n)] = 1005;
    store().gfSetPolygon(cadstore::FidPolygon, X, Y, std::vector<double>(X.size(), 0.0), m_nid, n);
}

void clsMakeFigure::gsSetTriangle(double x1, double y1, double x2, double y2, double x3, double y3)
{
    store().gfSetTriangle(cadstore::FidTriangle, pt(x1, y1, 1002), pt(x2, y2, 1003), pt(x3, y3, 1005));
}

void clsMakeFigure::gsSetRegion(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                double y4)
{
    store().gfSetRect(cadstore::FidRect, pt(x1, y1, 1002), pt(x2, y2, 1003), pt(x3, y3, 1003), pt(x4, y4, 1005));
}

void clsMakeFigure::gsSetEXCircle(double xc, double yc, double xRx, double yRx, double xRy, double yRy)
{
    // The round figures share one scheme: 2011 for the centre, 2013 and 2014 for the ends of the
    // two axes. Axis ends are points, not lengths, so a turned ellipse can be described too.
    store().gfSetCircle(cadstore::FidCircle, pt(xc, yc, 2011), pt(xRx, yRx, 2013), pt(xRy, yRy, 2014));
}

void clsMakeFigure::gsSetEXEllipse(double xc, double yc, double xRx, double yRx, double xRy, double yRy)
{
    store().gfSetEllipse(cadstore::FidEllipse, pt(xc, yc, 2011), pt(xRx, yRx, 2013), pt(xRy, yRy, 2014));
}

void clsMakeFigure::gsSetEXArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double s,
                               double e)
{
    // s and e are the start and end angles, and the code 2015 covers them both.
    store().gfSetArc(cadstore::FidArc, pt(xc, yc, 2011), pt(xRx, yRx, 2013), pt(xRy, yRy, 2014), s, e, 2015);
}

void clsMakeFigure::gsSetEXPolyArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double s,
                                   double e)
{
    store().gfSetShutArc(cadstore::FidShutArc, pt(xc, yc, 2011), pt(xRx, yRx, 2013), pt(xRy, yRy, 2014), s, e,
                         2015);
}

void clsMakeFigure::gsSetEXEllipseArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                      double s, double e)
{
    store().gfSetEllipseArc(cadstore::FidEllipseArc, pt(xc, yc, 2011), pt(xRx, yRx, 2013), pt(xRy, yRy, 2014), s,
                            e, 2015);
}

void clsMakeFigure::gsSetEXEllipsePolyArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                          double s, double e)
{
    store().gfSetShutEllipseArc(cadstore::FidShutEllipseArc, pt(xc, yc, 2011), pt(xRx, yRx, 2013),
                                pt(xRy, yRy, 2014), s, e, 2015);
}

// Shared by the six methods below, which ignore their arguments and leave the store untouched.
void clsMakeFigure::reserved(const char* message) { m_root->ui().MsgBox(message, 0, m_root->AppName()); }

void clsMakeFigure::gsSetCircle(double, double, double) { reserved("真円・登録は予約関数、拡張真円・登録で代用"); }
void clsMakeFigure::gsSetEllipse(double, double, double, double, double)
{
    reserved("楕円・登録は予約関数、拡張楕円・登録で代用");
}
void clsMakeFigure::gsSetArc(double, double, double, double, double, double, double)
{
    reserved("円弧・登録は予約関数、拡張円弧・登録で代用");
}
void clsMakeFigure::gsSetPolyArc(double, double, double, double, double, double, double)
{
    reserved("扇・登録は予約関数、拡張扇・登録で代用");
}
void clsMakeFigure::gsSetEllipseArc(double, double, double, double, double, double, double)
{
    reserved("楕円弧・登録は予約関数、拡張楕円弧・登録で代用");
}
void clsMakeFigure::gsSetEllipsePolyArc(double, double, double, double, double, double, double)
{
    reserved("楕扇・登録は予約関数、拡張楕扇・登録で代用");
}

void clsMakeFigure::gsSetText(const std::string& strText, double x1, double y1, double x2, double y2, double x3,
                              double y3, double x4, double y4)
{
    cadstore::clsDataBase& db = store();
    db.gfSetText(cadstore::FidText, strText, 3002, pt(x1, y1, 3002), pt(x2, y2, 3004), pt(x3, y3, 3004),
                 pt(x4, y4, 3005));
    // A text sized by its height (size mode -4) is drawn as wide as its
    // characters need, whatever box was dragged: the marked texts (the new
    // one among them) take that width, so the box, its handles, picking and
    // the saved file agree with what is seen.
    auto* edit = dynamic_cast<cadapi::EditOwner*>(m_root->commandOwner(cadapi::SlotEditFigure));
    // The text is already stored here; without the editing object or the figure list it simply
    // keeps the dragged box.
    cadstore::clsFigureCtrl* figures = db.FigureCtrl();
    if (!edit || !figures)
        return;
    // left drops by one for each marked text met, which ends the scan early: with a count of 1 and
    // the new text at the highest index, a single step is enough. Marked figures of other kinds do
    // not lower it, and the scan then runs down to index 1.
    double left = db.StrFigureMarkCount();
    for (long a = figures->MaxSize(); a >= 1 && left > 0; --a) {
        const cadstore::clsFigure* f = db.Figure(a);
        // An index may hold no figure, so the pointer is tested before the mark and the kind.
        if (!f || f->Mark == 0 || (f->FID != cadstore::FidText && f->FID != cadstore::FidText2))
            continue;
        --left;
        edit->gsNormalFontSizeRevision(a);
    }
}

void clsMakeFigure::gsSetDimension(double x1, double y1, double x2, double y2)
{
    store().gfSetDimension2(cadstore::FidDimension, pt(x1, y1, 1002), pt(x2, y2, 1005));
}

void clsMakeFigure::gsSetDrawer(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // The step from point 2 to point 3 is applied to point 1 as well, making both extension lines
    // parallel and equally long. Points (0,0), (10,0), (10,5) give the fourth point (0,5).
    store().gfSetDrawer2(cadstore::FidDrawer, pt(x1, y1, 4501), pt(x3 - x2 + x1, y3 - y2 + y1, 4502),
                         pt(x2, y2, 4601), pt(x3, y3, 4602));
}

void clsMakeFigure::gsSetPictureFile(const std::string& strPath, double x1, double y1, double x2, double y2,
                                     double x3, double y3, double x4, double y4)
{
    store().gfSetPictureFile(cadstore::FidPicture, strPath, pt(x1, y1, 5002), pt(x2, y2, 5004), pt(x3, y3, 5004),
                             pt(x4, y4, 5005));
}

void clsMakeFigure::gsSetDBFile(const std::string& strFileName, const std::string& strTableName,
                                const std::string& strFieldName, const std::string& strSearch,
                                const std::string& strClmNo, const std::string& strRowNo, double x1, double y1,
                                double x2, double y2, double x3, double y3, double x4, double y4)
{
    // The order of the texts and their codes belong together: file, table and field take 6002 to
    // 6004, search, column and row take 6101 to 6103.
    const std::array<cadstore::TextIn, 6> texts{cadstore::TextIn{strFileName, 6002}, {strTableName, 6003},
                                                {strFieldName, 6004},                 {strSearch, 6101},
                                                {strClmNo, 6102},                     {strRowNo, 6103}};
    store().gfSetDataBaseData(cadstore::FidDataBase, texts, pt(x1, y1, 6002), pt(x2, y2, 6004), pt(x3, y3, 6004),
                              pt(x4, y4, 6005));
}

} // namespace cadengine
