/*
 * Turns a record of group answers into the texts of one export row; the base kind answers null,
 * meaning no row.
 */
#include "model/prefs/grpNumInfo.h"

#include <string>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/grpnum.h"

std::unique_ptr<strvect> grpNumInfo::rowtexts() {
    return nullptr;
}

std::unique_ptr<strvect> grpLevelInfo::rowtexts() {
    auto row = std::make_unique<strvect>();
    // name() answers in a shared buffer: each text is copied before the next call.
    row->add(infomeas ? std::u16string(infomeas->name()).c_str() : u"");
    row->add(infoalt ? std::u16string(infoalt->name()).c_str() : u"");
    row->add(infomeas ? infomeas->units.c_str() : u"");
    // A group number adds one column per slot, with the consensus standing in for unassessed
    // slots; a plain number adds one column and a null number none.
    if (auto* g = dynamic_cast<grpnum*>(num)) {
        for (int i = 0; i < g->getsize(); ++i)
            row->add(base::format(u"%g", g->v(i)).c_str());
    } else if (num) {
        row->add(base::format(u"%g", num->v(0)).c_str());
    }
    return row;
}
