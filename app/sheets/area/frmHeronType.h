#pragma once

// The attachment dialog "接辺選択": three pictures of the neighbour triangle
// (its side A, B or C drawn thick) and eighteen samples, one for every
// neighbour side, shared end and own side; a click, a double click or the
// arrow keys choose, OK keeps the choice and stores the check box "do not
// show this dialog", a double click or the window's close box keep the
// choice without storing it, Cancel (or Esc) goes back to the opening
// choice.

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
namespace grid {
class Spread;
}

namespace area {
class PictureControl;
}

class frmHeronType : public QDialog
{
    Q_OBJECT
public:
    explicit frmHeronType(QWidget* parent = nullptr);
    ~frmHeronType() override;

    // Shows the dialog modally for the grid row opened with `code`; the
    // chosen code in `result`. Always 0.
    long FormSow(grid::Spread& grid, long row, long code, long& result);

    QString Opposite() const;
    QString Selfsite() const;
    QString ConectionPoint() const;
    // The user picked an attachment: closed with OK or the close box after
    // choosing a picture (a click or an arrow key), or by a double click. An
    // OK, Enter or close on what the dialog opened with is no choice.
    bool Picked() const { return m_picked; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void Form_Load();
    void Form_KeyDown(int keyCode);
    void msDecodeType(long code);
    void msSelectSample(int element);
    void msSetSelfFromIndex(int element);
    void msSetPointFromIndex(int element);
    void msHighlightSample(int element);
    void cmdOK_Click();
    void cmdCancel_Click();

    grid::Spread* mobjGrid = nullptr;
    long mlngRow = 0;
    long mlngTypeCode = 0;
    int mintOpposite = 0;
    int mintSelfsite = 0;
    int mintPoint = 0;
    bool m_picked = false;
    bool m_choice = false; // a picture clicked or an arrow key since the dialog opened

    // picBaseA 0-6, picBaseB 0-6, picBaseC 0-6.
    std::array<area::PictureControl*, 21> m_pictures{};
    QCheckBox* chkViewType = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
