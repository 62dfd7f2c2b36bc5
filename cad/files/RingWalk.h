#pragma once

// Walks of the store's rings (sibling layers, the figures of a layer, the
// points and texts of a figure) for the file writers: every node in ring
// order, each once. A ring that does not close stops after `bound` nodes,
// so a damaged ring cannot make a writer run without end.

#include "store/StoreSet.h"

namespace cadfiles {

template <class Node, class Get, class Visit>
void walkRing(long start, long bound, Get&& node, cadstore::Long Node::*next, Visit&& visit)
{
    long a = start;
    for (long n = 0; a >= 1 && n < bound; ++n) {
        const Node& x = node(a);
        visit(x);
        a = x.*next;
        if (a == start)
            break;
    }
}

inline auto layersOf(const cadstore::StoreSet& s)
{
    return [&s](long a) -> const cadstore::clsLayer& { return s.layer(a); };
}
inline auto figuresOf(const cadstore::StoreSet& s)
{
    return [&s](long a) -> const cadstore::clsFigure& { return s.figure(a); };
}
inline auto pointsOf(const cadstore::StoreSet& s)
{
    return [&s](long a) -> const cadstore::clsNumber& { return s.point(a); };
}
inline auto textsOf(const cadstore::StoreSet& s)
{
    return [&s](long a) -> const cadstore::clsCharacter& { return s.text(a); };
}

} // namespace cadfiles
