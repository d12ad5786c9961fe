/*
 * Searches a series of places for a help file or folder and keeps its full path, which topic
 * requests later turn into "its:" addresses for the browser base class. The places come in a
 * HelpSearchPlaces record, which System() fills from the process, its settings and the
 * environment; a caller can pass its own instead. Candidates from every step go through UsablePath
 * and Existing, so a hit is an absolute, normalised path that was on disk at that moment.
 * SetHelpFile has to succeed before NavigateTopic shows anything.
 */
#include "app/shell/CHHCtrl.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/text.h"
#include "platform/core/CWinApp.h"
#include "platform/core/Settings.h"

namespace fs = std::filesystem;

namespace {

// Longer texts are no paths here (PATH_MAX counts the terminator).
constexpr std::size_t kLongestPath = 4095;

fs::path HelpPathOf(std::u16string_view text) {
    return fs::path(base::toUtf8(text));
}

std::u16string TextOf(const fs::path& path) {
    return base::fromUtf8(path.string());
}

// A text that can name a file here: not empty, not overlong, no control characters, no
// Windows separators or doubled ones, and more than separators and dots.
bool UsablePath(std::u16string_view text) {
    if (text.empty() || text.size() > kLongestPath) return false;
    if (text.find(u"//") != std::u16string_view::npos) return false;
    bool named = false;
    for (char16_t c : text) {
        if (c < 0x20 || c == 0x7F || c == u'\\') return false;
        // One character other than a slash or dot is enough: "../a" passes, while "/" and "../.."
        // name no file and are refused.
        named = named || (c != u'/' && c != u'.');
    }
    return named;
}

// The full path when a file or folder is there.
std::optional<std::u16string> Existing(std::u16string_view path) {
    if (!UsablePath(path)) return std::nullopt;
    std::error_code error;
    fs::path p = HelpPathOf(path);
    // The error_code overloads do not throw, so a place that cannot be examined counts as not
    // found and the search goes on.
    if (!fs::exists(p, error)) return std::nullopt;
    fs::path full = fs::absolute(p, error);
    if (error) return std::nullopt;
    return TextOf(full.lexically_normal());
}

// The separator goes in only when the folder lacks one, since UsablePath refuses a doubled one:
// "/usr/share/" and "help" give "/usr/share/help". An empty folder would leave a path relative to
// the current folder, so callers rule it out first.
std::u16string InFolder(std::u16string_view folder, std::u16string_view bare) {
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'/') path += u'/';
    return path + std::u16string(bare);
}

// The bare file name: what follows the last separator, "\" counting as one.
std::u16string BareName(std::u16string_view name) {
    std::u16string copy(name);
    for (char16_t& c : copy)
        if (c == u'\\') c = u'/';
    // Without a separator rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept. A
    // name ending in a separator leaves an empty text, which UsablePath then refuses.
    return copy.substr(copy.rfind(u'/') + 1);
}

std::optional<std::u16string> FromRegistration(const HelpSearchPlaces& places,
                                               std::u16string_view bare) {
    if (!places.settings) return std::nullopt;
    std::optional<std::u16string> folder = places.settings->GetString(u"HTML Help", bare);
    if (!folder || !UsablePath(*folder)) return std::nullopt;
    return Existing(InFolder(*folder, bare));
}

// The "hh.ini" entry: "path" or "path,message". A missing path with a message is asked for
// until it is there; giving up means not found.
std::optional<std::u16string> FromHelpList(const HelpSearchPlaces& places,
                                           std::u16string_view bare) {
    std::error_code error;
    if (places.helpList.empty() || !fs::is_regular_file(HelpPathOf(places.helpList), error))
        return std::nullopt;
    platform::Settings list(HelpPathOf(places.helpList));
    std::optional<std::u16string> entry = list.GetString(u"files", bare);
    if (!entry || entry->size() <= 1 || entry->size() > kLongestPath) return std::nullopt;
    // Only the first comma splits, so a message may hold commas but a path may not:
    // "/opt/a.chm,Insert disc 2, then OK" gives "/opt/a.chm" and "Insert disc 2, then OK".
    std::size_t comma = entry->find(u',');
    std::u16string path = entry->substr(0, comma);
    if (!UsablePath(path)) return std::nullopt;
    if (auto found = Existing(path)) return found;
    std::u16string message = comma == std::u16string::npos ? u"" : entry->substr(comma + 1);
    if (message.empty() || !places.ask) return std::nullopt;
    while (places.ask(message) == IDOK)
        if (auto found = Existing(path)) return found;
    return std::nullopt;
}

// Takes the first entry of the colon-separated list: "/opt/share:/usr/share" gives "/opt/share".
// An unset or empty variable, or a list that begins with a colon, falls back to "/usr/share".
std::u16string SharedDataFolder() {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string first =
        dirs && *dirs ? std::string(dirs).substr(0, std::string(dirs).find(':')) : std::string();
    return base::fromUtf8(first.empty() ? "/usr/share" : first);
}

std::u16string ConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return base::fromUtf8(xdg);
    if (const char* home = std::getenv("HOME"); home && *home)
        return base::fromUtf8(std::string(home) + "/.config");
    return {};
}

} // namespace

HelpSearchPlaces HelpSearchPlaces::System() {
    HelpSearchPlaces places;
    places.programFolder = TextOf(AfxGetModuleFileName().parent_path());
    std::error_code error;
    // On failure this is an empty path, which makes FindHelpFile skip the step.
    places.currentFolder = TextOf(fs::current_path(error));
    // Borrowed, not owned: the record must not be used after the application object is gone.
    if (CWinApp* app = AfxGetApp()) places.settings = &app->GetSettings();
    places.sharedFolder = SharedDataFolder();
    if (std::u16string config = ConfigFolder(); !config.empty())
        places.helpList = InFolder(config, u"hh.ini");
    places.ask = [](std::u16string_view message) {
        return AfxMessageBox(message, MB_ICONERROR | MB_OKCANCEL);
    };
    return places;
}

bool CHHCtrl::FindHelpFile(std::u16string_view name, std::u16string& found,
                           const HelpSearchPlaces& places) {
    std::optional<std::u16string> hit = Existing(name);
    // A Windows path such as "C:\help\a.chm" fails as it stands because of its backslashes, yet
    // its bare name "a.chm" is still looked for below.
    std::u16string bare = BareName(name);
    if (!hit && UsablePath(bare)) {
        if (!places.programFolder.empty()) hit = Existing(InFolder(places.programFolder, bare));
        if (!hit && !places.currentFolder.empty())
            hit = Existing(InFolder(places.currentFolder, bare));
        if (!hit) hit = FromRegistration(places, bare);
        if (!hit && !places.sharedFolder.empty())
            hit = Existing(InFolder(InFolder(places.sharedFolder, u"help"), bare));
        if (!hit) hit = FromHelpList(places, bare);
    }
    if (!hit) return false;
    found = *hit;
    return true;
}

bool CHHCtrl::Create(CWnd* parent, const CRect& rect) {
    return CWebBrowser::Create(parent, rect, kControlId, WS_CHILD | WS_VISIBLE);
}

bool CHHCtrl::SetHelpFile(std::u16string_view name) {
    std::u16string found;
    if (FindHelpFile(name, found)) {
        helpFile_ = found;
        return true;
    }
    TellHelpMissing(GetParent(), name);
    return false;
}

void CHHCtrl::TellHelpMissing(CWnd* owner, std::u16string_view name) {
    std::u16string text = u"The help \u201C" + std::u16string(name) +
                          u"\u201D cannot be found, so its pages cannot be shown.";
    ::MessageBox(owner, text, u"Help", MB_OK | MB_ICONWARNING);
}

HRESULT CHHCtrl::NavigateTopic(std::u16string_view topic) {
    if (helpFile_.empty()) return STG_E_FILENOTFOUND;
    // With "/usr/share/help/a" set, the topic "/html/hs23.htm" becomes
    // "its:/usr/share/help/a::/html/hs23.htm".
    return Navigate(u"its:" + helpFile_ + u"::" + std::u16string(topic));
}
