/*
 * Builds the shell's overwrite question, about box and report-deletion window, each as a QDialog
 * with a grid of child widgets. The question's text is first cut into short lines, then shown in a
 * dialog that lives on the stack for one modal run. The answer does not come back as a return
 * value: the button's handler writes it to gMessegeAnswer, which the caller reads after the call.
 * The about box ends by itself or tries to start a system-information program.
 */
#include "shell/frmMessege.h"

#include "forms/MsgBox.h"
#include "process/Child.h"
#include "shell/ModalRunner.h"
#include "text/LineBreaks.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>

namespace mod_Messege {

// Lengths count UTF-16 units, not the bytes of the UTF-8 text, so a kana or a kanji of the basic
// plane counts as one. A text of 24 units or fewer comes back unchanged, without a line end.
std::string cutLines(const std::string& text)
{
    const std::u16string units = QString::fromStdString(text).toStdU16String();
    if (units.size() <= 24)
        return text;
    // Lines of at most 24, broken where a line of the pages may break: a
    // closing 「？」 or 「。」 never starts a line on its own.
    std::u16string out;
    std::size_t i = 0;
    // Runs while a full 24 units remain. 50 units broken at the full width give lines of 24 and 24
    // and a rest of 2; 48 units give two lines and an empty rest.
    while (i + 24 <= units.size()) {
        std::size_t end = text::lineEnd(units, i, i + 24);
        // A break position that does not move past i would repeat this pass for ever, so the line
        // is then cut at the full width.
        if (end <= i)
            end = i + 24;
        out += units.substr(i, end - i) + u"\r\n";
        i = end;
    }
    // The rest gets no CR LF of its own.
    out += units.substr(i);
    return QString::fromStdU16String(out).toStdString();
}

void gsShowMessege(const std::string& text, const std::string& title)
{
    frmMessege::gfFormShow(cutLines(text), title);
}

} // namespace mod_Messege

namespace {

// The parent owns the button, so callers keep the pointer without deleting it. The caption is read
// as UTF-8.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

} // namespace

frmMessege::frmMessege()
{
    setObjectName("frmMessege");
    setWindowTitle(QStringLiteral("上書き確認"));
    auto* grid = new QGridLayout(this);
    auto* icon1 = new QLabel(this);
    icon1->setObjectName("picIcon1");
    icon1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* icon2 = new QLabel(this);
    icon2->setObjectName("picIcon2");
    icon2->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    m_picMsg = new QLabel(this);
    m_picMsg->setObjectName("picMsg");
    m_picMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(icon1, 0, 0);
    grid->addWidget(m_picMsg, 0, 1, 1, 3);
    grid->addWidget(icon2, 0, 4);
    // Each button is paired with the number it leaves in gMessegeAnswer.
    const std::pair<QPushButton*, int> answers[] = {
        {button(this, "cmdOneWrite", "はい"), 6},
        {button(this, "cmdNotWrite", "いいえ"), 7},
        {button(this, "cmdAllWrite", "全て上書き"), 8},
    };
    // Column 0 holds the icon, so the three buttons take columns 1 to 3, under the message that
    // spans the same columns.
    int col = 1;
    for (const auto& [b, answer] : answers) {
        grid->addWidget(b, 1, col++);
        // The answer is copied into the handler, because the loop variable is gone by the time a
        // button is clicked. Closing the window in another way runs no handler and leaves
        // gMessegeAnswer as it was.
        connect(b, &QPushButton::clicked, this, [this, a = answer] {
            mod_Messege::gMessegeAnswer = a;
            close();
        });
    }
}

long frmMessege::gfFormShow(const std::string& astrMsg, const std::string& astrTitle)
{
    frmMessege dialog;
    dialog.setWindowTitle(QString::fromStdString(astrTitle));
    // Lines end with CR LF in the program's texts; the box breaks at LF.
    QString text = QString::fromStdString(astrMsg);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    dialog.m_picMsg->setText(text);
    // The size must follow the text before the centring below reads it. A 400 by 120 box on a 1920
    // by 1080 screen goes to 760, 480.
    dialog.adjustSize();
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        dialog.move((s.width() - dialog.width()) / 2, (s.height() - dialog.height()) / 2);
    }
    // The caller goes on with a long operation: its hourglass is off only
    // while the question is shown.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    shell::runModal(dialog);
    // Takes off the arrow pushed before the run; override cursors are stacked, so the caller's own
    // shows again. The two calls must stay paired.
    QApplication::restoreOverrideCursor();
    return 0;
}

frmAbout::frmAbout()
{
    setObjectName("frmAbout");
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    auto* grid = new QGridLayout(this);
    auto* version = new QLabel(QString::fromStdString(versionText(6, 2, 8)), this);
    version->setObjectName("lblVersion");
    auto* ok = button(this, "cmdOK", "OK");
    auto* info = button(this, "cmdSysInfo", "ｼｽﾃﾑ情報(&S)...");
    grid->addWidget(version, 0, 0, 1, 2);
    grid->addWidget(ok, 1, 0);
    grid->addWidget(info, 1, 1);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    connect(info, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

// Being static, this hides QWidget::show: calling show() on a frmAbout object opens a second,
// local box instead of that one.
void frmAbout::show()
{
    frmAbout box;
    shell::runModal(box);
}

// The third part is a fixed 0 and nothing is padded: 1, 10, 3 gives 1.10.0.3.
std::string frmAbout::versionText(int major, int minor, int revision)
{
    return "ﾊﾞｰｼﾞｮﾝ " + std::to_string(major) + "." + std::to_string(minor) + ".0." +
           std::to_string(revision);
}

void frmAbout::StartSysInfo()
{
    // The desktop's system-information program stands in for the one the
    // registry would name.
    for (const char* program : {"gnome-system-monitor", "ksysguard", "xfce4-taskmanager"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        // A program that is found but does not start is passed over for the next; the warning
        // appears only after all three have failed.
        if (!path.isEmpty() && process::startDetached(path.toStdString(), {}))
            return;
    }
    forms::gfMsgWarning("現時点ではｼｽﾃﾑ情報を使用できません。", windowTitle().toStdString());
}

frmDeleteReport::frmDeleteReport()
{
    setObjectName("frmDeleteReport");
    setWindowTitle(QStringLiteral("レポート削除"));
    auto* grid = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setObjectName("Picture1");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* name = new QLabel(QStringLiteral("削除します。"), this);
    name->setObjectName("lblName");
    auto* ok = button(this, "cmdOK", "OK");
    auto* cancel = button(this, "cmdCancel", "ｷｬﾝｾﾙ");
    grid->addWidget(icon, 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(ok, 1, 0);
    grid->addWidget(cancel, 1, 1);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}
