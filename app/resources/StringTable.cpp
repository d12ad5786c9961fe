// The string table: the program's title, the document strings of the window templates, the
// pane captions and the prompts ("status text\ntooltip") of the toolbar's commands.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace {

constexpr char16_t kAnalysisDocString[] =
    u"\nUntitled\nAnalysis\nCorvane Files (*.qzn)\n.qzn\nQzn\nQzn Analysis";
constexpr char16_t kWindowDocString[] =
    u"\nQzn\nUntitled\nCorvane Files (*.qzn)\n.qzn\nQzn\nQzn Analysis";

// Templates whose windows carry the common document string. Templates 166, 167, 174, 200,
// 230, 232, 233, 234 and 235 have none.
constexpr int kWindowTemplates[] = {121, 159, 137, 164, 173, 140, 117, 105, 150, 151, 152,
                                    157, 158, 113, 114, 149, 115, 153, 154, 155, 156, 116,
                                    106, 118, 119, 120, 160, 175, 161, 170, 171, 107, 131,
                                    168, 169, 132, 133, 134, 138, 111, 148, 172, 122};

struct Prompt {
    int id;
    const char16_t* text;
};

constexpr Prompt kPrompts[] = {
    {ID_FILE_NEW, u"Start a new analysis\nNew"},
    {ID_FILE_OPEN, u"Open an analysis file\nOpen"},
    {ID_FILE_SAVE, u"Save the analysis\nSave"},
    {ID_FILE_PRINT, u"Print the active window\nPrint"},
    {ID_EDIT_CUT, u"Cut the selection to the clipboard\nCut"},
    {ID_EDIT_COPY, u"Copy the selection to the clipboard\nCopy"},
    {ID_EDIT_PASTE, u"Paste from the clipboard\nPaste"},
    {ID_FACILITATOR, u"Show or hide the facilitator\nFacilitator"},
    {ID_BRAINSTORMING, u"Open the brainstorming window\nBrainstorming"},
    {ID_SELECT_PREFSETS, u"Select or change the preference set\nChange Preference Set"},
    {ID_ASSESS_WEIGHTS, u"Assess the weights\nWeights"},
    {ID_ASSESS_SUFS, u"Assess the single-measure utility functions\nSUFs"},
    {ID_RANK_ALTERNATIVES, u"Rank the alternatives\nRanking Results"},
    {ID_RANKING_RESULTS, u"Open a ranking results window\nRanking Results"},
    {ID_SORT, u"Sort the window\nSort"},
    {ID_ZOOM_IN, u"Zoom in\nZoom In"},
    {ID_ZOOM_OUT, u"Zoom out\nZoom Out"},
    {ID_UPDATE_WINDOW, u"Change the options of the active window\nUpdate active window"},
    {ID_BEGIN_GROUP, u"Ask the group\nStart Group"},
    {ID_END_GROUP, u"Take the group's answer\nEnd Group"},
    {ID_EXPAND, u"Expand or collapse\nExpand"},
    {ID_PROBABILITY_COMMENTS, u"Define a probability or comments\nProbability/Comments"},
    {ID_ASSESS_UTILITY, u"Assess a utility\nAssess Utility"},
    {ID_ASSESS_VALUE, u"Assess a value\nAssess Value"},
    {ID_ADD_GOAL, u"Add a goal\nAdd Goal"},
    {ID_ADD_MEASURE, u"Add a measure\nAdd Measure"},
    {ID_ADD_CATEGORY, u"Add a category\nAdd Category"},
    {ID_ADD_ALTERNATIVE, u"Add an alternative\nAdd Alternative"},
    {ID_NEW_ITEM, u"Add a brainstorming item\nNew Item"},
    {ID_EDIT_DELETE, u"Delete the selection\nDelete"},
    {ID_PROMOTE, u"Promote or demote the selection\nPromote/Demote"},
    {ID_HELP, u"Show the help contents\nHelp"},
    {ID_CONTEXT_HELP, u"Help on a command or window\nContext Help"},
};

} // namespace

void AddStrings(platform::ResourceTable& table) {
    table.AddString(IDR_MAINFRAME, u"Corvane v8.0");
    table.AddString(108, kAnalysisDocString);
    table.AddString(102, kAnalysisDocString);
    for (int id : kWindowTemplates)
        table.AddString(id, kWindowDocString);
    table.AddString(125, u"Customize");
    table.AddString(IDS_ASSESS_WEIGHTS, u"Assess Weights"); // also template 135's
    table.AddString(IDS_ASSESS_SUFS, u"Assess SUFs");
    table.AddString(203, u"Balance Beam Assessment");
    table.AddString(231, u"Efficient frontier window   ");
    table.AddString(IDS_FACILITATOR, u"Facilitator");
    for (const Prompt& p : kPrompts)
        table.AddString(p.id, p.text);
}

} // namespace app
