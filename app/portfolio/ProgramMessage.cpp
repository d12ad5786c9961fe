/*
 * Builds an OK-only message box request and hands it to the dialog service; the caption is empty
 * when there is no application object.
 */
#include "app/portfolio/ProgramMessage.h"

#include "platform/core/CWinApp.h"
#include "platform/core/CWnd.h"
#include "platform/core/Services.h"

void ShowProgramMessage(std::u16string_view text) {
    CWinApp* app = AfxGetApp();
    platform::MessageBoxRequest request;
    request.owner = AfxGetMainWnd();
    request.text = std::u16string(text);
    request.caption = app ? app->m_pszAppName : std::u16string();
    request.type = MB_OK;
    platform::Dialogs().MessageBox(request);
}
