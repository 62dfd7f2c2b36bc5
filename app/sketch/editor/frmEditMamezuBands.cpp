// The format bands kept in step with the drawing control's current
// attributes: a band change becomes a FormatSet word; the control's
// requests write the bands, and read-backs fetch every value of a group.

#include "sketch/editor/frmEditMamezu.h"

#include "menubar/UCMENUBOX.h"
#include "vb/Conversions.h"
#include "widget/UCQXCAD.h"

#include <QStringList>

#include <climits>
#include <cmath>
#include <functional>

namespace sketch {

namespace {

using Box = menubar::UCMENUBOX;

enum class Kind { Long, Short, Boolean };

// One attribute: its group, the read-back word, the control's request
// word, and the band property.
struct Attribute
{
    const char* group;
    const char* readBack;
    const char* request;
    Kind kind;
    std::function<long(Box&)> get;
    std::function<void(Box&, long)> set;
};

template <class Get, class Set> Attribute longAttr(const char* g, const char* rb, const char* rq, Get get, Set set)
{
    return {g, rb, rq, Kind::Long, [get](Box& b) { return long((b.*get)()); }, [set](Box& b, long v) { (b.*set)(v); }};
}
template <class Get, class Set> Attribute shortAttr(const char* g, const char* rb, const char* rq, Get get, Set set)
{
    return {g, rb, rq, Kind::Short, [get](Box& b) { return long((b.*get)()); },
            [set](Box& b, long v) { (b.*set)(int(v)); }};
}
template <class Get, class Set> Attribute boolAttr(const char* g, const char* rb, const char* rq, Get get, Set set)
{
    return {g, rb, rq, Kind::Boolean, [get](Box& b) { return (b.*get)() ? -1L : 0L; },
            [set](Box& b, long v) { (b.*set)(v != 0); }};
}

// In read-back order. Each request writes the band of its own name (the
// drawing control sends the line width with the width's request).
const std::vector<Attribute>& attributes()
{
    static const std::vector<Attribute> table = {
        longAttr("Vector", "FormatGetLineColor", "SetFormatToolBarSetLineColor", &Box::lngLineColor, &Box::setLngLineColor),
        shortAttr("Vector", "FormatGetLineStyle", "SetFormatToolBarSetLineStyle", &Box::intLineStyle, &Box::setIntLineStyle),
        shortAttr("Vector", "FormatGetLineWidth", "SetFormatToolBarSetLineWidth", &Box::intLineWidth, &Box::setIntLineWidth),
        longAttr("Vector", "FormatGetForeColor", "SetFormatToolBarSetForeColor", &Box::lngForeColor, &Box::setLngForeColor),
        longAttr("Vector", "FormatGetBackColor", "SetFormatToolBarSetBackColor", &Box::lngBackColor, &Box::setLngBackColor),
        shortAttr("Vector", "FormatGetFillStyle", "SetFormatToolBarSetFillStyle", &Box::intFillStyle, &Box::setIntFillStyle),
        // The font name (read back as text) stands here in the Font group.
        {"Font", "FormatGetFontName", "SetFormatToolBarSetFontName", Kind::Long, nullptr, nullptr},
        longAttr("Font", "FormatGetFontColor", "SetFormatToolBarSetFontColor", &Box::lngFontColor, &Box::setLngFontColor),
        boolAttr("Font", "FormatGetFontBold", "SetFormatToolBarSetFontBold", &Box::blnFontBold, &Box::setBlnFontBold),
        boolAttr("Font", "FormatGetFontStrikethru", "SetFormatToolBarSetFontStrikethru", &Box::blnFontStrike,
                 &Box::setBlnFontStrike),
        boolAttr("Font", "FormatGetFontUnderLine", "SetFormatToolBarSetFontUnderLine", &Box::blnFontUnder,
                 &Box::setBlnFontUnder),
        boolAttr("Font", "FormatGetFontSize", "SetFormatToolBarSetFontSize", &Box::blnFontSize, &Box::setBlnFontSize),
        shortAttr("Dimension", "FormatGetDimArrowTypeS", "SetFormatToolBarSetDimArrowTypeS", &Box::intDimStart,
                  &Box::setIntDimStart),
        shortAttr("Dimension", "FormatGetDimArrowTypeE", "SetFormatToolBarSetDimArrowTypeE", &Box::intDimEnd,
                  &Box::setIntDimEnd),
        shortAttr("Dimension", "FormatGetDimDispType", "SetFormatToolBarSetDimDispType", &Box::intDimPos,
                  &Box::setIntDimPos),
        shortAttr("Dimension", "FormatGetDimDispAway", "SetFormatToolBarSetDimDispAway", &Box::intDimAway,
                  &Box::setIntDimAway),
        shortAttr("Dimension", "FormatGetDimDispOut", "SetFormatToolBarSetDimDispOut", &Box::intDimOut,
                  &Box::setIntDimOut),
        longAttr("Dimension", "FormatGetDimColor", "SetFormatToolBarSetDimColor", &Box::lngDimColor, &Box::setLngDimColor),
    };
    return table;
}

bool isFontName(const Attribute& a) { return !a.get; }

// A value the words carry: a blank before zero and positive numbers.
QString numberText(long v)
{
    return v < 0 ? QString::number(v) : QStringLiteral(" ") + QString::number(v);
}

bool fits(Kind kind, long v)
{
    return kind != Kind::Short || (v >= SHRT_MIN && v <= SHRT_MAX);
}

} // namespace

template <class F> void frmEditMamezu::writeBand(F&& write)
{
    // The band reports a write of a new value as a change while it is being
    // written; that report is the window's own and goes back to nobody.
    // Bands that report nothing leave nothing armed for the user's next change.
    mblnSkipBandEvent = true;
    write();
    mblnSkipBandEvent = false;
}

void frmEditMamezu::sendBandChange(const char* word, const QString& value)
{
    if (mblnSkipBandEvent) {
        mblnSkipBandEvent = false;
        return;
    }
    send(QString::fromLatin1(word), value);
}

void frmEditMamezu::msBindBandEvents()
{
    Box* b = m_menuBox;
    const auto num = [this](const char* word) {
        return [this, word](auto& v) { sendBandChange(word, numberText(long(v))); };
    };
    connect(b, &Box::ChangeLineColor, this, num("FormatSetLineColor"));
    connect(b, &Box::ChangeLineWidth, this, num("FormatSetLineWidth"));
    connect(b, &Box::ChangeLineStyle, this, num("FormatSetLineStyle"));
    connect(b, &Box::ChangeForeColor, this, num("FormatSetForeColor"));
    connect(b, &Box::ChangeBackColor, this, num("FormatSetBackColor"));
    connect(b, &Box::ChangeFillStyle, this, num("FormatSetFillStyle"));
    connect(b, &Box::ChangeFontColor, this, num("FormatSetFontColor"));
    connect(b, &Box::ChangeFontName, this,
            [this](std::string& name) { sendBandChange("FormatSetFontName", QString::fromStdString(name)); });
    const auto flag = [this](const char* word, const char* on) {
        return [this, word, on](bool& v) { sendBandChange(word, QString::fromLatin1(v ? on : "0")); };
    };
    connect(b, &Box::ChangeFontBold, this, flag("FormatSetFontBold", "1"));
    connect(b, &Box::ChangeFontStrike, this, flag("FormatSetFontStrike", "1"));
    connect(b, &Box::ChangeFontUnderLine, this, flag("FormatSetFontUnderLine", "1"));
    connect(b, &Box::ChangeFontSize, this, flag("FormatSetFontSize", "-1"));
    connect(b, &Box::ChangeDimColor, this, num("FormatSetDimColor"));
    connect(b, &Box::ChangeDimArrowType, this, [this](int& index, int& type) {
        if (mblnSkipBandEvent) {
            mblnSkipBandEvent = false;
            return;
        }
        if (index == 0 || index == 1)
            send(QString::fromLatin1(index == 0 ? "FormatSetDimArrowTypeS" : "FormatSetDimArrowTypeE"),
                 numberText(type));
    });
    connect(b, &Box::ChangeDimDispType, this, num("FormatSetDimDispType"));
    connect(b, &Box::ChangeDimDispAway, this, num("FormatSetDimDispAway"));
    connect(b, &Box::ChangeDimDispOut, this, num("FormatSetDimDispOut"));
}

void frmEditMamezu::msRefreshFormatBands(const QString& group)
{
    if (!m_cad || !m_menuBox)
        return;
    for (const Attribute& a : attributes()) {
        if (!group.isEmpty() && group != QLatin1String(a.group))
            continue;
        if (isFontName(a)) {
            // The name comes back as text in the second word; an empty
            // answer leaves the band's name as it is.
            QStringList words{QString::fromLatin1(a.readBack)};
            sendWords(words);
            const QString name = words.size() > 1 ? words[1] : QString();
            if (!name.isEmpty())
                writeBand([&] { m_menuBox->setStrFontName(name.toStdString()); });
            continue;
        }
        const long v = send(QString::fromLatin1(a.readBack));
        if (fits(a.kind, v))
            writeBand([&] { a.set(*m_menuBox, v); });
    }
}

void frmEditMamezu::matchBandNumber(const QString& request, const QString& value)
{
    for (const Attribute& a : attributes()) {
        if (request != QLatin1String(a.request) || isFontName(a))
            continue;
        const double d = vb::Val(value.toStdString());
        if (!std::isfinite(d) || d < double(LONG_MIN) || d > double(LONG_MAX))
            return;
        const long v = std::lround(d);
        // A value no 16-bit band can hold is no attribute of the control's:
        // the band keeps what it shows.
        if (!fits(a.kind, v) || v < INT32_MIN || v > INT32_MAX)
            return;
        if (a.get(*m_menuBox) != v || a.kind == Kind::Boolean)
            writeBand([&] { a.set(*m_menuBox, v); });
        return;
    }
}

void frmEditMamezu::matchBandFontName(const QString& name)
{
    // An empty name keeps the band's own.
    if (name.isEmpty() || name.toStdString() == m_menuBox->strFontName())
        return;
    writeBand([&] { m_menuBox->setStrFontName(name.toStdString()); });
}

void frmEditMamezu::onRequestCommand(const QString& message1, const QString& message2)
{
    if (!m_menuBox)
        return;
    if (message1 == QLatin1String("RefreshFormatToolBar"))
        msRefreshFormatBands(message2);
    else if (message1 == QLatin1String("SetFormatToolBarSetFrame3D"))
        m_menuBox->setIntAppearance(1);
    else if (message1 == QLatin1String("SetFormatToolBarSetFrameFlat"))
        m_menuBox->setIntAppearance(0);
    else if (message1 == QLatin1String("SetFormatToolBarSetFontName"))
        matchBandFontName(message2);
    else if (message1.startsWith(QLatin1String("SetFormatToolBarSet")))
        matchBandNumber(message1, message2);
}

} // namespace sketch
