/*
 * Collects the marked database-reference figures through a callback, then rewrites the texts and
 * corner points of each one from a single request. Texts 1 to 5 and points 0 to 3 are addressed by
 * their place in the figure's rings, so ring order is what gives them meaning. Sizing is shared
 * across the run: the first figure handled supplies the offsets that later ones receive. Figures
 * with too few texts or points are passed over and not counted.
 */
#include "dbref/DbRefEditRun.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "output/clsOutput.h"
#include "store/CallbackReceiver.h"
#include "store/clsDataBase.h"
#include "vb/Conversions.h"

#include <cmath>
#include <vector>

namespace caddbref {

namespace {

struct Marked : cadstore::CallbackReceiver
{
    std::vector<long> figures;
    void CB_DataBaseFile(bool&, long, long, long, long lngFigAd, short, const std::string&, const std::string&,
                         const std::string&, const std::string&, const std::string&, const std::string&, double,
                         double, double, double, double, double, double, double) override
    {
        figures.push_back(lngFigAd);
    }
};

// The items of a comma list, from the first.
std::vector<std::string> split(const std::string& s)
{
    std::vector<std::string> items = cadoutput::gsSplitComma(s);
    // The entry at index 0 is not an item; dropping it makes the items count from 0. The list must
    // hold at least that entry.
    items.erase(items.begin());
    return items;
}

std::string join(const std::vector<std::string>& parts)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? "," : "") + parts[i];
    return out;
}

std::int64_t leading(const std::string& s) { return static_cast<std::int64_t>(std::nearbyint(vb::Val(s))); }

// The first number of a text plus an amount; what follows it stays.
std::string addToFirst(const std::string& text, std::int64_t value)
{
    // The value replaces the first number outright, as the caller has already done the adding:
    // with 8, "3,5" becomes "8,5".
    std::vector<std::string> parts = split(text);
    parts[0] = std::to_string(value);
    return join(parts);
}

} // namespace

long gfEditDataBaseRun(cadapi::CadRoot& root, const DbEditRequest& r)
{
    cadstore::clsDataBase* db = root.clsDataBase();
    if (!db)
        return 0;
    Marked marked;
    root.setSetCallBackClass(&marked);
    root.gsRequestFigureMark(cadapi::CbObject);
    // The collector is a local object, so the root must let go of it before this function returns.
    root.setSetCallBackClass(nullptr);
    const double scale = root.clsConvert() ? root.clsConvert()->intScaleRate() : 1;
    bool firstHandled = false;
    double offsets[3][2] = {};
    long done = 0;
    for (long address : marked.figures) {
        cadstore::clsFigure* f = db->Figure(address);
        if (!f || f->FID != cadstore::FidDataBase)
            continue;
        // Texts by role, points in ring order.
        std::vector<long> texts, points;
        // The ring ends where it comes back to its first node; the cap of 16 also ends one that
        // never does.
        for (long c = f->C_Node, n = 0; c > 0 && n < 16; ++n) {
            texts.push_back(c);
            c = db->Character(c)->C_Next;
            if (c == f->C_Node)
                break;
        }
        for (long p = f->N_Node, n = 0; p > 0 && n < 8; ++n) {
            points.push_back(p);
            p = db->Number(p)->N_Next;
            if (p == f->N_Node)
                break;
        }
        if (texts.size() < 6 || points.size() < 4)
            continue;
        const auto text = [&](int i) { return db->Character(texts[static_cast<std::size_t>(i)])->text; };
        const auto setText = [&](int i, const std::string& t) {
            // Key and mark are handed back as they were, so only the text changes.
            cadstore::clsCharacter* c = db->Character(texts[static_cast<std::size_t>(i)]);
            db->gfRenewCharacterData(texts[static_cast<std::size_t>(i)], c->Key.str(), c->Mark, t);
        };
        if (!r.strTable.empty())
            setText(1, r.strTable);
        if (!r.strField.empty())
            setText(2, r.strField);
        std::vector<std::string> ref = split(text(3));
        // Short lists are padded with "0" so that indexes 0 to 3 below exist.
        while (ref.size() < 4)
            ref.push_back("0");
        if (r.intRefType >= 0)
            ref[0] = std::to_string(r.intRefType);
        if (!r.strWhere.empty())
            ref[1] = r.strWhere;
        // Read after the requested kind is put in, so the new kind decides whether font scale and
        // arrangement apply.
        const std::int64_t kind = leading(ref[0]);
        if (kind == 0 || kind == 3 || kind == 6 || kind == 8) {
            if (r.lngFontScale > 0)
                ref[2] = std::to_string(r.lngFontScale);
            if (r.lngArrange >= 0)
                ref[3] = std::to_string(r.lngArrange);
        }
        setText(3, join(ref));
        std::int64_t first = leading(text(4)), second = leading(text(5));
        // The swap comes before the adding: 3 and 7 with lngClm 1 and lngRow 2 become 8 and 5.
        // Whatever follows the first number stays in its own text.
        if (r.blnClmRowSwap)
            std::swap(first, second);
        setText(4, addToFirst(text(4), first + r.lngClm));
        setText(5, addToFirst(text(5), second + r.lngRow));

        double x[4], y[4];
        for (int k = 0; k < 4; ++k) {
            const cadstore::clsNumber* n = db->Number(points[static_cast<std::size_t>(k)]);
            x[k] = n->x, y[k] = n->Y;
        }
        if (r.lngFontHeight > 0) {
            const double h = r.lngFontHeight * scale;
            // Points 0 and 1 stay; 2 and 3 are set straight off them in y, at the scaled height.
            x[2] = x[1], y[2] = y[1] + h;
            x[3] = x[0], y[3] = y[0] + h;
        }
        if (r.lngFigScale != 0) {
            if (!firstHandled) {
                // Offsets from point 0, taken after any new text height, so that height carries
                // over to the later figures too.
                for (int k = 0; k < 3; ++k)
                    offsets[k][0] = x[k + 1] - x[0], offsets[k][1] = y[k + 1] - y[0];
                firstHandled = true;
            }
            double o[3][2];
            std::copy(&offsets[0][0], &offsets[0][0] + 6, &o[0][0]);
            if (r.lngFigWidth > 0 || r.lngFigHeight > 0) {
                // A side not requested keeps the first figure's length. Width 50 with no height
                // and a first figure 20 high gives offsets (50,0), (50,20) and (0,20), which turns
                // a slanted figure upright.
                const double w = r.lngFigWidth > 0 ? r.lngFigWidth : std::hypot(o[0][0], o[0][1]);
                const double h = r.lngFigHeight > 0 ? r.lngFigHeight : std::hypot(o[2][0], o[2][1]);
                o[0][0] = w, o[0][1] = 0, o[1][0] = w, o[1][1] = h, o[2][0] = 0, o[2][1] = h;
            }
            for (int k = 0; k < 3; ++k)
                x[k + 1] = x[0] + o[k][0], y[k + 1] = y[0] + o[k][1];
        }
        for (int k = 0; k < 4; ++k) {
            const long a = points[static_cast<std::size_t>(k)];
            cadstore::clsNumber* n = db->Number(a);
            db->gfRenewNumberData(a, n->Key.str(), n->Mark, x[k], y[k], n->Z);
        }
        ++done;
    }
    return done;
}

} // namespace caddbref
