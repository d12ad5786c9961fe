/*
 * Gathers the shell's views from the open documents and passes update hints to the views of one
 * document. Both start from a document's own view list and recognise shell views by dynamic_cast.
 * The gathering drops views of other types, while an update still reaches them.
 */
#include "app/shell/ProgramViews.h"

#include <algorithm>

#include "app/shell/CQzn60App.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/CQznDocTemplate.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ShellView.h"
#include "platform/core/CDocument.h"
#include "platform/core/CView.h"

namespace {

void AddViewsOf(const CDocument& doc, std::vector<ShellView*>& out) {
    for (CView* view : doc.GetViews())
        if (auto* shown = dynamic_cast<ShellView*>(view)) out.push_back(shown);
}

} // namespace

std::vector<ShellView*> ProgramViews() {
    std::vector<ShellView*> views;
    auto* app = dynamic_cast<CQzn60App*>(AfxGetApp());
    // Without the program's own application object there are no templates to walk, so the current
    // document, if set, is the one source.
    if (!app) {
        if (theCurrentDoc) AddViewsOf(*theCurrentDoc, views);
        return views;
    }
    for (const auto& kind : app->Templates())
        for (CDocument* doc : kind->GetDocuments())
            AddViewsOf(*doc, views);
    return views;
}

void UpdateViews(CDocument& doc, CView* sender, int hint) {
    // A view may close (and leave the document) while it updates: walk a copy, skip the gone.
    const std::vector<CView*> views = doc.GetViews();
    for (CView* view : views) {
        if (view == sender) continue;
        const std::vector<CView*>& now = doc.GetViews();
        // Compares pointer values alone, so it must stay ahead of the cast below, which would read
        // a view that an earlier OnUpdate had destroyed.
        if (std::find(now.begin(), now.end(), view) == now.end()) continue;
        if (auto* shown = dynamic_cast<ShellView*>(view); shown && shown->IsClosingForLoss())
            continue;
        view->OnUpdate(sender, hint, nullptr);
    }
}
