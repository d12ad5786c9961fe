// Stand-ins for the group question and its window as the group-input devices see them, for
// the tests and the benchmarks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/group/AskedQuestion.h"
#include "app/group/GroupWindow.h"
#include "app/shell/QuestionKinds.h"
#include "graphics/TLabel.h"
#include "model/prefs/grpnum.h"

namespace grouptest {

// Records answers as the group question does: value / scaling, the reciprocal for a pairwise
// answer favouring the second element, in slot respondent + 2.
class StandInQuestion : public AskedQuestion {
public:
    struct Call {
        double value;
        int respondent;
        bool first;
        bool clear;
    };

    StandInQuestion(analysis* a, int kind, double low, double high, int scaling = 1)
        : kind(kind), low(low), high(high), scaling(scaling),
          responses(std::make_unique<grpnum>(0.0, kind == qkind::pairwise ? 1 : 0, a)) {}

    int Kind() const override { return kind; }
    double LowBound() const override { return low; }
    double HighBound() const override { return high; }
    int Scaling() const override { return scaling; }
    grpnum* Responses() override { return responses.get(); }
    std::u16string Text() const override { return text; }
    std::u16string FirstName() const override { return name1; }
    std::u16string SecondName() const override { return name2; }
    level* AskedLevel() const override { return lev; }
    void Record(double value, int respondent, bool first, bool clear) override {
        calls.push_back({value, respondent, first, clear});
        int s = respondent + 2;
        double v = value / scaling;
        responses->set(kind == qkind::pairwise && !first ? 1.0 / v : v, s);
        responses->setass(true, s);
    }

    int kind;
    double low;
    double high;
    int scaling;
    std::unique_ptr<grpnum> responses;
    std::u16string text = u"How much?";
    std::u16string name1;
    std::u16string name2;
    level* lev = nullptr;
    std::vector<Call> calls;
};

// The window as the devices see it: labels in a picture of its own, edit boxes as records.
class StandInWindow : public GroupWindow {
public:
    struct Edit {
        int x, y, width, height, index;
        double value;
        double low, high;
        std::u16string text;
    };

    explicit StandInWindow(AskedQuestion* q) : question(q) {}

    AskedQuestion* Question() override { return question; }
    pxg::TLabel* AddTextLabel(int x, int y, int pointSize, std::u16string_view text) override {
        std::u16string copy(text);
        picture.push_back(std::make_unique<pxg::TLabel>(x, y, copy.c_str()));
        sizes.push_back(pointSize);
        return picture.back().get();
    }
    void FreeLabel(pxg::TLabel* label) override {
        for (std::size_t i = 0; i < picture.size(); ++i)
            if (picture[i].get() == label) {
                picture.erase(picture.begin() + static_cast<long>(i));
                sizes.erase(sizes.begin() + static_cast<long>(i));
                return;
            }
        ++strayFrees;
    }
    void Redraw() override { ++redraws; }
    bool BlackAndWhite() const override { return blackAndWhite; }
    void ShowCommentCount(int n) override { commentCount = n; }
    std::u16string TradeoffText() const override { return tradeoffText; }
    void SetEditBounds(double lo, double hi) override {
        low = lo;
        high = hi;
    }
    WtEdit* AddWeightEdit(int x, int y, int w, int h, int index, double value) override {
        edits.push_back(std::make_unique<Edit>(Edit{x, y, w, h, index, value, low, high, {}}));
        // The devices only pass the handle back; it is never looked into.
        return reinterpret_cast<WtEdit*>(edits.back().get());
    }
    void SetEditText(WtEdit* edit, std::u16string_view text) override {
        reinterpret_cast<Edit*>(edit)->text = text;
    }
    int EditCount() const override { return static_cast<int>(edits.size()); }
    WtEdit* EditAt(int i) const override { return reinterpret_cast<WtEdit*>(edits[i].get()); }
    void ClearInput() override {
        Rebuild();
        ++cleared;
    }

    // What the window does before it calls beginass again.
    void Rebuild() {
        picture.clear();
        sizes.clear();
        edits.clear();
    }
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> texts;
        for (const auto& l : picture)
            texts.emplace_back(l->GetText() ? l->GetText() : u"");
        return texts;
    }
    // The first label with the text; null when none.
    pxg::TLabel* Find(std::u16string_view text) const {
        for (const auto& l : picture)
            if (l->GetText() && text == l->GetText()) return l.get();
        return nullptr;
    }
    bool Has(std::u16string_view text) const { return Find(text) != nullptr; }

    AskedQuestion* question;
    std::vector<std::unique_ptr<pxg::TLabel>> picture;
    std::vector<int> sizes;
    std::vector<std::unique_ptr<Edit>> edits;
    int redraws = 0;
    int commentCount = -1;
    int cleared = 0;
    int strayFrees = 0; // labels freed that were not in the picture
    bool blackAndWhite = false;
    std::u16string tradeoffText;
    double low = 0;
    double high = 0;
};

} // namespace grouptest
