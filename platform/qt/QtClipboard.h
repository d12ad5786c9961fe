// The clipboard on QClipboard: text and pictures travel as the system's text and image types,
// the program's own formats under their names; a metafile stays the program's own drawing and
// reaches other programs as enhanced metafile bytes and as a PNG picture.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Clipboard.h"

namespace platform::qt {

class QtClipboard : public Clipboard {
public:
    std::optional<ClipboardData> GetData(std::u16string_view format) const override;
    bool IsFormatAvailable(std::u16string_view format) const override;
    std::vector<std::u16string> Formats() const override;

protected:
    void Publish(Contents contents) override;

private:
    // A metafile is the program's own drawing; other programs get it as an enhanced metafile
    // file's bytes and as a PNG picture, made when they ask for them.
    std::shared_ptr<const Metafile> metafile_;
    std::string token_; // marks the clipboard contents the metafile belongs to
};

} // namespace platform::qt
