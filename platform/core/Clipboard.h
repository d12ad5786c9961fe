// The clipboard as a service keyed by format name, with a clipboard in memory for headless runs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/GdiObjects.h"

class CWnd;

namespace platform {

struct Metafile;

// Format names of the standard formats. Private formats use their registered names
// ("QZNGraphic").
inline constexpr char16_t kTextFormat[] = u"CF_UNICODETEXT";
inline constexpr char16_t kBitmapFormat[] = u"CF_BITMAP";
inline constexpr char16_t kMetafileFormat[] = u"CF_ENHMETAFILE";

// One format's data: a block of bytes, a text, a picture or an enhanced metafile.
using ClipboardData =
    std::variant<std::vector<std::uint8_t>, std::u16string, Image, std::shared_ptr<const Metafile>>;

// The clipboard's rules, the same whatever holds the data: data may be placed only between Open
// and Close, by the window that opened it, and Empty must come first, as with the system
// clipboard. What was placed is published when the clipboard is closed and then replaces all
// it held. Reading needs no opening.
class Clipboard {
public:
    using Contents = std::map<std::u16string, ClipboardData, std::less<>>;

    virtual ~Clipboard() = default;
    bool Open(CWnd* owner); // false while someone else holds it open
    void Close();
    bool Empty(); // only while open; takes ownership
    bool SetData(std::u16string_view format, ClipboardData data);
    bool IsOpen() const { return open_; }

    virtual std::optional<ClipboardData> GetData(std::u16string_view format) const = 0;
    virtual bool IsFormatAvailable(std::u16string_view format) const = 0;
    virtual std::vector<std::u16string> Formats() const = 0;

protected:
    // A copy is complete: its formats become the clipboard's contents.
    virtual void Publish(Contents contents) = 0;

private:
    bool open_ = false;
    bool emptied_ = false;
    Contents pending_;
};

class MemoryClipboard : public Clipboard {
public:
    std::optional<ClipboardData> GetData(std::u16string_view format) const override;
    bool IsFormatAvailable(std::u16string_view format) const override;
    std::vector<std::u16string> Formats() const override;

protected:
    void Publish(Contents contents) override { data_ = std::move(contents); }

private:
    Contents data_;
};

// Registered format numbers for code that keeps ids: the same name always gives the same id,
// from 0xC000 up; the standard formats keep their own numbers.
unsigned RegisterClipboardFormat(std::u16string_view name);
std::u16string ClipboardFormatName(unsigned id);

} // namespace platform

// The clipboard functions in their usual form, over the current clipboard service.
bool OpenClipboard(CWnd* owner);
bool CloseClipboard();
bool EmptyClipboard();
bool SetClipboardData(std::u16string_view format, platform::ClipboardData data);
std::optional<platform::ClipboardData> GetClipboardData(std::u16string_view format);
bool IsClipboardFormatAvailable(std::u16string_view format);
