#include "platform/core/CommonDialogs.h"

#include "platform/core/CWnd.h"

namespace {

std::u16string_view NamePart(std::u16string_view path) {
    std::size_t slash = path.find_last_of(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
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
    platform::FileDialogRequest request = m_ofn;
    if (!platform::Dialogs().FileDialog(request)) return IDCANCEL;
    if (!m_ofn.defaultExt.empty() && !request.path.empty() &&
        NamePart(request.path).find(u'.') == std::u16string_view::npos) {
        std::u16string ext = m_ofn.defaultExt;
        if (ext.front() == u'.') ext.erase(0, 1);
        request.path += u"." + ext;
    }
    m_ofn = std::move(request);
    return IDOK;
}

std::u16string CFileDialog::GetFileName() const { return std::u16string(NamePart(m_ofn.path)); }

std::u16string CFileDialog::GetFileExt() const {
    std::u16string_view name = NamePart(m_ofn.path);
    std::size_t dot = name.find_last_of(u'.');
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(dot + 1));
}

std::u16string CFileDialog::GetFileTitle() const {
    std::u16string_view name = NamePart(m_ofn.path);
    return std::u16string(name.substr(0, name.find_last_of(u'.')));
}

std::u16string CFileDialog::GetFolderPath() const {
    std::size_t slash = m_ofn.path.find_last_of(u'/');
    return slash == std::u16string::npos ? std::u16string() : m_ofn.path.substr(0, slash);
}

CFontDialog::CFontDialog(const LOGFONT* initial, unsigned flags, CDC*, CWnd* parent) {
    if (initial) m_cf.font = *initial;
    m_cf.flags = flags | (initial ? CF_INITTOLOGFONTSTRUCT : 0);
    m_cf.owner = parent;
}

int CFontDialog::DoModal() {
    platform::FontDialogRequest request = m_cf;
    if (!platform::Dialogs().FontDialog(request)) return IDCANCEL;
    m_cf = std::move(request);
    return IDOK;
}

CColorDialog::CColorDialog(COLORREF initial, unsigned flags, CWnd* parent) {
    m_cc.color = initial;
    m_cc.flags = flags | CC_RGBINIT;
    m_cc.owner = parent;
}

int CColorDialog::DoModal() {
    platform::ColorDialogRequest request = m_cc;
    if (!platform::Dialogs().ColorDialog(request)) return IDCANCEL;
    m_cc = std::move(request);
    return IDOK;
}

CPageSetupDialog::CPageSetupDialog(unsigned flags, CWnd* parent) {
    m_psd.flags = flags;
    m_psd.owner = parent;
}

int CPageSetupDialog::DoModal() {
    platform::PageSetupRequest request = m_psd;
    if (!platform::Dialogs().PageSetupDialog(request)) return IDCANCEL;
    m_psd = std::move(request);
    return IDOK;
}
