#include "grid/EditTeller.h"

#include "forms/TypingLimit.h"
#include "grid/Spread.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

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
