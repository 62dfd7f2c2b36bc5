// Undo through the words as the host sends them, one row per edit kind:
// the edit, a pick of another figure, "EditUndo". An edit that records a
// step comes back to the drawing before it; one that records none leaves
// the drawing as the edit made it (its step is gone).

#include "AttributeDrawing.h"
#include "EditDrawing.h"
#include "edit/clsAtribute.h"
#include "forms/TestApplication.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using attrtest::EditDrawing;

// The whole drawing with its attributes, nothing marked.
std::string state(EditDrawing& d)
{
    std::vector<long> marked;
    for (long a : {d.line, d.text, d.dim, d.rect})
        if (const cadstore::clsFigure* f = d.db().Figure(a); f && f->Mark)
            marked.push_back(a);
    d.db().gsSetMarkAll(0);
    const std::string s = edittest::dumpOf(d.db(), true);
    for (long a : marked)
        d.db().gsSetMarkFigure(a, 1);
    return s;
}

struct Row
{
    const char* name;
    std::function<void(EditDrawing&)> edit;
    bool step; // the edit records an undo step
};

TEST(UndoWords, EachEditKindComesBackAndNoStepLeavesTheEdit)
{
    forms::testApplication(); // the cut puts its figures on the clipboard
    const Row rows[] = {
        {"rotate", [](EditDrawing& d) { d.send({"EditRotateL90"}); }, true},
        {"mirror", [](EditDrawing& d) { d.send({"EditMirrorUD"}); }, true},
        {"scale by a rate",
         [](EditDrawing& d) {
             d.send({"EditScaleRate", "200"});
         },
         true},
        {"move to the paper centre", [](EditDrawing& d) { d.send({"EditMovePaperCenter"}); }, true},
        {"align right", [](EditDrawing& d) { d.send({"EditLiningRight"}); }, true},
        {"line colour of the marked figures",
         [](EditDrawing& d) {
             d.send({"FormatSetLineColor", "255"});
         },
         true},
        {"delete", [](EditDrawing& d) { d.send({"EditDelete"}); }, true},
        {"cut", [](EditDrawing& d) { d.send({"EditCut"}); }, true},
        {"text typed anew",
         [](EditDrawing& d) {
             d.mark({d.text});
             d.ui.typed = {"No.9"};
             d.send({"EditString"});
         },
         true},
        {"key",
         [](EditDrawing& d) {
             d.root().clsAtribute()->setFigureKey("K");
             d.send({"EditKey"});
         },
         false},
        {"point moved by number",
         [](EditDrawing& d) {
             d.send({"EditPointPos", "1", "7", "8"});
         },
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EditDrawing d;
        const std::string before = state(d);
        d.mark({d.line, d.dim});
        r.edit(d);
        const std::string edited = state(d);
        ASSERT_NE(edited, before);
        d.mark({d.rect}); // another pick
        EXPECT_EQ(d.send({"EditUndo"}), 0);
        d.db().gsSetMarkAll(0);
        EXPECT_EQ(edittest::dumpOf(d.db(), true), r.step ? before : edited);
    }
}

} // namespace
