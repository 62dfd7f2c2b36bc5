#pragma once

// Tells whether a message box (MsgBox.h) was shown since it was made: a step
// that must not go on once a check has spoken (a value refused, a write
// failed) asks it.

namespace forms {

class MessageWatch
{
public:
    MessageWatch();
    bool spoke() const;

private:
    unsigned long m_start;
};

} // namespace forms
