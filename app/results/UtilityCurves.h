// UtilityCurves: lines of equal utility of two members across a plotting frame, written once
// for the scatter diagram and the pair graph. CurveVariant holds where the two differ.
#pragma once

#include <string_view>
#include <vector>

class CMavQZNView;
class analysis;
class member;
class suf;
class sufrng;

// The table of the two variants.
struct CurveVariant {
    int left, right, bottom, top;   // the plotting frame in drawing units
    bool refuseNestedOrUnweighted;  // scatter: nested members or a stored weight of 0 refused
    bool floorDifference;           // scatter: U_bb - U_ww floored at 1e-10; pair: 0 refused
    int probeIndex;                 // the probe alternative's index
    std::u16string_view refusedText;
    std::u16string_view failedText;
    int pieceStep;                  // t step of a piece pair (monotonic curves step by 2)
    bool pairLook;                  // width 2, coloured by number, labels below 16 curves,
                                    // markers on a single curve; otherwise grey lines
};

extern const CurveVariant kScatterCurves;
extern const CurveVariant kPairCurves;

// w_x, w_y and K of U(u_x, u_y) = w_x u_x + w_y u_y + K w_x w_y u_x u_y.
struct CurveWeights {
    double wx = 0, wy = 0, K = 0;
    double U(double ux, double uy) const { return wx * ux + wy * uy + K * wx * wy * ux * uy; }
};

// One traced point: its step, the utilities and levels of x and y and its drawing position.
struct CurvePoint {
    int t;
    double ux, uy, xLevel, yLevel;
    int X, Y;
};

class UtilityCurves {
public:
    // Works under the analysis's current preference set; the members are not owned.
    UtilityCurves(const CurveVariant& variant, analysis& a, member* x, member* y);

    // Measures the weights with a probe alternative that never joins the analysis; false,
    // after the variant's message, when no curve can be drawn. weights starts as the stored
    // overall weights either way.
    bool Measure(CurveWeights& weights);
    // The utility of curve i of n; the chosen utility (-1e99: none) for a single curve.
    static double CurveUtility(int i, int n, double chosen);
    bool BothMonotonic() const;
    // The number of pieces of a member's SUF (a goal is one piece).
    int Pieces(member* m) const;
    // The points of the curve of utility v when both members are monotonic.
    std::vector<CurvePoint> Monotonic(const CurveWeights& w, double v) const;
    // The points of curve v inside piece a of x and piece b of y; empty when it misses them.
    std::vector<CurvePoint> PiecePair(const CurveWeights& w, int a, int b, double v) const;
    // The same points into the caller's vector, which a window tracing thousands of piece
    // pairs keeps from one to the next instead of allocating one per pair.
    void PiecePair(const CurveWeights& w, int a, int b, double v,
                   std::vector<CurvePoint>& points) const;

    // Adds a traced curve to the view's picture in the variant's look: curve i of n, labels
    // (labelCurves: the scatter's "Label utility lines") and a single curve's markers.
    void Draw(CMavQZNView& view, const std::vector<CurvePoint>& points, double v, int i, int n,
              bool piecePair, bool labelCurves) const;
    // Every curve of n: monotonic, or through every piece pair by way of addPiece(a, b, v, i).
    template <class AddPiece>
    void AddCurves(CMavQZNView& view, const CurveWeights& w, int n, double chosen,
                   bool labelCurves, AddPiece addPiece) const {
        for (int i = 0; i < n; ++i) {
            const double v = CurveUtility(i, n, chosen);
            if (BothMonotonic()) {
                Draw(view, Monotonic(w, v), v, i, n, false, labelCurves);
                continue;
            }
            for (int a = 0; a < Pieces(x_); ++a)
                for (int b = 0; b < Pieces(y_); ++b)
                    addPiece(a, b, v, i);
        }
    }

private:
    struct PieceBounds {
        double uHi, uLo, levelLow, levelHigh;
    };
    // Piece number piece of the member's SUF; null for a goal or a missing piece.
    sufrng* Piece(member* m, int piece) const;
    static PieceBounds Bounds(sufrng* piece);
    // The member's level of utility u in the piece (without one, by the member's inverse).
    static double Level(member* m, sufrng* piece, double u);
    CurvePoint Place(int t, double ux, double uy, double xLevel, double yLevel) const;
    // Place with the levels' fractions of their ranges already known.
    CurvePoint PlaceAt(int t, double ux, double uy, double xLevel, double yLevel, double xPct,
                       double yPct) const;
    double ProbeUtility(class alter* probe, double xPref, double yPref) const;

    const CurveVariant& variant_;
    analysis& a_;
    member* x_;
    member* y_;
};
