/*
 * Edits the write, display and search switches and the names of 16 layers. gfShow() copies the
 * drawing's state into the boxes, the click handlers keep the three columns consistent with each
 * other, and ok() copies everything back. The handlers hang on clicked, which setChecked() does
 * not emit, so code that ticks a box must apply the pairing rules itself, as setAll() does. Until
 * OK is pressed the changes exist in the boxes alone.
 */
#include "forms/dlgLayer.h"

#include "api/CadRoot.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cadfilesforms {

namespace {
// Builds an object name with its row number: "chkDisp" and 3 give "chkDisp(3)".
QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }
} // namespace

dlgLayer::dlgLayer() : ToolDialog("dlgLayer", "レイヤの指定")
{
    auto* top = new QVBoxLayout(this);
    auto* rows = new QGridLayout;
    for (int column = 0; column < 2; ++column) {
        // Each half of the table takes five grid columns, starting at 0 and 5.
        const int c = column * 5;
        const char* heads[] = {"", "作図", "表示", "検索", "名称"};
        for (int h = 0; h < 5; ++h)
            rows->addWidget(new QLabel(heads[h], this), 0, c + h);
    }
    for (int i = 1; i <= 16; ++i) {
        // Layers 1 to 8 fill the left half and 9 to 16 the right, below the headings in row 0.
        // Layer 9 gives row 8 % 8 + 1 = 1 and column 8 / 8 * 5 = 5.
        const int row = (i - 1) % 8 + 1, c = (i - 1) / 8 * 5;
        rows->addWidget(new QLabel(QString::number(i), this), row, c);
        m_write[i] = new QCheckBox(this);
        m_write[i]->setObjectName(indexed("chkWrite", i));
        m_disp[i] = new QCheckBox(this);
        m_disp[i]->setObjectName(indexed("chkDisp", i));
        m_search[i] = new QCheckBox(this);
        m_search[i]->setObjectName(indexed("chkSearch", i));
        m_name[i] = new QLineEdit(this);
        m_name[i]->setObjectName(indexed("txtName", i));
        m_name[i]->setMaxLength(256);
        const QString n = QString::number(i);
        m_write[i]->setToolTip(n + "番レイヤの書き込み設定を変更します");
        m_disp[i]->setToolTip(n + "番レイヤの表示設定を変更します");
        m_search[i]->setToolTip(n + "番レイヤの検索設定を変更します");
        m_name[i]->setToolTip(n + "番レイヤのレイヤ名称を変更する場合はクリックしてください");
        rows->addWidget(m_write[i], row, c + 1);
        rows->addWidget(m_disp[i], row, c + 2);
        rows->addWidget(m_search[i], row, c + 3);
        rows->addWidget(m_name[i], row, c + 4);
        connect(m_write[i], &QCheckBox::clicked, this, [this, i] { writeClicked(i); });
        connect(m_disp[i], &QCheckBox::clicked, this, [this, i] { dispClicked(i); });
        connect(m_search[i], &QCheckBox::clicked, this, [this, i] { searchClicked(i); });
    }
    top->addLayout(rows);

    auto* frames = new QHBoxLayout;
    // The helper captures the constructor's locals by reference and must not outlive it. The
    // button connections copy onAll instead, so they stay valid after the constructor returns.
    const auto frame = [&](const char* caption, const char* onName, const char* onTip, const char* offName,
                           const char* offTip, auto onAll) {
        auto* box = new QGroupBox(caption, this);
        auto* l = new QHBoxLayout(box);
        auto* on = new QPushButton("全設定", box);
        on->setObjectName(onName);
        on->setToolTip(onTip);
        auto* off = new QPushButton("全解除", box);
        off->setObjectName(offName);
        off->setToolTip(offTip);
        l->addWidget(on);
        l->addWidget(off);
        connect(on, &QPushButton::clicked, this, [onAll] { onAll(true); });
        connect(off, &QPushButton::clicked, this, [onAll] { onAll(false); });
        frames->addWidget(box);
    };
    frame("表示チェック", "cmdDispOn", "すべてのレイヤを表示にします", "cmdDispOff",
          "表示レイヤ以外のすべてのレイヤを非表示にします", [this](bool on) { setAllDisp(on); });
    frame("検索チェック", "cmdSearchOn", "すべてのレイヤを検索可能にします", "cmdSearchOff",
          "表示レイヤ以外のすべてのレイヤを検索対象から外します", [this](bool on) { setAllSearch(on); });
    top->addLayout(frames);

    QPushButton* cmdOK = addButtons(top);
    top->addWidget(helpPanel({"レイヤの指定",
                              "作図レイヤ：チェクされているレイヤに書き込みます。作図できるレイヤは１つのみです。表示・検索と連動します。",
                              "表示レイヤ：表示が不要な場合チェックをはずします。非表示を選択した場合、検索レイヤも非検索となります。",
                              "検索レイヤ：検索対象から外したい場合チェックをはずします。検索を選択した場合、表示レイヤも表示となります。",
                              "変更レイヤ毎に各レイヤのチェックボックスをチェックしてください。チェックされたものが有効となります。",
                              "レイヤ名称：レイヤ毎に任意のレイヤ名称を変更できます。"}));
    connect(cmdOK, &QPushButton::clicked, this, [this] { ok(); });
}

short dlgLayer::gfShow(cadapi::CadRoot& root)
{
    m_root = &root;
    // Reads through m_root, which is why the pointer is set before showFrame() does so.
    formLoad();
    return static_cast<short>(showFrame(root, 1));
}

void dlgLayer::formLoad()
{
    m_busy = true;
    for (short i = 1; i <= 16; ++i) {
        const bool write = m_root->intLayerMake(i) != 0;
        m_write[i]->setChecked(write);
        m_disp[i]->setChecked(m_root->intLayerDisp(i) != 0);
        m_search[i]->setChecked(m_root->intLayerSearch(i) != 0);
        m_name[i]->setText(QString::fromStdString(m_root->strLayerName(i)));
        // The write layer's display and search boxes are locked, so the user cannot hide the layer
        // being drawn on or drop it from the search.
        m_disp[i]->setEnabled(!write);
        m_search[i]->setEnabled(!write);
    }
    m_busy = false;
}

void dlgLayer::writeClicked(int row)
{
    if (m_busy)
        return;
    // All rows are cleared and unlocked first, which releases the former write layer; it keeps its
    // display and search ticks. Clicking the box that is already ticked ends with it ticked again,
    // so the choice cannot be emptied by a click.
    for (int i = 1; i <= 16; ++i) {
        m_write[i]->setChecked(false);
        m_disp[i]->setEnabled(true);
        m_search[i]->setEnabled(true);
    }
    m_write[row]->setChecked(true);
    m_disp[row]->setChecked(true);
    m_search[row]->setChecked(true);
    m_disp[row]->setEnabled(false);
    m_search[row]->setEnabled(false);
}

void dlgLayer::dispClicked(int row) { pairClicked(m_disp, m_search, row, false); }

void dlgLayer::searchClicked(int row) { pairClicked(m_search, m_disp, row, true); }

// Enforces the column's own rules first and then updates the partner column for the clicked row.
void dlgLayer::pairClicked(Boxes& own, Boxes& other, int row, bool follow)
{
    if (m_busy)
        return;
    // The write row keeps its box; at least one box stays ticked.
    bool any = false;
    // The scan covers all rows, not just the clicked one, because it also has to learn whether a
    // tick is left in the column.
    for (int i = 1; i <= 16; ++i) {
        if (m_write[i]->isChecked())
            own[i]->setChecked(true);
        any = any || own[i]->isChecked();
    }
    if (!any)
        own[row]->setChecked(true);
    // Hidden rows are not searched; searched rows are shown.
    if (own[row]->isChecked() == follow)
        other[row]->setChecked(follow);
}

// Sets the rows one at a time and runs the click handler for each, so the partner column follows
// the same rules as for single clicks.
void dlgLayer::setAll(Boxes& own, bool on, void (dlgLayer::*clicked)(int))
{
    for (int i = 1; i <= 16; ++i) {
        // Clearing passes over the write layer, which has to stay shown and searched. If no write
        // box is ticked, pairClicked() puts back the last remaining tick, so the column still does
        // not end up empty.
        if (!on && m_write[i]->isChecked())
            continue;
        own[i]->setChecked(on);
        (this->*clicked)(i);
    }
}

void dlgLayer::setAllDisp(bool on) { setAll(m_disp, on, &dlgLayer::dispClicked); }

void dlgLayer::setAllSearch(bool on) { setAll(m_search, on, &dlgLayer::searchClicked); }

void dlgLayer::ok()
{
    // Holds the click handlers from here on; formLoad() clears the flag at the next opening.
    m_busy = true;
    // All 16 rows are written, changed or not.
    for (short i = 1; i <= 16; ++i) {
        m_root->setIntLayerMake(i, m_write[i]->isChecked() ? 1 : 0);
        m_root->setIntLayerDisp(i, m_disp[i]->isChecked() ? 1 : 0);
        m_root->setIntLayerSearch(i, m_search[i]->isChecked() ? 1 : 0);
        m_root->setStrLayerName(i, m_name[i]->text().toStdString());
    }
    // Set on each OK, even when the user changed nothing.
    m_root->setSaveCheck(true);
    finish(1);
}

} // namespace cadfilesforms
