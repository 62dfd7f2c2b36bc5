/*
 * Lets the user narrow down to one report in a modal window: enterprise, then construction, then
 * report, each list queried with the number picked in the list before. gfShow stores the root,
 * folder and file, has msLoad reset and fill the controls, then runs the modal loop. After that
 * each choice updates its member, refills the lists below it and ends in msRefreshReference, which
 * passes the state to the reference object and asks for a redraw. While msLoad runs, m_loading
 * keeps the handlers from refilling or refreshing, so loading ends in a single refresh.
 */
#include "forms/dlgViewDBReference.h"

#include "api/CadRoot.h"
#include "api/EngineObject.h"
#include "dbref/clsDBRefrence.h"
#include "dbref/modDBIO.h"
#include "forms/HandlerGuard.h"
#include "forms/ModalRunner.h"
#include "forms/RefFolder.h"
#include "vb/Conversions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace caddbrefforms {

namespace {

constexpr const char* kTitle = "データベース参照制御";
// Upper limit of entries in one list; n runs from 0 to 10000, and further rows are left out
// without a message.
constexpr int kMaxRows = 10001;

// Fills the combo with one entry per row: the name column's text and the
// number column as the entry's record number.
void fillList(const std::string& path, const std::string& sql, const char* nameColumn, const char* numberColumn,
              QComboBox& combo)
{
    // Emptied before the open, so a database that cannot be opened leaves an empty list and
    // shownNumber then returns its fallback.
    combo.clear();
    combo.setEditText({});
    caddbref::modDBIO::ConnectionPtr cn;
    if (caddbref::modDBIO::gfDBOpenConnection(cn, path) != 0)
        return;
    caddbref::modDBIO::RecordsetPtr rs;
    if (caddbref::modDBIO::gfDBOpenRecordset(rs, sql, cn) == 0) {
        try {
            for (int n = 0; !rs->eof() && n < kMaxRows; rs->MoveNext(), ++n) {
                const std::string name = caddbref::modDBIO::gfDBNullToStr(rs->value(nameColumn));
                // A Null or blank number becomes 0 and the row still gets its entry.
                const std::int32_t number =
                    vb::CLng(caddbref::modDBIO::gfDBNullToValue(rs->value(numberColumn), 0));
                // Stored as qint32 because shownNumber reads that type back and mfFillReportList
                // searches with it.
                combo.addItem(QString::fromStdString(name), QVariant::fromValue<qint32>(number));
            }
        } catch (const vb::Error&) {
            // A missing column ends the list with the entries read so far.
        }
        // The recordset goes before the connection it reads from; neither close result changes the
        // list.
        caddbref::modDBIO::gfDBCloseRecordset(rs);
    }
    caddbref::modDBIO::gfDBCloseConnection(cn);
    // Selecting from code does not emit activated, so each caller has to read the number in force
    // itself after the fill.
    if (combo.count() > 0)
        combo.setCurrentIndex(0);
}

// Gives the record number of the selected entry, or `none` for an empty list. The callers use -1
// for enterprise and construction but 0 for the report, where 0 also means that no report is to be
// kept.
std::int32_t shownNumber(const QComboBox& combo, std::int32_t none)
{
    return combo.currentIndex() < 0 ? none : combo.currentData().value<qint32>();
}

} // namespace

dlgViewDBReference& dlgViewDBReference::instance()
{
    // The QPointer turns null if the dialog is ever deleted, and the next call then builds a new
    // one instead of returning a dangling reference.
    static QPointer<dlgViewDBReference> dialog;
    if (!dialog)
        dialog = new dlgViewDBReference();
    return *dialog;
}

dlgViewDBReference::dlgViewDBReference() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("dlgViewDBReference"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setModal(true);
    build();
}

template <class F>
void dlgViewDBReference::handler(F&& work)
{
    guarded(m_root, kTitle, std::forward<F>(work));
}

// Runs once per dialog and only creates and connects the controls; their contents come from msLoad
// at each showing. The widgets belong to their Qt parents, so the member pointers own nothing.
void dlgViewDBReference::build()
{
    auto* top = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QString::fromUtf8("条件指定"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QString::fromUtf8("様式区分"), frame), 0, 0);
    auto* styles = new QHBoxLayout;
    const char* captions[] = {"工事", "工種", "項目"};
    // The captions are matched by index, so their number must equal the size of optStyle.
    for (std::size_t i = 0; i < optStyle.size(); ++i) {
        optStyle[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
        optStyle[i]->setObjectName(QStringLiteral("optStyle_%1").arg(i));
        styles->addWidget(optStyle[i]);
    }
    g->addLayout(styles, 0, 1);
    const auto combo = [&](QComboBox*& c, const char* name, const char* label, int row) {
        g->addWidget(new QLabel(QString::fromUtf8(label), frame), row, 0);
        c = new QComboBox(frame);
        c->setObjectName(QString::fromUtf8(name));
        g->addWidget(c, row, 1);
    };
    combo(cmbEnt, "cmbEnt", "事業番号", 1);
    combo(cmbCon, "cmbCon", "工事番号", 2);
    combo(cmbReport, "cmbReport", "書類", 3);
    g->addWidget(new QLabel(QString::fromUtf8("管理番号"), frame), 4, 0);
    txtManeNo = new QLineEdit(frame);
    txtManeNo->setObjectName(QStringLiteral("txtManeNo"));
    // Display only: msRefreshReference writes the number in force here.
    txtManeNo->setReadOnly(true);
    g->addWidget(txtManeNo, 4, 1);
    const auto spin = [&](QLineEdit*& text, QSpinBox*& updn, const char* tname, const char* sname, const char* label,
                          int row) {
        g->addWidget(new QLabel(QString::fromUtf8(label), frame), row, 0);
        auto* line = new QHBoxLayout;
        text = new QLineEdit(frame);
        text->setObjectName(QString::fromUtf8(tname));
        updn = new QSpinBox(frame);
        updn->setObjectName(QString::fromUtf8(sname));
        updn->setRange(-32767, 32767);
        // Narrow enough to leave little more than the arrows; the number itself is shown in the
        // line edit beside it.
        updn->setFixedWidth(18);
        updn->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        line->addWidget(text);
        line->addWidget(updn);
        g->addLayout(line, row, 1);
    };
    spin(txtClm, UpDnClm, "txtClm", "UpDnClm", "項目開始番号", 5);
    spin(txtRow, UpDnRow, "txtRow", "UpDnRow", "行開始番号", 6);
    top->addWidget(frame);
    chkDispType = new QCheckBox(QString::fromUtf8("ＤＢ項目表示"), this);
    chkDispType->setObjectName(QStringLiteral("chkDispType"));
    top->addWidget(chkDispType);
    CloseButton = new QPushButton(QStringLiteral("OK"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Without this, Enter in one of the number fields would press the button and close the window.
    CloseButton->setAutoDefault(false);
    top->addWidget(CloseButton);

    // clicked comes from the user only, so the setChecked in msLoad does not run this handler.
    for (std::size_t i = 0; i < optStyle.size(); ++i)
        connect(optStyle[i], &QRadioButton::clicked, this, [this, i] {
            handler([&] {
                // The buttons count from 0 and the kinds from 1: the third button, i = 2, gives
                // kind 3, the value msLoad starts with.
                m_kind = static_cast<std::int32_t>(i) + 1;
                if (m_loading)
                    return;
                mfFillReportList();
                msRefreshReference();
            });
        });
    connect(chkDispType, &QCheckBox::clicked, this, [this] {
        handler([&] {
            m_disp = chkDispType->isChecked() ? 1 : 0;
            if (!m_loading)
                msRefreshReference();
        });
    });
    connect(cmbEnt, &QComboBox::activated, this, [this] {
        handler([&] {
            m_entNo = shownNumber(*cmbEnt, -1);
            if (m_loading)
                return;
            // The order matters: the construction fill sets m_conNo, which the report query then
            // uses. Swapped, the reports would belong to the construction chosen before.
            mfFillConstructionList();
            mfFillReportList();
            msRefreshReference();
        });
    });
    connect(cmbCon, &QComboBox::activated, this, [this] {
        handler([&] {
            m_conNo = shownNumber(*cmbCon, -1);
            if (m_loading)
                return;
            mfFillReportList();
            msRefreshReference();
        });
    });
    connect(cmbReport, &QComboBox::activated, this, [this] {
        handler([&] {
            m_maneNo = shownNumber(*cmbReport, 0);
            if (!m_loading)
                msRefreshReference();
        });
    });
    // Ties a line edit and its spin box to one member. The target is captured by reference, which
    // holds because the member lives as long as the dialog that receives the signals.
    const auto number = [this](QLineEdit* text, QSpinBox* updn, std::int32_t& target) {
        connect(text, &QLineEdit::textChanged, this, [this, text, &target] {
            handler([&] {
                // Val takes the leading number of the text, so "12a" gives 12 and the field is
                // rewritten to "12" below; an empty field gives 0.
                target = vb::CLng(vb::Variant(vb::Val(text->text().toStdString())));
                if (m_loading)
                    return;
                const QString shown = QString::number(target);
                if (text->text() != shown) {
                    // Blocked so that the corrected text does not enter this handler again and
                    // refresh twice.
                    QSignalBlocker block(text);
                    text->setText(shown);
                }
                msRefreshReference();
            });
        });
        // The arrows only write the text; textChanged then stores the number and refreshes, so
        // typing and clicking share one path.
        connect(updn, &QSpinBox::valueChanged, this, [text](int v) { text->setText(QString::number(v)); });
    };
    number(txtClm, UpDnClm, m_itemStart);
    number(txtRow, UpDnRow, m_rowStart);
    connect(CloseButton, &QPushButton::clicked, this, [this] { accept(); });
}

// An empty folder or file name selects the default one. The result is 0 however the window is
// closed; the choice itself reaches the caller through the reference object or the number getters.
long dlgViewDBReference::gfShow(cadapi::CadRoot* root, const std::string& folder, const std::string& fileName)
{
    handler([&] {
        m_root = root;
        m_folder = folder.empty() ? gfGetVoroDBPath(root) : folder;
        m_file = fileName.empty() ? std::string("DhDD.mdb") : fileName;
        msLoad();
    });
    forms::runModal(*this);
    return 0;
}

// Sets m_entNo but leaves the lists below untouched, so the caller must refill constructions and
// reports next.
void dlgViewDBReference::mfFillEnterpriseList()
{
    fillList(m_folder + "/" + m_file, "SELECT * FROM ENTERPRISE", "ENT_NAME", "ENT_RECNO", *cmbEnt);
    m_entNo = shownNumber(*cmbEnt, -1);
}

// Needs m_entNo to be current, and sets m_conNo for the report query.
void dlgViewDBReference::mfFillConstructionList()
{
    fillList(m_folder + "/" + m_file, "SELECT * FROM CONSTRUCTION WHERE ENT_RECNO = " + std::to_string(m_entNo),
             "CON_NAME", "CON_RECNO", *cmbCon);
    m_conNo = shownNumber(*cmbCon, -1);
}

// Lists the reports of the construction in force that have the chosen kind. A `keep` of 0 asks for
// no particular report, and one the new list lacks leaves the first entry selected.
void dlgViewDBReference::mfFillReportList(std::int32_t keep)
{
    fillList(m_folder + "/" + m_file,
             "SELECT * FROM KAKUSYU_TREE WHERE CON_RECNO = " + std::to_string(m_conNo) +
                 " AND 様式区分 = " + std::to_string(m_kind),
             "Node名称", "管理番号", *cmbReport);
    // A report chosen before stays chosen while the list still holds it.
    if (keep != 0)
        if (const int at = cmbReport->findData(QVariant::fromValue<qint32>(keep)); at >= 0)
            cmbReport->setCurrentIndex(at);
    // Read only after the kept report was selected, so that the member matches the entry on
    // display.
    m_maneNo = shownNumber(*cmbReport, 0);
}

// Puts the window into its starting state for a showing: kind 3, start numbers 0, lists read anew.
// Only the report number survives from the showing before, if its report is still listed.
void dlgViewDBReference::msLoad()
{
    m_loading = true;
    // Clears the flag even when a fill throws; otherwise the handlers would ignore the user's
    // choices from then on.
    struct Done
    {
        dlgViewDBReference* d;
        ~Done() { d->m_loading = false; }
    } done{this};
    m_kind = 3;
    optStyle[2]->setChecked(true);
    mfFillEnterpriseList();
    mfFillConstructionList();
    // m_maneNo still holds the report of the previous showing here, as the two fills above do not
    // touch it.
    mfFillReportList(m_maneNo);
    auto* ref = m_root ? dynamic_cast<caddbref::clsDBRefrence*>(m_root->commandOwner(cadapi::SlotDBRefrence))
                       : nullptr;
    chkDispType->setChecked(ref && ref->intDispType() == 1);
    // setChecked emits no clicked signal, so the member has to be set by hand.
    m_disp = chkDispType->isChecked() ? 1 : 0;
    // Blocked so that resetting the arrows does not write into the text fields.
    for (QSpinBox* s : {UpDnClm, UpDnRow}) {
        QSignalBlocker block(s);
        s->setValue(0);
    }
    // Set directly because setText emits nothing when the field already reads "0".
    m_itemStart = m_rowStart = 0;
    txtClm->setText(QStringLiteral("0"));
    txtRow->setText(QStringLiteral("0"));
    m_loading = false;
    msRefreshReference();
}

// Hands over the complete choice each time, not just what changed. The setters come before the
// redraw command so that the figures are drawn with the new values.
void dlgViewDBReference::msRefreshReference()
{
    txtManeNo->setText(QString::number(m_maneNo));
    // Looked up at every refresh and not stored; the cast gives null when the slot holds no object
    // of this type, and the setters are then skipped while the redraw is still requested.
    auto* ref = m_root ? dynamic_cast<caddbref::clsDBRefrence*>(m_root->commandOwner(cadapi::SlotDBRefrence))
                       : nullptr;
    if (ref) {
        ref->setIntDispType(m_disp);
        ref->setPathName(m_folder);
        ref->setFileName(m_file);
        ref->setLngEnterpriseNo(m_entNo);
        ref->setLngConstructionNo(m_conNo);
        ref->setLngStyleID(m_kind);
        ref->setLngManagementNo(m_maneNo);
        ref->setLngItemNo(m_itemStart);
    }
    if (m_root) {
        std::vector<std::string> words{"DispRefresh"};
        m_root->gfSendCommandPlural(1, words);
    }
}

void dlgViewDBReference::keyPressEvent(QKeyEvent* event)
{
    // Escape ends the window like the OK button instead of rejecting it. Choices are already
    // applied when they are made, so closing this way takes nothing back.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace caddbrefforms
