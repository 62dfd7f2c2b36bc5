#pragma once

// Told once: the failures of one action of the user.

#include <string>

namespace forms {

// Whether a message's words say that something failed or could not be
// done (a step the user gave up is no failure).
bool reportsFailure(const std::string& text);

// One action of the user (a key, a click, a focus change in a grid): a
// message box with only an OK button that reports a failure in words
// already shown during it is not shown again, so a refused value is told once however many writes
// of the action the refusal stopped. Steps nest; the outermost one counts.
// A message left out still counts as spoken for a MessageWatch.
class UserStep
{
public:
    UserStep();
    ~UserStep();
    UserStep(const UserStep&) = delete;
    UserStep& operator=(const UserStep&) = delete;
};

// The user chose to let a sheet go without what it could not store: while
// the sheet closes, a message box with only an OK button that reports a
// failure (its last writes refused again, a total worked out from values
// already given up) is not shown; the question before said what goes.
// A message left out still counts as spoken for a MessageWatch.
class LossAccepted
{
public:
    LossAccepted();
    ~LossAccepted();
    LossAccepted(const LossAccepted&) = delete;
    LossAccepted& operator=(const LossAccepted&) = delete;
};

} // namespace forms
