#pragma once

// A tile that shows one DXF file as a small drawing with the file's name
// beneath it. The DXF browser of the CAD control places an array of them.
// The tile keeps no settings between runs.

#include <QString>
#include <QWidget>

class QFrame;
class QLineEdit;

namespace dxfthumb {

class PictureBox;

// The name by which hosts create the tile.
inline constexpr char dxfPeekClassName[] = "dxfPeek.dxfPeekCtl";

class dxfPeekCtl : public QWidget
{
    Q_OBJECT
public:
    explicit dxfPeekCtl(QWidget* parent = nullptr);
    ~dxfPeekCtl() override;

    // The name shown, as read back from txtName after the last path.
    QString FileName() const { return m_fileName; }
    QString FileFullPath() const { return m_fullPath; }
    // Shows the file: name, then the drawing fitted to the picture. 0, or the
    // run-time error number of a file that cannot be opened or is damaged;
    // what could be read is drawn either way. Never throws.
    long setFileFullPath(const QString& path);
    // True: white on black; false: black on white. Erases the drawing; a new
    // path draws in the new colours.
    void setBackFlag(bool value);

    // Name part of a path: after the last folder separator, before the last
    // dot that follows it.
    static QString mfGetFileTitle(const QString& path);

    PictureBox* picture() const { return m_picView; }

public slots:
    void GotForcus();
    void LostForcus();

signals:
    void DblClick();
    void RightClick();
    void LeftClick();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void raisePress(Qt::MouseButton button);
    void raiseDouble();
    bool onShapeOutline(const QPoint& pos) const;
    void setNameColours(const QColor& text, const QColor& base);

    PictureBox* m_picView = nullptr;
    QFrame* m_nameStrip = nullptr;
    QLineEdit* m_txtName = nullptr;
    QLineEdit* m_txtFullPath = nullptr;
    bool m_backMode = false;
    QString m_fileName;
    QString m_fullPath;
};

} // namespace dxfthumb
