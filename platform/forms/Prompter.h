#pragma once

// Every modal question the program asks (message boxes, the input box, the
// file, folder, colour and font dialogs) passes through one replaceable
// Prompter. The program installs the Qt one; tests install a ScriptedPrompter
// that answers from a script and records what was asked.
//
// Texts are UTF-8. Results follow VB: message boxes return the button code,
// dialogs return nothing when the user cancels.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

// A message box as MsgBox describes it: text, VB style code, title.
struct MessageRequest
{
    std::string text;
    int style = 0;
    std::string title;
};

struct InputRequest
{
    std::string prompt;
    std::string title;
    std::string defaultText;
    // How a box of the caller's own (placed over what it asks about) is
    // shown where a screen can answer; the standard input box without one.
    std::function<std::optional<std::string>()> show = {};
};

// The open and save dialogs. `filter` is in the common dialog's own form,
// "description|pattern|description|pattern" with patterns joined by ";".
struct FileRequest
{
    enum Mode { Open, Save };
    Mode mode = Open;
    std::string title;
    std::string filter;
    int filterIndex = 1;
    std::string initDir;
    std::string fileName;
    long flags = 0; // the common dialog's flag bits (OpenFileFlags)
};

struct FolderRequest
{
    std::string title;
    std::string startFolder;
    bool allowCreate = false;
};

// A colour as VB holds it: &H00BBGGRR.
struct ColorRequest
{
    std::string title;
    long color = 0;
};

struct FontChoice
{
    std::string name;
    double size = 9.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    long color = 0;
};

struct FontRequest
{
    std::string title;
    FontChoice font;
};

// A pop-up menu: the captions of the items that can be chosen (those of its
// sub-menus included), and how the real menu is shown where a screen can
// answer. The answer is the caption of the chosen item, nothing when the menu
// was dismissed.
struct MenuRequest
{
    std::string title;
    std::vector<std::string> items;
    std::function<std::optional<std::string>()> show;
};

class Prompter
{
public:
    virtual ~Prompter() = default;
    // Returns the VB button code (MsgResult) of the button that closed the box.
    virtual int message(const MessageRequest& request) = 0;
    virtual std::optional<std::string> input(const InputRequest& request) = 0;
    virtual std::optional<std::string> file(const FileRequest& request) = 0;
    virtual std::optional<std::string> folder(const FolderRequest& request) = 0;
    virtual std::optional<long> color(const ColorRequest& request) = 0;
    virtual std::optional<FontChoice> font(const FontRequest& request) = 0;
    // Where nobody can answer, a pop-up menu is dismissed.
    virtual std::optional<std::string> popupMenu(const MenuRequest&) { return std::nullopt; }
};

// The prompter in force: the one set last, else the Qt prompter when a
// QApplication on a real screen exists, else a console prompter that prints
// the question to stderr and takes the default answer (before any window
// exists, or on the offscreen platform where nobody could answer).
Prompter& prompter();
// Installs `p` (not owned); nullptr goes back to the default.
void setPrompter(Prompter* p);

// Installs a prompter for one scope and puts the previous one back.
class PrompterScope
{
public:
    explicit PrompterScope(Prompter& p);
    ~PrompterScope();
    PrompterScope(const PrompterScope&) = delete;
    PrompterScope& operator=(const PrompterScope&) = delete;

private:
    Prompter* m_previous;
};

// The button a message box of this style takes on Enter: its first button
// unless vbDefaultButton2/3 says otherwise.
int defaultButton(int style);
// The button the close box or Escape gives: Cancel when the box has one, OK
// for an OK-only box, No for a Yes/No box (Escape never answers Yes), the
// default button of an Abort/Retry/Ignore box.
int cancelButton(int style);

} // namespace forms
