#pragma once

// The grid-bridge control: an invisible control of the entry forms holding an
// inner grid bound to a data control, which copies cell texts between that
// inner grid and a visible grid of the form, optionally transposed, and over
// a chosen range of the recordset's fields. At run time it shows only its
// icon; the debug size shows the inner grid.

#include "grid/SheetLink.h"
#include "grid/Spread.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QLabel;

class ctlSheetLink : public QWidget, public grid::ISheetLink
{
    Q_OBJECT
public:
    explicit ctlSheetLink(QWidget* parent = nullptr);

    long Prop_Direction() const override { return m_direction; }
    void setProp_Direction(long direction) override;
    bool prop_Debug() const { return m_debug; }
    void setProp_Debug(bool on);
    grid::BoundSource* prop_DataSource() const override { return sprConv->DataSource(); }
    void setProp_DataSource(grid::BoundSource* source) override;
    grid::Spread* prop_Spread() const override { return m_spread; }
    void setProp_Spread(grid::Spread* visible) override;
    long prop_StartCol() const override { return m_startCol; }
    void setProp_StartCol(long field) override;
    long prop_EndCol() const override { return m_endCol; }
    void setProp_EndCol(long field) override;

    bool gfGetData() override;
    bool gfSetData(long& aCol, long& aRow) override;
    bool gfSetDataAll();

    // The host form's property bag: the six values under their keys. Loading
    // gives a stored data source to the inner grid without binding columns
    // and takes no copy counts.
    void readProperties(const QVariantMap& bag, grid::BoundSource* dataSource = nullptr,
                        grid::Spread* spread = nullptr);
    QVariantMap writeProperties() const;

    grid::Spread* innerGrid() const { return sprConv; }

signals:
    // Every property change, under its property-bag key.
    void propertyChanged(const QString& key);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void mfBindFieldColumns(grid::BoundSource* source);
    void linkStoredFields(grid::Spread* visible);
    void applySize();
    // The text the data hold for inner cell (ic, ir); `fallback` for a cell
    // of no record.
    QString storedText(long ic, long ir, const QString& fallback) const;

    grid::Spread* sprConv;
    QLabel* picSya;
    QPointer<grid::Spread> m_spread;
    long m_direction = grid::縦;
    bool m_debug = false;
    long m_startCol = 1;
    long m_endCol = 0;
    long mlngCopyCols = 0;
    long mlngCopyRows = 0;
};
