#include "grid/EditTeller.h"

#include "forms/TypingLimit.h"
#include "grid/Spread.h"

#include <QTableView>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>

namespace grid {

namespace {

// Follows the grid's cell editor: it is made when the first edit starts
// and may be made again.
class EditTeller : public QObject
{
public:
    EditTeller(Spread& grid, TypedTextTip tip) : QObject(&grid), m_grid(grid), m_tip(std::move(tip))
    {
        connect(&grid, &Spread::evEditMode, this, [this](long, long, int mode, bool) {
            // A list that takes typing is typed into through its line.
            QWidget* w = m_grid.editorWidget();
            auto* combo = qobject_cast<QComboBox*>(w);
            QLineEdit* editor = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(w);
            if (mode != 1 || !editor || editor == m_editor)
                return;
            m_editor = editor;
            // What the editor holds once its length cut what came in.
            connect(editor, &QLineEdit::textEdited, this, [this, editor](const QString&) {
                const long col = m_grid.ActiveCol(), row = m_grid.ActiveRow();
                const QString tip = m_tip(col, row, editor->text());
                if (!tip.isEmpty())
                    forms::tellAfterLength(*editor, m_grid.lengthLimit(col, row), tip);
            });
        });
        // A text picked from the cell's list, or typed and left, says it
        // once more as the cell takes it: the user leaving the cell has it
        // before the next cell.
        connect(&grid, &Spread::evEditMode, this, [this](long col, long row, int mode, bool changed) {
            if (mode != 0 || !changed)
                return;
            if (const QString tip = m_tip(col, row, m_grid.cellText(col, row)); !tip.isEmpty())
                m_grid.tellAtCell(col, row, tip);
        });
        // The mouse resting on a cell whose text prints cut says so,
        // whenever and however the text came.
        grid.view()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::ToolTip)
            return false;
        const auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex at = m_grid.view()->indexAt(help->pos());
        if (!at.isValid())
            return false;
        const long col = at.column() + 1, row = at.row() + 1;
        const QString tip = m_tip(col, row, m_grid.cellText(col, row));
        if (tip.isEmpty())
            return false;
        QToolTip::showText(help->globalPos(), tip, m_grid.view()->viewport(), m_grid.view()->visualRect(at));
        return true;
    }

private:
    Spread& m_grid;
    TypedTextTip m_tip;
    QPointer<QLineEdit> m_editor;
};

} // namespace

void tellWhileTyping(Spread& grid, TypedTextTip tip)
{
    grid.setTypedTextTip(tip);
    new EditTeller(grid, std::move(tip));
}

} // namespace grid
