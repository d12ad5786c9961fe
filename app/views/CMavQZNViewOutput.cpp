// What a view gives out: printed pages, picture files, text files and Word documents, and the
// clipboard.
#include "app/views/CMavQZNView.h"
#include "app/views/TextFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

#include "app/shell/UiFunctions.h"
#include "app/views/LabelBox.h"
#include "app/views/MFCPort.h"
#include "app/views/WordDocument.h"
#include "base/format.h"
#include "base/text.h"
#include "graphics/TGraphSpace.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPolymark.h"
#include "base/replacefile.h"
#include "model/core/strvect.h"
#include "platform/core/CDC.h"
#include "platform/core/CommonDialogs.h"
#include "platform/core/Services.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TGraphSpace, pxg::TGraphic, pxg::TPXGPort, pxg::TPicture;

namespace {

constexpr char16_t kGraphicFilter[] = u"Bitmap image|*.bmp|JPEG image|*.jpg|GIF image|*.gif|"
                                      u"PNG image|*.png|Enhanced Metafile Image|*.emf||";
constexpr const char16_t* kGraphicExtensions[] = {u"bmp", u"jpg", u"gif", u"png", u"emf"};
constexpr int kMetafileFilter = 5;
constexpr char16_t kTextFilter[] = u"Word file|*.doc|Text file|*.txt||";
constexpr unsigned kSaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
// Failure codes of picture files, with their texts, as the image encoders report them.
constexpr unsigned kWriteFault = 0x8007001D;

// The extension of the file's name (not of a folder's), in lower case; empty without one.
std::u16string ExtensionOf(const std::u16string& path) {
    const std::size_t dot = path.rfind(u'.');
    const std::size_t slash = path.find_last_of(u"/\\");
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
    std::u16string ext = path.substr(dot + 1);
    for (char16_t& c : ext)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return ext;
}

// The encoder a file's extension names; empty when no encoder knows it.
std::u16string EncoderFor(const std::u16string& path) {
    const std::u16string ext = ExtensionOf(path);
    if (ext == u"bmp" || ext == u"dib") return u"BMP";
    if (ext == u"jpg" || ext == u"jpeg" || ext == u"jpe" || ext == u"jfif") return u"JPEG";
    if (ext == u"gif") return u"GIF";
    if (ext == u"png") return u"PNG";
    return {};
}

void ReportImageFailure(CWnd* owner, unsigned code, std::u16string_view text) {
    const std::u16string message = base::format(u"Save image failed:\n%x - %s", code, text);
    if (owner)
        owner->MessageBox(message, {}, MB_OK);
    else
        platform::Dialogs().MessageBox({nullptr, message, {}, MB_OK});
}

} // namespace

// The lines as UTF-16 little-endian text, each cut to 32767 units and ended by CR LF.
std::vector<std::uint8_t> TextFileBytes(const strvect& lines) {
    std::vector<std::uint8_t> bytes;
    auto put = [&bytes](char16_t c) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    };
    for (int i = 0; i < lines.GetItemsInContainer(); ++i) {
        std::u16string_view line = lines.str(i);
        for (char16_t c : line.substr(0, 32767))
            put(c);
        put(u'\r');
        put(u'\n');
    }
    return bytes;
}

bool SaveTextLines(const std::u16string& path, const strvect& lines) {
    const std::vector<std::uint8_t> bytes = TextFileBytes(lines);
    base::replacefile file(path);
    const bool written = file.file() &&
                         std::fwrite(bytes.data(), 1, bytes.size(), file.file()) == bytes.size() &&
                         file.commit();
    if (!written) ShowError(u"Could not open file for writing");
    return written;
}

// ---- printing ----

bool CMavQZNView::OnPreparePrinting(CPrintInfo* info) {
    return DoPreparePrinting(info);
}

void CMavQZNView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    pageWidth = dc->GetDeviceCaps(HORZRES) * 100 / std::max(1, dc->GetDeviceCaps(LOGPIXELSX));
    pageHeight = dc->GetDeviceCaps(VERTRES) * 100 / std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
    pageWidth = std::max(1, pageWidth);
    pageHeight = std::max(1, pageHeight);
    CompletePicture();
    picture->FindBounds();
    port->SetAssociation(TPXGPort::assocPrinter);
    printing_ = info && !info->m_bPreview;
    if (printFitsPage) {
        sheetLayout_ = LayOutPrintedSheet(*dc);
        pagesAcross = 1;
        printPages = static_cast<int>(
            std::min<std::size_t>(sheetLayout_.pages.size(), std::numeric_limits<int>::max()));
        if (info) info->SetMaxPage(printPages);
        return;
    }
    const bool any = picture->Count() > 0;
    const int right = any ? picture->Right() : 0, left = any ? picture->Left() : 0;
    const int bottom = any ? picture->Bottom() : 0, top = any ? picture->Top() : 0;
    const int wide = static_cast<int>(std::trunc(right * 100.0 / zoomX + 0.5)) - std::min(left, 0);
    const int high = static_cast<int>(std::trunc(bottom * 100.0 / zoomY + 0.5)) - std::min(top, 0);
    pagesAcross = wide / pageWidth + 1;
    // Counted wide and clamped before narrowing: a drawing of more pages than the job can
    // number is cut short at the last page number, never wrapped to a few pages.
    const long long pages = static_cast<long long>(pagesAcross) * (high / pageHeight + 1);
    printPages = static_cast<int>(std::min<long long>(pages, std::numeric_limits<int>::max()));
    if (info) info->SetMaxPage(printPages);
}

void CMavQZNView::OnPrint(CDC* dc, CPrintInfo* info) {
    const int page = info ? info->m_nCurPage : 1;
    if (printFitsPage) {
        const int saved = dc->SaveDC();
        PrepareSheetPage(*dc, page);
        if (!printing_) space->Recalculate();
        CScrollView::OnPrint(dc, info);
        dc->RestoreDC(saved);
        return;
    }
    const int column = (page - 1) % std::max(1, pagesAcross);
    const int row = (page - 1) / std::max(1, pagesAcross);
    dc->SetWindowOrg(static_cast<int>(std::trunc(column * double(pageWidth) * zoomX / 100)),
                     static_cast<int>(std::trunc(double(pageHeight) * row * zoomY / 100)));
    CScrollView::OnPrint(dc, info);
}

namespace {

// Ten thousand drawing units to their printed size keep the scale's fraction.
constexpr int kSheetUnits = 10000;
// Times a sheet is measured again at the scale the last measure gave before it is printed.
constexpr int kSheetMeasures = 8;

using TextExtent = std::function<std::optional<pxg::TGPoint>(const pxg::TLabel&)>;

// Where a label's text lies when it is extent wide and tall: aligned texts are placed about
// their position by the width they take where they are drawn.
void PlaceText(const pxg::TLabel& label, pxg::TGPoint extent, int& left, int& top, int& right,
               int& bottom) {
    const int x = label.Origin().x;
    left = x;
    if (const auto* aligned = dynamic_cast<const pxg::TAligned*>(&label)) {
        if (aligned->alignment == pxg::taRight) left = x - extent.x;
        if (aligned->alignment == pxg::taCenter) left = x - extent.x / 2;
    }
    right = left + extent.x;
    top = label.Origin().y;
    bottom = top + extent.y;
}

// Every graphic of the picture, those of the pictures within it one by one.
void AddToSheet(const TPicture& p, PrintSheet& sheet, const TextExtent& measure) {
    for (int i = 0; i < p.Count(); ++i) {
        const pxg::TGraphic* g = p.At(i);
        if (const auto* inner = dynamic_cast<const TPicture*>(g)) {
            AddToSheet(*inner, sheet, measure);
            continue;
        }
        int left = std::min(g->Left(), g->Right()), right = std::max(g->Left(), g->Right());
        int top = std::min(g->Top(), g->Bottom()), bottom = std::max(g->Top(), g->Bottom());
        if (const auto* label = dynamic_cast<const pxg::TLabel*>(g); label && measure)
            if (const std::optional<pxg::TGPoint> extent = measure(*label))
                PlaceText(*label, *extent, left, top, right, bottom);
        if (sheet.graphics.empty()) {
            sheet.left = left, sheet.top = top, sheet.right = right, sheet.bottom = bottom;
        } else {
            sheet.left = std::min(sheet.left, left), sheet.top = std::min(sheet.top, top);
            sheet.right = std::max(sheet.right, right);
            sheet.bottom = std::max(sheet.bottom, bottom);
        }
        sheet.graphics.push_back({top, bottom});
    }
}

} // namespace

PrintSheet CMavQZNView::SheetToPrint(CDC* dc, double scale) const {
    PrintSheet sheet;
    sheet.naturalScale = 100.0 / std::max(1, zoomX);
    TextExtent measure;
    int saved = 0;
    CDC* const drawing = port->dc;
    if (dc) {
        saved = dc->SaveDC();
        MapSheet(*dc, scale, 0, 0);
        port->dc = dc;
        // A box's text keeps to its box; a label takes what its text takes on the printer.
        measure = [this, dc](const pxg::TLabel& label) -> std::optional<pxg::TGPoint> {
            if (label.isA() == LabelBox::classId || label.TextLength() == 0) return std::nullopt;
            port->SetTextPen(label.GetTextPen());
            port->SetPhysicalTextPen();
            const CSize extent = dc->GetTextExtent(label.TextView());
            // The extent comes back rounded to the nearest unit: one more never falls short.
            return pxg::TGPoint(extent.cx + 1, extent.cy + 1);
        };
    }
    for (const TPicture* p : {picture.get(), overlay.get()})
        AddToSheet(*p, sheet, measure);
    if (dc) {
        port->Cleanup();
        port->dc = drawing;
        dc->RestoreDC(saved);
    }
    return sheet;
}

PrintLayout CMavQZNView::LayOutPrintedSheet(CDC& dc) const {
    PrintLayout layout = LayOutSheet(SheetToPrint(nullptr, 1), pageWidth, pageHeight);
    // The scale depends on the texts' widths and the printed widths on the scale (a font's
    // size is whole printer pixels): measured again until the measure made at a scale lays
    // the sheet out at that scale, so that what was fitted to the page is what prints.
    for (int i = 0; i < kSheetMeasures; ++i) {
        PrintSheet printed = SheetToPrint(&dc, layout.scale);
        printed.naturalScale = std::min(printed.naturalScale, layout.scale);
        const PrintLayout next = LayOutSheet(printed, pageWidth, pageHeight);
        const bool settled = next.scale >= layout.scale;
        layout = next;
        if (settled) break;
    }
    return layout;
}

void CMavQZNView::MapSheet(CDC& dc, double scale, int left, int top) {
    const double printed = scale * kSheetUnits / 100;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(kSheetUnits, kSheetUnits);
    dc.SetViewportExt(static_cast<int>(std::lround(dc.GetDeviceCaps(LOGPIXELSX) * printed)),
                      static_cast<int>(std::lround(dc.GetDeviceCaps(LOGPIXELSY) * printed)));
    dc.SetWindowOrg(left, top);
}

void CMavQZNView::PrepareSheetPage(CDC& dc, int page) const {
    const std::vector<PrintSpan>& pages = sheetLayout_.pages;
    if (pages.empty()) return;
    const PrintSpan& shown = pages[std::clamp<std::size_t>(page - 1, 0, pages.size() - 1)];
    MapSheet(dc, sheetLayout_.scale, sheetLayout_.left, shown.top);
    // What belongs to the next page stays off this one, and nothing reaches past its edge.
    const double right =
        std::min<double>(sheetLayout_.left + std::ceil(pageWidth / sheetLayout_.scale),
                         std::numeric_limits<int>::max());
    dc.IntersectClipRect(sheetLayout_.left, shown.top, static_cast<int>(right), shown.bottom);
}

void CMavQZNView::OnEndPrinting(CDC*, CPrintInfo*) {
    port->SetAssociation(TPXGPort::assocWindow);
    port->dc = nullptr;
    printing_ = false;
}

// ---- pictures ----

void CMavQZNView::OnSaveAsGraphic() {
    if (!graphicOutput) return;
    ViewPrefSetScope scope(*this);
    CFileDialog dialog(false, {}, {}, kSaveFlags, kGraphicFilter, this);
    dialog.m_ofn.filterIndex = kMetafileFilter;
    if (dialog.DoModal() != IDOK) return;
    std::u16string path = dialog.GetPathName();
    const int filter = std::clamp(dialog.m_ofn.filterIndex, 1, 5);
    // A typed extension of one of the offered formats chooses the format; any other name gets
    // the chosen filter's extension, and its format.
    const bool metafile = ExtensionOf(path) == kGraphicExtensions[kMetafileFilter - 1];
    if (!metafile && EncoderFor(path).empty())
        path += u"." + std::u16string(kGraphicExtensions[filter - 1]);
    if (metafile || (filter == kMetafileFilter && EncoderFor(path).empty()))
        SaveMetafile(path);
    else
        SaveRaster(path);
}

void CMavQZNView::SaveMetafile(const std::u16string& path) {
    // The file is written beside the old one and replaces it only once it is complete.
    CMetaFileDC meta;
    if (!meta.CreateEnhanced(nullptr, path, nullptr, u"Corvane")) return;
    DrawForOutput(meta);
    if (!meta.CloseEnhanced()) ShowError(base::format(u"Could not write %s", path));
}

void CMavQZNView::DrawForOutput(CDC& target) {
    CompletePicture();
    port->AttachToOwner();
    CDC* windowDC = port->dc;
    port->dc = &target;
    port->Setup();
    for (TPicture* p : {picture.get(), overlay.get(), extra.get()})
        p->Draw(port.get());
    port->Cleanup();
    port->dc = windowDC;
    port->Dissociate();
}

void CMavQZNView::SaveRaster(const std::u16string& path) {
    const std::u16string encoder = EncoderFor(path);
    CompletePicture(); // the file's size follows the whole drawing
    SizeAsBefore();
    const int width = drawingTotal_.cx + 50, height = drawingTotal_.cy + 50;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&memory, width, height);
    memory.SelectObject(bitmap);
    memory.PatBlt(0, 0, width, height, WHITENESS);
    DrawForOutput(memory);
    const std::shared_ptr<platform::Image>& image = bitmap.GetImage();
    if (!image || !platform::Images().Write(*image, base::toUtf8(path), encoder))
        ReportImageFailure(this, kWriteFault, u"The file could not be written.");
}

// ---- text ----

void CMavQZNView::OnSaveAsText() {
    if (!textOutput) return;
    CFileDialog dialog(false, {}, {}, kSaveFlags, kTextFilter, this);
    dialog.m_ofn.filterIndex = 1;
    if (dialog.DoModal() != IDOK) return;
    ViewPrefSetScope scope(*this);
    const bool word = dialog.m_ofn.filterIndex != 2;
    std::u16string path = dialog.GetPathName();
    if (dialog.GetFileExt().empty()) path += word ? u".doc" : u".txt";
    std::unique_ptr<strvect> lines(GetTextLines());
    if (!lines) return;
    if (word) {
        WriteWordDocument(path, *lines);
        return;
    }
    SaveTextLines(path, *lines);
}

bool CMavQZNView::WriteWordDocument(const std::u16string& path, const strvect& lines) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < lines.GetItemsInContainer(); ++i)
        texts.emplace_back(std::u16string_view(lines.str(i)).substr(0, 32767));
    const std::string rtf = WordDocumentRtf(texts);
    base::replacefile file(path);
    const bool written = file.file() &&
                         std::fwrite(rtf.data(), 1, rtf.size(), file.file()) == rtf.size() &&
                         file.commit();
    if (!written) ShowError(u"Could not open file for writing");
    return written;
}

// ---- clipboard ----

bool CMavQZNView::CopyPicture(TPicture* what) {
    if (what == picture.get()) CompletePicture();
    return port->CopyToClipboard(this, what);
}

void CMavQZNView::OnEditCopy() {
    if (selection->Count() == 0) {
        ViewPrefSetScope scope(*this);
        CopyPicture(picture.get());
        return;
    }
    CopyPicture(selection.get());
}

void CMavQZNView::OnEditCut() {
    // Graphics that did not reach the clipboard stay in the picture.
    if (selection->Count() == 0 || !CopyPicture(selection.get())) return;
    for (int i = selection->Count() - 1; i >= 0; --i) {
        TGraphic* g = selection->At(i);
        selection->AtRemove(i);
        picture->Free(g);
    }
    handles->FreeAll();
    Invalidate(true);
}

void CMavQZNView::OnEditPaste() {
    TGraphSpace scratch(nullptr, nullptr, 5, 1);
    port->AttachToOwner();
    EraseHandles();
    selection->RemoveAll();
    port->PastePicture(&scratch, selection.get());
    if (selection->Count() > 0) {
        for (int i = 0; i < selection->Count(); ++i) {
            // Pasted labels are measured before their handles are placed.
            selection->At(i)->CalcCorner(space.get(), port.get());
            picture->Add(selection->At(i));
        }
        MarkSelection();
        selection->Draw(port.get());
        handles->Draw(port.get());
    }
    port->Dissociate();
    Invalidate(true);
}
