#pragma once

// The project list and the job list of the chosen project, with the
// lookups of their numbers: what the open-job and delete-job dialogs share.

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class JobListDialog : public QDialog
{
public:
    explicit JobListDialog(QWidget* owner = nullptr);

    QLabel* lblJigyou;
    QListWidget* lstJigyou;
    QLabel* lblKouji;
    QListWidget* lstKouji;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The dialog's choice: numbers -1 and names empty when none.
    long selectedEntRecNo() const { return m_entRecNo; }
    long selectedConRecNo() const { return m_conRecNo; }

protected:
    // Fills the project list (at load).
    void loadProjects();
    void lstJigyou_Click();
    void lstKouji_Click();
    virtual void cmdOK_Click() = 0;

    long m_entRecNo = -1;
    std::string m_entName;
    // The projects read for the list, in its order: name and number.
    std::vector<std::pair<std::string, long>> m_projects;
    long m_conRecNo = -1;
    std::string m_conName;
};
