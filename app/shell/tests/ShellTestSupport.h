/*
 * Lets tests watch the shell through fake sheets that write each call as a text line into one
 * shared Calls record, so the order of calls can be compared. ScopedSheet registers form and
 * report factories plus one data object under a code. What these produce holds a reference to the
 * same Calls and also takes its return values from there, so a test steers outcomes by setting
 * fields. The Calls object must outlive the registration and the fakes built from it. addJobNode
 * is independent of this and writes straight into the global job list.
 */
#pragma once

// Test sheets registered by the tests themselves: a form, a report and a
// data module that record what the shell asked of them.

#include "shell/Mod_SelectObject.h"
#include "shell/ISheetReport.h"
#include "shell/mod_ReportTree.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

// Works in both directions: the fakes append to log and the counters, while the result fields and
// flags are set by the test before the call they should influence.
struct Calls
{
    std::vector<std::string> log;
    long formResult = 0;
    long reportResult = 0;
    long dataResult = 0;
    int formsAlive = 0;
    int unloads = 0;
    bool storeFails = false; // forms cannot store their edits on closing
    bool previewClosed = false; // the user closed the preview's window
    QSize formSize{300, 200};
};

class FakeForm : public shell::ISheetForm
{
public:
    FakeForm(Calls& calls, std::string name) : m_calls(calls), m_name(std::move(name))
    {
        m_widget = new QWidget;
        m_widget->setObjectName(QString::fromStdString(m_name));
        m_widget->resize(calls.formSize);
        ++m_calls.formsAlive;
    }
    ~FakeForm() override
    {
        // The QPointer turns null if a parent widget has already destroyed the widget, so this
        // delete then does nothing instead of freeing it twice.
        delete m_widget.data();
        --m_calls.formsAlive;
    }
    QWidget* form() override { return m_widget; }
    long gfFormShow(long& sysId, long& pageNo, long& edaNo) override
    {
        m_calls.log.push_back(m_name + ".gfFormShow " + std::to_string(sysId) + " " +
                              std::to_string(pageNo) + " " + std::to_string(edaNo));
        return m_calls.formResult;
    }
    bool Form_QueryUnload() override
    {
        m_calls.log.push_back(m_name + ".QueryUnload");
        return !m_calls.storeFails;
    }
    void Form_Unload() override
    {
        ++m_calls.unloads;
        m_calls.log.push_back(m_name + ".Unload");
    }

private:
    Calls& m_calls;
    std::string m_name;
    QPointer<QWidget> m_widget;
};

class FakeReport : public shell::ISheetReport, public shell::IPreviewState
{
public:
    FakeReport(Calls& calls, std::string name) : m_calls(calls), m_name(std::move(name)) {}
    long gfReportOutput(long mode, long sysId, long pageNo, long edaNo) override
    {
        m_calls.log.push_back(m_name + ".gfReportOutput " + std::to_string(mode) + " " +
                              std::to_string(sysId) + " " + std::to_string(pageNo) + " " +
                              std::to_string(edaNo));
        // Only a preview that returned 0 counts as opened. It also resets previewClosed, so a test
        // that plays the closed window must set that flag after the preview, not before.
        if (mode == shell::omPreview && m_calls.reportResult == 0) {
            m_previewed = true;
            m_calls.previewClosed = false;
        }
        return m_calls.reportResult;
    }
    bool previewOpen() const override { return m_previewed && !m_calls.previewClosed; }

private:
    Calls& m_calls;
    std::string m_name;
    bool m_previewed = false;
};

class FakeData : public shell::ISheetData
{
public:
    FakeData(Calls& calls, std::string name) : m_calls(calls), m_name(std::move(name)) {}
    long gfCreateSheet(long s, long p, long e, const std::string& m) override
    {
        return note("create", s, p, e, m);
    }
    long gfDeleteSheet(long s, long p, long e) override { return note("delete", s, p, e, {}); }
    long gfAddPage(long s, long p, long e, const std::string& m) override
    {
        return note("addPage", s, p, e, m);
    }
    long gfDeletePage(long s, long p, long e) override { return note("deletePage", s, p, e, {}); }

private:
    long note(const char* what, long s, long p, long e, const std::string& m)
    {
        // For s = 5, p = 1, e = 0 and no text, modA010 logs "modA010.delete 5 1 0 []". The
        // brackets stay when the text is empty.
        m_calls.log.push_back(m_name + "." + what + " " + std::to_string(s) + " " +
                              std::to_string(p) + " " + std::to_string(e) + " [" + m + "]");
        return m_calls.dataResult;
    }
    Calls& m_calls;
    std::string m_name;
};

// Registers a test sheet under a code for one scope; `name` tells the
// implementations apart in the log.
class ScopedSheet
{
public:
    ScopedSheet(Calls& calls, std::string code, std::string name = {}) : m_code(std::move(code))
    {
        // Reads m_code because code has already been moved from. Code A010 without a name logs as
        // frmA010, rptA010 and modA010.
        if (name.empty())
            name = m_code;
        Mod_SelectObject::SheetParts parts;
        // The factories run later than this constructor, so they keep their own copy of name, but
        // calls is held by reference.
        parts.newForm = [&calls, name] { return std::make_unique<FakeForm>(calls, "frm" + name); };
        parts.newReport = [&calls, name] {
            return std::make_unique<FakeReport>(calls, "rpt" + name);
        };
        parts.data = std::make_shared<FakeData>(calls, "mod" + name);
        registered = Mod_SelectObject::registerSheet(m_code, std::move(parts));
    }
    ~ScopedSheet() { Mod_SelectObject::unregisterSheet(m_code); }
    bool registered = false;

private:
    std::string m_code;
};

// Appends a job-list node.
inline short addJobNode(const std::string& parent, const std::string& key, const std::string& text,
                        short image = 0, short tag = 1, long sysId = 0, long edaNo = 0,
                        long pageNo = 1)
{
    using namespace mod_ReportTree;
    // Takes a slot in the global list and returns its index. The defaults describe a sheet with
    // tag 1, page 1 and branch 0.
    const short i = gfNewReportNode();
    ReportNode& r = gReportNodes[i];
    clearKeepingLinks(r);
    r.TREE_PARENT = parent;
    r.TREE_KEY = key;
    r.TREE_TEXT = text;
    r.TREE_IMAGE = image;
    r.TREE_TAG = tag;
    r.管理番号 = sysId;
    r.様式枝番号 = edaNo;
    r.ページ番号 = pageNo;
    return i;
}

} // namespace shelltest
