// The common dialogs: open and save files, fonts, colours and page setup, over the dialog
// service.
#pragma once

#include <string>

#include "platform/core/Services.h"
#include "platform/core/WinConst.h"

class CDC;
class CWnd;

class CFileDialog {
public:
    // filter: "Description|pattern|...||". When the chosen name has no extension and defExt
    // is given, "." and defExt are added.
    explicit CFileDialog(bool open, std::u16string_view defExt = {},
                         std::u16string_view fileName = {},
                         unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         std::u16string_view filter = {}, CWnd* parent = nullptr);
    int DoModal(); // IDOK or IDCANCEL

    std::u16string GetPathName() const { return m_ofn.path; }
    std::u16string GetFileName() const;  // name and extension
    std::u16string GetFileExt() const;   // extension without the dot
    std::u16string GetFileTitle() const; // name without extension
    std::u16string GetFolderPath() const;
    bool GetReadOnlyPref() const { return m_ofn.readOnly; }

    platform::FileDialogRequest m_ofn;
};

class CFontDialog {
public:
    explicit CFontDialog(const LOGFONT* initial = nullptr,
                         unsigned flags = CF_EFFECTS | CF_SCREENFONTS, CDC* printer = nullptr,
                         CWnd* parent = nullptr);
    int DoModal();
    void GetCurrentFont(LOGFONT* font) const {
        if (font) *font = m_cf.font;
    }
    COLORREF GetColor() const { return m_cf.color; }
    int GetSize() const { return m_cf.pointSize; } // tenths of a point
    std::u16string GetFaceName() const { return m_cf.font.lfFaceName; }
    platform::FontDialogRequest m_cf;
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, unsigned flags = 0, CWnd* parent = nullptr);
    int DoModal();
    COLORREF GetColor() const { return m_cc.color; }
    void SetCurrentColor(COLORREF c) { m_cc.color = c; }
    platform::ColorDialogRequest m_cc;
};

class CPageSetupDialog {
public:
    explicit CPageSetupDialog(unsigned flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES,
                              CWnd* parent = nullptr);
    int DoModal();
    void GetMargins(CRect* margins) const {
        if (margins) *margins = m_psd.margins;
    }
    CSize GetPaperSize() const { return m_psd.paperSize; }
    std::u16string GetDeviceName() const { return m_psd.printer; }
    platform::PageSetupRequest m_psd;
};
