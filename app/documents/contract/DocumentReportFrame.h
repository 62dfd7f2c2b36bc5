#pragma once

// The report frame of the job documents: the output entry (key stored,
// loaders run in order, pages generated, then print, preview or PDF), the
// A4 page set-up with the document's margins, and the page footer with the
// own company's current name and the edition caption on every page.

#include "forms/PrintedLines.h"
#include "core/Mod_DBIO.h"
#include "documents/contract/LicenceMarks.h"
#include "sheets/family/PrintCuts.h"
#include "sheets/family/SheetReportFrame.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace contract {

// One label of a document's layout, in twips; no text: filled from the data
// (cleared before the pages are made).
struct LabelSpec
{
    const char* name;
    int left, top, width, height;
    double points;
    report::Align align;
    const char* text = nullptr;
};

// A ring mark over a printed word: the label `word` of the layout it rings.
struct RingSpec
{
    const char* name;
    const char* word;
};

// The licence marks of the documents that print a company's two licence
// lines, each ringing its word label (Label52..Label59).
inline constexpr RingSpec kLicenceRings[] = {
    {"lblDaijin1", "Label52"}, {"lblTokutei1", "Label56"}, {"lblChiji1", "Label54"}, {"lblIppan1", "Label58"},
    {"lblDaijin2", "Label53"}, {"lblTokutei2", "Label57"}, {"lblChiji2", "Label55"}, {"lblIppan2", "Label59"},
};

// The box the ink of a text control's text takes, in its section's twips:
// the outlines of the glyphs as the page draws them. Empty without a text.
QRectF inkBox(const report::TextControl& text);

// The ellipse a ring mark drawn with a `pen` twips wide takes around a
// word whose ink takes `ink`, `em` twips a character: centred on the ink,
// a fifth of a character clear of it above and below, and wide enough that
// the ink's corners stand a tenth of a character inside; where `room` (the
// free space up to the next characters) is tighter, midway between the
// word and the next, a narrow room making the ring taller, not wider.
QRectF ringAround(const QRectF& ink, double em, const QRectF& room, double pen);
// The same for a ring with round ends (the licence marks): as high, and
// as wide as its ends need to pass the ink's corners.
QRectF stadiumAround(const QRectF& ink, double em, const QRectF& room, double pen);

// Where a ring around `ink` stands in the free room `free` (up to the rules
// and the other words): its stroke's middle, and the radius of its corners
// (-1 for a whole ellipse or round ends). Its stroke keeps the page's white
// beside a text from the word and inside the room. A rule of `rules` (the
// cell's, when given) nearer than that white on both sides of the stroke has
// the stroke run midway between the word and the rule.
struct RingPlace
{
    QRectF rect;
    double radius = -1;
};
RingPlace ringWithin(const QRectF& ink, double em, const QRectF& free, double pen, bool ellipse,
                     const QRectF& rules = {});

// The outline of a rectangle with corners rounded by `radius` (at most half
// its lesser side, where it is a stadium), as a closed polygon.
QPolygonF roundedOutline(const QRectF& box, double radius);

// An elliptic ring mark placed by ringWord: an ellipse, unless the cell of
// its word is too small for an ellipse that holds the word; then a
// rectangle whose corners are rounded as far as still holds it.
class RingShape : public report::Shape
{
public:
    RingShape(QString name, QRectF rect) : report::Shape(std::move(name), rect, Ellipse) {}
    double Radius = -1; // an ellipse
    // The pen, in twips: its line weight's, or thinner in a cell too low for
    // that and the ring's white on both sides.
    double PenWidth = -1;
    void render(std::vector<report::DrawOp>& ops, QPointF origin) const override;
};

// A ruled line: horizontal as y, x from, x to; vertical as x, y from, y to.
struct RuleSpec
{
    int at, from, to;
    int weight = 1;
};

// The free room in a data label's frame, in twips: a text the label's layout
// box does not hold whole prints in the room instead.
struct RoomSpec
{
    const char* name;
    int left, top, width, height;
};

using family::textBoxLike;

class DocumentReportFrame : public family::SheetReportFrame
{
public:
    // The box the label `name` prints its longest texts in: its room where
    // it has one, else its layout box. The entry forms measure typed texts
    // against it.
    report::Label longTextBox(const QString& name) const;
    // The lines a text prints in in the text control `name`: in its own box
    // where it prints whole there, else in the larger room the page gives
    // it (as setCaption places it).
    forms::PrintedLines printedLines(const QString& name) const;

    // 0 done; 1 a loader found no row; otherwise the failed open's number.
    // Nothing is output unless every loader found its row.
    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void PageFooter_Format() override;
    // The rings are placed on their words as each page starts, once the
    // report has set every text of it (its own words and the others).
    void ActiveReport_PageStart() override;

protected:
    // The document's loaders, run in order until one returns non-zero.
    virtual long runLoaders() = 0;

    // Opens `sql` forward-only into `rs`: 0 row found, 1 none, else the
    // open's number.
    static long openReportSet(Mod_DBIO::AdoRecordset& rs, const std::string& sql);
    // The own company's row (code 0) into `rs`, as openReportSet answers.
    static long mfOpenOwnCompany(Mod_DBIO::AdoRecordset& rs);
    // The open job's row into `rs`, as openReportSet answers.
    static long mfOpenJob(Mod_DBIO::AdoRecordset& rs);
    // The record of `sql`, the open job's row and the own company's, in
    // this order; 0, or the first answer that is not.
    static long mfOpenRecordJobAndOwnCompany(Mod_DBIO::AdoRecordset& record, const std::string& sql,
                                             Mod_DBIO::AdoRecordset& job,
                                             Mod_DBIO::AdoRecordset& own);

    // A4 with the document's margins (twips); the viewer's own print tools
    // are turned off.
    void setUpPage(double top, double bottom, double left, double right, bool landscape = false);

    // A layout's labels, rings (hidden) and solid rules into `s`.
    void addLabels(report::Section& s, std::span<const LabelSpec> labels);
    // Ring marks drawn as rings with round ends around their words (hidden).
    void addRings(report::Section& s, std::span<const RingSpec> rings);
    // Has the ring `ring` (a ring mark or an ellipse of the layout) stand
    // around the printed text of the label `word`, as ringAround places it
    // in the room the other texts and rules of the section leave (within
    // `room` when given); placed when the pages are made, the layout whole.
    void ringWord(const QString& ring, const QString& word, const QRectF& room = {});
    void addRules(report::Section& s, std::span<const RuleSpec> horizontal,
                  std::span<const RuleSpec> vertical);
    // Empties the data labels and hides the rings, before the data fills them.
    void clearLabels(std::span<const LabelSpec> labels, std::span<const RingSpec> rings);
    // A label with a room takes it for a text its layout box cannot hold
    // whole, wrapped over the room's lines; a text the box holds stays in
    // its layout place (from the top of the box the layout aligns it with
    // its caption).
    void addRooms(std::span<const RoomSpec> rooms);
    void addRoom(const QString& name, const QRectF& room);
    void setCaption(const char* name, const std::string& text);
    void setVisible(const std::string& name, bool visible);
    // The rings of licence line `n` ("1" or "2"): lblDaijin, lblChiji,
    // lblIppan and lblTokutei followed by n.
    void showRings(const std::string& n, const LicenceMarks& marks);

    // The own company's address, trade name and representative into
    // lblSyozai, lblMeisyou and lblDaihyou (title, "　", name).
    void fillOwnCompanyLabels(const Mod_DBIO::AdoRecordset& own);
    // The letter documents' common head from their row: the submission
    // date, the orderer, the job's name, amount and period into
    // lblTeisyutu, lblSyokuNm, lblHacchuusya, lblkoujiNm, lblUkeoiDai,
    // lblKoukiStart and lblKoukiEnd (dates as "ggg e年 m月 d日").
    void fillOrdererAndJobLabels(const Mod_DBIO::AdoRecordset& rs);

    // The page footer with FooterNm and FooterVer at the document's places.
    report::Section& addFooter(double height, double nmLeft, double nmTop, double nmWidth,
                               double verLeft, double verTop, double verWidth);

private:
    struct Room
    {
        QRectF layout, room;
        bool layoutWraps;
    };
    std::map<QString, Room> m_rooms;
    struct RingedWord
    {
        QString ring, word;
        QRectF room;
    };
    std::vector<RingedWord> m_ringedWords;
    void placeRing(const RingedWord& r);
};

} // namespace contract
