#pragma once

// A tile of the parts browser: the thumbnail of one parts file, its path and
// the scale it was drawn at, shown as selected or not. A click gives it the
// focus.

#include <QFrame>
#include <QString>

namespace cadfilesforms {

class PreviewBox;

class Part : public QFrame
{
    Q_OBJECT
public:
    Part(int index, QWidget* parent = nullptr);

    QString PartFile() const { return m_file; }
    void setPartFile(const QString& file);
    long PartScale() const { return m_scale; }
    void setPartScale(long scale) { m_scale = scale; }
    PreviewBox* PartPicture() const { return m_picture; }
    void gsSelectOn();
    void gsSelectOff();
    bool selected() const { return m_selected; }

signals:
    void PartClick(int index);
    void PartButton(int index, int button, int shift, double x, double y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_index;
    QString m_file;
    long m_scale = 1;
    bool m_selected = false;
    PreviewBox* m_picture;
};

} // namespace cadfilesforms
