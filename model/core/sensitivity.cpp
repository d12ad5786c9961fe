/*
 * Stores one frontier run in the analysis' file and copies it, registering a factory by class id
 * so that a reader can make the object before its record is read. The order of fields in write and
 * read is the file format, so the two must change together.
 */
#include "model/core/sensitivity.h"

#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/prefs/portfolio.h"

namespace {

[[maybe_unused]] const bool registeredsensitivity =
    registerfactory(cid::sensitivity,
                    [](analysis* a) -> QZObject* { return new (std::nothrow) sensitivity(0, a); });

} // namespace

sensitivity::sensitivity(int n, analysis* a) : namedclass(a) {
    index = n;
}

sensitivity::~sensitivity() = default;

std::uint16_t sensitivity::isA() const {
    return cid::sensitivity;
}

void sensitivity::write(analysis* a) {
    namedclass::write(a);
    a->writestream << budgetindex << startamount << endamount << increment << frontiermethod;
    portfolios.arrwrite(1, a);
}

void sensitivity::read(analysis* a) {
    namedclass::read(a);
    iostr& s = a->readstream;
    budgetindex = s.readint();
    s >> startamount >> endamount >> increment;
    frontiermethod = s.readint();
    // The class id ahead of the portfolio list is read only to move the stream past it. Flush then
    // empties the list, so portfolios already held don't mix with those read.
    std::uint16_t id;
    s >> id;
    portfolios.Flush();
    portfolios.arrread(1, a);
}

sensitivity* sensitivity::dup() {
    auto* copy = new sensitivity(index, owner);
    copy->copynamed(*this, true);
    copy->budgetindex = budgetindex;
    copy->startamount = startamount;
    copy->endamount = endamount;
    copy->increment = increment;
    copy->frontiermethod = frontiermethod;
    // Each portfolio is duplicated because both runs own their lists.
    for (int i = 0; i < portfolios.GetItemsInContainer(); ++i)
        copy->portfolios.add(portfolios.p(i)->dup());
    return copy;
}
