// grpinput: the application's group-input devices' base, over the model library's settings
// class; the device kinds fill in how answers reach the group question window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/prefs/mavgrpinput.h"

class AskedQuestion;
class GroupWindow;
class qznanalysis;
class qzint;
class tradeset;

namespace pxg {
class TLabel;
}

// Class ids of the application's devices.
namespace grpid {
inline constexpr std::uint16_t grpinput = 323;
inline constexpr std::uint16_t fleetwood = 324;
inline constexpr std::uint16_t directentry = 327;
inline constexpr std::uint16_t networkentry = 328;
inline constexpr std::uint16_t replyps = 376;
} // namespace grpid

// The main frame's timers the devices run: answers and comments.
inline constexpr int kAnswerTimer = 100;
inline constexpr int kCommentTimer = 101;

// The model's member count is the device count (numdev). Every kind works on the one analysis
// and, while a question is open, on the group question window given to beginass.
class grpinput : public mavgrpinput {
public:
    grpinput();

    std::uint16_t isA() const override;
    const char16_t* devname() override { return u"noname"; }

    // The window form of beginass is the one the kinds fill in; the model's form finds the
    // group window behind the view.
    int beginass(CQZNAssess* view, int y) final;
    virtual int BeginInWindow(GroupWindow* window, int y);
    // Whether the device can take answers now, asked before the question's window opens; a
    // device that cannot has told the user why. A keypad device opens its line here.
    virtual bool ReadyToAsk() { return true; }
    // Index of the edit box in the window's edit list; -1 when it is not there.
    int FindEdit(WtEdit* edit) override;
    // The window's edit box at the index; null outside the list.
    WtEdit* getedit(int i) override;

    // The respondent-per-device list of the current preference set (entry k: the respondent
    // answering on device k + 1, negative for none); null when the set is no group.
    qzint* getdevmap();
    bool isnamedgrp();

    GroupWindow* asswin = nullptr;
    qznanalysis* ana;

protected:
    // The respondent on device index k (device k + 1); -1 when the device is beyond the count
    // or the list, or has nobody.
    int respondentOf(int k);
    // Device indexes that take part, in list order: below the device count, with a respondent.
    std::vector<int> assignedDevices();
    // Respondent r's name in a named group; empty otherwise.
    std::u16string respondentName(int r);
    AskedQuestion* question();
    void setActive(bool active);

    // The message line that names the devices whose entry was refused: (50, y - 50), size 25,
    // one blank, colour 1.
    pxg::TLabel* addMessageLine(int y);
    // One line per respondent of a named group, three to a row from (50, y), rows 35 apart:
    // "name - no data" or "name - value" with the stored value times shownScale, pairwise
    // values in their typed form. Returns the y below the last row (y without rows).
    int layoutRespondentLines(int y, double shownScale, std::vector<pxg::TLabel*>& lines);
    // Respondent r's line after an answer: "name - value", pairwise with its arrow and colour.
    void showAnswer(std::vector<pxg::TLabel*>& lines, int r, double stored);
    // Sets flag i to the refusal and, when it changed, rewrites the message line: one blank
    // when nobody is flagged, else prefix, "%d " per flagged device number, "please reenter.".
    void flagDevice(std::vector<int>& flags, int i, pxg::TLabel* line, std::u16string_view prefix);
    static std::u16string reentryText(const std::vector<int>& flags, std::u16string_view prefix);
    void freeLabels(std::vector<pxg::TLabel*>& labels);

    // Checks a typed number against the question: sets rejected and firstpref; for a
    // pairwise question the first character names the favoured element and the rest is the
    // ratio. number is what was typed (positive); stored what the question will keep.
    // typed is what the respondent typed (made positive); value is typed / scaling.
    struct Entry {
        double typed = 0;
        double value = 0;
    };
    Entry checkNumber(std::u16string_view text, bool integral);

    // The main frame's device timers, and the line's state in status-bar pane 0 until the
    // question ends.
    static void startTimer(int id, unsigned ms);
    static void stopTimer(int id);
    static void showStatus(std::u16string_view text);
    static void clearStatus();
};

// The most devices a group may use: the main frame's station limit (200).
int StationLimit();

// The value a respondent typed for a stored answer of a pairwise question: the ratio with the
// favoured element's digit in front (1/3 shows as 23, 4 as 14).
double TypedPairwise(double stored);
// The text a member's answer box shows for what is on record in the slot: the answer as the
// member typed it ("%g" of the value times the scaling, a pairwise one with its digit), or
// "none" for a member who has not answered.
std::u16string AnswerBoxText(AskedQuestion& q, int slot);
