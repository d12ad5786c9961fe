// The view base's life, mapping, scrolling, drawing, updates and focus.
#include "app/views/CMavQZNView.h"

#include <algorithm>

#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewColours.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/ShownObjects.h"
#include "graphics/TChooser.h"
#include "graphics/TGraphSpace.h"
#include "graphics/TPicture.h"
#include "graphics/TPolymark.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/CDocument.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Services.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TGPoint, pxg::TGraphSpace, pxg::TGraphic, pxg::TMathRect, pxg::TPicture, pxg::TRectangle,
    pxg::TSubpicture, pxg::makepolymark;

namespace {

// The position of the set among the analysis's sets, found without following the pointer.
int IndexOfSet(analysis& a, const tradeset* set) {
    for (int i = 0; i < a.tsets.GetItemsInContainer(); ++i)
        if (static_cast<tradeset*>(a.tsets.getobj(i)) == set) return i;
    return -1;
}

// A null dc, or one that reports no resolution, falls back to the screen's value, so that the
// callers do not set a viewport extent of 0 for want of a device.
int LogPixelsX(CDC* dc) {
    const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSX) : 0;
    return dpi > 0 ? dpi : platform::Windows().ScreenCaps().logPixelsX;
}

} // namespace

CMavQZNView::CMavQZNView()
    : port(std::make_unique<MFCPort>(this)),
      space(std::make_unique<TGraphSpace>(nullptr, nullptr, 5, 1)),
      picture(std::make_unique<TPicture>(1)), overlay(std::make_unique<TPicture>(1)),
      extra(std::make_unique<TPicture>(1)), auxiliary(std::make_unique<TPicture>(1)),
      selection(std::make_unique<TSubpicture>(1)), hotSet(std::make_unique<TSubpicture>(1)),
      handles(makepolymark(0)), outline(std::make_unique<TRectangle>()),
      dragAnchor(std::make_unique<TGPoint>()), analysisShown(theAnalysis) {
    if (theMainFrame) theMainFrame->lastView = this;
    // OnInitialUpdate reads the analysis and its current set again, but not groupMember, which
    // keeps the value taken here. It stays 0 when the analysis is no group or has no current set.
    if (analysisShown) {
        prefSet_ = analysisShown->curtrades();
        if (analysisShown->group && prefSet_) groupMember = prefSet_->curmem;
    }
}

CMavQZNView::~CMavQZNView() {
    // Another view may have registered itself since, so the pointer is cleared only while it still
    // names this one.
    if (theMainFrame && theMainFrame->lastView == this) theMainFrame->lastView = nullptr;
    // The selection sets list graphics the pictures own.
    selection->RemoveAll();
    hotSet->RemoveAll();
}

// Looking up the set can change prefSet_: once the old set is gone, the view stays with the set
// that was current at that moment, even if another becomes current later. Null without an
// analysis.
tradeset* CMavQZNView::ViewPrefSet() {
    analysis* a = analysisShown;
    if (!a) return nullptr;
    // The set may have been deleted or replaced since the view took it: only a set the
    // analysis still holds is followed.
    if (!prefSet_ || IndexOfSet(*a, prefSet_) < 0) prefSet_ = a->curtrades();
    return prefSet_;
}

// With set 0 current and the view's set at index 2, previous_ becomes 0 and set 2 is made current;
// the destructor then selects 0 again. If nothing needs switching, previous_ stays -1 and the
// destructor does nothing. The way back is an index, so the order of the sets must not change
// during the scope.
ViewPrefSetScope::ViewPrefSetScope(CMavQZNView& view) : analysis_(view.analysisShown) {
    tradeset* own = view.ViewPrefSet();
    if (!analysis_ || !own || analysis_->curtrades() == own) return;
    previous_ = analysis_->cursetidx;
    analysis_->setcurtrades(IndexOfSet(*analysis_, own), true);
}

ViewPrefSetScope::~ViewPrefSetScope() {
    if (previous_ >= 0 && analysis_) analysis_->setcurtrades(previous_, true);
}

// ---- mapping and scrolling ----

void CMavQZNView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (!dc) return;
    dc->SetMapMode(MM_ANISOTROPIC);
    // The window extent is the number of drawing units that fill one inch. With zoomX at 100 and
    // 96 dpi, 100 units cover 96 pixels; with zoomX at 50 they cover 192, so a smaller extent
    // draws larger.
    dc->SetWindowExt(zoomX, zoomY);
    if (dc->IsPrinting()) {
        // The preview shows the page as it prints: no inch of its own on top of the margins.
        dc->SetViewportExt(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
    } else {
        const int dpi = LogPixelsX(dc);
        dc->SetViewportExt(dpi, dpi);
        const CPoint scrolled = GetDeviceScrollPosition();
        dc->SetViewportOrg(-scrolled.x, -scrolled.y);
    }
    CView::OnPrepareDC(dc, info);
    port->dc = dc;
    // A real print keeps the graph space as it stands; on screen and in the preview it follows the
    // dc just mapped.
    if (!printing_) space->Recalculate();
}

// The same screen mapping as in OnPrepareDC, but it leaves the port and the graph space alone, so
// a scratch dc can be mapped for a calculation without disturbing the drawing state.
void CMavQZNView::PrepareZoomMapping(CDC& dc) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(zoomX, zoomY);
    const int dpi = LogPixelsX(&dc);
    dc.SetViewportExt(dpi, dpi);
    const CPoint scrolled = GetDeviceScrollPosition();
    dc.SetViewportOrg(-scrolled.x, -scrolled.y);
}

void CMavQZNView::PrepareZoomDC(CDC* dc, MFCPort* target) {
    if (!dc) return;
    PrepareZoomMapping(*dc);
    // Without a target the dc is only mapped, and the space is recalculated with whatever dc the
    // port already holds.
    if (target) target->dc = dc;
    space->Recalculate();
}

CRect CMavQZNView::ClientAreaInDrawing() {
    // A memory device is enough here, since only the coordinate conversion is wanted. Example at
    // 96 dpi and zoomX 100: scrolled 192 pixels right with a client area 960 wide, the area runs
    // from 200 to 1200 drawing units.
    CDC dc(platform::Windows().MemoryDevice(nullptr));
    PrepareZoomMapping(dc);
    CRect area;
    GetClientRect(&area);
    dc.DPtoLP(&area);
    area.NormalizeRect();
    return area;
}

TGPoint CMavQZNView::ClientToDrawing() {
    CDC dc(platform::Windows().MemoryDevice(nullptr));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(zoomX, zoomY);
    const int dpi = LogPixelsX(&dc);
    // The negative extent turns y upwards, unlike the mapping used for painting. Scrolled down 192
    // pixels at 96 dpi and zoomY 100, the result has y = -200.
    dc.SetViewportExt(dpi, -dpi);
    CPoint p = GetDeviceScrollPosition();
    dc.DPtoLP(&p);
    return TGPoint(p.x, p.y);
}

// The inverse of ClientToDrawing: it expects y pointing up, so -200 scrolls down 192 pixels at 96
// dpi and zoomY 100. A positive y ends at 0, and a point beyond the scroll range ends at its
// limit.
void CMavQZNView::ScrollToDrawingPoint(const TGPoint& point) {
    CDC dc(platform::Windows().MemoryDevice(nullptr));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(zoomX, zoomY);
    const int dpi = LogPixelsX(&dc);
    dc.SetViewportExt(dpi, -dpi);
    CPoint p(point.x, point.y);
    dc.LPtoDP(&p);
    ScrollToDevicePosition({std::clamp(p.x, 0, GetScrollLimit(SB_HORZ)),
                            std::clamp(p.y, 0, GetScrollLimit(SB_VERT))});
}

void CMavQZNView::SizeToPicture(int extraHeight) {
    int32_t right = 0, bottom = 0;
    for (TPicture* p : {picture.get(), overlay.get(), extra.get()}) {
        p->CalcCorners(space.get(), port.get());
        // An empty picture has no extent to contribute, so its corner is left out of the maximum.
        if (p->Count() == 0) continue;
        right = std::max(right, p->Corner().x);
        bottom = std::max(bottom, p->Corner().y);
    }
    right = std::max<int32_t>(right, laterCorner.x);
    bottom = std::max<int32_t>(bottom, laterCorner.y);
    const CPoint controls = ControlsCorner();
    right = std::max<int32_t>(right, controls.x);
    bottom = std::max<int32_t>(bottom, controls.y);
    const CSize total(right + 20, bottom + 20 + extraHeight);
    drawingTotal_ = total;
    sizedExtraHeight_ = extraHeight;
    // Tells BuildAgain that the build has sized the window itself, so that it does not size it a
    // second time.
    sizedInBuild_ = true;
    CDC dc(platform::Windows().MemoryDevice(nullptr));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(zoomX, zoomY);
    const int dpi = LogPixelsX(&dc);
    dc.SetViewportExt(dpi, -dpi);
    // The mapping has y pointing up, so a converted height can come out negative; scroll sizes
    // need the plain magnitude.
    auto device = [&dc](CSize s) {
        dc.LPtoDP(&s);
        return CSize(std::abs(s.cx), std::abs(s.cy));
    };
    const CSize deviceTotal = device(total);
    CSize page = device(CSize(total.cx / 2, total.cy / 2));
    CSize line = device(CSize(total.cx / 100, total.cy / 100));
    // Integer division makes the steps of a small drawing 0: a total width of 80 gives 80 / 100 =
    // 0 for the line. A step of 0 would not scroll, so the line falls back to a tenth of the page,
    // and the page to a tenth of the total. The page comes first because the line is derived from
    // it.
    if (page.cx == 0) page.cx = deviceTotal.cx / 10;
    if (page.cy == 0) page.cy = deviceTotal.cy / 10;
    if (line.cx == 0) line.cx = page.cx / 10;
    if (line.cy == 0) line.cy = page.cy / 10;
    // MM_TEXT because the sizes are already in device pixels, with the zoom worked in; a zoom
    // change therefore needs the sizes computed anew.
    SetScrollSizes(MM_TEXT, deviceTotal, page, line);
    if (IsWindow()) Invalidate(true);
}

void CMavQZNView::SizeAsBefore() {
    SizeToPicture(sizedExtraHeight_.value_or(0));
}

void CMavQZNView::AlignPictureLeft() {
    alignsLeft_ = true;
    zoomShift_ = 0;
    picture->CalcCorners(space.get(), port.get());
    picture->FindBounds();
    const int32_t left = picture->Count() ? picture->Left() : 0;
    if (left >= 0) {
        horizontalShift = 0;
        return;
    }
    // A left edge at -30 gives a shift of 35, which puts it at 5. Only the main picture is
    // measured, but all four move by the same amount, so that they stay in register.
    horizontalShift = 5 - left;
    const TGPoint delta(horizontalShift, 0);
    for (TPicture* p : {picture.get(), overlay.get(), extra.get(), auxiliary.get()})
        p->Offset(&delta);
}

// A zoom sets the texts a little wider or narrower than the build measured them, a font's pixel
// size being whole: a drawing aligned left that now reaches past the window's edge moves right
// into sight, and back as far once it fits again, so that zooming back draws it where it was.
void CMavQZNView::KeepAlignedLeft() {
    if (!alignsLeft_) return;
    picture->CalcCorners(space.get(), port.get());
    picture->FindBounds();
    // Taking off the earlier zoom shift gives the edge as the build would have it at this zoom.
    // Example: the edge at -3 with no shift needs 8 and lands on 5. If a later zoom finds it at 9,
    // built is 9 - 8 = 1, nothing is needed, and the pictures move back by 8.
    const int32_t built = (picture->Count() ? picture->Left() : 0) - zoomShift_;
    const int needed = built < 0 ? 5 - built : 0;
    if (needed == zoomShift_) return;
    const TGPoint delta(needed - zoomShift_, 0);
    for (TPicture* p : {picture.get(), overlay.get(), extra.get(), auxiliary.get()})
        p->Offset(&delta);
    horizontalShift += needed - zoomShift_;
    zoomShift_ = needed;
}

ViewColours* CMavQZNView::GetViewPreference() {
    return theMainFrame ? theMainFrame->viewPrefs.ForView(viewId) : nullptr;
}

// Without a main frame or a colour entry the result is 0 too, which is black as a COLORREF.
COLORREF CMavQZNView::GetViewColor(std::u16string_view item) {
    const ViewColours* entry = GetViewPreference();
    return entry ? entry->getColor(item) : 0;
}

// ---- drawing and updates ----

void CMavQZNView::OnDraw(CDC* dc) {
    // A paint ends the drag state and releases the drag's device context before anything is drawn.
    dragging = false;
    dragDC_.reset();
    port->dc = dc;
    port->SetAttachment(port.get());
    // Only what lies in the area being painted is drawn: a long drawing repaints in the time
    // its visible part takes.
    CRect clip;
    dc->GetClipBox(&clip);
    clip.NormalizeRect();
    const TMathRect area(clip.left - 1, clip.top - 1, clip.right + 1, clip.bottom + 1);
    // Has to come before the pictures are drawn: a subclass may add the rows this area shows only
    // now.
    BuildArea(area);
    port->SetUpdateRectangle(&area);
    picture->Draw(port.get());
    overlay->Draw(port.get());
    if (handles->Count() > 0) handles->Draw(port.get());
    // The port was given the address of a local, so it must let go of it before the function
    // returns.
    port->SetUpdateRectangle(nullptr);
    port->Cleanup();
    port->SetAttachment(nullptr);
    // The paint's device context ends with the paint.
    port->dc = nullptr;
}

bool CMavQZNView::OnEraseBkgnd(CDC* dc) {
    if (!dc) return false;
    CRect client;
    GetClientRect(&client);
    // The fill works in client pixels, so the zoom mapping and scroll origin are put aside for it
    // and brought back by RestoreDC.
    dc->SaveDC();
    dc->SetMapMode(MM_TEXT);
    dc->SetViewportOrg(0, 0);
    dc->SetWindowOrg(0, 0);
    dc->SelectObject(CBrush(GetViewColor(u"Background")));
    dc->PatBlt(client.left, client.top, client.Width(), client.Height(), PATCOPY);
    dc->RestoreDC(-1);
    return true;
}

// The selection and the hot set only list graphics that the pictures own, so they are emptied
// first and never name freed ones. The marks a build leaves (later corner, left alignment, zoom
// shift) go too, but sizedExtraHeight_ stays, because BuildAgain needs it to size the next build.
void CMavQZNView::FreePictures() {
    selection->RemoveAll();
    hotSet->RemoveAll();
    handles->FreeAll();
    for (TPicture* p : {overlay.get(), auxiliary.get(), extra.get(), picture.get()})
        p->FreeAll();
    laterCorner = {};
    alignsLeft_ = false;
    zoomShift_ = 0;
}

// BuildBefore is a template in the header, where TPicture is only declared, so it gets its picture
// from here.
std::unique_ptr<TPicture> CMavQZNView::NewPicture() {
    return std::make_unique<TPicture>(1);
}

void CMavQZNView::TakePicture(int at, TPicture& made) {
    picture->TakeAll(at, made);
}

void CMavQZNView::BuildAgain() {
    ViewPrefSetScope scope(*this);
    rebuild = true;
    // Every build starts from empty pictures, so a subclass never finds last build's.
    FreePictures();
    // Cleared right before the build, so that afterwards it tells whether this build called
    // SizeToPicture.
    sizedInBuild_ = false;
    BuildPicture();
    // A new build may be longer or shorter than the one the window was sized to (alternatives
    // added or deleted, an option that adds rows): sized again, every part of it can be
    // scrolled to and no empty room is left below it.
    if (!sizedInBuild_ && sizedExtraHeight_) SizeAsBefore();
    Invalidate(true);
}

void CMavQZNView::Rebuild() {
    if (closingForLoss_) return;
    BuildAgain();
}

void CMavQZNView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    // Calls BuildAgain and not the virtual Rebuild, so a subclass that overrides Rebuild does not
    // have its version run by a document update.
    if (hint != 0 && !closingForLoss_) BuildAgain();
    CScrollView::OnUpdate(sender, hint, hintObject);
}

// ---- deleted model objects ----

void CMavQZNView::ListShownObjects(ShownObjects& shown) {
    shown.Add(shownAlternative);
    shown.Add(shownMeasure);
    shown.Add(shownMember);
}

void CMavQZNView::OnObjectDeleted(namedclass*) {
    CloseForLostObject();
}

void CMavQZNView::ObjectsRemoved(const std::vector<const void*>& objects) {
    // The view's own set falls back to the analysis's current one.
    if (std::find(objects.begin(), objects.end(), static_cast<const void*>(prefSet_)) !=
        objects.end())
        prefSet_ = nullptr;
    // The graphics lose their pointers before any handler runs, so a subclass that falls back to
    // another object finds none that still name a removed one. The removed objects are known by
    // address only.
    RepointGraphics(objects, nullptr);
    ShownObjects shown;
    ListShownObjects(shown);
    for (namedclass* lost : shown.ClearGone(objects)) {
        // Once one loss has closed the window, the remaining ones need no handling.
        if (closingForLoss_) break;
        OnObjectDeleted(lost);
    }
}

void CMavQZNView::ObjectReplaced(const void* old, namedclass* replacement) {
    // The cast relies on a tradeset being replaced by another tradeset or by null. With null,
    // ViewPrefSet takes the current set at its next call.
    if (old == prefSet_) prefSet_ = static_cast<tradeset*>(replacement);
    RepointGraphics({old}, replacement);
    ShownObjects shown;
    ListShownObjects(shown);
    shown.Replace(old, replacement);
}

void CMavQZNView::AnalysisReplaced() {
    // The window closes whatever it shows: OnObjectDeleted is not called here, so a subclass
    // cannot fall back to another object as it can after a single deletion.
    prefSet_ = nullptr;
    ShownObjects shown;
    ListShownObjects(shown);
    shown.ClearAll();
    // Even a window of nothing in particular holds graphics that point into the analysis.
    CloseForLostObject();
}

void CMavQZNView::CloseForLostObject() {
    if (closingForLoss_) return;
    // Set before the pictures go, so that a second loss reported meanwhile returns at once and no
    // rebuild fills them again.
    closingForLoss_ = true;
    FreePictures();
    if (IsWindow()) Invalidate(true);
    // Posted, not sent: the frame closes from the message loop, after the calls now running in
    // this view have returned.
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

namespace {

void RepointIn(TPicture& p, const std::vector<const void*>& objects, namedclass* replacement) {
    for (int i = 0; i < p.Count(); ++i) {
        TGraphic* g = p.At(i);
        if (!g) continue;
        if (std::find(objects.begin(), objects.end(), static_cast<const void*>(g->modelObject)) !=
            objects.end())
            g->modelObject = replacement;
        // A picture can hold pictures, whose graphics carry model pointers of their own.
        if (auto* inner = dynamic_cast<TPicture*>(g)) RepointIn(*inner, objects, replacement);
    }
}

} // namespace

void CMavQZNView::RepointGraphics(const std::vector<const void*>& objects,
                                  namedclass* replacement) {
    // The selection and hot set need no pass of their own, since they list graphics that these
    // pictures own.
    for (TPicture* p : {picture.get(), overlay.get(), extra.get(), auxiliary.get()})
        RepointIn(*p, objects, replacement);
}

bool CMavQZNView::OnCmdMsg(int id, int code, CmdArgs& args) {
    if (closingForLoss_) {
        // Past this point the view's own command map is skipped, and only the document may still
        // take the command.
        CDocument* doc = GetDocument();
        return doc && doc->OnCmdMsg(id, code, args);
    }
    return CScrollView::OnCmdMsg(id, code, args);
}

std::u16string CMavQZNView::ShownSetName() {
    // An empty name also comes back when no build has added the preference set caption.
    if (closingForLoss_ || !analysisShown || !namesPrefSet_) return {};
    tradeset* set = CaptionPrefSet();
    return set ? std::u16string(set->name()) : std::u16string();
}

void CMavQZNView::RefreshTitle() {
    if (closingForLoss_) return;
    std::u16string made = MakeTitle();
    // Cut before the comparison: an overlong caption would otherwise differ from the stored title
    // every time and set the frame's text again on each refresh.
    if (made.size() > kLongestTitle) made.resize(kLongestTitle);
    if (made == title) return;
    title = std::move(made);
    if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(title);
}

void CMavQZNView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    EnableToolTips(true);
    // Read again because the analysis or its current set may have changed since the constructor
    // ran.
    analysisShown = theAnalysis;
    prefSet_ = analysisShown ? analysisShown->curtrades() : nullptr;
    space->SetUnits(1, 100);
    // Labels name their font by this number; the port learns here which typeface it stands for.
    port->AddSymFont(kViewLabelFont, u"Times New Roman");
    port->SetSpace(space.get());
}

void CMavQZNView::OnSize(int type, int cx, int cy) {
    CScrollView::OnSize(type, cx, cy);
}

void CMavQZNView::OnSetFocus(CWnd* oldWnd) {
    CScrollView::OnSetFocus(oldWnd);
    if (theMainFrame) {
        // Cleared before UpdateToolbar, so that the toolbar is not updated while this view still
        // counts as the last spread view.
        if (theMainFrame->lastSpreadView == this) theMainFrame->lastSpreadView = nullptr;
        theMainFrame->UpdateToolbar();
        if (CFrameWnd* frame = GetParentFrame()) {
            frame->SetWindowText(title);
            frameWindow = frame;
        }
    }
    // Drops a device context left from earlier mapping; OnPrepareDC or PrepareZoomDC gives the
    // port a new one when it is needed.
    port->dc = nullptr;
}

void CMavQZNView::OnKillFocus(CWnd* newWnd) {
    CScrollView::OnKillFocus(newWnd);
    if (!theMainFrame) return;
    if (theMainFrame->lastSpreadView == this) theMainFrame->lastSpreadView = nullptr;
    theMainFrame->UpdateToolbar();
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->SetWindowText(title);
        frameWindow = frame;
    }
}

void CMavQZNView::OnActivateView(bool activate, CView* activated, CView* deactivated) {
    // The undo list belongs to the view its edits were made in: activating another view
    // empties it. Of the framework's activation only the keyboard focus is kept.
    CScrollView::OnActivateView(activate, activated, deactivated);
    // A call that deactivates this view, or that names another view as the activated one, does not
    // reach the main frame.
    if (activate && activated == this && theMainFrame) theMainFrame->OnGraphicViewActivated(this);
}

void CMavQZNView::OnToolTipNeedText(NMHDR* header, LRESULT* result) {
    auto* tip = reinterpret_cast<NMTTDISPTEXTW*>(header);
    int id = header->idFrom;
    // With this flag idFrom holds the control's window handle instead of its id, so the id is
    // looked up through the window. A handle with no window gives 0, and no text is set.
    if (tip->uFlags & TTF_IDISHWND) {
        CWnd* control = CWnd::FromHandle(HWND{static_cast<std::uint32_t>(header->idFrom)});
        id = control ? control->GetDlgCtrlID() : 0;
    }
    if (id != 0) {
        const std::u16string text = GetToolTipText(id);
        if (!text.empty()) {
            // The tip's buffer holds 80 characters including the final zero, so a text of 100 is
            // shown as its first 79.
            const std::size_t n = std::min<std::size_t>(text.size(), 79);
            std::copy_n(text.begin(), n, tip->szText);
            tip->szText[n] = 0;
        }
    }
    if (result) *result = 0;
}
