#pragma once

// VB's MsgBox and InputBox, and the six message functions of the program,
// which centre the lines of their text before showing it. All go through the
// Prompter (Prompter.h). Texts are UTF-8; lines break at CR LF.

#include <functional>
#include <string>

namespace forms {

// MsgBox style codes: buttons + icon + default button.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCancelTryContinue = 6,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// MsgBox results.
enum MsgResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
    vbTryAgain = 10,
    vbContinue = 11,
};

// Tells whether a message box was shown since it was made: a step that must
// not go on once a check has spoken (a value refused, a write failed) asks it.
class MessageWatch
{
public:
    MessageWatch();
    bool spoke() const;

private:
    unsigned long m_start;
};

// The title used when a caller gives none, and by messages shown "under the
// application's title".
const std::string& applicationTitle();
void setApplicationTitle(const std::string& title);

// A line the program adds under the text of a message box: `note` is asked
// with each text and answers the line, or "" for none. The program uses it
// to say why a reported failure happened.
void setMessageNote(std::function<std::string(const std::string& text)> note);

// VB's MsgBox: an empty title shows the application's title.
int MsgBox(const std::string& prompt, int style = vbOKOnly, const std::string& title = {});

// VB's InputBox: the typed text, or "" when the user cancels.
std::string InputBox(const std::string& prompt, const std::string& title = {},
                     const std::string& defaultText = {});

// Centres the lines of a text on each other by padding with ASCII spaces,
// widths measured in CP932 bytes; every line ends with CR LF. A text with 16
// or more CRs comes back unchanged.
std::string gfCenterMessage(const std::string& text);

// The six message functions: centred text, fixed style, caller's title.
int gfMsgError(const std::string& text, const std::string& title);       // 16
int gfMsgQuestion(const std::string& text, const std::string& title);    // 32
int gfMsgYesNo(const std::string& text, const std::string& title);       // 36
int gfMsgYesNoCancel(const std::string& text, const std::string& title); // 35
int gfMsgWarning(const std::string& text, const std::string& title);     // 48
int gfMsgInfo(const std::string& text, const std::string& title);        // 64

} // namespace forms
