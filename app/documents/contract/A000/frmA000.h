#pragma once

// The entry form of the submission checklist: the open job's names and one
// grid per group of documents, each row with its 提出 and 完了 ticks. A
// tick is stored the moment it is clicked; a 完了 tick also marks the
// document's tree node complete, and the main window reloads its tree.

#include "documents/contract/DocumentFormFrame.h"

#include <array>

class QLabel;
namespace grid {
class Spread;
}

class frmA000 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmA000(QWidget* parent = nullptr);
    ~frmA000() override;

    grid::Spread* body(int index) const { return sprBody[index]; }

protected:
    long mfSetFooter() override;
    long mfLoadData() override;
    bool savesOnClose() const override { return false; }
    bool showsLoadMessage() const override { return false; }
    void finishShow() override;

private:
    void buildControls();
    void layoutGrids();
    void sprBody_ButtonClicked(int index, long col, long row, int buttonDown);
    void sprBody_KeyDown(int index, int& keyCode, int shift);
    long mfSaveRow(grid::Spread& grid, int index);
    long mfUpdateTeisyutu(grid::Spread& grid, int index, long row);
    long mfUpdateTreeComplete(grid::Spread& grid, long row);
    void msScrollToCell(grid::Spread& grid, long col, long row, bool setFocus);
    static bool mfIsTicked(long value) { return value != 0; }

    bool mblnLoading = false;

    QLabel* lblTitle = nullptr;
    QLabel* lblZigyo = nullptr;
    QLabel* lblKouji = nullptr;
    QLabel* lblBukyoku = nullptr;
    std::array<QLabel*, 7> lblKoujiCyaku{};
    std::array<grid::Spread*, 6> sprBody{};
};
