/*
 * Builds the bar's nine tools and hands them out by checked index; each setter stores its value in
 * the tool, then emits the owning bar's changed().
 */
#include "report/Toolbar.h"

#include "vb/Error.h"

namespace report {

void Tool::setID(long id)
{
    m_id = id;
    // Emitted after the store, so a directly connected slot reads the new value; setting an equal
    // value emits too.
    emit m_owner->changed();
}

void Tool::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit m_owner->changed();
}

void Tool::setVisible(bool visible)
{
    m_visible = visible;
    emit m_owner->changed();
}

Toolbar::Toolbar()
{
    // Index 2 is the print button; the two before it are the contents and
    // the print-with-dialog tools, which sheets hide.
    m_tools = {
        Tool(this, QStringLiteral("目次"), Contents),
        Tool(this, QStringLiteral("印刷..."), PrintWithDialog),
        Tool(this, QStringLiteral("印刷"), Print),
        Tool(this, QStringLiteral("縮小"), ZoomOut),
        Tool(this, QStringLiteral("拡大"), ZoomIn),
        Tool(this, QStringLiteral("先頭ページ"), FirstPage),
        Tool(this, QStringLiteral("前ページ"), PreviousPage),
        Tool(this, QStringLiteral("次ページ"), NextPage),
        Tool(this, QStringLiteral("最終ページ"), LastPage),
    };
}

Tool& Toolbar::Tools(int index)
{
    // Tested while signed, before the size_t cast: with nine tools 0 to 8 pass, -1 and 9 throw.
    if (index < 0 || index >= Count())
        throw vb::Error(vb::ErrSubscript, "Toolbar", "Subscript out of range");
    return m_tools[size_t(index)];
}

const Tool& Toolbar::Tools(int index) const
{
    // Shares the bounds check; the non-const overload modifies nothing.
    return const_cast<Toolbar*>(this)->Tools(index);
}

} // namespace report
