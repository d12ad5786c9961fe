// The user who passes through the program's windows without changing anything, for the tests
// that check that nothing changed: an example opened from a copy through File > Open, the hand
// over a window, every box of an assessment window passed through, a row picked in a pane's
// list and a window's button pressed by its caption.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/portfolio/VariantWin.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/views/WindowTable.h"
#include "app/views/CQZNAssess.h"
#include "base/text.h"
#include "model/prefs/variant.h"
#include "platform/core/CButton.h"
#include "platform/core/CListBox.h"

namespace passing {

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PassingThroughTest : public windowtable::WindowTableTest {
protected:
    std::u16string Scratch(const char* name) {
        return base::fromUtf8((scratch.path() / name).string());
    }
    // A copy of the example in the test's folder.
    std::u16string ExampleCopy(const char* name) {
        const std::filesystem::path copy = scratch.path() / name;
        std::filesystem::copy_file(std::filesystem::path(QZN_EXAMPLES_DIR) / name, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        return base::fromUtf8(copy.string());
    }
    // The example opened as the user opens one, through File > Open.
    void OpenThroughFileOpen(const char* example) {
        Start();
        goAhead.openPath = ExampleCopy(example);
        ASSERT_TRUE(Command(ID_FILE_OPEN));
        ASSERT_GT(theAnalysis->numalts(), 1) << "the example did not open; " << Asked();
    }

    // What the program made saved through Save As, and a copy of that file opened through
    // File > Open, under another name: the program then knows the analysis only from the file.
    void SaveAndOpenCopy() {
        goAhead.savePath = Scratch("made.qzn");
        ASSERT_TRUE(Command(ID_FILE_SAVE_AS));
        ASSERT_FALSE(theCurrentDoc->IsModified()) << "the made file was not saved";
        std::filesystem::copy_file(scratch.path() / "made.qzn", scratch.path() / "opened.qzn",
                                   std::filesystem::copy_options::overwrite_existing);
        goAhead.openPath = Scratch("opened.qzn");
        ASSERT_TRUE(Command(ID_FILE_OPEN));
        ASSERT_EQ(theCurrentDoc->GetPathName(), goAhead.openPath) << "the made file did not open";
    }

    bool ViewAlive() const { return view && CWnd::FromHandle(viewHandle) == view; }

    // The user's hand over a grid of n by n points of the active window: a click, the wheel
    // turned away and back, and a drag that comes back where it began.
    void HandWithoutChanging(int n = 3) {
        viewHandle = view->GetSafeHwnd();
        CRect client;
        view->GetClientRect(&client);
        for (int y = 1; y <= n; ++y) {
            for (int x = 1; x <= n; ++x) {
                const CPoint p(client.Width() * x / (n + 1), client.Height() * y / (n + 1));
                if (ViewAlive()) Click(p);
                if (ViewAlive()) Wheel(p, -2);
                if (ViewAlive()) Wheel(p, 2);
                if (ViewAlive()) Press(p);
                if (ViewAlive()) MoveTo(CPoint(p.x + 40, p.y + 30));
                if (ViewAlive()) MoveTo(p);
                if (ViewAlive()) Release(p);
                platform::PumpMessages();
            }
        }
    }
    void Wheel(CPoint p, int notches) {
        platform::SendMouse(*view, WM_MOUSEWHEEL, p, MAKEWPARAM(0, notches * 120));
        platform::PumpMessages();
    }

    // Every box of an assessment window passed through as a user passes without typing:
    // clicked into, then left with Tab. The variants window shows each variant's boxes in turn,
    // reached with the arrow keys.
    void PassThroughBoxes() {
        viewHandle = view->GetSafeHwnd();
        auto* w = dynamic_cast<CQZNAssess*>(view);
        if (!w) return;
        auto* variants = dynamic_cast<VariantWin*>(w);
        const int rounds = variants && variants->WorkingSet() ? variants->WorkingSet()->count() : 1;
        for (int round = 0; round < rounds && ViewAlive(); ++round) {
            std::vector<int> ids;
            for (const auto& e : w->edits)
                ids.push_back(e->controlId);
            for (int id : ids) {
                if (!ViewAlive()) return;
                QZEdit* box = w->FindEditById(id);
                if (!box || !box->IsWindowVisible()) continue;
                box->SetFocus();
                platform::PumpMessages();
                box = ViewAlive() ? w->FindEditById(id) : nullptr;
                if (box && CWnd::GetFocus() == box) platform::SendKeyDown(*box, VK_TAB);
                platform::PumpMessages();
            }
            if (!ViewAlive()) return;
            w->SetFocus();
            platform::PumpMessages();
            if (variants) Key(VK_RIGHT);
        }
    }

    // The row of a pane's list whose text is the given one, clicked.
    void PickRow(CWnd& pane, int list, std::u16string_view text) {
        auto* box = pane.GetDlgItemAs<CListBox>(list);
        ASSERT_NE(box, nullptr);
        const int row = box->FindStringExact(-1, text);
        ASSERT_GE(row, 0) << base::toUtf8(text);
        box->UserSelect(row);
        platform::PumpMessages();
    }
    // The window's push button with the caption, clicked; false when it has none.
    static bool PressButton(CWnd& window, std::u16string_view caption) {
        for (CWnd* child : window.Children())
            if (auto* b = dynamic_cast<CButton*>(child); b && b->GetWindowText() == caption) {
                b->Click();
                platform::PumpMessages();
                return true;
            }
        return false;
    }

    HWND viewHandle{};
};

} // namespace passing
