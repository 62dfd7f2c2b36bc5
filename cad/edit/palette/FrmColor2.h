#pragma once

// The colour palette of the drawing control: 48 fixed colours, a preview of
// the chosen one, an optional transparent choice and the platform's colour
// dialog for any other colour. It opens at the pointer and closes with OK,
// cancel, Escape or a right-button press anywhere on it. Colours are VB
// values (red in the low byte); -1 is transparent.
//
// A target of its own (Qt widgets and the forms layer only), so that the
// attribute windows and the menu control share it without the engine.

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;

namespace cadpalette {


class FrmColor2 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kBoxes = 48;
    // The palette's colours, box 0 to 47 in rows of eight.
    static const std::array<long, kBoxes>& paletteColors();

    explicit FrmColor2(QWidget* parent = nullptr);

    // 0 with the chosen colour written, -1 when cancelled (colour untouched).
    long gfShowForm(const std::string& title, bool withTransparent, long& colour);
    // The same with the message as the transparent check box's caption.
    long gfShowFormwithMes(const std::string& title, bool withTransparent, const std::string& message, long& colour);
    // Places a window at the pointer, kept on the screen.
    static void gsMoveWindowToCursor(QWidget& form);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    long mfShowPalette(const std::string& title, bool withTransparent, const std::string& message, long& colour);
    void msLoad();
    void msHideTransparent();
    void msShowSelection(int index);
    void msMakeColor();
    void msCancel();
    static int mfPaletteIndex(long colour);
    long boxColour(int index) const;

    long m_colour = 0;
    long m_callerColour = 0;
    bool m_withTransparent = false;
    bool m_cancelled = false;
    int m_chosen = 0;
    bool m_guard = false;
    QGroupBox* m_fraBasic = nullptr;
    QGroupBox* m_fraSelected = nullptr;
    QCheckBox* m_chkTransparent = nullptr;
    std::array<QFrame*, kBoxes + 1> m_boxes{};
    std::array<QFrame*, 2> m_shapes{};
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdMakeColor = nullptr;
};

} // namespace cadpalette
