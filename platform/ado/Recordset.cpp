/*
 * Runs one translated SELECT through SQLite and presents its rows through a movable cursor, either
 * one at a time from the live statement or from a copy held in m_rows. Open first tries the query
 * with the rowid added; whether that works decides m_baseTable, and with it whether rows can be
 * written. Edits gather in m_edit, with m_dirty marking the columns set, until Update turns them
 * into an INSERT or UPDATE, reads the row back and puts it in m_rows. Moves save a pending edit
 * first, through leaveRow. Fields hold only a pointer to the recordset and a column index, so they
 * share its state.
 */
#include "ado/Recordset.h"

#include "ado/Errors.h"
#include "ado/Jet.h"
#include "ado/Statement.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <sqlite3.h>

namespace ado {

// One visible column. The added rowid is not among them, so an index here also fits m_fields,
// m_dirty and Row::values, while the index in the statement is higher by `offset`.
struct Recordset::Column
{
    std::string name;
    std::string bare; // the column's own name when `name` is qualified
    ColumnKind kind = ColumnKind::Unknown;
    long definedSize = 0;
    std::string origin; // column of the base table; empty when computed
    // Set together with `origin`, and only for a column taken straight from the base table.
    bool writable = false;
};

namespace {

// Compares byte by byte. The cast matters for bytes above 127, as in UTF-8 names: tolower is
// undefined for negative values other than EOF.
bool iequals(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The SELECT with the rowid of its table as an extra first column; empty
// when the statement is no plain SELECT. Joins make "_rowid_" ambiguous,
// which fails the prepare and leaves the recordset read-only.
std::string withRowid(const std::string& sql)
{
    size_t i = sql.find_first_not_of(" \t\r\n");
    // Seven characters are needed: "SELECT" and the one whitespace character after it, which the
    // rewrite replaces. "SELECT a FROM t" becomes "SELECT _rowid_ AS jet_rowid_, a FROM t".
    if (i == std::string::npos || sql.size() < i + 7 ||
        !iequals(std::string_view(sql).substr(i, 6), "SELECT") ||
        !std::isspace(static_cast<unsigned char>(sql[i + 6])))
        return {};
    // With the rowid among its columns each row of the table would count as distinct, so DISTINCT
    // would no longer remove duplicates.
    size_t w = sql.find_first_not_of(" \t\r\n", i + 6);
    if (w != std::string::npos && sql.size() >= w + 8 &&
        iequals(std::string_view(sql).substr(w, 8), "DISTINCT"))
        return {};
    return sql.substr(0, i) + "SELECT _rowid_ AS jet_rowid_, " + sql.substr(i + 7);
}

} // namespace

// Columns that share a name are named as Jet names them ("KJ.監督員名"); the
// bare name still finds the first of them.
void Recordset::nameColumns(const std::string& sql, sqlite3_stmt* stmt, int offset,
                            std::vector<Column>& columns)
{
    // The search stops at the first repeated pair. Without one, SQLite's names stay as they are
    // and `bare` stays empty.
    bool repeated = false;
    for (size_t i = 0; i < columns.size() && !repeated; ++i)
        for (size_t j = i + 1; j < columns.size() && !repeated; ++j)
            repeated = iequals(columns[i].name, columns[j].name);
    if (!repeated)
        return;
    std::vector<jet::ResultColumn> result;
    for (size_t i = 0; i < columns.size(); ++i) {
        const int at = static_cast<int>(i) + offset;
        // SQLite returns null here for a computed column, which is passed on as an empty string.
        // For others it gives the real table name, not the alias used in the query. Both calls
        // need SQLite built with SQLITE_ENABLE_COLUMN_METADATA.
        const char* table = sqlite3_column_table_name(stmt, at);
        const char* origin = sqlite3_column_origin_name(stmt, at);
        result.push_back({columns[i].name, table ? table : "", origin ? origin : ""});
    }
    const std::vector<std::string> names = jet::jetColumnNames(sql, result);
    // Relies on jetColumnNames returning one name for each entry of `result`, in the same order.
    for (size_t i = 0; i < columns.size(); ++i)
        if (names[i] != columns[i].name) {
            columns[i].bare = columns[i].name;
            columns[i].name = names[i];
        }
}

// Constructor and destructor are defined here because the header only declares Column and
// Statement, and destroying the vector and the unique_ptr needs the complete types.
Recordset::Recordset() = default;
Recordset::~Recordset() = default;

// The members are assigned only once the statement is prepared and its columns are named, so a
// query refused before that leaves the recordset closed and its old fields in place.
void Recordset::Open(std::string_view jetSql, std::shared_ptr<Connection> connection,
                     CursorTypeEnum cursorType, LockTypeEnum lockType)
{
    if (m_open)
        raise(ErrObjectOpen, "Operation is not allowed when the object is open.");
    if (!connection)
        raise(ErrObjectClosed, "The connection cannot be used to perform this operation.");
    connection->checkOpen();
    const std::vector<std::string> stmts = jet::translate(jetSql);
    if (stmts.size() != 1)
        raise(ErrSyntax, "A recordset needs one SELECT statement.");
    connection->checkFault();
    sqlite3* db = connection->handle();

    const bool wantUpdate = lockType != adLockReadOnly;
    std::unique_ptr<Statement> st;
    int offset = 0;
    std::string base;
    // The query with the rowid is tried only when a writable lock is asked for. If the attempt
    // fails, `base` stays empty and `offset` 0, and isUpdatable() is then false whatever the lock
    // type.
    if (wantUpdate && jet::rowsHaveIdentity(stmts.front())) {
        const std::string aug = withRowid(stmts.front());
        if (!aug.empty()) {
            try {
                st = std::make_unique<Statement>(db, aug);
                // Column 0 is the added rowid, so its table is the one to write back to. Tables of
                // other schemas are refused because the later INSERT, UPDATE and DELETE name the
                // table without a schema.
                const char* table = sqlite3_column_table_name(st->get(), 0);
                const char* schema = sqlite3_column_database_name(st->get(), 0);
                if (table && schema && std::string_view(schema) == "main") {
                    base = table;
                    offset = 1;
                } else {
                    st.reset();
                }
            } catch (const vb::Error&) {
                // The error is dropped on purpose: the plain query is prepared next, and if the
                // SELECT itself is at fault, that attempt reports it.
                st.reset();
            }
        }
    }
    if (!st)
        st = std::make_unique<Statement>(db, stmts.front());

    std::vector<Column> columns;
    const int count = sqlite3_column_count(st->get());
    for (int i = offset; i < count; ++i) {
        Column c;
        c.name = sqlite3_column_name(st->get(), i);
        c.kind = columnKind(sqlite3_column_decltype(st->get(), i), &c.definedSize);
        const char* table = sqlite3_column_table_name(st->get(), i);
        const char* origin = sqlite3_column_origin_name(st->get(), i);
        // In "SELECT a, b + 1 FROM t", `a` has a table and an origin and becomes writable; SQLite
        // gives null for `b + 1`, which stays read-only.
        if (table && origin && !base.empty() && base == table) {
            c.origin = origin;
            c.writable = true;
        }
        columns.push_back(std::move(c));
    }
    // Gets the query without the added rowid, while `st` may have it; `offset` makes up for the
    // difference.
    nameColumns(stmts.front(), st->get(), offset, columns);

    m_conn = std::move(connection);
    m_columns = std::move(columns);
    m_fields.clear();
    // The fields are built anew, so a Field reference kept from an earlier Open is no longer
    // valid.
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i)
        m_fields.push_back(Field(this, i));
    m_baseTable = base;
    m_cursorType = cursorType;
    m_lockType = lockType;
    m_editMode = adEditNone;
    m_rows.clear();
    m_pos = 0;
    // Streaming needs all three conditions. A writable lock type leads to a full copy even if the
    // query turned out not to be updatable.
    m_streaming = cursorType == adOpenForwardOnly && !wantUpdate && CursorLocation == adUseServer;
    if (m_streaming) {
        m_stmt = std::move(st);
        m_open = true;
        // The first row is fetched at once so that eof() is right before any move.
        fetchStreaming();
        // Kept apart from m_streamEof, which also becomes true after the last row; bof() must be
        // true only for a result that had no rows.
        m_empty = m_streamEof;
    } else {
        while (st->step())
            m_rows.push_back(readRow(st->get(), offset));
        m_open = true;
    }
    notify(RecordsetChange::Reset, -1);
}

// Needs m_columns to be set already, for the count and the kinds. The bookmark comes from a
// counter that Open does not reset, so a bookmark from an earlier Open does not match a row of the
// new one.
Recordset::Row Recordset::readRow(sqlite3_stmt* stmt, int offset)
{
    Row r;
    if (offset)
        r.rowid = sqlite3_column_int64(stmt, 0);
    r.values.reserve(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i)
        r.values.push_back(readColumn(stmt, static_cast<int>(i) + offset, m_columns[i].kind));
    r.bookmark = m_nextBookmark++;
    return r;
}

// Keeps at most one row in m_rows while m_pos stays 0, so currentValue and checkCurrent work the
// same for both modes. The offset is 0 because a streaming query never has the added rowid.
void Recordset::fetchStreaming()
{
    m_rows.clear();
    if (m_stmt->step())
        m_rows.push_back(readRow(m_stmt->get(), 0));
    else
        m_streamEof = true;
}

// Drops a pending edit without saving it. The statement goes before the connection is released,
// since SQLite wants statements finalized before their connection closes. Columns and fields stay,
// so names can still be read.
void Recordset::Close()
{
    if (!m_open)
        raise(ErrObjectClosed, "Operation is not allowed when the object is closed.");
    m_stmt.reset();
    m_rows.clear();
    m_open = false;
    m_streamEof = false;
    m_editMode = adEditNone;
    m_conn.reset();
}

void Recordset::checkOpen() const
{
    if (!m_open)
        raise(ErrObjectClosed, "Operation is not allowed when the object is closed.");
    if (!m_conn || !m_conn->isOpen())
        raise(ErrObjectClosed, "The connection of the recordset is closed.");
}

void Recordset::checkCurrent() const
{
    checkOpen();
    if (bof() || eof())
        raise(ErrBofEof, "Either BOF or EOF is True, or the current record has been deleted.");
}

// For copied rows m_pos runs from -1 (BOF) to the number of rows (EOF). An empty recordset is at
// both ends at once.
bool Recordset::bof() const
{
    if (m_streaming)
        return m_empty;
    return m_rows.empty() || m_pos < 0;
}

bool Recordset::eof() const
{
    if (m_streaming)
        return m_streamEof;
    return m_rows.empty() || m_pos >= static_cast<long>(m_rows.size());
}

// Must run before m_pos changes, because Update stores the edit at m_pos, or moves m_pos to the
// end for a new row. If Update throws, the move does not take place and the edit stays pending.
void Recordset::leaveRow()
{
    for (Field& f : m_fields)
        f.m_readPos = 0, f.m_appending = false;
    if (m_editMode != adEditNone)
        Update();
}

void Recordset::MoveNext()
{
    checkOpen();
    if (eof())
        raise(ErrBofEof, "Either BOF or EOF is True, or the current record has been deleted.");
    leaveRow();
    if (m_streaming) {
        fetchStreaming();
        return;
    }
    // With three rows and a new row pending, leaveRow has saved it at index 3, so this step gives
    // 4, which is EOF.
    ++m_pos;
    notify(RecordsetChange::Moved, m_pos);
}

void Recordset::MovePrevious()
{
    checkOpen();
    if (m_streaming)
        raise(ErrNotSupported, "Current Recordset does not support this operation.");
    if (bof())
        raise(ErrBofEof, "Either BOF or EOF is True, or the current record has been deleted.");
    leaveRow();
    --m_pos;
    notify(RecordsetChange::Moved, m_pos);
}

void Recordset::MoveFirst()
{
    checkOpen();
    leaveRow();
    if (m_streaming) {
        // A forward-only cursor starts again by running its query again.
        m_stmt->reset();
        // fetchStreaming only ever sets this flag, so without clearing it eof() would stay true
        // after the query has run again.
        m_streamEof = false;
        fetchStreaming();
        return;
    }
    m_pos = 0;
    notify(RecordsetChange::Moved, m_pos);
}

void Recordset::MoveLast()
{
    checkOpen();
    if (m_streaming)
        raise(ErrNotSupported, "Current Recordset does not support this operation.");
    leaveRow();
    m_pos = m_rows.empty() ? 0 : static_cast<long>(m_rows.size()) - 1;
    notify(RecordsetChange::Moved, m_pos);
}

long Recordset::RecordCount() const
{
    checkOpen();
    return m_streaming ? -1 : static_cast<long>(m_rows.size());
}

long Recordset::AbsolutePosition() const
{
    checkOpen();
    if (m_streaming || bof() || eof())
        return -1;
    return m_pos + 1;
}

Field& Recordset::Fields(int index)
{
    checkOpen();
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        raise(ErrItemNotFound, "Item cannot be found in the collection corresponding to the "
                               "requested name or ordinal.");
    return m_fields[static_cast<size_t>(index)];
}

// Full names are tried over all columns first, so a column that really bears the name wins over
// one that only has it as its bare name.
Field& Recordset::Fields(std::string_view name)
{
    checkOpen();
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (iequals(m_columns[i].name, name))
            return m_fields[i];
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (iequals(m_columns[i].bare, name))
            return m_fields[i];
    raise(
        ErrItemNotFound,
        "Item cannot be found in the collection corresponding to the requested name or ordinal: " +
            std::string(name));
}

long Recordset::Bookmark() const
{
    // Checked before the current row, because m_pos still refers to the row that was current
    // before AddNew, and its bookmark would be the wrong one.
    if (m_editMode == adEditAdd)
        raise(ErrBofEof, "The new row has no bookmark before it is saved.");
    checkCurrent();
    if (m_streaming)
        raise(ErrNotSupported, "Current Recordset does not support bookmarks.");
    return m_rows[static_cast<size_t>(m_pos)].bookmark;
}

void Recordset::setBookmark(long bookmark)
{
    checkOpen();
    if (m_streaming)
        raise(ErrNotSupported, "Current Recordset does not support bookmarks.");
    // Moving, even onto the same row, saves a pending edit first.
    leaveRow();
    // The search has to follow leaveRow: saving a new row appends to m_rows, which can invalidate
    // iterators.
    auto it = std::find_if(m_rows.begin(), m_rows.end(),
                           [&](const Row& r) { return r.bookmark == bookmark; });
    if (it == m_rows.end())
        raise(ErrBofEof, "The bookmark is not valid.");
    m_pos = static_cast<long>(it - m_rows.begin());
    notify(RecordsetChange::Moved, m_pos);
}

// Reads the saved rows only; a pending edit shows up here after Update. The reference holds until
// m_rows next changes. After Close there are no rows, so any index raises.
const vb::Variant& Recordset::cell(long row, int column) const
{
    if (row < 0 || row >= static_cast<long>(m_rows.size()) || column < 0 ||
        column >= static_cast<int>(m_columns.size()))
        raise(ErrBofEof, "No such row or column.");
    return m_rows[static_cast<size_t>(row)].values[static_cast<size_t>(column)];
}

void Recordset::setCell(long row, int column, const vb::Variant& value)
{
    // A pending new row is saved by this move even when `row` equals m_pos; otherwise the value
    // would go into the new row. An edit already pending on the same row is kept, and is then
    // saved, or dropped on failure, together with this value.
    if (row != m_pos || m_editMode == adEditAdd)
        moveTo(row);
    // One write, whole or not at all: a refused value leaves no pending edit
    // that a later move would try to save again.
    try {
        Fields(column).setValue(value);
        Update();
    } catch (...) {
        m_editMode = adEditNone;
        throw;
    }
}

void Recordset::moveTo(long row)
{
    checkOpen();
    if (m_streaming)
        raise(ErrNotSupported, "Current Recordset does not support this operation.");
    if (row < 0 || row > static_cast<long>(m_rows.size()))
        raise(ErrBofEof, "No such row.");
    leaveRow();
    m_pos = row;
    notify(RecordsetChange::Moved, m_pos);
}

// `column` is not range-checked; it comes from a Field, whose index was fixed in Open.
void Recordset::checkWritable(int column) const
{
    checkOpen();
    if (!isUpdatable())
        raise(ErrNotSupported, "Current Recordset does not support updating.");
    if (!m_columns[static_cast<size_t>(column)].writable)
        raise(ErrNotSupported,
              "Field '" + m_columns[static_cast<size_t>(column)].name + "' cannot be updated.");
}

// Copies the whole row, rowid and bookmark included, and leaves m_rows alone. That is why
// OriginalValue still finds the old value and CancelUpdate has nothing to restore. A second call
// keeps the values already set.
void Recordset::beginEdit()
{
    if (m_editMode != adEditNone)
        return;
    checkCurrent();
    m_edit = m_rows[static_cast<size_t>(m_pos)];
    m_dirty.assign(m_columns.size(), false);
    m_editMode = adEditInProgress;
}

// The pending edit comes first and needs no current row, so the fields of a new row can be read
// even when the recordset is empty.
vb::Variant& Recordset::currentValue(int column)
{
    if (m_editMode != adEditNone)
        return m_edit.values[static_cast<size_t>(column)];
    checkCurrent();
    return m_rows[static_cast<size_t>(m_pos)].values[static_cast<size_t>(column)];
}

// The values start as null but not dirty, so columns that are never set are left out of the INSERT
// and get the table's defaults. m_pos stays where it is until Update.
void Recordset::AddNew()
{
    checkOpen();
    if (!isUpdatable())
        raise(ErrNotSupported, "Current Recordset does not support updating.");
    leaveRow();
    m_edit = Row{};
    m_edit.values.assign(m_columns.size(), vb::Variant::null());
    m_dirty.assign(m_columns.size(), false);
    m_editMode = adEditAdd;
}

// Fetches what the database really stored, such as defaults and converted values. Computed columns
// are not read and keep the value in `row`; if the row is not found, `row` stays unchanged.
void Recordset::reread(Row& row)
{
    std::string sql = "SELECT ";
    std::vector<size_t> cols;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].writable) {
            sql += (cols.empty() ? "" : ", ") + quoteIdent(m_columns[i].origin);
            cols.push_back(i);
        }
    if (cols.empty())
        return;
    sql += " FROM " + quoteIdent(m_baseTable) + " WHERE rowid = ?";
    Statement st(m_conn->handle(), sql);
    sqlite3_bind_int64(st.get(), 1, row.rowid);
    if (!st.step())
        return;
    // `cols` maps the SELECT's positions to column indexes: with columns 0 and 2 writable, result
    // 1 goes into values[2].
    for (size_t k = 0; k < cols.size(); ++k)
        row.values[cols[k]] = readColumn(st.get(), static_cast<int>(k), m_columns[cols[k]].kind);
}

// Writes only the dirty columns. If a statement fails, the exception leaves m_editMode set, so the
// edit is still pending and can be corrected or cancelled.
void Recordset::Update()
{
    checkOpen();
    if (m_editMode == adEditNone)
        return;
    std::vector<size_t> cols;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_dirty[i])
            cols.push_back(i);
    sqlite3* db = m_conn->handle();
    if (m_editMode == adEditAdd) {
        std::string sql = "INSERT INTO " + quoteIdent(m_baseTable);
        // SQL allows no empty column list, so a new row without any value set needs this form.
        if (cols.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (size_t k = 0; k < cols.size(); ++k) {
                names += (k ? ", " : "") + quoteIdent(m_columns[cols[k]].origin);
                marks += k ? ", ?" : "?";
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        Statement st(db, sql);
        for (size_t k = 0; k < cols.size(); ++k)
            bindValue(st.get(), static_cast<int>(k) + 1, m_edit.values[cols[k]],
                      m_columns[cols[k]].kind);
        m_conn->checkFault();
        st.step();
        // Has to be read before anything else inserts on this connection. reread, and later edits
        // of the row, find it by this rowid.
        m_edit.rowid = sqlite3_last_insert_rowid(db);
        reread(m_edit);
        m_edit.bookmark = m_nextBookmark++;
        // The new row goes to the end whatever the query's ORDER BY or WHERE says. The edit mode
        // is cleared before notify so that listeners read the saved row.
        m_rows.push_back(std::move(m_edit));
        m_pos = static_cast<long>(m_rows.size()) - 1;
        m_editMode = adEditNone;
        notify(RecordsetChange::RowAdded, m_pos);
        return;
    }
    if (cols.empty()) {
        m_editMode = adEditNone;
        return;
    }
    std::string sql = "UPDATE " + quoteIdent(m_baseTable) + " SET ";
    for (size_t k = 0; k < cols.size(); ++k)
        sql += (k ? ", " : "") + quoteIdent(m_columns[cols[k]].origin) + " = ?";
    sql += " WHERE rowid = ?";
    Statement st(db, sql);
    for (size_t k = 0; k < cols.size(); ++k)
        bindValue(st.get(), static_cast<int>(k) + 1, m_edit.values[cols[k]],
                  m_columns[cols[k]].kind);
    // Parameters count from 1 and the rowid comes after the values: with two dirty columns they
    // are 1 and 2, and the rowid is 3.
    sqlite3_bind_int64(st.get(), static_cast<int>(cols.size()) + 1, m_edit.rowid);
    m_conn->checkFault();
    st.step();
    // SQLite counts a matched row even if its values stay the same, so 0 means that the row was
    // not there to update.
    if (sqlite3_changes(db) == 0)
        raise(ErrRowNotFound, "Row cannot be located for updating.");
    reread(m_edit);
    // m_edit began as a copy of this row, so the bookmark stays the same.
    m_rows[static_cast<size_t>(m_pos)] = std::move(m_edit);
    m_editMode = adEditNone;
    for (Field& f : m_fields)
        f.m_appending = false;
    notify(RecordsetChange::RowChanged, m_pos);
}

// Since m_pos did not move, cancelling a new row makes the earlier row current again.
void Recordset::CancelUpdate()
{
    checkOpen();
    m_editMode = adEditNone;
    for (Field& f : m_fields)
        f.m_appending = false;
}

void Recordset::Delete()
{
    checkCurrent();
    if (!isUpdatable())
        raise(ErrNotSupported, "Current Recordset does not support updating.");
    m_editMode = adEditNone;
    Statement st(m_conn->handle(), "DELETE FROM " + quoteIdent(m_baseTable) + " WHERE rowid = ?");
    sqlite3_bind_int64(st.get(), 1, m_rows[static_cast<size_t>(m_pos)].rowid);
    m_conn->checkFault();
    st.step();
    // m_pos stays, so the following row becomes current: after deleting index 2 of five rows, the
    // former row 3 is at 2. Deleting the last row leaves the recordset at EOF. Listeners get the
    // index the row had.
    m_rows.erase(m_rows.begin() + m_pos);
    notify(RecordsetChange::RowDeleted, m_pos);
}

// Ids come from a rising counter, so the id of a removed listener is not given out again.
int Recordset::subscribe(std::function<void(const RecordsetChange&)> listener)
{
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void Recordset::unsubscribe(int id)
{
    std::erase_if(m_listeners, [&](const auto& l) { return l.first == id; });
}

// Because a copy is called, a listener removed during the round is still called in that round, and
// one added is first called at the next change.
void Recordset::notify(RecordsetChange::Kind kind, long row)
{
    auto listeners = m_listeners; // a listener may unsubscribe while called
    for (auto& l : listeners)
        l.second(RecordsetChange{kind, row});
}

// Field

const std::string& Field::Name() const
{
    return m_rs->m_columns[static_cast<size_t>(m_index)].name;
}

int Field::Type() const
{
    const auto& c = m_rs->m_columns[static_cast<size_t>(m_index)];
    // A column of unknown kind is judged by the value in the current row; without a current row,
    // null stands in.
    if (c.kind != ColumnKind::Unknown || m_rs->bof() || m_rs->eof())
        return adoType(c.kind, vb::Variant::null());
    return adoType(c.kind, m_rs->currentValue(m_index));
}

// The flags add up: a writable Memo column in an updatable recordset gives 0x80 | 0x4 | 0x20 =
// 0xA4.
long Field::Attributes() const
{
    const auto& c = m_rs->m_columns[static_cast<size_t>(m_index)];
    long a = 0;
    if (c.kind == ColumnKind::Memo || c.kind == ColumnKind::Binary)
        a |= adFldLong;
    if (c.writable && m_rs->isUpdatable())
        a |= adFldUpdatable;
    if (c.kind != ColumnKind::Boolean)
        a |= adFldIsNullable;
    return a;
}

long Field::DefinedSize() const
{
    return m_rs->m_columns[static_cast<size_t>(m_index)].definedSize;
}

int Field::TextSize() const
{
    return Type() == 202 ? int(std::min<long>(DefinedSize(), INT_MAX)) : 0;
}

vb::Variant Field::Value() const
{
    // Needed because currentValue checks nothing while an edit is pending.
    m_rs->checkOpen();
    return m_rs->currentValue(m_index);
}

vb::Variant Field::OriginalValue() const
{
    m_rs->checkCurrent();
    return m_rs->m_rows[static_cast<size_t>(m_rs->m_pos)].values[static_cast<size_t>(m_index)];
}

void Field::setValue(const vb::Variant& v)
{
    // Comes before beginEdit so that a refused field does not leave an edit open.
    m_rs->checkWritable(m_index);
    m_rs->beginEdit();
    m_rs->m_edit.values[static_cast<size_t>(m_index)] = v;
    m_rs->m_dirty[static_cast<size_t>(m_index)] = true;
}

long Field::ActualSize() const
{
    const vb::Variant v = Value();
    if (const auto* b = v.get<vb::Bytes>())
        return static_cast<long>(b->size());
    if (const auto* s = v.get<std::string>())
        return static_cast<long>(std::count_if(s->begin(), s->end(), [](char c) {
            // Counts each UTF-8 character by its first byte, skipping continuation bytes
            // (10xxxxxx). "監a" is E7 9B A3 61: E7 and 61 count, so the size is 2.
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    if (v.isNull())
        return 0;
    return DefinedSize();
}

// Each field keeps its own position. A 10-byte value read with n = 4 gives 4, 4 and 2 bytes, then
// empty results. A negative n reads nothing, and a position beyond a value that has become shorter
// is pulled back to its end. Text is counted in bytes here, unlike in ActualSize.
vb::Bytes Field::GetChunk(long n)
{
    const vb::Variant v = Value();
    vb::Bytes all;
    if (const auto* b = v.get<vb::Bytes>())
        all = *b;
    else if (const auto* s = v.get<std::string>())
        all.assign(s->begin(), s->end());
    const long size = static_cast<long>(all.size());
    const long from = std::min(m_readPos, size);
    const long to = std::min(size, from + std::max(0L, n));
    m_readPos = to;
    return vb::Bytes(all.begin() + from, all.begin() + to);
}

void Field::AppendChunk(const vb::Bytes& bytes)
{
    m_rs->checkWritable(m_index);
    if (m_rs->m_editMode == adEditNone)
        m_rs->beginEdit();
    vb::Variant& cur = m_rs->m_edit.values[static_cast<size_t>(m_index)];
    // Starts afresh also when the value is no longer binary, for instance after setValue put in a
    // text. Otherwise chunks {1, 2} and {3} join to {1, 2, 3}.
    if (!m_appending || !cur.get<vb::Bytes>()) {
        cur = vb::Variant(bytes);
    } else {
        vb::Bytes joined = *cur.get<vb::Bytes>();
        joined.insert(joined.end(), bytes.begin(), bytes.end());
        cur = vb::Variant(std::move(joined));
    }
    m_appending = true;
    m_rs->m_dirty[static_cast<size_t>(m_index)] = true;
}

} // namespace ado
