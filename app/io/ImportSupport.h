// Small model operations the import engine shares: pasting a record as a new alternative and
// the placeholder alternative of a new analysis.
#pragma once

class alter;
class analysis;
class cutalt;

namespace io {

// Pastes the record as a new last alternative through the analysis's clipboard slot, which
// holds what it held before afterwards. The record stays the caller's.
alter* PasteThroughClipboard(analysis& a, cutalt* record);
// The only alternative of the analysis when it is the untouched one a new analysis starts
// with (its name, no level set, no comments); null otherwise.
alter* UntouchedOnlyAlternative(analysis& a);
// Deletes the placeholder when it is still one of several alternatives and still untouched.
void DeletePlaceholder(analysis& a, alter* placeholder);

} // namespace io
