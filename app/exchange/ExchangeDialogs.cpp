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

template <class Dialog> void showModal()
{
    Dialog dialog;
    shell::runModal(dialog);
}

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
};

} // namespace

void installExchangeDialogs()
{
    static Dialogs dialogs;
    shell::setExchangeDialogs(&dialogs);
}

} // namespace exchange
