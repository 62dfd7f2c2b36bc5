// The root's figure requests and the routing of the figure store's events to
// the receiver of the running request.

#include "control/clsCadMain.h"

#include "api/Display.h"
#include "api/Input.h"
#include "geometry/mod_Geometry2D.h"
#include "store/CallbackReceiver.h"
#include "store/clsDataBase.h"

namespace cadcontrol {

using namespace cadstore;

namespace {

// The receivers take line widths as whole shorts, while the store's attributes hold floats. A
// width of 0.4 therefore arrives as 0 and 1.2 as 1, so a receiver must be ready for zero.
short widthOf(float w) { return static_cast<short>(mod_Geometry2D::roundHalfEven(w)); }

} // namespace

// A request made from inside another request's callback gets the store for
// itself; when it returns, the receiver of the walk it interrupted is put
// back (also when the callback had set another receiver object first), so
// the rest of that walk still reaches the receiver that asked for it. An
// outermost request leaves its receiver selected, as before.
template <class Walk> void clsCadMain::request(short intClass, Walk&& walk)
{
    // Selecting comes before the push because the pair stored next is read back from the members.
    // Pushed earlier, it would hold the class of the interrupted request.
    setIntCallBackClass(intClass);
    // The object is kept along with the class because receiver() answers CbObject from
    // m_callbackObject. The class alone would not find the same receiver again.
    m_walks.push_back({m_callBackClass, m_callbackObject});
    // The restore sits in a destructor so that it also runs when a walk or a receiver throws.
    // Otherwise a stale entry would stay on m_walks and later requests would restore the wrong
    // receiver.
    struct Scope
    {
        clsCadMain& root;
        ~Scope()
        {
            root.m_walks.pop_back();
            // After the pop, the last entry is the walk that was interrupted. If a CbDisplay walk
            // asks for a CbTool request, the stack holds Display and Tool. Popping Tool leaves
            // Display, which goes back into the members.
            if (!root.m_walks.empty()) {
                root.m_callBackClass = root.m_walks.back().first;
                root.m_callbackObject = root.m_walks.back().second;
            }
        }
    } scope{*this};
    // Without a store the receiver is still selected, but no walk runs, so neither figure events
    // nor a completion follow. A caller must not wait for the completion call.
    if (m_db)
        walk(*m_db);
}

// The requests differ only in the walk they start. The results do not come back as a return value:
// the store reports through the Paint, Out and Complet members below, which look up the receiver
// again for each event.
void clsCadMain::gsRequestFigureAll(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsOutputAllFigure(); }); }
void clsCadMain::gsRequestFigureMark(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsOutputMarkFigure(); }); }
void clsCadMain::gsRequestFigureMarkWhile(short c, const std::function<bool()>& more)
{
    // The condition is captured by reference and handed on to the store. That holds because
    // request() runs the walk before it returns, while the caller's function object still exists.
    request(c, [&](cadstore::clsDataBase& db) { db.gsOutputMarkFigureWhile(more); });
}
void clsCadMain::gsRequestFigureNoMark(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsOutputNoMarkFigure(); }); }

void clsCadMain::gsRequestFigureSameKey(short c, const std::string& strKey)
{
    request(c, [&](cadstore::clsDataBase& db) {
        // The flag goes up before the walk so that it is already set when the first figure
        // arrives. OutPutSameFigureKeyComplet takes it down again. With no store the lambda does
        // not run and the flag keeps its value.
        setEmphasisFlag(true);
        db.gsOutputSameFigureKey(strKey);
    });
}

void clsCadMain::gsRequestFigureNoSameKey(short c, const std::string& strKey)
{
    request(c, [&](cadstore::clsDataBase& db) {
        // Cleared before the walk, so that a flag left up by an earlier request does not colour
        // the figures reported here.
        setEmphasisFlag(false);
        db.gsOutputNotSameFigureKey(strKey);
    });
}

void clsCadMain::gsRequestLayerInfo(short c, long lngLayer)
{
    request(c, [&](cadstore::clsDataBase& db) {
        // These two only give the store somewhere to put its answer and are dropped with the
        // lambda. The caller gets nothing back from them; a receiver learns of a layer through
        // LayerInfoOut.
        long level = -1, place = -1;
        db.gsGetLayerInfo(lngLayer, level, place);
    });
}

void clsCadMain::gsRequestCoordinateAll(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsSearchFigureAll(); }); }

void clsCadMain::gsRequestCoordinateLayer(short c, long lngLayer)
{
    request(c, [&](cadstore::clsDataBase& db) { db.gsSearchFigureLayer(lngLayer); });
}

// The store has no search of the figures outside one layer: the request
// selects its receiver and reports nothing.
void clsCadMain::gsRequestCoordinateNoLayer(short c, long) { request(c, [](cadstore::clsDataBase&) {}); }

void clsCadMain::gsRequestRangeAll(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsSearchFigureRangeAll(); }); }

void clsCadMain::gsRequestRangeLayer(short c, long lngLayer)
{
    request(c, [&](cadstore::clsDataBase& db) { db.gsSearchFigureRangeLayer(lngLayer); });
}

void clsCadMain::gsRequestRangeMark(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsSearchMarkFigureRange(); }); }
void clsCadMain::gsRequestRangeNoMark(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsSearchNoMarkFigureRange(); }); }
void clsCadMain::gsRequestNumberAll(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsSearchAllNumber(); }); }
void clsCadMain::gsRequestNumberMark(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsSearchMarkNumber(); }); }
void clsCadMain::gsRequestNumberNoMark(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsSearchNoMarkNumber(); }); }
void clsCadMain::gsRequestCharacterMark(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsSearchMarkCharacter(); }); }
void clsCadMain::gsRequestCharacterNoMark(short c) { request(c, [](cadstore::clsDataBase& db) { db.gsSearchNoMarkCharacter(); }); }

// ---- receivers ----

CallbackReceiver* clsCadMain::receiver()
{
    // The slot number is itself the index into m_receivers, so the array must reach
    // SlotDBRefrence. The range test comes before the access and turns a slot outside the range
    // into no receiver.
    const auto fromSlot = [this](cadapi::CadSlot s) {
        return s >= cadapi::SlotFile && s <= cadapi::SlotDBRefrence ? m_receivers[static_cast<std::size_t>(s)] : nullptr;
    };
    // The choice is made afresh at each call from the current class. If a callback changes the
    // class, the next event of the same walk already goes to the new receiver.
    switch (m_callBackClass) {
    // The slot alone is not enough here: while m_outputFigure is unset, output events are dropped
    // even if a receiver is registered.
    case cadapi::CbOutputFigure: return m_outputFigure ? fromSlot(cadapi::SlotOutputFigure) : nullptr;
    case cadapi::CbSelectFigure: return fromSlot(cadapi::SlotSelectFigure);
    case cadapi::CbEditFigure: return fromSlot(cadapi::SlotEditFigure);
    // The display is held in its own member and not looked up in the slot table, so registering a
    // receiver in a slot does not change where these events go.
    case cadapi::CbDisplay: return m_display;
    case cadapi::CbInput: return fromSlot(cadapi::SlotInput);
    case cadapi::CbAtribute: return fromSlot(cadapi::SlotAtribute);
    case cadapi::CbFile: return fromSlot(cadapi::SlotFile);
    case cadapi::CbTool: return fromSlot(cadapi::SlotTool);
    case cadapi::CbObject: return m_callbackObject;
    // An unknown class gives null, and the event members below take null to mean that the event is
    // dropped without an error.
    default: return nullptr;
    }
}

CallbackReceiver* clsCadMain::shownReceiver(long figAdd)
{
    CallbackReceiver* r = receiver();
    // The layer is looked up from the figure address, not taken from the event's position. A
    // display value of 1 lets the event through; 0 or less gives null, as if no receiver were set.
    // The store is used without a null test, so this may be called only while m_db is set, as it
    // is during the store's own events.
    return intLayerDisp(static_cast<short>(m_db->layerNoOfFigure(figAdd))) > 0 ? r : nullptr;
}

// Whether the figure is filled: the store keeps it with the figure, beside
// the fill colours and pattern its events carry.
long clsCadMain::fillOf(long figAdd)
{
    const cadstore::clsFigure* f = m_db->Figure(figAdd);
    // An address the store does not know is reported as 0, the same value as a figure whose Fill
    // is 0.
    return f ? f->Fill : 0;
}

// Expands to the six leading arguments that the CB_ drawing calls share. A function could not
// yield an argument list, hence the macro. The order must match the receiver's parameters. The
// flag belongs to the store's event: it is passed along and neither read nor set in these members.
#define HEAD(flag, pos, mark) flag, pos.Layer, pos.Level, pos.Place, pos.FigAdd, mark
// The width is the one value converted on the way, through widthOf; the colours, line type and
// pattern pass as stored.
#define ATTR(a) a.LineColor, a.LineType, widthOf(a.LineWidth), a.ForeColor, a.BackColor, a.Pattern

// Dimensions and drawers arrive with line attributes but no font. The font is taken from the
// current settings in m_atribute at the time of the event, so changing those settings changes how
// existing figures are reported. The text colour follows the figure's line colour. The caller must
// already have checked r for null.
void clsCadMain::fontDefaults(CallbackReceiver* r, bool& flag, const FigurePos& pos, short mark, long lineColor)
{
    cadapi::Atribute* a = m_atribute;
    // Without the settings object no font call is made, and the caller goes on to send the figure
    // itself.
    if (!a)
        return;
    r->CB_FontAtribute(HEAD(flag, pos, mark), a->FontName(), lineColor, a->FontBold(), a->FontItalic(),
                       a->FontUnderLine(), a->FontStrikethru(), a->FontSize());
}

void clsCadMain::PaintMarker(const FigurePos& pos, const PointBlock& p, const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        // Attributes go out before the shape, here and in the members below, so that a receiver
        // can set up its pen and use it for the shape that follows. Reversing the calls would draw
        // a figure with the attributes of the previous one.
        r->CB_VectorAtribute(HEAD(f, pos, p.Mark), ATTR(a));
        r->CB_Marker(HEAD(f, pos, p.Mark), p.x, p.Y);
    }
}

void clsCadMain::PaintLine(const FigurePos& pos, const PointBlock& s, const PointBlock& e, const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        // This call carries the mark of the end point, the next one that of the start point. With
        // marks 1 and 0 the receiver sees 0 first and then 1, so it should not assume that both
        // calls agree.
        r->CB_VectorAtribute(HEAD(f, pos, e.Mark), ATTR(a));
        r->CB_Line(HEAD(f, pos, s.Mark), s.x, s.Y, e.x, e.Y);
    }
}

void clsCadMain::PaintPolyLine(const FigurePos& pos, const PointList& l, const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        // One mark stands for the whole list, and it is read from entry 1. The size test keeps an
        // empty or one-entry list from being read past its end and gives 0 instead: marks 0, 1, 1
        // yield 1, a single entry yields 0.
        const short mark = l.Mark.size() > 1 ? l.Mark[1] : 0;
        r->CB_VectorAtribute(HEAD(f, pos, mark), ATTR(a));
        r->CB_PolyLine(HEAD(f, pos, mark), l.Cnt, l.x, l.Y);
    }
}

void clsCadMain::PaintTriangle(const FigurePos& pos, const PointBlock& p1, const PointBlock& p2,
                               const PointBlock& p3, const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        r->CB_VectorAtribute(HEAD(f, pos, p2.Mark), ATTR(a));
        // The fill state is not part of the event, so closed shapes fetch it from the store with a
        // second lookup by figure address.
        r->CB_Triangle(HEAD(f, pos, p1.Mark), p1.x, p1.Y, p2.x, p2.Y, p3.x, p3.Y, fillOf(pos.FigAdd));
    }
}

void clsCadMain::PaintRect(const FigurePos& pos, const PointBlock& p1, const PointBlock& p2, const PointBlock& p3,
                           const PointBlock& p4, const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        r->CB_VectorAtribute(HEAD(f, pos, p1.Mark), ATTR(a));
        // All four corners are passed on, not just two opposite ones, so a rotated or skewed shape
        // keeps its form.
        r->CB_Quadrangle(HEAD(f, pos, p1.Mark), p1.x, p1.Y, p2.x, p2.Y, p3.x, p3.Y, p4.x, p4.Y, fillOf(pos.FigAdd));
    }
}

void clsCadMain::PaintPolygon(const FigurePos& pos, const PointList& l, const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        // Same rule as in PaintPolyLine: entry 1 speaks for the whole outline, and a shorter list
        // counts as 0.
        const short mark = l.Mark.size() > 1 ? l.Mark[1] : 0;
        r->CB_VectorAtribute(HEAD(f, pos, mark), ATTR(a));
        r->CB_Polygon(HEAD(f, pos, mark), l.Cnt, l.x, l.Y, fillOf(pos.FigAdd));
    }
}

void clsCadMain::PaintCircle(const FigurePos& pos, const PointBlock& c, const PointBlock& l, const PointBlock& s,
                             const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        r->CB_VectorAtribute(HEAD(f, pos, c.Mark), ATTR(a));
        r->CB_EXCircle(HEAD(f, pos, c.Mark), c.x, c.Y, l.x, l.Y, s.x, s.Y, fillOf(pos.FigAdd));
    }
}

void clsCadMain::PaintArc(const FigurePos& pos, const PointBlock& c, const PointBlock& l, const PointBlock& s,
                          const AnglePoint& g, const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        r->CB_VectorAtribute(HEAD(f, pos, c.Mark), ATTR(a));
        // An open arc has no area, so no fill is sent. PaintShutArc passes the same points and
        // angles and adds the fill; keep the two apart when changing the argument lists.
        r->CB_EXArc(HEAD(f, pos, c.Mark), c.x, c.Y, l.x, l.Y, s.x, s.Y, g.Sangle, g.Eangle);
    }
}

void clsCadMain::PaintShutArc(const FigurePos& pos, const PointBlock& c, const PointBlock& l, const PointBlock& s,
                              const AnglePoint& g, const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        r->CB_VectorAtribute(HEAD(f, pos, c.Mark), ATTR(a));
        r->CB_EXShutArc(HEAD(f, pos, c.Mark), c.x, c.Y, l.x, l.Y, s.x, s.Y, g.Sangle, g.Eangle, fillOf(pos.FigAdd));
    }
}

void clsCadMain::PaintEllipse(const FigurePos& pos, const PointBlock& c, const PointBlock& l, const PointBlock& s,
                              const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        r->CB_VectorAtribute(HEAD(f, pos, c.Mark), ATTR(a));
        r->CB_EXEllipse(HEAD(f, pos, c.Mark), c.x, c.Y, l.x, l.Y, s.x, s.Y, fillOf(pos.FigAdd));
    }
}

void clsCadMain::PaintEllipseArc(const FigurePos& pos, const PointBlock& c, const PointBlock& l,
                                 const PointBlock& s, const AnglePoint& g, const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        r->CB_VectorAtribute(HEAD(f, pos, c.Mark), ATTR(a));
        // Open like the arc in PaintArc, so this too goes out without a fill value, unlike
        // PaintShutEllipseArc.
        r->CB_EXEllipseArc(HEAD(f, pos, c.Mark), c.x, c.Y, l.x, l.Y, s.x, s.Y, g.Sangle, g.Eangle);
    }
}

void clsCadMain::PaintShutEllipseArc(const FigurePos& pos, const PointBlock& c, const PointBlock& l,
                                     const PointBlock& s, const AnglePoint& g, const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        r->CB_VectorAtribute(HEAD(f, pos, c.Mark), ATTR(a));
        r->CB_EXEllipseShutArc(HEAD(f, pos, c.Mark), c.x, c.Y, l.x, l.Y, s.x, s.Y, g.Sangle, g.Eangle, fillOf(pos.FigAdd));
    }
}

void clsCadMain::PaintText(const FigurePos& pos, const std::string& text, const PointBlock& p1, const PointBlock& p2,
                           const PointBlock& p3, const PointBlock& p4, const FontAttr& font, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        // Text has its own font in the event, so the defaults from m_atribute are not used. The
        // size is sent twice, once with the font and once with the text itself.
        r->CB_FontAtribute(HEAD(f, pos, p1.Mark), font.FontName, font.FontColor, font.FontBold, font.FontItalic,
                           font.FontUnderLine, font.FontStrikethru, font.FontSize);
        r->CB_Text(HEAD(f, pos, p1.Mark), text, font.FontSize, p1.x, p1.Y, p2.x, p2.Y, p3.x, p3.Y, p4.x, p4.Y);
    }
}

void clsCadMain::PaintDimension(const FigurePos& pos, const PointBlock& s, const PointBlock& e, const PointBlock& v,
                                const PointBlock& p, const LineAttr& a, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        r->CB_VectorAtribute(HEAD(f, pos, s.Mark), ATTR(a));
        // Must stay between the line attributes and the dimension, so that both pen and font are
        // known before the receiver lays out the figure.
        fontDefaults(r, f, pos, s.Mark, a.LineColor);
        r->CB_Dimension(HEAD(f, pos, s.Mark), s.x, s.Y, e.x, e.Y, v.x, v.Y, p.x, p.Y, p.Z);
    }
}

void clsCadMain::PaintDrawer(const FigurePos& pos, const PointBlock& ss, const PointBlock& se, const PointBlock& es,
                             const PointBlock& ee, const PointBlock& v, const PointBlock& p, const LineAttr& a,
                             bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        r->CB_VectorAtribute(HEAD(f, pos, ss.Mark), ATTR(a));
        fontDefaults(r, f, pos, ss.Mark, a.LineColor);
        // The four line points go out with their Z values, v without one. The argument order is
        // fixed by the receiver, and neighbouring coordinates are easy to swap unnoticed.
        r->CB_Drawer(HEAD(f, pos, ss.Mark), ss.x, ss.Y, ss.Z, se.x, se.Y, se.Z, es.x, es.Y, es.Z, ee.x, ee.Y, ee.Z,
                     v.x, v.Y, p.x, p.Y, p.Z);
    }
}

void clsCadMain::PaintPictureFile(const FigurePos& pos, const std::string& filePath, const PointBlock& p1,
                                  const PointBlock& p2, const PointBlock& p3, const PointBlock& p4, bool& f)
{
    // A picture has neither line nor font attributes in its event, so this is the one Paint member
    // that sends the shape alone. A receiver keeps whatever attributes it was last given.
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd))
        r->CB_PictureFile(HEAD(f, pos, p1.Mark), filePath, p1.x, p1.Y, p2.x, p2.Y, p3.x, p3.Y, p4.x, p4.Y);
}

void clsCadMain::PaintDBData(const FigurePos& pos, const RefTexts& t, const PointBlock& p1, const PointBlock& p2,
                             const PointBlock& p3, const PointBlock& p4, const LineAttr& a, const FontAttr& font,
                             bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd)) {
        // This figure carries both line and font attributes, and both are sent ahead of it. The
        // font comes from the event, so fontDefaults is not needed.
        r->CB_VectorAtribute(HEAD(f, pos, p1.Mark), ATTR(a));
        r->CB_FontAtribute(HEAD(f, pos, p1.Mark), font.FontName, font.FontColor, font.FontBold, font.FontItalic,
                           font.FontUnderLine, font.FontStrikethru, font.FontSize);
        r->CB_DataBaseFile(HEAD(f, pos, p1.Mark), t[0].text, t[1].text, t[2].text, t[3].text, t[4].text,
                           t[5].text, p1.x, p1.Y, p2.x, p2.Y, p3.x, p3.Y, p4.x, p4.Y);
    }
}

void clsCadMain::FigLineTypeOut(const FigurePos& pos, short FID, const LineTypePoints& l, bool& f)
{
    // HEAD does not fit here because its last argument is a mark; these calls carry FID in that
    // place. The lists go out whole, with the count beside them.
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd))
        r->CB_LineTypeOut(f, pos.Layer, pos.Level, pos.Place, pos.FigAdd, FID, l.Cnt, l.x, l.Y, l.Z, l.NID, l.NumAdd);
}

void clsCadMain::FigCircleTypeOut(const FigurePos& pos, short FID, const CircleTypePoint& c, const CircleTypePoint& x,
                                  const CircleTypePoint& y, double Sangle, double Eangle, short NIDg, long NumAddg,
                                  bool& f)
{
    // The three points are flattened into single arguments, each as X, Y, Z, NID and NumAdd. The
    // angles follow with one NID and address of their own.
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd))
        r->CB_EXCircleTypeOut(f, pos.Layer, pos.Level, pos.Place, pos.FigAdd, FID, c.x, c.Y, c.Z, c.NID, c.NumAdd,
                              x.x, x.Y, x.Z, x.NID, x.NumAdd, y.x, y.Y, y.Z, y.NID, y.NumAdd, Sangle, Eangle, NIDg,
                              NumAddg);
}

// The maxima come first, then the minima, each as X, Y, Z. The three range members below share
// this order.
#define RANGE(g) g.MaxX, g.MaxY, g.MaxZ, g.MinX, g.MinY, g.MinZ

// The three range events carry the same data and pass the same layer test. Only the receiver
// method differs, which tells the receiver which search the range belongs to.
void clsCadMain::FigureRangeOut(const FigurePos& pos, short FID, const FigureRange& g, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd))
        r->CB_RangeOutAll(f, pos.Layer, pos.Level, pos.Place, pos.FigAdd, FID, RANGE(g));
}

void clsCadMain::MarkFigureRangeOut(const FigurePos& pos, short FID, const FigureRange& g, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd))
        r->CB_RangeOutMark(f, pos.Layer, pos.Level, pos.Place, pos.FigAdd, FID, RANGE(g));
}

void clsCadMain::NoMarkFigureRangeOut(const FigurePos& pos, short FID, const FigureRange& g, bool& f)
{
    if (CallbackReceiver* r = shownReceiver(pos.FigAdd))
        r->CB_RangeOutNoMark(f, pos.Layer, pos.Level, pos.Place, pos.FigAdd, FID, RANGE(g));
}

void clsCadMain::NumberDataOut(long LayerNo, long LevelNo, long PlaceNo, long NumAdd, short NID, const std::string& Key,
                               short Mark, double x, double Y, double Z, bool& f)
{
    CallbackReceiver* r = receiver();
    // A number is tied to a layer only through its figure, so the figure is found first and then
    // its layer. The receiver is tested first, which skips both lookups when nobody listens. The
    // -1 sent below fills the place where figure events carry the figure address.
    if (r && intLayerDisp(static_cast<short>(m_db->layerNoOfFigure(m_db->gsGetFigureAddOfNumber(NumAdd)))) > 0)
        r->CB_NumberDataOut(f, LayerNo, LevelNo, PlaceNo, -1, NumAdd, NID, Key, Mark, x, Y, Z);
}

void clsCadMain::CharacterDataOut(long LayerNo, long LevelNo, long PlaceNo, long ChaAdd, const std::string& Key,
                                  short Mark, const std::string& text, bool& f)
{
    CallbackReceiver* r = receiver();
    // Mind the spelling: layerNo is the layer looked up from the character address and decides
    // whether the event is shown, while LayerNo from the event is what the receiver gets. The
    // other locals only take the rest of the lookup's results.
    long layerNo = 0, level = 0, place = 0;
    std::string name, key;
    m_db->gfGetLayerLebelNoOfCharacterAddress(ChaAdd, layerNo, level, place, name, key);
    if (r && intLayerDisp(static_cast<short>(layerNo)) > 0)
        r->CB_CharacterDataOut(f, LayerNo, LevelNo, PlaceNo, -1, ChaAdd, Key, Mark, text);
}

void clsCadMain::LayerInfoOut(long LayAdd, long LayerNo, long LevelNo, long, const std::string& Key,
                              const std::string& Name, bool& f)
{
    // Uses receiver() without the display test, so hidden layers are reported too. The unnamed
    // fourth argument is not passed on.
    if (CallbackReceiver* r = receiver())
        r->CB_LayerInfo(f, LayAdd, LayerNo, LevelNo, Key, Name);
}

#undef HEAD
#undef ATTR
#undef RANGE

// ---- completions ----

void clsCadMain::OutPutAllFigureComplet() { if (auto* r = receiver()) r->CB_CompletFigureAll(); }
// Completions skip the layer test as well: even when all figures of a walk were on hidden layers,
// the receiver still learns that the walk has ended. It is looked up now, so it is the one
// selected at the end of the walk.
void clsCadMain::OutPutMarkFigureComplet() { if (auto* r = receiver()) r->CB_CompletFigureMark(); }
void clsCadMain::OutPutNoMarkFigureComplet() { if (auto* r = receiver()) r->CB_CompletFigureNoMark(); }

void clsCadMain::OutPutSameFigureKeyComplet()
{
    if (auto* r = receiver()) {
        r->CB_CompletFigureKey();
        // Taken down only after the receiver has been told, so that its completion method still
        // runs with the flag as the walk left it.
        setEmphasisFlag(false);
    }
}

void clsCadMain::OutPutNotSameFigureKeyComplet()
{
    if (auto* r = receiver()) {
        r->CB_CompletFigureNoKey();
        // The request already cleared the flag before the walk; clearing it here again covers a
        // callback that raised it in between.
        setEmphasisFlag(false);
    }
}

void clsCadMain::SearchFigureAllComplet() { if (auto* r = receiver()) r->CB_CompletCoordinateAll(); }
// The layer number from the store is passed on, so a receiver that asked for several layers can
// tell which one is finished.
void clsCadMain::SearchFigureLayerComplet(long n) { if (auto* r = receiver()) r->CB_CompletCoordinateLayer(n); }
void clsCadMain::SearchFigureRangeAllComplet() { if (auto* r = receiver()) r->CB_CompletRangeAll(); }
void clsCadMain::SearchFigureRangeLayerComplet(long n) { if (auto* r = receiver()) r->CB_CompletRangeLayer(n); }
void clsCadMain::SearchMarkFigureRangeComplet() { if (auto* r = receiver()) r->CB_CompletRangeMark(); }
void clsCadMain::SearchNoMarkFigureRangeComplet() { if (auto* r = receiver()) r->CB_CompletRangeNoMark(); }
void clsCadMain::SearchAllNumberComplet() { if (auto* r = receiver()) r->CB_CompletNumberAll(); }
void clsCadMain::SearchMarkNumberComplet() { if (auto* r = receiver()) r->CB_CompletNumberMark(); }
void clsCadMain::SearchNoMarkNumberComplet() { if (auto* r = receiver()) r->CB_CompletNumberNoMark(); }
void clsCadMain::SearchMarkCharComplet() { if (auto* r = receiver()) r->CB_CompletCharacterMark(); }
void clsCadMain::SearchNoMarkCharComplet() { if (auto* r = receiver()) r->CB_CompletCharacterNoMark(); }

} // namespace cadcontrol
