// The saved preferences file (".qzp"): the XML that carries an analysis's terms, utility,
// simulation and backup options and its changed window colours to another analysis.
#pragma once

#include <span>
#include <string_view>

class analysis;
class ViewColourTable;

namespace pugi {
class xml_document;
}

// A window kind whose colours the file may carry, under the name it has there.
struct PreferenceColorView {
    int viewid;
    const char16_t* name;
};

// The kinds in the order the file lists them; entries of other kinds are never written.
std::span<const PreferenceColorView> PreferenceColorViews();

// Fills an empty document with the preferences of the analysis and the changed colour entries.
void BuildPreferencesDocument(pugi::xml_document& doc, const analysis& a,
                              const ViewColourTable& colours);

// Writes the preferences as a new file beside the path and renames it over the path, so a
// failure leaves an old file as it was. False when the file cannot be written.
bool SavePreferencesFile(std::u16string_view path, const analysis& a,
                         const ViewColourTable& colours);

enum class PreferencesLoad {
    loaded,
    unreadable,     // missing, unreadable or not well-formed XML
    notPreferences, // XML without the QZNPreferences root
};

// Reads a preferences file into the analysis and the colour table. Only a preferences file
// changes anything. The file is outside input: entries the table cannot hold (view ids outside
// 100-303, colours past the hundredth) and settings no option dialog could give (a reference
// style other than 112-114, best and worst utility equal or not finite) are ignored; numbers
// are brought into the option dialogs' ranges (decimals 0-10, 2-5000 simulation runs, seed
// 0-32000, 1-60 minutes between backups, colours 0-0xFFFFFF).
PreferencesLoad LoadPreferencesFile(std::u16string_view path, analysis& a,
                                    ViewColourTable& colours);
// The same for a document already parsed.
PreferencesLoad ApplyPreferencesDocument(const pugi::xml_document& doc, analysis& a,
                                         ViewColourTable& colours);
