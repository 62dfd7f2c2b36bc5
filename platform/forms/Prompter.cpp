#include "forms/Prompter.h"

#include "forms/MsgBox.h"
#include "forms/QtPrompter.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

namespace forms {

namespace {

// Before the application object exists (or in tools without one) nobody can
// answer: the question goes to stderr and takes its default answer.
class ConsolePrompter : public Prompter
{
public:
    int message(const MessageRequest& r) override
    {
        std::fprintf(stderr, "[%s] %s\n", r.title.c_str(), r.text.c_str());
        return defaultButton(r.style);
    }
    std::optional<std::string> input(const InputRequest&) override { return std::nullopt; }
    std::optional<std::string> file(const FileRequest&) override { return std::nullopt; }
    std::optional<std::string> folder(const FolderRequest&) override { return std::nullopt; }
    std::optional<long> color(const ColorRequest&) override { return std::nullopt; }
    std::optional<FontChoice> font(const FontRequest&) override { return std::nullopt; }
};

Prompter* g_installed = nullptr;

} // namespace

Prompter& prompter()
{
    if (g_installed)
        return *g_installed;
    // On a platform without a screen nobody could answer a dialog: the
    // question goes to stderr instead of waiting for ever.
    const QString platform = QGuiApplication::platformName();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        static QtPrompter qt;
        return qt;
    }
    static ConsolePrompter console;
    return console;
}

void setPrompter(Prompter* p)
{
    g_installed = p;
}

PrompterScope::PrompterScope(Prompter& p) : m_previous(g_installed)
{
    g_installed = &p;
}
PrompterScope::~PrompterScope()
{
    g_installed = m_previous;
}

namespace {
// The buttons of each button set in order.
int buttonAt(int set, int index)
{
    static const int buttons[7][3] = {
        {vbOK, vbOK, vbOK},      {vbOK, vbCancel, vbCancel}, {vbAbort, vbRetry, vbIgnore},
        {vbYes, vbNo, vbCancel}, {vbYes, vbNo, vbNo},        {vbRetry, vbCancel, vbCancel},
        {vbCancel, vbTryAgain, vbContinue},
    };
    if (set < 0 || set > 6)
        set = 0;
    return buttons[set][index];
}
} // namespace

int defaultButton(int style)
{
    const int set = style & 7;
    const int index = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    return buttonAt(set, index);
}

int cancelButton(int style)
{
    switch (style & 7) {
    case vbOKOnly:
        return vbOK;
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
    case vbCancelTryContinue:
        return vbCancel;
    case vbYesNo:
        return vbNo;
    default:
        return defaultButton(style);
    }
}

} // namespace forms
