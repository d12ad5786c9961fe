// QZComma: comma-delimited tables of alternatives (".del", ".gen", ".csv"): the title, the type
// row and the field-name row in double quotes, names and labels quoted in the records, numbers
// bare. Nothing inside a text is escaped.
#pragma once

#include "app/io/QZExport.h"

class QZComma : public QZExport {
public:
    explicit QZComma(analysis* a);

    void WriteTitle(const std::u16string& title, bool levels) override;
    // Also makes each column's full name the text it was last exchanged under.
    void WriteHeaderRow(bool withTypes) override;
    void WriteRecords(bool levels, const std::u16string& path) override;
};
