// The program's views as the shell reaches them: all of them, or those an update may rebuild.
#pragma once

#include <vector>

class CDocument;
class CView;
class ShellView;

// The views of every document: while File Open reads, the old document's windows are still
// open beside the new one's.
std::vector<ShellView*> ProgramViews();
// Updates every view of the document but the sender with the hint, as the document's
// UpdateAllViews does, leaving out the views that lost what they showed and wait to close.
void UpdateViews(CDocument& doc, CView* sender, int hint);
