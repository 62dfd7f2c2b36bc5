#pragma once

// The DXF file browser "図面参照": a folder's DXF files listed, the one
// chosen drawn in a preview box. As a picker (show type 1) it returns the
// full path of a file that could be drawn through shell::gstrSelMamezuNo (a
// typed name that names no drawing is told when confirmed, not taken);
// as a browser (show type 0) it stays open beside its owner. It reads
// files only.

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace sketch {

class frmToolDrawView : public QDialog
{
    Q_OBJECT
public:
    explicit frmToolDrawView(QWidget* owner = nullptr);

    // Type 1: modal picker with OK and キャンセル; OK stores the file-name
    // box in shell::gstrSelMamezuNo. Type 0: modeless browser with 閉じる,
    // owned by `owner`. Always 0.
    static int gfFormShow(long alngShowType, QWidget* owner = nullptr);

    // The folder shown; every load starts in the data folder.
    QString folder() const { return m_folder; }
    void setFolder(const QString& path);
    void setDrive(const QString& drive);

private:
    void Form_Load();
    void fillFolders();
    void fillFiles();
    // Draws the file the name box names; whether it was drawn.
    bool drawName();
    // The lists' choice: the box is emptied unless the file is drawn.
    void choose(const QString& path);
    void drawTyped();
    // OK or Enter: the name box's text returned, unless it names no drawing.
    void confirm();
    void setShowType(long showType);

    QString m_folder;
    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLineEdit* txtFileName = nullptr;
    QLabel* picDraw = nullptr;
    QFrame* fraZuButtom[2] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCansel = nullptr;
    QPushButton* cmdExit = nullptr;
};

} // namespace sketch
