/*
 * Runs the shared life of a modal window: a derived window fills its fields, showFrame() sizes,
 * places and runs it, and a button ends it through finish(), whose value showFrame() returns. The
 * root pointer is held just for that run, so handlers that use it must not run afterwards. The
 * free functions turn numbers into field text and field text back into whole numbers.
 */
#include "forms/ToolDialog.h"

#include "api/CadRoot.h"
#include "api/HostObjects.h"
#include "forms/ModalRunner.h"
#include "api/WindowHost.h"
#include "vb/Conversions.h"
#include "vb/Variant.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace cadfilesforms {

namespace {

// Restores the control's pointer on every way out of the window.
struct SystemMouse
{
    cadapi::CadRoot& root;
    ~SystemMouse()
    {
        // A destructor is noexcept by default, so an exception leaving it would end the program.
        try {
            root.gsSetSystemMouse();
        } catch (...) {
            // The pointer comes back with the next mode change.
        }
    }
};

} // namespace

QString signedText(double value) { return QString::fromStdString(vb::Str(vb::Variant(value))); }

// Non-finite values and magnitudes above 2147483647 give 0, which keeps the cast within a 32-bit
// long. With limit 8, "123456789" is read as 12345678; "2.5" gives 2 and "3.5" gives 4.
long leadingNumber(const QString& text, int limit)
{
    const QString part = limit < 0 ? text : text.left(limit);
    const double v = vb::Val(part.toStdString());
    if (!std::isfinite(v) || std::abs(v) > 2147483647.0)
        return 0;
    return static_cast<long>(std::nearbyint(v));
}

ToolDialog::ToolDialog(const char* objectName, const QString& caption)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
}

long ToolDialog::showFrame(cadapi::CadRoot& root, long preset)
{
    m_root = &root;
    m_result = preset;
    root.gsSetDefaultMouse();
    SystemMouse restore{root};
    // The size has to be settled before the window is placed at the pointer.
    if (layout())
        layout()->activate();
    adjustSize();
    cadapi::WindowHost host(*this);
    root.gsMoveWindowToCursor(host);
    forms::runModal(*this);
    m_root = nullptr;
    return m_result;
}

void ToolDialog::finish(long result)
{
    // Stored before done() ends the modal run, because showFrame() returns it right after.
    m_result = result;
    done(QDialog::Accepted);
}

void ToolDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the window here without calling cancel(), and showFrame() would return
    // the preset, which is 1 in dlgGrid, the same answer as OK.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ToolDialog::closeEvent(QCloseEvent* event)
{
    // The close box answers as the cancel button.
    if (isVisible() && result() != QDialog::Accepted)
        cancel();
    event->accept();
}

// The layout must be a QBoxLayout, since the cast below is unchecked. OK comes back unconnected,
// and the calling window attaches its own action.
QPushButton* ToolDialog::addButtons(QLayout* layout, const QString& okCaption, const char* cancelName,
                                    const QString& cancelCaption)
{
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(okCaption, this);
    ok->setObjectName("cmdOK");
    auto* cancelButton = new QPushButton(cancelCaption, this);
    cancelButton->setObjectName(cancelName);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancelButton);
    static_cast<QBoxLayout*>(layout)->addLayout(row);
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    return ok;
}

QWidget* ToolDialog::helpPanel(const QStringList& lines)
{
    // Each line whole on a line of its own: the window widens to the
    // longest, as a wrap would break a sentence off mid-phrase.
    auto* help = new QLabel(lines.join('\n'), this);
    help->setObjectName("lblHelp");
    help->setFrameShape(QFrame::StyledPanel);
    help->setTextFormat(Qt::PlainText);
    return help;
}

void ToolDialog::rewrite(QLineEdit* box, const QString& text)
{
    // The earlier flag is put back rather than cleared, so a call made while the flag is set
    // leaves it set.
    const bool was = m_busy;
    m_busy = true;
    const int caret = box->cursorPosition();
    box->setText(text);
    // The new text may be shorter: with the caret at 3, "007" becoming "7" puts it at 1.
    box->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
    m_busy = was;
}

} // namespace cadfilesforms
