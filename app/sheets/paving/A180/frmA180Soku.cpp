/*
 * Asks for a first and a last station and hands them to the caller through two static members
 * instead of a return value. showModal blanks both boxes before each run, OK stores the range once
 * it is complete and in order, and each other way out ends in cmdCancel_Click. The caller reads
 * the members after the dialog has closed.
 */
#include "sheets/paving/A180/frmA180Soku.h"

#include "core/Mod_Spread.h"
#include "forms/ModalRunner.h"
#include "input/InputBoxes.h"
#include "sheets/family/SheetFormFrame.h"
#include "vb/Conversions.h"

#include <QPushButton>

long frmA180Soku::glngSokuStart = 0;
long frmA180Soku::glngSokuEnd = 0;

frmA180Soku::frmA180Soku(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmA180Soku"));
    setWindowTitle(QStringLiteral("測点設定"));
    setModal(true);
    family::newLabel(this, QStringLiteral("lblSoku"), QStringLiteral("測 点"), QRect(10, 14, 40, 22));
    family::newLabel(this, QStringLiteral("lblNo0"), QStringLiteral("No."), QRect(54, 14, 26, 22));
    family::newLabel(this, QStringLiteral("lblNo1"), QStringLiteral("～ No."), QRect(146, 14, 44, 22));
    for (int i = 0; i < 2; ++i) {
        numSoku[i] = new input::NumberBox(this);
        numSoku[i]->setObjectName(QStringLiteral("numSoku_%1").arg(i));
        numSoku[i]->setGeometry(i == 0 ? 80 : 192, 12, 60, 24);
        // Negative stations are allowed; three digits and a sign still fit the four characters
        // that gfGetSqlSokuten takes after "No." for its order.
        numSoku[i]->setRange(-999, 999);
        numSoku[i]->setInputFormat("##0"); // whole station numbers
        numSoku[i]->setDisplayFormat("##0");
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(60, 50, 80, 26);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(150, 50, 80, 26);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    resize(270, 90);
}

void frmA180Soku::showModal()
{
    // The boxes would otherwise still show the last range when the dialog object is used again.
    for (auto* box : numSoku)
        box->setValue(vb::Variant::null());
    forms::runModal(*this);
}

long frmA180Soku::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    show();
    return 0;
}

void frmA180Soku::cmdOK_Click()
{
    for (auto* box : numSoku)
        if (box->Value().isNull() || box->text().trimmed().isEmpty()) {
            Mod_Spread::gsSetFocusIfAble(box);
            return;
        }
    const long first = vb::CLng(numSoku[0]->Value());
    const long last = vb::CLng(numSoku[1]->Value());
    // Equal numbers pass and mean one station; a reversed range keeps the dialog open with the
    // focus on the last box.
    if (first > last) {
        Mod_Spread::gsSetFocusIfAble(numSoku[1]);
        return;
    }
    glngSokuStart = first;
    glngSokuEnd = last;
    accept();
}

void frmA180Soku::cmdCancel_Click()
{
    glngSokuStart = -1;
    glngSokuEnd = -1;
    // The base method is named outright: a plain reject() would reach the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void frmA180Soku::reject()
{
    // Escape and the close box are キャンセル: the reset must never run with
    // the range of an earlier opening.
    cmdCancel_Click();
}
