#include "app/views/WordDocument.h"

namespace {

// Text for an RTF body: the control characters escaped, anything beyond ASCII as \uN?.
void AppendText(std::string& out, std::u16string_view text) {
    for (char16_t c : text) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == u'\r' || c == u'\n') {
            out += "\\line ";
        } else if (c >= 0x20 && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c >= 0x80) {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "?";
        }
    }
}

// A field the word processor fills in when it shows the page: DATE or PAGE.
std::string Field(const char* instruction) {
    return std::string("{\\field{\\*\\fldinst ") + instruction + "}{\\fldrslt }}";
}

} // namespace

std::string WordDocumentRtf(const std::vector<std::u16string>& lines) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0"
                      "{\\fonttbl{\\f0\\froman Times New Roman;}}\r\n";
    rtf += "{\\footer\\pard\\plain\\f0\\fs20 Created by Corvane, " + Field("DATE") +
           "\\tab\\tab " + Field("PAGE") + "\\par}\r\n";
    rtf += "\\pard\\plain\\f0\\fs24 ";
    for (const std::u16string& line : lines) {
        AppendText(rtf, line);
        rtf += "\\par\r\n";
    }
    rtf += "}\r\n";
    return rtf;
}
