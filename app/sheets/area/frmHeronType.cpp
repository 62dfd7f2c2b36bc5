/*
 * Lets the user choose how a triangle attaches to its neighbour, held as three numbers that make
 * one code: 6 * mintOpposite + 3 * mintPoint + mintSelfsite. FormSow splits the opening code,
 * shows the dialog modally and rebuilds the code from those members once it has closed. Clicks and
 * arrow keys change the members and end in msSelectSample, which recolours and redraws the
 * pictures. m_choice notes that the user touched the choice; OK and the close box copy it to
 * m_picked.
 */
#include "sheets/area/frmHeronType.h"

#include "core/Mod_Main.h"
#include "core/Mod_Registry.h"
#include "forms/ModalRunner.h"
#include "forms/Twips.h"
#include "sheets/area/PictureControl.h"
#include "sheets/area/mod_MensurationIO.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

using forms::twipsToPixels;

QRect twips(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

constexpr long ButtonFace = long(0x8000000F);
constexpr long CaptionText = long(0x80000009);

} // namespace

frmHeronType::frmHeronType(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHeronType"));
    setWindowTitle(QStringLiteral("接辺選択"));
    buildControls();
}

frmHeronType::~frmHeronType() = default;

void frmHeronType::buildControls()
{
    const char* const groups[3] = {"picBaseA", "picBaseB", "picBaseC"};
    const int groupTop[3] = {720, 3120, 5520};
    // Each group takes seven slots of m_pictures, slot g * 7 + e: element 0 is the large picture,
    // 1 to 6 are the samples in two rows of three. Element 5 falls in column (5 - 1) % 3 = 1 of
    // the lower row, at left 2640 + 1320 = 3960 twips.
    for (int g = 0; g < 3; ++g)
        for (int e = 0; e <= 6; ++e) {
            auto* p = new area::PictureControl(this);
            p->setObjectName(QStringLiteral("%1_%2").arg(QString::fromUtf8(groups[g])).arg(e));
            if (e == 0)
                p->place(twips(120, groupTop[g], 2535, 2415));
            else
                p->place(twips(2640 + ((e - 1) % 3) * 1320, groupTop[g] + (e > 3 ? 1200 : 0), 1335,
                               1215));
            connect(p, &area::PictureControl::evClick, this, [this, g, e] {
                // The group must be set before msSelectSample, which highlights within
                // mintOpposite. A click on element 0 changes only the group and keeps the own side
                // and the end.
                mintOpposite = g;
                m_choice = true;
                msSelectSample(e);
            });
            // A double click closes on the picture its first click chose;
            // only OK stores the check box.
            connect(p, &area::PictureControl::evDblClick, this, [this] {
                m_choice = true;
                m_picked = true;
                accept();
            });
            m_pictures[std::size_t(g * 7 + e)] = p;
        }
    const struct
    {
        const char* text;
        int left, top;
    } texts[3] = {{"接続元三角形", 120, 480},
                  {"上段：始点側接続", 2640, 240},
                  {"下段：終点側接続", 2640, 480}};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(texts[i].text), this);
        l->setObjectName(QStringLiteral("lblText_%1").arg(i));
        l->setGeometry(twips(texts[i].left, texts[i].top, 2400, 240));
    }
    chkViewType = new QCheckBox(this);
    chkViewType->setObjectName(QStringLiteral("chkViewType"));
    chkViewType->setGeometry(twips(120, 8040, 240, 240));
    auto* label = new QLabel(QStringLiteral("接辺選択ダイアログを表示しない。"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(twips(420, 8040, 3600, 240));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(4200, 7980, 1200, 375));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twips(5400, 7980, 1200, 375));
    // Enter is handled by Form_KeyDown, so neither button may claim it as the default button.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    setFixedSize(twipsToPixels(6750), twipsToPixels(8520));
    // The form sees every key first (its arrows move the choice).
    installEventFilter(this);
    // Key events go to the child that has the focus, so each child needs the filter too; one
    // created after this loop would not be covered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// The grid and row must be set before Form_Load, which already draws the samples. The result is
// read from the members however the dialog was closed, as Cancel has put the opening values back
// by then; Picked() tells a real choice from an untouched one.
long frmHeronType::FormSow(grid::Spread& grid, long row, long code, long& result)
{
    mobjGrid = &grid;
    mlngRow = row;
    mlngTypeCode = code;
    m_choice = m_picked = false;
    msDecodeType(code);
    Form_Load();
    forms::runModal(*this);
    result = 3 * mintPoint + 6 * mintOpposite + mintSelfsite;
    return 0;
}

void frmHeronType::Form_Load()
{
    // Element 0 is the large picture, hence the + 1: point 1 and own side 2 select sample 6.
    msSelectSample(3 * mintPoint + mintSelfsite + 1);
    chkViewType->setChecked(Mod_Main::gHeronDialog == 1);
}

// Undoes the sum made in FormSow: code 11 gives opposite 11 / 6 = 1 and remainder 5, so own side 2
// and point 1.
void frmHeronType::msDecodeType(long code)
{
    mintOpposite = int(code / 6);
    const long r = code - 6 * mintOpposite;
    if (r >= 0 && r <= 2) {
        mintSelfsite = int(r);
        mintPoint = 0;
    } else if (r >= 3 && r <= 5) {
        mintSelfsite = int(r - 3);
        mintPoint = 1;
    }
}

// Sample 5 gives (5 - 1) % 3 = 1. Element 0 names no own side, so the old one stays.
void frmHeronType::msSetSelfFromIndex(int e)
{
    if (e >= 1 && e <= 6)
        mintSelfsite = (e - 1) % 3;
}

void frmHeronType::msSetPointFromIndex(int e)
{
    if (e >= 1 && e <= 3)
        mintPoint = 0;
    else if (e >= 4 && e <= 6)
        mintPoint = 1;
}

// Setting a back colour clears the picture, so afterwards all 21 are empty and have to be drawn
// again. The chosen group's large picture is marked together with the sample.
void frmHeronType::msHighlightSample(int e)
{
    for (auto* p : m_pictures)
        p->setBackColor(ButtonFace);
    if (mintOpposite >= 0 && mintOpposite <= 2) {
        m_pictures[std::size_t(mintOpposite * 7)]->setBackColor(CaptionText);
        if (e >= 0 && e <= 6)
            m_pictures[std::size_t(mintOpposite * 7 + e)]->setBackColor(CaptionText);
    }
}

// The highlight must come before the drawing, since it wipes the pictures. Until FormSow has
// supplied a grid there is nothing to draw from, and only the colours change.
void frmHeronType::msSelectSample(int e)
{
    msSetSelfFromIndex(e);
    msSetPointFromIndex(e);
    msHighlightSample(e);
    if (!mobjGrid)
        return;
    std::array<area::NetCanvas*, 21> canvases{};
    for (std::size_t i = 0; i < m_pictures.size(); ++i)
        canvases[i] = &m_pictures[i]->canvas();
    mod_Mensuration::gfDrawHeronTypeSample(*mobjGrid, canvases, mlngRow);
    for (auto* p : m_pictures)
        p->update();
}

void frmHeronType::Form_KeyDown(int keyCode)
{
    switch (keyCode) {
    case 13:
        cmdOK_Click();
        return;
    case 27:
        cmdCancel_Click();
        return;
    default:
        break;
    }
    m_choice = m_choice || (keyCode >= 37 && keyCode <= 40);
    switch (keyCode) {
    case 37:
        mintSelfsite = std::max(0, mintSelfsite - 1);
        break;
    case 39:
        mintSelfsite = std::min(2, mintSelfsite + 1);
        break;
    // Going up from the upper row leads to the lower row of the group before: group 1, point 0
    // becomes group 0, point 1.
    case 38:
        if (--mintPoint < 0) {
            mintPoint = 1;
            mintOpposite = std::max(0, mintOpposite - 1);
        }
        break;
    // Going down mirrors this: group 0, point 1 becomes group 1, point 0.
    case 40:
        if (++mintPoint > 1) {
            mintPoint = 0;
            mintOpposite = std::min(2, mintOpposite + 1);
        }
        break;
    default:
        break;
    }
    msSelectSample(3 * mintPoint + mintSelfsite + 1);
}

// Translates Qt keys into the numbers Form_KeyDown tests. A translated key is consumed, so Enter
// and Esc do not also reach QDialog's own handling. Keys such as Tab give 0 and pass through,
// which keeps focus movement working.
bool frmHeronType::eventFilter(QObject*, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    int code = 0;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        code = 13;
        break;
    case Qt::Key_Escape:
        code = 27;
        break;
    case Qt::Key_Left:
        code = 37;
        break;
    case Qt::Key_Up:
        code = 38;
        break;
    case Qt::Key_Right:
        code = 39;
        break;
    case Qt::Key_Down:
        code = 40;
        break;
    case Qt::Key_Space:
        return false; // the check box and the buttons take it
    default:
        code = key < 256 ? key : 0;
        break;
    }
    if (code == 0)
        return false;
    Form_KeyDown(code);
    return true;
}

void frmHeronType::closeEvent(QCloseEvent* e)
{
    // The window's close box keeps the choice as it stands; the check box
    // is not stored.
    m_picked = m_choice;
    QDialog::closeEvent(e);
}

// The shared option is updated first because gfSaveOptions is handed the current value of each
// option. If nothing was chosen, the dialog still accepts but Picked() stays false.
void frmHeronType::cmdOK_Click()
{
    using namespace Mod_Main;
    gHeronDialog = chkViewType->isChecked() ? 1 : 0;
    Mod_Registry::gfSaveOptions(gImportPath, gExportPath, gBackupPath, gEnterMode, gDxfRelease,
                                gCadExePath, gHeronDialog, gLinkCadType);
    m_picked = m_choice;
    accept();
}

// Decoding the opening code again makes FormSow return the code it was given; m_picked is still
// false from the start of FormSow.
void frmHeronType::cmdCancel_Click()
{
    msDecodeType(mlngTypeCode);
    reject();
}

// An index outside 0 to 2 yields a null string instead of reading past the table.
QString frmHeronType::Opposite() const
{
    static const char* const s[3] = {"A", "B", "C"};
    return mintOpposite >= 0 && mintOpposite <= 2 ? QString::fromUtf8(s[mintOpposite]) : QString();
}

QString frmHeronType::Selfsite() const
{
    static const char* const s[3] = {"A", "B", "C"};
    return mintSelfsite >= 0 && mintSelfsite <= 2 ? QString::fromUtf8(s[mintSelfsite]) : QString();
}

QString frmHeronType::ConectionPoint() const
{
    return mintPoint == 0   ? QStringLiteral("終点")
           : mintPoint == 1 ? QStringLiteral("始点")
                            : QString();
}
