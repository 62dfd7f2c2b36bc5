#pragma once

// What the three attribute windows share: the opening modes and their
// captions, "変更" (apply to the marked figures, the window stays open) and
// "閉じる" or Escape (close; in mode 0 the window's values become the
// current attributes and the host is asked to refresh its format bar), the
// modal showing centred on the screen with the normal pointer, the colour
// palette, and the shared guard around every handler.

#include <QDialog>
#include <QFrame>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace cadapi {
class CadRoot;
}

namespace cadedit {
class clsAtribute;
class clsEditFigure;
} // namespace cadedit

namespace cadeditforms {

class AttributeWindow : public QDialog
{
    Q_OBJECT
public:
    short mode() const { return m_mode; }

protected:
    AttributeWindow(const char* name, const QString& caption, int widthTwips, int heightTwips);

    // The mode's caption suffix and the apply button; any other mode keeps
    // both as laid out.
    void msSetMode(short mode);
    // Centred, modal, normal pointer while shown. Answers the close flag.
    long msRunModal();
    // Each handler runs inside the shared guard.
    void handle(QWidget* control, const char* signal, std::function<void()> work);
    void guarded(const std::function<void()>& work);
    // The palette on a colour; true when one was chosen.
    bool msChooseColour(const std::string& title, long& colour);
    static void showColour(QPushButton* button, long colour);
    static void showButtonFace(QPushButton* button);

    virtual void msApply() = 0;
    // Mode 0: the window's values become the current attributes.
    virtual void msSetCurrent() = 0;
    virtual const char* groupWord() const = 0;
    // The value the close button leaves in the close flag.
    virtual long closeFlag() const = 0;

    // The message strip `picMsg` at the window's top with its help lines
    // `lblHelp`(i), `leftTwips` in from its edge and `widthTwips` wide.
    void msAddHelp(const std::vector<const char*>& lines, int leftTwips, int widthTwips);
    // Lays the help lines one below the other, each as high as its text
    // takes at its width and the window's font (a hidden line takes no
    // room); the controls under the strip follow it at their designed
    // distances, `stretch` (when set) takes what the designed height leaves
    // below them, and the button strip stays under them all: the window
    // keeps its designed height unless its texts need more. Runs again after
    // a line is narrowed or hidden.
    void msLayOutHelp(QWidget* stretch = nullptr);

    cadedit::clsEditFigure* editOwner() const;
    cadedit::clsAtribute* atribute() const;

    void keyPressEvent(QKeyEvent* event) override;

    cadapi::CadRoot* m_root = nullptr;
    short m_mode = 0;
    long m_closed = 0;
    QString m_caption;
    QWidget* m_picCommand = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdClose = nullptr;
    std::vector<QLabel*> m_lblHelp;

private:
    void msClose();

    QFrame* m_picMsg = nullptr;
    int m_designHeight = 0; // twips
};

// A picture box of a window: it draws itself from the window's values and
// answers a left click.
class PictureFrame : public QFrame
{
public:
    PictureFrame(QWidget* parent, const QString& name, std::function<void(QPainter&, const QRect&)> draw,
                 std::function<void()> click = {});

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::function<void(QPainter&, const QRect&)> m_draw;
    std::function<void()> m_click;
};

// Twips of the forms to pixels.
int px(int twips);
void placeTwips(QWidget* w, int left, int top, int width, int height);

} // namespace cadeditforms
