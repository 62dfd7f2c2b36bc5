#pragma once

// The writer's questions and messages go through this small interface until
// the program's message boxes are available to it; tests install their own
// answers. Texts are UTF-8.

#include <string>

namespace PdfPrompter {

enum class Icon { Exclamation, Question, Information };
enum class Answer { Ok, Yes, No };

class Prompter
{
public:
    virtual ~Prompter() = default;
    // yesNo: the box offers Yes and No; otherwise only OK.
    virtual Answer show(const std::string& text, const std::string& title, Icon icon, bool yesNo) = 0;
};

// Installs the prompter (nullptr: the default, which prints messages to
// standard error and answers every question No, so nothing is replaced unasked).
void setPrompter(Prompter* prompter);
Prompter& prompter();

} // namespace PdfPrompter
