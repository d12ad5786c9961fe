// The assessment summary's blocks: one per single-measure utility function, one per goal's
// multi-measure utility function with its interaction term, each written by one routine for
// both the picture and the text.
#pragma once

#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"

class ReportWriter;
class analysis;
class goal;
class muf;
class namedclass;
class suf;

struct BlockContext {
    analysis* a = nullptr;
    int sortKey = IDC_SORT_NAME;
    int sortOrder = IDC_SORT_ASCENDING;
};

// Nothing for a kind without a block.
void WriteSufBlock(ReportWriter& out, suf* f, const BlockContext& context);
void WriteMufBlock(ReportWriter& out, muf* f, goal* g, const BlockContext& context);
void WriteInteraction(ReportWriter& out, muf* f);

// The names of a matrix's or a table's items, with the objects behind them (null for labels).
struct ReportItems {
    std::vector<std::u16string> names;
    std::vector<namedclass*> objects;
};
