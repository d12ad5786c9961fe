// What the program draws into its windows, heard through the device context's text listener:
// every text with the room it was laid out in. The checks read one whole repaint: texts drawn
// out of their room or left of the window's edge, and in a view texts over texts, texts over
// the view's controls, controls over controls, and texts or controls beyond where the view
// can be scrolled.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "platform/core/CButton.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CDC.h"
#include "platform/core/CEdit.h"
#include "platform/core/CListBox.h"
#include "platform/core/CView.h"
#include "platform/core/CWnd.h"

namespace programtest {

class DrawnTexts {
public:
    DrawnTexts() {
        platform::SetDrawnTextObserver(
            [this](const platform::DrawnText& t) { drawn_.push_back(t); });
    }
    ~DrawnTexts() { platform::SetDrawnTextObserver({}); }
    DrawnTexts(const DrawnTexts&) = delete;
    DrawnTexts& operator=(const DrawnTexts&) = delete;

    // Paints the window and every window in it anew, as a whole repaint does, and describes the
    // texts it drew cut: out of the rectangle they were laid out in, or left of or above the
    // window's edge (the windows looked at are at the start of their scrolling).
    std::string CutIn(CWnd& window, const std::string& name) {
        drawn_.clear();
        Repaint(window);
        return Cut(name);
    }
    // The texts drawn cut since the last repaint.
    std::string Cut(const std::string& name) const {
        std::string cut;
        for (const platform::DrawnText& t : drawn_) {
            const CRect& d = t.drawn;
            const CRect& r = t.room;
            const bool inside =
                d.left >= r.left && d.top >= r.top && d.right <= r.right && d.bottom <= r.bottom;
            if (inside && d.left >= 0 && d.top >= 0) continue;
            cut += name + ": \"" + base::toUtf8(t.text) + "\" drawn at " + Describe(d) + " in " +
                   Describe(r) + "\n";
        }
        return cut;
    }
    bool Drew(std::u16string_view text) const {
        for (const platform::DrawnText& t : drawn_)
            if (t.text.find(text) != std::u16string::npos) return true;
        return false;
    }

    // Paints the view alone, at the start of its scrolling, and describes what it draws over
    // itself: a text over another, a text over one of its controls, a control over another,
    // and a text or control the window's edge cuts where scrolling cannot bring it into sight.
    std::string OverlapsIn(CView& view, const std::string& name) {
        if (auto* scrolling = dynamic_cast<CScrollView*>(&view))
            scrolling->ScrollToDevicePosition(CPoint(0, 0));
        drawn_.clear();
        view.Invalidate(false);
        view.UpdateWindow();
        const std::vector<Shown> texts = Texts();
        const std::vector<Shown> controls = Controls(view);
        const CRect reach = Reach(view);
        std::string found;
        auto tell = [&](const Shown& a, const char* what, const Shown* b) {
            found += name + ": " + a.Describe() + " " + what + (b ? " " + b->Describe() : "") +
                     "\n";
        };
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (Meet(texts[i].box, texts[j].box)) tell(texts[i], "over", &texts[j]);
            for (const Shown& c : controls)
                if (Meet(texts[i].box, c.box)) tell(texts[i], "over", &c);
        }
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                if (Meet(controls[i].box, controls[j].box)) tell(controls[i], "over", &controls[j]);
        for (const std::vector<Shown>* list : {&texts, &controls})
            for (const Shown& s : *list)
                if (!Within(s.box, reach)) tell(s, ("cut by the edge of " + Describe(reach)).c_str(),
                                                nullptr);
        return found;
    }

    // OverlapsIn, and then the texts the view's child windows (a grid, its headings) draw cut
    // when they are painted anew: the view itself is painted once.
    std::string OverlapsAndCutsIn(CView& view, const std::string& name) {
        std::string found = OverlapsIn(view, name);
        drawn_.clear();
        for (CWnd* child : std::vector<CWnd*>(view.Children()))
            Repaint(*child);
        return found + Cut(name);
    }

private:
    // A text or a control, and the rectangle it covers in the view's client area.
    struct Shown {
        std::u16string what;
        CRect box;
        bool control = false;
        std::string Describe() const {
            return std::string(control ? "box " : "") + "\"" + base::toUtf8(what) + "\" at " +
                   DrawnTexts::Describe(box);
        }
    };

    // The part of each text's lines its letters cover: a line's box holds the font's leading
    // above its letters (a tenth of the line), which lines set one under another may share,
    // and its descenders reach to about a tenth above its foot; lines set closer than that
    // run their letters into each other. Side by side, texts whose advances meet touch.
    std::vector<Shown> Texts() const {
        std::vector<Shown> out;
        for (const platform::DrawnText& t : drawn_) {
            if (t.text.find_first_not_of(u" \t\r\n") == std::u16string::npos) continue;
            CRect box = t.drawn;
            const int lines = 1 + static_cast<int>(std::count(t.text.begin(), t.text.end(), u'\n'));
            const int margin = box.Height() / lines / 10;
            box.DeflateRect(0, margin);
            if (box.IsRectEmpty()) continue;
            const bool again = std::any_of(out.begin(), out.end(), [&](const Shown& s) {
                return s.what == t.text && s.box == box;
            });
            if (!again) out.push_back({t.text, box});
        }
        return out;
    }
    // The view's visible controls: edit boxes, buttons and lists.
    static std::vector<Shown> Controls(CView& view) {
        std::vector<Shown> out;
        for (CWnd* child : view.Children()) {
            if (!child->IsWindowVisible()) continue;
            if (!dynamic_cast<CEdit*>(child) && !dynamic_cast<CButton*>(child) &&
                !dynamic_cast<CComboBox*>(child) && !dynamic_cast<CListBox*>(child))
                continue;
            CRect r;
            child->GetWindowRect(&r);
            view.ScreenToClient(&r);
            r.DeflateRect(1, 1);
            out.push_back({child->GetWindowText(), r, true});
        }
        return out;
    }
    // Where the view can show something: its client area, or all it scrolls over.
    static CRect Reach(CView& view) {
        CRect client;
        view.GetClientRect(&client);
        if (auto* scrolling = dynamic_cast<CScrollView*>(&view)) {
            int mode = 0;
            CSize total, page, line;
            scrolling->GetDeviceScrollSizes(mode, total, page, line);
            client.right = std::max<int>(client.right, total.cx);
            client.bottom = std::max<int>(client.bottom, total.cy);
        }
        return client;
    }
    static bool Meet(const CRect& a, const CRect& b) {
        return std::max(a.left, b.left) < std::min(a.right, b.right) &&
               std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
    }
    static bool Within(const CRect& a, const CRect& outer) {
        return a.left >= outer.left && a.top >= outer.top && a.right <= outer.right &&
               a.bottom <= outer.bottom;
    }
    static void Repaint(CWnd& wnd) {
        if (!wnd.IsWindowVisible()) return;
        wnd.Invalidate(false);
        wnd.UpdateWindow();
        for (CWnd* child : std::vector<CWnd*>(wnd.Children()))
            Repaint(*child);
    }
    static std::string Describe(const CRect& r) {
        return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
               std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
    }

    std::vector<platform::DrawnText> drawn_;
};

} // namespace programtest
