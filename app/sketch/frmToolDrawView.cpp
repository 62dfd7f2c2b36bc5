/*
 * Walks drives and folders and draws the DXF file picked or typed into a preview label. Changes of
 * folder end in setFolder, which refills both lists and then empties the name box through choose.
 * The text of that box is the state the rest works from: drawName reads it for the preview, and
 * confirm hands it back. gfFormShow runs the dialog as a modal picker, whose answer goes out
 * through shell::gstrSelMamezuNo, or leaves it open as a modeless browser.
 */
#include "sketch/frmToolDrawView.h"

#include "core/Mod_Main.h"
#include "forms/ModalRunner.h"
#include "forms/MsgBox.h"
#include "shell/SketchServices.h"
#include "sketch/Mod_Mamezu.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace sketch {

namespace {
const QString ParentEntry = QStringLiteral("..");
} // namespace

frmToolDrawView::frmToolDrawView(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmToolDrawView"));
    setWindowTitle(QStringLiteral("図面参照"));
    resize(760, 480);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(10, 10, 240, 26);
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(10, 42, 240, 180);
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(10, 228, 240, 200);
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setGeometry(260, 10, 490, 26);
    picDraw = new QLabel(this);
    picDraw->setObjectName(QStringLiteral("picDraw"));
    picDraw->setGeometry(260, 42, 490, 386);
    picDraw->setFrameShape(QFrame::Box);
    picDraw->setAlignment(Qt::AlignCenter);
    // Both frames take the same rectangle, and setShowType shows one of them: 0 holds OK and
    // cancel, 1 holds the close button.
    for (int i = 0; i < 2; ++i) {
        fraZuButtom[i] = new QFrame(this);
        fraZuButtom[i]->setObjectName(QStringLiteral("fraZuButtom_%1").arg(i));
        fraZuButtom[i]->setGeometry(520, 436, 230, 36);
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), fraZuButtom[0]);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(0, 2, 110, 30);
    cmdCansel = new QPushButton(QStringLiteral("キャンセル"), fraZuButtom[0]);
    cmdCansel->setObjectName(QStringLiteral("cmdCansel"));
    cmdCansel->setGeometry(118, 2, 110, 30);
    cmdExit = new QPushButton(QStringLiteral("閉じる"), fraZuButtom[1]);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(118, 2, 110, 30);

    // Enter in the name box confirms it as OK does; no button takes Enter
    // for itself, so it is confirmed once.
    for (QPushButton* b : {cmdOK, cmdCansel, cmdExit})
        b->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmToolDrawView::confirm);
    // In browser use the frame of OK is hidden, so Enter does nothing. isVisibleTo asks about the
    // frame relative to the dialog, whether or not the dialog itself is on screen.
    connect(txtFileName, &QLineEdit::returnPressed, this, [this] {
        if (fraZuButtom[0]->isVisibleTo(this))
            confirm();
    });
    connect(cmdCansel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
    // activated comes from the user's choice even when the entry stays the same, so choosing the
    // current drive again goes back to its root.
    connect(Drive1, &QComboBox::activated, this,
            [this](int i) { setDrive(Drive1->itemText(i)); });
    // The parent step is joined as text and resolved by cleanPath in setFolder: "C:/a/b/.."
    // becomes "C:/a".
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        setFolder(item->text() == ParentEntry ? QDir(m_folder).absolutePath() + QStringLiteral("/..")
                                              : QDir(m_folder).filePath(item->text()));
    });
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        choose(QDir(m_folder).filePath(item->text()));
    });
    // textEdited is sent for typing but not for setText, so choose can fill the box without
    // drawing twice.
    connect(txtFileName, &QLineEdit::textEdited, this, [this] { drawTyped(); });
    // Loading comes last because it fills the lists and the name box, which must exist by then.
    Form_Load();
}

void frmToolDrawView::Form_Load()
{
    for (const QFileInfo& d : QDir::drives())
        Drive1->addItem(d.absolutePath());
    const QString data = QString::fromStdString(Mod_Main::gDataPath);
    // Must precede setFolder, which already reaches the DXF reader through choose.
    shell::sketchServices().gsInitDxfKeywords();
    setFolder(data);
}

void frmToolDrawView::setDrive(const QString& drive)
{
    // Refused before m_folder changes, so the lists and preview stay on the folder shown so far.
    if (!QDir(drive).exists() || !QDir(drive).isReadable()) {
        forms::gfMsgWarning("ドライブの指定不良です。", windowTitle().toStdString());
        return;
    }
    setFolder(drive);
}

void frmToolDrawView::setFolder(const QString& path)
{
    // Stored absolute and cleaned because fillFiles compares it as a string with the data folder,
    // normalised in the same way. Both fills read m_folder, so it is set first. An empty path
    // means the working directory.
    m_folder = QDir::cleanPath(QDir(path).absolutePath());
    fillFolders();
    fillFiles();
    // No file is selected in a folder just opened: the name box is cleared.
    choose(m_folder + QStringLiteral("/"));
}

void frmToolDrawView::fillFolders()
{
    Dir1->clear();
    if (!QDir(m_folder).isRoot())
        Dir1->addItem(ParentEntry);
    Dir1->addItems(QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
}

void frmToolDrawView::fillFiles()
{
    File1->clear();
    QDir dir(m_folder);
    dir.setNameFilters({QStringLiteral("*.DXF")});
    // The pattern matches whatever the case of the extension. The data
    // folder's sheet sketches handed out to an editor are the program's own
    // copies, no drawing to choose: they are not listed.
    const bool dataFolder =
        m_folder == QDir::cleanPath(QDir(QString::fromStdString(Mod_Main::gDataPath)).absolutePath());
    // Work-file names are dropped in the data folder alone; a file of such a name elsewhere is
    // listed.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (!dataFolder || !Mod_Mamezu::isWorkFileName(name.toStdString()))
            File1->addItem(name);
}

bool frmToolDrawView::drawName()
{
    const std::string path = txtFileName->text().toStdString();
    picDraw->clear();
    // An empty name never reaches the reader, whose status 0 means drawn. On any other status the
    // label is cleared again, so nothing a failed read put there stays.
    const bool drawn = !path.empty() && shell::sketchServices().gfDrawDxfFile(*picDraw, path) == 0;
    if (!drawn)
        picDraw->clear();
    return drawn;
}

void frmToolDrawView::choose(const QString& path)
{
    // A name the lists give keeps the box only when the reader draws it.
    txtFileName->setText(path);
    if (!drawName())
        txtFileName->clear();
}

void frmToolDrawView::drawTyped()
{
    // A name being typed stays as typed: it is drawn once it names a drawing,
    // and judged when it is confirmed.
    drawName();
}

void frmToolDrawView::confirm()
{
    const QString name = txtFileName->text();
    // The file is read again here, so one deleted since its preview is refused. A blank name
    // passes without drawing and is returned as it stands, so the caller must expect an empty
    // choice. On refusal the dialog stays open and the global keeps its old value.
    if (!name.trimmed().isEmpty() && !drawName()) {
        forms::gfMsgWarning("「" + name.toStdString() + "」は読み込めるDXFファイルではありません。",
                            windowTitle().toStdString());
        txtFileName->setFocus();
        return;
    }
    shell::gstrSelMamezuNo = name.toStdString();
    accept();
}

void frmToolDrawView::setShowType(long showType)
{
    fraZuButtom[0]->setVisible(showType == 1);
    fraZuButtom[1]->setVisible(showType != 1);
}

int frmToolDrawView::gfFormShow(long alngShowType, QWidget* owner)
{
    if (alngShowType == 1) {
        // The picker can live on the stack because runModal returns after it is finished. It takes
        // no parent: owner serves the browser alone.
        frmToolDrawView picker;
        picker.setShowType(1);
        forms::runModal(picker);
        return 0;
    }
    // show returns at once, so the browser lives on the heap and is deleted when it closes, or
    // with its owner if that goes first.
    auto* browser = new frmToolDrawView(owner);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setShowType(0);
    browser->setModal(false);
    browser->show();
    return 0;
}

} // namespace sketch
