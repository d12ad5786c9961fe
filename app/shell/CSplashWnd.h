// CSplashWnd: the start-up picture shown over the main frame for two seconds or until the
// first key or mouse press.
#pragma once

#include "platform/core/CWnd.h"
#include "platform/core/GdiObjects.h"

class CSplashWnd : public CWnd {
public:
    static constexpr int kTimerId = 1;
    static constexpr unsigned kShowMs = 2000;

    // Whether the splash may be shown at all; set once at start-up.
    static void EnableSplashScreen(bool enable);
    // Shows the one splash over parent; nothing when disabled or already shown.
    static void ShowSplashScreen(CWnd* parent);
    // Closes the splash on a key press or a mouse-button press, and swallows that message
    // (true); any other message passes on.
    static bool PreTranslateAppMessage(const MSG* msg);
    // The splash now shown, or null.
    static CSplashWnd* Current();

    // Destroys the splash and repaints the main window.
    void HideSplashScreen();

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnPaint() override;
    void OnTimer(int id) override;
    void PostNcDestroy() override;

private:
    CSplashWnd() = default;
    ~CSplashWnd() override;
    bool Create(CWnd* parent);

    CBitmap bitmap_;
};
