// The drawing operations the views build their pictures with: labels in the view kind's text
// colour, colours by item name, markers, the preference-set caption, notes, label lists and the
// sort order of listed objects.
#include "app/views/CMavQZNView.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/views/LabelBox.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TGraphSpace.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/analysis.h"
#include "model/core/measure.h"
#include "model/core/namedarr.h"
#include "model/core/qzint.h"
#include "model/core/qzvect.h"
#include "model/core/strvect.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
namespace ClassId = pxg::ClassId;
using pxg::TAligned, pxg::TGBrush, pxg::TGColor, pxg::TGPen, pxg::TGraphic, pxg::TLabel, pxg::TLine,
    pxg::TPicture, pxg::TRectangle, pxg::TTextPen, pxg::makealigned, pxg::makelabel, pxg::makeline,
    pxg::makerect;

namespace {

constexpr int kCaptionHeight = 20;
// With captions 20 high, a step of 25 leaves a gap of 5 between lines.
constexpr int kCaptionStep = 25;

TGColor ColorOfRef(COLORREF c) {
    return TGColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Font 11, the height and the view kind's text colour.
// The look of StyleLabel given to a label just made, in its own text pen: the same pen as a
// styled copy would give, without making one.
void StyleNewLabel(TLabel& label, int height, COLORREF text) {
    // Changes the label's pen in place, so it suits only a label that was just made; StyleLabel
    // below replaces the pen instead.
    TTextPen* pen = label.GetTextPen();
    pen->SetFont(kViewLabelFont);
    pen->SetHeight(height);
    const TGColor colour = ColorOfRef(text);
    pen->SetColor(&colour);
}

void StyleLabel(TLabel& label, int height, COLORREF text) {
    // The copy starts with the label's present pen, so attributes not set here carry over, and it
    // is freed on return.
    std::unique_ptr<TTextPen> pen(label.GetTextPen()->Copy());
    pen->SetFont(kViewLabelFont);
    pen->SetHeight(height);
    const TGColor colour = ColorOfRef(text);
    pen->SetColor(&colour);
    label.SetTextPen(pen.get());
}

// A null member fails the cast and gives false. DrawLabelList relies on a true answer for both its
// unchecked cast to measure and its use of the labels pointer.
bool IsLabelMeasure(member* m) {
    auto* meas = dynamic_cast<measure*>(m);
    return meas && meas->labelled && meas->labels;
}

// The texts compared as the sort dialogs do: code unit by code unit, at most 255 of them.
std::u16string SortText(const char16_t* text) {
    // A missing text counts as empty. Two texts that differ only after their first 255 units
    // compare as equal, so MakeSortOrder leaves them in index order.
    std::u16string s = text ? text : u"";
    if (s.size() > 255) s.resize(255);
    return s;
}

} // namespace

// Without a target the label joins the view's own picture. A text without a zero is used whole,
// because find then returns npos; "ab", a zero and "cd" gives "ab".
TLabel* CMavQZNView::AddTextLabel(int x, int y, int height, std::u16string_view text,
                                  namedclass* model, TPicture* target) {
    // A text ends at its first zero, as the label's own copy of a zero-ended text would.
    TLabel* label = makelabel(x, y, text.substr(0, text.find(u'\0')), model);
    StyleNewLabel(*label, height, GetViewColor(u"Text"));
    (target ? target : picture.get())->Add(label);
    return label;
}

TAligned* CMavQZNView::AddAlignedLabel(int x, int y, int height, std::u16string_view text,
                                       std::int16_t alignment, namedclass* model) {
    // A string view need not end in a zero, so a terminated copy is made for the call that takes a
    // plain pointer.
    const std::u16string owned(text);
    TAligned* label = makealigned(x, y, owned.c_str(), 0, alignment, model);
    StyleLabel(*label, height, GetViewColor(u"Text"));
    picture->Add(label);
    // The corner is computed after styling, because the extent depends on the font and height just
    // set.
    label->CalcCorner(space.get(), port.get());
    return label;
}

int CMavQZNView::TextWidth(std::u16string_view text, int height) {
    // Measures a real label with the view's own styling, so the width agrees with what
    // AddTextLabel would draw. The scratch picture keeps it out of the view's picture.
    std::unique_ptr<TPicture> scratch(pxg::makepicture(0));
    TLabel* measured = AddTextLabel(0, 0, height, text, nullptr, scratch.get());
    measured->CalcCorner(space.get(), port.get());
    return measured->Width();
}

LabelBox* CMavQZNView::AddLabelBox(int left, int top, int right, int bottom, int height,
                                   std::u16string_view text, int format, namedclass* model,
                                   TPicture* target) {
    const std::u16string owned(text);
    // The box is given its full rectangle by the caller, so no corner is computed here, unlike for
    // an aligned label.
    auto* box = new LabelBox(owned.c_str(), left, top, right, bottom, format, 0, model);
    StyleLabel(*box, height, GetViewColor(u"Text"));
    (target ? target : picture.get())->Add(box);
    return box;
}

void CMavQZNView::SetFillColor(TGraphic* shape, COLORREF color) {
    if (!shape) return;
    TGBrush brush;
    // Starts from the shape's own brush so that only the colour changes. Null shapes were turned
    // away above, which lets callers pass a selection entry directly.
    brush.CopyFrom(shape->GetBrush());
    const TGColor colour = ColorOfRef(color);
    brush.SetColor(&colour);
    shape->SetBrush(&brush);
}

void CMavQZNView::SetFillColorByName(TGraphic* shape, std::u16string_view item) {
    SetFillColor(shape, GetViewColor(item));
}

void CMavQZNView::SetLineColor(TGraphic* graphic, COLORREF color) {
    if (!graphic) return;
    const TGColor colour = ColorOfRef(color);
    TGPen pen;
    pen.CopyFrom(graphic->GetPen());
    pen.SetColor(&colour);
    graphic->SetPen(&pen);
    // Text follows the line colour where the graphic has a text pen; graphics without one get just
    // the line pen.
    if (const TTextPen* own = graphic->GetTextPen()) {
        std::unique_ptr<TTextPen> text(own->Copy());
        text->SetColor(&colour);
        graphic->SetTextPen(text.get());
    }
}

void CMavQZNView::SetLineColorByName(TGraphic* graphic, std::u16string_view item) {
    SetLineColor(graphic, GetViewColor(item));
}

TRectangle* CMavQZNView::AddPointMarker(int x, int y, int colorNumber, TPicture* second) {
    // A square of side 10 centred on the point: at (100, 50) it runs from (95, 45) to (105, 55).
    TRectangle* marker = makerect(x - 5, y - 5, x + 5, y + 5, 0, nullptr);
    marker->SetColorNum(colorNumber, 3, 2, false, 0);
    marker->varyPenStyle = false;
    marker->varyBrushPattern = false;
    picture->Add(marker);
    // The same object goes into the second picture, not a copy, so a later change to the marker
    // shows in both.
    if (second) second->Add(marker);
    return marker;
}

void CMavQZNView::AddVerticalTick(int x, int y, int halfLength, const TGColor* color) {
    // The tick extends halfLength to either side of y: with y 100 and halfLength 5 it runs from
    // 105 to 95. Without a colour it keeps the pen it was made with.
    TLine* line = makeline(x, y + halfLength, x, y - halfLength, 0);
    if (color) {
        std::unique_ptr<TGPen> pen(line->GetPen()->Copy());
        pen->SetColor(color);
        line->SetPen(pen.get());
    }
    picture->Add(line);
}

void CMavQZNView::AddCrossMarker(int x, int y, int halfSize, const TGColor* color) {
    // Both lines exist before the loop begins; the loop gives each its own recoloured pen, and
    // they meet at (x, y).
    for (TLine* line : {makeline(x + halfSize, y, x - halfSize, y, 0),
                        makeline(x, y + halfSize, x, y - halfSize, 0)}) {
        if (color) {
            std::unique_ptr<TGPen> pen(line->GetPen()->Copy());
            pen->SetColor(color);
            line->SetPen(pen.get());
        }
        picture->Add(line);
    }
}

void CMavQZNView::AddPrefSetCaption(int y, int x, strvect* lines) {
    // Set before the check for an analysis, so the view is marked even when no caption can be
    // written.
    namesPrefSet_ = true;
    tradeset* set = CaptionPrefSet();
    analysis* a = analysisShown;
    if (!a) return;
    // The cut at 509 units applies to the set's name with its prefix; the group suffix below is
    // appended afterwards. With no set, the name part is empty.
    std::u16string caption =
        base::format(u"Preference Set = %s", set ? set->name() : u"").substr(0, 509);
    if (a->group && set) {
        // The numbers drawn are those of the set's respondent at this build, who may have been
        // chosen since the window opened: the caption names that one.
        groupMember = set->curmem;
        if (set->grpkind == 1) {
            // The cast is checked, so a set marked as this kind but not of the class gets no
            // suffix.
            if (auto* named = dynamic_cast<namedgroup*>(set))
                caption += base::format(u"-%s", named->respnames.str(groupMember));
        } else if (set->grpkind == 2) {
            caption += groupMember != 0 ? u"-Average" : u"-Consensus";
        }
    }
    struct Line {
        bool shown;
        std::u16string text;
        namedclass* model;
    };
    // Only the first line carries a model object, the preference set; if there is no set, the
    // pointer stays null through the cast.
    const Line captionLines[] = {{a->footset, caption, static_cast<namedclass*>(set)},
                                 {a->foottitle, a->title, nullptr},
                                 {a->footother, a->othertext, nullptr}};
    // A separating empty line is added to a text list even if none of the three lines turns out to
    // be shown.
    if (lines) lines->add(u"");
    for (const Line& line : captionLines) {
        if (!line.shown) continue;
        if (lines) {
            lines->add(line.text.c_str());
        } else {
            AddTextLabel(x, y, kCaptionHeight, line.text, line.model);
            // Moves down only after a line is drawn, so a hidden one leaves no gap: with the title
            // off, the other text sits 25 below the set caption.
            y += kCaptionStep;
        }
    }
}

void CMavQZNView::AddInteractionNote(int x, int y, strvect* lines) {
    tradeset* current = analysisShown ? analysisShown->curtrades() : nullptr;
    // The note appears only when there is a current set with nonadd on; no analysis or no set
    // means no note.
    if (!current || !current->nonadd) return;
    static constexpr char16_t note[] = u"NOTE: Effects of interactions not included.";
    // A given list takes the note as text after an empty line, and nothing is drawn.
    if (lines) {
        lines->add(u"");
        lines->add(note);
        return;
    }
    AddTextLabel(x, y, kCaptionHeight, note);
}

void CMavQZNView::DrawLabelList(int y, int x, trade* tradeoff) {
    if (!tradeoff) return;
    // The first heading sits 35 below y. With y 0 and two labels, the heading is at 35, the labels
    // at 60 and 85, and the second member's heading at 120. A member that is skipped takes no
    // space.
    int at = y + 35;
    for (member* m : {tradeoff->mem1, tradeoff->mem2}) {
        if (!IsLabelMeasure(m)) continue;
        auto* meas = static_cast<measure*>(m);
        // Left at the last measure listed, so with two label measures it ends as the second.
        shownMeasure = meas;
        const int count = meas->labels->GetItemsInContainer();
        AddTextLabel(x, at, kCaptionHeight,
                     base::format(u"%s, %d labels:", meas->longname(), count));
        // Labels are numbered from 1 on screen but stored from 0, hence k - 1 below.
        for (int k = 1; k <= count; ++k) {
            at += 25;
            AddTextLabel(x + 50, at, kCaptionHeight,
                         base::format(u"%d. %s", k, meas->labels->str(k - 1)));
        }
        at += 35;
    }
}

qzint* CMavQZNView::MakeSortOrder(int key, int direction, namedarr* array, qzvect* values) {
    // Allocated here and handed to the caller. A null array gives an empty order, not null.
    qzint* order = new qzint;
    const int n = array ? array->GetItemsInContainer() : 0;
    // Any direction other than the two ascending ids sorts descending.
    const bool ascending = direction == IDC_SORT_ASCENDING || direction == IDC_SORT_ROWS_ASCENDING;
    // Each element's key, compared as text, number or index as the key asks.
    std::vector<std::u16string> texts(n);
    std::vector<double> numbers(n);
    // Only the vector that suits the key is filled; the other keeps its defaults and is not
    // compared. An unknown key uses the index itself, and a value key without values makes all
    // elements equal, which leaves them in index order in either direction.
    for (int i = 0; i < n; ++i) {
        namedclass* element = array->nc(i);
        if (key == IDC_SORT_NAME || key == IDC_SORT_ROWS_NAME)
            texts[i] = SortText(element->name());
        else if (key == IDC_SORT_ID || key == IDC_SORT_ROWS_ID)
            texts[i] = SortText(element->id());
        else if (key == IDC_SORT_VALUE || key == IDC_SORT_ROWS_VALUE)
            numbers[i] = values ? values->d(i) : 0.0;
        else if (key == IDC_SORT_NOMINAL || key == IDC_SORT_ROWS_NOMINAL)
            numbers[i] = element->index;
        else
            numbers[i] = i;
    }
    const bool byText = key == IDC_SORT_NAME || key == IDC_SORT_ROWS_NAME || key == IDC_SORT_ID ||
                        key == IDC_SORT_ROWS_ID;
    auto before = [&](int a, int b) {
        // Descending swaps the operands instead of negating the result, so equal keys still
        // compare as not before each other, as stable_sort requires. Keys 5, 3, 5 give 1, 0, 2
        // ascending and 0, 2, 1 descending.
        if (byText) return ascending ? texts[a] < texts[b] : texts[b] < texts[a];
        return ascending ? numbers[a] < numbers[b] : numbers[b] < numbers[a];
    };
    // A stable order: equal keys keep their index order in both directions, as the selection
    // sort of the sort dialogs' views gave it.
    std::vector<int> indices(n);
    for (int i = 0; i < n; ++i)
        indices[i] = i;
    std::stable_sort(indices.begin(), indices.end(), before);
    // The result lists element indices by position: its first entry is the index of the element to
    // show first.
    for (int i : indices)
        order->add(i);
    return order;
}

LOGFONT CMavQZNView::GetLabelFont(const TTextPen* pen) {
    if (!pen) return {};
    // This kind of pen needs no look at the device context, so its font is returned directly.
    if (pen->isA() == ClassId::TQZTextPen) return TextPenFont(*port, *pen);
    LOGFONT lf = TextPenFont(*port, *pen);
    // The face the device context actually has for the pen.
    std::unique_ptr<CDC> made;
    // A borrowed context is made only if the port has none. OnPrepareDC must attach it to the
    // port, so port->dc is tested again below.
    if (!port->dc) {
        made = std::make_unique<CClientDC>(this);
        OnPrepareDC(made.get());
    }
    std::u16string face;
    if (port->dc) {
        // The pen must be set and made physical before the context is asked for its font, or the
        // face read would be that of an earlier font.
        port->SetTextPen(pen);
        port->SetPhysicalTextPen();
        // At most 31 units are kept, leaving room for the closing zero in a face name of
        // LF_FACESIZE.
        face = port->dc->GetCurrentFont().Log().lfFaceName.substr(0, LF_FACESIZE - 1);
    }
    // The temporary context is destroyed on return, so the port must let go of it first. A context
    // the port already had is left attached.
    if (made) port->dc = nullptr;
    // Covers both a missing context and a font that reports no name.
    lf.lfFaceName = face.empty() ? u"TimesNewRoman" : face;
    lf.lfOutPrecision = lf.lfClipPrecision = lf.lfQuality = 0;
    lf.lfPitchAndFamily = static_cast<std::uint8_t>(port->PitchAndFamilyOf(pen->GetFont()));
    return lf;
}
