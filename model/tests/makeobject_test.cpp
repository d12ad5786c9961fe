/*
 * Checks how a stored class id leads to an object: the table of known ids, the narrower set the
 * factory may build, and the functions registered for building. makeobject answers an id it cannot
 * build with null and one error on the analysis it was given, so a test that counts errors needs a
 * fresh analysis for each id. The registered functions outlive a single test, which is why a
 * replacement is made through scopedfactory and undone at the end of its scope.
 */
#include "model/core/makeobject.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/classids.h"
#include "model/core/number.h"
#include "model/core/strobj.h"
#include "model/tests/modeltest.h"

TEST(ClassIds, TableIsCompleteForTheStoredKinds) {
    struct row {
        std::uint16_t id;
        bool factory;
    };
    const row rows[] = {
        {0, false},   {257, false}, {258, true},  {259, true},  {260, true},  {265, true},
        {270, false}, {272, true},  {288, false}, {289, false}, {290, true},  {300, true},
        {304, false}, {310, false}, {319, true},  {322, true},  {372, false}, {375, true},
        {384, false}, {385, false}, {394, false}, {411, true},  {425, false}, {435, true},
    };
    for (const row& r : rows) {
        ASSERT_NE(findclassid(r.id), nullptr) << r.id;
        EXPECT_EQ(factorybuilds(r.id), r.factory) << r.id;
    }
    // Ids that mark values or the application's device classes are known but never built.
    for (std::uint16_t id : {268, 269, 401, 323, 324, 327, 328, 376}) {
        ASSERT_NE(findclassid(id), nullptr) << id;
        EXPECT_FALSE(factorybuilds(id)) << id;
    }
    // These lie beside or between known ids, such as 256 below 257, 271 between 270 and 272, and
    // 436 after 435. The lookup must match exactly and not settle for a neighbour.
    for (std::uint16_t id : {1, 256, 262, 271, 298, 436, 65535})
        EXPECT_EQ(findclassid(id), nullptr);
}

TEST(MakeObject, BuildsTheRegisteredClasses) {
    testanalysis a;
    std::unique_ptr<QZObject> named(makeobject(cid::namedclass, &a));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->isA(), cid::namedclass);
    EXPECT_EQ(static_cast<namedclass*>(named.get())->owner, &a);

    std::unique_ptr<QZObject> s(makeobject(cid::strobj, &a));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(static_cast<strobj*>(s.get())->str, u"");

    std::unique_ptr<QZObject> n(makeobject(cid::number, &a));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(static_cast<number*>(n.get())->value, 0.0);
    EXPECT_TRUE(a.errors.empty());
}

TEST(MakeObject, UnknownIdsAnswerNullAndReport) {
    // Ids the factory never builds (group-input settings are re-created by the analysis),
    // ids no class answers, and arrays, which are read by their owners.
    for (std::uint16_t id : {cid::mavfleetwood, cid::Obj, cid::qzarray, cid::typenum, cid::analysis,
                             std::uint16_t(999)}) {
        testanalysis a;
        EXPECT_EQ(makeobject(id, &a), nullptr) << id;
        ASSERT_EQ(a.errors.size(), 1u) << id;
        EXPECT_EQ(a.errors[0], u"couldn't match class when reading");
    }
}

TEST(MakeObject, RegistryAcceptsOnlyFactoryIds) {
    auto make = [](analysis*) -> QZObject* { return new QZObject(); };
    // A refused registration must leave no trace, so the lookup for the refused id still finds
    // nothing.
    EXPECT_FALSE(registerfactory(cid::mavfleetwood, make));
    EXPECT_FALSE(registerfactory(cid::qzint, make));
    EXPECT_EQ(findfactory(cid::qzint), nullptr);
    // Kept for comparison after the inner scope: whatever was registered before, a function or
    // none, has to be back once the scoped one is gone.
    objectfactory before = findfactory(cid::oldahplabsuf);
    {
        // 300 is read as an AHP label SUF, though no class answers it.
        scopedfactory f(cid::oldahplabsuf, make);
        testanalysis a;
        std::unique_ptr<QZObject> o(buildobject(cid::oldahplabsuf, &a));
        EXPECT_NE(o, nullptr);
    }
    EXPECT_EQ(findfactory(cid::oldahplabsuf), before);
}
