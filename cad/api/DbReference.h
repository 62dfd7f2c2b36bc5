#pragma once

// What the output dispatcher uses of the database-reference object: its
// display form and the reads and drawings of database-reference figures.
// Item lists are 1-based (element 0 unused).

#include <string>
#include <vector>

namespace cadapi {

class DbReference
{
public:
    virtual ~DbReference() = default;
    // 1: database-reference figures are drawn as their description.
    virtual short intDispType() const = 0;
    // Reads the referenced value: the display text and its code (1 text, 2
    // number, 11 sketch, negated when there is nothing to show, 0 nothing
    // read). placeholderForm: the read for the layout placeholder form.
    virtual void gfReadDatabase(bool placeholderForm, const std::string& fileName, const std::string& tableName,
                                const std::string& fieldName, const std::vector<std::string>& refItems,
                                const std::string& firstKey, const std::string& secondKey, std::string& text,
                                double x1, double y1, double x3, double y3, double angle, long& code) = 0;
    virtual void gsFontBackDraw(const std::string& fileName, const std::string& tableName,
                                const std::string& fieldName, const std::vector<std::string>& refItems,
                                const std::vector<std::string>& firstKeys, const std::vector<std::string>& secondKeys,
                                const double corners[8], double angle) = 0;
    virtual long gfPlotGraph(const std::string& fileName, const std::string& tableName,
                             const std::string& fieldName, const std::vector<std::string>& refItems,
                             const std::vector<std::string>& firstKeys, const std::vector<std::string>& secondKeys,
                             const double corners[8], double angle) = 0;
    // A whole drawing is about to be drawn again.
    virtual void gsBeginRedraw() {}
    // "MakeDBFile": the window that sets up new database-reference figures.
    virtual void gsShowReferenceDialog() {}
    // A box dragged in database-reference input: makes the figures of the
    // current settings; false when it made none.
    virtual bool gsMakeFigures(double x1, double y1, double x2, double y2) { return false; }
};

} // namespace cadapi
