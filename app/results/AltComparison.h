// AltComparison: why one alternative beats another on a goal: the members' contributions to
// the difference, ranked, and the heading, table, graph and text that show them. The table
// and graph windows share the computation and the table builder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/results/CompAltDlg.h"
#include "app/views/CMavQZNView.h"

class alter;
class goal;
class member;
class strvect;

struct Comparison {
    alter* A = nullptr; // the better one (the first when equal)
    alter* B = nullptr;
    double U1 = 0, U2 = 0;
    double d = 0; // U1 - U2
    double t = 0; // the same on the display scale
    std::vector<member*> members;
    std::vector<double> share; // signed percent of the absolute total, per member
    std::vector<int> sorted;   // member positions by decreasing |share|
    int detail = 0;            // N: the detail lines, cut to the members
    std::vector<int> rows;     // members shown, in display order
    double other = 0;          // K: the members beyond the detail lines together
    bool otherShown = false;
};

// Steps of the comparison under the current preference set. The pair is put in order (the
// settings keep it) and the detail lines are cut to the members (kept too).
Comparison CompareAlternatives(analysis& a, CompareSettings& settings);
// From the shares and the detail count: the sort, the rows shown (a share below 0.1 in size is
// hidden) in importance or alternative order, and the "Other" share, shown above 0.1 in size.
void ChooseRows(Comparison& c, bool byImportance);

// The base of the two comparison windows: their settings, titles and the table.
class AltComparisonView : public CMavQZNView {
public:
    void OnInitialUpdate() override;
    // The window closes when either alternative or the goal is deleted.
    void ListShownObjects(ShownObjects& shown) override;

    CompareSettings settings;

protected:
    void SetTitle() { title = MakeTitle(); }
    std::u16string MakeTitle() override;
    // The heading block; returns nothing, every picture starts with it.
    void DrawHeading(const Comparison& c);
    void DrawTable(const Comparison& c);
    strvect* TableLines();
    // The row's colour item prefix: "Best alt" or "Worst alt" by the sign.
    static std::u16string Side(double share) { return share >= 0 ? u"Best alt" : u"Worst alt"; }
    // The level text of a member row: a goal has no level ("–").
    std::u16string LevelText(alter* x, member* m);
    int RightEnd(const std::vector<pxg::TLabel*>& labels);
    // The y of the k-th row below the headings (the "Other" row follows the shown rows).
    static int RowY(std::size_t k) { return 225 + 25 * static_cast<int>(k); }
    // A cell per shown row and, when shown, the "Other" row (member null), in each share's
    // colour, appended to the column; withMember ties each row's cell to its member.
    void AddRowCells(std::vector<pxg::TLabel*>& column, int x, const Comparison& c,
                     const std::function<std::u16string(member*, double)>& text,
                     bool withMember = false);
    static std::u16string RowName(member* m, double share);
    // d x share / 100 on the utility scale.
    std::function<std::u16string(member*, double)> DifferenceText(const Comparison& c);
    void AddThickLine(int x1, int y1, int x2, int y2);
    pxg::TLabel* AddColoured(int x, int y, std::u16string_view text, std::u16string_view item,
                             namedclass* model = nullptr);
};
