// The clipboard on QClipboard: text and pictures travel as the system's text and image types,
// the program's own formats under their names, and metafiles stay within the program.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Clipboard.h"

namespace platform::qt {

class QtClipboard : public Clipboard {
public:
    bool Open(CWnd* owner) override;
    void Close() override;
    bool Empty() override;
    bool SetData(std::u16string_view format, ClipboardData data) override;
    std::optional<ClipboardData> GetData(std::u16string_view format) const override;
    bool IsFormatAvailable(std::u16string_view format) const override;
    std::vector<std::u16string> Formats() const override;

private:
    void Publish();

    bool open_ = false;
    bool emptied_ = false;
    std::map<std::u16string, ClipboardData, std::less<>> pending_;
    // Metafiles are the program's own drawings; other programs get the text and picture
    // formats copied beside them.
    std::shared_ptr<const Metafile> metafile_;
    std::string token_; // marks the clipboard contents the metafile belongs to
};

} // namespace platform::qt
