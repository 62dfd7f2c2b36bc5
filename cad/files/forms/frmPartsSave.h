#pragma once

// The parts save window: the figures marked in the drawing, previewed on a
// private engine, are stored as a parts file under a typed name in a chosen
// folder. An existing part of the name is replaced only once the new file
// is written.

#include <QDialog>

#include <memory>
#include <string>

class QLineEdit;

namespace cadcontrol {
class clsCadMain;
}

namespace cadfilesforms {

class PreviewBox;

class frmPartsSave : public QDialog
{
    Q_OBJECT
public:
    frmPartsSave();
    ~frmPartsSave() override;
    // Shows the window modally; 0 once it has closed.
    long gfShowForm(cadcontrol::clsCadMain& root, const std::string& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdFolderSelect();
    void cmdOK();
    void unload();

    cadcontrol::clsCadMain* m_root = nullptr;
    std::unique_ptr<cadcontrol::clsCadMain> m_own;
    QLineEdit* m_txtFolder;
    QLineEdit* m_txtName;
    PreviewBox* m_picView;
};

} // namespace cadfilesforms
