// The ranges every setting read from a preferences file must lie in, checked apart from the
// reader: shared by the preferences file's tests and its fuzz target.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include "app/shell/ViewColours.h"
#include "base/text.h"
#include "model/core/analysis.h"

namespace shelltest {

// The first setting outside its range; empty when none is.
inline std::string OutOfRange(analysis& a, const ViewColourTable& table) {
    for (const std::u16string& w : a.words)
        if (w.size() > 20) return "term " + base::toUtf8(w);
    if (a.namedisplay < 112 || a.namedisplay > 114) return "reference style";
    if (a.udecimals < 0 || a.udecimals > 10) return "decimals";
    if (!std::isfinite(a.uscalehigh - a.uscalelow) || a.uscalelow == a.uscalehigh)
        return "utility scale";
    if (a.simruns < 2 || a.simruns > 5000) return "simulation runs";
    if (a.simseed < 0 || a.simseed > 32000) return "seed";
    if (a.backupmins < 1 || a.backupmins > 60) return "backup interval";
    if (table.size() != 204) return "table size";
    for (int i = 0; i < table.size(); ++i) {
        const ViewColours& e = *table.vp(i);
        std::string entry = "entry " + std::to_string(i);
        if (e.viewid != 100 + i) return entry + " view id";
        if (e.itemnames.size() > 100) return entry + " item count";
        for (std::size_t j = 0; j < e.itemnames.size(); ++j)
            if (e.itemnames[j].size() > 255 || e.colors[j] > 0xFFFFFFu)
                return entry + " item " + std::to_string(j);
    }
    return {};
}

} // namespace shelltest
