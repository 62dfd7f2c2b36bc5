/*
 * Lays out the paging row and supplies the numbers it shows. A listing from filesOf goes through
 * pagesOf to a page count, and showPage turns that count into the box text and button states. The
 * current page is not kept here and no button is connected here, so the owner tracks the page and
 * passes it in.
 */
#include "forms/PageBar.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace cadfilesforms {

PageBar::PageBar(const char* objectName, const QString& readCaption, QWidget* parent) : QGroupBox(parent)
{
    setObjectName(objectName);
    auto* row = new QHBoxLayout(this);
    cmdFront = new QPushButton("≪", this);
    cmdFront->setObjectName("cmdFront");
    txtPage = new QLineEdit(this);
    txtPage->setObjectName("txtPage");
    txtPage->setReadOnly(true);
    txtPage->setAlignment(Qt::AlignCenter);
    cmdNext = new QPushButton("≫", this);
    cmdNext->setObjectName("cmdNext");
    cmdOK = new QPushButton(readCaption, this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("閉じる", this);
    cmdCancel->setObjectName("cmdCancel");
    row->addWidget(cmdFront);
    row->addWidget(txtPage);
    row->addWidget(cmdNext);
    row->addStretch();
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
}

void PageBar::showPage(long page, long pages, QWidget* tiles)
{
    // An empty folder (0) and one that cannot be listed (-1) look the same here.
    if (pages < 1) {
        txtPage->setText("---");
        tiles->hide();
    } else {
        txtPage->setText(QStringLiteral("%1/%2").arg(page).arg(pages));
        tiles->show();
    }
    cmdFront->setEnabled(page > 1);
    cmdNext->setEnabled(page < pages);
}

std::optional<QStringList> PageBar::filesOf(const QString& folder, const QString& pattern)
{
    const QFileInfo info(folder);
    // A folder needs execute permission to be entered as well as read permission to be listed.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return std::nullopt;
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

long PageBar::pagesOf(const std::optional<QStringList>& files, long perPage)
{
    // Rounds up: 13 files at 6 per page give 18 / 6 = 3, and no files give 5 / 6 = 0. perPage must
    // not be 0.
    return files ? (static_cast<long>(files->size()) + perPage - 1) / perPage : -1;
}

} // namespace cadfilesforms
