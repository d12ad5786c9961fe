// The kinds of the questions put to a group, shared by the asking views, the devices, the group
// question window and the station files.
#pragma once

namespace qkind {
inline constexpr int sufLevel = 1;
inline constexpr int lottery = 2;
inline constexpr int swing = 3;
inline constexpr int scaling = 4;
inline constexpr int rank = 7;
inline constexpr int pairwise = 8;
inline constexpr int utility = 9;
inline constexpr int matrixLevel = 10;
inline constexpr int tradeA1 = 3001; // the tradeoff levels; also their edits' ids
inline constexpr int tradeA2 = 3002;
inline constexpr int tradeB1 = 3003;
inline constexpr int tradeB2 = 3004;
inline constexpr int sufUtility = 3007;
inline constexpr int sufLevelForUtility = 3008;
} // namespace qkind
