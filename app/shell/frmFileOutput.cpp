#include "shell/frmFileOutput.h"

#include "forms/MsgBox.h"
#include "shell/Mod_Reports.h"
#include "shell/ModalRunner.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace shell {

DirList::DirList(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName("DirListItems");
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        setPath(item->data(Qt::UserRole).toString().toStdString());
    });
    connect(m_list, &QListWidget::itemClicked, this, [this] { emit Change(); });
}

bool DirList::setPath(const std::string& path)
{
    QDir dir(QString::fromStdString(path));
    if (!dir.exists() || !dir.isReadable())
        return false;
    m_path = QDir::cleanPath(dir.absolutePath()).toStdString();
    Refresh();
    emit Change();
    return true;
}

void DirList::Refresh()
{
    m_list->clear();
    QDir dir(QString::fromStdString(m_path));
    auto add = [this](const QString& text, const QString& path) {
        auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), text, m_list);
        item->setData(Qt::UserRole, path);
    };
    add(QString::fromStdString(m_path), QString::fromStdString(m_path));
    QDir up = dir;
    if (up.cdUp())
        add(QStringLiteral(".."), up.absolutePath());
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        add(name, dir.absoluteFilePath(name));
}

namespace {

// The name of the kind of sheet the job node `key` is (its MT様式 title);
// "" for a node the job does not list or the checklist.
std::string sheetKindName(const std::string& key)
{
    const short n = mod_ReportTree::gfFindReportNode(key);
    if (n < 1 || mod_ReportTree::gReportNodes[n].様式番号 <= 0)
        return {};
    short kubun = 0;
    std::string name;
    mod_ReportTree::mfReadSheetType(mod_ReportTree::gReportNodes[n].様式番号, kubun, name);
    return QString::fromStdString(name).trimmed().toStdString();
}

} // namespace

std::string pdfBaseName(const TreeNode& node)
{
    std::string base = node.Text();
    const TreeNode* parent = node.Parent();
    if (parent && parent->Key() != "ROOT") {
        base = parent->Text() + "_" + base;
    } else if (const std::string kind = sheetKindName(node.Key());
               !kind.empty() && base.find(kind) == std::string::npos) {
        // A sheet under the root whose text no longer names its kind (the
        // subcontractor's documents take the company's name) is named after
        // its kind as a sheet in a folder is after the folder: the files of
        // one company's documents tell which is which.
        base = kind + "_" + base;
    }
    // Room for "(999).PDF" and the backup name within 255 bytes.
    return safeFileName(base, 230);
}

std::string safeFileName(const std::string& text, int maxBytes)
{
    // Names are typed by the user; a separator would lead out of the
    // chosen folder and the other characters are refused on common disks.
    QString name = QString::fromStdString(text);
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_") + name;
    // Cut by whole characters: half of a surrogate pair would become a
    // replacement character in the name.
    while (name.toUtf8().size() > maxBytes)
        name.chop(name.size() > 1 && name.back().isLowSurrogate() &&
                          name.at(name.size() - 2).isHighSurrogate()
                      ? 2
                      : 1);
    return name.toStdString();
}

std::string pdfOutputDone(std::size_t files, const std::string& folder)
{
    return std::to_string(files) + "件のＰＤＦファイルを出力しました。\r\n出力先フォルダ: " + folder;
}

std::string freePdfBase(const std::string& folder, const std::string& base)
{
    for (int n = 1; n <= 999; ++n) {
        const std::string candidate = n == 1 ? base : base + "(" + std::to_string(n) + ")";
        std::error_code ec;
        if (!fs::exists(fs::u8path(folder + "/" + candidate + ".PDF"), ec) && !ec)
            return candidate;
    }
    return {};
}

} // namespace shell

frmFileOutput::frmFileOutput() : ReportCheckDialog(false)
{
    setObjectName("frmFileOutput");
    setWindowTitle(QStringLiteral("ＰＤＦ出力"));
    auto* grid = new QGridLayout(this);
    auto* lblPath = new QLabel(QStringLiteral("出力先フォルダ:"), this);
    lblPath->setObjectName("lblPath");
    m_txtPath = new QLineEdit(this);
    m_txtPath->setObjectName("txtPath");
    m_driveList = new QComboBox(this);
    m_driveList->setObjectName("DriveList");
    m_dirList = new shell::DirList(this);
    m_dirList->setObjectName("DirList");
    m_dirList->setToolTip(QStringLiteral("ファイル出力をおこなうフォルダを指定してください"));
    auto* cmdMakeDir = new QPushButton(this);
    cmdMakeDir->setObjectName("cmdMakeDir");
    cmdMakeDir->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("cmdOK");
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName("cmdCancel");
    grid->addWidget(treBase(), 0, 0, 5, 1);
    grid->addWidget(lblPath, 0, 1);
    grid->addWidget(m_txtPath, 1, 1, 1, 2);
    grid->addWidget(m_driveList, 2, 1);
    grid->addWidget(cmdMakeDir, 2, 2);
    grid->addWidget(m_dirList, 3, 1, 1, 2);
    grid->addWidget(ok, 5, 1);
    grid->addWidget(cancel, 5, 2);

    // Drives are the mounted file systems and the home folder.
    m_driveList->addItem(QDir::homePath());
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && m_driveList->findText(v.rootPath()) < 0)
            m_driveList->addItem(v.rootPath());
    m_driveList->setCurrentIndex(0);

    connect(m_driveList, &QComboBox::currentIndexChanged, this, &frmFileOutput::DriveList_Change);
    connect(m_dirList, &shell::DirList::Change, this,
            [this] { m_txtPath->setText(QString::fromStdString(m_dirList->path())); });
    connect(cmdMakeDir, &QPushButton::clicked, this, &frmFileOutput::cmdMakeDir_Click);
    connect(ok, &QPushButton::clicked, this, &frmFileOutput::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    m_txtPath->setReadOnly(true);
    m_dirList->setPath(QDir::currentPath().toStdString());
    m_txtPath->setText(QString::fromStdString(m_dirList->path()));
    fillTree();
}

void frmFileOutput::show()
{
    frmFileOutput dialog;
    shell::runModal(dialog);
}

void frmFileOutput::DriveList_Change(int index)
{
    if (index < 0)
        return;
    if (!m_dirList->setPath(m_driveList->itemText(index).toStdString()))
        forms::gfMsgWarning("ドライブの指定不良です。", windowTitle().toStdString());
}

void frmFileOutput::cmdMakeDir_Click()
{
    const std::string current = m_dirList->path();
    const std::string answer =
        forms::InputBox(current + "に作成する\r\nフォルダー名を入力してください",
                        "フォルダー名入力", "新しいフォルダ");
    if (answer.empty())
        return;
    // The name makes one folder here, never one elsewhere.
    if (answer.find('/') != std::string::npos || answer == "." || answer == "..")
        return;
    const std::string base = current.back() == '/' ? current : current + "/";
    for (int counter = 1; counter <= 19; ++counter) {
        const std::string name =
            counter == 1 ? answer : answer + "(" + std::to_string(counter) + ")";
        std::error_code ec;
        if (fs::create_directory(fs::u8path(base + name), ec) && !ec) {
            m_dirList->setPath(base + name);
            return;
        }
    }
}

void frmFileOutput::cmdOK_Click()
{
    const std::string folder = m_dirList->path();
    std::set<std::string> written;
    bool ticked = false, stopped = false;
    try {
        forEachTickedSheet([&folder, &written, &ticked](shell::TreeNode* n) {
            ticked = true;
            // Two sheets with the same texts, or a file already there, get
            // distinct names: nothing is replaced without the user asking.
            const std::string base = shell::freePdfBase(folder, shell::pdfBaseName(*n));
            if (base.empty())
                return;
            Mod_Reports::gPdfFilePath = (folder == "/" ? std::string() : folder) + "/" + base;
            Mod_Reports::gsResetPdfExportError();
            shell::outputSheet(n->Key(), shell::omPdf);
            QApplication::processEvents();
            Mod_SelectObject::gCurReport.reset();
            std::error_code ec;
            if (fs::exists(fs::u8path(Mod_Reports::gPdfFilePath + ".PDF"), ec))
                written.insert(Mod_Reports::gPdfFilePath);
            // A file the folder refused (full, not writable) was reported
            // with its cause; the sheets after it would only meet it again.
            if (Mod_Reports::gfLastPdfExportError() != 0)
                throw std::runtime_error("PDF output stopped");
        });
    } catch (const std::exception&) {
        // Any error raised out of a sheet's output ends the pass quietly;
        // the files written before it stay.
        stopped = true;
    }
    // A pass that ran through ends with a word of where its files went: none
    // when nothing was ticked or written, nor after a stop (a refused folder
    // was told with its cause and the folder).
    std::string done;
    if (ticked && !stopped && !written.empty())
        done = shell::pdfOutputDone(written.size(), folder);
    shell::tellCutTexts(windowTitle().toStdString(), done);
    close();
}
