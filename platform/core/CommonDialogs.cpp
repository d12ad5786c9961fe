/*
 * Gathers each dialog's settings in a request struct, passes a copy to the dialog service and
 * takes the answer over only when the service returns true. Constructors fill the request, DoModal
 * runs it through Ask, and the getters read the result from the same struct afterwards. The file
 * dialog also completes a missing extension and splits the path into its parts, with '/' as the
 * only separator.
 */
#include "platform/core/CommonDialogs.h"

#include "platform/core/CWnd.h"
#include "platform/core/MessageQueue.h"

namespace {

std::u16string_view NamePart(std::u16string_view path) {
    std::size_t slash = path.find_last_of(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// Asks the dialog service with a copy of the request and keeps the answer only on OK.
template <typename Request, typename Asker> int Ask(Request& request, Asker ask) {
    platform::CancelModes();
    Request copy = request;
    if (!ask(copy)) return IDCANCEL;
    request = std::move(copy);
    return IDOK;
}

} // namespace

CFileDialog::CFileDialog(bool open, std::u16string_view defExt, std::u16string_view fileName,
                         unsigned flags, std::u16string_view filter, CWnd* parent) {
    m_ofn.open = open;
    m_ofn.defaultExt = std::u16string(defExt);
    m_ofn.path = std::u16string(fileName);
    m_ofn.flags = flags;
    m_ofn.filter = std::u16string(filter);
    m_ofn.owner = parent;
}

int CFileDialog::DoModal() {
    return Ask(m_ofn, [](platform::FileDialogRequest& r) {
        if (!platform::Dialogs().FileDialog(r)) return false;
        // Only the name part is searched for a dot, so "v1.2/report" with defExt "txt" or ".txt"
        // becomes "v1.2/report.txt", while "report.doc" stays as it is.
        if (!r.defaultExt.empty() && !r.path.empty() &&
            NamePart(r.path).find(u'.') == std::u16string_view::npos) {
            std::u16string ext = r.defaultExt;
            if (ext.front() == u'.') ext.erase(0, 1);
            r.path += u"." + ext;
        }
        return true;
    });
}

std::u16string CFileDialog::GetFileName() const {
    return std::u16string(NamePart(m_ofn.path));
}

std::u16string CFileDialog::GetFileExt() const {
    std::u16string_view name = NamePart(m_ofn.path);
    std::size_t dot = name.find_last_of(u'.');
    return dot == std::u16string_view::npos ? std::u16string()
                                            : std::u16string(name.substr(dot + 1));
}

std::u16string CFileDialog::GetFileTitle() const {
    std::u16string_view name = NamePart(m_ofn.path);
    // Without a dot find_last_of gives npos and substr keeps the whole name; "a.tar.gz" gives
    // "a.tar" here and "gz" from GetFileExt.
    return std::u16string(name.substr(0, name.find_last_of(u'.')));
}

std::u16string CFileDialog::GetFolderPath() const {
    std::size_t slash = m_ofn.path.find_last_of(u'/');
    return slash == std::u16string::npos ? std::u16string() : m_ofn.path.substr(0, slash);
}

CFontDialog::CFontDialog(const LOGFONT* initial, unsigned flags, CDC*, CWnd* parent) {
    if (initial) m_cf.font = *initial;
    // The flag marks the font field as holding the caller's font; with a null pointer the field
    // keeps its default and the flag is not added.
    m_cf.flags = flags | (initial ? CF_INITTOLOGFONTSTRUCT : 0);
    m_cf.owner = parent;
}

int CFontDialog::DoModal() {
    return Ask(m_cf, [](auto& r) { return platform::Dialogs().FontDialog(r); });
}

CColorDialog::CColorDialog(COLORREF initial, unsigned flags, CWnd* parent) {
    m_cc.color = initial;
    m_cc.flags = flags | CC_RGBINIT;
    m_cc.owner = parent;
}

int CColorDialog::DoModal() {
    return Ask(m_cc, [](auto& r) { return platform::Dialogs().ColorDialog(r); });
}

CPageSetupDialog::CPageSetupDialog(unsigned flags, CWnd* parent) {
    m_psd.flags = flags;
    m_psd.owner = parent;
}

int CPageSetupDialog::DoModal() {
    return Ask(m_psd, [](auto& r) { return platform::Dialogs().PageSetupDialog(r); });
}
