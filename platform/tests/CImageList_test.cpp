// Image lists: pictures kept at the list's size with their mask colour see-through, and the one
// drag image, whose place on the screen the backend is told as it enters, moves and leaves.
#include "platform/core/CImageList.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

// Windows that keep what the backend was told about the drag image.
class DragWindows : public platform::HeadlessWindows {
public:
    struct Told {
        bool shown;
        CPoint topLeft;
        int width;
    };
    std::vector<Told> told;
    void DragImageChanged(const platform::Image* image, CPoint topLeft) override {
        // A null image is recorded as not shown, with width 0. Only the width is copied, so a
        // record stays readable after the picture has gone.
        told.push_back({image != nullptr, topLeft, image ? image->width : 0});
    }
};

class ImageLists : public platform::testing::Headless {
protected:
    ImageLists() {
        list.Create(4, 3, ILC_COLOR32 | ILC_MASK, 1, 0);
        // The 5 by 2 picture fits the 4 by 3 list in neither direction, so adding it has to cut
        // off a column and pad a row.
        platform::Image picture(5, 2, RGB(255, 255, 255));
        picture.Set(1, 1, RGB(10, 20, 30));
        list.Add(picture, RGB(255, 255, 255));
    }
    // The drag belongs to no single list, so one left over by a failed assertion would reach the
    // next test. This body runs before the members are destroyed, while dragWindows can still be
    // told.
    ~ImageLists() override { CImageList::EndDrag(); }

    CImageList list;
    DragWindows dragWindows;
    // Declared after dragWindows and therefore destroyed before it, so the scope never holds a
    // pointer to a dead object.
    platform::ServiceScope scope2{{.windows = &dragWindows}};
};

} // namespace

TEST_F(ImageLists, PicturesTakeTheListsSizeAndTheMaskShowsThrough) {
    CImageList none;
    EXPECT_EQ(none.Add(platform::Image(2, 2), 0), -1) << "not created";
    ASSERT_EQ(list.GetImageCount(), 1);
    const platform::Image& image = *list.GetImage(0);
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.At(1, 1), RGB(10, 20, 30));
    // Pixels are stored row by row, four to a row: (3, 1) is index 7, white in the picture, and
    // (1, 2) is index 9, in the row the two-row picture lacks.
    for (CPoint p : {CPoint(0, 0), CPoint(3, 1), CPoint(1, 2)}) // masked, and padded
        EXPECT_EQ(image.pixels[static_cast<std::size_t>(p.y * 4 + p.x)], CImageList::kTransparent)
            << p.x << "," << p.y;
    EXPECT_EQ(list.GetImage(1), nullptr);
}

TEST_F(ImageLists, TheDragImageFollowsItsHotSpotAndGoesAtTheEnd) {
    EXPECT_FALSE(list.BeginDrag(1, CPoint()));
    EXPECT_FALSE(CImageList::DragMove(CPoint(5, 5))) << "no drag yet";
    ASSERT_TRUE(list.BeginDrag(0, CPoint(2, 1)));
    EXPECT_FALSE(list.BeginDrag(0, CPoint())) << "one drag at a time";
    EXPECT_TRUE(dragWindows.told.empty()) << "shown only once entered";
    ASSERT_TRUE(CImageList::DragEnter(nullptr, CPoint(100, 50)));
    ASSERT_TRUE(CImageList::DragMove(CPoint(130, 70)));
    // Over a locked window the points are the window's own.
    CWnd window;
    ASSERT_TRUE(window.Create(u"", WS_VISIBLE, CRect(300, 200, 400, 300), nullptr, 0));
    ASSERT_TRUE(CImageList::DragLeave(nullptr));
    ASSERT_TRUE(CImageList::DragEnter(&window, CPoint(10, 10)));
    EXPECT_TRUE(CImageList::Drag().shown);
    CImageList::EndDrag();
    EXPECT_FALSE(CImageList::Drag().dragging);
    window.DestroyWindow();
    using Told = DragWindows::Told;
    // The corner is the pointer less the hot spot (2, 1): (100, 50) gives (98, 49). In the window
    // at (300, 200), the point (10, 10) gives (308, 209).
    const std::vector<std::tuple<bool, CPoint, int>> expected = {
        {true, {98, 49}, 4}, {true, {128, 69}, 4}, {false, {128, 69}, 0},
        {true, {308, 209}, 4}, {false, {}, 0}};
    ASSERT_EQ(dragWindows.told.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Told& t = dragWindows.told[i];
        EXPECT_EQ(t.shown, std::get<0>(expected[i])) << i;
        // The corner means nothing once the image is hidden, so it is compared just for the shown
        // entries.
        if (t.shown) {
            EXPECT_EQ(t.topLeft, std::get<1>(expected[i])) << i;
        }
        EXPECT_EQ(t.width, std::get<2>(expected[i])) << i;
    }
}
