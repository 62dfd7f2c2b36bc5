#pragma once

// A Prompter for tests: answers questions from queues filled beforehand and
// records every question asked, with its kind, title, text and style.
// A question with no scripted answer takes the default answer (the default
// button, or a cancelled dialog) and is counted in unanswered().

#include "forms/Prompter.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace forms {

class ScriptedPrompter : public Prompter
{
public:
    enum class Kind { Message, Input, File, Folder, Color, Font, Menu };

    struct Question
    {
        Kind kind = Kind::Message;
        std::string title;
        std::string text;   // message text, input prompt
        int style = 0;      // message style
        std::string detail; // input default, file filter, folder start, menu items joined by "|"
        long flags = 0;     // file dialog flags
    };

    // Answers, used in order of the questions of that kind.
    void answer(int button) { m_buttons.push_back(button); }
    void answerInput(std::optional<std::string> text) { m_texts.push_back(std::move(text)); }
    void answerPath(std::optional<std::string> path) { m_paths.push_back(std::move(path)); }
    void answerColor(std::optional<long> color) { m_colors.push_back(color); }
    void answerFont(std::optional<FontChoice> font) { m_fonts.push_back(std::move(font)); }
    // The caption of the item to choose; nothing dismisses the menu.
    void answerMenu(std::optional<std::string> item) { m_menus.push_back(std::move(item)); }

    const std::vector<Question>& questions() const { return m_questions; }
    // The questions of one kind, in order.
    std::vector<Question> questions(Kind kind) const;
    const Question* last() const { return m_questions.empty() ? nullptr : &m_questions.back(); }
    int unanswered() const { return m_unanswered; }
    // Answers scripted but never asked for.
    std::size_t pending() const;
    void clear();

    int message(const MessageRequest& request) override;
    std::optional<std::string> input(const InputRequest& request) override;
    std::optional<std::string> file(const FileRequest& request) override;
    std::optional<std::string> folder(const FolderRequest& request) override;
    std::optional<long> color(const ColorRequest& request) override;
    std::optional<FontChoice> font(const FontRequest& request) override;
    std::optional<std::string> popupMenu(const MenuRequest& request) override;

private:
    template <class T> T take(std::deque<T>& q, T fallback);

    std::vector<Question> m_questions;
    std::deque<int> m_buttons;
    std::deque<std::optional<std::string>> m_texts;
    std::deque<std::optional<std::string>> m_paths;
    std::deque<std::optional<long>> m_colors;
    std::deque<std::optional<FontChoice>> m_fonts;
    std::deque<std::optional<std::string>> m_menus;
    int m_unanswered = 0;
};

} // namespace forms
