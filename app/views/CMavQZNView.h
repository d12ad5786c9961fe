// CMavQZNView: the base of every window that shows a drawing. It builds nothing itself: a
// subclass fills the pictures from the model in BuildPicture, and the base draws them, zooms,
// scrolls, selects with the mouse, prints, saves them as pictures or text and copies them.
//
// A window of the program derives from it and overrides:
//   - BuildPicture: fill the main picture (and the overlay, extra or auxiliary picture) with the
//     drawing operations below (AddTextLabel, AddAlignedLabel, AddLabelBox, the colour and
//     marker operations, AddPrefSetCaption ...); it runs with the view's own preference set
//     current. The window sizes its scroll to its first build with SizeToPicture; every
//     rebuild after that sizes it the same way, unless the build sized it itself.
//   - GetTextLines and set textOutput: the lines Save as Text writes.
//   - CreateOptionsDialog / ApplyOptions and set optionsDialogId: "Update active window...".
//   - GetToolTipText, OnHoverObject (with graphics added to hotSet), sortKind and the sort keys.
//   - OnUpdate, calling the base for the rebuild, when particular hints matter.
// Its constructor sets viewId to its template id, which picks its colour entry.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/ShellView.h"
#include "app/views/PrintLayout.h"
#include "app/views/ZoomSteps.h"
#include "platform/core/CView.h"
#include "platform/core/GdiObjects.h"

namespace pxg {
class TAligned;
class TGColor;
class TGPoint;
class TGraphSpace;
class TGraphic;
class TLabel;
class TLine;
class TMathRect;
class TPicture;
class TPolymark;
class TRectangle;
class TShape;
class TSubpicture;
class TTextPen;
} // namespace pxg

class CDialog;
class CDocument;
class LabelBox;
class MFCPort;
class ShownObjects;
class alter;
class analysis;
class measure;
class member;
class namedarr;
class namedclass;
class number;
class qzint;
class qzvect;
class strvect;
class trade;
class tradeset;
struct ViewColours;

// The two A-B difference labels of the last tradeoff table drawn, which the assessment
// windows rewrite while the user types.
extern pxg::TLabel* theTradeDiffLabel1;
extern pxg::TLabel* theTradeDiffLabel2;

// The symbolic font every label of the views uses.
inline constexpr int32_t kViewLabelFont = 11;

class CMavQZNView : public CScrollView, public ShellView {
public:
    CMavQZNView();
    ~CMavQZNView() override;

    // ---- ShellView ----
    ViewKind GetViewKind() const override { return kGraphicView; }
    std::u16string GetViewTitle() const override { return title; }
    // The set the picture's "Preference Set = ..." names; empty for a view whose picture
    // names none (its contents are the same under every set).
    std::u16string ShownSetName() override;
    void RefreshTitle() override;
    // The caption from the model as it is now. The default is the title the view set; a view
    // whose caption names a model object makes it here, so that renames show.
    virtual std::u16string MakeTitle() { return title; }
    int GetOptionsDialogId() const override { return optionsDialogId; }

    // ---- the view's own virtual operations ----
    // A new list of the window's text for Save as Text, or null; the caller releases it.
    virtual strvect* GetTextLines() { return nullptr; }
    // Fills the pictures from the model.
    virtual void BuildPicture() {}
    // A build may leave for later what lies off the screen (the rows of a long list). These add
    // it: BuildArea what an area about to be painted (drawing units) shows, CompletePicture
    // all of it, before the whole drawing is printed, saved or copied.
    virtual void BuildArea(const pxg::TMathRect& area) {}
    virtual void CompletePicture() {}
    virtual CDocument* GetViewDocument() { return GetDocument(); }
    // ---- the model objects the window shows ----
    // Lists every pointer the window keeps to a model object it shows; a subclass lists its
    // own and calls the base, which lists shownAlternative, shownMeasure and shownMember. When
    // objects leave the analysis the base sets the pointers to them to null and calls
    // OnObjectDeleted for each object lost. The view's own preference set is not listed: the
    // base lets it fall back to the current set.
    virtual void ListShownObjects(ShownObjects& shown);
    // An object the window showed has been deleted (and freed: compare it, never follow it);
    // the pointers listed to it are null already. The base closes the window; a window that can
    // go on without the object falls back to another one instead.
    virtual void OnObjectDeleted(namedclass* object);
    virtual void OnZoomChanged() {}
    // Frees the pictures, builds them again and repaints.
    virtual void Rebuild();
    // Edit Undo rebuilds the window its edit was made in.
    void RebuildPicture() override { Rebuild(); }
    void ObjectsRemoved(const std::vector<const void*>& objects) override;
    void ObjectReplaced(const void* old, namedclass* replacement) override;
    void AnalysisReplaced() override;
    bool IsClosingForLoss() const override { return closingForLoss_; }
    // The window lost what it shows: its pictures go, nothing rebuilds them, no command reaches
    // it, and its frame closes at the next message.
    void CloseForLostObject();
    virtual void FreePictures();
    // The hover test for a mouse position in client pixels.
    virtual void TrackHover(CPoint point);
    // Every hover position (drawing units) and the hot-set graphic under it, or null.
    virtual void OnHoverObject(const pxg::TGPoint& point, pxg::TGraphic* graphic) {}
    // Takes the options from the dialog the main frame hands over; true rebuilds.
    virtual bool ApplyOptions() { return true; }
    // A new options dialog filled from the view; null when the view has none.
    virtual CDialog* CreateOptionsDialog() { return nullptr; }
    virtual std::u16string GetToolTipText(int controlId) { return {}; }

    // ---- framework operations ----
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnInitialUpdate() override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;
    // Any hint but 0 rebuilds the picture under the view's own preference set.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    bool OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    // ---- coordinates ----
    // The screen mapping on dc, dc handed to port and the graph space recalculated.
    void PrepareZoomDC(CDC* dc, MFCPort* port);
    // The screen's zoomed and scrolled mapping on dc.
    void PrepareZoomMapping(CDC& dc);
    // The window's client area in drawing units (y down).
    CRect ClientAreaInDrawing();
    // The scroll position in drawing units, y pointing up (0 or negative when scrolled).
    pxg::TGPoint ClientToDrawing();
    void ScrollToDrawingPoint(const pxg::TGPoint& point);
    // Scroll sizes from the pictures' extent, and the far corner of what a build left for
    // later, plus 20 (and extraHeight) drawing units. The scroll position stays where the new
    // sizes still reach. The extra height is kept: rebuilds and zooms size with it again.
    void SizeToPicture(int extraHeight = 0);
    // SizeToPicture with the extra height it was last given: after the controls moved.
    void SizeAsBefore();
    // The far corner, in drawing units, of the boxes and buttons the window lays over its
    // pictures: the scrolling reaches them as it reaches the drawing.
    virtual CPoint ControlsCorner() const { return {}; }
    // Runs build with the main picture standing in for a picture of its own, then moves what
    // it made into the main picture before index at (at the end for an index outside).
    template <class Build> void BuildBefore(int at, Build&& build) {
        std::unique_ptr<pxg::TPicture> made = NewPicture();
        picture.swap(made);
        build();
        picture.swap(made);
        TakePicture(at, *made);
    }
    // Moves every picture right so the drawing starts at x = 5 when it reaches left of 0; each
    // zoom keeps it so until the next build.
    void AlignPictureLeft();
    // The view kind's colour entry, and a named colour of it (0 for a name it does not list).
    ViewColours* GetViewPreference();
    COLORREF GetViewColor(std::u16string_view item);
    // The handles of the selection.
    void MarkSelection();

    // ---- drawing operations for subclasses (drawing units, y down) ----
    // A graphic's model object is always a namedclass of the analysis (or null): hovering
    // over it shows the "finger" cursor and a double click opens its properties.
    pxg::TLabel* AddTextLabel(int x, int y, int height, std::u16string_view text,
                              namedclass* model = nullptr, pxg::TPicture* picture = nullptr);
    // Alignment 0 starts the text at x, 2 ends it there, 6 centres it on x.
    pxg::TAligned* AddAlignedLabel(int x, int y, int height, std::u16string_view text,
                                   std::int16_t alignment, namedclass* model = nullptr);
    // The width, in drawing units, of the text as a label of that height shows it.
    int TextWidth(std::u16string_view text, int height);
    LabelBox* AddLabelBox(int left, int top, int right, int bottom, int height,
                          std::u16string_view text, int format, namedclass* model = nullptr,
                          pxg::TPicture* picture = nullptr);
    void SetFillColor(pxg::TGraphic* shape, COLORREF color);
    void SetFillColorByName(pxg::TGraphic* shape, std::u16string_view item);
    void SetLineColor(pxg::TGraphic* graphic, COLORREF color);
    void SetLineColorByName(pxg::TGraphic* graphic, std::u16string_view item);
    pxg::TRectangle* AddPointMarker(int x, int y, int colorNumber,
                                    pxg::TPicture* second = nullptr);
    void AddVerticalTick(int x, int y, int halfLength, const pxg::TGColor* color = nullptr);
    void AddCrossMarker(int x, int y, int halfSize, const pxg::TGColor* color = nullptr);
    // "Preference Set = ..." and the analysis's caption lines, into the picture or the list.
    void AddPrefSetCaption(int y, int x, strvect* lines = nullptr);
    void AddInteractionNote(int x, int y, strvect* lines = nullptr);
    void DrawLabelList(int y, int x, trade* tradeoff);
    // A text that ends (or, centred, is centred) gap units left of the tradeoff frame.
    struct LeftText {
        std::u16string text;
        int height;
        int gap;
        bool centred = false;
    };
    int FrameLeft(trade* t, int mode, std::initializer_list<LeftText> texts);
    // ---- the tradeoff graph (drawing units; the frame spans y 100 to 350, 250 wide) ----
    // Axes, names, ranges (of range, else t), the alternatives' crosses (at most 15) and, but
    // in mode 2, the A / B / A-B table (mode 1 spaces its rows wider). Returns the frame's left.
    int DrawTradeoffFrame(trade* t, int mode, trade* range = nullptr);
    // The indifference curve through A and B that the tradeoff implies.
    void DrawTradeoffCurves(int left, trade* t, trade* range = nullptr);
    // A labelled square marker at the values; also added to second. A new point at it.
    pxg::TGPoint* PlotTradeoffPoint(int left, double xLow, double xHigh, double yLow, double yHigh,
                                    double xValue, double yValue, std::u16string_view text,
                                    int colorNumber, pxg::TPicture* second = nullptr);
    void DrawTradeTable(int top, trade* t);
    // "%5g" of the value, and for a whole value naming a label of a labelled measure a blank
    // and that label (true then); at most size - 1 characters.
    static bool FormatLevelText(member* m, double value, std::u16string& text, std::size_t size);
    // Appends " (G)" (trimmed: the last character replaced, ":" after) and the colour to a
    // label whose value is a group value, or, for a group tradeoff, whose answer id the
    // tradeoff replaced.
    void MarkGroupLabel(pxg::TLabel* label, number* value, trade* tradeoff, int answerId,
                        int colorNumber, bool trim);

    // The array's indices ordered by the sort key and direction; the caller releases it.
    qzint* MakeSortOrder(int key, int direction, namedarr* array, qzvect* values = nullptr);
    // The font description a text pen gives on this view.
    LOGFONT GetLabelFont(const pxg::TTextPen* pen);

    // The preference set the view shows: its own while the analysis holds it, otherwise the
    // analysis's current set (which then becomes the view's).
    tradeset* ViewPrefSet();
    // The view follows another set from now on (the data matrix follows the current one).
    void SetViewPrefSet(tradeset* set) { prefSet_ = set; }
    // The set the caption "Preference Set = ..." names: the view's own, unless the view shows a
    // set of its own making that the analysis does not hold.
    virtual tradeset* CaptionPrefSet() { return ViewPrefSet(); }

    // ---- members: the port and its space first, so that they outlive the pictures drawn
    // through them ----
    std::unique_ptr<MFCPort> port;
    std::unique_ptr<pxg::TGraphSpace> space;
    std::unique_ptr<pxg::TPicture> picture;   // the drawing
    std::unique_ptr<pxg::TPicture> overlay;   // drawn above it
    std::unique_ptr<pxg::TPicture> extra;     // measured, saved and copied, not shown or printed
    std::unique_ptr<pxg::TPicture> auxiliary; // the subclass's own; never drawn or measured
    std::unique_ptr<pxg::TSubpicture> selection;
    std::unique_ptr<pxg::TSubpicture> hotSet;
    // The far corner of what the last build left for later (drawing units, 0 when nothing).
    CPoint laterCorner;
    std::unique_ptr<pxg::TPolymark> handles;
    std::unique_ptr<pxg::TGraphic> outline; // rubber band, move region, or an empty rectangle
    std::unique_ptr<pxg::TGPoint> dragAnchor;

    bool sortStore = false;
    bool alwaysResort = false;
    static constexpr std::size_t kLongestTitle = 32767;
    std::u16string title = u"New Frame"; // at most kLongestTitle characters
    int zoom = 100;
    int horizontalShift = 0;
    bool zoomChanged = false;
    bool rebuild = false;
    bool graphicOutput = true;
    bool textOutput = false;
    int groupMember = 0;
    int sortKey1 = 0, sortDir1 = 0, sortKey2 = 0, sortDir2 = 0;
    int sortKind = SORT_KIND_NONE;
    std::uint16_t rowKind = 0, columnKind = 0; // the class ids of what they list; 0 none
    CWnd* frameWindow = nullptr;
    pxg::TGraphic* tradeValueLabels[4] = {};
    int printPages = 0, pagesAcross = 0, pageWidth = 0, pageHeight = 0;
    // Set by the sheets made to be handed out (questionnaires, the evaluation form): they print
    // no wider than the page, broken between what they draw, instead of tiled at the zoom.
    bool printFitsPage = false;
    int zoomX = 100, zoomY = 100;
    alter* shownAlternative = nullptr;
    measure* shownMeasure = nullptr;
    member* shownMember = nullptr;
    bool dragging = false;
    int viewId = IDR_DEFAULT_VIEW;
    int optionsDialogId = -1;
    analysis* analysisShown;
    // Set by the graphic views that draw in black and white (patterns instead of colours).
    bool monochrome = false;

    // A window closing for a lost object takes no command: the objects it names are gone.
    bool OnCmdMsg(int id, int code, CmdArgs& args) override;

protected:
    const CommandMap& GetCommandMap() const override;

    void OnSize(int type, int cx, int cy) override;
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnMouseMove(unsigned flags, CPoint point) override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    void OnLButtonDblClk(unsigned flags, CPoint point) override;
    void OnRButtonDown(unsigned flags, CPoint point) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    bool OnEraseBkgnd(CDC* dc) override;
    // Arrow and page keys scroll; Escape ends a drag without effect.
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    // A drag whose mouse capture goes elsewhere (another window takes it, a message box opens,
    // the program loses activation) ends as Escape ends it.
    void OnCaptureChanged(CWnd* wnd) override;
    // Ends a selection drag without effect: the outline goes, Ctrl copies are taken back.
    void CancelDrag();
    void OnToolTipNeedText(NMHDR* header, LRESULT* result);

    // ---- commands (printing, saving, clipboard) ----
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnSaveAsGraphic();
    void OnSaveAsText();
    // ---- commands (editing, zoom, sort, options) ----
    void OnEditText();
    void OnAddLabel();
    void OnTextFont();
    void OnPenColor();
    void OnBrushColor();
    void OnColorPreferences();
    void OnUpdateWindow();
    void OnZoom();
    void OnZoomIn();
    void OnZoomOut();
    void OnSort();
    // ---- update handlers ----
    void OnUpdateEditCut(CCmdUI* ui);
    void OnUpdateGraphicOutput(CCmdUI* ui);
    void OnUpdateTextOutput(CCmdUI* ui);
    void OnUpdateEditText(CCmdUI* ui);
    void OnUpdateTextFont(CCmdUI* ui);
    void OnUpdateSelection(CCmdUI* ui);
    void OnUpdateOptions(CCmdUI* ui);
    void OnUpdateSort(CCmdUI* ui);
    void OnUpdateAlways(CCmdUI* ui);

    // Runs the sort dialog of the sort kind (two keys for 2, one key for 1, -1, -2, -5) with
    // the keys given; false when cancelled or when the kind has no dialog.
    bool ChooseSortKeys(int& key1, int& dir1, int& key2, int& dir2);

    void DrawAlternativeCrosses(int left, member* m1, member* m2, double xLow, double xHigh,
                                double yLow, double yHigh);
    void DrawTradeoffTable(int left, trade* t, int mode);

    // Writes the lines as a Word-readable document (RTF) with the footer; false when the file
    // cannot be written.
    bool WriteWordDocument(const std::u16string& path, const strvect& lines);

private:
    friend class ViewPrefSetScope;
    // Zoom In (in) or Out to the value stepped, unless the step takes the last one back.
    void StepZoom(bool in, int stepped);
    void ApplyZoom();
    // A drawing AlignPictureLeft aligned, kept in sight at the zoom.
    void KeepAlignedLeft();
    // Frees the pictures and builds them again under the view's own set, then brings the
    // scroll sizes up to the new picture as the window's last sizing did.
    void BuildAgain();
    void ChooseEnd(unsigned flags);
    void MoveEnd();
    void BeginDrag(unsigned flags, const pxg::TGPoint& point);
    void EndDrag();
    void EraseHandles();
    pxg::TGPoint ToDrawing(CPoint client);
    pxg::TGraphic* FirstSelectedLabel() const;
    void SaveMetafile(const std::u16string& path);
    // A bitmap in the format the path's extension names (one an encoder knows).
    void SaveRaster(const std::u16string& path);
    // The main, overlay and extra pictures on target, with the memory or metafile mapping.
    void DrawForOutput(CDC& target);
    bool CopyPicture(pxg::TPicture* what);
    static std::unique_ptr<pxg::TPicture> NewPicture();
    void TakePicture(int at, pxg::TPicture& made);

    // What a print that fits the page lays out: the printed pictures' graphics, each text as
    // wide and tall as it prints on dc at the scale (as the screen measured it without a dc).
    PrintSheet SheetToPrint(CDC* dc, double scale) const;
    // The layout of the sheet on dc's pages, its texts measured as the printer sets them at the
    // scale it prints them.
    PrintLayout LayOutPrintedSheet(CDC& dc) const;
    // Drawing units to printed hundredths of an inch at the scale, from the drawing's x = left.
    static void MapSheet(CDC& dc, double scale, int left, int top);
    // The page's mapping, origin and clip for the sheet's page (from 1).
    void PrepareSheetPage(CDC& dc, int page) const;
    // The graphics drawn for the objects point to the replacement (null for deleted objects).
    void RepointGraphics(const std::vector<const void*>& objects, namedclass* replacement);

    tradeset* prefSet_ = nullptr;  // compared with the analysis's sets, never followed blindly
    bool namesPrefSet_ = false;    // a build added the "Preference Set = ..." caption
    bool closingForLoss_ = false;  // see CloseForLostObject
    std::unique_ptr<CDC> dragDC_;  // the client DC of a drag
    bool printing_ = false;        // a real print (not a preview) is running
    PrintLayout sheetLayout_;      // the pages of a print that fits the page
    CSize drawingTotal_;           // the scroll extent in drawing units
    // The extra height SizeToPicture was last given; none while it has not run, and then a
    // rebuild leaves the scroll sizes alone.
    std::optional<int> sizedExtraHeight_;
    bool sizedInBuild_ = false; // SizeToPicture ran during the build under way
    CPoint dragStart_; // where a move began, in drawing units
    // Ctrl-drag copies and the graphics they were copied from, so Escape can take them back.
    std::vector<std::pair<pxg::TGraphic*, pxg::TGraphic*>> dragCopies_;
    ZoomSteps<int> zoomSteps_; // the zoom values each step left from
    bool alignsLeft_ = false;  // the build aligned the drawing left
    int zoomShift_ = 0;        // how far right the zoom moved it beyond the build
};

// Makes the view's preference set current for its lifetime and puts the previous one back.
class ViewPrefSetScope {
public:
    explicit ViewPrefSetScope(CMavQZNView& view);
    ~ViewPrefSetScope();
    ViewPrefSetScope(const ViewPrefSetScope&) = delete;
    ViewPrefSetScope& operator=(const ViewPrefSetScope&) = delete;

private:
    analysis* analysis_;
    int previous_ = -1;
};
