#pragma once

// The report choice of a structure sheet page: up to six named items, or a
// page using rows after the fourth, print in the six-item layout; otherwise
// the twelve-item layout.

namespace modA150Report {

// Creates the layout into the main window's report slot: 0, or -1 after
// the failure message.
long gfSelectReport(long sysId, long pageNo, long edaNo);
// The last used row of the page; 0 none; -1 when the query fails.
long mfGetUsedRowCountA150(long sysId, long pageNo, long itemCount);

} // namespace modA150Report
