#pragma once

// The sketch a sheet keeps in a column of its HEAD row, as the entry forms
// show and change it through the sketch services: drawn into the form's
// picture box, handed to the sketch editor on a double click (registered
// first, so that the edited file is stored back), replaced by a copy of a
// master sketch picked in the catalogue, and its working file removed when
// the form closes unless the editor still holds it.

#include "core/SheetKey.h"

#include <QLabel>

#include <functional>
#include <string>

namespace family {

// The picture box of a sheet's sketch: a double click opens the editor.
class SketchBox : public QLabel
{
public:
    std::function<void()> onDoubleClick;
    using QLabel::QLabel;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (onDoubleClick)
            onDoubleClick();
    }
};

class SheetSketch
{
public:
    SheetSketch(std::string table, std::string column)
        : m_table(std::move(table)), m_column(std::move(column))
    {}

    // The sheet's sketch number (HEAD.豆図番号): with 管理番号 it names the
    // working file, and it stays when another master is copied in.
    void setMamezuNo(std::string number) { m_mamezuNo = std::move(number); }
    const std::string& mamezuNo() const { return m_mamezuNo; }

    std::string workFileName(const SheetKey& key) const;
    // Draws the stored sketch into the box: 0, or -1 when there is none.
    long draw(QLabel& box, const SheetKey& key) const;
    // Registers the working file and opens the editor on it; nothing when
    // the registration fails (rolled back).
    void edit(QWidget* form, const SheetKey& key) const;
    // The master sketch picked in the catalogue becomes the sheet's sketch
    // and is drawn: 0 (also when nothing was picked), or the status of the
    // copy or the drawing.
    long select(QLabel& box, const SheetKey& key) const;
    // Removes the working file unless it is still being edited: 0 removed
    // or absent.
    long deleteWorkFile(const SheetKey& key) const;

private:
    std::string m_table;
    std::string m_column;
    std::string m_mamezuNo;
};

} // namespace family
