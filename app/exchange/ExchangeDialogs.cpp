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

namespace exchange {

namespace {

class Dialogs : public shell::IExchangeDialogs
{
public:
    void frmFileImport() override { showModal<::frmFileImport>(); }
    void frmFileExport() override { showModal<::frmFileExport>(); }
    void frmBackup() override { showModal<::frmBackup>(); }
    void frmSelectBackUp() override { showModal<::frmSelectBackUp>(); }
    void frmBackKaifuku() override { showModal<::frmBackKaifuku>(); }
    void frmSelectBackKaifuku() override { showModal<::frmSelectBackKaifuku>(); }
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
    bool m_accepted = false;
};

} // namespace

void installExchangeDialogs()
{
    static Dialogs dialogs;
    shell::setExchangeDialogs(&dialogs);
}

} // namespace exchange
