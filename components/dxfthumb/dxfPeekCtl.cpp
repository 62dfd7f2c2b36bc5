#include "dxfthumb/dxfPeekCtl.h"

#include <cmath>

#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "dxfthumb/PictureBox.h"
#include "dxfthumb/modDXFObtain.h"
#include "vb/Error.h"

namespace dxfthumb {

namespace {
constexpr int TwipsPerPixel = 15;

int px(int twips)
{
    // Rounded, not cut towards zero: a negative place stays where it belongs.
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

QRect place(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QColor bgr(unsigned c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

const QString GothicFace = QStringLiteral("ＭＳ ゴシック");

QFont gothic(double points)
{
    // The face the tile was designed with; the free IPA face stands in for it.
    QFont::insertSubstitution(GothicFace, QStringLiteral("IPAGothic"));
    QFont f(GothicFace);
    f.setPointSizeF(points);
    return f;
}

// The two rectangle shapes drawn on the tile's surface.
const QRect Shape1 = place(0, 0, 2235, 2025);
const QRect Shape2 = place(60, 0, 2235, 2025);
} // namespace

dxfPeekCtl::dxfPeekCtl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dxfPeekCtl"));
    setFixedSize(px(2340), px(2100));
    setFont(gothic(9.75));

    m_picView = new PictureBox(2000, 1500, this);
    m_picView->setObjectName(QStringLiteral("picView"));
    m_picView->move(px(120), px(120));
    m_picView->installEventFilter(this);

    m_nameStrip = new QFrame(this);
    m_nameStrip->setObjectName(QStringLiteral("nameStrip"));
    m_nameStrip->setGeometry(place(120, 1620, 2055, 315));
    m_nameStrip->setAutoFillBackground(true);
    QPalette strip = m_nameStrip->palette();
    strip.setColor(QPalette::Window, bgr(0xE1B891));
    m_nameStrip->setPalette(strip);
    // A click on the strip beside the name raises nothing.
    m_nameStrip->setAttribute(Qt::WA_NoMousePropagation);

    m_txtName = new QLineEdit(m_nameStrip);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setGeometry(place(0, -30, 1995, 330));
    m_txtName->setAlignment(Qt::AlignCenter);
    m_txtName->setReadOnly(true);
    m_txtName->setFrame(false);
    m_txtName->setFont(gothic(11.25));
    m_txtName->installEventFilter(this);
    setNameColours(Qt::black, Qt::white);

    // Placed outside the visible tile; nothing uses it.
    m_txtFullPath = new QLineEdit(QStringLiteral("Text2"), this);
    m_txtFullPath->setObjectName(QStringLiteral("txtFullPath"));
    m_txtFullPath->setGeometry(place(240, 4410, 2505, 270));
}

dxfPeekCtl::~dxfPeekCtl() = default;

QString dxfPeekCtl::mfGetFileTitle(const QString& path)
{
    const int slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString name = path.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

long dxfPeekCtl::setFileFullPath(const QString& path)
{
    try {
        m_fullPath = path;
        m_txtName->setText(mfGetFileTitle(path));
        m_fileName = m_txtName->text();

        const std::string file = QFile::encodeName(path).toStdString();
        // The reader fits the scale at the end of a run, so the first run only
        // finds the window and the second draws in it.
        m_picView->Cls();
        const auto first = modDXFObtain::gsViewDXFFile(file, *m_picView);
        if (!first.opened)
            return first.status;
        m_picView->Cls();
        const auto second = modDXFObtain::gsViewDXFFile(file, *m_picView);
        return first.status != 0 ? first.status : second.status;
    } catch (const vb::Error& e) {
        return e.number();
    } catch (const std::bad_alloc&) {
        return vb::ErrOutOfMemory;
    } catch (...) {
        return 51; // internal error
    }
}

void dxfPeekCtl::setBackFlag(bool value)
{
    if (value) {
        m_picView->setForeColor(0xFFFFFF);
        m_picView->setBackColor(0);
    } else {
        m_picView->setForeColor(0);
        m_picView->setBackColor(0xFFFFFF);
    }
    m_backMode = value;
}

void dxfPeekCtl::GotForcus()
{
    setNameColours(bgr(0xFFFFFF), bgr(0xC00000));
}

void dxfPeekCtl::LostForcus()
{
    setNameColours(Qt::black, Qt::white);
}

void dxfPeekCtl::setNameColours(const QColor& text, const QColor& base)
{
    QPalette pal = m_txtName->palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, base);
    m_txtName->setPalette(pal);
}

void dxfPeekCtl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setBrush(Qt::NoBrush);
    p.setPen(bgr(0xE1B891));
    p.drawRect(Shape1.adjusted(0, 0, -1, -1));
    p.setPen(bgr(0xC0C0C0));
    p.drawRect(Shape2.adjusted(0, 0, -1, -1));
}

bool dxfPeekCtl::onShapeOutline(const QPoint& pos) const
{
    for (const QRect& r : {Shape1, Shape2}) {
        const QRect inner = r.adjusted(1, 1, -1, -1);
        if (r.contains(pos) && !inner.contains(pos))
            return true;
    }
    return false;
}

void dxfPeekCtl::raisePress(Qt::MouseButton button)
{
    // A host's handler must not take the event loop down with it.
    try {
        if (button == Qt::LeftButton)
            emit LeftClick();
        else if (button == Qt::RightButton)
            emit RightClick();
    } catch (...) {
    }
}

void dxfPeekCtl::raiseDouble()
{
    try {
        emit DblClick();
    } catch (...) {
    }
}

void dxfPeekCtl::mousePressEvent(QMouseEvent* event)
{
    if (!onShapeOutline(event->position().toPoint()))
        raisePress(event->button());
    event->accept();
}

void dxfPeekCtl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!onShapeOutline(event->position().toPoint()))
        raiseDouble();
    event->accept();
}

bool dxfPeekCtl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picView || watched == m_txtName) {
        if (event->type() == QEvent::MouseButtonPress) {
            raisePress(static_cast<QMouseEvent*>(event)->button());
            // The picture does not take the press itself; it must not reach
            // the tile as a second one.
            return watched == m_picView;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            raiseDouble();
            return watched == m_picView;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dxfthumb
