/*
 * Builds the options dialog and carries its entries to storage. The constructor lays out three
 * overlapping pages under a tab bar, fills the controls from the Mod_Main option variables and
 * then connects the signals. From there the controls hold the pending values: browsing, the CAD
 * test and page changes touch widgets alone. The apply step reads them back, asks before a DXF
 * release change, saves all eight options in one call and updates the variables once that call has
 * returned 0. The folder chooser sits behind a replaceable function shared by all instances of the
 * dialog.
 */
#include "core/frmOptions.h"

#include "core/Mod_File.h"
#include "core/Mod_Main.h"
#include "core/Mod_Registry.h"
#include "forms/CommonDialog.h"
#include "forms/Twips.h"
#include "process/Child.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>

using namespace forms;

namespace {

// Holds the one picker in a function-local static, made on first use. The reference returned lets
// setFolderPicker replace it for dialogs already open as well as later ones.
frmOptions::FolderPicker& folderPicker()
{
    static frmOptions::FolderPicker picker = [](const std::string& start, const std::string& title,
                                                bool allowCreate) {
        // A cancelled choice comes back as an empty optional and becomes "", which folderClicked
        // takes as "keep the old text".
        return prompter().folder({title, start, allowCreate}).value_or(std::string{});
    };
    return picker;
}

// The captions are UTF-8 literals with Japanese text, so they are decoded explicitly. The overload
// below does the same for paths, matching the UTF-8 that toStdString gives when they are read
// back.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Places a widget by twips, as the design gives it.
template <class W> W* place(W* w, const char* name, int left, int top, int width, int height)
{
    // Left and top count from the parent given to the widget's constructor, which also owns it.
    // The widget is returned so that creation, naming and placing fit in one expression.
    w->setObjectName(q(name));
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
    return w;
}

std::string indexed(const char* name, int index)
{
    // Gives the control-array form of a name: "optEnter" and 2 make "optEnter(2)".
    return std::string(name) + "(" + std::to_string(index) + ")";
}

} // namespace

void frmOptions::setFolderPicker(FolderPicker picker)
{
    // An empty picker means "back to the default". It is replaced below, since calling an empty
    // std::function would throw in folderClicked.
    folderPicker() = picker ? std::move(picker) : FolderPicker{};
    if (!folderPicker())
        folderPicker() = [](const std::string& start, const std::string& title, bool allowCreate) {
            return prompter().folder({title, start, allowCreate}).value_or(std::string{});
        };
}

frmOptions::frmOptions(QWidget* owner) : QDialog(owner)
{
    setObjectName(q("frmOptions"));
    setWindowTitle(q("ｵﾌﾟｼｮﾝ"));
    setFixedSize(twipsToPixels(7200), twipsToPixels(5400));

    tbsOptions = place(new QTabBar(this), "tbsOptions", 120, 120, 6960, 360);
    tbsOptions->addTab(q("入力制御"));
    tbsOptions->addTab(q("規定のフォルダー"));
    tbsOptions->addTab(q("システム設定"));

    // All three pages get the same place; selectPage later leaves one there and moves the others
    // out of view.
    for (int i = 0; i < 3; ++i)
        picOptions[i] =
            place(new QWidget(this), indexed("picOptions", i).c_str(), 210, 540, 6780, 4080);

    // Page 1: Enter key and Heron dialog.
    auto* frame1 = place(new QGroupBox(q("エンターKEY押下後移動方向"), picOptions[0]), "Frame1", 0,
                         0, 6600, 1500);
    const char* enterCaptions[] = {"そのまま", "右へ", "下へ"};
    // Radio buttons exclude each other within one parent, so these three belong to frame1 and the
    // two release buttons to Frame3: a choice in one group leaves the other alone.
    for (int i = 0; i < 3; ++i)
        optEnter[i] = place(new QRadioButton(q(enterCaptions[i]), frame1),
                            indexed("optEnter", i).c_str(), 240 + i * 2000, 600, 1800, 360);
    auto* frame2 =
        place(new QGroupBox(q("へロン接辺設定"), picOptions[0]), "Frame2", 0, 1700, 6600, 1200);
    optHeronDaialog = place(new QCheckBox(frame2), "optHeronDaialog", 240, 560, 300, 360);
    place(new QLabel(q("接辺選択ダイアログを表示しない"), frame2), "Label3", 600, 560, 4800, 360);

    // Page 2: default folders.
    auto* paths =
        place(new QGroupBox(q("デフォルトパス"), picOptions[1]), "fraSample2(0)", 0, 0, 6600, 2400);
    const char* pathCaptions[] = {"インポート", "エクスポート", "バックアップ"};
    // Index 0 is import, 1 export and 2 backup. The constructor's loading, folderClicked and apply
    // rely on this order. Rows lie 600 twips apart, at 480, 1080 and 1680.
    for (int i = 0; i < 3; ++i) {
        place(new QLabel(q(pathCaptions[i]), paths), indexed("lblPath", i).c_str(), 120,
              480 + i * 600, 1200, 360);
        txtPath[i] = place(new QLineEdit(paths), indexed("txtPath", i).c_str(), 1320, 480 + i * 600,
                           4200, 360);
        cmdFolder[i] = place(new QPushButton(q("参照"), paths), indexed("cmdFolder", i).c_str(),
                             5640, 480 + i * 600, 840, 360);
    }

    // Page 3: external CAD and DXF release.
    chkLinkCad = place(new QCheckBox(q("外部ＣＡＤを使用する"), picOptions[2]), "chkLinkCad", 0, 0,
                       3600, 360);
    fraSample2_1 = place(new QGroupBox(q("使用するＣＡＤアプリケーション"), picOptions[2]),
                         "fraSample2(1)", 0, 420, 6600, 1800);
    lblPath5 = place(new QLabel(q("ＣＡＤ"), fraSample2_1), "lblPath(5)", 120, 420, 600, 360);
    // Index 3 continues the arrays of page 2 but stands for the CAD program, a file rather than a
    // folder; folderClicked branches on that.
    txtPath[3] = place(new QLineEdit(fraSample2_1), "txtPath(3)", 720, 420, 4200, 360);
    cmdFolder[3] =
        place(new QPushButton(q("参照"), fraSample2_1), "cmdFolder(3)", 5040, 420, 720, 360);
    cmdCADCheck =
        place(new QPushButton(q("テスト"), fraSample2_1), "cmdCADCheck", 5820, 420, 720, 360);
    Label4 = place(new QLabel(q("＊新規設定、設定変更後は右の「テスト」ボタンにてＣＡＤが起動するの"
                                "を確認して下さい。"),
                              fraSample2_1),
                   "Label4", 120, 900, 6360, 720);
    Label4->setWordWrap(true);
    Frame3 = place(new QGroupBox(q("豆図データフォーマット"), picOptions[2]), "Frame3", 0, 2340,
                   6600, 1500);
    optDXFType[0] = place(new QRadioButton(q("ＤＸＦリリース１２Ｊ"), Frame3), "optDXFType(0)", 240,
                          420, 3000, 360);
    optDXFType[1] = place(new QRadioButton(q("ＤＸＦリリース１４Ｊ"), Frame3), "optDXFType(1)",
                          3360, 420, 3000, 360);
    Label1 = place(new QLabel(q("HO_CAD JW-CADなど"), Frame3), "Label1", 480, 840, 2760, 360);
    Label2 = place(new QLabel(q("AutoCADシリーズ"), Frame3), "Label2", 3600, 840, 2760, 360);

    auto* cmdOK = place(new QPushButton(q("OK"), this), "cmdOK", 3480, 4800, 1140, 420);
    auto* cmdCancel = place(new QPushButton(q("ｷｬﾝｾﾙ"), this), "cmdCancel", 4740, 4800, 1140, 420);
    auto* cmdApply = place(new QPushButton(q("適用(&A)"), this), "cmdApply", 6000, 4800, 1080, 420);
    cmdOK->setDefault(true);

    // Loading: the controls take the option variables.
    using namespace Mod_Main;
    // Stored values do not follow the button order: 0 is button 0, 5 is button 1 (right) and 2 is
    // button 2 (down). Another value checks no button, and apply then keeps it as it is.
    if (gEnterMode == 0)
        optEnter[0]->setChecked(true);
    else if (gEnterMode == 2)
        optEnter[2]->setChecked(true);
    else if (gEnterMode == 5)
        optEnter[1]->setChecked(true);
    optHeronDaialog->setChecked(gHeronDialog == 1);
    txtPath[0]->setText(q(gImportPath));
    txtPath[1]->setText(q(gExportPath));
    txtPath[2]->setText(q(gBackupPath));
    txtPath[3]->setText(q(gCadExePath));
    chkLinkCad->setChecked(gLinkCadType != 0);
    // setChecked does not emit clicked, so the enabled state of the CAD controls has to be set by
    // hand here.
    linkCadClicked();
    // Any release other than 12 shows as 14.
    optDXFType[gDxfRelease == 12 ? 0 : 1]->setChecked(true);

    // Connected after the tabs were added, so the bar's first selection does not reach selectPage;
    // the explicit call at the end of the constructor shows page 0.
    connect(tbsOptions, &QTabBar::currentChanged, this, [this](int i) { selectPage(i); });
    connect(chkLinkCad, &QCheckBox::clicked, this, [this] { linkCadClicked(); });
    for (int i = 0; i < 4; ++i)
        connect(cmdFolder[i], &QPushButton::clicked, this, [this, i] { folderClicked(i); });
    connect(cmdCADCheck, &QPushButton::clicked, this, [this] { cadCheckClicked(); });
    // A successful Apply closes the dialog as well; false leaves it open with the entries intact.
    connect(cmdApply, &QPushButton::clicked, this, [this] {
        if (apply())
            accept();
    });
    // OK ends the dialog whatever the save gave: a refused release change or
    // a failed save has been told, and Apply is there to stay and try again.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    // Nothing has to be undone on Cancel, because the option variables are written in apply alone.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    selectPage(0);
    centreOnScreen(this);
}

void frmOptions::selectPage(int index)
{
    // Pages stay visible to Qt and are moved 20000 twips to the left instead of hidden. Disabling
    // them is therefore needed, or the Tab key could put the focus on a control out of sight.
    for (int i = 0; i < 3; ++i) {
        const bool shown = i == index;
        picOptions[i]->move(twipsToPixels(shown ? 210 : -20000), picOptions[i]->y());
        picOptions[i]->setEnabled(shown);
    }
}

bool frmOptions::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Shift+Tab may arrive as Key_Backtab or as Key_Tab with the Shift modifier, so both forms
        // are tested.
        if (key->modifiers() & Qt::ControlModifier &&
            (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const int n = tbsOptions->count();
            const bool back = key->key() == Qt::Key_Backtab || key->modifiers() & Qt::ShiftModifier;
            // Stepping back adds n - 1 to avoid a negative remainder: with three tabs, back from 0
            // gives (0 + 2) % 3 = 2, and forward from 2 gives 3 % 3 = 0. The index change emits
            // currentChanged, which runs selectPage.
            tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + (back ? n - 1 : 1)) % n);
            return true;
        }
    }
    return QDialog::event(e);
}

void frmOptions::linkCadClicked()
{
    // The check box itself is left out of the list, so the link can be switched on again. Disabled
    // controls keep their contents, and apply still saves the CAD path from them.
    const bool on = chkLinkCad->isChecked();
    QWidget* controls[] = {lblPath5,      fraSample2_1, txtPath[3], Label4,
                           cmdFolder[3],  cmdCADCheck,  Frame3,     optDXFType[0],
                           optDXFType[1], Label1,       Label2};
    for (QWidget* w : controls)
        w->setEnabled(on);
}

void frmOptions::folderClicked(int index)
{
    if (index < 3) {
        const char* titles[] = {"インポートディレクトリ指定", "エキスポートディレクトリ指定",
                                "バックアップディレクトリ指定"};
        const std::string chosen =
            folderPicker()(txtPath[index]->text().toStdString(), titles[index], true);
        if (!chosen.empty())
            txtPath[index]->setText(q(chosen));
        return;
    }
    CommonDialog dlg;
    dlg.DialogTitle = "ＣＡＤアプリケーション指定";
    // Programs here carry no ".exe": the second entry lists every file.
    dlg.Filter = "プログラム　(*.EXE)|*.exe|すべてのファイル (*)|*";
    dlg.Flags = cdlOFNFileMustExist | cdlOFNHideReadOnly;
    // Cancelling raises a vb::Error, and the handler below puts the saved path back in the box.
    // That equals gCadExePath, so the notice about a changed program stays away.
    dlg.CancelError = true;
    std::string chosen;
    try {
        dlg.ShowOpen();
        chosen = dlg.FileName;
    } catch (const vb::Error&) {
        chosen = Mod_Main::gCadExePath;
    }
    txtPath[3]->setText(q(chosen));
    if (chosen != Mod_Main::gCadExePath)
        MsgBox("使用するＣＡＤアプリケーションが変更されました。\r\n選択したＣＡＤにあわせて豆図デ"
               "ータフォーマットを設定して下さい。",
               vbOKOnly, "ＣＡＤアプリケーション設定");
}

void frmOptions::cadCheckClicked()
{
    const char* title = "ＣＡＤ起動テスト";
    const std::string path = vb::Trim(txtPath[3]->text().toStdString());
    if (path.empty()) {
        MsgBox("使用するＣＡＤアプリケーションが設定さていません。", vbInformation, title);
        return;
    }
    // A name without a folder is looked up where the system looks for programs.
    std::string program;
    const auto cut = path.find_last_of('/');
    if (cut == std::string::npos)
        program = QStandardPaths::findExecutable(q(path)).toStdString();
    else
        program = Mod_File::gfFindFile(path.substr(0, cut), path.substr(cut + 1));
    if (program.empty()) {
        MsgBox("指定されたＣＡＤアプリケーションが見つかりませんでした。", vbExclamation, title);
        txtPath[3]->clear();
        return;
    }
    // A successful start does not prove that it is the right program, so the message leaves that
    // to the user. The test saves nothing; that takes Apply or OK.
    if (process::startDetached(program, {})) {
        MsgBox("起動したＣＡＤが正しければ「適用」ボタンを押し、終了して下さい。", vbQuestion,
               title);
    } else {
        MsgBox("指定されたＣＡＤアプリケーションが起動出来ません。", vbExclamation, title);
        txtPath[3]->clear();
    }
}

bool frmOptions::apply()
{
    using namespace Mod_Main;
    // The new values are gathered first and reach the option variables only
    // once saved, so a refused or failed save leaves them as they were.
    const long linkCad = chkLinkCad->isChecked() ? 1 : 0;
    // With the CAD link off the release buttons are ignored and the current release is saved
    // again, without a question.
    long release = gDxfRelease;
    bool releaseChanged = false;
    if (linkCad) {
        const long chosen = optDXFType[0]->isChecked() ? 12 : 14;
        if (chosen != gDxfRelease) {
            const std::string first = chosen == 12
                                          ? "アプリケーションで使用するDXFフォーマットをDXFリリース"
                                            "１４JからDXFリリース１２Jに変更しようとしています。"
                                          : "アプリケーションで使用するDXFフォーマットをDXFリリース"
                                            "１２JからDXFリリース１４Jに変更しようとしています。";
            const std::string text =
                first +
                "\r\n変更すると今まで使用していたCADアプリケーションが使用できなくなる可能性があり"
                "ます。"
                "\r\nなお、変更内容は以後の新規工事より有効になります。\r\n\r\n変更しますか？";
            // Any answer but Yes stops here, before the save, so the other options entered are not
            // stored either.
            if (MsgBox(text, vbYesNo | vbQuestion, "DXFフォーマット変更") != vbYes) {
                MsgBox("オプション内容更新を中断します", vbInformation, "オプション変更");
                return false;
            }
            releaseChanged = true;
        }
        release = chosen;
    }
    // Starts from the current mode so that a value without a button of its own survives the save.
    long enterMode = gEnterMode;
    if (optEnter[0]->isChecked())
        enterMode = 0;
    else if (optEnter[1]->isChecked())
        enterMode = 5;
    else if (optEnter[2]->isChecked())
        enterMode = 2;
    const long heron = optHeronDaialog->isChecked() ? 1 : 0;
    const std::string paths[4] = {
        txtPath[0]->text().toStdString(), txtPath[1]->text().toStdString(),
        txtPath[2]->text().toStdString(), txtPath[3]->text().toStdString()};

    // Takes the CAD path after the release, apart from the three folders. Any result but 0 counts
    // as failure and returns before the variables change.
    if (Mod_Registry::gfSaveOptions(paths[0], paths[1], paths[2], enterMode, release, paths[3],
                                    heron, linkCad) != 0) {
        MsgBox("オプション更新に失敗しました。", vbExclamation, "オプション更新");
        return false;
    }
    gLinkCadType = linkCad;
    gDxfRelease = release;
    gEnterMode = enterMode;
    gHeronDialog = heron;
    gImportPath = paths[0];
    gExportPath = paths[1];
    gBackupPath = paths[2];
    gCadExePath = paths[3];

    std::string done = "オプションを更新しました。";
    if (releaseChanged)
        done += "\r\nDXFフォーマット形式の変更は以後の新規工事より有効になります。";
    MsgBox(done, vbOKOnly, "オプション更新");
    return true;
}
