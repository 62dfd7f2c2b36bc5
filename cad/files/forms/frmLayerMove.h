#pragma once

// The layer-move window: moves the marked figures to the chosen layer in the
// store itself, so the figures keep their keys and nothing else changes (the
// clipboard, the paste buffer, the undo step and the current layer).

#include "forms/ToolDialog.h"

class QLineEdit;
class QScrollBar;

namespace cadfilesforms {

class frmLayerMove : public ToolDialog
{
    Q_OBJECT
public:
    frmLayerMove();
    // 0 after the figures were moved, 1 when closed without moving.
    long gfShow(cadapi::CadRoot& root);

protected:
    void cancel() override { finish(1); }

private:
    void scrollChanged();
    void numberChanged();
    void ok();
    void showName();

    QLineEdit* m_txtLayerNo;
    QScrollBar* m_vsrLayer;
    QLineEdit* m_txtLayerName;
    short m_layer = 1;
};

// Moves the marked figures of the drawing to top-level layer `layer`
// (created when missing); answers how many moved.
long gfMoveMarkedFiguresToLayer(cadapi::CadRoot& root, short layer);

} // namespace cadfilesforms
