/*
 * Opens and closes the output file as a small state machine, so that a failed run leaves the
 * earlier file in place. gfPDFOpen moves an existing target to a backup name, creates the new file
 * and lets the document writer start it. gfPDFClose lets the document writer finish, closes the
 * file and then acts on m_state: drop the backup, put it back or delete the partial file. Failures
 * after the move go through gfPDFClose(true).
 */
#include "clsPDFOpenClose.h"

#include "PdfFiles.h"
#include "PdfPrompter.h"
#include "clsPDFCreate.h"
#include "clsPDFRoot.h"
#include "files/FileReplace.h"
#include "vb/Error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using PdfPrompter::Answer;
using PdfPrompter::Icon;

// A directory, or a path stat cannot read, counts as no existing file, so the open that follows
// decides what happens.
bool isExistingFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

// This is the plain backup name. gfPDFOpen may settle on another one if it is taken, so
// backupName() tells the one in use.
std::string clsPDFOpenClose::backupNameFor(const std::string& target)
{
    return files::backupNameOf(target);
}

long clsPDFOpenClose::gfPDFOpen(std::string& strFileName, bool blnFlag)
{
    auto& ask = PdfPrompter::prompter();
    // A second open would lose the open file and its backup.
    if (clsRoot->lngFileNo != 0)
        return -1;
    if (strFileName.empty()) {
        ask.show("ファイル名が不正です。\r\n", "ファイル保存", Icon::Exclamation, false);
        return -1;
    }

    m_state = NotReplaced;
    m_backupName.clear();
    m_fileName = strFileName;
    m_created = false;

    if (isExistingFile(m_fileName)) {
        if (!blnFlag
            && ask.show("同じ名称のファイルを確認しました。上書きしますか？", "上書き確認", Icon::Question, true)
                != Answer::Yes) {
            ask.show("中断します。", "中断", Icon::Information, false);
            m_fileName.clear();
            return -1;
        }
        // A file that merely has the backup name may be the user's own: take
        // the next free name instead of deleting it.
        m_backupName = files::freeBackupNameOf(m_fileName);
        const int err = files::moveNoReplace(m_fileName, m_backupName);
        if (err != 0) {
            const bool locked = err == EACCES || err == EPERM || err == EBUSY || err == ETXTBSY || err == EROFS;
            const std::string reason = locked ? "すでに開かれているため上書きできません。" : std::strerror(err);
            ask.show(reason + "\n" + m_fileName, "上書き確認", Icon::Exclamation, false);
            m_backupName.clear();
            // The old file is still under its own name, and in this state a later gfPDFClose
            // neither renames nor deletes anything.
            m_state = MoveFailed;
            return -1;
        }
        m_state = Replacing;
    }

    try {
        clsRoot->lngFileNo = PdfFiles::openNew(m_fileName);
    } catch (const vb::Error&) {
        gfPDFClose(true);
        return -1;
    }
    // Set only once the file has been created, so that a failed open never makes gfPDFClose delete
    // a file it did not make.
    m_created = true;

    long r;
    try {
        r = clsRoot->clsCreatePDF().gfPDFOpen();
    } catch (const vb::Error& e) {
        r = e.number();
    }
    if (r != 0) {
        gfPDFClose(true);
        return -1;
    }
    return 0;
}

// With errorFlag true the finishing step is skipped and the result is 0; the caller already knows
// of the failure.
long clsPDFOpenClose::gfPDFClose(bool errorFlag)
{
    long result = 0;
    auto finish = [&] {
        try {
            return clsRoot->clsCreatePDF().gfPDFClose();
        } catch (const vb::Error& e) {
            return e.number();
        }
    };
    switch (m_state) {
    case NotReplaced:
        if (!errorFlag) {
            result = finish();
            if (result != 0)
                errorFlag = true;
        }
        break;
    case Replacing:
        if (errorFlag) {
            m_state = RestoreBackup;
        } else {
            result = finish();
            if (result != 0)
                m_state = RestoreBackup;
        }
        break;
    case MoveFailed:
    case RestoreBackup:
        break;
    }

    // The finishing step writes through this file number, so the close comes after it and before
    // the file is renamed or deleted.
    if (clsRoot->lngFileNo != 0)
        PdfFiles::close(clsRoot->lngFileNo);
    clsRoot->lngFileNo = 0;

    if (m_state == Replacing) {
        ::unlink(m_backupName.c_str());
    } else if (m_state == RestoreBackup) {
        // The old file goes back over the partial one in one step; if that
        // fails the backup is kept, never deleted.
        if (::rename(m_backupName.c_str(), m_fileName.c_str()) != 0 && m_created) {
            ::unlink(m_fileName.c_str());
            ::rename(m_backupName.c_str(), m_fileName.c_str());
        }
    } else if (m_state == NotReplaced && errorFlag && m_created) {
        ::unlink(m_fileName.c_str());
    }

    m_state = NotReplaced;
    m_backupName.clear();
    m_fileName.clear();
    m_created = false;
    return result;
}
