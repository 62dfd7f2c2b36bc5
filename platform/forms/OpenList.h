#pragma once

// The open list of a combo, one rule for every combo of the program (a grid's
// list cell, a data combo, a plain combo of a form or dialog):
// - as it opens, it keeps the entry and the text the combo shows, and
//   highlights the entry whose text the combo shows (typed or set);
// - the entry the keys choose there (the arrows, letters typed) is its choice
//   however it closes but by Escape: Enter, Tab, Shift+Tab, a click elsewhere
//   or another window leave the combo showing it. An entry the pointer only
//   passes over is no choice; a click on an entry picks it;
// - one Escape closes it, and the combo shows what it held as it opened
//   (nothing done in the open list changes the combo before it closes);
// - Tab and Shift+Tab then go on from the combo as from a closed list.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractItemView;
class QComboBox;
class QEvent;
class QWidget;

namespace forms {

class OpenList : public QObject
{
public:
    // The rule for `combo`, given to it once.
    static OpenList& of(QComboBox& combo);

    // Run once the list has closed; `clickedAway` when a press outside the
    // list and its combo closed it (the user has left the combo).
    std::function<void(bool clickedAway)> closed;
    // Highlights `entry` in the open list as the keys' choice.
    void choose(int entry);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit OpenList(QComboBox& combo);
    void opened();
    void hidden();

    QComboBox& m_combo;
    // The list's parts as the combo was given the rule (the combo asked
    // for its list while it goes would make a new one).
    QPointer<QAbstractItemView> m_view;
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_popup;
    bool m_open = false;
    int m_keyedPick = -1;        // the entry the keys chose since it opened, -1 none
    bool m_pointing = false;     // the pointer, not a key, moved last
    bool m_clickedAway = false;  // a press outside the list and its combo closes it
    bool m_escaped = false;      // Escape closes it
};

// The entry of `combo` that keys typed into a list choose: the first that
// begins with what was typed so far and `typed` (full-width and half-width
// letters and digits, capitals and small letters alike), or with `typed`
// alone when none does; -1 for none. `typedSoFar` goes on with it.
int entryTypedFor(const QComboBox& combo, QString& typedSoFar, const QString& typed);

} // namespace forms
