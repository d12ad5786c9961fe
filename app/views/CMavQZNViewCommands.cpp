// The commands every graphic view answers: hand edits of the picture (text, labels, fonts,
// colours), colour preferences, the options update, zoom and sort, with their enabling rules.
#include "app/views/CMavQZNView.h"

#include <cmath>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewColorDlg.h"
#include "app/views/MFCPort.h"
#include "app/views/SortDlg.h"
#include "base/format.h"
#include "base/parse.h"
#include "graphics/TGraphSpace.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPolymark.h"
#include "platform/core/CommonDialogs.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
namespace ClassId = pxg::ClassId;
using pxg::TGColor, pxg::TGPen, pxg::TGraphic, pxg::TLabel, pxg::TLogFont, pxg::TQZTextPen,
    pxg::TTextPen;

namespace {

// Compares exact class ids, so a derived class that reports an id of its own is not a label here
// even though a cast to TLabel would accept it. Null gives false, which lets callers pass a
// selection entry unchecked.
bool IsLabel(const TGraphic* g) {
    return g && (g->isA() == ClassId::TLabel || g->isA() == ClassId::TAligned);
}

TGColor ColourOf(COLORREF c) {
    return TGColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The integer a zoom entry starts with, as the C library's atoi reads it.
int LeadingInteger(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // At most one sign is taken. With no digit after it, the result is 0, as it is for an empty or
    // non-numeric text, and OnZoom rejects 0 as out of range.
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    // Reading stops at the first non-digit, so "150%" gives 150. It also stops once the value
    // reaches 1000000: the largest result is therefore 9999999, and neither the sum nor the cast
    // to int can overflow however many digits are typed.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 1000000; ++i)
        value = value * 10 + (text[i] - u'0');
    return static_cast<int>(negative ? -value : value);
}

} // namespace

const CommandMap& CMavQZNView::GetCommandMap() const {
    using M = CommandMap;
    using V = CMavQZNView;
    // Built on the first call and then shared by the views, so the returned reference stays valid.
    // The entries must therefore hold nothing that belongs to one view; what differs between views
    // is read by the handlers from their own members.
    static const M map(
        CScrollView::GetCommandMap(),
        {
            M::On(ID_EDIT_COPY, &V::OnEditCopy),
            M::On(ID_EDIT_CUT, &V::OnEditCut),
            M::On(ID_EDIT_PASTE, &V::OnEditPaste),
            M::On(ID_SAVE_AS_GRAPHIC, &V::OnSaveAsGraphic),
            M::On(ID_SAVE_AS_TEXT, &V::OnSaveAsText),
            M::On(ID_FILE_PRINT, &V::OnFilePrint),
            M::On(ID_FILE_PRINT_DIRECT, &V::OnFilePrintDirect),
            M::On(ID_FILE_PRINT_PREVIEW, &V::OnFilePrintPreview),
            M::On(ID_EDIT_TEXT, &V::OnEditText),
            M::On(ID_ADD_LABEL, &V::OnAddLabel),
            M::On(ID_TEXT_FONT, &V::OnTextFont),
            M::On(ID_PEN_COLOR, &V::OnPenColor),
            M::On(ID_BRUSH_COLOR, &V::OnBrushColor),
            M::On(ID_COLOR_PREFERENCES, &V::OnColorPreferences),
            M::On(ID_UPDATE_WINDOW, &V::OnUpdateWindow),
            M::On(ID_ZOOM, &V::OnZoom),
            M::On(ID_ZOOM_IN, &V::OnZoomIn),
            M::On(ID_ZOOM_OUT, &V::OnZoomOut),
            M::On(ID_SORT, &V::OnSort),
            M::OnUpdate(ID_EDIT_COPY, &V::OnUpdateAlways),
            M::OnUpdate(ID_EDIT_CUT, &V::OnUpdateEditCut),
            M::OnUpdate(ID_EDIT_PASTE, &V::OnUpdateAlways),
            M::OnUpdate(ID_SAVE_AS_GRAPHIC, &V::OnUpdateGraphicOutput),
            M::OnUpdate(ID_SAVE_AS_TEXT, &V::OnUpdateTextOutput),
            M::OnUpdate(ID_FILE_PRINT, &V::OnUpdateAlways),
            M::OnUpdate(ID_FILE_PRINT_DIRECT, &V::OnUpdateAlways),
            M::OnUpdate(ID_FILE_PRINT_PREVIEW, &V::OnUpdateAlways),
            M::OnUpdate(ID_EDIT_TEXT, &V::OnUpdateEditText),
            M::OnUpdate(ID_ADD_LABEL, &V::OnUpdateGraphicOutput),
            M::OnUpdate(ID_TEXT_FONT, &V::OnUpdateTextFont),
            M::OnUpdate(ID_PEN_COLOR, &V::OnUpdateSelection),
            M::OnUpdate(ID_BRUSH_COLOR, &V::OnUpdateSelection),
            M::OnUpdate(ID_COLOR_PREFERENCES, &V::OnUpdateAlways),
            M::OnUpdate(ID_UPDATE_WINDOW, &V::OnUpdateOptions),
            M::OnUpdate(ID_ZOOM, &V::OnUpdateAlways),
            M::OnUpdate(ID_ZOOM_IN, &V::OnUpdateAlways),
            M::OnUpdate(ID_ZOOM_OUT, &V::OnUpdateAlways),
            M::OnUpdate(ID_SORT, &V::OnUpdateSort),
            M::OnNotify(TTN_NEEDTEXTW, 0, &V::OnToolTipNeedText),
        });
    return map;
}

// ---- enabling ----

void CMavQZNView::OnUpdateAlways(CCmdUI* ui) {
    ui->Enable(true);
}

void CMavQZNView::OnUpdateEditCut(CCmdUI* ui) {
    ui->Enable(selection->Count() > 0);
}

void CMavQZNView::OnUpdateSelection(CCmdUI* ui) {
    ui->Enable(selection->Count() > 0);
}

// Also decides whether a label can be added, not just whether the picture can be saved as a
// graphic.
void CMavQZNView::OnUpdateGraphicOutput(CCmdUI* ui) {
    ui->Enable(graphicOutput);
}

void CMavQZNView::OnUpdateTextOutput(CCmdUI* ui) {
    ui->Enable(textOutput);
}

// Stricter than OnEditText itself: exactly one object, and it must be a label, since the dialog
// can revise only one text.
void CMavQZNView::OnUpdateEditText(CCmdUI* ui) {
    ui->Enable(selection->Count() == 1 && IsLabel(selection->At(0)));
}

void CMavQZNView::OnUpdateTextFont(CCmdUI* ui) {
    ui->Enable(FirstSelectedLabel() != nullptr);
}

void CMavQZNView::OnUpdateOptions(CCmdUI* ui) {
    ui->Enable(optionsDialogId > 0);
}

void CMavQZNView::OnUpdateSort(CCmdUI* ui) {
    ui->Enable(sortKind != SORT_KIND_NONE);
}

// Goes in selection order and skips other objects. The result both enables the font command and
// supplies the font that its dialog starts with, so the two cannot disagree.
TGraphic* CMavQZNView::FirstSelectedLabel() const {
    for (int i = 0; i < selection->Count(); ++i)
        if (IsLabel(selection->At(i))) return selection->At(i);
    return nullptr;
}

// ---- hand edits ----

void CMavQZNView::OnEditText() {
    // The handler repeats the test instead of relying on the enabling rule. At(0) is read only
    // when the selection is not empty, and a failed cast leaves null, which ends the command.
    auto* label = selection->Count() > 0 ? dynamic_cast<TLabel*>(selection->At(0)) : nullptr;
    if (!label || !IsLabel(label)) return;
    std::u16string text = label->GetText() ? label->GetText() : u"";
    // Keeps the starting text one unit below the 32768 limit handed to the dialog.
    if (text.size() > 32767) text.resize(32767);
    CInputDlg dialog(this, u"Revise Text", u"Enter new text:", text, 32768, true);
    // The label changes only on OK; Cancel leaves its text as it was, although the view is redrawn
    // either way.
    if (dialog.DoModal() == IDOK) label->SetText(text.c_str());
    Invalidate(true);
}

void CMavQZNView::OnAddLabel() {
    std::u16string text;
    CInputDlg dialog(this, u"Add a Label", u"Enter new text:", text, 256, false);
    // The new label always starts at (100, 100) with height 25 and has no model object behind it.
    if (dialog.DoModal() == IDOK) AddTextLabel(100, 100, 25, text);
    Invalidate(true);
}

void CMavQZNView::OnTextFont() {
    // The first selected label only seeds the dialog. The font chosen there goes to all selected
    // labels, so differences between them are lost on OK.
    TGraphic* first = FirstSelectedLabel();
    if (!first) return;
    LOGFONT font = GetLabelFont(first->GetTextPen());
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS, nullptr, this);
    // The colour choice starts at black whatever colour the label has, and the colour left in the
    // dialog on OK is the one applied.
    dialog.m_cf.color = RGB(0, 0, 0);
    if (dialog.DoModal() != IDOK) return;
    LOGFONT chosen;
    dialog.GetCurrentFont(&chosen);
    const TGColor colour = ColourOf(dialog.GetColor());
    TQZTextPen pen(&colour, nullptr);
    // A reference into the pen, so each assignment below changes the pen itself and no copying
    // back is needed.
    TLogFont& lf = pen.logFont;
    lf.height = chosen.lfHeight;
    lf.width = chosen.lfWidth;
    lf.escapement = chosen.lfEscapement;
    lf.orientation = chosen.lfOrientation;
    lf.weight = chosen.lfWeight;
    lf.italic = chosen.lfItalic;
    lf.underline = chosen.lfUnderline;
    lf.strikeOut = chosen.lfStrikeOut;
    lf.charSet = chosen.lfCharSet;
    lf.outPrecision = chosen.lfOutPrecision;
    lf.clipPrecision = chosen.lfClipPrecision;
    lf.quality = chosen.lfQuality;
    lf.pitchAndFamily = chosen.lfPitchAndFamily;
    lf.setFace(chosen.lfFaceName);
    pen.SetFont(10);
    pen.SetStyle(4);
    // Lines, boxes and other objects in a mixed selection keep their text pens.
    for (int i = 0; i < selection->Count(); ++i)
        if (IsLabel(selection->At(i))) selection->At(i)->SetTextPen(&pen);
    Invalidate(true);
}

void CMavQZNView::OnPenColor() {
    // Needed before the dialog is built, because its starting colour comes from the first selected
    // object.
    if (selection->Count() == 0) return;
    CColorDialog dialog(ColorOf(selection->At(0)->GetPen()->GetColor()), CC_RGBINIT | CC_FULLOPEN,
                        this);
    if (dialog.DoModal() != IDOK) return;
    for (int i = 0; i < selection->Count(); ++i) {
        TGraphic* g = selection->At(i);
        // A label takes the colour in its text pen and then, like every other object, in its line
        // pen below.
        if (IsLabel(g)) {
            const TGColor colour = ColourOf(dialog.GetColor());
            // The pen is copied, recoloured and set again, so its font and other attributes
            // survive. The copy is freed at the end of this block, after SetTextPen has been
            // called with it.
            std::unique_ptr<TTextPen> text(g->GetTextPen()->Copy());
            text->SetColor(&colour);
            g->SetTextPen(text.get());
        }
        const TGColor colour = ColourOf(dialog.GetColor());
        std::unique_ptr<TGPen> pen(g->GetPen()->Copy());
        pen->SetColor(&colour);
        g->SetPen(pen.get());
    }
    Invalidate(true);
}

void CMavQZNView::OnBrushColor() {
    if (selection->Count() == 0) return;
    CColorDialog dialog(ColorOf(selection->At(0)->GetBrush()->GetColor()),
                        CC_RGBINIT | CC_FULLOPEN, this);
    if (dialog.DoModal() != IDOK) return;
    // SetFillColor changes only the colour of each brush, so objects with different brush
    // attributes keep them.
    for (int i = 0; i < selection->Count(); ++i)
        SetFillColor(selection->At(i), dialog.GetColor());
    Invalidate(true);
}

void CMavQZNView::OnColorPreferences() {
    if (!theMainFrame) return;
    ViewColorDlg dialog(this, viewId, theMainFrame->viewPrefs);
    // The dialog's result is not examined: the view is rebuilt after Cancel too.
    dialog.DoModal();
    Rebuild();
}

void CMavQZNView::OnUpdateWindow() {
    std::unique_ptr<CDialog> dialog(CreateOptionsDialog());
    // A view without an options dialog gives null here, and the command ends just as it does on
    // Cancel.
    if (!dialog || dialog->DoModal() != IDOK) return;
    // The accepted dialog is published in the main frame for the duration of ApplyOptions, so its
    // choices can be reached from there.
    if (theMainFrame) theMainFrame->nextViewDialog = dialog.get();
    const bool again = ApplyOptions();
    // The slot must not outlive the dialog it points to.
    if (theMainFrame) theMainFrame->nextViewDialog = nullptr;
    // The dialog is destroyed before the rebuild starts, which is why the answer of ApplyOptions
    // was kept in a variable.
    dialog.reset();
    if (again) Rebuild();
}

// ---- zoom ----

void CMavQZNView::OnZoomIn() {
    // A drawing unit is 1/zoom inch: a smaller value draws larger.
    if (zoom >= 2) StepZoom(true, zoom * 5 / 6);
    // At zoom 2 the step gives 10 / 6 = 1, and at 1 no step is taken, so stepping in cannot reach
    // 0. The view is refreshed even when the value stayed the same.
    ApplyZoom();
}

void CMavQZNView::OnZoomOut() {
    // The last step out is from 315 to 378; above 315 the value stays.
    if (zoom <= 315) StepZoom(false, zoom * 6 / 5);
    ApplyZoom();
}

// 100 zoomed in is 83, and 83 zoomed out 99: a step back goes to the value the last step left.
void CMavQZNView::StepZoom(bool in, int stepped) {
    if (std::optional<int> before = zoomSteps_.TakeBack(in, zoom)) {
        zoom = *before;
        return;
    }
    // Recorded before zoom is overwritten, since both ends of the step are needed to take it back
    // later.
    zoomSteps_.Took(in, zoom, stepped);
    zoom = stepped;
}

void CMavQZNView::OnZoom() {
    // The percentage shown is the square of the zoom over 100: zoom 50 shows 25 and zoom 100 shows
    // 100.
    const double z = zoom / 100.0;
    std::u16string text = base::format(u"%d", static_cast<int>(z * 100 * z));
    CInputDlg dialog(this, u"Zoom Percentage", u"Enter new zoom percentage:", text, 10, true);
    if (dialog.DoModal() == IDOK) {
        const int percent = LeadingInteger(text);
        // An entry outside 1 to 1000 leaves the zoom alone without a message.
        if (percent >= 1 && percent <= 1000) {
            // Goes back from percentage to zoom by the square root, with 1 added before
            // truncation: 25 gives 51 and 100 gives 101. The accepted range keeps the result
            // between 11 and 317.
            zoom = static_cast<int>(std::sqrt(percent / 100.0) * 100 + 1);
            // A typed value breaks the chain of steps, so the next step is computed from it and
            // not taken from an earlier one.
            zoomSteps_.Forget();
        }
    }
    ApplyZoom();
}

void CMavQZNView::ApplyZoom() {
    // The single zoom value is the source; both axis values and the drawing space are set from it
    // together, before the calls below that may depend on the new level.
    zoomX = zoomY = zoom;
    space->SetZoomLevel(zoom, zoom);
    zoomChanged = true;
    KeepAlignedLeft();
    OnZoomChanged();
    SizeAsBefore();
    Invalidate(true);
}

// ---- sort ----

bool CMavQZNView::ChooseSortKeys(int& key1, int& dir1, int& key2, int& dir2) {
    // The current keys go in as the dialog's starting choice and are overwritten only on OK, so
    // after false the caller's values are intact.
    if (sortKind == SORT_KIND_ROWS_AND_COLUMNS) {
        SortBothDlg dialog(this, u"", key1, dir1, key2, dir2, sortStore, rowKind, columnKind);
        if (dialog.DoModal() != IDOK) return false;
        key1 = dialog.key1;
        dir1 = dialog.direction1;
        key2 = dialog.key2;
        dir2 = dialog.direction2;
        return true;
    }
    // These kinds sort by one key, so key2 and dir2 keep the values they came with.
    if (sortKind == SORT_KIND_ONE_KEY || sortKind == SORT_KIND_MEASURES ||
        sortKind == SORT_KIND_ALTERNATIVES || sortKind == SORT_KIND_MEMBERS) {
        SortDlg dialog(this, u"", key1, dir1, sortKind, sortStore, rowKind);
        if (dialog.DoModal() != IDOK) return false;
        key1 = dialog.key;
        dir1 = dialog.direction;
        return true;
    }
    return false;
}

void CMavQZNView::OnSort() {
    // Works on copies, so a cancelled dialog leaves the view's sort members untouched.
    int key1 = sortKey1, dir1 = sortDir1, key2 = sortKey2, dir2 = sortDir2;
    if (sortKind == SORT_KIND_NONE) return;
    const bool chosen = ChooseSortKeys(key1, dir1, key2, dir2);
    // False means Cancel only for the kinds that have a dialog. For a remaining kind it means
    // nothing was asked, and the command goes on with unchanged keys, which then takes effect only
    // if alwaysResort is set.
    if (!chosen && (sortKind == SORT_KIND_ROWS_AND_COLUMNS || sortKind == SORT_KIND_ONE_KEY ||
                    sortKind == SORT_KIND_MEASURES || sortKind == SORT_KIND_ALTERNATIVES ||
                    sortKind == SORT_KIND_MEMBERS))
        return;
    const bool changed =
        key1 != sortKey1 || dir1 != sortDir1 || key2 != sortKey2 || dir2 != sortDir2;
    if (!changed && !alwaysResort) return;
    sortKey1 = key1;
    sortDir1 = dir1;
    sortKey2 = key2;
    sortDir2 = dir2;
    // Nothing is reordered here: the keys are stored first because the rebuild makes the picture
    // anew with them.
    Rebuild();
}
