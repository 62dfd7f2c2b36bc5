/*
 * Holds the one prompter in use for the whole process; the installed pointer is not owned, so its
 * object must stay alive until another, or nullptr, is set.
 */
#include "PdfPrompter.h"

#include <cstdio>

namespace PdfPrompter {
namespace {

class StderrPrompter : public Prompter
{
public:
    Answer show(const std::string& text, const std::string& title, Icon, bool yesNo) override
    {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return yesNo ? Answer::No : Answer::Ok;
    }
};

StderrPrompter g_default;
Prompter* g_current = nullptr;

} // namespace

void setPrompter(Prompter* p) { g_current = p; }
Prompter& prompter() { return g_current ? *g_current : g_default; }

} // namespace PdfPrompter
