#pragma once

// The small windows of the shell: the three-answer overwrite question of
// the job import, the about box and the report-deletion window.

#include <QDialog>
#include <string>

class QLabel;

namespace mod_Messege {

// The answer of the last overwrite question: 8 all, 6 this one, 7 none.
// Only the buttons set it; the caller reads it and sets it back to 0.
inline int gMessegeAnswer = 0;

// Cuts a text longer than 24 characters into lines of at most 24, each
// ended by CR LF, never before a mark that may not start a line, and asks
// the question.
void gsShowMessege(const std::string& text, const std::string& title);
// The line cutting alone.
std::string cutLines(const std::string& text);

} // namespace mod_Messege

class frmMessege : public QDialog
{
    Q_OBJECT
public:
    frmMessege();
    // Shows the question modally; always 0.
    static long gfFormShow(const std::string& astrMsg, const std::string& astrTitle);
    QLabel* picMsg() const { return m_picMsg; }

private:
    QLabel* m_picMsg;
};

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    frmAbout();
    static void show();
    // "ﾊﾞｰｼﾞｮﾝ 6.2.0.8" for version 6.2 revision 8.
    static std::string versionText(int major, int minor, int revision);
    // Starts the system-information program; its message when there is none.
    void StartSysInfo();
};

class frmDeleteReport : public QDialog
{
    Q_OBJECT
public:
    frmDeleteReport();
};
