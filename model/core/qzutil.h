// The model library's free helpers: releasing its blocks, texts, formatting of utilities and
// weights with the analysis' settings, small numeric functions and the simulation's draw.
#pragma once

#include <cstdint>
#include <string>

class alter;
class analysis;
class trade;
class tradearr;

// ---- memory ----
// Objects the library makes are deleted through their virtual destructors. Plain blocks it
// hands out (texts from stru, strw, dupstr, strvect::dupstr, readStr and ASCIIToUnicode) are
// released with dllfree, which runs no destructor.
void dllfree(void* block);

// ---- texts ----
// True when the whole text is a number as the C library's wide text-to-double conversion
// reads it (leading white space accepted, nothing may follow); an empty text counts as one.
bool isanum(const char16_t* text);
// In place: a to z become A to Z; other characters stay.
void upper(char16_t* text);
// In place: trailing blanks (U+0020) removed.
void unpad(char16_t* text);
void unpadch(char* text);
// A copy of the text as a block released with dllfree; null for a null text or when memory
// runs out.
char16_t* dupstr(const char16_t* text);
// The text in the ANSI code page (Windows-1252; '?' for what it cannot hold): at most max
// bytes copied into dest, then a 0 byte. dest holds at least max + 1 bytes.
void uniToASCII(char* dest, const char16_t* text, int max);
// The bytes before the first 0, looking at no more than length + 1 of them, each widened to
// the 16-bit character of the same value, then a 0; a block released with dllfree. Raises the
// stream failure (qzioerror) when memory runs out.
char16_t* ASCIIToUnicode(const char* text, int length);

// ---- utilities and weights with the analysis' settings ----
// Each text is formatted with "% -.*f", holds at most 255 characters, and is a block released
// with dllfree.
constexpr double zerotolerance = 1e-10;
// The 0-to-1 utility on the analysis' utility scale, with udecimals decimals.
char16_t* stru(double u, analysis* a);
// The text of stru written into out (whose storage is kept for the next one); returns out.
const std::u16string& strutext(double u, analysis* a, std::u16string& out);
// The weight with wdecimals decimals; with percent as 100 times the weight with wdecimals - 2
// decimals, but at least 1.
char16_t* strw(double w, bool percent, analysis* a);
// From the utility scale to 0-to-1 (toscale01 true) or back. A degenerate scale maps every
// value to 0.
double du(double x, analysis* a, bool toscale01);
// 0 when the magnitude is below 1e-10. Inline: it ends every utility computation.
inline double epschk(double x) {
    return x < zerotolerance && x > -zerotolerance ? 0.0 : x;
}

// ---- numbers ----
// The larger or smaller of two values; for equal values the first.
int imax(int a, int b);
int imin(int a, int b);
double amax(double a, double b);
double amin(double a, double b);
// Where x lies between a and b as a fraction from the lower end; 1 when a equals b.
double rangepct(double x, double a, double b);
// True when exactly one of the two is negative.
bool chgsign(double a, double b);

// ---- model functions ----
// The first tradeoff of the array that trades the same two members as t, in either order;
// null when none.
trade* findtrd(tradearr* arr, trade* t);
// Recomputes the current preference set's weights and returns the overall utility of a minus
// that of b.
double newdel(alter* a, alter* b, analysis* an);

// ---- the simulation's draws ----
// Seeds the draws; the same seed gives the same draws.
void seeddraws(std::uint32_t seed);
// A draw from 0 to 1, both ends possible: an integer from 0 to 32767 divided by 32767.
double uniformdraw();
// How many integers a draw is made from, and the draw of integer k (as uniformdraw gives it).
constexpr int drawnumbers = 32768;
inline double drawfraction(int k) {
    return k / 32767.0;
}
// The integers of the next runs * perrun draws, run by run: that of draw k of run r at
// out[k * stride + r], each the integer uniformdraw would divide in its place.
void drawintegers(std::uint16_t* out, int runs, int perrun, int stride);
