#pragma once

// What every sheet code offers the main window: an entry form, a report
// (ISheetReport.h) and the four record operations of its data module. Each sheet folder
// implements these for its own codes and registers them with the work-type
// registry (Mod_SelectObject.h); nothing else creates them.

#include "shell/ISheetReport.h"

#include <string>

class QWidget;

namespace shell {

// The entry form of a sheet. The main window places form() in its work area,
// calls gfFormShow with the node's key, and unloads the form before it shows
// the next one. Form_Unload is where the form stores what is still pending;
// the object is destroyed right after it.
class ISheetForm
{
public:
    virtual ~ISheetForm() = default;
    virtual QWidget* form() = 0;
    // 0 once the form has read its sheet and may be shown; otherwise the
    // status of the first failing step, after the form's own message.
    virtual long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) = 0;
    // Asked before the form is unloaded: a form that stores its edits on
    // closing does so here, and answers false when that failed (after its
    // own message), so that the edits are not lost with the form.
    virtual bool Form_QueryUnload() { return true; }
    virtual void Form_Unload() {}
};

// The record operations of a sheet's data module. Each runs in one
// transaction and returns 0 or the error number of the first failing
// statement after the rollback. Sheets whose operations take the sketch
// number get it as `mamezuNo`; the others get an empty text.
class ISheetData
{
public:
    virtual ~ISheetData() = default;
    virtual long gfCreateSheet(long sysId, long pageNo, long edaNo,
                               const std::string& mamezuNo) = 0;
    virtual long gfDeleteSheet(long sysId, long pageNo, long edaNo) = 0;
    virtual long gfAddPage(long sysId, long pageNo, long edaNo, const std::string& mamezuNo) = 0;
    virtual long gfDeletePage(long sysId, long pageNo, long edaNo) = 0;
};

} // namespace shell
