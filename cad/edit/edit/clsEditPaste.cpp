/*
 * Builds the undo and paste buffers as two separate figure stores this object owns.
 */
#include "edit/clsEditPaste.h"

namespace cadedit {

clsEditPaste::clsEditPaste()
    : m_undo(std::make_unique<cadstore::clsDataBase>()), m_paste(std::make_unique<cadstore::clsDataBase>())
{
}

clsEditPaste::~clsEditPaste() = default;

} // namespace cadedit
