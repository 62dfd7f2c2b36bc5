/*
 * Each dialog method first records its question, then takes the front answer from the queue for
 * its kind, so a test can check afterwards what was asked. File and folder questions share one
 * path queue, so their answers must be scripted in the order the two are asked. No dialog is
 * shown, and a request's own show function is not run.
 */
#include "forms/ScriptedPrompter.h"

namespace forms {

// An empty queue gives the fallback and counts as unanswered; a scripted nullopt also cancels a
// dialog but is not counted.
template <class T> T ScriptedPrompter::take(std::deque<T>& q, T fallback)
{
    if (q.empty()) {
        ++m_unanswered;
        return fallback;
    }
    T v = std::move(q.front());
    q.pop_front();
    return v;
}

std::vector<ScriptedPrompter::Question> ScriptedPrompter::questions(Kind kind) const
{
    std::vector<Question> out;
    for (const auto& q : m_questions)
        if (q.kind == kind)
            out.push_back(q);
    return out;
}

std::size_t ScriptedPrompter::pending() const
{
    return m_buttons.size() + m_texts.size() + m_paths.size() + m_colors.size() + m_fonts.size() + m_menus.size();
}

// A pointer got from last() dangles after this.
void ScriptedPrompter::clear()
{
    m_questions.clear();
    m_buttons.clear();
    m_texts.clear();
    m_paths.clear();
    m_colors.clear();
    m_fonts.clear();
    m_menus.clear();
    m_unanswered = 0;
}

int ScriptedPrompter::message(const MessageRequest& r)
{
    m_questions.push_back({Kind::Message, r.title, r.text, r.style, {}, 0});
    return take(m_buttons, defaultButton(r.style));
}

std::optional<std::string> ScriptedPrompter::input(const InputRequest& r)
{
    m_questions.push_back({Kind::Input, r.title, r.prompt, 0, r.defaultText, 0});
    return take(m_texts, std::optional<std::string>{});
}

std::optional<std::string> ScriptedPrompter::file(const FileRequest& r)
{
    // The style field holds the mode here: 0 for Open, 1 for Save.
    m_questions.push_back({Kind::File, r.title, r.fileName, r.mode, r.filter, r.flags});
    return take(m_paths, std::optional<std::string>{});
}

std::optional<std::string> ScriptedPrompter::folder(const FolderRequest& r)
{
    m_questions.push_back({Kind::Folder, r.title, {}, r.allowCreate ? 1 : 0, r.startFolder, 0});
    return take(m_paths, std::optional<std::string>{});
}

std::optional<long> ScriptedPrompter::color(const ColorRequest& r)
{
    // The starting colour is kept in the flags field.
    m_questions.push_back({Kind::Color, r.title, {}, 0, {}, r.color});
    return take(m_colors, std::optional<long>{});
}

std::optional<FontChoice> ScriptedPrompter::font(const FontRequest& r)
{
    m_questions.push_back({Kind::Font, r.title, r.font.name, 0, {}, 0});
    return take(m_fonts, std::optional<FontChoice>{});
}

std::optional<std::string> ScriptedPrompter::popupMenu(const MenuRequest& r)
{
    std::string items;
    // The separator is added only once items holds text, so "Cut" and "Copy" give "Cut|Copy".
    for (const std::string& item : r.items)
        items += (items.empty() ? "" : "|") + item;
    m_questions.push_back({Kind::Menu, r.title, {}, 0, items, 0});
    return take(m_menus, std::optional<std::string>{});
}

} // namespace forms
