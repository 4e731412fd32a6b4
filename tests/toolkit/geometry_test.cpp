// Proves the rectangle rules hit testing, clipping and drawing rely on, colour equality with
// alpha, and the reference count's life cycle.
#include <gtest/gtest.h>

#include "toolkit/views/geometry.h"
#include "toolkit/views/reference_counter.h"

using namespace toolkit;

// Both edges count as inside: (30, 40) is in, while x 31 or y 41 is out.
TEST(Rect, PointInsideCountsRightAndBottomEdges) {
    const CRect r(10, 20, 30, 40);
    struct Case {
        CPoint p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},  {{30, 40}, true},  {{30, 20}, true}, {{10, 40}, true},
        {{31, 30}, false}, {{20, 41}, false}, {{9, 30}, false}, {{20, 19}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.pointInside(c.p), c.inside) << c.p.h << "," << c.p.v;
}

// Touching along an edge or at a single corner counts as overlap. A one-pixel gap, as at x 11,
// does not.
TEST(Rect, RectanglesSharingOnlyAnEdgeOverlap) {
    const CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.rectOverlap(CRect(10, 0, 20, 10)));  // right edge
    EXPECT_TRUE(r.rectOverlap(CRect(0, 10, 10, 20)));  // bottom edge
    EXPECT_TRUE(r.rectOverlap(CRect(10, 10, 20, 20))); // one corner
    EXPECT_FALSE(r.rectOverlap(CRect(11, 0, 20, 10)));
    // This rectangle ends at y -1, above the top edge at y 0.
    EXPECT_FALSE(r.rectOverlap(CRect(0, -10, 10, -1)));
}

// bound intersects the rectangle with another in place. With no overlap the width or height
// becomes zero, never negative.
TEST(Rect, BoundToDisjointRectangleNeverGoesNegative) {
    CRect right(0, 0, 10, 10);
    right.bound(CRect(20, 0, 30, 10));
    EXPECT_EQ(right.width(), 0);
    EXPECT_EQ(right.height(), 10);

    CRect below(0, 0, 10, 10);
    below.bound(CRect(0, 50, 10, 60));
    EXPECT_EQ(below.height(), 0);

    CRect overlapping(0, 0, 10, 10);
    // The intersection of (0, 0, 10, 10) with (5, -5, 20, 7) is (5, 0, 10, 7).
    overlapping.bound(CRect(5, -5, 20, 7));
    EXPECT_EQ(overlapping, CRect(5, 0, 10, 7));
}

TEST(Rect, OffsetMovesAllFourEdges) {
    CRect r(1, 2, 3, 4);
    r.offset(10, -2);
    EXPECT_EQ(r, CRect(11, 0, 13, 2));
    EXPECT_EQ(r.width(), 2);
    EXPECT_EQ(r.height(), 2);
}

TEST(Color, AlphaTakesPartInEqualityButNotInThePlatformColour) {
    const CColor opaque{10, 20, 30, 255}, translucent{10, 20, 30, 254};
    EXPECT_NE(opaque, translucent);
    EXPECT_EQ(opaque.platformColour(), translucent.platformColour());
    // platformColour packs the colour as r | g << 8 | b << 16 and drops alpha. So 10, 20, 30 gives
    // 10 + 5120 + 1966080.
    EXPECT_EQ(opaque.platformColour(), 10u | 20u << 8 | 30u << 16);
    // Transparent and white share a platform colour and differ only in alpha.
    EXPECT_EQ(colorTransparent.platformColour(), colorWhite.platformColour());
    EXPECT_NE(colorTransparent, colorWhite);
}

namespace {

// A minimal counted object that adds one to the caller's int when it is destroyed.
class Counted : public CReferenceCounter {
  public:
    explicit Counted(int& destroyed) : destroyed(destroyed) {}
    ~Counted() override { ++destroyed; }

  private:
    int& destroyed;
};

} // namespace

// A new object starts with a count of 1, so one release destroys it.
TEST(ReferenceCounter, LastReleaseDestroys) {
    int destroyed = 0;
    (new Counted(destroyed))->release();
    EXPECT_EQ(destroyed, 1);

    auto* shared = new Counted(destroyed);
    // The retain raises the count to 2, so the next release only brings it back to 1. The last
    // release destroys the object.
    shared->retain();
    shared->release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(shared->getNbReference(), 1);
    shared->release();
    EXPECT_EQ(destroyed, 2);
}
