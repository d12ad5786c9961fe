/*
 * Turns an analysis's options, terms and changed window colours into a pugixml tree and back. The
 * writing and reading halves share the root name and the term table but spell the other attribute
 * names separately, so a renamed attribute has to change in both. Saving builds the whole tree in
 * memory before the file is opened, then prints it node by node. Loading reads a file of limited
 * size, parses it in its own buffer and passes the tree on to be applied. Once the root has been
 * accepted, loading no longer fails: odd values are cut, clamped or skipped one by one.
 */
#include "app/shell/PreferencesFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <string>

#include "app/shell/BackupOptsDlg.h"
#include "app/shell/UOptsDlg.h"
#include "app/shell/ViewColours.h"
#include "base/parse.h"
#include "base/regularfile.h"
#include "base/replacefile.h"
#include "base/text.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/namestyles.h"

namespace {

constexpr const char* kRoot = "QZNPreferences";
// Both lengths count UTF-16 units and are applied on reading only; the writer puts names out
// uncut.
constexpr std::size_t kTermLength = 20;
constexpr std::size_t kItemNameLength = 255;

// The eight terms the file carries, in the order of their attributes.
constexpr struct {
    vocab word;
    const char* attribute;
} kPreferencesFileTerms[] = {
    {vocab::measure, "MeasureName"}, {vocab::goal, "GoalName"},
    {vocab::alternative, "AltName"}, {vocab::prefset, "PrefsetName"},
    {vocab::utility, "UtilityName"}, {vocab::level, "LevelName"},
    {vocab::weight, "WeightName"},   {vocab::importance, "ImportanceName"},
};

// The ranges of the option dialogs.
constexpr int kMinRuns = 2, kMaxRuns = 5000;
constexpr int kMinSeed = 0, kMaxSeed = 32000;
constexpr long long kMaxColour = 0xFFFFFF;
// A file with every kind of window changed is a few hundred kilobytes at most.
constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

// ---- writing ----

void AppendPreferenceText(pugi::xml_node parent, const char* text) {
    // Saving prints with format_raw, which adds no layout of its own, so the line breaks and tabs
    // inside the root have to be text nodes in the tree.
    parent.append_child(pugi::node_pcdata).set_value(text);
}

// Every attribute is followed by a line break and a tab in the element's content.
void SetTextAttribute(pugi::xml_node element, const char* name, std::u16string_view value) {
    element.append_attribute(name).set_value(base::toUtf8(value).c_str());
    AppendPreferenceText(element, "\n\t");
}

void SetNumberAttribute(pugi::xml_node element, const char* name, std::int32_t value) {
    element.append_attribute(name).set_value(std::to_string(value).c_str());
    AppendPreferenceText(element, "\n\t");
}

// The shortest text that reads back as the same number; whole numbers have no fraction.
void SetNumberAttribute(pugi::xml_node element, const char* name, double value) {
    char text[64];
    // to_chars writes no terminator, so one char is held back for it. The shortest form of a
    // double takes at most 24 characters, so 63 are enough. 100 gives "100", but 100000 gives
    // "1e+05" because that is shorter, so a reader of the file must accept exponents.
    auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
    *end = 0;
    element.append_attribute(name).set_value(text);
    AppendPreferenceText(element, "\n\t");
}

void WriteColorScheme(const PreferenceColorView& view, const ViewColours& entry,
                      pugi::xml_node parent) {
    AppendPreferenceText(parent, "\n\t\t");
    pugi::xml_node scheme = parent.append_child("ColorScheme");
    scheme.append_attribute("View").set_value(base::toUtf8(view.name).c_str());
    scheme.append_attribute("ID").set_value(view.viewid);
    // Names and colours are matched by position. The number of names decides how many pairs are
    // written, capped at maxColors, the same bound the reader keeps its positions under.
    std::size_t items = std::min<std::size_t>(entry.itemnames.size(), ViewColours::maxColors);
    for (std::size_t j = 0; j < items; ++j) {
        AppendPreferenceText(scheme, "\n\t\t\t");
        pugi::xml_node color = scheme.append_child("Color");
        color.append_attribute("Name").set_value(base::toUtf8(entry.itemnames[j]).c_str());
        // Written in decimal with red in the lowest byte, as COLORREF has it: pure red is 255,
        // pure blue 16711680.
        color.append_attribute("RGB").set_value(static_cast<unsigned>(entry.colors[j]));
    }
    AppendPreferenceText(scheme, "\n\t\t");
}

// ---- reading ----

// A missing attribute reads as empty text.
std::u16string GetTextAttribute(pugi::xml_node element, const char* name) {
    return base::fromUtf8(element.attribute(name).value());
}

// The leading integer of the attribute's text; 0 when there is none. Saturates, so a huge
// number stays huge rather than wrapping into range.
long long GetIntAttribute(pugi::xml_node element, const char* name) {
    return base::parseInteger(GetTextAttribute(element, name));
}

// The leading number of the attribute's text; 0 when there is none.
double GetDoubleAttribute(pugi::xml_node element, const char* name) {
    return base::parseDouble(GetTextAttribute(element, name));
}

// A missing attribute reads as 0 and is then clamped, so it gives the value of the range nearest
// 0, not the analysis's present setting: without NumSim the runs become 2, and 10000 becomes 5000.
// Clamping happens in long long, before the cast, so narrowing loses nothing.
std::int32_t GetClampedAttribute(pugi::xml_node element, const char* name, int low, int high) {
    return static_cast<std::int32_t>(
        std::clamp<long long>(GetIntAttribute(element, name), low, high));
}

// At most n units, never half of a surrogate pair.
std::u16string CutPreferenceText(std::u16string text, std::size_t n) {
    if (text.size() <= n) return text;
    // Looks at the last unit that would be kept. With n = 20, a high surrogate at index 19 would
    // lose its partner, so the text is cut to 19 units.
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    text.resize(n);
    return text;
}

void ReadColor(pugi::xml_node color, std::size_t position, ViewColours& entry) {
    std::u16string name = CutPreferenceText(GetTextAttribute(color, "Name"), kItemNameLength);
    // The caller counts positions up from 0 without gaps, so a position is never beyond the end of
    // the list by more than one place, and push_back lands exactly at it.
    if (position < entry.itemnames.size())
        entry.itemnames[position] = std::move(name);
    else
        entry.itemnames.push_back(std::move(name));
    // A value that is no colour leaves the colour the position had.
    long long rgb = GetIntAttribute(color, "RGB");
    // A missing RGB reads as 0 and sets black, while -1 or 16777216 is skipped; the name is
    // replaced in either case.
    if (rgb >= 0 && rgb <= kMaxColour) entry.colors[position] = static_cast<COLORREF>(rgb);
}

void ReadColorScheme(pugi::xml_node scheme, ViewColourTable& colours) {
    long long id = GetIntAttribute(scheme, "ID");
    // The number comes straight from the file, so it is checked before the lookup, which also
    // makes the cast to int lossless. The View attribute is not read: two kinds share one name
    // there, and only ID tells them apart.
    if (id < ViewColourTable::firstViewId || id > ViewColourTable::lastViewId) return;
    ViewColours* entry = colours.ForView(static_cast<int>(id));
    // Marks the entry as changed even when the scheme lists no colours. Positions the file does
    // not reach keep the defaults set before reading began.
    entry->modified = true;
    std::size_t position = 0;
    for (pugi::xml_node color : scheme.children("Color")) {
        if (position >= static_cast<std::size_t>(ViewColours::maxColors)) break;
        ReadColor(color, position++, *entry);
    }
}

void ReadNamePreferences(pugi::xml_node names, analysis& a) {
    for (const auto& term : kPreferencesFileTerms)
        a.words[static_cast<int>(term.word)] =
            CutPreferenceText(GetTextAttribute(names, term.attribute), kTermLength);
    // Must follow the loop above, since the goals' units are set from the utility term just read.
    const std::u16string& units = a.word(vocab::utility);
    for (int i = 0; i < a.numgoals(); ++i)
        if (goal* g = a.g(i)) g->setunits(units.c_str());
    // A missing NameType reads as 0, which is no valid style, so the present style stays.
    long long style = GetIntAttribute(names, "NameType");
    if (style >= IDC_NAMES_BY_NAME && style <= IDC_NAMES_BY_ID_AND_NAME)
        a.namedisplay = static_cast<std::int32_t>(style);
}

// The ends of the utility scale are taken together, and only when they can be divided by.
void ReadUtilityPreferences(pugi::xml_node utility, analysis& a) {
    // The decimals are taken even when the scale below is refused. With UMin and UMax both missing
    // the ends read as 0 and 0, which are equal, so the old scale stays.
    a.udecimals = GetClampedAttribute(utility, "UDecimals", 0, UOptsDlg::kMaxDecimals);
    double worst = GetDoubleAttribute(utility, "UMin");
    double best = GetDoubleAttribute(utility, "UMax");
    if (!UsableUtilityScale(worst, best)) return;
    a.uscalelow = worst;
    a.uscalehigh = best;
}

void ReadSimulationPreferences(pugi::xml_node simulation, analysis& a) {
    a.simruns = GetClampedAttribute(simulation, "NumSim", kMinRuns, kMaxRuns);
    a.simseed = GetClampedAttribute(simulation, "SimSeed", kMinSeed, kMaxSeed);
}

void ReadBackupPreferences(pugi::xml_node backup, analysis& a) {
    // Any number but 0 means on, -1 included; text without a leading number, such as "true", means
    // off.
    a.autobackup = GetIntAttribute(backup, "TimeBackupOn") != 0;
    a.backupmins = GetClampedAttribute(backup, "TimeBackupMin", BackupOptsDlg::kMinMinutes,
                                       BackupOptsDlg::kMaxMinutes);
    a.keepbackup = GetIntAttribute(backup, "KeepBackupOn") != 0;
}

// The whole of a regular file no larger than a preferences file can sensibly be. A folder, a
// device or a pipe is refused rather than read without end.
bool ReadSmallFile(const std::string& path, std::string& text) {
    base::filecontents file = base::readregular(path, kMaxFileSize);
    // The bytes are handed over whatever the outcome, so the caller may use the text only when the
    // result is true.
    text = std::move(file.bytes);
    return file.outcome == base::readoutcome::read;
}

} // namespace

std::span<const PreferenceColorView> PreferenceColorViews() {
    // Static, because the returned span only points at the array and must stay valid after the
    // return.
    static constexpr PreferenceColorView views[] = {
        {103, u"Defaults"},
        {105, u"RankingWindow"},
        {117, u"GoalsHierarchy"},
        {114, u"StackedBarWindow"},
        {116, u"SensitivityGraph"},
        {151, u"CompareAlternatives"},
        {152, u"CompareAlternatives"},
        {106, u"ScatterDiagram"},
        {150, u"GraphAlternative"},
        {122, u"DynamicSensTop"},
        {123, u"DynamicSensBottom"},
    };
    return views;
}

void BuildPreferencesDocument(pugi::xml_document& doc, const analysis& a,
                              const ViewColourTable& colours) {
    // A processing instruction prints its value as it stands, which keeps the single quotes; a
    // declaration node would print its attributes with double quotes.
    pugi::xml_node declaration = doc.append_child(pugi::node_pi);
    declaration.set_name("xml");
    declaration.set_value("version='1.0'");
    doc.append_child(pugi::node_comment).set_value("Corvane(R) preferences file");
    pugi::xml_node root = doc.append_child(kRoot);
    root.append_attribute("type").set_value("QZN Preferences");

    AppendPreferenceText(root, "\n\t");
    pugi::xml_node colorPrefs = root.append_child("ColorPreferences");
    // Walking this list rather than the table fixes the order in the file. Unchanged entries are
    // left out, which loses nothing on loading because the table is reset to its defaults first.
    for (const PreferenceColorView& view : PreferenceColorViews())
        if (const ViewColours* entry = colours.ForView(view.viewid); entry && entry->modified)
            WriteColorScheme(view, *entry, colorPrefs);
    AppendPreferenceText(colorPrefs, "\n\t");

    pugi::xml_node names = root.append_child("NamePreferences");
    for (const auto& term : kPreferencesFileTerms)
        SetTextAttribute(names, term.attribute, a.word(term.word));
    SetNumberAttribute(names, "NameType", a.namedisplay);
    AppendPreferenceText(root, "\n");

    pugi::xml_node utility = root.append_child("UtilityPreferences");
    SetNumberAttribute(utility, "UDecimals", a.udecimals);
    SetNumberAttribute(utility, "UMin", a.uscalelow);
    SetNumberAttribute(utility, "UMax", a.uscalehigh);
    AppendPreferenceText(root, "\n");

    pugi::xml_node simulation = root.append_child("SimulationPreferences");
    SetNumberAttribute(simulation, "NumSim", a.simruns);
    SetNumberAttribute(simulation, "SimSeed", a.simseed);
    AppendPreferenceText(root, "\n");

    pugi::xml_node backup = root.append_child("BackupPreferences");
    SetNumberAttribute(backup, "TimeBackupOn", a.autobackup ? 1 : 0);
    SetNumberAttribute(backup, "TimeBackupMin", a.backupmins);
    SetNumberAttribute(backup, "KeepBackupOn", a.keepbackup ? 1 : 0);
    AppendPreferenceText(root, "\n");
}

bool SavePreferencesFile(std::u16string_view path, const analysis& a,
                         const ViewColourTable& colours) {
    pugi::xml_document doc;
    BuildPreferencesDocument(doc, a, colours);
    base::replacefile out(path);
    if (!out.file()) return false;
    // One line for each node of the document itself; the root's own line breaks are its text.
    pugi::xml_writer_file writer(out.file());
    for (pugi::xml_node node : doc.children()) {
        // Each print call flushes its own buffer into the stream before it returns, so the line
        // break written next lands after the node.
        node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
        std::fputc('\n', out.file());
    }
    // Printing reports no write errors, so success is judged by commit alone.
    return out.commit();
}

PreferencesLoad LoadPreferencesFile(std::u16string_view path, analysis& a,
                                    ViewColourTable& colours) {
    // Parsing in place leaves the tree pointing into this buffer, so the text must outlive the
    // document and stay unchanged while it is used. Declared first, it is destroyed last.
    std::string text;
    pugi::xml_document doc;
    if (!ReadSmallFile(base::toUtf8(path), text) ||
        !doc.load_buffer_inplace(text.data(), text.size()))
        return PreferencesLoad::unreadable;
    return ApplyPreferencesDocument(doc, a, colours);
}

PreferencesLoad ApplyPreferencesDocument(const pugi::xml_document& doc, analysis& a,
                                         ViewColourTable& colours) {
    pugi::xml_node root = doc.document_element();
    // Tested before anything is changed, because the steps below alter the caller's objects
    // directly and cannot be undone. A document without an element gives an empty name and ends
    // here too.
    if (std::strcmp(root.name(), kRoot) != 0) return PreferencesLoad::notPreferences;
    // Colours the file does not name go back to their defaults.
    colours.SetDefaults();
    // Every ColorPreferences element is read, and a later scheme with the same ID overwrites an
    // earlier one from position 0. For the other sections only the first element of each name
    // counts.
    for (pugi::xml_node colorPrefs : root.children("ColorPreferences"))
        for (pugi::xml_node scheme : colorPrefs.children("ColorScheme"))
            ReadColorScheme(scheme, colours);
    // A missing section leaves its settings as they were, unlike a missing attribute in a section
    // that is present, which reads as 0 or empty text. So a file without NamePreferences keeps the
    // terms, while an empty NamePreferences element clears all eight.
    if (pugi::xml_node names = root.child("NamePreferences")) ReadNamePreferences(names, a);
    if (pugi::xml_node utility = root.child("UtilityPreferences"))
        ReadUtilityPreferences(utility, a);
    if (pugi::xml_node simulation = root.child("SimulationPreferences"))
        ReadSimulationPreferences(simulation, a);
    if (pugi::xml_node backup = root.child("BackupPreferences")) ReadBackupPreferences(backup, a);
    return PreferencesLoad::loaded;
}
