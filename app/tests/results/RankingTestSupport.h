// Test support for the ranking windows: what a window's picture holds (labels, rectangles,
// ellipses and lines with their colours), and small changes to an example analysis (cutoffs,
// flags, an uncertain level, a group set).
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/tests/views/ViewHarness.h"
#include "app/views/CMavQZNView.h"
#include "base/format.h"
#include "graphics/TGColor.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/namestyles.h"
#include "model/core/problevel.h"
#include "model/core/strvect.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace ranktest {

// The harness with the menus' rule for commands: an item is enabled unless its update handler
// disables it or nothing handles it.
class RankingHarness : public viewtest::ViewHarness {
protected:
    bool MenuEnabled(int command) {
        CCmdUI ui;
        ui.m_nID = command;
        ui.DoUpdate(theMainFrame, true);
        return ui.enabled.value_or(true);
    }
    bool MenuCommand(int command) {
        if (!MenuEnabled(command)) return false;
        theMainFrame->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
        platform::PumpMessages();
        return true;
    }
    // The window the last command opened.
    template <class View> View& Opened() {
        auto* win = dynamic_cast<View*>(theMainFrame->lastView);
        if (!win) throw std::runtime_error("the command opened no window of the class asked");
        view = win;
        frameWnd = win->GetParentFrame();
        return *win;
    }
};

enum class Kind { Label, Rect, Ellipse, Line, Other };

struct Drawn {
    Kind kind;
    int left, top, right, bottom;
    std::uint32_t fill, pen;
    std::u16string text;
    void* model;
    int penWidth;
    int Width() const { return right - left; }
};

inline std::vector<Drawn> Contents(const CMavQZNView& view) {
    std::vector<Drawn> out;
    const pxg::TPicture& p = *view.picture;
    for (int i = 0; i < p.Count(); ++i) {
        pxg::TGraphic* g = p.At(i);
        Kind kind = dynamic_cast<pxg::TLabel*>(g)       ? Kind::Label
                    : dynamic_cast<pxg::TRectangle*>(g) ? Kind::Rect
                    : dynamic_cast<pxg::TGEllipse*>(g)  ? Kind::Ellipse
                    : dynamic_cast<pxg::TLine*>(g)      ? Kind::Line
                                                        : Kind::Other;
        Drawn d{kind, g->Left(), g->Top(), g->Right(), g->Bottom(), 0, 0, {}, g->modelObject, 0};
        if (auto* l = dynamic_cast<pxg::TLabel*>(g)) d.text = l->GetText() ? l->GetText() : u"";
        if (g->GetBrush() && g->GetBrush()->GetColor()) d.fill = g->GetBrush()->GetColor()->Physical();
        if (g->GetPen() && g->GetPen()->GetColor()) d.pen = g->GetPen()->GetColor()->Physical();
        if (g->GetPen()) d.penWidth = g->GetPen()->width;
        out.push_back(d);
    }
    return out;
}

inline std::vector<Drawn> Only(const std::vector<Drawn>& all, Kind kind) {
    std::vector<Drawn> out;
    for (const Drawn& d : all)
        if (d.kind == kind) out.push_back(d);
    return out;
}

// The label with the text; fails the test when there is none.
inline Drawn LabelOf(const std::vector<Drawn>& all, std::u16string_view text) {
    for (const Drawn& d : all)
        if (d.kind == Kind::Label && d.text == text) return d;
    ADD_FAILURE() << "no label " << base::toUtf8(std::u16string(text));
    return {};
}

inline bool HasLabel(const std::vector<Drawn>& all, std::u16string_view text) {
    for (const Drawn& d : all)
        if (d.kind == Kind::Label && d.text == text) return true;
    return false;
}

// Rectangles whose top is a bar row's top (row y + 2).
inline std::vector<Drawn> BarsOfRow(const std::vector<Drawn>& all, int rowY) {
    std::vector<Drawn> out;
    for (const Drawn& d : Only(all, Kind::Rect))
        if (d.top == rowY + 2 && d.bottom == rowY + 20) out.push_back(d);
    return out;
}

inline std::vector<std::u16string> Lines(const strvect& lines) {
    std::vector<std::u16string> out;
    for (int i = 0; i < lines.GetItemsInContainer(); ++i)
        out.emplace_back(lines.str(i));
    return out;
}

// Every alternative's utility on the member, alternative by alternative through the
// member's own u (not the one-pass call the windows use).
inline std::vector<double> SlowUtilities(analysis& a, member* m) {
    std::vector<double> u;
    for (int i = 0; i < a.numalts(); ++i)
        u.push_back(m->u(a.a(i), nullptr, nullptr));
    return u;
}

// The alternatives' names best first by those utilities, equal ones in analysis order.
inline std::vector<std::u16string> ExpectedOrder(analysis& a, member* m) {
    std::vector<double> u = SlowUtilities(a, m);
    std::vector<int> idx(u.size());
    for (std::size_t i = 0; i < idx.size(); ++i)
        idx[i] = static_cast<int>(i);
    std::stable_sort(idx.begin(), idx.end(), [&](int x, int y) { return u[x] > u[y]; });
    std::vector<std::u16string> names;
    for (int i : idx)
        names.emplace_back(a.a(i)->name());
    return names;
}

inline member* MemberNamed(analysis& a, std::u16string_view name) {
    for (int i = 0; i < a.nummembers(); ++i)
        if (a.mem(i)->name() == name) return a.mem(i);
    ADD_FAILURE() << "no member " << base::toUtf8(std::u16string(name));
    return nullptr;
}

// A level uniform over the measure's whole range for the alternative, simulated with a fixed
// seed.
inline unif* MakeUncertain(analysis& a, measure* m, alter* x) {
    unif* level = makeunif(m, x);
    level->low = m->rangelow;
    level->high = m->rangehigh;
    x->setlevel(m, level);
    a.simseed = 4242;
    return level;
}

// A named group copied from the current set, with three respondents, made current.
inline namedgroup* AddGroupSet(analysis& a) {
    auto* g = new namedgroup(a.curtrades());
    g->setname(u"Panel");
    g->uniquename();
    for (const char16_t* who : {u"Ann", u"Ben", u"Cy"})
        g->respnames.add(who);
    a.addtset(g);
    a.setcurtrades(g->index, true);
    a.wtsstale = true;
    g->calcws();
    return g;
}

// Plain measures only (numbers, plain SUFs, weights that add up): the utilities a build works
// out are kept for the next. Three measures under the overall goal, 60 alternatives.
inline void MakePlainAnalysis(analysis& a) {
    a.initqz(true);
    for (int i = 1; i < 3; ++i)
        a.addmeas(makemeasure(a.nummeas(), &a, a.g(0)));
    for (int i = 0; i < a.nummeas(); ++i) {
        measure* m = a.m(i);
        m->rangelow = 0;
        m->rangehigh = 100;
        m->morebetter = i != 1;
        a.curtrades()->sufs.s(i)->initsuf();
    }
    a.namedisplay = IDC_NAMES_BY_NAME;
    a.delalt(a.a(0), false);
    for (int x = 0; x < 60; ++x) {
        alter* alt = shelltest::AddAlternative(
            a, base::format(u"Choice %d%s", x + 1, x == 59 ? u" (the widest)" : u"").c_str());
        for (int i = 0; i < a.nummeas(); ++i)
            alt->setlev(a.m(i), (x * 37 + i * 53) % 101);
    }
    a.wtsstale = true;
}

} // namespace ranktest
