// View preferences: colours by item name, copies and the stored record.
#include "model/core/ViewPreference.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/typedarrs.h"
#include "model/tests/modeltest.h"

namespace {

// Builds a preference in which colour i is (i + 1) times 0x010203, so a lookup that lands on the
// wrong index shows up as a wrong value. "Text" stands at indexes 1 and 3, which hold 2 and 4
// times the base.
std::unique_ptr<ViewPreference> sample() {
    auto p = std::make_unique<ViewPreference>();
    p->prefno = 7;
    p->viewid = 204;
    p->modified = true;
    for (const char16_t* name : {u"Background", u"Text", u"Bars", u"Text"})
        p->itemnames.add(name);
    for (int i = 0; i < ViewPreference::maxcolors; ++i)
        p->colors[i] = 0x010203u * static_cast<std::uint32_t>(i + 1);
    return p;
}

} // namespace

TEST(ViewPreference, Defaults) {
    std::unique_ptr<ViewPreference> p(makeviewpreference());
    EXPECT_EQ(p->isA(), cid::ViewPreference);
    EXPECT_EQ(p->prefno, 0);
    EXPECT_EQ(p->viewid, -1);
    EXPECT_FALSE(p->modified);
    EXPECT_EQ(p->itemnames.GetItemsInContainer(), 0);
    for (std::uint32_t c : p->colors)
        EXPECT_EQ(c, 0u);
    // The cast gives null both for a failed creation and for an object of another class, so one
    // check covers the two.
    testanalysis a;
    std::unique_ptr<QZObject> made(makeobject(cid::ViewPreference, &a));
    EXPECT_NE(dynamic_cast<ViewPreference*>(made.get()), nullptr);
}

TEST(ViewPreference, ColourByItemName) {
    auto p = sample();
    EXPECT_EQ(p->getColor(u"Background"), 0x010203u);
    EXPECT_EQ(p->getColor(u"Bars"), 3 * 0x010203u);
    EXPECT_EQ(p->getColor(u"Text"), 2 * 0x010203u); // the first of two equal names
    // Matching is case-sensitive. An unknown or null name yields 0, which a caller cannot tell
    // from a stored colour of 0.
    EXPECT_EQ(p->getColor(u"text"), 0u);
    EXPECT_EQ(p->getColor(u"Lines"), 0u);
    EXPECT_EQ(p->getColor(nullptr), 0u);
    // Items past the hundredth have no colour.
    for (int i = 4; i < 101; ++i)
        p->itemnames.add(i == 100 ? u"Last" : u"Filler");
    // The sample's four names take indexes 0 to 3 and the loop fills 4 to 100, so "Last" sits one
    // past the final colour slot, 99.
    EXPECT_EQ(p->getColor(u"Last"), 0u);
}

TEST(ViewPreference, DupCopiesAllButTheNumber) {
    auto p = sample();
    std::unique_ptr<ViewPreference> d(p->dup());
    // Changing the original after the copy proves the names are not shared; otherwise the copy
    // would read "Changed" below.
    p->itemnames.set(u"Changed", 0);
    EXPECT_EQ(d->prefno, 0);
    EXPECT_EQ(d->viewid, 204);
    EXPECT_TRUE(d->modified);
    EXPECT_EQ(d->itemnames.GetItemsInContainer(), 4);
    EXPECT_EQ(std::u16string(d->itemnames.str(0)), u"Background");
    for (int i = 0; i < ViewPreference::maxcolors; ++i)
        EXPECT_EQ(d->colors[i], p->colors[i]);

    viewpreferencearr list;
    list.SetOwnsElements(true);
    list.Add(sample().release());
    std::unique_ptr<viewpreferencearr> copy(list.dup());
    // Each list must delete its own element, which works because dup made a separate one.
    copy->SetOwnsElements(true);
    ASSERT_EQ(copy->GetItemsInContainer(), 1);
    EXPECT_NE(copy->vp(0), list.vp(0));
    EXPECT_EQ(copy->vp(0)->viewid, 204);
    EXPECT_EQ(copy->vp(1), nullptr);
}

TEST(ViewPreference, Record) {
    testanalysis a;
    ViewPreference p;
    p.prefno = 3;
    p.modified = true;
    p.viewid = 120;
    p.colors[0] = 0xAABBCC;
    p.colors[99] = 5;
    p.itemnames.add(u"Bg");
    bytes b = a.written([&](iostr&) { p.write(&a); });
    rec expected;
    // The record holds the number, the flag widened to 32 bits, the view id, all 100 colours
    // including unused ones, and last the names.
    expected.i32(3).i32(1).i32(120).i32(0xAABBCC);
    for (int i = 1; i < 99; ++i)
        expected.i32(0);
    expected.i32(5).u16(cid::strvect).i32(1).u16(cid::strobj).i32(2).str(u"Bg");
    EXPECT_EQ(b, bytes(expected));

    ViewPreference back;
    // A leftover name shows that read replaces the list: the count ends at 1, not 2.
    back.itemnames.add(u"old");
    a.feed(b);
    back.read(&a);
    EXPECT_TRUE(a.atend());
    EXPECT_EQ(back.prefno, 3);
    EXPECT_TRUE(back.modified);
    EXPECT_EQ(back.viewid, 120);
    EXPECT_EQ(back.getColor(u"Bg"), 0xAABBCCu);
    EXPECT_EQ(back.colors[99], 5u);
    EXPECT_EQ(back.itemnames.GetItemsInContainer(), 1);

    // Any non-zero stored flag means modified.
    bytes two = b;
    // Offset 4 is the flag's first byte, right after the four bytes of prefno.
    two[4] = 2;
    ViewPreference flagged;
    a.feed(two);
    flagged.read(&a);
    EXPECT_TRUE(flagged.modified);
}
