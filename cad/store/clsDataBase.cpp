/*
 * Owns the four stores of a drawing (layers, figures, points, texts) and fronts the workers that
 * insert, change, enumerate, search, copy and save their nodes. Nodes name each other by long
 * addresses: layers form sibling rings with child links, a layer heads a ring of figures, and a
 * figure heads one ring of points and one of texts. A request takes the stores through stores()
 * and hands them to a worker, whose events come back through Handlers and go on to the registered
 * listeners. New figures take the layer, line and font values last set through the attribute
 * methods. After teardown() a request through stores() raises an error, while plain node lookups
 * return null or -1.
 */
#include "store/clsDataBase.h"

#include "geometry/mod_Geometry2D.h"
#include "store/clsDataPaste.h"

#include <atomic>

namespace cadstore {

namespace {

// The face name is spelled with full-width letters and katakana, so the file's encoding has to
// survive editing for the string to keep matching the font.
const char* const kDefaultFont = "ＭＳ ゴシック";

} // namespace

// The database's answers to its stores and workers: store events that keep
// figures consistent, worker events passed on under the database's names.
class clsDataBase::Handlers
{
public:
    // Each nested handler keeps a reference to the database, and the stores and workers get
    // pointers into this object. Neither the database nor its Handlers may therefore change
    // address while a store or worker lives.
    explicit Handlers(clsDataBase& db) : layer(db), figure(db), out(db), get(db), paste(db) {}

    // Turns layer events into figure work. A mark event runs down the tree: markLayerFigures marks
    // the figures, and the figure store's own mark event then reaches their points and texts
    // through markFigureNodes.
    struct Layer : LayerCtrlEvents
    {
        explicit Layer(clsDataBase& d) : db(d) {}
        void MarkChangeAfter(long add, short mark) override { db.markLayerFigures(add, mark); }
        // The layer store only orders the deletion. The database carries it out, because the
        // layer's head link and the figure node have to change together.
        void FigDeleteOrder(long figAdd) override { db.deleteFigureFromLayer(figAdd); }
        clsDataBase& db;
    } layer;

    // Carries figure events down to the points and texts. DeleteBefore has to arrive while the
    // figure node is still in its store, since deletePointsAndTexts reads the heads of both rings
    // from that node.
    struct Figure : FigureCtrlEvents
    {
        explicit Figure(clsDataBase& d) : db(d) {}
        void MarkChangeAfter(long add, short mark) override { db.markFigureNodes(add, mark); }
        void DeleteBefore(long add) override { db.deletePointsAndTexts(add); }
        void DirectionMenuCheck() override { db.raise([](DataBaseEvents& l) { l.DirectionMenuCheck(); }); }
        clsDataBase& db;
    } figure;

    // Passes drawing events on to the listeners in the order they were added. The flag f goes by
    // reference to one listener after another and the loop does not stop on it, so a later
    // listener sees what an earlier one set and can overwrite it; the worker gets the last value.
    // A listener must not remove itself inside one of these calls, because the loop is still
    // standing on its entry.
    struct Out : OutPutEvents
    {
        explicit Out(clsDataBase& d) : db(d) {}
        void MarkerOutPut(const FigurePos& p, const PointBlock& a, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintMarker(p, a, l, f); }
        void LineOutPut(const FigurePos& p, const PointBlock& s, const PointBlock& e, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintLine(p, s, e, l, f); }
        void PolyLineOutPut(const FigurePos& p, const PointList& pts, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintPolyLine(p, pts, l, f); }
        void TriangleOutPut(const FigurePos& p, const PointBlock& a, const PointBlock& b, const PointBlock& c, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintTriangle(p, a, b, c, l, f); }
        void RectOutPut(const FigurePos& p, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintRect(p, a, b, c, d, l, f); }
        void PolygonOutPut(const FigurePos& p, const PointList& pts, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintPolygon(p, pts, l, f); }
        void CircleOutPut(const FigurePos& p, const PointBlock& c, const PointBlock& r, const PointBlock& s, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintCircle(p, c, r, s, l, f); }
        void ArcOutPut(const FigurePos& p, const PointBlock& c, const PointBlock& r, const PointBlock& s, const AnglePoint& g, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintArc(p, c, r, s, g, l, f); }
        void ShutArcOutPut(const FigurePos& p, const PointBlock& c, const PointBlock& r, const PointBlock& s, const AnglePoint& g, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintShutArc(p, c, r, s, g, l, f); }
        void EllipseOutPut(const FigurePos& p, const PointBlock& c, const PointBlock& r, const PointBlock& s, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintEllipse(p, c, r, s, l, f); }
        void EllipseArcOutPut(const FigurePos& p, const PointBlock& c, const PointBlock& r, const PointBlock& s, const AnglePoint& g, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintEllipseArc(p, c, r, s, g, l, f); }
        void ShutEllipseArcOutPut(const FigurePos& p, const PointBlock& c, const PointBlock& r, const PointBlock& s, const AnglePoint& g, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintShutEllipseArc(p, c, r, s, g, l, f); }
        void TextOutPut(const FigurePos& p, const std::string& t, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, const FontAttr& fo, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintText(p, t, a, b, c, d, fo, f); }
        void DimensionOutPut(const FigurePos& p, const PointBlock& s, const PointBlock& e, const PointBlock& a, const PointBlock& q, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintDimension(p, s, e, a, q, l, f); }
        void DrawerOutPut(const FigurePos& p, const PointBlock& ss, const PointBlock& se, const PointBlock& es, const PointBlock& ee, const PointBlock& a, const PointBlock& q, const LineAttr& l, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintDrawer(p, ss, se, es, ee, a, q, l, f); }
        void PictureFileOutPut(const FigurePos& p, const std::string& path, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintPictureFile(p, path, a, b, c, d, f); }
        void DataBaseDataOutPut(const FigurePos& p, const RefTexts& t, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, const LineAttr& l, const FontAttr& fo, bool& f) override
        { for (auto* x : db.m_listeners) x->PaintDBData(p, t, a, b, c, d, l, fo, f); }
        void OutPutAllFigureComplet() override { for (auto* x : db.m_listeners) x->OutPutAllFigureComplet(); }
        void OutPutMarkFigureComplet() override { for (auto* x : db.m_listeners) x->OutPutMarkFigureComplet(); }
        void OutPutNoMarkFigureComplet() override { for (auto* x : db.m_listeners) x->OutPutNoMarkFigureComplet(); }
        void OutPutSelectLayerComplet() override { for (auto* x : db.m_listeners) x->OutPutSelectLayerComplet(); }
        // The worker's and the listeners' names differ here and in the next method: "Select" is
        // dropped on the listener side. Match them by hand when adding an event.
        void OutPutSelectSameFigureKeyComplet() override { for (auto* x : db.m_listeners) x->OutPutSameFigureKeyComplet(); }
        void OutPutSelectNotSameFigureKeyComplet() override { for (auto* x : db.m_listeners) x->OutPutNotSameFigureKeyComplet(); }
        clsDataBase& db;
    } out;

    // Passes search results on in the same way as Out, with f shared by the listeners in turn.
    // Several names are shortened on the listener side, for instance SearchMarkCharacterComplet
    // becomes SearchMarkCharComplet.
    struct Get : DataGetEvents
    {
        explicit Get(clsDataBase& d) : db(d) {}
        void FigureLineTypeOutput(const FigurePos& p, short fid, const LineTypePoints& pts, bool& f) override
        { for (auto* x : db.m_listeners) x->FigLineTypeOut(p, fid, pts, f); }
        void FigureCircleTypeOutput(const FigurePos& p, short fid, const CircleTypePoint& c, const CircleTypePoint& l, const CircleTypePoint& s, double sa, double ea, short nidg, long numg, bool& f) override
        { for (auto* x : db.m_listeners) x->FigCircleTypeOut(p, fid, c, l, s, sa, ea, nidg, numg, f); }
        void FigureRangeOutPut(const FigurePos& p, short fid, const FigureRange& r, bool& f) override
        { for (auto* x : db.m_listeners) x->FigureRangeOut(p, fid, r, f); }
        void MarkFigureRangeOutput(const FigurePos& p, short fid, const FigureRange& r, bool& f) override
        { for (auto* x : db.m_listeners) x->MarkFigureRangeOut(p, fid, r, f); }
        void NoMarkFigureRangeOutput(const FigurePos& p, short fid, const FigureRange& r, bool& f) override
        { for (auto* x : db.m_listeners) x->NoMarkFigureRangeOut(p, fid, r, f); }
        void MarkTotalFigureRangeOutput(const FigureRange& r, bool& f) override
        { for (auto* x : db.m_listeners) x->MarkTotalFigureRangeOutput(r, f); }
        void NoMarkTotalFigureRangeOutput(const FigureRange& r, bool& f) override
        { for (auto* x : db.m_listeners) x->NoMarkTotalFigureRangeOutput(r, f); }
        void NUMBERDATAOUTPUT(long a, long b, long c, long n, short nid, const std::string& k, short m, double x1, double y1, double z1, bool& f) override
        { for (auto* x : db.m_listeners) x->NumberDataOut(a, b, c, n, nid, k, m, x1, y1, z1, f); }
        void CHARACTERDATAOUTPUT(long a, long b, long c, long n, const std::string& k, short m, const std::string& t, bool& f) override
        { for (auto* x : db.m_listeners) x->CharacterDataOut(a, b, c, n, k, m, t, f); }
        void GetLayerInfo(long add, long a, long b, long c, const std::string& k, const std::string& n, bool& f) override
        { for (auto* x : db.m_listeners) x->LayerInfoOut(add, a, b, c, k, n, f); }
        void SearchFigureAllComplet() override { for (auto* x : db.m_listeners) x->SearchFigureAllComplet(); }
        void SearchFigureLayerComplet(long n) override { for (auto* x : db.m_listeners) x->SearchFigureLayerComplet(n); }
        void SearchMarkFigureRangeComplet() override { for (auto* x : db.m_listeners) x->SearchMarkFigureRangeComplet(); }
        void SearchNoMarkFigureRangeComplet() override { for (auto* x : db.m_listeners) x->SearchNoMarkFigureRangeComplet(); }
        void SearchMarkTotalFigureRangeComplet() override { for (auto* x : db.m_listeners) x->SearchMarkTotalFigureRangeComplet(); }
        void SearchNoMarkTotalFigureRangeComplet() override { for (auto* x : db.m_listeners) x->SearchNoMarkTotalFigureRangeComplet(); }
        void SearchFigureRangeAllComplet() override { for (auto* x : db.m_listeners) x->SearchFigureRangeAllComplet(); }
        void SearchFigureRangeLayerComplet(long n) override { for (auto* x : db.m_listeners) x->SearchFigureRangeLayerComplet(n); }
        void SearchAllNumberComplet() override { for (auto* x : db.m_listeners) x->SearchAllNumberComplet(); }
        void SearchMarkNumberComplet() override { for (auto* x : db.m_listeners) x->SearchMarkNumberComplet(); }
        void SearchNoMarkNumberComplet() override { for (auto* x : db.m_listeners) x->SearchNoMarkNumberComplet(); }
        void SearchMarkCharacterComplet() override { for (auto* x : db.m_listeners) x->SearchMarkCharComplet(); }
        void SearchNoMarkCharacterComplet() override { for (auto* x : db.m_listeners) x->SearchNoMarkCharComplet(); }
        // SearchAllCharacterComplet, GetLayerInfoComplet and the key searches
        // are not passed on.
        clsDataBase& db;
    } get;

    // Copy completion is announced to the listeners of the database that owns this worker, which
    // is the source of the copy and not the target.
    struct Paste : PasteEvents
    {
        explicit Paste(clsDataBase& d) : db(d) {}
        void CopyToPasteComplet() override { db.raise([](DataBaseEvents& l) { l.CopyMarkFigureToPasteComplet(); }); }
        clsDataBase& db;
    } paste;
};

// The handlers are made before the stores and workers, because those are given pointers into them.
// Format comes last, when the event links of the layer and figure stores are already in place.
clsDataBase::clsDataBase(DataBaseServices services) : m_services(services)
{
    // The counter is shared by all databases of the process and is atomic, so databases made on
    // different threads still get different serials. The first one gets 1.
    static std::atomic<unsigned long long> made{0};
    m_serial = ++made;
    // Only the values that must differ from the members' own initial values are set here: a line
    // one unit wide, a white background and the default face.
    m_line.LineWidth = 1.0f;
    m_line.BackColor = 0xFFFFFF;
    m_font.FontName = kDefaultFont;
    m_handlers = std::make_unique<Handlers>(*this);
    m_lay = std::make_unique<clsLayerCtrl>();
    m_fig = std::make_unique<clsFigureCtrl>(m_services.messages);
    m_num = std::make_unique<clsNumberCtrl>(m_services.messages);
    m_cha = std::make_unique<clsCharacterCtrl>(m_services.messages);
    m_lay->setEvents(&m_handlers->layer);
    m_fig->setEvents(&m_handlers->figure);
    m_get = std::make_unique<clsDataGet>(&m_handlers->get);
    m_paste = std::make_unique<clsDataPaste>(&m_handlers->paste);
    m_out = std::make_unique<clsDataOutPut>(&m_handlers->out);
    // m_root holds -1 while Format runs. The value Format returns is the layer address from which
    // gfGetLayerLevelHead starts and which is handed to the workers as the root of the tree.
    m_root = -1;
    m_root = m_lay->Format();
}

clsDataBase::~clsDataBase() { teardown(); }

// Null is ignored. A listener added twice is stored twice and so gets the forwarded events twice.
// The database does not own its listeners: they have to be removed before they are destroyed.
void clsDataBase::addListener(DataBaseEvents* listener)
{
    if (listener)
        m_listeners.push_back(listener);
}

void clsDataBase::removeListener(DataBaseEvents* listener)
{
    // Removes every entry equal to the pointer, so one call undoes repeated additions. A pointer
    // that was never added changes nothing.
    std::erase(m_listeners, listener);
}

// Lets an owner release the stores before the destructor runs. The destructor calls teardown()
// again, which then finds null pointers and only repeats the progress steps with a count of 0.
void clsDataBase::gsClass_Terminate() { teardown(); }

// Releases stores first and workers after them, reporting progress between the steps. The
// handlers, the listeners and the current attributes stay as they are. Each store is told to
// terminate while its pointer is still set and is released only afterwards.
void clsDataBase::teardown()
{
    // Read before anything is released, since the figure store is gone after the second step and
    // the progress values are scaled by this count.
    const long count = m_fig ? m_fig->Count() : 0;
    int k = 0;
    // Reports k sixteenths of the figure count. With 160 figures the steps report 10, 20, 30 and
    // so on up to 160; the nine releases below give the first nine values and the closing loop
    // gives the other seven.
    auto step = [&] {
        ++k;
        if (m_services.root)
            m_services.root->gsDuringProcessChangeBar(
                static_cast<long>(mod_Geometry2D::roundHalfEven(count / 16.0 * k)));
    };
    if (m_lay) m_lay->gsClass_Terminate();
    m_lay.reset(); step();
    if (m_fig) m_fig->gsClass_Terminate();
    m_fig.reset(); step();
    if (m_num) m_num->gsClass_Terminate();
    m_num.reset(); step();
    if (m_cha) m_cha->gsClass_Terminate();
    m_cha.reset(); step();
    m_set.reset(); step();
    m_get.reset(); step();
    m_out.reset(); step();
    m_renew.reset(); step();
    m_paste.reset(); step();
    // The seven event links have no objects of their own here; their steps
    // keep the bar's sixteen positions.
    for (int i = 0; i < 7; ++i)
        step();
}

// Gives references to all four stores, and raises if even one is missing, so a worker never starts
// on half a database. The references end with the stores: a StoreSet must not be kept across a
// teardown.
StoreSet clsDataBase::stores()
{
    if (!m_lay || !m_fig || !m_num || !m_cha)
        raiseNoNode("clsDataBase");
    return StoreSet{*m_lay, *m_fig, *m_num, *m_cha};
}

// Makes the insert worker on first use. There is no store check here because the figure inserts
// also build target(), and gfSetLayer calls stores() itself; both raise before the worker is
// entered if the stores are gone.
clsDataSet& clsDataBase::dataSet()
{
    if (!m_set)
        m_set = std::make_unique<clsDataSet>();
    return *m_set;
}

// After the teardown the stores are gone: a request then raises the
// missing-object error instead of touching released workers.
clsDataOutPut& clsDataBase::outWorker()
{
    stores();
    if (!m_out)
        m_out = std::make_unique<clsDataOutPut>(&m_handlers->out);
    return *m_out;
}

clsDataGet& clsDataBase::getWorker()
{
    stores();
    if (!m_get)
        m_get = std::make_unique<clsDataGet>(&m_handlers->get);
    return *m_get;
}

// Makes the replacement worker on first use. As with dataSet(), the check for missing stores comes
// from the stores() call that each caller makes for its arguments.
clsDataRenew& clsDataBase::renew()
{
    if (!m_renew)
        m_renew = std::make_unique<clsDataRenew>();
    return *m_renew;
}

// Bundles the stores with a copy of the current attributes for one insert. Because line and font
// are copied, changing them in the result leaves m_line and m_font alone, and a later attribute
// call does not reach a target already built.
InsertTarget clsDataBase::target(bool dimensionColour, bool withFont)
{
    const StoreSet s = stores();
    InsertTarget t{s.num, s.cha, s.fig, s.lay};
    t.LayerNo = m_layerNo;
    t.LevelNo = m_levelNo;
    t.PlaceNo = m_placeNo;
    t.line = m_line;
    // Replaces the line colour in the copy only, so that gfSetDimension2 and gfSetDrawer2 draw in
    // the dimension colour while the next plain line still uses the line colour.
    if (dimensionColour)
        t.line.LineColor = m_dimColor;
    // Only texts and database references keep a font; the face name is not
    // copied for every other figure made.
    if (withFont)
        t.font = m_font;
    return t;
}

long clsDataBase::gfSetMarker(short FID, const PointIn& p) { return dataSet().gfSetMarker(m_root, FID, p, target()); }
long clsDataBase::gfSetLine(short FID, const PointIn& s, const PointIn& e) { return dataSet().gfSetLine(m_root, FID, s, e, target()); }

long clsDataBase::gfSetPolyLine(short FID, const std::vector<double>& x, const std::vector<double>& Y,
                                const std::vector<double>& Z, const std::vector<short>& NID, long Cnt)
{
    return dataSet().gfSetPolyLine(m_root, FID, x, Y, Z, NID, Cnt, target());
}

long clsDataBase::gfSetTriangle(short FID, const PointIn& a, const PointIn& b, const PointIn& c)
{
    return dataSet().gfSetTriangle(m_root, FID, a, b, c, target());
}

long clsDataBase::gfSetRect(short FID, const PointIn& a, const PointIn& b, const PointIn& c, const PointIn& d)
{
    return dataSet().gfSetRect(m_root, FID, a, b, c, d, target());
}

long clsDataBase::gfSetPolygon(short FID, const std::vector<double>& x, const std::vector<double>& Y,
                               const std::vector<double>& Z, const std::vector<short>& NID, long Cnt)
{
    return dataSet().gfSetPolygon(m_root, FID, x, Y, Z, NID, Cnt, target());
}

long clsDataBase::gfSetCircle(short FID, const PointIn& c, const PointIn& l, const PointIn& s)
{
    return dataSet().gfSetCircle(m_root, FID, c, l, s, target());
}

// The caller's FID is left unnamed and not used: the arc is stored through the ellipse arc insert
// with FidEllipseArc. Code that later looks at the figure's id will therefore find an ellipse arc,
// whatever id was asked for.
long clsDataBase::gfSetArc(short, const PointIn& c, const PointIn& l, const PointIn& s, double Sangle,
                           double Eangle, short NIDg)
{
    return dataSet().gfSetEllipseArc(m_root, FidEllipseArc, c, l, s, Sangle, Eangle, NIDg, target());
}

long clsDataBase::gfSetShutArc(short FID, const PointIn& c, const PointIn& l, const PointIn& s, double Sangle,
                               double Eangle, short NIDg)
{
    return dataSet().gfSetShutArc(m_root, FID, c, l, s, Sangle, Eangle, NIDg, target());
}

long clsDataBase::gfSetEllipse(short FID, const PointIn& c, const PointIn& l, const PointIn& s)
{
    return dataSet().gfSetEllipse(m_root, FID, c, l, s, target());
}

long clsDataBase::gfSetEllipseArc(short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                                  double Sangle, double Eangle, short NIDg)
{
    return dataSet().gfSetEllipseArc(m_root, FID, c, l, s, Sangle, Eangle, NIDg, target());
}

long clsDataBase::gfSetShutEllipseArc(short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                                      double Sangle, double Eangle, short NIDg)
{
    return dataSet().gfSetShutEllipseArc(m_root, FID, c, l, s, Sangle, Eangle, NIDg, target());
}

// Asks target() for the font as well, which the plain shapes leave out. gfSetDataBaseData does the
// same, so gsSetFontAttribute must be called before either of them for its values to apply.
long clsDataBase::gfSetText(short FID, const std::string& text, short CID, const PointIn& a, const PointIn& b,
                            const PointIn& c, const PointIn& d)
{
    return dataSet().gfSetText(m_root, FID, CID, text, a, b, c, d, target(false, true));
}

// Takes the end types and distances from the caller and draws in the current line colour.
// gfSetDimension2 makes the same kind of figure from the stored dimension attributes.
long clsDataBase::gfSetDimension(short FID, const PointIn& s, const PointIn& e, double LType, double RType,
                                 double Free, short NIDa, double dPos, double dOut, double dAway, short NIDp)
{
    return dataSet().gfSetDimension(m_root, FID, s, e, LType, RType, Free, NIDa, dPos, dOut, dAway, NIDp, target());
}

// End types, position, outward and away values come from the last gsSetDimensionAttribute call,
// and the colour from the dimension colour. Free is passed as 0, and 4001 and 4002 go in as NIDa
// and NIDp; gfSetDrawer2 uses the same set, so keep the two in step.
long clsDataBase::gfSetDimension2(short FID, const PointIn& s, const PointIn& e)
{
    return dataSet().gfSetDimension(m_root, FID, s, e, m_dimSType, m_dimEType, 0, 4001, m_dimPos, m_dimOut,
                                    m_dimAway, 4002, target(true));
}

long clsDataBase::gfSetDrawer(short FID, const PointIn& ss, const PointIn& se, const PointIn& es,
                              const PointIn& ee, double LType, double RType, double Free, short NIDa,
                              double dPos, double dOut, double dAway, short NIDp)
{
    return dataSet().gfSetDrawer(m_root, FID, ss, se, es, ee, LType, RType, Free, NIDa, dPos, dOut, dAway,
                                 NIDp, target());
}

long clsDataBase::gfSetDrawer2(short FID, const PointIn& ss, const PointIn& se, const PointIn& es,
                               const PointIn& ee)
{
    return dataSet().gfSetDrawer(m_root, FID, ss, se, es, ee, m_dimSType, m_dimEType, 0, 4001, m_dimPos,
                                 m_dimOut, m_dimAway, 4002, target(true));
}

long clsDataBase::gfSetPictureFile(short FID, const std::string& FilePath, const PointIn& a, const PointIn& b,
                                   const PointIn& c, const PointIn& d)
{
    return dataSet().gfSetPicture(m_root, FID, 0, FilePath, a, b, c, d, target());
}

long clsDataBase::gfSetDataBaseData(short FID, const std::array<TextIn, 6>& texts, const PointIn& a,
                                    const PointIn& b, const PointIn& c, const PointIn& d)
{
    return dataSet().gfSetDataBaseRead(m_root, FID, texts, a, b, c, d, target(false, true));
}

// Numbers below 1 are refused with -1 before the tree is touched, unlike gsSetLayerAttribute,
// which raises them to 1. PlaceNo is both input and output.
long clsDataBase::gfSetLayer(long LayerNo, long LevelNo, long& PlaceNo, const std::string& Key,
                             const std::string& Name)
{
    if (LayerNo < 1 || LevelNo < 1 || PlaceNo < 1)
        return -1;
    // On level 1 the place always equals the layer number. LayerNo 3, LevelNo 1 and PlaceNo 5 give
    // PlaceNo 3, and the caller's variable is changed too; on level 2 the 5 would stay.
    if (LevelNo == 1 && PlaceNo != LayerNo)
        PlaceNo = LayerNo;
    return dataSet().gfSetLayer(m_root, LayerNo, LevelNo, PlaceNo, Key, Name, stores().lay);
}

// Replacement ---------------------------------------------------------------

long clsDataBase::gfRenewLayerData(long LayAdd, const std::string& Key, short Mark, const std::string& Name)
{
    // Like the other replacement methods, this turns any non-zero result of the worker into -1, so
    // callers can tell success from failure but not one failure from another. A layer change
    // raises no FiguresChanged event.
    return renew().gfLayerDataRenew(LayAdd, Key, Mark, Name, stores().lay) != 0 ? -1 : 0;
}

long clsDataBase::gfRenewFigureAllData(long FigAdd, const std::string& Key, short Mark, long LineColor,
                                       short LineType, float LineWidth, long ForeColor, long BackColor,
                                       short Pattern, short Fill, const std::string& FontName, long FontColor,
                                       short FontBold, short FontItalic, short FontStrikethru, short FontSize,
                                       short FontUnderLine)
{
    // Raised before the change in this and the other figure replacements. A listener that reads
    // the figure inside the event still sees the old values, and the event also comes when the
    // replacement then fails with -1.
    raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    return renew().gfFigureAllDataRenew(FigAdd, Key, Mark, LineColor, LineType, LineWidth, ForeColor, BackColor,
                                        Pattern, Fill, FontName, FontColor, FontBold, FontItalic,
                                        FontStrikethru, FontSize, FontUnderLine, stores().fig) != 0 ? -1 : 0;
}

long clsDataBase::gfRenewFigureKeyData(long FigAdd, const std::string& Key, short Mark)
{
    raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    return renew().gfFigureKeyDataRenew(FigAdd, Key, Mark, stores().fig) != 0 ? -1 : 0;
}

long clsDataBase::gfRenewFigureLineAttribute(long FigAdd, long LineColor, short LineType, float LineWidth)
{
    raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    return renew().gfFigureLineAttributeRenew(FigAdd, LineColor, LineType, LineWidth, stores().fig) != 0 ? -1 : 0;
}

long clsDataBase::gfRenewFigureFillAttribute(long FigAdd, long ForeColor, long BackColor, short Pattern, short Fill)
{
    raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    return renew().gfFigureFillAttributeRenew(FigAdd, ForeColor, BackColor, Pattern, Fill, stores().fig) != 0 ? -1 : 0;
}

long clsDataBase::gfRenewFigureFontAttribute(long FigAdd, const std::string& FontName, long FontColor,
                                             short FontBold, short FontItalic, short FontStrikethru,
                                             short FontSize, short FontUnderLine)
{
    raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    return renew().gfFigureFontAttributeRenew(FigAdd, FontName, FontColor, FontBold, FontItalic, FontStrikethru,
                                              FontSize, FontUnderLine, stores().fig) != 0 ? -1 : 0;
}

long clsDataBase::gfRenewFigureDimentionAttribute(long FigAdd, double LType, double RType, double Free,
                                                  double dPos, double dOut, double dAway)
{
    raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    // The stores are fetched once because the dimension values touch two of them: the figure and
    // its points. gfRenewNumberData needs the same pair.
    const StoreSet s = stores();
    return renew().gfFigureDimentionAttributeRenew(FigAdd, LType, RType, Free, dPos, dOut, dAway, s.fig, s.num) != 0 ? -1 : 0;
}

long clsDataBase::gfRenewNumberData(long NumAdd, const std::string& Key, short Mark, double x, double Y, double Z)
{
    raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    const StoreSet s = stores();
    return renew().gfNumberDataRenew(NumAdd, Key, Mark, x, Y, Z, s.num, s.fig) != 0 ? -1 : 0;
}

long clsDataBase::gfRenewCharacterData(long ChaAdd, const std::string& Key, short Mark, const std::string& text)
{
    raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    return renew().gfCharacterDataRenew(ChaAdd, Key, Mark, text, stores().cha) != 0 ? -1 : 0;
}

// Enumeration ---------------------------------------------------------------

void clsDataBase::gsOutputAllFigure() { outWorker().gsAllFigureOutput(m_root, stores()); }
void clsDataBase::gsOutputMarkFigure() { outWorker().gsMarkFigureOutput(m_root, stores()); }
void clsDataBase::gsOutputMarkFigureWhile(const std::function<bool()>& more)
{
    outWorker().gsMarkFigureOutputWhile(m_root, stores(), more);
}
void clsDataBase::gsOutputNoMarkFigure() { outWorker().gsNoMarkFigureOutput(m_root, stores()); }

// With a layer number below 1 the worker is not called at all, so the listeners get neither
// figures nor a completion event. A caller must not wait for one in that case.
void clsDataBase::gsOutputSelectLayer(long LayerNo)
{
    if (LayerNo < 1)
        return;
    outWorker().gsSelectLayerOutput(LayerNo, m_root, stores());
}

void clsDataBase::gsOutputSameFigureKey(const std::string& strKey) { outWorker().gsSelectSameFigureKeyOutput(strKey, m_root, stores()); }
void clsDataBase::gsOutputNotSameFigureKey(const std::string& strKey) { outWorker().gsSelectNotSameFigureKeyOutput(strKey, m_root, stores()); }

// Searches ------------------------------------------------------------------

void clsDataBase::gsSearchFigureAll() { getWorker().gsSearchFigureAll(m_root, stores()); }
void clsDataBase::gsSearchFigureLayer(long LayerNo) { getWorker().gsSearchFigureLayer(m_root, LayerNo, stores()); }
void clsDataBase::gsSearchFigureRangeAll() { getWorker().gsSearchFigureRangeAll(m_root, stores()); }
void clsDataBase::gsSearchFigureRangeLayer(long LayerNo) { getWorker().gsSearchFigureLayerRange(m_root, LayerNo, stores()); }
void clsDataBase::gsSearchMarkFigureRange() { getWorker().gsSearchMarkFigureRange(m_root, stores()); }
void clsDataBase::gsSearchNoMarkFigureRange() { getWorker().gsSearchNoMarkFigureRange(m_root, stores()); }
// One worker method serves both total range searches: the last argument is 1 for marked figures
// here and 0 for unmarked ones in the next method.
void clsDataBase::gsSearchMarkTotalFigureRange() { getWorker().gsSearchFigureRangeTotal(m_root, stores(), 1); }
void clsDataBase::gsSearchNoMarkTotalFigureRange() { getWorker().gsSearchFigureRangeTotal(m_root, stores(), 0); }
void clsDataBase::gsSearchAllNumber() { getWorker().gsAllNumberOutput(m_root, stores()); }
void clsDataBase::gsSearchAllCharacter() { getWorker().gsAllCharOutputOrder(m_root, stores()); }
void clsDataBase::gsSearchMarkNumber() { getWorker().gsMarkNumberOutput(m_root, stores()); }
void clsDataBase::gsSearchNoMarkNumber() { getWorker().gsNoMarkNumberOutput(m_root, stores()); }
void clsDataBase::gsSearchSelectFigureNumElements(long lngFigAdd) { getWorker().gsOutputSelectFigureNumElementS(lngFigAdd, stores()); }
void clsDataBase::gsSearchMarkCharacter() { getWorker().gsMarkCharOutPutOrder(m_root, stores()); }
void clsDataBase::gsSearchNoMarkCharacter() { getWorker().gsNoMarkCharOutPutOrder(m_root, stores()); }
void clsDataBase::gsGetLayerInfo(long& LayerNo, long& LevelNo, long& PlaceNo) { getWorker().gsLayerInfoOutput(m_root, LayerNo, LevelNo, PlaceNo, stores()); }

long clsDataBase::gfGetAllMarkRangeOfLayer(double& MaxX, double& MaxY, double& MaxZ, double& MinX, double& MinY,
                                           double& MinZ)
{
    const StoreSet s = stores();
    MarkRange r;
    s.lay.GetAllMarkRangeOfLayer(m_root, r, s.fig);
    // The six outputs are written even when no marked figure was found. They are a real range only
    // if the result is 0; on -1 they hold whatever an unfilled MarkRange starts with, so test the
    // result first.
    MaxX = r.maxX, MaxY = r.maxY, MaxZ = r.maxZ, MinX = r.minX, MinY = r.minY, MinZ = r.minZ;
    return r.found() ? 0 : -1;
}

// Returns the address of the figure that holds the point, or -1 if the point does not exist or the
// store has been released. It tests the store pointer itself and so does not raise after a
// teardown, as the requests through stores() do.
long clsDataBase::gsGetFigureAddOfNumber(long NumAdd)
{
    const clsNumber* n = m_num ? m_num->Node(NumAdd) : nullptr;
    return n ? n->Parent : -1;
}

long clsDataBase::gsGetFigureAddOfCharacter(long ChaAdd)
{
    const clsCharacter* c = m_cha ? m_cha->Node(ChaAdd) : nullptr;
    return c ? c->Parent : -1;
}

// Marks ---------------------------------------------------------------------

void clsDataBase::gsSetMarkAll(short Mark) { stores().lay.SetMarkAll(Mark); }
// Add is the address of one layer node. The two methods that follow select by layer number instead
// and start from m_root.
void clsDataBase::gsSetMarkLayer(long Add, short Mark) { stores().lay.SetMark(Add, Mark); }
void clsDataBase::gsSetMarkLayerAll(long LayerNo, short Mark) { stores().lay.SetLayerMark(m_root, LayerNo, Mark); }
void clsDataBase::gsSetMarkLayerLevelAll(long LayerNo, long LevelNo, short Mark) { stores().lay.SetLayerLevelMark(m_root, LayerNo, LevelNo, Mark); }
void clsDataBase::gsSetMarkFigure(long Add, short Mark) { stores().fig.SetMark(Add, Mark); }
void clsDataBase::gsSetMarkNumber(long Add, short Mark) { stores().num.SetMark(Add, Mark); }
void clsDataBase::gsSetMarkCharacter(long Add, short Mark) { stores().cha.SetMark(Add, Mark); }

// Marks the figures of one layer by following F_Next from the layer's head figure. A head of 0 or
// below, such as the -1 that deleteFigureFromLayer leaves, means an empty layer.
void clsDataBase::markLayerFigures(long layerAdd, short mark)
{
    const StoreSet s = stores();
    const long head = s.layer(layerAdd).Fig;
    if (head <= 0)
        return;
    long f = head;
    // The walk normally ends on coming back to the head. figureBound() also limits the steps, so a
    // ring whose links never lead back to its head cannot hold the loop for ever.
    for (long k = 0; k < s.figureBound(); ++k) {
        s.fig.SetMark(f, mark);
        f = s.figure(f).F_Next;
        if (f < 1 || f == head)
            break;
    }
}

// Brings the points and texts of a figure to the figure's mark. If the points carry 0, 1, 1, 0 and
// the mark is 1, only the first and the last are written.
void clsDataBase::markFigureNodes(long figAdd, short mark)
{
    const StoreSet s = stores();
    // Nodes that already carry the mark are not written, so their stores
    // raise no mark events for them.
    s.num.walkRing(s.figure(figAdd).N_Node, [&](long a, const clsNumber& n) {
        if (n.Mark != mark)
            s.num.SetMark(a, mark);
    });
    s.cha.walkRing(s.figure(figAdd).C_Node, [&](long a, const clsCharacter& c) {
        if (c.Mark != mark)
            s.cha.SetMark(a, mark);
    });
}

// Deletion and layer moves ----------------------------------------------------

void clsDataBase::deleteFigureFromLayer(long figAdd)
{
    raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    const StoreSet s = stores();
    const clsFigure& f = s.figure(figAdd);
    const long next = f.F_Next, prev = f.Prev;
    clsLayer& l = s.layer(f.Parent);
    // Only the head needs care. In a layer with figures 5, 7 and 9 and head 5, deleting 5 makes 7
    // the head, while deleting 7 leaves the head at 5. A figure linked to itself on both sides is
    // the last one, so the layer becomes empty with -1.
    if (l.Fig == figAdd) {
        l.Fig = next;
        if (next == figAdd && prev == figAdd)
            l.Fig = -1;
    }
    s.fig.Delete(figAdd);
}

// Deletes both rings of a figure, the points first and then the texts. It needs the figure node to
// be present still, which is why it hangs on the figure store's DeleteBefore event. The head is
// checked with Node first, so a figure without points or texts is simply passed over.
void clsDataBase::deletePointsAndTexts(long figAdd)
{
    const StoreSet s = stores();
    const long first = s.figure(figAdd).N_Node;
    if (first > 0 && s.num.Node(first)) {
        // The last address is taken before the first deletion, because afterwards the first node
        // can no longer be asked for its Prev. For the ring 4, 5, 6 this is 6, and the loop stops
        // after deleting it; for a single point the first is also the last.
        const long last = s.point(first).Prev;
        long p = first;
        for (long k = 0; k < s.pointBound(); ++k) {
            const clsNumber* n = s.num.Node(p);
            if (!n)
                break;
            // Copied before the deletion, since n must not be read once its node has been deleted.
            const long next = n->N_Next;
            s.num.Delete(p);
            if (p == last)
                break;
            p = next;
        }
    }
    // The texts are handled like the points, with C_Node and C_Next in place of N_Node and N_Next.
    // A change to one loop normally belongs in the other as well.
    const long firstText = s.figure(figAdd).C_Node;
    if (firstText > 0 && s.cha.Node(firstText)) {
        const long last = s.text(firstText).Prev;
        long c = firstText;
        for (long k = 0; k < s.textBound(); ++k) {
            const clsCharacter* t = s.cha.Node(c);
            if (!t)
                break;
            const long next = t->C_Next;
            s.cha.Delete(c);
            if (c == last)
                break;
            c = next;
        }
    }
}

// Walks one sibling ring from start, going down into children before handling the layer itself.
// The layer number is compared at every level visited, so all layers of the tree that carry
// layerNo lose their marked figures, not just the first one found.
void clsDataBase::deleteMarkWalk(long start, long layerNo)
{
    const StoreSet s = stores();
    long at = start;
    for (long n = 0; n < s.layerBound(); ++n) {
        const long child = s.layer(at).L_Child;
        const long next = s.layer(at).L_Next;
        if (child > 0)
            deleteMarkWalk(child, layerNo);
        if (s.layer(at).Layer == layerNo)
            s.lay.MarkFigDelete(s.layer(at).Fig, s.fig);
        // Either a return to the start of this ring or a link below 1 ends the ring. start is the
        // ring's own first node, so each recursive call closes its own ring; layerBound() limits
        // the steps if neither happens.
        if (next == start || next < 1)
            break;
        at = next;
    }
}

void clsDataBase::gsDeleteMarkFigureAll(long LayerNo) { deleteMarkWalk(stores().lay.First(), LayerNo); }

long clsDataBase::gsDeleteLayerOfAllSameLevel(long lngLayer, long lngLevel)
{
    return stores().lay.DeleteLevel(m_root, lngLayer, lngLevel);
}

long clsDataBase::gfInsertChildLayer(long lngLayer, long lngLevel) { return stores().lay.Insert(m_root, lngLayer, lngLevel); }

// Takes a figure out of its layer's ring and links it into the first layer found with the given
// number and level. Points and texts hang on the figure and move with it unchanged. The result is
// -1 for a refused move and 0 otherwise, which includes an address that names no figure.
// FiguresChanged is raised before any of these checks, so it also comes when nothing moves.
long clsDataBase::gfMoveFigureToOtherLayer(long lngFigAdd, long lngLayerNo, long lngLevelNo, bool blnPos)
{
    raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    const StoreSet s = stores();
    clsFigure* f = s.fig.Node(lngFigAdd);
    if (!f)
        return 0;
    // Both -1 (bad numbers or a broken walk) and 0 (no such layer) come back for a destination
    // that cannot be used, so the test is for less than 1.
    const long d = gfGetLayerLevelHead(lngLayerNo, lngLevelNo);
    if (d < 1)
        return -1;
    // A move into the layer that holds the figure would read the destination
    // ring while the figure is leaving it and break the ring: refused.
    if (d == f->Parent)
        return -1;
    const long h = s.layer(d).Fig;
    // A destination head that names no figure is an inconsistent layer:
    // refused before the figure leaves its own ring, so it stays reachable.
    if (h > 0 && !s.fig.Node(h))
        return -1;
    // The neighbours are copied now because the figure's own links are overwritten below, when it
    // joins the destination ring.
    const long n = f->F_Next, p = f->Prev;
    clsLayer& src = s.layer(f->Parent);
    // A figure alone in its ring points to itself both ways, and its layer is then left empty.
    // Otherwise the neighbours are joined: taking 7 out of 5, 7, 9 sets the Prev of 9 to 5 and the
    // F_Next of 5 to 9, and if 7 was the head, 9 takes its place.
    if (n == lngFigAdd && p == lngFigAdd) {
        src.Fig = -1;
    } else if (n != lngFigAdd && p != lngFigAdd) {
        if (src.Fig == lngFigAdd)
            src.Fig = n;
        s.figure(n).Prev = p;
        s.figure(p).F_Next = n;
    }
    clsLayer& dst = s.layer(d);
    if (h > 0) {
        clsFigure& head = s.figure(h);
        // The tail must be read before head.Prev is overwritten. With head 3 and tail 8, figure 7
        // goes between them: 3.Prev and 8.F_Next become 7, 7.F_Next becomes 3 and 7.Prev becomes
        // 8. In a ring of one figure, head and tail are the same node and the same lines still
        // close the ring.
        const long t = head.Prev;
        head.Prev = lngFigAdd;
        s.figure(t).F_Next = lngFigAdd;
        f->F_Next = h;
        f->Prev = t;
        f->Parent = d;
        // The links are the same for both values of blnPos; only the head decides the position. If
        // it moves to the figure, the figure comes first, and if it stays, the figure is last.
        if (blnPos)
            dst.Fig = lngFigAdd;
    } else {
        // The destination is empty, so the figure becomes its head and a ring of one, linked to
        // itself on both sides. The other walks rely on that closed form.
        dst.Fig = lngFigAdd;
        f->Parent = d;
        f->F_Next = f->Prev = lngFigAdd;
    }
    return 0;
}

// Finds the first layer with the given number and level. While the number differs it moves along
// the siblings; once it matches, it goes down through the children until the level matches as
// well. It returns the address, 0 if there is no such layer, and -1 for numbers below 1, a missing
// store or a broken link.
long clsDataBase::gfGetLayerLevelHead(long LayerNo, long LevelNo)
{
    if (LayerNo < 1 || LevelNo < 1)
        return -1;
    if (!m_lay)
        return -1;
    long a = m_root;
    long counter = 0;
    while (true) {
        const clsLayer* l = m_lay->Node(a);
        if (!l)
            return -1;
        if (l->Layer != LayerNo) {
            a = l->L_Next;
            // Asking for layer 3 at level 2 steps from layer 1 to 2 to 3 and then into the
            // children of 3. Coming back to m_root without a match means the top ring has been
            // searched completely.
            if (a == m_root)
                return 0;
        } else {
            if (l->Level == LevelNo)
                return a;
            a = l->L_Child;
            if (a <= 0)
                return 0;
        }
        // Below the top ring a walk along siblings does not pass m_root again, so a child ring
        // without the wanted number would turn for ever. After more than 10000 steps the search
        // gives up with -1.
        if (++counter > 10000)
            return -1;
    }
}

// Goes from the figure to its parent layer and copies that layer's numbers, name and key. On -1
// the five outputs are left as the caller had them. The point and text versions below first find
// the owning figure and then come through here.
long clsDataBase::gfGetLayerLebelNoOfFigureAddress(long FigAdd, long& LayerNo, long& LevelNo, long& PlaceNo,
                                                   std::string& Name, std::string& Key)
{
    const clsFigure* f = m_fig ? m_fig->Node(FigAdd) : nullptr;
    const clsLayer* l = f && m_lay ? m_lay->Node(f->Parent) : nullptr;
    if (!l)
        return -1;
    LayerNo = l->Layer;
    LevelNo = l->Level;
    PlaceNo = l->Place;
    Name = l->Name;
    Key = l->Key;
    return 0;
}

// Uses 0 for a missing figure, layer or store. That cannot be mistaken for a current layer number,
// since gsSetLayerAttribute keeps those at 1 or above.
long clsDataBase::layerNoOfFigure(long FigAdd)
{
    const clsFigure* f = m_fig ? m_fig->Node(FigAdd) : nullptr;
    const clsLayer* l = f && m_lay ? m_lay->Node(f->Parent) : nullptr;
    return l ? l->Layer : 0;
}

long clsDataBase::gfGetLayerLebelNoOfNumberAddress(long NumAdd, long& LayerNo, long& LevelNo, long& PlaceNo,
                                                   std::string& Name, std::string& Key)
{
    const clsNumber* n = m_num ? m_num->Node(NumAdd) : nullptr;
    if (!n)
        return -1;
    return gfGetLayerLebelNoOfFigureAddress(n->Parent, LayerNo, LevelNo, PlaceNo, Name, Key);
}

long clsDataBase::gfGetLayerLebelNoOfCharacterAddress(long ChaAdd, long& LayerNo, long& LevelNo, long& PlaceNo,
                                                      std::string& Name, std::string& Key)
{
    const clsCharacter* c = m_cha ? m_cha->Node(ChaAdd) : nullptr;
    if (!c)
        return -1;
    return gfGetLayerLebelNoOfFigureAddress(c->Parent, LayerNo, LevelNo, PlaceNo, Name, Key);
}

// Current attributes ----------------------------------------------------------

void clsDataBase::gsSetLayerAttribute(long& LayerNo, long& LevelNo, long& PlaceNo)
{
    if (LayerNo < 1) LayerNo = 1;
    if (LevelNo < 1) LevelNo = 1;
    if (PlaceNo < 1) PlaceNo = 1;
    if (LevelNo == 1 && PlaceNo != LayerNo)
        PlaceNo = LayerNo;
    m_layerNo = LayerNo;
    m_levelNo = LevelNo;
    m_placeNo = PlaceNo;
}

void clsDataBase::gsSetLineAttribute(long LineColor, short LineType, float LineWidth)
{
    m_line.LineColor = LineColor;
    m_line.LineType = LineType;
    m_line.LineWidth = LineWidth;
}

// Fill values live in m_line beside the line values, so every figure made through target() takes
// them along. This call leaves colour, type and width of the line untouched.
void clsDataBase::gsSetFillAttribute(long ForeColor, long BackColor, short Pattern)
{
    m_line.ForeColor = ForeColor;
    m_line.BackColor = BackColor;
    m_line.Pattern = Pattern;
}

void clsDataBase::gsSetFontAttribute(const std::string& FontName, long FontColor, short FontBold, short FontItalic,
                                     short FontStrikethru, short FontSize, short FontUnderLine)
{
    // The initialiser is positional: its order has to follow the member order of FontAttr, where
    // the colour comes before the name, unlike in the parameter list.
    m_font = FontAttr{FontColor, FontName, FontBold, FontItalic, FontStrikethru, FontSize, FontUnderLine};
}

// These values reach only gfSetDimension2 and gfSetDrawer2. The longer versions of both take
// theirs from the caller.
void clsDataBase::gsSetDimensionAttribute(long DimensionColor, short DimensionSType, short DimensionEType,
                                          short DimensionPos, short DimensionOut, short DimensionAway)
{
    m_dimColor = DimensionColor;
    m_dimSType = DimensionSType;
    m_dimEType = DimensionEType;
    m_dimPos = DimensionPos;
    m_dimOut = DimensionOut;
    m_dimAway = DimensionAway;
}

// Goes to the same insert worker that the gfSet methods use, so it has to be set before the
// figures it is meant for are made.
void clsDataBase::gsSetMarkMode(short intMark) { dataSet().setMark(intMark); }

// Files -----------------------------------------------------------------------

namespace {

// The texts tell the user that an error occurred while the file was being expanded or created and
// that the operation stops.
const char* const kLoadText = "ＱＸファイル展開中にエラーが発生しました。\r\n中断します。";
const char* const kLoadTitle = "ＱＸファイル展開";
const char* const kSaveText = "ＱＸファイル作成中にエラーが発生しました。\r\n中断します。";
const char* const kSaveTitle = "ＱＸファイル作成";
const char* const kDxfText = "ＤＸＦファイル作成中にエラーが発生しました。\r\n中断します。";

} // namespace

// Besides the stores, the loader gets this database and its insert worker. A vb::Error does not
// leave the method: the user sees the message, if there is a message service, and the caller gets
// the error number. Other exception types pass through.
long clsDataBase::gfLoadData(long lngFileNo)
{
    try {
        // A missing file service is raised as an error of its own, so that it takes the same way
        // as a failed load: message first, then the number as result.
        if (!m_services.files)
            throw vb::Error(vb::ErrBadFileNameOrNumber, "clsDataBase", "Bad file name or number");
        return m_services.files->gfLoadOriginalMode(m_root, lngFileNo, stores(), *this, dataSet());
    } catch (const vb::Error& e) {
        if (m_services.messages)
            m_services.messages->showMessage(kLoadText, kLoadTitle, 48);
        return e.number();
    }
}

long clsDataBase::gfSaveData(long lngFileNo)
{
    try {
        if (!m_services.files)
            throw vb::Error(vb::ErrBadFileNameOrNumber, "clsDataBase", "Bad file name or number");
        return m_services.files->gfSaveOriginalMode(m_root, lngFileNo, stores());
    } catch (const vb::Error& e) {
        if (m_services.messages)
            m_services.messages->showMessage(kSaveText, kSaveTitle, 48);
        return e.number();
    }
}

long clsDataBase::gfSaveDXF(long lngFileNo, EngineRoot* objCM)
{
    try {
        if (!m_services.files)
            throw vb::Error(vb::ErrBadFileNameOrNumber, "clsDataBase", "Bad file name or number");
        // The writer's outcome is known only by whether it raises, so reaching the next line
        // counts as success and 0 is returned.
        m_services.files->gsWriteDXFFile(lngFileNo, m_root, objCM, stores());
        return 0;
    } catch (const vb::Error& e) {
        if (m_services.messages)
            m_services.messages->showMessage(kDxfText, kSaveTitle, 48);
        return e.number();
    }
}

// The worker takes marked figures from this database's stores and objPaste receives them. The
// constructor has already made the worker; it is missing only after a teardown, and then the
// stores() call among the arguments raises before any copying starts.
long clsDataBase::gfCopyMarkFigureToPaste(clsDataBase& objPaste)
{
    if (!m_paste)
        m_paste = std::make_unique<clsDataPaste>(&m_handlers->paste);
    return m_paste->gfCopyToPaste(m_root, stores(), objPaste);
}

// Copies one figure by its address, without regard to the marked set that gfCopyMarkFigureToPaste
// works on.
long clsDataBase::gfCopyFigureTo(long lngFigAdd, clsDataBase& objTarget)
{
    if (!m_paste)
        m_paste = std::make_unique<clsDataPaste>(&m_handlers->paste);
    return m_paste->gfCopyOne(lngFigAdd, stores(), objTarget);
}

// Nodes and counts ------------------------------------------------------------

clsFigure* clsDataBase::Figure(long lngAdd) { return m_fig ? m_fig->Node(lngAdd) : nullptr; }
clsNumber* clsDataBase::Number(long lngAdd) { return m_num ? m_num->Node(lngAdd) : nullptr; }
clsCharacter* clsDataBase::Character(long lngAdd) { return m_cha ? m_cha->Node(lngAdd) : nullptr; }

double clsDataBase::FigureMarkCount() const
{
    if (!m_fig) raiseNoNode("clsDataBase");
    return m_fig->MarkCount();
}

double clsDataBase::NumFigureMarkCount() const
{
    if (!m_fig) raiseNoNode("clsDataBase");
    return m_fig->NumMarkCount();
}

double clsDataBase::StrFigureMarkCount() const
{
    if (!m_fig) raiseNoNode("clsDataBase");
    return m_fig->StrMarkCount();
}

long clsDataBase::FigureCount() const
{
    if (!m_fig) raiseNoNode("clsDataBase");
    return m_fig->Count();
}

} // namespace cadstore
