// Reading and drawing database-reference items and titles: connections,
// key resolution, query texts, reading a column by its type, numbers,
// fonts and colours, pictures and title backgrounds.
#include "dbref/clsDBRefrence.h"

#include "ado/Catalog.h"
#include "api/CadRoot.h"
#include "api/HostObjects.h"
#include "api/OutputDispatcher.h"
#include "control/clsStatus.h"
#include "dbref/PartsInBox.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Format.h"

#include <filesystem>
#include <system_error>

namespace caddbref {

namespace {

// These names are compared exactly, including case, both to pick a connection and to refuse any
// other file.
constexpr const char* kMD = "DhMD.mdb";
constexpr const char* kUD = "DhUD.mdb";
constexpr const char* kDD = "DhDD.mdb";

// One painter for the whole process, created at first use, so the order in which other statics are
// initialised does not matter.
clsDBRefrence::PartsPainter& partsPainter()
{
    static clsDBRefrence::PartsPainter painter;
    return painter;
}

std::int16_t number16(const std::string& text) { return vb::CInt(vb::Variant(vb::Val(text))); }
std::int32_t number32(const std::string& text) { return vb::CLng(vb::Variant(vb::Val(text))); }

std::string item(const std::vector<std::string>& items, std::size_t i)
{
    return i < items.size() ? items[i] : std::string();
}

} // namespace

// Replaces the painter for every instance at once. An empty painter brings back gfDrawPartBytes.
void clsDBRefrence::setPartsPainter(PartsPainter painter) { partsPainter() = std::move(painter); }

// ---- connections ----

modDBIO::ConnectionPtr& clsDBRefrence::connectionOf(const std::string& file, bool*& openedHere)
{
    // The function returns a reference, so an unknown file needs some object to refer to. It is
    // emptied on each such call, and the null openedHere is what tells the caller that the name
    // was not known.
    static modDBIO::ConnectionPtr none;
    if (file == kMD)
        return openedHere = &m_openedMD, m_cnMD;
    if (file == kUD)
        return openedHere = &m_openedUD, m_cnUD;
    if (file == kDD)
        return openedHere = &m_openedDD, m_cnDD;
    openedHere = nullptr;
    none.reset();
    return none;
}

void clsDBRefrence::msNoteMissing(const std::string& file)
{
    // A file is reported only the first time it is found missing. It is recorded even when there
    // is no root object to show the message.
    if (!m_missingNamed.insert(file).second || !m_root)
        return;
    cadapi::StatusBarHost* bar = m_root->objStatusBar();
    if (!bar)
        return;
    // The panel text is replaced as a whole, so all the names gathered so far are listed again.
    std::string names;
    for (const std::string& f : m_missingNamed)
        names += (names.empty() ? "" : ", ") + f;
    bar->setPanelText(cadcontrol::clsStatus::panelOf("Command"), "参照データベースがありません: " + names);
}

// Returns null for an unknown name or a failed open. A connection that was already there is handed
// out without setting its flag, so msCloseReferenceDB leaves it open; one opened here is flagged
// and closed there.
modDBIO::ConnectionPtr clsDBRefrence::openConnection(const std::string& file)
{
    bool* opened = nullptr;
    modDBIO::ConnectionPtr& cn = connectionOf(file, opened);
    if (!opened)
        return nullptr;
    if (cn)
        return cn;
    // Only the file a figure needs is opened, so a missing file blanks only
    // the figures that read it.
    if (modDBIO::gfDBOpenConnection(cn, m_PathName + "/" + file) != 0) {
        msNoteMissing(file);
        return nullptr;
    }
    *opened = true;
    return cn;
}

// Clearing the flags forgets who opened what, so each call must be paired with msCloseReferenceDB
// before the next one; otherwise a connection opened here would be taken for one that was there
// before. Callers also close after a failure. m_current changes only on success and must not be
// used after -1.
long clsDBRefrence::mfOpenReferenceDB()
{
    m_openedMD = m_openedUD = m_openedDD = false;
    if (m_FileName != kMD && m_FileName != kUD && m_FileName != kDD)
        return -1;
    modDBIO::ConnectionPtr cn = openConnection(m_FileName);
    if (!cn)
        return -1;
    m_current = cn;
    return 0;
}

// Closes only what was opened since mfOpenReferenceDB, including DD when msGetDigits opened it.
// m_current is not reset, so its being set does not prove that the connection is open.
void clsDBRefrence::msCloseReferenceDB()
{
    const auto close = [](modDBIO::ConnectionPtr& cn, bool& opened) {
        if (cn && opened)
            modDBIO::gfDBCloseConnection(cn);
        opened = false;
    };
    close(m_cnMD, m_openedMD);
    close(m_cnUD, m_openedUD);
    close(m_cnDD, m_openedDD);
}

// ---- keys and query texts ----

bool clsDBRefrence::mfCheckKeys() const
{
    // True means stop: one of these four keys is below 1. The item number is not tested, as
    // queries at enterprise or management level do not use it.
    return m_lngStyleID < 1 || m_lngEnterpriseNo < 1 || m_lngConstructionNo < 1 || m_lngManagementNo < 1;
}

// Turns the figure's key type k, level a and zero-based positions F and S into management, item
// and row numbers. Status -1 means the combination reads nothing, while a sum beyond 32 bits
// raises vb::Error, so callers must handle both. The object itself is not changed.
clsDBRefrence::Keys clsDBRefrence::mfResolveKeys(bool probe, short k, short a, std::int32_t F, std::int32_t S) const
{
    Keys out;
    // Sums are formed in 64 bits and must fit a key.
    const auto fit = [](std::int64_t v) {
        if (v < INT32_MIN || v > INT32_MAX)
            throw vb::Error(6, "clsDBRefrence", "Overflow");
        return static_cast<std::int32_t>(v);
    };
    // Element 0 of m_total is unused: with a size of 4, positions 1 to 3 are accepted. On false
    // the numbers passed in are left as they were.
    const auto totalAt = [&](std::int64_t p, std::int32_t& m, std::int32_t& i) {
        if (p < 1 || p >= static_cast<std::int64_t>(m_total.size()))
            return false;
        m = m_total[static_cast<std::size_t>(p)].first, i = m_total[static_cast<std::size_t>(p)].second;
        return true;
    };
    // These types depend on lists or an access type. A probe only wants the column's type, so it
    // takes key 1 throughout without consulting them.
    if (probe && (k == 3 || k == 5 || k == 6)) {
        out.m = out.i = out.r = 1;
        return out;
    }
    // Type 2 takes the current management and item numbers as they stand and is defined for level
    // 5 only.
    if (k == 2) {
        if (a != 5)
            out.status = -1;
        else
            out.m = m_lngManagementNo, out.i = m_lngItemNo;
    } else if (k == 5) {
        if (a != 5 || m_lngAcsType != 2 || !totalAt(std::int64_t(F) + 1 + m_firstKeyOffset, out.m, out.i))
            out.status = -1;
    } else if (k == 3 || k == 6) {
        // Type 3 moves with the first key offset, type 6 does not: F = 2 with an offset of 10
        // gives position 13 for type 3 and 3 for type 6.
        const std::int64_t p = std::int64_t(F) + 1 + (k == 3 ? m_firstKeyOffset : 0);
        switch (m_lngAcsType) {
        case 0: out.status = -1; break;
        case 1: {
            const std::int64_t q = p + m_secondKeyOffset;
            // A position outside the 32-bit range becomes number 0, which the next line refuses
            // like an entry that was not found. Level 5 is refused here as well.
            out.m = (q < 1 || q > INT32_MAX) ? 0 : maneConvAt(static_cast<std::int32_t>(q));
            out.status = (out.m < 1 || a == 5) ? -1 : 0;
            break;
        }
        case 2:
            if (!totalAt(p, out.m, out.i))
                out.status = -1;
            else if (a == 4 || a == 5)
                out.r = fit(std::int64_t(S) + 1 + m_secondKeyOffset);
            break;
        default: break;
        }
    } else {
        out.m = m_lngManagementNo, out.i = m_lngItemNo;
        switch (a) {
        // The current management number is itself the base, so no 1 is added: number 7 with F = 0
        // and no offset stays 7. Items and rows count from nothing, so there F = 0 means number 1.
        case 2: out.m = fit(std::int64_t(m_lngManagementNo) + F + m_firstKeyOffset); break;
        case 3: out.i = fit(std::int64_t(F) + 1 + m_firstKeyOffset); break;
        // At level 4 the row is the figure's first key but moves with the second offset: F = 4
        // with an offset of 20 gives row 25.
        case 4: out.r = fit(std::int64_t(F) + 1 + m_secondKeyOffset); break;
        case 5:
            out.i = fit(std::int64_t(F) + 1 + m_firstKeyOffset);
            out.r = fit(std::int64_t(S) + 1 + m_secondKeyOffset);
            break;
        default: break;
        }
    }
    if (probe) {
        // A probe runs without checked keys, so numbers below 1 are raised to the first possible
        // one.
        out.m = std::max(out.m, 1), out.i = std::max(out.i, 1), out.r = std::max(out.r, 1);
    }
    return out;
}

// Levels 0 and 1 select by enterprise and construction; levels 2 to 5 by management number, with 3
// and 5 adding the item and 4 and 5 the row. Any other level gives an empty text, which the caller
// takes as nothing to read. The table name is inserted as it is and must already be quoted.
std::string clsDBRefrence::msBuildSelectSQL(short a, std::int32_t m, std::int32_t i, std::int32_t r,
                                            const std::string& table) const
{
    if (a < 0 || a > 5)
        return {};
    std::string sql = std::string("SELECT ") + " * " + " FROM " + table + " ";
    const auto n = [](std::int32_t v) { return std::to_string(v); };
    if (a <= 1) {
        sql += std::string("WHERE ") + "ENT_RECNO" + "=" + n(m_lngEnterpriseNo) + " ";
        if (a == 1)
            sql += std::string(" AND ") + "CON_RECNO" + "=" + n(m_lngConstructionNo);
        return sql;
    }
    sql += std::string("WHERE ") + "管理番号" + "=" + n(m) + " ";
    if (a == 3 || a == 5)
        sql += std::string(" AND ") + "項目番号" + "=" + n(i);
    if (a == 4 || a == 5)
        sql += std::string(" AND ") + "行番号" + "=" + n(r);
    return sql;
}

// ---- numbers ----

std::string clsDBRefrence::mfFormatNumber(double value, short intDigits, short decDigits)
{
    // Four integer and two decimal digits give the pattern ###0.00, so 3.5 becomes 3.50 with eight
    // blanks before it. The last integer place is a 0 so that values below 1 keep their leading
    // zero.
    std::string pattern;
    for (int k = 0; k < intDigits - 1; ++k)
        pattern += '#';
    if (intDigits > 0)
        pattern += '0';
    if (decDigits > 0)
        pattern += "." + std::string(static_cast<std::size_t>(decDigits), '0');
    std::string text = vb::Format(vb::Variant(value), pattern);
    // Padding to 12 places lines the numbers up on the right. Longer text is kept whole, never
    // cut.
    if (text.size() < 12)
        text.insert(0, 12 - text.size(), ' ');
    return text;
}

clsDBRefrence::Digits clsDBRefrence::msGetDigits(std::int32_t m, std::int32_t i, const std::string& column)
{
    Digits d;
    // Differences and limits are shown in the unit of the standard values, other columns in the
    // input unit, and each unit has its own pair of digit columns.
    const bool limits = column == "差" || column == "基準値下限" || column == "基準値上限" || column == "社内値下限" ||
                        column == "社内値上限";
    const std::string first = limits ? "基準値単位整数桁" : "入力単位整数桁";
    const std::string second = limits ? "基準値単位小数桁" : "入力単位小数桁";
    // Digits come from DD whatever the figure's file.
    modDBIO::ConnectionPtr dd = openConnection(kDD);
    if (!dd)
        return d;
    const std::string sql = std::string("SELECT ") + first + " , " + second + " FROM " + "KAKUSYU_MASTER " +
                            "WHERE " + "管理番号" + "=" + std::to_string(m) + " " + " AND " + "項目番号" + "=" +
                            std::to_string(i);
    modDBIO::RecordsetPtr rs;
    if (modDBIO::gfDBOpenRecordset(rs, sql, dd) != 0)
        return d;
    try {
        if (!rs->eof()) {
            const vb::Variant a = rs->Fields(0).Value(), b = rs->Fields(1).Value();
            // Each Null leaves its own default in place, so one digit count can come from the row
            // and the other not.
            if (!a.isNull())
                d.integer = vb::CInt(a);
            if (!b.isNull())
                d.decimal = vb::CInt(b);
        }
    } catch (const vb::Error&) {
        // Digits that are no small numbers keep the defaults.
    }
    modDBIO::gfDBCloseRecordset(rs);
    return d;
}

// ---- fonts and colours ----

void clsDBRefrence::msSetTextFont()
{
    cadapi::OutputDispatcher* out = m_root ? m_root->clsOutput() : nullptr;
    if (!out)
        return;
    std::string name;
    std::int32_t color = 0;
    std::int16_t bold = 0;
    // Without a stored format only the font name is set; colour and weight stay as the dispatcher
    // has them.
    if (m_linkTable.gfGetOutputFontFormatText(name, color, bold) != 0) {
        out->gsSetFontName("ＭＳ 明朝");
        return;
    }
    // The spelling without the blank is replaced by the one with it. The test looks for it
    // anywhere in the name, so whatever surrounds it is dropped too.
    if (name.find("ＭＳ明朝") != std::string::npos)
        name = "ＭＳ 明朝";
    out->gsSetFontName(name);
    out->gsSetFontColor(color);
    out->gsSetFontBold(bold);
}

// The text font goes first because it also sets a colour, which the difference colour then has to
// override. Other columns keep the text colour.
void clsDBRefrence::msSetNumberColor(double v)
{
    msSetTextFont();
    if (m_FieldName != "差")
        return;
    std::int32_t color = m_lngDiffColor[4];
    // In mode 1 the sign decides: 0 takes element 1, 2.5 element 2 and -0.5 element 3. Other modes
    // use element 4 for every value.
    if (m_intDiffMode == 1)
        color = v == 0 ? m_lngDiffColor[1] : v > 0 ? m_lngDiffColor[2] : m_lngDiffColor[3];
    if (cadapi::OutputDispatcher* out = m_root ? m_root->clsOutput() : nullptr)
        out->gsSetFontColor(color);
}

// ---- reading ----

void clsDBRefrence::gfReadDatabase(bool probe, const std::string& fileName, const std::string& tableName,
                                   const std::string& fieldName, const std::vector<std::string>& refItems,
                                   const std::string& firstKey, const std::string& secondKey, std::string& text,
                                   double x1, double y1, double x3, double y3, double angle, long& code)
{
    text.clear();
    try {
        // The code is 0 for nothing, 1 for text, 2 for a number, 11 for a picture drawn, -11 for a
        // picture met by a probe and -1 for a picture that could not be drawn.
        code = mfReadDatabaseCore(probe, fileName, tableName, fieldName, refItems, firstKey, secondKey, text, x1, y1,
                                  x3, y3, angle);
    } catch (const std::exception&) {
        // A figure whose numbers do not fit draws nothing; the other figures
        // of the drawing still draw.
        msCloseReferenceDB();
        text.clear();
        code = 0;
    }
}

long clsDBRefrence::mfReadDatabaseCore(bool probe, const std::string& fileName, const std::string& tableName,
                                       const std::string& fieldName, const std::vector<std::string>& refItems,
                                       const std::string& firstKey, const std::string& secondKey, std::string& text,
                                       double x1, double y1, double x3, double y3, double angle)
{
    text.clear();
    // A probe asks only for the column's type, so it may run before the keys are set.
    if (!probe && mfCheckKeys())
        return 0;
    m_FileName = fileName, m_TableName = tableName, m_FieldName = fieldName;
    if (mfOpenReferenceDB() != 0) {
        msCloseReferenceDB();
        return 0;
    }
    // Closes the connections on every return below and also when an exception passes through. The
    // recordset is declared later and is therefore destroyed first.
    struct Closer
    {
        clsDBRefrence* self;
        ~Closer() { self->msCloseReferenceDB(); }
    } closer{this};
    // Entries 1 and 2 of the reference type (element 0 is unused).
    if (refItems.size() < 3)
        return 0;
    const short k = number16(refItems[1]), a = number16(refItems[2]);
    const std::int32_t F = number32(firstKey), S = number32(secondKey);
    const Keys keys = mfResolveKeys(probe, k, a, F, S);
    if (keys.status == -1)
        return 0;
    // The figure's table and column are the catalogue's, quoted; a name the
    // file does not hold reads nothing.
    const auto names = ado::findTableColumn(*m_current, m_TableName, m_FieldName);
    // No result means the table was not found. A table found without the column passes this test,
    // and the read is skipped later by the test on column.
    if (!names)
        return 0;
    const std::string table = ado::quoteName(names->first).value_or(std::string());
    const std::optional<std::string> column = names->second;
    if (table.empty())
        return 0;
    const std::string sql = msBuildSelectSQL(a, keys.m, keys.i, keys.r, table);
    if (sql.empty())
        return 0;
    modDBIO::RecordsetPtr rs;
    if (modDBIO::gfDBOpenRecordset(rs, sql, m_current) != 0)
        return 0;
    long kind = 0;
    try {
        if (!rs->eof() && column) {
            ado::Field& field = rs->Fields(*column);
            if (!probe) {
                // The resolved item replaces the member and stays there after the call.
                m_lngItemNo = keys.i;
                if (!field.Value().isNull()) {
                    // Eight integer digits and no decimals apply to tables that have no digit
                    // settings per item.
                    Digits d{8, 0};
                    if (m_TableName == "KAKUSYU_BODY" || m_TableName == "KAKUSYU_MASTER") {
                        std::int32_t rowItem = 0;
                        try {
                            // The item is taken from the row that was read, because a query at
                            // level 2 or 4 does not select by item and keys.i may name another
                            // one. If it cannot be read, it stays 0.
                            rowItem = vb::CLng(modDBIO::gfDBNullToValue(rs->value("項目番号"), 0));
                        } catch (const vb::Error&) {
                        }
                        d = msGetDigits(keys.m, rowItem, m_FieldName);
                    }
                    kind = mfReadFieldByType(field, true, d.integer, d.decimal, text, x1, y1, x3, y3, angle);
                    // The colour follows the printed text, not the stored value: 0.004 shown with
                    // two decimals reads 0.00 and is coloured as zero.
                    if (kind == 1)
                        msSetTextFont();
                    else if (kind == 2)
                        msSetNumberColor(vb::Val(text));
                }
            } else if (!field.Value().isNull()) {
                kind = mfReadFieldByType(field, false, 0, 0, text, x1, y1, x3, y3, angle);
            }
        }
    } catch (const vb::Error&) {
        // An error halfway drops text already filled in, so the kind and the text agree.
        kind = 0;
        text.clear();
    }
    modDBIO::gfDBCloseRecordset(rs);
    return kind;
}

// The column's type alone decides the kind returned: a number that cannot be converted still gives
// 2, with empty text. A type in none of the three groups counts as text with nothing to print.
// With read false nothing is formatted or drawn.
long clsDBRefrence::mfReadFieldByType(ado::Field& field, bool read, short intDigits, short decDigits,
                                      std::string& text, double x1, double y1, double x3, double y3, double angle)
{
    const vb::Variant v = field.Value();
    if (v.isNull())
        return 0;
    switch (field.Type()) {
    case 2: case 3: case 4: case 5: case 14: case 16: case 17: case 18: case 19: case 20: case 21: case 131:
        if (read) {
            try {
                text = mfFormatNumber(vb::CDbl(v), intDigits, decDigits);
            } catch (const vb::Error&) {
                text.clear();
            }
        }
        return 2;
    case 8: case 129: case 130: case 200: case 201: case 202: case 203:
        if (read) {
            try {
                text = vb::CStr(v);
            } catch (const vb::Error&) {
                text.clear();
            }
        }
        return 1;
    case 128: case 204: case 205:
        // A probe must not draw, so it reports the negative of the code for a drawn picture.
        if (!read)
            return -11;
        return mfDrawPictureField(field, x1, y1, x3, y3, angle);
    default:
        text.clear();
        return 1;
    }
}

long clsDBRefrence::mfDrawPictureField(ado::Field& field, double x1, double y1, double x2, double y2, double angle)
{
    // The part is read from memory: nothing is written into the reference
    // folder, which belongs to another program.
    const vb::Variant v = field.Value();
    // The pointer is null when the field holds something other than bytes; that and an empty field
    // count as not drawn.
    const vb::Bytes* bytes = v.get<vb::Bytes>();
    if (!bytes || bytes->empty())
        return -1;
    // Built from the byte range, so zero bytes inside the picture do not end the data.
    const std::string data(bytes->begin(), bytes->end());
    const short z = m_sketchZoom;
    // Scales the box about its centre: from 0 to 10 at zoom 50 the half width 5 becomes 2.5,
    // giving 2.5 to 7.5. Zoom 100 changes nothing, and values of 1 or less are ignored. Centre and
    // half sizes are taken first because the corners are overwritten.
    if (z != 100 && z > 1) {
        const double hx = (x2 - x1) / 2, hy = (y2 - y1) / 2, cx = x1 + hx, cy = y1 + hy, f = z / 100.0;
        x1 = cx - hx * f, x2 = cx + hx * f, y1 = cy - hy * f, y2 = cy + hy * f;
    }
    // A registered painter takes precedence; the built-in drawing is used only when none is set.
    const PartsPainter& painter = partsPainter();
    const bool drawn = painter ? painter(data, x1, y1, x2, y2, angle, true)
                               : gfDrawPartBytes(m_root, data, x1, y1, x2, y2, angle);
    if (!drawn)
        return -1;
    return 11;
}

// ---- titles ----

void clsDBRefrence::gsFontBackDraw(const std::string& fileName, const std::string& tableName,
                                   const std::string& fieldName, const std::vector<std::string>&,
                                   const std::vector<std::string>&, const std::vector<std::string>&,
                                   const double c[8], double)
{
    m_FileName = fileName, m_TableName = tableName, m_FieldName = fieldName;
    // For the master table the item is fixed at 1 before the format is looked up, and it keeps
    // that value afterwards.
    if (m_TableName == "KAKUSYU_MASTER")
        m_lngItemNo = 1;
    std::int32_t lineColor = 0, fore = 0, back = 0;
    std::int16_t lineStyle = 0, lineWidth = 0, paintStyle = 0;
    // Without a background format nothing is drawn and the dispatcher's settings stay as they are.
    if (m_linkTable.gfGetOutputFontBackFormat(lineColor, lineStyle, lineWidth, fore, back, paintStyle) != 0)
        return;
    cadapi::OutputDispatcher* out = m_root ? m_root->clsOutput() : nullptr;
    if (!out)
        return;
    // gsFillBox is given only two corners, so line and paint settings must all be in place before
    // it. The angle is not used: the box is filled unrotated.
    out->gsSetLineColor(lineColor);
    out->gsSetLineWidth(lineWidth);
    out->gsSetLineStyle(lineStyle);
    out->gsSetPaintForeColor(fore);
    out->gsSetPaintBackColor(back);
    out->gsSetPaintStyle(paintStyle);
    out->gsFillBox(c[0], c[1], c[4], c[5]);
}

} // namespace caddbref
