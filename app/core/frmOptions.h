#pragma once

// The options dialog: the eight options on three tab pages. It fills its
// controls from the option variables when it loads and, on OK or Apply,
// saves them and copies them into the variables. Controls carry the names
// of the design, control-array members as "name(index)".

#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QTabBar;

class frmOptions : public QDialog
{
public:
    explicit frmOptions(QWidget* owner = nullptr);

    // Chooses a folder: start folder, title, whether new folders may be
    // made; "" when cancelled. The default asks through the Prompter.
    using FolderPicker = std::function<std::string(const std::string&, const std::string&, bool)>;
    static void setFolderPicker(FolderPicker picker);

protected:
    bool event(QEvent* e) override;

private:
    void selectPage(int index);
    void linkCadClicked();
    void folderClicked(int index);
    void cadCheckClicked();
    bool apply();

    QTabBar* tbsOptions;
    QWidget* picOptions[3];
    QRadioButton* optEnter[3];
    QCheckBox* optHeronDaialog;
    QLineEdit* txtPath[4];
    QPushButton* cmdFolder[4];
    QCheckBox* chkLinkCad;
    QLabel* lblPath5;
    QGroupBox* fraSample2_1;
    QLabel* Label4;
    QPushButton* cmdCADCheck;
    QGroupBox* Frame3;
    QRadioButton* optDXFType[2];
    QLabel* Label1;
    QLabel* Label2;
};
