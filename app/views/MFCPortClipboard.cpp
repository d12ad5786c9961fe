// Pictures on the clipboard: a metafile for every program, and the private "QZNGraphic" block
// (a 26-byte header, then the picture stream) that brings editable graphics back in a paste.
#include <string>
#include <variant>
#include <vector>

#include "app/views/CMavQZNView.h"
#include "app/views/DibImages.h"
#include "app/views/MFCPort.h"
#include "base/codepage.h"
#include "graphics/TGBitmap.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/pxgiostr.h"
#include "platform/core/CDC.h"
#include "platform/core/Clipboard.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TGBitmap, pxg::TGraphSpace, pxg::TGraphic, pxg::TLabel, pxg::TPicture, pxg::makepicture,
    pxg::pxgbuf, pxg::pxgiostr;

namespace {

constexpr std::uint16_t kClipVersion = 256;
constexpr std::int32_t kClipValue1 = 2;
constexpr std::int32_t kClipValue2 = 0;

// The clipboard's text, as much of it as a label holds: Edit Text's 32767 characters. Another
// program's ten megabytes laid out and drawn as one label held the program for minutes.
std::optional<std::u16string> ClipboardText() {
    constexpr std::size_t kLabelMost = 32767;
    std::optional<platform::ClipboardData> data = GetClipboardData(platform::kTextFormat);
    if (!data) return std::nullopt;
    const auto* text = std::get_if<std::u16string>(&*data);
    if (!text) return std::nullopt;
    return text->substr(0, kLabelMost);
}

} // namespace

void MFCPort::WriteClipHeader(pxgiostr& os) {
    os << "QZNGraphic" << kClipVersion << kClipVersion << kClipValue1 << kClipValue2;
}

int MFCPort::ReadClipHeader(pxgiostr& is, ClipHeader& header) {
    is >> header.name >> header.version1 >> header.version2 >> header.value1 >> header.value2;
    return 0;
}

std::string MFCPort::PrivateBlock(TPicture* what) {
    pxgbuf buffer;
    pxgiostr os(&buffer);
    WriteClipHeader(os);
    what->write(os);
    return buffer.str();
}

bool MFCPort::PutPrivateFormat(TPicture* what) {
    if (!what) return false;
    const std::string bytes = PrivateBlock(what);
    return SetClipboardData(privateFormat, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

bool MFCPort::CopyToClipboard(CMavQZNView* view, TPicture* what) {
    if (!AttachToOwner()) return false;
    if (!what || !dc || !OpenClipboard(view)) {
        Dissociate();
        return false;
    }
    EmptyClipboard();
    recording = true;
    CMetaFileDC meta;
    meta.CreateEnhanced(dc, {}, nullptr, u"Corvane");
    CDC* windowDC = dc;
    dc = &meta;
    Setup();
    what->Draw(this);
    const bool whole = view && what == view->picture.get();
    if (whole) {
        view->overlay->Draw(this);
        view->extra->Draw(this);
    }
    std::shared_ptr<const platform::Metafile> metafile = meta.CloseEnhanced();
    dc = windowDC;
    bool placed = metafile && SetClipboardData(platform::kMetafileFormat, metafile);
    recording = false;
    if (!whole) placed = PutPrivateFormat(what) && placed;
    CloseClipboard();
    Dissociate();
    return placed;
}

bool MFCPort::PasteText(TLabel* label) {
    bool pasted = false;
    if (label) {
        if (std::optional<std::u16string> text = ClipboardText()) {
            label->SetText(text->c_str());
            label->SetTextPen(GetTextPen());
            pasted = true;
        }
    }
    CloseClipboard();
    return pasted;
}

bool MFCPort::PasteBitmap(TGBitmap* bitmap) {
    bool pasted = false;
    std::optional<platform::ClipboardData> data = GetClipboardData(platform::kBitmapFormat);
    if (bitmap && data) {
        if (const auto* image = std::get_if<platform::Image>(&*data))
            pasted = bitmap->LoadPackedDIB(views::PackedDibFromImage(*image), GetSpace());
    }
    CloseClipboard();
    return pasted;
}

bool MFCPort::PastePicture(TGraphSpace* target, TPicture* into) {
    TLabel scratch(0, 0, u"", 0, nullptr);
    if (!into || !OpenClipboard(owner)) return false;
    bool pasted = false;
    if (IsClipboardFormatAvailable(privateFormat)) {
        std::optional<platform::ClipboardData> data = GetClipboardData(privateFormat);
        const auto* bytes = data ? std::get_if<std::vector<std::uint8_t>>(&*data) : nullptr;
        if (bytes) {
            pxgbuf buffer(std::string(bytes->begin(), bytes->end()));
            pxgiostr is(&buffer);
            ClipHeader header;
            ReadClipHeader(is, header);
            // What a damaged block held before the damage is kept; nothing after it is read.
            TPicture read(1);
            read.read(is);
            while (read.Count() > 0) {
                TGraphic* g = read.First();
                read.AtRemove(0);
                into->Add(g);
            }
            pasted = true;
        }
    } else if (std::optional<std::u16string> text = ClipboardText()) {
        scratch.SetText(text->c_str());
        scratch.SetTextPen(GetTextPen());
        TPicture* lines = makepicture(1);
        scratch.AsMultilineText(lines);
        into->Add(lines);
        if (target) target->CopyFrom(GetSpace());
        pasted = true;
    }
    CloseClipboard();
    return pasted;
}
