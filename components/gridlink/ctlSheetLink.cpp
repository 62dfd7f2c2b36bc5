#include "ctlSheetLink.h"

#include "vb/Error.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

namespace {
constexpr int Twips = 15; // twips per pixel
// Run-time sizes of the control, in twips.
constexpr int DebugWidth = 6330, DebugHeight = 4080, IconSize = 480;
// A field position the recordset does not have.
constexpr long ErrItemNotFound = 3265;
} // namespace

ctlSheetLink::ctlSheetLink(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlSheetLink"));
    sprConv = new grid::Spread(this);
    sprConv->setObjectName(QStringLiteral("sprConv"));
    sprConv->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック")));
    sprConv->setGeometry(480 / Twips, 480 / Twips, 5595 / Twips, 3495 / Twips);
    picSya = new QLabel(this);
    picSya->setObjectName(QStringLiteral("picSya"));
    picSya->setGeometry(0, 0, 510 / Twips, 510 / Twips);
    picSya->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    picSya->setAutoFillBackground(true);
    picSya->installEventFilter(this);
    applySize();
}

void ctlSheetLink::setProp_Direction(long direction)
{
    // Copy counts keep the old direction until the visible grid is set again.
    m_direction = direction;
    emit propertyChanged(QStringLiteral("Prop_Direction"));
}

void ctlSheetLink::setProp_Debug(bool on)
{
    m_debug = on;
    applySize();
    emit propertyChanged(QStringLiteral("prop_Debug"));
}

void ctlSheetLink::applySize()
{
    const QSize s = m_debug ? QSize(DebugWidth / Twips, DebugHeight / Twips)
                            : QSize(IconSize / Twips, IconSize / Twips);
    setFixedSize(s);
    sprConv->setVisible(m_debug);
}

void ctlSheetLink::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    applySize();
}

bool ctlSheetLink::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == picSya && e->type() == QEvent::MouseButtonDblClick) {
        setProp_Debug(!m_debug);
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void ctlSheetLink::mfBindFieldColumns(grid::BoundSource* source)
{
    for (long b = 1; m_startCol + b - 1 <= m_endCol; ++b) {
        const long field = m_startCol + b - 1;
        if (!source || field < 0 || field >= source->fieldCount())
            throw vb::Error(ErrItemNotFound, "ctlSheetLink",
                            "no field at position " + std::to_string(field));
        sprConv->setCol(b);
        sprConv->setDataField(source->fieldName(int(field)));
    }
    sprConv->setDataSource(source);
}

void ctlSheetLink::setProp_DataSource(grid::BoundSource* source)
{
    mfBindFieldColumns(source);
    emit propertyChanged(QStringLiteral("prop_DataSource"));
}

void ctlSheetLink::setProp_Spread(grid::Spread* visible)
{
    linkStoredFields(visible);
    m_spread = visible;
    mlngCopyCols = mlngCopyRows = 0;
    if (visible) {
        if (m_direction == grid::横) {
            mlngCopyCols = visible->MaxRows();
            mlngCopyRows = visible->MaxCols();
        } else {
            mlngCopyCols = visible->MaxCols();
            mlngCopyRows = visible->MaxRows();
        }
    }
    emit propertyChanged(QStringLiteral("prop_Spread"));
}

// The visible cells take what the fields they are written to store: a
// cell copied to a number field takes numbers and shows a typed one as the
// data give it back at once (100.0 as 100), as when the form reads the data
// again; a text cell takes no more than its field keeps.
void ctlSheetLink::linkStoredFields(grid::Spread* visible)
{
    if (m_spread && m_spread != visible)
        m_spread->setStoredField({});
    if (!visible)
        return;
    visible->setStoredField([self = QPointer<ctlSheetLink>(this)](long c, long r) {
        if (!self)
            return grid::Spread::StoredField{};
        const bool across = self->m_direction == grid::横;
        return self->sprConv->storedField(across ? r : c, across ? c : r);
    });
}

void ctlSheetLink::setProp_StartCol(long field)
{
    m_startCol = field;
    emit propertyChanged(QStringLiteral("prop_StartCol"));
}

void ctlSheetLink::setProp_EndCol(long field)
{
    m_endCol = field;
    emit propertyChanged(QStringLiteral("prop_EndCol"));
}

bool ctlSheetLink::gfGetData()
{
    try {
        for (long c = 1; c <= mlngCopyCols; ++c)
            for (long r = 1; r <= mlngCopyRows; ++r) {
                // Inner cells past the records read as empty.
                const QString text = sprConv->cellText(c, r);
                const bool ok = m_direction == grid::横 ? m_spread->SetText(r, c, text)
                                                         : m_spread->SetText(c, r, text);
                if (!ok)
                    return false;
            }
        return true;
    } catch (...) {
        return false;
    }
}

bool ctlSheetLink::gfSetData(long& aCol, long& aRow)
{
    if (!m_spread)
        return false;
    const long ic = m_direction == grid::横 ? aRow : aCol;
    const long ir = m_direction == grid::横 ? aCol : aRow;
    QString old;
    try {
        QString text;
        if (!m_spread->GetText(aCol, aRow, text) || !sprConv->model()->contains(ic, ir))
            return false;
        old = sprConv->cellText(ic, ir);
        sprConv->SetText(ic, ir, text);
        sprConv->SetCellDirtyFlag(ic, ir, true);
        sprConv->setAction(grid::ActionSaveData);
        sprConv->setChangeMade(false);
        return true;
    } catch (...) {
        // A text refused for want of room or rights on the disk stays in
        // both grids, still changed in the inner one, so the next write
        // keeps it once the disk is mended.
        if (grid::BoundSource* source = sprConv->DataSource(); source && source->refusalKeepsValue())
            return false;
        // Any other refused text leaves the inner grid as the data hold it,
        // so the next write does not carry the failed cell along, and the
        // visible cell shows it again: the screen never shows a value the
        // file lacks.
        const QString stored = storedText(ic, ir, old);
        sprConv->SetText(ic, ir, stored);
        sprConv->SetCellDirtyFlag(ic, ir, false);
        m_spread->SetText(aCol, aRow, m_spread->shownForm(aCol, aRow, stored));
        return false;
    }
}

QString ctlSheetLink::storedText(long ic, long ir, const QString& fallback) const
{
    grid::BoundSource* source = sprConv->DataSource();
    const QString field = [&] {
        const long was = sprConv->Col();
        sprConv->setCol(ic);
        const QString name = sprConv->DataField();
        sprConv->setCol(was);
        return name;
    }();
    if (!source || field.isEmpty() || ir < 1 || ir > source->recordCount())
        return fallback;
    for (int f = 0; f < source->fieldCount(); ++f)
        if (source->fieldName(f).compare(field, Qt::CaseInsensitive) == 0)
            return source->fieldText(int(ir - 1), f);
    return fallback;
}

bool ctlSheetLink::gfSetDataAll()
{
    if (!m_spread)
        return true;
    try {
        for (long c = 1; c <= mlngCopyCols; ++c)
            for (long r = 1; r <= mlngCopyRows; ++r) {
                QString text;
                const long oc = m_direction == grid::横 ? r : c;
                const long orow = m_direction == grid::横 ? c : r;
                if (!m_spread->GetText(oc, orow, text) || !sprConv->model()->contains(c, r))
                    return false;
                sprConv->SetText(c, r, text.trimmed());
                sprConv->SetCellDirtyFlag(c, r, true);
            }
        sprConv->setAction(grid::ActionSaveData);
        sprConv->setChangeMade(false);
        return true;
    } catch (...) {
        // The inner grid shows again what the data hold for every refused
        // cell; so does the visible grid.
        for (long c = 1; c <= mlngCopyCols; ++c)
            for (long r = 1; r <= mlngCopyRows; ++r)
                if (sprConv->model()->contains(c, r)) {
                    const long oc = m_direction == grid::横 ? r : c;
                    const long orow = m_direction == grid::横 ? c : r;
                    m_spread->SetText(oc, orow, m_spread->shownForm(oc, orow, sprConv->cellText(c, r)));
                }
        return false;
    }
}

void ctlSheetLink::readProperties(const QVariantMap& bag, grid::BoundSource* dataSource,
                                  grid::Spread* spread)
{
    sprConv->setDataSource(dataSource);
    linkStoredFields(spread);
    m_spread = spread;
    m_debug = bag.value(QStringLiteral("prop_Debug"), false).toBool();
    m_direction = bag.value(QStringLiteral("Prop_Direction"), 0).toLongLong();
    m_startCol = bag.value(QStringLiteral("prop_StartCol"), 1).toLongLong();
    m_endCol = bag.value(QStringLiteral("prop_EndCol"), 0).toLongLong();
    applySize();
}

QVariantMap ctlSheetLink::writeProperties() const
{
    QVariantMap bag;
    bag[QStringLiteral("prop_DataSource")] = QVariant::fromValue<void*>(sprConv->DataSource());
    bag[QStringLiteral("prop_Spread")] = QVariant::fromValue<void*>(m_spread.data());
    bag[QStringLiteral("prop_Debug")] = m_debug;
    bag[QStringLiteral("Prop_Direction")] = qlonglong(m_direction);
    bag[QStringLiteral("prop_StartCol")] = qlonglong(m_startCol);
    bag[QStringLiteral("prop_EndCol")] = qlonglong(m_endCol);
    return bag;
}
