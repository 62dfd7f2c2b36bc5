#pragma once

// The page line of the browsers: "≪", the page box ("2/5", "---" when the
// folder holds nothing), "≫", and the read and close buttons; and the
// folder listing they page through, sorted by name.

#include <QGroupBox>
#include <QStringList>

#include <optional>

class QLineEdit;
class QPushButton;

namespace cadfilesforms {

class PageBar : public QGroupBox
{
    Q_OBJECT
public:
    PageBar(const char* objectName, const QString& readCaption, QWidget* parent);

    // Shows page of pages: the tiles are shown only when there is a page;
    // each button only when it can move.
    void showPage(long page, long pages, QWidget* tiles);

    // The folder's files matching the pattern in any case, sorted by name
    // ignoring case; nothing when the folder cannot be listed.
    static std::optional<QStringList> filesOf(const QString& folder, const QString& pattern);
    // Pages of perPage for count files; -1 for a folder that cannot be listed.
    static long pagesOf(const std::optional<QStringList>& files, long perPage);

    QPushButton* cmdFront;
    QLineEdit* txtPage;
    QPushButton* cmdNext;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

} // namespace cadfilesforms
