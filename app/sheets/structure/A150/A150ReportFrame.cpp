/*
 * Reads a structure sheet's head, item heads and body rows and puts the texts into the fields of a
 * printed layout. openHead keeps the head texts and derives the page count from the item count;
 * readItemHeads and openBody then work on a range of items, which has to be the same for both if
 * heads and values are to match. The fill methods look fields up by name, so the fields must have
 * been placed before. A long name or limit is fitted against the unit printed after it, which is
 * why units are set first.
 */
#include "sheets/structure/A150/A150ReportFrame.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"
#include "sheets/family/PrintCuts.h"
#include "sheets/structure/A150/modA150.h"
#include "shell/SketchServices.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <cmath>

using report::Align;

long A150ReportFrame::openHead(long itemsPerPage)
{
    std::vector<vb::Variant> head;
    if (const long status = readFirstRow(modA150::gfSqlHeadA150(mtypSheetKey.管理番号), head))
        return status;
    const auto text = [&](size_t i) {
        return QString::fromStdString(Mod_ValCheck::gfNullToStr(head[i]));
    };
    // The columns are taken by position, 1 to 4, so the select list of gfSqlHeadA150 must keep its
    // order.
    m_title = text(1);
    m_sokutei = text(2);
    m_kousyu = text(3);
    m_syubetu = text(4);
    m_itemCount = modA150::gfGetKomokuCountA150(mtypSheetKey.管理番号);
    if (m_itemCount < 0)
        return 1;
    // Rounds up: 7 items at 6 to a page give (7 + 5) / 6 = 2 pages. A sheet without items still
    // gets one page.
    m_pages = std::max(1L, (m_itemCount + itemsPerPage - 1) / itemsPerPage);
    return 0;
}

long A150ReportFrame::readItemHeads(long first, long last)
{
    m_items.clear();
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs, modA150::gfSqlKomokuRangeA150(mtypSheetKey.管理番号, first, last),
            Mod_DBIO::gAdoCon))
        return status;
    long status = 0;
    // Errors while reading are caught here so that the recordset is closed on this path too. Items
    // read before the error stay in m_items.
    try {
        if (rs->eof())
            status = 1;
        for (; !rs->eof(); rs->MoveNext()) {
            const auto text = [&](const char* field) {
                return QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value(field)));
            };
            ItemHead item{text("項目"), text("項目単位"), text("規格値上限"), text("規格値下限"),
                          text("規格値単位")};
            item.aboveDesign = vb::CBool(Mod_ValCheck::gfNz(rs->value("設計値以上"), false));
            m_items.push_back(item);
        }
    } catch (const vb::Error& e) {
        // An error whose number is 0 would look like success to the caller, so it is returned as
        // -1.
        status = e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return status;
}

long A150ReportFrame::openBody(Mod_DBIO::AdoRecordset& rs, long first, long last) const
{
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs,
            modA150::gfSqlBodyA150(mtypSheetKey.管理番号, mtypSheetKey.ページ番号, first, last),
            Mod_DBIO::gAdoCon))
        return status;
    // The recordset is left open both with rows and without; the caller reads it and closes it.
    return rs->eof() ? 1 : 0;
}

void A150ReportFrame::buildHead(report::Section& s, double titleLeft, double titleTop,
                                double titleRule, double frameRight)
{
    field(s, QStringLiteral("fタイトル名称"), titleLeft, titleTop, 5443, 340, {}, Align::Center, 16);
    hline(s, 4139, titleRule, 680);
    label(s, QStringLiteral("Label1"), 12446, 567, 760, 227, QStringLiteral("測定者："), 10,
          Align::Left);
    field(s, QStringLiteral("f測定者"), 13209, 567, 2155, 227, {}, Align::Left, 10);
    label(s, QStringLiteral("Label2"), 876, 1086, 700, 255, QStringLiteral("工  種"), 10,
          Align::Left);
    field(s, QStringLiteral("f工種名称"), 1644, 1086, 2495, 255, {}, Align::Left, 10);
    hline(s, 876, 4139, 1384);
    label(s, QStringLiteral("Label3"), 876, 1644, 700, 255, QStringLiteral("種  別"), 10,
          Align::Left);
    field(s, QStringLiteral("f種別名称"), 1616, 1644, 2494, 255, {}, Align::Left, 10);
    hline(s, 876, 4139, 1942);
    label(s, QStringLiteral("lblPage"), 14145, 227, 538, 198, QString(), 10, Align::Right);
    label(s, QStringLiteral("Label4"), 14740, 227, 600, 198, QStringLiteral("ページ"), 10,
          Align::Left);
    hline(s, 765, frameRight, 822);
}

void A150ReportFrame::fillHead()
{
    f(QStringLiteral("fタイトル名称")).DataValue = (m_title + QStringLiteral("出来形管理表")).toStdString();
    f(QStringLiteral("f測定者")).DataValue = m_sokutei.toStdString();
    f(QStringLiteral("f工種名称")).DataValue = m_kousyu.toStdString();
    f(QStringLiteral("f種別名称")).DataValue = m_syubetu.toStdString();
}

namespace {

QString inParens(const QString& unit)
{
    // No unit gives no brackets. holdNameBeforeUnit relies on this: an empty text tells it that
    // the name may use its full width.
    return unit.isEmpty() ? QString() : QStringLiteral("(") + unit + QStringLiteral(")");
}

} // namespace

void A150ReportFrame::holdNameBeforeUnit(report::TextControl& name, const report::TextControl& unit)
{
    // The name is centred over its column, where its box reaches under the
    // unit printed at the column's right end: a long name ends before the
    // unit, shrunk to fit or said cut there.
    const double end = unit.displayText().isEmpty() ? name.Left + NameWidth
                                                    : family::printedSpan(unit).first - UnitClearance;
    // The width is NameWidth and not the control's present one, so a width set for an earlier item
    // is not the starting point for the next.
    const QRectF designed(name.Left, name.Top, NameWidth, name.Height);
    family::holdWithin(name, designed, designed.left(), end);
}

// The boxes are returned as labels held by value, so they can be measured after the layout itself
// is gone. Slots count from 1.
A150ReportFrame::PrintedName A150ReportFrame::printedName(const report::ActiveReport& layout, int slot)
{
    const QString n = QString::number(slot);
    const auto* name = layout.control<report::TextControl>(QStringLiteral("f項目") + n);
    const auto* unit = layout.control<report::TextControl>(QStringLiteral("f項目単位") + n);
    if (!name || !unit)
        throw vb::Error(9, "A150ReportFrame", "no item head in slot " + std::to_string(slot));
    return {family::textBoxLike(*name), family::textBoxLike(*unit)};
}

// Works on copies, so the stored boxes keep their shape and the question can be asked again for
// each text. The unit gets the same brackets that fillItemHead prints.
bool A150ReportFrame::PrintedName::printsWhole(const QString& text, const QString& unitText) const
{
    report::Label held = name;
    report::Label after = unit;
    after.Caption = inParens(unitText);
    holdNameBeforeUnit(held, after);
    return held.printsWhole(text);
}

void A150ReportFrame::fillItemHead(int slot, const ItemHead* item)
{
    const QString n = QString::number(slot);
    auto& lower = f(QStringLiteral("f規格値下限") + n);
    // The slot may still carry the small, left-aligned type of an earlier 設計値以上 item, so both
    // settings are put back before anything else.
    lower.Alignment = Align::Center;
    lower.Font.size = 10;
    const auto set = [&](const QString& stem, const QString& text) {
        f(stem + n).DataValue = text.toStdString();
    };
    const auto nameBeforeUnit = [&] {
        holdNameBeforeUnit(f(QStringLiteral("f項目") + n), f(QStringLiteral("f項目単位") + n));
    };
    if (!item) {
        for (const char* stem : {"f項目", "f項目単位", "f規格値上限", "f規格値下限", "f規格値単位"})
            set(QString::fromUtf8(stem), QString());
        nameBeforeUnit();
        return;
    }
    set(QStringLiteral("f項目"), item->name);
    set(QStringLiteral("f項目単位"), inParens(item->unit));
    // Has to follow the unit's text, because the end of the name's box is measured from the unit
    // as printed.
    nameBeforeUnit();
    set(QStringLiteral("f規格値上限"), item->upper);
    if (item->aboveDesign) {
        // The bare unit, and the kind of the tolerance in small type.
        QString unit;
        // The first match wins: 「ｍ設計値以上」 gives 「ｍ」 and prints as 「(ｍ)」. A tolerance unit with none
        // of the three prints nothing.
        for (const QString u : {QStringLiteral("㎜"), QStringLiteral("㎝"), QStringLiteral("ｍ")})
            if (unit.isEmpty() && item->toleranceUnit.contains(u))
                unit = u;
        set(QStringLiteral("f規格値単位"), inParens(unit));
        set(QStringLiteral("f規格値下限"), QStringLiteral("設計値以上"));
        lower.Font.size = 7;
        lower.Alignment = Align::Left;
    } else {
        set(QStringLiteral("f規格値単位"), inParens(item->toleranceUnit));
        set(QStringLiteral("f規格値下限"), item->lower);
    }
    // The lower limit is centred in its half of the column, whose box
    // reaches under the unit: a limit that would run into the unit
    // (「-200」 into 「(㎜)」) is centred in the room left of it.
    const auto& unit = f(QStringLiteral("f規格値単位") + n);
    const QRectF designed(lower.Left, lower.Top, LimitWidth, lower.Height);
    family::holdWithin(lower, designed, designed.left(),
                       unit.displayText().isEmpty() ? designed.right()
                                                    : family::printedSpan(unit).first - UnitClearance);
}

QString A150ReportFrame::valueFormat(const QString& unit)
{
    // ㎜ prints whole numbers and ㎝ one decimal. Any other unit, an empty one included, falls
    // through to three decimals: 1.2 prints as 1.200.
    if (unit == QStringLiteral("㎜"))
        return QStringLiteral("#0;-#0");
    if (unit == QStringLiteral("㎝"))
        return QStringLiteral("#0.0;-#0.0");
    return QStringLiteral("#0.000;-#0.000");
}

QString A150ReportFrame::diffFormat(const QString& unit)
{
    // The third section of the format is the one for zero, so a difference of 0 prints as ±0.
    return valueFormat(unit) + QStringLiteral(";±0");
}

vb::Variant A150ReportFrame::printed(const vb::Variant& v)
{
    if (v.isNull())
        return vb::Variant(std::string());
    // A stored text that is no number is printed as it stands instead of stopping the report.
    try {
        return vb::Variant(vb::CDbl(v));
    } catch (const vb::Error&) {
        return vb::Variant(Mod_ValCheck::gfNullToStr(v));
    }
}

report::Field& A150ReportFrame::f(const QString& name) const
{
    auto* field = control<report::Field>(name);
    if (!field)
        throw vb::Error(9, "A150", name.toStdString());
    return *field;
}

void A150ReportFrame::PageHeader_Format()
{
    // The frame is kept relative to the margins and is moved by them to its place on the page
    // before it is rounded to whole units.
    const QRectF r = m_sketchFrame.translated(PageSettings.LeftMargin, PageSettings.TopMargin);
    shell::sketchServices().gfDrawMamezuOnCanvas(
        Canvas(), mtypSheetKey.管理番号, mtypSheetKey.ページ番号, mtypSheetKey.様式枝番号,
        std::lround(r.left()), std::lround(r.top()), std::lround(r.right()),
        std::lround(r.bottom()), modA150::HeadTable, "豆図");
}
