/*
 * One try block turns whatever the work throws into a message box: a vb::Error with its number, a
 * standard exception with its text, anything else with a fixed message.
 */
#include "forms/EditGuard.h"

#include "forms/MsgBox.h"
#include "vb/Error.h"

#include <exception>
#include <string>

namespace cadeditforms {

void gsGuardHandler(const std::function<void()>& work)
{
    try {
        work();
    } catch (const vb::Error& e) {
        forms::MsgBox(e.description() + "(Error " + std::to_string(e.number()) + ")", 16, "QXCADエラー処理");
    } catch (const std::exception& e) {
        forms::MsgBox(e.what(), 16, "QXCADエラー処理");
    } catch (...) {
        forms::MsgBox("不明なエラー", 16, "QXCADエラー処理");
    }
}

} // namespace cadeditforms
