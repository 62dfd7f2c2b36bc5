#include "forms/MsgBox.h"


#include "forms/Prompter.h"
#include "forms/UserStep.h"
#include "text/Cp932.h"

#include <set>
#include <vector>

namespace forms {

namespace {
std::string& titleStore()
{
    static std::string title = "velkan";
    return title;
}
} // namespace

const std::string& applicationTitle()
{
    return titleStore();
}
void setApplicationTitle(const std::string& title)
{
    titleStore() = title;
}

namespace {
std::function<std::string(const std::string&)>& messageNote()
{
    static std::function<std::string(const std::string&)> note;
    return note;
}

unsigned long& shownCount()
{
    static unsigned long count = 0;
    return count;
}
} // namespace

namespace {
struct StepState
{
    int depth = 0;
    int accepted = 0; // LossAccepted scopes open
    std::set<std::string> told;
    std::set<std::string> causes; // the cause lines told
};

StepState& stepState()
{
    static StepState state;
    return state;
}

// Whether the same failure with only an OK button, or one with the same
// cause under it, was shown in the current step (blanks and line ends
// aside, as centring adds them); remembers them. One refusal of the disk
// stops several writes of an action (a new line, the value itself), each
// with words of its own: the first tells it.
bool toldInStep(const std::string& prompt, const std::string& cause, int style)
{
    StepState& s = stepState();
    if ((style & 0xF) != vbOKOnly || !reportsFailure(prompt))
        return false;
    if (s.accepted > 0)
        return true;
    if (s.depth == 0)
        return false;
    std::string words;
    for (char c : prompt)
        if (c != ' ' && c != '\r' && c != '\n')
            words += c;
    const bool sameWords = !s.told.insert(words).second;
    const bool sameCause = !cause.empty() && !s.causes.insert(cause).second;
    return sameWords || sameCause;
}
} // namespace

bool reportsFailure(const std::string& text)
{
    // The words with which the program's messages say that something could
    // not be done: a failure, a file that cannot be opened, read, written or
    // updated.
    static const char* const words[] = {"失敗", "できません", "出来ません", "開けません",
                                        "読み込めません", "書き込めません"};
    for (const char* w : words)
        if (text.find(w) != std::string::npos)
            return true;
    return false;
}

UserStep::UserStep()
{
    ++stepState().depth;
}

UserStep::~UserStep()
{
    StepState& s = stepState();
    if (--s.depth == 0) {
        s.told.clear();
        s.causes.clear();
    }
}

LossAccepted::LossAccepted()
{
    ++stepState().accepted;
}

LossAccepted::~LossAccepted()
{
    --stepState().accepted;
}

MessageWatch::MessageWatch() : m_start(shownCount()) {}

bool MessageWatch::spoke() const
{
    return shownCount() != m_start;
}

void setMessageNote(std::function<std::string(const std::string& text)> note)
{
    messageNote() = std::move(note);
}

// The program's note for a message (the cause of a failure), "" for none.
std::string noteFor(const std::string& prompt)
{
    const auto& note = messageNote();
    return note ? note(prompt) : std::string();
}

// The text with the note under it.
std::string withNote(const std::string& prompt, const std::string& line)
{
    std::string text = prompt;
    if (!line.empty()) {
        while (text.ends_with("\r\n"))
            text.resize(text.size() - 2);
        text += "\r\n" + line;
    }
    return text;
}

int MsgBox(const std::string& prompt, int style, const std::string& title)
{
    ++shownCount();
    const std::string note = noteFor(prompt);
    if (toldInStep(prompt, note, style))
        return vbOK;
    return prompter().message({withNote(prompt, note), style, title.empty() ? applicationTitle() : title});
}

std::string InputBox(const std::string& prompt, const std::string& title,
                     const std::string& defaultText)
{
    const auto answer =
        prompter().input({prompt, title.empty() ? applicationTitle() : title, defaultText});
    return answer.value_or(std::string{});
}

std::string gfCenterMessage(const std::string& text)
{
    constexpr int maxLines = 16;
    const std::u32string cps = text::toUtf32(text);
    std::vector<std::u32string> lines(1);
    std::size_t lineStart = 0;
    for (std::size_t k = 0; k < cps.size(); ++k) {
        const char32_t c = cps[k];
        if (c == U'\r') {
            if (int(lines.size()) == maxLines)
                return text;
            lines.emplace_back();
            lineStart = k + 1;
        } else if (c == U'\n') {
            // A LF after CR only skips over; a lone LF breaks the line as a
            // CR LF would, so no text before it is lost.
            if (k > 0 && cps[k - 1] == U'\r') {
                lineStart = k + 1;
            } else {
                if (int(lines.size()) == maxLines)
                    return text;
                lines.emplace_back();
                lineStart = k + 1;
            }
        } else {
            lines.back() = cps.substr(lineStart, k + 1 - lineStart);
        }
    }

    std::vector<std::size_t> widths;
    std::size_t widest = 0;
    for (const auto& line : lines) {
        widths.push_back(text::lenB(text::toUtf8(line)));
        widest = std::max(widest, widths.back());
    }

    std::string out;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const std::size_t diff = widest - widths[j];
        // Half the difference, halves to the even number.
        std::size_t pad = diff / 2;
        if (diff % 2 == 1 && pad % 2 == 1)
            ++pad;
        out.append(pad, ' ');
        out += text::toUtf8(lines[j]);
        out += "\r\n";
    }
    return out;
}

namespace {
int show(const std::string& text, const std::string& title, int style)
{
    ++shownCount();
    const std::string note = noteFor(text);
    if (toldInStep(text, note, style))
        return vbOK;
    return prompter().message({gfCenterMessage(withNote(text, note)), style, title});
}
} // namespace

int gfMsgError(const std::string& t, const std::string& title)
{
    return show(t, title, vbCritical);
}
int gfMsgQuestion(const std::string& t, const std::string& title)
{
    return show(t, title, vbQuestion);
}
int gfMsgYesNo(const std::string& t, const std::string& title)
{
    return show(t, title, vbYesNo | vbQuestion);
}
int gfMsgYesNoCancel(const std::string& t, const std::string& title)
{
    return show(t, title, vbYesNoCancel | vbQuestion);
}
int gfMsgWarning(const std::string& t, const std::string& title)
{
    return show(t, title, vbExclamation);
}
int gfMsgInfo(const std::string& t, const std::string& title)
{
    return show(t, title, vbInformation);
}

} // namespace forms
