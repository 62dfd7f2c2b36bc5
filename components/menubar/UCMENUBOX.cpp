/*
 * Turns the owner form's menu tree into bands of tool buttons on a cool bar, next to the tool
 * bands, and keeps their layout in a file. Eleven records, numbered from 1, say what each band is
 * and where it goes. The first show with an owner runs setUp: the file is read into the records,
 * then buildBands builds by position or reuses the standing bands. Clicks end in sendCommand,
 * which passes the item's id to the owner. While m_eventMask is set, commands and height changes
 * are held back. Hiding the control saves the layout and drops the owner.
 */
#include "menubar/UCMENUBOX.h"

#include "forms/MenuCommands.h"
#include "forms/Twips.h"
#include "menubar/CoolBar.h"
#include "menubar/Pickers.h"
#include "menubar/Pictures.h"
#include "menubar/clsMenuBoxCtrl.h"
#include "settings/Profile.h"
#include "text/Cp932.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace menubar {

namespace {

const char* const kIniName = "QXCAD_COOLBAR.INI";

// The group of a top-level menu from its key.
int groupOf(const std::string& key)
{
    // The fragment may stand anywhere in the key and the first test that matches wins, so the
    // order of the tests decides for a key holding two of them: one with both "View" and "Tool" is
    // group 6.
    const auto has = [&](const char* s) { return key.find(s) != std::string::npos; };
    if (has("File"))
        return 1;
    if (has("Select") || has("Edit"))
        return 2;
    if (has("Format"))
        return 3;
    if (has("Make"))
        return 4;
    if (has("Parts"))
        return 5;
    if (has("View"))
        return 6;
    if (has("Tool"))
        return 7;
    if (has("Help"))
        return 8;
    return 0;
}

// What a button shows: the image name to pass to picture() and the tool tip. Both stay empty for
// an item without a key.
struct Look
{
    std::string image;
    std::string tip;
};

// The picture and tip of an item by its group and key.
Look lookUp(int group, const std::string& caption, const std::string& key)
{
    if (key.empty())
        return {};
    struct Entry
    {
        const char* fragment;
        const char* image;
        const char* tip;
    };
    // The first fragment found in the key wins, so a longer fragment must stand before a shorter
    // one it contains: "FileSaveAs" before "FileSave", "SelectReset" before "Select". Swapped, the
    // longer entry would never be reached.
    static const std::vector<std::pair<int, std::vector<Entry>>> table = {
        {1,
         {{"FileEnd", "End", "終了"}, {"FileExit", "End", "終了"}, {"FileNew", "New", "新規"},
          {"FileOpen", "Open", "開く"}, {"FileClose", "Close", "閉じる"},
          {"FileSaveAs", "SaveAs", "名前を付けて保存"}, {"FileSave", "Save", "保存"},
          {"FilePaperSetup", "Paper", "用紙設定"}, {"FilePrintSetup", "PrintPro", "印刷設定"},
          {"FilePrint", "Print", "印刷"}, {"FileDXFViewer", "DxfViewer", "DXFﾋﾞｭｰｱｰ"}}},
        {2,
         {{"SelectReset", "SelectReset", "リセット"}, {"SelectCancel", "SelectCancel", "選択解除"},
          {"SelectAll", "SelectAll", "全選択"}, {"SelectType", "SelectType", "選択方法"},
          {"Select", "Select", "選択"}, {"EditCut", "Cut", "切り取り"}, {"EditCopy", "Copy", "コピー"},
          {"EditPaste", "Paste", "貼り付け"}, {"EditMove", "Move", "移動"}, {"EditScale", "Scale", "拡大縮小"},
          {"EditRotate", "Rotate", "回転"}, {"EditMirror", "Mirror", "反転"},
          {"EditString", "String", "文字編集"}, {"EditDisposal", "LiningUp", "整列"}}},
        {3,
         {{"FormatFigure", "Figure", "線と色書式"}, {"FormatString", "String", "文字書式"},
          {"FormatDimension", "Dimension", "寸法線書式"}}},
        {4,
         {{"MakeLine", "Line", "直線"}, {"MakePolyLine", "PolyLine", "折れ線"},
          {"MakeTriangle", "Triangle", "三角形"}, {"MakeRectangle", "Rectangle", "四角形"},
          {"MakePolygon", "Polygon", "多角形"}, {"MakeCircle", "Circle", "円"},
          {"MakeEllipse", "Ellipse", "楕円"}, {"MakeArc", "Arc", "円弧"}, {"MakeOvalArc", "OvalArc", "楕円弧"},
          {"MakeString", "String", "文字"}, {"MakeDimension", "Dimension", "寸法線"},
          {"MakeDrawer", "Drawer", "引出寸法線"}, {"MakePicture", "Picture", "写真参照"}}},
        {5, {{"PartsLoad", "Load", "部品引用"}, {"PartsSave", "Save", "部品登録"}}},
        {6,
         {{"ViewZoomAll", "ZoomAll", "全図形"}, {"ViewZoomPaper", "ZoomPaper", "用紙全体"},
          {"ViewZoomReturn", "ZoomReturn", "前回"}, {"ViewZoom", "Zoom", "拡大"}, {"ViewPan", "Pan", "パン"},
          {"MenuBar", "MenuBar", "メニュー・バー"}, {"ToolBar", "ToolBar", "ツール・バー"}}},
        {7,
         {{"ToolGrid", "Grid", "グリッド"}, {"ToolSnap", "Snap", "スナップ"}, {"ToolScale", "Scale", "図面縮尺"},
          {"ToolLayer", "Layer", "レイヤー"}, {"ToolGroup", "Group", "グループ"}, {"ToolDB", "DB", "ＤＢ参照"},
          {"ToolSetKey", "Key", "キー登録"}}},
        {8, {{"Help", "Help", ""}}},
    };
    for (const auto& [g, entries] : table) {
        if (g != group)
            continue;
        for (const Entry& e : entries) {
            const std::string f = e.fragment;
            const auto at = key.find(f);
            if (at == std::string::npos)
                continue;
            // "ViewZoom" counts only at the end of the key.
            if (f == "ViewZoom" && at + f.size() != key.size())
                continue;
            return {e.image, e.tip};
        }
    }
    // Reached for group 0 and for keys no fragment matches: the item still gets a button, with the
    // general picture and its own caption as the tip.
    return {"UnderConst", caption};
}

// The caption without its kana and punctuation, for a button's short
// caption: each character is tested in its upper-case, full-width,
// katakana form against the CP932 ranges of kana and punctuation.
std::string withoutKana(const std::string& caption)
{
    std::string out;
    for (char32_t cp : text::toUtf32(caption)) {
        std::string one;
        text::appendUtf8(one, cp);
        QString q = QString::fromStdString(text::toWide(QString::fromStdString(one).toUpper().toStdString()));
        // Hiragana lies 0x60 below katakana in Unicode, so one range test serves both: 0x3042
        // becomes 0x30A2, which is 0x8341 in CP932.
        for (QChar& c : q)
            if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096)
                c = QChar(c.unicode() + 0x60);
        const std::string b = text::toCp932(q.toStdString());
        bool drop = false;
        // A single byte from 0xA1 to 0xDF is half-width katakana or its punctuation.
        if (b.size() == 1) {
            const unsigned v = static_cast<unsigned char>(b[0]);
            drop = v >= 0xA1 && v <= 0xDF;
        } else if (b.size() == 2) {
            const unsigned v = (unsigned(static_cast<unsigned char>(b[0])) << 8) | static_cast<unsigned char>(b[1]);
            // The two-byte ranges are punctuation, the long-vowel mark 0x815B and full-width
            // katakana. The full-width space, 0x8140, lies just below the first range and is kept.
            drop = (v >= 0x8141 && v <= 0x8156) || v == 0x815B || (v >= 0x8340 && v <= 0x8396);
        }
        // The character goes out as it came in; the converted form serves the test alone.
        if (!drop)
            out += one;
    }
    return out;
}

// Gives text for button type 100 only. Up to five characters stay whole; a longer caption first
// loses its kana and is then cut to five. "名前を付けて保存" has eight characters, drops three kana and
// becomes "名前付保存". Counting is done in UTF-32, so a character is never split.
std::string buttonCaption(const std::string& caption, int buttonType)
{
    if (buttonType != 100)
        return {};
    if (text::toUtf32(caption).size() <= 5)
        return caption;
    const std::u32string rest = text::toUtf32(withoutKana(caption));
    return text::toUtf8(rest.substr(0, 5));
}

// Leading number of a text rounded half to even; 0 without one.
double leadingNumber(const std::string& s)
{
    // strtod stops at the first character that is not part of a number, so "12abc" gives 12. If it
    // read nothing, end still equals begin. The fraction is kept here; roundEven does the
    // rounding.
    const char* begin = s.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    return end == begin ? 0.0 : v;
}

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4.
long roundEven(double v)
{
    return long(std::nearbyint(v));
}

// One picker shared by all controls of the process, created at first use, so it can be set before
// any control exists.
ColourPicker& colourPicker()
{
    static ColourPicker picker;
    return picker;
}

} // namespace

// Replaces the picker for all controls; an empty one brings back the colour dialog in
// pickColourWithResult.
void setColourPicker(ColourPicker picker)
{
    colourPicker() = std::move(picker);
}

UCMENUBOX::UCMENUBOX(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UCMENUBOX"));
    m_coolBar = new CoolBar(this);
    connect(m_coolBar, &CoolBar::layoutChanged, this, [this] { fitHeight(); });
    makeToolBands();
    // Reaches only widgets that exist by now, so it has to follow makeToolBands. The menu bands'
    // bars come later and get their own pass in buildMenuBand.
    keepKeyboardOff(this);
    defaultRecords();
    setIntAppearance(1);
    // Remembers the host's control that had the keyboard when a list of a
    // band took it, to hand it back after the pick.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Takes note only when the focus enters from outside within the same window. Moves between
        // the bands' own controls leave the remembered widget as it is.
        if (now && isAncestorOf(now) && old && old->window() == window() && !isAncestorOf(old))
            m_keyboardBefore = old;
    });
}

// Buttons, check boxes and spinners act on a click without the keyboard
// focus, and none is ever the window's default button: Enter and the other
// keys stay with the host's drawing. A list takes the keyboard while the user
// picks from it and hands it back with the pick.
void UCMENUBOX::keepKeyboardOff(QWidget* root)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (auto* b = qobject_cast<QPushButton*>(w))
            b->setAutoDefault(false);
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            list->setFocusPolicy(Qt::ClickFocus);
            // The unique connection lets this pass run again over the same list without handing
            // the keyboard back twice per pick.
            connect(list, &QComboBox::activated, this, &UCMENUBOX::giveKeyboardBack, Qt::UniqueConnection);
        } else if (w->focusPolicy() != Qt::NoFocus && !qobject_cast<QComboBox*>(w->parentWidget())) {
            w->setFocusPolicy(Qt::NoFocus);
        }
    }
}

// Does nothing if the focus has already left the bands, so a focus the host set itself is not
// taken away. The remembered widget is a QPointer and reads as null once it is destroyed.
void UCMENUBOX::giveKeyboardBack()
{
    QWidget* now = QApplication::focusWidget();
    if (m_keyboardBefore && now && isAncestorOf(now) && m_keyboardBefore->isVisible())
        m_keyboardBefore->setFocus(Qt::OtherFocusReason);
}

UCMENUBOX::~UCMENUBOX()
{
    // Destroyed without a termination: nothing is written.
    m_owner = nullptr;
}

void UCMENUBOX::defaultRecords()
{
    for (int r = 1; r <= 11; ++r) {
        BandRecord& b = m_records[std::size_t(r - 1)];
        b = BandRecord{};
        // Records 1 to 8 stand for the menus of the same number, 9 to 11 for the tool bands:
        // record 9 gets 100 + 1 = 101. New rows start at records 2, 4 and 9.
        b.type = r <= 8 ? r : 100 + (r - 8);
        b.bandIndex = r;
        b.position = r;
        b.newRow = r == 2 || r == 4 || r == 9;
    }
}

// Before the first show the form is merely stored and showEvent does the set-up. Once shown, a new
// owner is set up at once, which reads the layout file again.
void UCMENUBOX::setOwnerForm(QWidget* form)
{
    m_owner = form;
    if (form && m_shown)
        setUp();
}

void UCMENUBOX::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_owner)
        return;
    if (!m_shown) {
        m_shown = true;
        setUp();
    }
    // setUp ends with the mask cleared, so it is set again here. Otherwise each visibility call in
    // the loop below would fit the height and could emit ChangeCollBar.
    m_eventMask = true;
    resize(m_owner->width(), m_coolBar->barHeight());
    // Noted here so that the next fitHeight reports a change only if the height then differs from
    // this one.
    m_height = forms::pixelsToTwips(m_coolBar->barHeight());
    m_coolBar->setEnabled(true);
    m_coolBar->show();
    for (int r = 1; r <= 11; ++r)
        setBlnCollBarVisible(r, m_records[std::size_t(r - 1)].visible);
    m_eventMask = false;
}

void UCMENUBOX::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hidden with its window (not merely minimised): the work ends.
    if (event->spontaneous())
        return;
    if (m_shown) {
        m_shown = false;
        gsTerminate();
    }
}

void UCMENUBOX::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_coolBar->setGeometry(0, 0, width(), m_coolBar->barHeight());
    // fitHeight may resize the control and so lead back here. It resizes only when the height
    // differs, which ends the nesting.
    fitHeight();
}

void UCMENUBOX::setUp()
{
    bindFontBand();
    bindVectorBand();
    bindDimensionBand();
    // The file must be read before the build, since the records decide each band's kind, place,
    // width and visibility.
    msLoadBandLayout();
    buildBands();
}

// Builds the bands in order of position, or places the standing ones again if nothing they are
// built from has changed. The mask is set throughout, so the height is not fitted here; a caller
// that needs it fitted must see to that afterwards.
void UCMENUBOX::buildBands()
{
    if (!m_owner)
        return;
    m_eventMask = true;
    const bool barVisible = m_coolBar->isVisible();
    m_coolBar->hide();
    // The record built at each place: the highest-numbered with that position.
    std::array<int, 12> atPlace{};
    for (int r = 1; r <= 11; ++r) {
        const int p = m_records[std::size_t(r - 1)].position;
        // A position outside 1 to 11 leaves the record without a band. If records 3 and 5 both
        // hold position 3, only 5 is built there. Slot 0 is unused and the value 0 means no
        // record.
        if (p >= 1 && p <= 11)
            atPlace[std::size_t(p)] = r;
    }
    clsMenuBoxCtrl reader;
    m_topMenus = int(reader.gfReadMenuBuffer(m_owner));
    std::string from = bandInputs(reader, atPlace);
    // The count matters after msTerminate: the bar is empty then while m_builtFrom may still
    // match, and a full build is needed.
    if (from == m_builtFrom && m_coolBar->count() > 0) {
        // The same menus in the same places: the bands built from them
        // stand, placed again as a new build places them. A host that sets
        // the button look before the control shows would otherwise have
        // every band built twice.
        placeBuiltBands(atPlace);
        m_coolBar->setVisible(barVisible);
        m_eventMask = false;
        return;
    }
    // The tool bands' picture boxes are kept; the menu bands' tool bars go.
    for (int i = 1; i <= m_coolBar->count(); ++i)
        if (QWidget* c = m_coolBar->child(i); c && c != PicLineAndFill && c != PicFont && c != PicDim)
            c->deleteLater();
    m_coolBar->clear();
    // Index 0 marks a record without a band, which placeBuiltBands skips; entries of the former
    // build must not survive.
    m_built = {};
    for (int p = 1; p <= 11; ++p) {
        const int r = atPlace[std::size_t(p)];
        if (!r)
            continue;
        const int type = m_records[std::size_t(r - 1)].type;
        if (type >= 1 && type <= 8) {
            // Menus are counted from 0 and types from 1, so type 3 reads menu 2. Types outside
            // both ranges build nothing.
            if (m_topMenus > 0)
                buildMenuBand(reader, type - 1, r);
        } else if (type >= 101 && type <= 103) {
            buildToolBand(type, r);
        }
    }
    m_builtFrom = std::move(from);
    m_coolBar->setVisible(barVisible);
    m_eventMask = false;
}

// Makes the text that buildBands compares to tell whether a rebuild is needed. Width, row and
// visibility of the records are left out, because placeBuiltBands applies them again anyway. A new
// input to the building of a band has to be added here, or a change to it would leave the old
// bands standing.
std::string UCMENUBOX::bandInputs(const clsMenuBoxCtrl& reader, const std::array<int, 12>& atPlace) const
{
    // Everything a build reads: the button look, the records' kinds by
    // place, and every menu item a band shows.
    std::string in = std::to_string(m_buttonType) + (m_fillFormat ? "F" : "f") + (m_exFontFormat ? "X" : "x");
    for (int p = 1; p <= 11; ++p)
        if (const int r = atPlace[std::size_t(p)])
            in += "|" + std::to_string(r) + ":" + std::to_string(m_records[std::size_t(r - 1)].type);
    // A std::function, since the lambda calls itself for the sub-items. The control characters
    // keep neighbouring fields apart and the braces mark the nesting, so that a moved item changes
    // the text.
    const std::function<void(const ClsMenuBuffer&)> item = [&](const ClsMenuBuffer& n) {
        in += "\x1e" + std::to_string(n.lngID) + "\x1f" + n.strKey + "\x1f" + n.strName + "\x1f" + n.strtag +
              (n.blnEnabled ? "E" : "e") + (n.blnVisible ? "V" : "v") + "{";
        for (const auto& sub : n.objSub)
            item(*sub);
        in += "}";
    };
    for (int m = 0; m < m_topMenus; ++m)
        if (const ClsMenuBuffer* node = reader.clsMenuBuf(std::size_t(m)))
            item(*node);
    return in;
}

void UCMENUBOX::placeBuiltBands(const std::array<int, 12>& atPlace)
{
    // Back to the order and plain state the bands were built with, then
    // placed by the records as each was when it was added.
    for (int i = 1; i <= m_coolBar->count(); ++i) {
        m_coolBar->moveBand(i, i);
        // placeBand skips a width of 0 and the row flag of the first band, so values left from the
        // last layout would stay without this reset.
        m_coolBar->setNewRow(i, false);
        m_coolBar->setBandWidth(i, 0);
        m_coolBar->setBandVisible(i, true);
    }
    for (int p = 1; p <= 11; ++p) {
        const int r = atPlace[std::size_t(p)];
        const BuiltBand& b = r ? m_built[std::size_t(r - 1)] : BuiltBand{};
        if (!b.index)
            continue;
        BandRecord& rec = m_records[std::size_t(r - 1)];
        // The layout file may have put another index into the record since the build; the real one
        // must be back before the record is used to reach its band.
        rec.bandIndex = b.index;
        rec.key = b.key;
        placeBand(r, b.index);
        // Has to follow placeBand, which sets the visibility from the record and would show an
        // empty band.
        if (b.empty)
            m_coolBar->setBandVisible(b.index, false);
    }
}

// Makes one tool bar from a top-level menu and adds it as a band: a button or separator for each
// item not skipped, then the record is tied to the new band and placed. A null node leaves the
// record without a band.
void UCMENUBOX::buildMenuBand(clsMenuBoxCtrl& reader, int menu, int record)
{
    const ClsMenuBuffer* node = reader.clsMenuBuf(std::size_t(menu));
    if (!node)
        return;
    const std::string key = node->strKey;
    std::string caption = node->strName;
    clsMenuBoxCtrl::gsDelShortCut(caption);
    const int group = groupOf(key);
    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("%1_%2").arg(m_buttonType == 0 ? "ToolbarLow" : "ToolbarHigh").arg(menu + 1));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(m_buttonType == 100 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    bar->setIconSize(m_buttonType == 0 ? QSize(16, 16) : QSize(24, 24));
    int buttons = 0;
    int buttonWidth = 0;
    for (const auto& itemPtr : node->objSub) {
        const ClsMenuBuffer& item = *itemPtr;
        if (item.strtag.find("NO_TOOLBAR") != std::string::npos)
            continue;
        std::string itemCaption = item.strName;
        clsMenuBoxCtrl::gsDelShortCut(itemCaption);
        const Look look = lookUp(group, itemCaption, item.strKey);
        // lookUp gives an empty image only for an item without a key, so button type 1 leaves out
        // such items, separators included.
        if (m_buttonType == 1 && look.image.empty())
            continue;
        const bool separator = itemCaption.empty() || itemCaption == std::string(1, '\0');
        const long id = separator ? 0 : item.lngID;
        // An item with id 42 gets "KEY42". Without a positive id the tag stays empty and
        // sendCommand ignores the click.
        const QString buttonKey = id > 0 ? QStringLiteral("KEY%1").arg(id) : QString();
        // Separators count as well, so the band is empty only if each item was skipped.
        ++buttons;
        if (separator) {
            QAction* sep = bar->addSeparator();
            sep->setProperty("Tag", QString());
            continue;
        }
        auto* b = new QToolButton(bar);
        b->setObjectName(buttonKey);
        b->setProperty("Tag", buttonKey);
        b->setToolButtonStyle(bar->toolButtonStyle());
        b->setIconSize(bar->iconSize());
        b->setVisible(item.blnVisible);
        b->setEnabled(item.blnEnabled);
        b->setText(QString::fromStdString(buttonCaption(itemCaption, m_buttonType)));
        if (!item.strKey.empty() && !look.image.empty()) {
            b->setToolTip(QString::fromStdString(look.tip));
            // If the group's list lacks the image, the button keeps its tip but has no icon.
            if (groupHasPicture(group, look.image))
                b->setIcon(picture(look.image));
        } else {
            b->setToolTip(QString::fromStdString(itemCaption));
            if (groupHasPicture(group, "UnderConst"))
                b->setIcon(picture("UnderConst"));
        }
        if (!item.objSub.empty()) {
            auto* menuOf = new QMenu(b);
            for (const auto& sub : item.objSub) {
                const QString subKey = sub->lngID > 0 ? QStringLiteral("KEY%1").arg(sub->lngID) : QString();
                QAction* entry = menuOf->addAction(QString::fromStdString(sub->strName));
                entry->setObjectName(subKey);
                entry->setProperty("Tag", subKey);
                connect(entry, &QAction::triggered, this, [this, subKey] { sendCommand(subKey); });
            }
            b->setMenu(menuOf);
            b->setPopupMode(QToolButton::MenuButtonPopup);
            const QString first = menuOf->actions().isEmpty() ? QString()
                                                                : menuOf->actions().first()->property("Tag").toString();
            // The arrow opens the list, while a click on the button itself sends the first entry's
            // command: with entries 31 and 32 it sends KEY31, not the id of the parent item.
            b->setProperty("Tag", first);
        }
        // The tag is read at the click, not here, so the handler follows whatever the property
        // holds by then.
        connect(b, &QToolButton::clicked, this, [this, b] { sendCommand(b->property("Tag").toString()); });
        bar->addWidget(b);
        buttonWidth = std::max(buttonWidth, b->sizeHint().width());
    }
    keepKeyboardOff(bar);
    const int index = m_coolBar->addBand(bar, QString::fromStdString(caption), QString::fromStdString(key));
    // Leaves room for two buttons of the widest size, or one if the menu has a single item: with a
    // widest button of 48 the minimum is 96 or 48.
    m_coolBar->setMinWidth(index, buttonWidth * std::min<int>(int(node->objSub.size()), 2));
    BandRecord& rec = m_records[std::size_t(record - 1)];
    rec.bandIndex = index;
    rec.key = key;
    placeBand(record, index);
    if (buttons == 0)
        m_coolBar->setBandVisible(index, false);
    // Remembered so that placeBuiltBands can restore the index, the key and the empty state
    // without reading the menu.
    m_built[std::size_t(record - 1)] = {index, key, buttons == 0};
}

void UCMENUBOX::placeBand(int record, int band)
{
    const BandRecord& rec = m_records[std::size_t(record - 1)];
    // The band in first position starts the first row anyway, so its flag is left alone.
    if (m_coolBar->position(band) != 1)
        m_coolBar->setNewRow(band, rec.newRow);
    // A width of 0 means none is stored, and the bar's own width stands.
    if (rec.width > 0)
        m_coolBar->setBandWidth(band, double(rec.width));
    m_coolBar->setBandVisible(band, rec.visible);
}

// Sends the owner the command whose id follows "KEY" in the tag: "KEY42" sends 42. An empty tag or
// an id of 0 or less sends nothing, and so does any call while the mask is set or without an
// owner.
void UCMENUBOX::sendCommand(const QString& tag)
{
    if (m_eventMask || !m_owner)
        return;
    QString t = tag;
    if (t.contains(QLatin1String("KEY")))
        t = t.mid(3);
    bool ok = false;
    const long id = t.toLong(&ok);
    if (!ok || id <= 0)
        return;
    forms::sendMenuCommand(m_owner, id);
}

long UCMENUBOX::pickColourWithResult(const char* title, bool transparent, long& colour)
{
    if (colourPicker())
        return colourPicker()(title, transparent, colour);
    const long c = frmColor::gfShowForm(m_owner, colour);
    // On a cancelled dialog the caller's colour is left untouched.
    if (c < 0)
        return -1;
    colour = c;
    return 0;
}

void UCMENUBOX::fitHeight()
{
    if (m_eventMask)
        return;
    bool any = false;
    for (const BandRecord& r : m_records)
        any = any || r.visible;
    // With no record visible the control shrinks to nothing, giving its space to the host.
    const int px = any ? m_coolBar->barHeight() : 0;
    const long twips = forms::pixelsToTwips(px);
    if (height() != px)
        resize(width(), px);
    if (twips != m_height) {
        // Stored before the signal, so a host that resizes in answer and leads back here does not
        // set it off again for the same height.
        m_height = twips;
        emit ChangeCollBar();
    }
}

int UCMENUBOX::IntCollBarCount() const
{
    return m_coolBar->count();
}

bool UCMENUBOX::blnCollBarVisible(int index) const
{
    return index >= 1 && index <= 11 && m_records[std::size_t(index - 1)].visible;
}

void UCMENUBOX::setBlnCollBarVisible(int index, bool visible)
{
    if (index < 1 || index > 11 || index > m_coolBar->count())
        return;
    // The index is a record number; the band is reached through bandIndex, since build order may
    // differ from record order. The record changes first because fitHeight reads it.
    BandRecord& r = m_records[std::size_t(index - 1)];
    r.visible = visible;
    if (r.bandIndex >= 1 && r.bandIndex <= m_coolBar->count())
        m_coolBar->setBandVisible(r.bandIndex, visible);
    fitHeight();
}

void UCMENUBOX::setBlnMenuBandVisible(int index, bool visible)
{
    if (index >= 1 && index <= kMenuBands)
        setBlnCollBarVisible(index, visible);
}

// Acts on the first record with this key. The key of a tool band lies above record 8 and is then
// ignored by the range test.
void UCMENUBOX::setBlnMenuBandVisible_Key(const std::string& key, bool visible)
{
    for (int r = 1; r <= 11; ++r)
        if (m_records[std::size_t(r - 1)].key == key) {
            setBlnMenuBandVisible(r, visible);
            return;
        }
}

bool UCMENUBOX::blnToolBandVisible(int index) const
{
    // Tool bands follow the eight menu bands: tool band 1 is record 9, at array slot 8.
    return index >= 1 && index <= kToolBands && m_records[std::size_t(kMenuBands + index - 1)].visible;
}

void UCMENUBOX::setBlnToolBandVisible(int index, bool visible)
{
    if (index >= 1 && index <= kToolBands)
        setBlnCollBarVisible(kMenuBands + index, visible);
}

// Record 10 becomes tool band 2. The key of a menu band ends the search without effect.
void UCMENUBOX::setBlnToolBandVisible_Key(const std::string& key, bool visible)
{
    for (int r = 1; r <= 11; ++r)
        if (m_records[std::size_t(r - 1)].key == key) {
            if (r - kMenuBands > 0)
                setBlnToolBandVisible(r - kMenuBands, visible);
            return;
        }
}

void UCMENUBOX::setIntButtonType(int type)
{
    m_buttonType = type;
    buildBands();
    // buildBands ran with the mask set; these calls run with it clear and so also fit the height
    // to the new button look.
    for (int r = 1; r <= 11; ++r)
        setBlnCollBarVisible(r, m_records[std::size_t(r - 1)].visible);
}

void UCMENUBOX::setBlnFillFormat(bool on)
{
    // The flag is part of bandInputs, so a changed value forces a full build, while the same value
    // leaves the bands standing.
    m_fillFormat = on;
    buildBands();
}

void UCMENUBOX::setBlnExFontFormat(bool on)
{
    m_exFontFormat = on;
    buildBands();
}

void UCMENUBOX::setIntAppearance(int value)
{
    // Any value but 0 counts as 1. Frames not created yet are null and skipped.
    m_appearance = value == 0 ? 0 : 1;
    for (QFrame* f : {frmLine, frmPaint, FrmFont, frmDim[0], frmDim[1], frmDim[2], frmDim[3]}) {
        if (!f)
            continue;
        f->setFrameShadow(m_appearance == 0 ? QFrame::Plain : QFrame::Sunken);
        f->update();
    }
}

void UCMENUBOX::msTerminate()
{
    if (m_owner) {
        // Cleared before the save, so a second call writes nothing. The save itself must precede
        // the clearing of the bar below, from which it reads positions, rows and widths.
        m_owner = nullptr;
        msSaveBandLayout();
    }
    for (int i = 1; i <= m_coolBar->count(); ++i)
        if (QWidget* c = m_coolBar->child(i); c && c != PicLineAndFill && c != PicFont && c != PicDim)
            c->deleteLater();
    m_coolBar->setEnabled(false);
    m_coolBar->hide();
    m_coolBar->clear();
}

// ---- the band-layout file ----

std::string UCMENUBOX::iniFile() const
{
    // A folder given by the host; otherwise the user's settings folder (the
    // control's own folder is the program's, not the user's).
    if (!m_iniFilePath.empty() && QFileInfo(QString::fromStdString(m_iniFilePath)).isDir())
        return m_iniFilePath + "/" + kIniName;
    return kIniName;
}

void UCMENUBOX::msLoadBandLayout()
{
    const std::string file = iniFile();
    m_layoutRead = false;
    for (int r = 1; r <= 11; ++r) {
        BandRecord& rec = m_records[std::size_t(r - 1)];
        const std::string section = "INDEX:" + std::to_string(r);
        const auto get = [&](const char* key) {
            // A missing entry comes back empty and leaves the record's field as it was, so the
            // defaults fill the gaps of a partial file. Values are cut to 127 characters.
            return settings::GetPrivateProfileString(section, key, "", file).substr(0, 127);
        };
        // One section with a VISIBLE entry is enough for hasStoredLayout to report a stored
        // layout.
        m_layoutRead = m_layoutRead || !get("VISIBLE").empty();
        if (const std::string v = get("TYPE"); !v.empty())
            rec.type = int(roundEven(leadingNumber(v)));
        if (const std::string v = get("KEY"); !v.empty())
            rec.key = v;
        if (const std::string v = get("BAND INDEX"); !v.empty())
            rec.bandIndex = int(roundEven(leadingNumber(v)));
        if (const std::string v = get("POSITION"); !v.empty())
            rec.position = int(roundEven(leadingNumber(v)));
        if (const std::string v = get("NEW ROW"); v == "True" || v == "False")
            rec.newRow = v == "True";
        if (const std::string v = get("WIDTH"); !v.empty())
            rec.width = roundEven(leadingNumber(v));
        // Only the exact words "True" and "False" count; other text leaves the flag unchanged.
        if (const std::string v = get("VISIBLE"); v == "True" || v == "False")
            rec.visible = v == "True";
    }
}

void UCMENUBOX::msSaveBandLayout()
{
    // The whole layout goes to the file in one write: a write per key
    // rewrote (and forced to disk) the file some eighty times at each close.
    settings::ProfileWriter ini(iniFile());
    ini.write("COUNT", std::string("MENU BAR"), std::to_string(kMenuBands));
    ini.write("COUNT", std::string("TOOL BAR"), std::to_string(kToolBands));
    const auto yes = [](bool b) { return std::string(b ? "True" : "False"); };
    // Every record is written; a record whose band does not exist keeps its
    // own fields.
    for (int r = 1; r <= 11; ++r) {
        const BandRecord& rec = m_records[std::size_t(r - 1)];
        const std::string section = "INDEX:" + std::to_string(r);
        const auto put = [&](const char* key, const std::string& value) {
            ini.write(section, std::string(key), value);
        };
        put("TYPE", std::to_string(rec.type));
        put("KEY", rec.key);
        put("BAND INDEX", std::to_string(rec.bandIndex));
        const int band = rec.bandIndex;
        const bool exists = band >= 1 && band <= m_coolBar->count();
        // An existing band is asked for its present state, which may have moved on from the record
        // since the build.
        put("POSITION", std::to_string(exists ? m_coolBar->position(band) : rec.position));
        put("NEW ROW", yes(exists ? m_coolBar->newRow(band) : rec.newRow));
        const double w = exists ? m_coolBar->bandWidth(band) : double(rec.width);
        // Up to 12 digits, so a width of 1440 is written as "1440". A fraction is lost at the next
        // load: 1234.5 comes back as 1234.
        put("WIDTH", QString::number(w, 'g', 12).toStdString());
        put("VISIBLE", yes(exists ? m_coolBar->isBandVisible(band) : rec.visible));
    }
    ini.save();
}

} // namespace menubar
