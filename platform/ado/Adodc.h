#pragma once

// The data control: the bound source of grids, combo boxes and text boxes.
//
// Usage (what gfOpenAdodc does):
//     ado::Adodc dc;
//     dc.ConnectionString = gAdoCon->ConnectionString();
//     dc.RecordSource = "SELECT * FROM T_HEAD WHERE 管理番号 = 12";
//     dc.Refresh();                       // raises vb::Error on failure
//     auto rs = dc.Recordset();           // client-side static rows
//     rs->Fields("測定者").setValue("山田"); rs->Update();
//
// The control shares the program's open connection to the same file (so it
// sees and joins that connection's transactions); without one it opens its
// own. Its recordset keeps every row on the client with the rowid of the
// base table, so Update and AddNew write back to the right row even when
// the result was empty. Bound consumers subscribe() to hear of a refresh
// (Reset), of moves and of rows changed, added or deleted.

#include "ado/Connection.h"
#include "ado/Recordset.h"

#include <functional>
#include <memory>
#include <string>

namespace ado {

class Adodc
{
public:
    Adodc();
    ~Adodc();
    Adodc(const Adodc&) = delete;
    Adodc& operator=(const Adodc&) = delete;

    std::string ConnectionString;
    std::string RecordSource;
    CursorLocationEnum CursorLocation = adUseClient;
    CommandTypeEnum CommandType = adCmdText;
    CursorTypeEnum CursorType = adOpenStatic;
    LockTypeEnum LockType = adLockOptimistic;

    // Runs the record source afresh; the old recordset is closed first.
    void Refresh();
    // The current recordset; null before the first successful Refresh.
    std::shared_ptr<ado::Recordset> Recordset() const { return m_rs; }
    std::shared_ptr<Connection> connection() const { return m_conn; }

    // Listeners stay subscribed across refreshes.
    int subscribe(std::function<void(const RecordsetChange&)> listener);
    void unsubscribe(int id);

private:
    std::shared_ptr<Connection> m_conn;
    std::shared_ptr<ado::Recordset> m_rs;
    int m_rsListener = 0;
    std::vector<std::pair<int, std::function<void(const RecordsetChange&)>>> m_listeners;
    int m_nextListener = 1;
};

// ADO's Command, for callers that set up a statement before running it.
class Command
{
public:
    std::shared_ptr<Connection> ActiveConnection;
    std::string CommandText;
    CommandTypeEnum CommandType = adCmdText;
    // Runs CommandText; returns the number of rows changed.
    long Execute();
};

} // namespace ado
