/*
 * Moves the marked figures of a drawing to a layer chosen by number or scroll bar. The scroll bar
 * writes into the number field, and the field's change handler sets m_layer and shows the layer's
 * name, so both inputs take one path. ok() passes m_layer to gfMoveMarkedFiguresToLayer(), which
 * gathers the marked figures, prepares the target layer and counts the figures it moved.
 */
#include "forms/frmLayerMove.h"

#include "api/CadRoot.h"
#include "api/FigurePainter.h"
#include "store/CallbackReceiver.h"
#include "store/clsDataBase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace cadfilesforms {

namespace {

// The addresses of the marked figures, taken before any of them moves.
struct MarkedFigures : cadstore::CallbackReceiver
{
    std::vector<long> figures;
    void CB_RangeOutMark(bool&, long, long, long, long lngFigAd, short, double, double, double, double, double,
                         double) override
    {
        figures.push_back(lngFigAd);
    }
};

} // namespace

// Returns how many figures were moved, or 0 if the root has no database.
long gfMoveMarkedFiguresToLayer(cadapi::CadRoot& root, short layer)
{
    cadstore::clsDataBase* db = root.clsDataBase();
    if (!db)
        return 0;
    MarkedFigures marked;
    root.setSetCallBackClass(&marked);
    // The loop below uses the list straight away, so the callbacks must have run by the time this
    // returns.
    root.gsRequestRangeMark(cadapi::CbObject);
    // A head below 1 is taken as level 1 missing, so it is set up under the layer's name before
    // figures go there.
    if (db->gfGetLayerLevelHead(layer, 1) < 1) {
        long place = layer;
        db->gfSetLayer(layer, 1, place, "", root.strLayerName(layer));
    }
    long moved = 0;
    for (long f : marked.figures) {
        long no = 0, level = 0, place = 0;
        std::string name, key;
        db->gfGetLayerLebelNoOfFigureAddress(f, no, level, place, name, key);
        // Figures already at the target are skipped, so they do not count as moved and cause no
        // repaint.
        if (no == layer && level == 1)
            continue;
        // Zero means success here; a figure that fails is left out of the count and the loop goes
        // on.
        if (db->gfMoveFigureToOtherLayer(f, layer, 1, false) == 0)
            ++moved;
    }
    return moved;
}

frmLayerMove::frmLayerMove() : ToolDialog("frmLayerMove", "レイヤ移動")
{
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("移動先レイヤ番号", this));
    m_txtLayerNo = new QLineEdit(this);
    m_txtLayerNo->setObjectName("txtLayerNo");
    m_vsrLayer = new QScrollBar(Qt::Vertical, this);
    m_vsrLayer->setObjectName("vsrLayer");
    m_txtLayerName = new QLineEdit(this);
    m_txtLayerName->setObjectName("txtLayerName");
    row->addWidget(m_txtLayerNo);
    row->addWidget(m_vsrLayer);
    row->addWidget(m_txtLayerName);
    top->addLayout(row);
    QPushButton* cmdOK = addButtons(top, "変更", "cmdClose", "閉じる");
    top->addWidget(helpPanel({"レイヤの移動", "選択された図形を指定のレイヤに移動します。"}));
    connect(m_vsrLayer, &QScrollBar::valueChanged, this, [this] { scrollChanged(); });
    connect(m_txtLayerNo, &QLineEdit::textChanged, this, [this] { numberChanged(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { ok(); });
}

long frmLayerMove::gfShow(cadapi::CadRoot& root)
{
    m_root = &root;
    // Keeps both change handlers quiet while the fields are filled, so m_layer and the name are
    // set by hand.
    m_busy = true;
    m_vsrLayer->setRange(1, 16);
    // The bar is inverted: its lowest position, 16, stands for layer 1.
    m_vsrLayer->setValue(16);
    m_layer = 1;
    m_txtLayerNo->setText("1");
    showName();
    m_busy = false;
    return showFrame(root, 1);
}

void frmLayerMove::showName()
{
    m_txtLayerName->setText(QString::fromStdString(m_root->strLayerName(m_layer)));
}

void frmLayerMove::scrollChanged()
{
    if (m_busy)
        return;
    // Scrolling up raises the number.
    m_txtLayerNo->setText(QString::number(m_vsrLayer->maximum() - m_vsrLayer->value() + 1));
}

void frmLayerMove::numberChanged()
{
    if (m_busy)
        return;
    // Text without a number becomes 1 and 20 becomes 16, so m_layer stays a valid layer number.
    m_layer = static_cast<short>(std::clamp(leadingNumber(m_txtLayerNo->text()), 1L, 16L));
    rewrite(m_txtLayerNo, QString::number(m_layer));
    showName();
}

void frmLayerMove::ok()
{
    // The save flag and the repaint are needed only if a figure really moved.
    if (gfMoveMarkedFiguresToLayer(*m_root, m_layer) > 0) {
        m_root->setSaveCheck(true);
        if (cadapi::FigurePainter* painter = m_root->clsOutputFigure())
            painter->gsPaintAll();
    }
    // The window closes with 0 even if nothing was moved.
    finish(0);
}

} // namespace cadfilesforms
