#pragma once

// The line-width, line-style and fill-style pop-ups of the line-and-paint
// band: borderless windows at the mouse cursor whose picture buttons
// (cmdSel_0 ...) pick a choice; Escape or a right click answers -1. The same
// windows draw the band buttons' pictures. frmColor wraps the colour dialog.

#include <QDialog>

#include <vector>

class QAbstractButton;
class QPushButton;

namespace menubar {

class PickerForm : public QDialog
{
    Q_OBJECT
public:
    // Shows the picker modally at the cursor; the choice's number or -1.
    long gfShowForm(QWidget* ownerForm, int current);

protected:
    PickerForm(const char* name, int widthTwips, int heightTwips, int choices, int buttonWidthTwips,
               const std::vector<int>& topsTwips);
    virtual void drawChoice(int index, QAbstractButton& button) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::vector<QPushButton*> m_buttons;
    long m_result = -1;
};

class frmLineWidth : public PickerForm
{
    Q_OBJECT
public:
    frmLineWidth();
    // A line of `width` pixels in the colour across the button's picture.
    static void gsSetImage(long colour, int width, QAbstractButton* button);

protected:
    void drawChoice(int index, QAbstractButton& button) override;
};

class frmLineStyle : public PickerForm
{
    Q_OBJECT
public:
    frmLineStyle();
    // A one-pixel line in the pen style (0 solid .. 4 dash-dot-dot).
    static void gsSetImage(long colour, int width, int style, QAbstractButton* button);

protected:
    void drawChoice(int index, QAbstractButton& button) override;
};

class frmFillStyle : public PickerForm
{
    Q_OBJECT
public:
    frmFillStyle();
    // A box in the fill style (0 transparent, 1 solid, 2-7 hatches).
    static void gsSetImage(long lineColour, long foreColour, long backColour, int style,
                           QAbstractButton* button);

protected:
    void drawChoice(int index, QAbstractButton& button) override;
};

// The colour dialog at the cursor: the colour chosen, or -1.
class frmColor
{
public:
    static long gfShowForm(QWidget* ownerForm, long colour);
};

} // namespace menubar
