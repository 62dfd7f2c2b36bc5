#pragma once

// Recordsets over a Connection, with ADO's object model.
//
// Forward-only read-only recordsets stream rows from the statement. Every
// other kind (static, or updatable) keeps a client-side copy of its rows;
// each row remembers the rowid of its base table, so Update, AddNew and
// Delete write back to the right row. A SELECT whose columns do not come
// from one table with a rowid (joins, unions, DISTINCT) is read-only, as are
// its computed columns.
//
// Failures raise vb::Error (ado/Errors.h). A recordset is held by
// shared_ptr (fields and data controls refer to it); it is neither copied
// nor moved.

#include "ado/Connection.h"
#include "vb/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace ado {

enum CursorTypeEnum {
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3
};
enum LockTypeEnum {
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4
};
enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };
enum CommandTypeEnum { adCmdText = 1 };
enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
enum FieldAttributeEnum { adFldUpdatable = 0x4, adFldIsNullable = 0x20, adFldLong = 0x80 };

class Recordset;
class Statement;
enum class ColumnKind;

class Field
{
public:
    const std::string& Name() const;
    int Type() const;        // ADO type code: 3, 2, 5, 202, 203, 7, 11, 205
    long Attributes() const; // adFldLong for Memo and long binary columns
    long DefinedSize() const;
    // The characters a sized text field (202) holds; 0 for any other field,
    // a memo (203) included.
    int TextSize() const;
    vb::Variant Value() const;
    void setValue(const vb::Variant& v); // starts an edit of the current row
    vb::Variant OriginalValue() const;   // as read, before the pending edit
    // Bytes of a binary value, characters of a text value.
    long ActualSize() const;
    // Reads the next n bytes of a long value (from the start after a move).
    vb::Bytes GetChunk(long n);
    // Appends to the value being written; the first call after a move or
    // an Update starts it afresh.
    void AppendChunk(const vb::Bytes& bytes);

private:
    friend class Recordset;
    Field(Recordset* rs, int index) : m_rs(rs), m_index(index) {}
    Recordset* m_rs;
    int m_index;
    long m_readPos = 0;
    bool m_appending = false;
};

// What changed in a recordset, for bound consumers (grids, boxes, combos).
struct RecordsetChange
{
    enum Kind { Reset, RowChanged, RowAdded, RowDeleted, Moved };
    Kind kind;
    long row; // 0-based index of the row concerned; -1 for Reset
};

class Recordset
{
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    CursorLocationEnum CursorLocation = adUseServer;

    // Runs one Jet SELECT on the connection.
    void Open(std::string_view jetSql, std::shared_ptr<Connection> connection,
              CursorTypeEnum cursorType = adOpenForwardOnly,
              LockTypeEnum lockType = adLockReadOnly);
    void Close(); // ErrObjectClosed when not open
    bool isOpen() const { return m_open; }
    CursorTypeEnum CursorType() const { return m_cursorType; }
    LockTypeEnum LockType() const { return m_lockType; }

    bool bof() const;
    bool eof() const;
    void MoveNext();
    void MovePrevious(); // not on forward-only recordsets
    void MoveFirst();
    void MoveLast();
    long RecordCount() const;      // -1 for forward-only
    long AbsolutePosition() const; // 1-based; -1 at BOF/EOF

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field& Fields(int index);
    // Names compare ignoring case; a column named "KJ.監督員名" because its
    // name repeats is found by that name, and the first such by its own.
    Field& Fields(std::string_view name);
    vb::Variant value(std::string_view name) { return Fields(name).Value(); }

    // A bookmark stays with its row while others are added or deleted.
    long Bookmark() const;
    void setBookmark(long bookmark);

    // True when rows can be written back (one base table with a rowid).
    bool isUpdatable() const { return m_baseTable.size() > 0 && m_lockType != adLockReadOnly; }
    const std::string& baseTable() const { return m_baseTable; }
    void AddNew();
    void Update(); // writes the pending edit or new row; no-op without one
    void CancelUpdate();
    void Delete(); // deletes the current row
    EditModeEnum EditMode() const { return m_editMode; }

    // Client-side rows, for bound consumers (grids): row count, direct
    // access, and a write of one field of one row (moves there, sets the
    // field, saves; raises vb::Error when the data refuses it).
    long rowCount() const { return static_cast<long>(m_rows.size()); }
    const vb::Variant& cell(long row, int column) const;
    void setCell(long row, int column, const vb::Variant& value);
    void moveTo(long row); // 0-based; rowCount() is EOF

    int subscribe(std::function<void(const RecordsetChange&)> listener);
    void unsubscribe(int id);

private:
    friend class Field;
    struct Column;
    struct Row
    {
        std::vector<vb::Variant> values;
        long long rowid = 0;
        long bookmark = 0;
    };

    static void nameColumns(const std::string& sql, sqlite3_stmt* stmt, int offset,
                            std::vector<Column>& columns);
    void checkOpen() const;
    void checkCurrent() const;
    void checkWritable(int column) const;
    void fetchStreaming();
    Row readRow(sqlite3_stmt* stmt, int offset);
    void reread(Row& row);
    void notify(RecordsetChange::Kind kind, long row);
    vb::Variant& currentValue(int column);
    void beginEdit();
    void leaveRow(); // saves a pending edit before moving, as ADO does

    std::shared_ptr<Connection> m_conn;
    std::unique_ptr<Statement> m_stmt; // streaming only
    std::vector<Column> m_columns;
    std::vector<Field> m_fields;
    std::vector<Row> m_rows;
    Row m_edit; // pending edit or new row
    std::vector<bool> m_dirty;
    long m_pos = 0;
    long m_nextBookmark = 1;
    bool m_open = false;
    bool m_streaming = false;
    bool m_streamEof = false;
    bool m_empty = false;
    std::string m_baseTable;
    CursorTypeEnum m_cursorType = adOpenForwardOnly;
    LockTypeEnum m_lockType = adLockReadOnly;
    EditModeEnum m_editMode = adEditNone;
    std::vector<std::pair<int, std::function<void(const RecordsetChange&)>>> m_listeners;
    int m_nextListener = 1;
};

} // namespace ado
