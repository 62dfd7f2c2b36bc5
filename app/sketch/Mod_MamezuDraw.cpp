/*
 * Draws one sheet's sketch on a report canvas or a picture box by one shared path. The entry
 * points first set the output kind and rectangle, which are state kept in Mod_DxfOutput, then call
 * mfDrawMamezu, which reads that kind back to decide whether a working file may take the place of
 * the stored bytes. The report-tree row is looked up before anything is drawn, because it supplies
 * the number that completes the working file's name. The label version draws into a temporary
 * picture box and shows the result only on success.
 */
#include "sketch/Mod_MamezuDraw.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "gdi/PictureBox.h"
#include "sketch/Mod_DxfReader.h"
#include "sketch/Mod_Mamezu.h"
#include "sketch/Mod_MamezuEdit.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace Mod_MamezuDraw {

namespace {

constexpr int kTwipsPerPixel = 15;

// 管理番号 and 豆図番号 of the report-tree row; false when there is none.
bool treeRow(long sysId, long pageNo, long edaNo, long& treeSysId, std::string& mamezuNo)
{
    Mod_DBIO::AdoRecordset rs;
    const std::string sql = "SELECT 管理番号, 豆図番号 FROM Tレポートツリー WHERE 管理番号 = " +
                            std::to_string(sysId) + " AND ページ番号 = " + std::to_string(pageNo) +
                            " AND 様式枝番号 = " + std::to_string(edaNo);
    if (!Mod_DBIO::gAdoCon || Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0)
        return false;
    // Set only after both columns convert, so a conversion error counts as no row; the recordset
    // is closed on either path.
    bool found = false;
    try {
        if (!rs->eof()) {
            treeSysId = vb::CLng(rs->Fields(0).Value());
            const vb::Variant no = rs->Fields(1).Value();
            // A null number still counts as a found row and gives a name such as "12_.DXF" for
            // sheet 12.
            mamezuNo = no.isNull() ? std::string() : vb::CStr(no);
            found = true;
        }
    } catch (const vb::Error&) {
        found = false;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return found;
}

long mfDrawMamezu(const Mod_DxfOutput::Target& target, long sysId, long pageNo, long edaNo,
                  const std::string& table, const std::string& column)
{
    long treeSysId = 0;
    std::string mamezuNo;
    if (!treeRow(sysId, pageNo, edaNo, treeSysId, mamezuNo))
        return -1;
    Mod_DxfReader::gsInitDxfKeywords();

    // Only a form looks for a working file. A failed look-up (-1) is treated like an unregistered
    // file, and the stored bytes are drawn.
    if (Mod_DxfOutput::outKind() == Mod_DxfOutput::kPictureBox) {
        const std::string work = Mod_Mamezu::joinPath(
            Mod_Main::gDataPath, Mod_Mamezu::gfMakeMamezuFileName(treeSysId, mamezuNo));
        // Being edited: the file holds what the editor saved, not yet stored.
        if (Mod_MamezuEdit::isRegistered(work) == 1) {
            Mod_DxfReader::gfDrawDxfOnTarget(target, work);
            return 0;
        }
    }
    QByteArray bytes;
    const long read = Mod_Mamezu::readSheetSketch(treeSysId, table, column, Mod_DBIO::gAdoCon,
                                                  edaNo, bytes);
    // Positive is a failed read and leaves the target untouched; negative means no row or an empty
    // column, which counts as success with a blank target.
    if (read > 0)
        return -1;
    if (read < 0) {
        // An empty sketch shows nothing, never an older file of that name.
        if (Mod_DxfOutput::outKind() == Mod_DxfOutput::kPictureBox)
            QFile::remove(QString::fromStdString(Mod_Mamezu::joinPath(
                Mod_Main::gDataPath, Mod_Mamezu::gfMakeMamezuFileName(treeSysId, mamezuNo))));
        Mod_DxfOutput::gsOutPrepare(target);
        return 0;
    }
    Mod_DxfReader::gfDrawDxfBytes(target, bytes);
    return 0;
}

long twips(double pixels)
{
    // 10 pixels give 150 twips.
    return std::lround(std::nearbyint(pixels * kTwipsPerPixel));
}

} // namespace

long gfDrawMamezuOnCanvas(report::PageCanvas& canvas, long sysId, long pageNo, long edaNo,
                          long left, long top, long right, long bottom, const std::string& table,
                          const std::string& column)
{
    Mod_DxfOutput::gsOutSetKind(Mod_DxfOutput::kReportCanvas);
    Mod_DxfOutput::gsOutSetRect(left, top, right, bottom);
    return mfDrawMamezu(Mod_DxfOutput::Target{nullptr, &canvas}, sysId, pageNo, edaNo, table,
                        column);
}

long gfDrawMamezuOnPicture(gdi::PictureBox& box, long left, long top, long width, long height,
                           long sysId, long pageNo, long edaNo, const std::string& table,
                           const std::string& column)
{
    Mod_DxfOutput::gsOutSetKind(Mod_DxfOutput::kPictureBox);
    // Callers give a width and height, but the output takes edges: left 150 and width 300 give
    // right 450.
    Mod_DxfOutput::gsOutSetRect(left, top, left + width, top + height);
    return mfDrawMamezu(Mod_DxfOutput::Target{&box, nullptr}, sysId, pageNo, edaNo, table,
                        column);
}

long gfDrawMamezuOnPicture(QLabel& label, long sysId, long pageNo, long edaNo,
                           const std::string& table, const std::string& column)
{
    // At least one pixel each way, so a label with no area still gives a usable box.
    const QSize size = label.contentsRect().size().expandedTo(QSize(1, 1));
    gdi::PictureBox box(size.width(), size.height());
    const long result =
        gfDrawMamezuOnPicture(box, twips(label.x()), twips(label.y()), twips(size.width()),
                              twips(size.height()), sysId, pageNo, edaNo, table, column);
    // An empty sketch also returns 0, so its blank image replaces the earlier one; on -1 the label
    // keeps what it showed.
    if (result == 0)
        label.setPixmap(QPixmap::fromImage(box.image()));
    return result;
}

} // namespace Mod_MamezuDraw
