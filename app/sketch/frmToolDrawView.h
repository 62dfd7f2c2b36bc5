#pragma once

// The DXF file browser "図面参照": a folder's DXF files listed, the one
// chosen drawn in a preview box. As a picker (show type 1) it returns the
// full path of a file that could be drawn through shell::gstrSelMamezuNo;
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
    void txtFileName_Change();
    void setShowType(long showType);

    QString m_folder;
    bool m_drawing = false;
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
