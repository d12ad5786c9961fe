/*
 * Checks that an icon keeps its 32 by 32 size under changes of geometry, and that it is identified
 * by a number, a name or nothing.
 */
#include "graphics/TGIcon.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::rectText;

TEST(TGIcon, KeepsTheStandardSize) {
    TGIcon icon(5, 5, uint16_t{32512});
    EXPECT_EQ(rectText(icon), "5 5 37 37");
    // Neither scaling nor a new corner changes the rectangle; only a new origin moves it.
    icon.Scale(200, 200);
    const TGPoint far(100, 100);
    icon.SetCorner(&far);
    EXPECT_EQ(rectText(icon), "5 5 37 37");
    const TGPoint origin(0, 0);
    icon.SetOrigin(&origin);
    EXPECT_EQ(rectText(icon), "0 0 32 32");
    EXPECT_EQ(pxgtest::bytesOf(icon).size(), 70u);
}

TEST(TGIcon, IdentifiersAndCopies) {
    TGIcon icon(0, 0, u"AppIcon");
    EXPECT_TRUE(icon.OwnsName());
    EXPECT_EQ(icon.ResourceId().name(), u"AppIcon");
    // A number replaces the name, so the icon no longer owns one.
    icon.SetResourceId(uint16_t{101});
    EXPECT_FALSE(icon.OwnsName());
    std::unique_ptr<TGIcon> copy(icon.Copy());
    EXPECT_TRUE(copy->ResourceId().isId());
    EXPECT_EQ(copy->ResourceId().id(), 101);
    EXPECT_FALSE(copy->OwnsName());

    // The cast selects the constructor that takes a name.
    const TGIcon unnamed(0, 0, static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(unnamed.ResourceId().isNone());

    pxgtest::RecordingPort port;
    icon.Draw(&port);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawGIcon 0 0 32 32"}));
}
