#include "exchange/frmFileImport.h"

#include "ado/Backup.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/mod_Convert.h"
#include "exchange/mod_Export.h"
#include "exchange/mod_Import.h"
#include "forms/MsgBox.h"
#include "vb/Error.h"
#include "shell/TreeView.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

namespace {
const char kTitle[] = "インポート";
}

frmFileImport::frmFileImport()
    : CheckTreeDialog(QStringLiteral("インポート"), QStringLiteral("インポート元ディレクトリ指定"),
                      kTitle, false)
{
    setObjectName("frmFileImport");
    const QString captions[] = {QStringLiteral("上書き確認する。"),
                                QStringLiteral("全ての帳票を上書きにする。")};
    for (int i = 0; i < 2; ++i) {
        chkOverWrite[i] = new QCheckBox(captions[i], this);
        chkOverWrite[i]->setObjectName(QStringLiteral("chkOverWrite(%1)").arg(i));
        m_top->addWidget(chkOverWrite[i]);
    }
    txtPath->installEventFilter(this);
    // A new folder, typed or picked, loads its file.
    // The same folder typed again after its file was refused is tried again.
    connect(txtPath, &QLineEdit::editingFinished, this, [this] {
        if (!txtPath->text().isEmpty() &&
            (folderText() != m_loaded || (!m_file && txtPath->isModified())))
            loadFile();
    });
    connect(cmdFolder, &QPushButton::clicked, this, [this] { loadFile(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { release(); });
    txtPath->setText(QString::fromStdString(Mod_Main::gImportPath));
    if (!txtPath->text().isEmpty())
        loadFile();
}

frmFileImport::~frmFileImport()
{
    release();
}

bool frmFileImport::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the folder box goes on to Cancel, which loads the file.
    if (watched == txtPath && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdCancel->setFocus();
            return true;
        }
    }
    return CheckTreeDialog::eventFilter(watched, event);
}

void frmFileImport::release()
{
    m_file.reset();
    m_converted.reset();
}

void frmFileImport::loadFile()
{
    fillTree([](shell::TreeView& tree) { tree.Clear(); });
    release();
    m_loaded = folderText();
    txtPath->setModified(false);
    if (m_loaded.empty() || !Mod_DBIO::gAdoCon)
        return;
    const std::string path = (std::filesystem::path(m_loaded) / mod_Export::kExportFile).string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    auto& shared = *Mod_DBIO::gAdoCon;
    exchange::FileCheck check;
    {
        exchange::WaitCursor wait;
        check = mod_Convert::checkDataFile(path, shared);
    }
    if (check.kind != exchange::FileKind::Current && check.kind != exchange::FileKind::Older) {
        exchange::showRefusal(check, kTitle);
        return;
    }
    // The list reads the file's tree rows only, into tables of the
    // program's own making (an older file is converted whole): a large file
    // is not copied while the user ticks its sheets.
    mod_Convert::ReadResult read;
    {
        exchange::WaitCursor wait;
        if (check.kind == exchange::FileKind::Older) {
            read = mod_Convert::gfReadableCopy(shared, path, Mod_Main::gDataPath, check.kind);
        } else {
            mod_Convert::ReadPlan plan;
            plan.tables = {"Tレポートツリー"};
            plan.inPlace = true;
            read = mod_Convert::gfReadFile(path, Mod_Main::gDataPath, plan);
        }
    }
    if (read.outcome == mod_Convert::ReadResult::Refused) {
        forms::MsgBox(mod_Convert::refusedMessage(read), forms::vbExclamation, kTitle);
        return;
    }
    if (!read.taken()) {
        if (check.kind == exchange::FileKind::Older)
            forms::MsgBox("ファイルコンバートに失敗しました。", forms::vbExclamation,
                          "ファイルコンバートエラー");
        else
            forms::MsgBox(mod_Convert::readFailureMessage("ファイル", read), forms::vbExclamation, kTitle);
        return;
    }
    m_whole = check.kind == exchange::FileKind::Older;
    m_path = path;
    m_converted = std::move(read.file);
    auto con = std::make_shared<ado::Connection>();
    // The progress window lets events run: the dialog takes no click until
    // its tree is whole.
    struct Disabled
    {
        QWidget& w;
        ~Disabled() { w.setEnabled(true); }
    } disabled{*this};
    setEnabled(false);
    try {
        con->Open(m_converted ? m_converted->path() : path);
    } catch (const std::exception&) {
        release();
        forms::MsgBox("接続に失敗しました。", forms::vbExclamation, "接続失敗");
        return;
    }
    try {
        fillTree([&](shell::TreeView& tree) { mod_Import::gfSetImportTree(tree, *con); });
    } catch (const mod_Import::TooManySheets& e) {
        release();
        fillTree([](shell::TreeView& tree) { tree.Clear(); });
        forms::MsgBox("ファイルの帳票の数（" + std::to_string(e.rows) +
                          " 件）が多すぎるため読み込めません。\r\n1つの工事で扱える帳票は " +
                          std::to_string(mod_Import::kMaxTreeRows) + " 件までです。",
                      forms::vbExclamation, kTitle);
        return;
    } catch (const mod_Import::DamagedTree& e) {
        release();
        fillTree([](shell::TreeView& tree) { tree.Clear(); });
        forms::MsgBox("ファイルの帳票ツリーが壊れているため読み込めません。\r\n（親をたどると元に戻る帳票が " +
                          std::to_string(e.rows) + " 件あります）",
                      forms::vbExclamation, kTitle);
        return;
    } catch (const std::exception&) {
        // The file opened: what failed is the reading of its sheets.
        release();
        fillTree([](shell::TreeView& tree) { tree.Clear(); });
        forms::MsgBox("ファイルの帳票ツリーの読み込みに失敗しました。", forms::vbExclamation, kTitle);
        return;
    }
    m_file = con;
}

void frmFileImport::cmdOK_Click()
{
    if (!m_file) {
        forms::MsgBox("ファイルがありません。", forms::vbOKOnly, forms::applicationTitle());
        return;
    }
    // The walk runs with the dialog out of the way: its questions and the
    // progress window stand over the main window. A failure keeps it loaded
    // with its folder and ticks; the next opening shows it again.
    hideForWork();
    long status = 0;
    {
        exchange::WaitCursor wait;
        // The sheets' rows are read now, into a private file removed once
        // the import is over.
        std::unique_ptr<exchange::NewFile> rows;
        std::shared_ptr<ado::Connection> source = m_file;
        if (!m_whole) {
            mod_Convert::ReadResult read = mod_Convert::gfReadableCopy(
                *Mod_DBIO::gAdoCon, m_path, Mod_Main::gDataPath, exchange::FileKind::Current);
            if (read.outcome == mod_Convert::ReadResult::Refused) {
                forms::MsgBox(mod_Convert::refusedMessage(read), forms::vbExclamation, kTitle);
                return;
            }
            if (!read.taken()) {
                forms::MsgBox("インポートに失敗しました。\r\n" + mod_Convert::readFailureMessage("ファイル", read),
                              forms::vbExclamation, forms::applicationTitle());
                return;
            }
            rows = std::move(read.file);
            source = std::make_shared<ado::Connection>();
            try {
                source->Open(rows->path());
            } catch (const vb::Error& e) {
                status = e.number() ? e.number() : -1;
            }
        }
        ado::clearStorageFault();
        if (status == 0)
            status = mod_Import::gfImportReports(*source, *treBase);
    }
    if (status != 0) {
        // A failure, told as one, with its cause.
        const std::string cause = ado::storageFaultNoted()
                                      ? Mod_DBIO::gfStorageFaultText(ado::takeStorageFault())
                                      : Mod_DBIO::gfStatusCauseText(status);
        forms::MsgBox("インポートに失敗しました。\r\n" + cause, forms::vbExclamation,
                      forms::applicationTitle());
        return;
    }
    release();
    accept();
}
