// category: a part of a numeric measure, with its own level for every alternative.
#pragma once

#include <string>

#include "model/core/namedclass.h"
#include "model/core/typedarrs.h"

class alter;
class cutalt;
class measure;

class category : public namedclass {
public:
    // Named "NEW CATEGORY", ID the measure's ID and ".1" ("1" without a measure), both made
    // unique; units "NEW CAT UNITS"; a plain level for every alternative.
    category(measure* m, analysis* a);
    // A copy of the source: same measure, texts and duplicated levels; name and ID made unique
    // only when unique is set.
    category(const category& src, bool unique);
    category(const category&) = delete;
    category& operator=(const category&) = delete;
    ~category() override;

    std::uint16_t isA() const override;
    // The named record, units, the levels (whole) and the column width.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // Names are unique among the measure's categories.
    namedarr* getnamarr() override;
    // Puts a clipboard copy on the clipboard, deletes the category through the analysis and
    // recomputes the measure's levels.
    void cut(bool keepid) override;
    // A clipboard copy (cutcat).
    QZObject* newcut(bool iscut, bool keepid) override;
    bool isCat() override { return true; }

    // An empty text is ignored; otherwise the first 255 characters are kept.
    void setunits(const char16_t* text);
    // The units in the analysis' first shared buffer (valid until its next use).
    const char16_t* getunits();
    // The current set's multiplier for this category.
    double curmult();
    // Appends a plain level for a new alternative.
    void add(alter* a);
    // Removes the alternative's level.
    void del(alter* a);
    // Appends the pasted alternative's level: a duplicate of the last level the clipboard
    // alternative holds for this category, else a plain level.
    void paste(alter* a, cutalt* c);

    measure* catmeasure; // not owned
    levarr levels;       // one per alternative, owning
    float colwidth = -1.0f;
    std::u16string units;
};

category* makecategory(measure* m, analysis* a);
category* copycategory(category* src, bool unique);
