#include "documents/contract/DocumentFormFrame.h"

#include "documents/contract/DocumentReportFrame.h"

#include "ado/Adodc.h"
#include "ado/Errors.h"
#include "core/MOD_ADO.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/EditEnd.h"
#include "forms/FitText.h"
#include "forms/MsgBox.h"
#include "forms/TypingLimit.h"
#include "grid/EditTeller.h"
#include "grid/Spread.h"
#include "input/FromStart.h"
#include "input/InputBoxes.h"
#include "input/LinesBox.h"
#include "input/TypedDate.h"
#include "jobs/modKaisyaMNT.h"
#include "jobs/modKojiMNT.h"
#include "report/ReportControl.h"
#include "report/TextLayout.h"
#include "sheets/family/PrintCuts.h"
#include "sheets/family/SheetRecords.h"
#include "shell/Mod_Reports.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Format.h"
#include "vb/Variant.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace contract {

namespace {

// The value to store of a date text: Null when empty, the day as
// "yyyy/mm/dd" when the text is a date, nothing when it is not. A plain
// date, so the stored form never depends on how the data layer reads era
// names; the text columns of dates hold it as it stands.
std::optional<vb::Variant> storedDate(const QString& text)
{
    const input::TypedDate read = input::readTypedDate(text.trimmed().toStdString());
    switch (read.kind) {
    case input::TypedDate::Kind::Empty:
        return vb::Variant::null();
    case input::TypedDate::Kind::Day:
        return vb::Variant(vb::Format(vb::Variant(read.day), "yyyy/mm/dd"));
    case input::TypedDate::Kind::Refused:
        break;
    }
    return std::nullopt;
}

// A ring drawn around the printed word it marks, in the caption's ink, as
// the pen draws it on the paper: a thin ellipse filling the mark's box
// (the glyph "○" would stand small between the word's characters).
class RingMark : public QLabel
{
public:
    explicit RingMark(QWidget* parent) : QLabel(QStringLiteral("○"), parent) {}

    static constexpr double Pen = 1.5;

    // Rings the word as the page does: with round ends, or corners rounded
    // by `radius` where that is not -1; `ring` (in the parent's pixels) the
    // path of the pen's middle.
    void roundEnded(const QRectF& ring, double radius)
    {
        m_ring = ring;
        m_radius = radius;
        setGeometry(ring.toAlignedRect().adjusted(-1, -1, 1, 1));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::WindowText));
        pen.setWidthF(Pen);
        p.setPen(pen);
        if (m_ring.isValid()) {
            const QRectF r = m_ring.translated(-QPointF(pos()));
            const double radius = m_radius >= 0 ? m_radius : std::min(r.width(), r.height()) / 2;
            p.drawRoundedRect(r, radius, radius);
        } else {
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

private:
    QRectF m_ring;
    double m_radius = -1;
};

} // namespace


DocumentFormFrame::DocumentFormFrame(QWidget* parent) : family::SheetFormFrame(parent) {}

QLabel* DocumentFormFrame::caption(QWidget* parent, const char* name, const QString& text, int x,
                                   int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(x, y, w, 22);
    return l;
}

QLineEdit* DocumentFormFrame::textBox(QWidget* parent, const char* name, int x, int y, int w,
                                      int limit)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(x, y, w, 22);
    forms::limitTyping(*box, limit);
    return box;
}

void DocumentFormFrame::tellWhenPrintCut(QLineEdit& box, const report::TextControl& printed)
{
    family::tellWhenPrintCut(box, {family::textBoxLike(printed)});
}

void DocumentFormFrame::tellWhenPrintCut(const DocumentReportFrame& layout,
                                         const std::vector<PrintedIn>& boxes)
{
    for (const PrintedIn& b : boxes) {
        if (auto* box = findChild<QLineEdit*>(b.box)) {
            // A box of several lines shows its text in the lines its page
            // prints.
            input::breakAsPrinted(*box, layout.printedLines(b.control));
            family::tellWhenPrintCut(*box, {layout.longTextBox(b.control)});
        } else if (auto* lines = findChild<QPlainTextEdit*>(b.box)) {
            if (auto* own = qobject_cast<input::LinesBox*>(lines))
                own->breakAsPrinted(layout.printedLines(b.control));
            family::tellWhenPrintCut(*lines, layout.longTextBox(b.control));
        }
        else
            throw vb::Error(9, "DocumentFormFrame", "no box " + b.box.toStdString());
    }
}

void DocumentFormFrame::tellWhenPrintCut(grid::Spread& grid, const DocumentReportFrame& layout,
                                         std::function<QString(long, long)> printedIn)
{
    // Every cell's box is measured now: the layout is not kept.
    std::map<std::pair<long, long>, report::Label> printed;
    std::map<std::pair<long, long>, forms::PrintedLines> lines;
    for (long r = 1; r <= grid.MaxRows(); ++r)
        for (long c = 1; c <= grid.MaxCols(); ++c)
            if (const QString name = printedIn(c, r); !name.isEmpty()) {
                printed.emplace(std::make_pair(c, r), layout.longTextBox(name));
                lines.emplace(std::make_pair(c, r), layout.printedLines(name));
            }
    // A wrapped cell shows its text in the lines its page prints.
    grid.breakAsPrinted([lines = std::move(lines)](long c, long r) -> forms::PrintedLines {
        const auto cell = lines.find({c, r});
        return cell != lines.end() ? cell->second : forms::PrintedLines();
    });
    family::tellWhenPrintCut(grid, [printed = std::move(printed)](long c, long r) {
        const auto cell = printed.find({c, r});
        return cell != printed.end() ? std::optional<report::Label>(cell->second) : std::nullopt;
    });
}

QString DocumentFormFrame::printCutMessage()
{
    return family::printCutMessage();
}

QLabel* DocumentFormFrame::headCell(QLabel* label)
{
    label->setAlignment(Qt::AlignCenter);
    // A caption of one line wider than its cell is set smaller until it
    // fits: centred, it lost the half of its first and last characters
    // (「監督員名(主任技術者名)」 of B040).
    if (!label->wordWrap() && !label->text().contains(QLatin1Char('\n'))) {
        const QFont f = forms::fontFitting(label->font(), label->text(), label->width() - 2);
        if (f != label->font())
            label->setFont(f);
    }
    return paintCell(label, QColor(58, 110, 165), Qt::white);
}

QLabel* DocumentFormFrame::paintCell(QLabel* label, const QColor& ground, const QColor& ink)
{
    // Every colour group alike: a disabled frame keeps its captions legible.
    QPalette pal = label->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, ground);
        pal.setColor(group, QPalette::WindowText, ink);
    }
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    return label;
}

QLabel* DocumentFormFrame::ring(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* l = new RingMark(parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(x, y, w, 22);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
    return l;
}

QRectF DocumentFormFrame::inkOf(const QLabel& word)
{
    const QFontMetricsF fm(word.font());
    const QRectF tight = fm.tightBoundingRect(word.text());
    const QRectF inside = QRectF(word.contentsRect()).translated(word.pos());
    // Drawn centred in its box, its baseline where the label centres its line.
    const double left = word.alignment() & Qt::AlignHCenter
                            ? inside.left() + (inside.width() - fm.horizontalAdvance(word.text())) / 2
                            : inside.left();
    const double baseline = inside.top() + (inside.height() - fm.height()) / 2 + fm.ascent();
    return tight.translated(left, baseline);
}

void DocumentFormFrame::ringWord(QLabel& ring, const QLabel& word, const QRectF& room)
{
    // Worked in twips, the page's unit, so the ring keeps the page's
    // clearances: a fifth of a character above and below, the free room
    // shared midway with the next words, the page's white inside it.
    constexpr double twips = 15;
    auto up = [](const QRectF& r) {
        return QRectF(r.x() * twips, r.y() * twips, r.width() * twips, r.height() * twips);
    };
    const RingPlace place = ringWithin(up(inkOf(word)), QFontInfo(word.font()).pixelSize() * twips, up(room),
                                       RingMark::Pen * twips, false);
    const QRectF& path = place.rect;
    static_cast<RingMark&>(ring).roundEnded(
        QRectF(path.x() / twips, path.y() / twips, path.width() / twips, path.height() / twips),
        place.radius < 0 ? -1 : place.radius / twips);
}

void DocumentFormFrame::fillBlank(QWidget& box, const QLabel& line, const QString& before,
                                  const QString& blank)
{
    const QFontMetrics fm(line.font());
    const int left = line.x() + line.contentsRect().left() + line.margin() +
                     fm.horizontalAdvance(before);
    box.setGeometry(left, box.y(), std::min(box.width(), fm.horizontalAdvance(blank)),
                    box.height());
}

QLabel* DocumentFormFrame::titleLabel(const QString& text, int x, int y, int w, int points,
                                      bool bold)
{
    QLabel* l = caption(this, "lblTitle", text, x, y, w);
    QFont big = l->font();
    big.setPointSize(points);
    big.setBold(bold);
    l->setFont(big);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedHeight(QFontMetrics(big).height() + 8);
    return l;
}

QGroupBox* DocumentFormFrame::group(QWidget* parent, const char* name, QRect rect, bool enabled)
{
    auto* f = new QGroupBox(parent);
    f->setObjectName(QString::fromUtf8(name));
    f->setGeometry(rect);
    f->setEnabled(enabled);
    if (!enabled) {
        // Dark grey ink, as legible as the enabled frames' (about 9:1 on the
        // form's ground), still set apart from the black of typed texts.
        QPalette pal = f->palette();
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(QPalette::Disabled, role, QColor(64, 64, 64));
        f->setPalette(pal);
    }
    return f;
}

int DocumentFormFrame::twoLineHeight(const QLineEdit& box)
{
    // Two lines, the editor's pixel above and below them and the frame.
    return 2 * QFontMetrics(box.font()).lineSpacing() + 2 + 2 * 2;
}

void DocumentFormFrame::growToTwoLines(QLineEdit& box)
{
    const int d = twoLineHeight(box) - box.height();
    if (d <= 0)
        return;
    const int top = box.mapTo(this, QPoint(0, 0)).y();
    box.setFixedHeight(box.height() + d);
    QWidget* held = &box;
    for (QWidget* p = box.parentWidget(); p; held = p, p = p->parentWidget()) {
        for (QObject* o : p->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w != held && !w->isWindow() && w->mapTo(this, QPoint(0, 0)).y() > top + 4)
                w->move(w->x(), w->y() + d);
        }
        if (p == this)
            break;
        p->resize(p->width(), p->height() + d);
    }
    setMinimumSize(minimumWidth(), minimumHeight() + d);
    resize(width(), height() + d);
}

void DocumentFormFrame::showFromStart(QLineEdit* box)
{
    input::showFromStart(*box);
}

std::string DocumentFormFrame::trimmedText(const QLineEdit* box)
{
    return box->text().trimmed().toStdString();
}

std::string DocumentFormFrame::halfWidthTrimmed(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b).toStdString();
}

void DocumentFormFrame::setText(QLineEdit* box, const vb::Variant& value)
{
    box->setText(QString::fromStdString(Mod_ValCheck::gfNullToStr(value)));
}

QString DocumentFormFrame::masterText(const vb::Variant& value, const char* column)
{
    const std::string text = Mod_ValCheck::gfNullToStr(value);
    const std::string_view c(column);
    if (c == "請負金額" && !text.empty())
        return QString::fromStdString(vb::Format(value, "##,###,###,##0"));
    if (text.empty() || (c.rfind("工期", 0) != 0 && c.rfind("許可日付", 0) != 0))
        return QString::fromStdString(text);
    std::string ymd = text;
    if (ymd.size() == 8 && ymd.find('/') == std::string::npos)
        ymd = ymd.substr(0, 4) + "/" + ymd.substr(4, 2) + "/" + ymd.substr(6, 2);
    const vb::Variant v(ymd);
    if (!vb::IsDate(v))
        return QString::fromStdString(text);
    // Written as every other date of the documents is, by the one era
    // formatter: the year of the era without a leading zero.
    return eraText(vb::Variant(vb::Format(vb::Variant(vb::CDate(v)), "yyyy/mm/dd")));
}

long DocumentFormFrame::showMaster(ado::Adodc& dc, const std::string& sql, const MasterBoxes& boxes)
{
    if (long s = MOD_ADO::gfOpenAdodc(dc, sql); s != 0)
        return s;
    for (auto [box, column] : boxes)
        box->setText(masterText(dc.Recordset()->value(column), column));
    return 0;
}

long DocumentFormFrame::showJobAndOwnCompany(ado::Adodc& job, const MasterBoxes& jobBoxes,
                                             ado::Adodc& own, const MasterBoxes& ownBoxes)
{
    if (long s = showMaster(job, modKojiMNT::gfGetSqlKouji(), jobBoxes); s != 0)
        return s;
    return showMaster(own, modKaisyaMNT::gfGetSqlKaisya(0), ownBoxes);
}

QGroupBox* DocumentFormFrame::makeFooter(int topTwips, int widthTwips)
{
    fraFood = new QGroupBox(this);
    fraFood->setObjectName("fraFood");
    fraFood->setGeometry(0, px(topTwips), px(widthTwips), px(420));
    lblFoodNm = new QLabel(QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXX"), fraFood);
    lblFoodNm->setObjectName("lblFoodNm");
    lblFoodNm->setGeometry(px(120), px(120), px(widthTwips / 2 - 240), px(240));
    lblFoodVer = new QLabel(QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXX"), fraFood);
    lblFoodVer->setObjectName("lblFoodVer");
    lblFoodVer->setGeometry(px(widthTwips / 2), px(120), px(widthTwips / 2 - 120), px(240));
    lblFoodVer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return fraFood;
}

namespace {

// The footer's company name in the room the edition leaves it: shrunk to
// fit down to a size still read, else ended with "…" and shown whole in
// its tip; a name cut inside a character read as another name.
void fitFooterName(QLabel& name, QLabel* version, int frameWidth)
{
    int right = frameWidth - name.x();
    if (version && !version->text().isEmpty()) {
        // The edition, right-aligned, keeps only the width of its text, so
        // that the name's room ends where the edition's box begins.
        const QRect box = version->geometry();
        const int versionWidth =
            std::min(box.width(), QFontMetrics(version->font()).horizontalAdvance(version->text()) + 2);
        version->setGeometry(box.right() + 1 - versionWidth, box.y(), versionWidth, box.height());
        right = version->x() - 8 - name.x();
    }
    const int width = std::max(name.width(), right);
    name.resize(width, name.height());
    const QString whole = name.text();
    const QFont f = forms::fontFitting(name.parentWidget() ? name.parentWidget()->font() : name.font(), whole,
                                       width, 7.0);
    name.setFont(f);
    const QFontMetrics metrics(f);
    if (metrics.horizontalAdvance(whole) > width) {
        name.setText(metrics.elidedText(whole, Qt::ElideRight, width));
        name.setToolTip(whole);
    } else {
        name.setToolTip(QString());
    }
}

} // namespace

long DocumentFormFrame::mfSetFooter()
{
    if (lblFoodVer)
        lblFoodVer->setText(QString::fromStdString(Mod_Reports::gfGetFooterVersion()));
    if (lblFoodNm) {
        lblFoodNm->setText(QString::fromStdString(Mod_Reports::gfGetFooterCompanyName()));
        if (fraFood)
            fitFooterName(*lblFoodNm, lblFoodVer, fraFood->width());
    }
    return 0;
}

long DocumentFormFrame::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    m_loaded = false;
    mtypSheetKey.管理番号 = alngSysId;
    mtypSheetKey.ページ番号 = alngPageNo;
    mtypSheetKey.様式枝番号 = alngEdaNo;
    auto loadMessage = [this] {
        if (showsLoadMessage())
            forms::MsgBox("データ取得に失敗しました\r\n処理を中止します", forms::vbCritical,
                          forms::applicationTitle());
    };
    if (long s = mfSetFooter(); s != 0) {
        loadMessage();
        return s;
    }
    msClearInputs();
    if (long s = mfLoadData(); s != 0) {
        loadMessage();
        return s;
    }
    m_loaded = true;
    // Every text box shows its text from its start while it is not being
    // edited: a box of a shown-only frame always, a typed one once the
    // cursor leaves it (a combo's or a spin box's editor is theirs).
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (!box->property("wrapsFromStart").toBool() &&
            !qobject_cast<QComboBox*>(box->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            showFromStart(box);
    finishShow();
    m_stored = keptvalues::takeSnapshot(*this);
    show();
    return 0;
}

std::vector<keptvalues::Value> DocumentFormFrame::unsavedValues()
{
    if (!m_loaded || !savesOnClose())
        return {};
    return keptvalues::changedValues(*this, m_stored);
}

bool DocumentFormFrame::Form_QueryUnload()
{
    // A form that never loaded holds emptied inputs, not the record.
    if (!m_loaded || !savesOnClose())
        return true;
    return saveNow(true);
}

bool DocumentFormFrame::saveNow(bool leaving)
{
    m_dateRefused = false;
    const long status = family::runInTransaction({[this] { return mfSaveData(); }});
    if (status == 0) {
        m_stored = keptvalues::takeSnapshot(*this);
        return true;
    }
    // Closing on a full disk, the question that follows names what would
    // be lost and why: the refusal is told there, once. Nothing typed since
    // the record was stored loses nothing: the sheet is left without a word.
    const bool room = leaving && ado::isRoomFault(ado::notedStorageFault());
    if (room && !m_dateRefused && unsavedValues().empty()) {
        ado::clearStorageFault();
        return true;
    }
    if (!m_dateRefused && !room)
        forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
    return false;
}

QString DocumentFormFrame::eraText(const vb::Variant& stored)
{
    return QString::fromStdString(Mod_ValCheck::gfToWareki(Mod_ValCheck::gfNullToStr(stored)));
}

vb::Variant DocumentFormFrame::boxText(const QString& text)
{
    return vb::Variant(text.toStdString());
}

std::optional<vb::Variant> DocumentFormFrame::saveDate(QLineEdit& box)
{
    QString text = box.text();
    auto value = saveDateText(text, true);
    // A refused text stays for the user to mend: the form stays open.
    if (text != box.text())
        box.setText(text);
    return value;
}

void DocumentFormFrame::putBackGoodDate(QLineEdit& box)
{
    if (const auto good = m_goodDates.find(&box); good != m_goodDates.end())
        box.setText(good->second);
}

bool DocumentFormFrame::gridEditEnded(grid::Spread& grid)
{
    if (forms::endEdit(&grid) == forms::EditEnd::Taken)
        return true;
    m_dateRefused = true;
    return false;
}

std::optional<vb::Variant> DocumentFormFrame::savedGridDate(grid::Spread& grid, long col, long row)
{
    const entry::Verdict v = entry::admit(grid.entryRule(col, row), grid.cellText(col, row).trimmed());
    if (const auto value = v.taken() ? storedDate(v.text) : std::nullopt)
        return value;
    m_dateRefused = true;
    grid.SetActiveCell(col, row);
    return std::nullopt;
}

std::optional<vb::Variant> DocumentFormFrame::saveDateText(QString& text, bool era)
{
    const auto checked = Mod_ValCheck::gfCheckTypedDate(text.trimmed().toStdString(), era);
    if (!checked) {
        m_dateRefused = true;
        return std::nullopt;
    }
    if (checked->empty())
        return vb::Variant::null();
    text = QString::fromStdString(*checked);
    return storedDate(text);
}

void DocumentFormFrame::inputGotFocus(QWidget& input, int imeMode, bool dateBox, long vMode,
                                      long hMode)
{
    if (auto* box = qobject_cast<QLineEdit*>(&input); box && dateBox) {
        // A text left unconfirmed that is no date is not one to go back to.
        if (storedDate(box->text()))
            m_goodDates[box] = box->text();
        Mod_ValCheck::gsSelectAllText(*box);
    }
    // Form coordinates in twips, a control inside a frame with the frame's.
    const QPoint at = input.mapTo(this, QPoint(0, 0));
    Mod_Scroll::gsScrollToControl(at.y() * 15, input.height() * 15, vMode, at.x() * 15,
                                  input.width() * 15, hMode);
    if (imeMode != 0)
        setIme(imeMode);
}

void DocumentFormFrame::markDateBox(QLineEdit& box)
{
    if (!m_dateBoxes.insert(&box).second)
        return;
    forms::setEditEnder(box, [this, &box] {
        bool taken = true;
        guard([&] { taken = confirmDate(box); });
        return taken ? forms::EditEnd::Taken : forms::EditEnd::Refused;
    });
}

void DocumentFormFrame::enterMovesTo(QLineEdit& box, QWidget* next, bool dateBox,
                                     std::function<void()> taken)
{
    if (dateBox)
        markDateBox(box);
    connect(&box, &QLineEdit::returnPressed, this, [this, &box, next, taken] {
        guard([&] {
            // A refused date keeps the keys in its box, selected, for the
            // mended one: the Enter that brought the message moves nowhere.
            if (forms::endEdit(&box) == forms::EditEnd::Refused)
                return;
            if (taken)
                taken();
            Mod_Spread::gsSetFocusIfAble(next);
        });
    });
}

void DocumentFormFrame::enterJumps(QWidget& from, QWidget* to)
{
    m_enterJumps[&from] = to;
    from.installEventFilter(this);
}

void DocumentFormFrame::focusRule(QWidget& input, int imeMode, bool dateBox, long vMode,
                                  long hMode)
{
    m_focusRules[&input] = FocusRule{imeMode, dateBox, vMode, hMode};
    input.installEventFilter(this);
}

bool DocumentFormFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (const auto rule = m_focusRules.find(watched); rule != m_focusRules.end()) {
            const FocusRule r = rule->second;
            guard([&] { inputGotFocus(*static_cast<QWidget*>(watched), r.ime, r.date, r.v, r.h); });
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const auto jump = m_enterJumps.find(watched);
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || jump == m_enterJumps.end())
        return false;
    guard([&] { Mod_Spread::gsSetFocusIfAble(jump->second); });
    return true;
}

bool DocumentFormFrame::confirmDate(QLineEdit& box)
{
    const auto checked = Mod_ValCheck::gfCheckTypedDate(box.text().toStdString(), true);
    if (!checked) {
        putBackGoodDate(box);
        return false;
    }
    box.setText(QString::fromStdString(*checked));
    m_goodDates[&box] = box.text();
    return true;
}

} // namespace contract
