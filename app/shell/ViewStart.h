// ViewStart: what a window starts from, handed by the command that opens it to the new view.
//
// The opening command (CMainFrame::OpenView) makes the frame and its view, fills a record,
// calls ShellView::TakeStart on the new view, then runs the view's initial update. A view
// reads the fields its window kind uses (the table below); it moves out (std::move) the owned
// parts it keeps; everything left in the record is freed when the command ends. Non-owning
// pointers stay valid while the objects they name are in the analysis (or, for the tradeoff,
// while the tradeoff hand-over of TradeoffHandOver.h says so).
//
// | template (view)           | fields                                                     |
// |---------------------------|------------------------------------------------------------|
// | 175 SUFAssess             | sufCopy (a duplicate of the measure's SUF in the current set) |
// | 161 DirectSUFAssess       | sufCopy                                                    |
// | 203 BBAssess              | sufCopy (SUF mode) or mufCopy (MUF mode), the other null   |
// | 118 AHPSpread             | items (null: the measure's labels), ahpMatrix, adjust, subject |
// | 120 QZSmart, 160 SmarterAss, 119 DirectAssWin, 166 ProbIactAss | mufAssessed           |
// | 170 TradeIAss             | mufAssessed, tradeoff (the interaction's), method 102      |
// | 171 TradeIReview          | mufAssessed, tradeoff (held)                               |
// | 125 AssCatMult            | subject (the measure)                                      |
// | 132 TradeBegin            | mufAssessed, tradeoff (held), consistencyMark              |
// | 133 TradeReview           | mufAssessed, tradeoff (held)                               |
// | 135 TradeAssess           | mufAssessed, tradeoff (held), method (1001, 1002)          |
// | 167 ConsistAss            | mufAssessed, tradeoff (the consistency copy), method       |
// | 168 ConsistReview         | mufAssessed, tradeoff (held), review                       |
// | 169 ConsistWin            | tradeoff (the one chosen for revision)                     |
// | 200 VariantWin            | alternative, subject (the scenario)                        |
// | 230 PortfolioWin          | linkedView (the frontier window or null), portfolio,
// portfolioIndex, showFlags | | 234 OrderOfBuy            | portfolioList, portfolio (in the list),
// portfolioIndex, value, sufUsed, linkedView | | 164 QuestionnaireWin      | questionSources (an
// assessment view or an AHP view)         | | every window              | frame (its new frame),
// options (the options dialog or null) |
//
// Commands 244 and 275 posted to a new view after its initial update are the assessment
// windows' own; the record does not carry them.
#pragma once

#include <memory>

class CDialog;
class CFrameWnd;
class CView;
class ahparray;
class alter;
class muf;
class namedarr;
class namedclass;
class portfolio;
class portfolioarr;
class suf;
class trade;
class variant;

struct ViewStart {
    ViewStart();
    ~ViewStart();
    ViewStart(ViewStart&&) noexcept;
    ViewStart& operator=(ViewStart&&) noexcept;

    CFrameWnd* frame = nullptr; // the window's frame, set by the opening command
    CDialog* options = nullptr; // the options dialog the window takes its settings from

    std::unique_ptr<suf> sufCopy; // a duplicate the window edits and stores on Done
    std::unique_ptr<muf> mufCopy; // a copy the balance beam edits
    muf* mufAssessed = nullptr;   // the MUF of the current set the window assesses
    trade* tradeoff = nullptr;    // see the table; never owned by the record
    namedarr* items = nullptr;    // the AHP items; the list lives as long as its owner does
    std::unique_ptr<ahparray> ahpMatrix;
    int adjust = 0;                // the AHP adjust setting (ahparray::plain ...)
    namedclass* subject = nullptr; // the measure or goal the window is about
    int method = 0;                // assessment method or step code
    bool consistencyMark = false;  // the tradeoff start window of a consistency adjustment
    bool review = false;           // the consistency window reviews

    alter* alternative = nullptr;
    variant* chosenVariant = nullptr;
    CView* linkedView = nullptr;
    std::unique_ptr<portfolioarr> portfolioList;
    std::unique_ptr<portfolio> ownPortfolio; // a copy the window keeps (230)
    portfolio* listedPortfolio = nullptr;    // an entry of portfolioList (234)
    int portfolioIndex = -1;
    double value = 0.0;
    suf* sufUsed = nullptr;
    bool showFlags[2] = {false, false};
    CView* questionSources[2] = {nullptr, nullptr};
};
