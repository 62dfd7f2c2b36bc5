#pragma once

// Step 1 of the new-job sequence: the user chooses a project and job of the
// photo database or types new names. A pair that the data file already
// holds is refused; after a confirmation the choice goes into the new-job
// values and the step counter moves on. The dialog holds the photo-database
// connection while it is loaded.
//
// frmFileNewPicture is shown when the photo product is linked,
// frmFileNewOneself when the stand-in photo database is used.

#include <QDialog>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmFileNew : public QDialog
{
public:
    ~frmFileNew() override;

    QLabel* lblJigyou;
    QListWidget* lstJigyou;
    QLabel* lblKouji;
    QListWidget* lstKouji;
    QLabel* Label1;
    QLineEdit* txtJigyou;
    QLabel* Label2;
    QLineEdit* txtKouji;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void lstJigyou_Click();
    void lstKouji_Click();
    void txtJigyou_Change();
    void txtKouji_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    void done(int result) override;
    void reject() override; // the close box and Escape: the sequence ends

protected:
    frmFileNew(bool picture, QWidget* owner);
    // The form's own text when the photo database cannot be opened.
    virtual std::string connectionMessage(const std::string& reason) const = 0;
    void load();

private:
    void fillProjects();
    long photoProjectNumber(const std::string& name) const;
    long photoJobNumber(long picEnt, const std::string& name) const;
    void unload();

    bool m_connected = false;
    std::shared_ptr<void> m_connection; // the photo connection this dialog opened
    bool m_unloaded = false;
    long m_picEntRecNo = -1;
    std::string m_entName;
    long m_picConRecNo = -1;
    std::string m_conName;
    bool m_filling = false;
};

class frmFileNewOneself : public frmFileNew
{
public:
    explicit frmFileNewOneself(QWidget* owner = nullptr);
    QLabel* Label3;
    QLabel* Label7;

protected:
    std::string connectionMessage(const std::string& reason) const override;
};

class frmFileNewPicture : public frmFileNew
{
public:
    explicit frmFileNewPicture(QWidget* owner = nullptr);
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;

protected:
    std::string connectionMessage(const std::string& reason) const override;
};
