// QZTab: tab-delimited tables of alternatives (".tab", ".txt"): a title line, a type row for
// levels, a field-name row and one record per alternative, nothing quoted.
#pragma once

#include "app/io/QZExport.h"

class QZTab : public QZExport {
public:
    explicit QZTab(analysis* a);

    // The title cut to 254 characters.
    void WriteTitle(const std::u16string& title, bool levels) override;
    // "NAME" and per column LABEL or NUMBER (with types), then "NAME" and the columns' full
    // names cut to 255 characters.
    void WriteHeaderRow(bool withTypes) override;
    // Per alternative its full name cut to 255 characters, then per column a tab and the value,
    // the two cut to 255 characters together.
    void WriteRecords(bool levels, const std::u16string& path) override;
};
