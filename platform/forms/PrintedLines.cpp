/*
 * Locates a page's lines in their paragraph by searching forward from where the previous line
 * ended.
 */
#include "forms/PrintedLines.h"

namespace forms {

std::vector<int> printedStarts(const QString& para, const QStringList& lines,
                               const std::function<double(const QString&)>& width, double room)
{
    std::vector<int> starts;
    qsizetype pos = 0;
    for (const QString& line : lines) {
        qsizetype skipped = 0;
        while (pos + skipped < para.size() && para.mid(pos + skipped, line.size()) != line)
            ++skipped;
        if (pos + skipped + line.size() > para.size())
            return {}; // not the lines of this text
        // The first line starts at 0 even if characters were skipped before it; "ab cd" with lines
        // "ab" and "cd" gives 0 and 3.
        if (starts.empty())
            starts.push_back(0);
        else
            starts.push_back(int(pos + skipped));
        if (width && width(line) > room + 0.5)
            return {};
        pos += skipped + line.size();
    }
    return starts;
}

} // namespace forms
