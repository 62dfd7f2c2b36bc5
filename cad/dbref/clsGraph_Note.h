#pragma once

// The notes of a chart: the note block (one entry per series and per shown
// additional line) and the notes written at the additional lines, kept clear
// of each other through a buffer of the boxes already placed. Settings per
// graph type (0 to 3); another graph type raises vb::Error 9, as does a note
// count larger than the entries listed.

#include <string>
#include <vector>

namespace cadapi {
class OutputRoot;
}

namespace caddbref {

class clsGraph;

struct PlacedNoteBox
{
    double Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0;
    bool Used = false;
};

class clsGraph_Note
{
public:
    void gsClass_Terminate() { m_root = nullptr; }
    void setClsRoot(cadapi::OutputRoot* root) { m_root = root; }
    void setClsGraphRoot(clsGraph* owner) { m_owner = owner; }

    long notePos() const { return slot().pos; }
    void setNotePos(long v) { slot().pos = v; }
    long noteBack() const { return slot().back; }
    void setNoteBack(long v) { slot().back = v; }
    long noteValue() const { return slot().value; }
    void setNoteValue(long v) { slot().value = v; }
    long noteCount() const { return slot().count; }
    void setNoteCount(long v) { slot().count = v; }
    long noteClms() const;
    double noteWidth() const;
    double noteHeight() const;

    long gfGetNoteCountForCalLine() const;
    long gfGetNoteCount() const { return 0; }
    void gfPlotNote(short intNoteCount, std::vector<std::string>& astrItemName, std::vector<long>& lngLineColor,
                    std::vector<short>& intLineWidth, std::vector<short>& intLineStyle,
                    std::vector<short>& intMarkStyle);
    double gfGetNoteBottomLengthForBar() const;
    void gsPlotNoteAndValueForPoly(short intIndex, double dblValue);
    void gsPlotNoteAndValueForBar(short intIndex, double dblXin, double dblValue);
    void gsNoteHiddenBufClear();

    // The note text of an additional line ("" for none).
    static std::string noteText(short line, short rate);
    const PlacedNoteBox& placed(int line) const { return m_buffer[line]; }

private:
    struct Slot
    {
        long pos = 0, back = 1, value = -1, count = 0;
    };
    struct Entry
    {
        std::string name;
        long colour;
        short width, style, mark;
    };

    Slot& slot();
    const Slot& slot() const;
    bool columnLayout() const;
    double charHeight() const;
    // Lays the entries out from the block's top left; draws them unless only
    // measuring; answers the largest right edge (-1e32 when none is shown).
    double mfPlotNoteEntries(const std::vector<Entry>& entries, double left, double top, bool draw);
    double mfPlotNoteEntry(const Entry& e, double x1, double x2, double y, bool draw);
    void msPlaceNoteBox(short i, double& x1, double& y1, double& x2, double& y2, bool bar);
    bool mfNoteBoxOverlaps(const PlacedNoteBox& r, double x1, double y1, double x2, double y2) const;
    // Corners in window units, upright drawing units (turned with the chart)
    // or final drawing units.
    enum class Corners { Window, Upright, Drawing };
    void text(const std::string& text, short code, double (&x)[4], double (&y)[4], Corners corners);

    cadapi::OutputRoot* m_root = nullptr;
    clsGraph* m_owner = nullptr;
    Slot m_slots[4];
    double m_columnWidth = 0;
    PlacedNoteBox m_buffer[14];
};

} // namespace caddbref
