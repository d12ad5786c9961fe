// The computed tradeoff views of the Review menu: TradeView shows the tradeoff between two
// chosen members (the stored one when the set holds it, else the one the current weights
// imply); TrdByOne tabulates the tradeoffs the weights imply between one measure and every
// other. Neither changes the model.
#pragma once

#include <memory>
#include <string>

#include "app/resources/ResourceIds.h"
#include "app/views/CMavQZNView.h"

class measure;
class member;
class strvect;
class trade;
class tradeset;

class TradeView : public CMavQZNView {
public:
    static constexpr int kTemplate = IDR_TRADEOFF;
    TradeView();
    ~TradeView() override;

    void OnInitialUpdate() override;
    void BuildPicture() override;
    // The window closes when its set or a member its tradeoff names is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void OnObjectDeleted(namedclass* object) override;

    // Finds the tradeoff of the two members; false, after telling the user, when there is none
    // to show.
    bool FindTradeoff(member* first, member* second);

    std::unique_ptr<trade> shown;
    tradeset* set = nullptr;
    bool assessed = false;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnUpdateWindow();
    void OnUpdateAlwaysOn(CCmdUI* ui) { ui->Enable(true); }
    // The members the pick left in the assessment state and theUserChoice.
    static bool PickedMembers(member*& first, member*& second);
};

class TrdByOne : public CMavQZNView {
public:
    static constexpr int kTemplate = IDR_TRADEOFFS_BY_ONE_MEASURE;
    TrdByOne();
    ~TrdByOne() override;

    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    void BuildPicture() override;
    strvect* GetTextLines() override;
    // The window closes when its measure is deleted.
    void ListShownObjects(ShownObjects& shown) override;

    // The other measures in the window's sort order.
    std::vector<measure*> Others();

    measure* chosen = nullptr;
};
