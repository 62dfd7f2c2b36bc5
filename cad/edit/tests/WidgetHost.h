#pragma once

// The drawing control as the host shows it, for the Select and Edit tests:
// shown offscreen with editing on, words sent as the host sends them,
// mouse presses, drags and the Shift key on the drawing surface, and the
// requests the control raises.

#include "QxcFixture.h"
#include "api/Convert.h"
#include "control/clsCadMain.h"
#include "control/mod_SelCommand.h"
#include "edit/clsSelectFigure.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "store/clsDataBase.h"
#include "widget/UCQXCAD.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

namespace edittest {

using Request = std::pair<std::string, std::string>;

constexpr int kWidthPx = 640, kHeightPx = 480;

using qxctest::P;

struct Host
{
    Host()
    {
        form.resize(kWidthPx + 40, kHeightPx + 40);
        cad = new qxcad::UCQXCAD(&form);
        cad->setQXC_CadType(1000);
        cad->QXC_gsSetSize(kWidthPx * 15, kHeightPx * 15);
        cad->QXC_gsSetOwnerForm(&form);
        cad->setQXC_AppName("スケッチ");
        cad->setQXC_EditEnable(true);
        cad->setQXC_StartFileName("/tmp/none.dxf");
        cad->setQXC_IniFilePath("/tmp/none.dxf");
        cad->QXC_gfSendCommand({"SystemSetRegistorySubKey", "Software\\Test\\QXCAD"});
        QObject::connect(cad, &qxcad::UCQXCAD::QXCgRequestCommand,
                         [this](const QString& a, const QString& b) {
                             requests.emplace_back(a.toStdString(), b.toStdString());
                         });
        form.show();
        pic = cad->findChild<QWidget*>("picBase");
    }
    ~Host() { mod_SelCommand::gsSetRegistryBase(""); }

    cadcontrol::clsCadMain& root() const { return *cad->engine(); }
    cadstore::clsDataBase& db() const { return root().dataBase(); }
    cadedit::clsSelectFigure& select() const
    {
        return *dynamic_cast<cadedit::clsSelectFigure*>(
            root().commandOwner(cadapi::SlotSelectFigure));
    }
    long word(const QStringList& w) { return cad->QXC_gfSendCommand(w); }
    // The world point under a pixel of the drawing.
    std::pair<double, double> world(QPointF p) const
    {
        double x1, y1, x2, y2;
        root().clsConvert()->gsGetWindowPort(x1, y1, x2, y2);
        return {x1 + p.x() * (x2 - x1) / pic->width(), y2 - p.y() * (y2 - y1) / pic->height()};
    }
    cadstore::PointIn at(QPointF p, short nid = 0) const
    {
        auto [x, y] = world(p);
        return P(x, y, nid);
    }
    double px() const { return root().clsConvert()->dblWordPerDot(); }
    long line(QPointF a, QPointF b, long colour = 0)
    {
        db().gsSetLineAttribute(colour, 0, 1);
        db().gfSetLine(cadstore::FidLine, at(a, 1002), at(b, 1005));
        return db().FigureCtrl()->Last();
    }
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p)
    {
        QMouseEvent ev(type, QPointF(p), QPointF(pic->mapToGlobal(p)), button, held, modifiers);
        QCoreApplication::sendEvent(pic, &ev);
    }
    void click(QPoint p)
    {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
    }
    void drag(QPoint a, QPoint b)
    {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, a);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (a + b) / 2);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, b);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, b);
    }
    // The Shift key as the control hands it to the engine; the mouse events
    // that follow carry it too.
    void key(QEvent::Type type, int, Qt::KeyboardModifiers m)
    {
        modifiers = m;
        short code = 16, shift = m & Qt::ShiftModifier ? 1 : 0;
        if (type == QEvent::KeyPress)
            root().SCS_gsKeyDown(code, shift);
        else
            root().SCS_gsKeyUp(code, shift);
    }
    // Gives the figure made last the key and keeps its address.
    long keyed(const std::string& key)
    {
        const long f = db().FigureCtrl()->Last();
        db().gfRenewFigureKeyData(f, key, 0);
        return f;
    }
    bool marked(long figAdd) const { return db().Figure(figAdd)->Mark != 0; }

    QApplication& app = forms::testApplication();
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QWidget form;
    qxcad::UCQXCAD* cad = nullptr;
    QWidget* pic = nullptr;
    std::vector<Request> requests;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

} // namespace edittest
