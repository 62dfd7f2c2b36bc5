#pragma once

// The data-exchange, backup and master-data dialogs the main window opens.
// The exchange subsystem installs its implementation; the built-in one
// opens nothing.

namespace shell {

class IExchangeDialogs
{
public:
    virtual ~IExchangeDialogs() = default;
    virtual void frmFileImport() {}
    virtual void frmFileExport() {}
    virtual void frmBackup() {}
    virtual void frmSelectBackUp() {}
    virtual void frmBackKaifuku() {}
    virtual void frmSelectBackKaifuku() {}
    virtual void frmMTImport() {}
    // Whether the last dialog shown ended with its work done (OK).
    virtual bool lastAccepted() const { return false; }
};

void setExchangeDialogs(IExchangeDialogs* dialogs);
IExchangeDialogs& exchangeDialogs();
// Whether the exchange subsystem has installed its dialogs.
bool exchangeDialogsInstalled();

} // namespace shell
