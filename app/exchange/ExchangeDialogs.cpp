#include "exchange/ExchangeDialogs.h"

#include "exchange/frmBackKaifuku.h"
#include "exchange/frmBackup.h"
#include "exchange/frmFileExport.h"
#include "exchange/frmFileImport.h"
#include "exchange/frmMTImport.h"
#include "exchange/frmSelectBackKaifuku.h"
#include "exchange/frmSelectBackUp.h"

#include "shell/ExchangeDialogs.h"
#include "shell/ModalRunner.h"

#include <QPointer>

#include <memory>

namespace exchange {

namespace {

class Dialogs : public shell::IExchangeDialogs
{
public:
    // An import or export that failed after its dialog got out of the way
    // keeps it too, with its folder and ticks.
    void frmFileImport() override { showKept(m_keptImport); }
    void frmFileExport() override
    {
        if (m_keptExport && !m_keptExport->listsOpenJob())
            delete m_keptExport.data();
        showKept(m_keptExport);
    }
    void frmBackup() override { showModal<::frmBackup>(); }
    // A job backup or a restore that failed after its dialog got out of the
    // way left that dialog loaded and hidden: the next opening shows it
    // again, as it was, without opening it anew.
    void frmSelectBackUp() override { showKept(m_keptJobBackup); }
    void frmBackKaifuku() override { showKept(m_keptWholeRestore); }
    void frmSelectBackKaifuku() override { showKept(m_keptJobRestore); }
    // The seam installed anew starts from closed dialogs.
    void forget()
    {
        delete m_keptJobBackup.data();
        delete m_keptWholeRestore.data();
        delete m_keptJobRestore.data();
        delete m_keptImport.data();
        delete m_keptExport.data();
    }
    void frmMTImport() override { showModal<::frmMTImport>(); }
    bool lastAccepted() const override { return m_accepted; }

private:
    template <class Dialog> void showModal()
    {
        m_accepted = false;
        Dialog dialog;
        shell::runModal(dialog);
        m_accepted = dialog.result() == QDialog::Accepted;
    }
    template <class Dialog> void showKept(QPointer<Dialog>& kept)
    {
        m_accepted = false;
        std::unique_ptr<Dialog> dialog(kept ? kept.data() : new Dialog);
        kept.clear();
        dialog->setResult(QDialog::Rejected);
        shell::runModal(*dialog);
        m_accepted = dialog->result() == QDialog::Accepted;
        if (dialog->hiddenAfterFailure())
            kept = dialog.release();
    }
    bool m_accepted = false;
    QPointer<::frmSelectBackUp> m_keptJobBackup;
    QPointer<::frmBackKaifuku> m_keptWholeRestore;
    QPointer<::frmSelectBackKaifuku> m_keptJobRestore;
    QPointer<::frmFileImport> m_keptImport;
    QPointer<::frmFileExport> m_keptExport;
};

} // namespace

void installExchangeDialogs()
{
    static Dialogs dialogs;
    dialogs.forget();
    shell::setExchangeDialogs(&dialogs);
}

} // namespace exchange
