// namedclass: a model object the user names: name, ID text, comments, label font, position on
// free-layout views, index in its analysis array and unique number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/QZObject.h"

class namedarr;

class namedclass : public QZObject {
public:
    static constexpr std::size_t maxname = 255; // name and ID, when set by the user
    static constexpr std::size_t maxfontface = 31;

    explicit namedclass(analysis* a);
    // Copies identity and texts; copynamed copies an object's identity into another.
    namedclass(const namedclass&) = default;
    // Member-wise; the array the names are unique in learns of the new texts.
    namedclass& operator=(const namedclass& other);

    std::uint16_t isA() const override;
    // The named-object record: index, name, ID, comments, last update, font face, height,
    // italic, weight, x and y position. read takes the fields the file type stores.
    void write(analysis* a) override;
    void read(analysis* a) override;

    // The displayed name, a blank and the vocabulary word of the class ("Cost Measure"), in
    // the analysis' second shared buffer.
    virtual const char16_t* longname();
    // Null and empty texts are ignored; otherwise the first 255 characters are kept. Names and
    // IDs change only through the writers below, read and assignment, so that the array they
    // are unique in can keep its index of them and textsgeneration moves on.
    virtual void setname(const char16_t* text);
    virtual void setid(const char16_t* text);
    // A null text is ignored; otherwise the whole text is kept.
    virtual void setcomments(const char16_t* text);
    // uname of the name, then of the ID.
    virtual void uniquename();
    // Makes the name (true) or the ID (false) unique within getnamarr(): a trailing number is
    // raised by one (Cost2 becomes Cost3, Item007 becomes Item8), otherwise a 1 is appended.
    virtual void uname(bool isname);
    // The texts that count new objects given the text, each made unique by uname within the
    // array and added to it before the next, would get in turn: found in one pass over the
    // array. Empty when the walk cannot be counted (texts near the length limit): the objects
    // must then be made unique one by one.
    static std::vector<std::u16string> uniquetexts(namedarr& arr, const std::u16string& text,
                                                   bool isname, int count);
    // The array within which names and IDs are unique; null here.
    virtual namedarr* getnamarr() { return nullptr; }
    // The vocabulary word for the object's class.
    virtual const char16_t* nameext();
    // The assessment status in the current preference set.
    virtual int getstatus() { return 2; }
    // Puts the object on the clipboard and removes it from the model.
    virtual void cut(bool keepid) {}
    // A new clipboard copy of the object; null here.
    virtual QZObject* newcut(bool iscut, bool keepid) { return nullptr; }
    // Removes the object from its analysis; true when done.
    virtual bool destroy() { return true; }
    // Kind tests that include the clipboard-copy subclasses.
    virtual bool isGoal() { return false; }
    virtual bool isMeas() { return false; }
    virtual bool isCat() { return false; }
    virtual bool isAlt() { return false; }

    // The name, the ID, or the ID and the name, by the analysis' name display setting, in the
    // analysis' first shared buffer (valid until the next call that uses it).
    const char16_t* name();
    // What name shows for a name and an ID under the display setting (IDC_NAMES_BY_...).
    static std::u16string displayname(int display, std::u16string_view name,
                                      std::u16string_view id);
    // The name, then the ID, copied into the analysis' first shared buffer.
    const char16_t* getname();
    const char16_t* id();
    const char16_t* getlastupd() const { return lastupd.c_str(); }
    void setlastupd(const char16_t* text);
    // Sets the name from user input: a text longer than 255 characters is also kept whole as
    // the comments; the name and ID are then made unique.
    void savename(const char16_t* text);
    // Takes the other object's analysis, index, unique number, name (made unique), comments
    // and position, and with keepid its ID (made unique).
    void copynamed(const namedclass& other, bool keepid);
    // Puts a clipboard copy on the analysis' clipboard (needs the analysis' clipboard).
    void setcut(bool iscut, bool keepid);
    // The name and ID as stored, whatever the display setting.
    const std::u16string& namestr() const { return namestr_; }
    const std::u16string& idstr() const { return idstr_; }
    // Stores the text as it stands (empty, or longer than setname keeps, included) and report
    // it as textschanged does: for files, copies and tests that must write a text unchanged.
    void setnamestr(std::u16string_view text);
    void setidstr(std::u16string_view text);
    // Tells the array of getnamarr that the name or the ID has been written, and moves
    // textsgeneration on.
    void textschanged();
    // A number that moves on with every write of any named object's name or ID and with every
    // construction, copy and destruction of a named object, in any thread: while it stays the
    // same, every object's texts are what they were, and an object deleted and another made at
    // its address cannot pass for it. Windows compare it to know that no text needs reading.
    static std::uint64_t textsgeneration();

    std::int32_t index = 0;
    std::int32_t xpos = 10;
    std::int32_t ypos = 10;
    std::int32_t unique = 0;
    std::u16string comments;
    analysis* owner;
    std::int32_t fontheight = 0; // 0: the view's default height
    std::u16string fontface;     // at most 31 characters; empty: the view's default font
    std::int32_t fontweight = 400;
    bool fontitalic = false;
    std::u16string lastupd;

protected:
    // Copies the text, cut to fit, into the analysis' shared buffer 0 (names, IDs), 1 (long
    // names) or 2 (units) and returns the buffer.
    const char16_t* intobuffer(std::u16string_view text, int which);

private:
    // Moves textsgeneration on as the object comes and goes: made, copied or destroyed.
    struct textswitness {
        textswitness();
        textswitness(const textswitness&);
        textswitness& operator=(const textswitness&) { return *this; }
        ~textswitness();
    };

    std::u16string namestr_;
    std::u16string idstr_;
    // Takes no room in the object.
    [[no_unique_address]] textswitness witness_;

    // uname in one pass over the array when the walk only counts a trailing number up;
    // false when the step-by-step walk must run.
    bool unamebycount(bool isname);
    // The name (true) or the ID as setname or setid set them, but from the whole text.
    void settext(std::u16string_view text, bool isname);
};
