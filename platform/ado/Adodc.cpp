/*
 * Swaps in a freshly opened recordset on each Refresh and relays its changes through the control's
 * own listener list, so consumers subscribe once.
 */
#include "ado/Adodc.h"

#include "ado/Errors.h"

namespace ado {

Adodc::Adodc() = default;

Adodc::~Adodc()
{
    if (m_rs)
        m_rs->unsubscribe(m_rsListener);
}

void Adodc::Refresh()
{
    if (RecordSource.empty())
        raise(ErrProviderFailure, "No record source.");
    if (!m_conn || !m_conn->isOpen() || m_conn->ConnectionString() != ConnectionString) {
        m_conn = Connection::findOpen(ConnectionString);
        if (!m_conn) {
            auto own = std::make_shared<Connection>();
            own->Open(ConnectionString);
            m_conn = own;
        }
    }
    // The new recordset is opened before the old one is touched: if Open raises, the former rows
    // and their subscription stay in place.
    auto rs = std::make_shared<ado::Recordset>();
    rs->CursorLocation = CursorLocation;
    rs->Open(RecordSource, m_conn, CursorType, LockType);
    if (m_rs) {
        m_rs->unsubscribe(m_rsListener);
        if (m_rs->isOpen())
            m_rs->Close();
    }
    m_rs = rs;
    m_rsListener = m_rs->subscribe([this](const RecordsetChange& c) {
        // Walks a copy, since a listener may subscribe or unsubscribe during the call and so
        // change m_listeners.
        auto listeners = m_listeners;
        for (auto& l : listeners)
            l.second(c);
    });
    // Sent after m_rs is replaced, so a listener that calls Recordset() gets the new rows.
    auto listeners = m_listeners;
    for (auto& l : listeners)
        l.second(RecordsetChange{RecordsetChange::Reset, -1});
}

int Adodc::subscribe(std::function<void(const RecordsetChange&)> listener)
{
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void Adodc::unsubscribe(int id)
{
    std::erase_if(m_listeners, [&](const auto& l) { return l.first == id; });
}

long Command::Execute()
{
    if (!ActiveConnection)
        raise(ErrObjectClosed, "The command has no connection.");
    return ActiveConnection->Execute(CommandText);
}

} // namespace ado
