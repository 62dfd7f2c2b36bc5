#pragma once

// The tool bar of a report's viewer window: tools addressed by index, each
// with a numeric identifier, an enabled and a visible flag. The report owns
// it so that its code can set tools up before the window exists.

#include <QObject>
#include <QString>

#include <vector>

namespace report {

class Toolbar;

class Tool
{
public:
    Tool(Toolbar* owner, QString caption, long id) : m_owner(owner), m_caption(std::move(caption)), m_id(id) {}

    long ID() const { return m_id; }
    void setID(long id);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    const QString& Caption() const { return m_caption; }

private:
    Toolbar* m_owner;
    QString m_caption;
    long m_id;
    bool m_enabled = true;
    bool m_visible = true;
};

class Toolbar : public QObject
{
    Q_OBJECT
public:
    // What the engine's own tools do; a tool keeps its action only while it
    // keeps the identifier the engine gave it.
    enum Action : long {
        Contents = 5000, PrintWithDialog, Print, ZoomOut, ZoomIn, FirstPage, PreviousPage, NextPage, LastPage
    };

    Toolbar();
    int Count() const { return int(m_tools.size()); }
    // Throws vb::Error 9 (subscript out of range) for an index outside the bar.
    Tool& Tools(int index);
    const Tool& Tools(int index) const;

signals:
    void changed();

private:
    friend class Tool;
    std::vector<Tool> m_tools;
};

} // namespace report
