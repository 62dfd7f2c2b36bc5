#pragma once

// The project and job lists of the job backup and restore dialogs: names
// shown, numbers kept with each entry, so that names that repeat still
// choose the row the user clicked.

#include "exchange/mod_SelectBackUp.h"

#include <QObject>

#include <memory>

class QGroupBox;
class QPushButton;
class QWidget;

namespace forms {
class ListBox;
}

namespace exchange {

class JobLists : public QObject
{
    Q_OBJECT
public:
    // Makes the frame fraEntRecSelect with lstJigyou and lstKouji; a job
    // click enables `ok`, a project click that lists jobs disables it.
    JobLists(QWidget* parent, QPushButton* ok);

    QGroupBox* frame;
    forms::ListBox* lstJigyou;
    forms::ListBox* lstKouji;

    // Fills the project list from the file of `con`; false when it cannot.
    // The lists keep the connection open for as long as they read it: until
    // the next load or their end.
    bool load(std::shared_ptr<ado::Connection> con);
    void clear();
    // The chosen project and job with their numbers in that file.
    mod_SelectBackUp::JobSelection selection() const;

private:
    void lstJigyou_Click();
    std::shared_ptr<ado::Connection> m_con;
    QPushButton* m_ok;
};

} // namespace exchange
