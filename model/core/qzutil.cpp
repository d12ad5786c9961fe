/*
 * Turns utilities and weights into text, converts and trims strings, and supplies small numeric
 * and random-draw helpers. Formatted numbers pass through shownText and then block, whose malloc
 * storage is what dllfree releases. The scale settings and decimals come from the analysis passed
 * in, so the same value can give different texts under different settings. The draw functions
 * share one generator state, which seeddraws sets and drawintegers advances.
 */
#include "model/core/qzutil.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/codepage.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/random.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/iostr.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace {

// The longest text stru and strw hand out.
constexpr std::size_t kMaxShown = 255;

// Allocated with malloc because dllfree calls free. The extra unit holds the terminating 0: "abc"
// takes 4 units, 8 bytes.
char16_t* block(std::u16string_view text) {
    auto* b = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    if (!b) return nullptr;
    std::copy(text.begin(), text.end(), b);
    b[text.size()] = 0;
    return b;
}

// value with "% -.*f", at most kMaxShown characters, into out. Common precisions go through
// to_chars, which gives printf's digits, without printf's per-call cost; the rest through
// format.
void shownText(double value, int decimals, std::u16string& out) {
    out.clear();
    char digits[64];
    // Decimals outside 0 to 20 start with an error value and so take the format path. A number too
    // long for the buffer ends there too: 1e70 with 2 decimals needs more than 70 characters.
    const auto [end, error] =
        decimals >= 0 && decimals <= 20
            ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                            decimals)
            : std::to_chars_result{digits, std::errc::value_too_large};
    if (error != std::errc()) {
        out = base::format(u"% -.*f", decimals, value);
    } else {
        // The blank flag of "% -.*f" puts a space before a number without a minus sign, which
        // to_chars does not do: 3.14159 with 2 decimals becomes " 3.14".
        if (digits[0] != '-') out.push_back(u' ');
        out.append(digits, end);
    }
    if (out.size() > kMaxShown) out.resize(kMaxShown);
}

char16_t* shown(double value, int decimals) {
    std::u16string text;
    shownText(value, decimals, text);
    return block(text);
}

} // namespace

void dllfree(void* b) {
    std::free(b);
}

bool isanum(const char16_t* text) {
    if (!text) return false;
    std::u16string_view t(text);
    if (t.empty()) return true;
    std::size_t end = 0;
    base::parseDouble(t, &end);
    // The parse must consume the whole text: for "12a" it stops at 2 while the size is 3, so the
    // result is false.
    return end == t.size();
}

void upper(char16_t* text) {
    for (; text && *text; ++text)
        if (*text >= u'a' && *text <= u'z') *text = static_cast<char16_t>(*text - u'a' + u'A');
}

void unpad(char16_t* text) {
    if (!text) return;
    std::size_t n = std::u16string_view(text).size();
    while (n > 0 && text[n - 1] == u' ')
        text[--n] = 0;
}

void unpadch(char* text) {
    if (!text) return;
    std::size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = 0;
}

char16_t* dupstr(const char16_t* text) {
    return text ? block(text) : nullptr;
}

void uniToASCII(char* dest, const char16_t* text, int max) {
    if (!dest) return;
    std::string bytes = base::toCp1252(text ? std::u16string_view(text) : std::u16string_view());
    // A negative max counts as 0 and leaves just the terminator. Cutting at a byte cannot split a
    // character, as Windows-1252 uses one byte for each.
    std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(std::max(max, 0)));
    std::memcpy(dest, bytes.data(), n);
    dest[n] = 0;
}

char16_t* ASCIIToUnicode(const char* text, int length) {
    // The limit is length + 1, so length 2 on "abcde" gives "abc"; a negative length gives an
    // empty text.
    std::size_t limit = length < 0 ? 0 : static_cast<std::size_t>(length) + 1;
    std::size_t n = text ? strnlen(text, limit) : 0;
    // calloc zeroes the block, which supplies the terminator after the n characters.
    auto* b = static_cast<char16_t*>(std::calloc(n + 1, sizeof(char16_t)));
    if (!b) throw qzioerror();
    // The cast to unsigned char prevents sign extension: byte 0xE9 becomes U+00E9, not U+FFE9.
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(text[i]);
    return b;
}

const std::u16string& strutext(double u, analysis* a, std::u16string& out) {
    // On a scale from 0 to 100, u = 0.25 shows as 25. epschk runs before formatting, so a tiny
    // negative remainder does not print as minus zero.
    shownText(epschk(a->uscalelow + (a->uscalehigh - a->uscalelow) * u), a->udecimals, out);
    return out;
}

char16_t* stru(double u, analysis* a) {
    std::u16string text;
    return block(strutext(u, a, text));
}

char16_t* strw(double w, bool percent, analysis* a) {
    w = epschk(w);
    if (!percent) return shown(w, a->wdecimals);
    // Multiplying by 100 moves two decimals in front of the point, so two fewer are shown: 0.256
    // with wdecimals 4 gives " 25.60". With wdecimals 2 the difference is 0 and is raised to 1.
    return shown(100.0 * w, std::max(a->wdecimals - 2, 1));
}

double du(double x, analysis* a, bool toscale01) {
    double low = a->uscalelow;
    double high = a->uscalehigh;
    if (!toscale01) return epschk(low + (high - low) * x);
    // Guards the division below. On a scale from 50 to 100, 75 maps to 0.5.
    if (high == low) return 0.0;
    return epschk((x - low) / (high - low));
}

int imax(int a, int b) {
    return b > a ? b : a;
}
int imin(int a, int b) {
    return b < a ? b : a;
}
double amax(double a, double b) {
    return b > a ? b : a;
}
double amin(double a, double b) {
    return b < a ? b : a;
}

double rangepct(double x, double a, double b) {
    if (a == b) return 1.0;
    // The bounds may come in either order: x = 12 with a = 20 and b = 10 gives 0.2. The result is
    // not clamped, so an x outside the bounds gives less than 0 or more than 1.
    if (a > b) return (x - b) / (a - b);
    return (x - a) / (b - a);
}

bool chgsign(double a, double b) {
    // Zero counts as not negative: -1 and 0 differ in sign, 0 and 5 do not.
    return (a < 0) != (b < 0);
}

trade* findtrd(tradearr* arr, trade* t) {
    if (!arr || !t) return nullptr;
    for (int i = 0; i < arr->GetItemsInContainer(); ++i) {
        trade* x = arr->tr(i);
        // Matching goes by members and not by identity, so t itself can be the result when it is
        // in the array.
        if (x && x->trdmeas(t->mem1) && x->trdmeas(t->mem2)) return x;
    }
    return nullptr;
}

double newdel(alter* a, alter* b, analysis* an) {
    tradeset* t = an ? an->curtrades() : nullptr;
    goal* top = an ? an->g(0) : nullptr;
    if (!t || !top) return 0.0;
    // The weights are marked stale before calcws, and calcws runs before both utilities, so that a
    // and b are compared under the same fresh weights.
    an->wtsstale = true;
    t->calcws();
    return top->u(a, nullptr, nullptr) - top->u(b, nullptr, nullptr);
}

void seeddraws(std::uint32_t seed) {
    base::crtSrand(seed);
}

double uniformdraw() {
    return drawfraction(base::crtRand());
}

void drawintegers(std::uint16_t* out, int runs, int perrun, int stride) {
    // The generator in a register rather than behind the thread's storage for every draw.
    base::Rand15 generator = base::crtGenerator();
    // Draws are made run by run but stored by draw number: with runs 2, perrun 3 and stride 4 the
    // slots fill in the order 0, 4, 8, 1, 5, 9. stride must be at least runs, or draws of
    // different numbers would share slots.
    for (int r = 0; r < runs; ++r)
        for (int k = 0; k < perrun; ++k)
            out[static_cast<std::size_t>(k) * stride + r] =
                static_cast<std::uint16_t>(generator.next());
    // The local copy has to be written back, or the next draw would repeat this sequence.
    base::crtGenerator() = generator;
}
