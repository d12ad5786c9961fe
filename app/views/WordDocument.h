// Save as Text's Word filter: the lines as a rich-text document that word processors open, with
// the footer "Created by Corvane, ", the date, two tabs and the page number.
#pragma once

#include <string>
#include <vector>

// The RTF bytes of the document: one paragraph per line (a tab in a line stays a tab).
std::string WordDocumentRtf(const std::vector<std::u16string>& lines);
