#include "Fixture.h"

using namespace platform;
using namespace platform::data;
using namespace fixture;

namespace {

class RelationManagerTest : public DataTest {};

TEST_P(RelationManagerTest, OpenAndCloseAreCountedAcrossWindows) {
    auto& t = *tables;
    // The caller's window opens PAR, then a window it calls opens PAR too and closes it again.
    ASSERT_EQ(t.parRelate.open(), Level::Benign);
    ASSERT_EQ(t.parRelate.open(), Level::Benign);
    EXPECT_EQ(t.parRelate.openCount(), 2);
    ASSERT_EQ(t.parRelate.close(), Level::Benign);
    EXPECT_TRUE(t.parRelate.isOpen()) << "the caller still holds it";
    ASSERT_EQ(t.parRelate.close(), Level::Benign);
    EXPECT_FALSE(t.parRelate.isOpen());
    ASSERT_EQ(t.parRelate.close(), Level::Benign);
    EXPECT_EQ(t.parRelate.openCount(), 0) << "a close without an open does nothing";
}

TEST_P(RelationManagerTest, OpeningWithRelatedOpensEveryReachableTable) {
    auto& t = *tables;
    ASSERT_EQ(t.parRelate.open(), Level::Benign); // held by a caller

    // REF reaches CHI directly and PAR through CHI.
    t.refRelate.setOpenRelated();
    ASSERT_EQ(t.refRelate.open(), Level::Benign);
    EXPECT_EQ(t.refRelate.openCount(), 1);
    EXPECT_EQ(t.chiRelate.openCount(), 1);
    EXPECT_EQ(t.parRelate.openCount(), 2);

    // Close undoes exactly what that open did, even if the flag changed in between.
    t.refRelate.setOpenRelated(false);
    ASSERT_EQ(t.refRelate.close(), Level::Benign);
    EXPECT_EQ(t.refRelate.openCount(), 0);
    EXPECT_EQ(t.chiRelate.openCount(), 0);
    EXPECT_EQ(t.parRelate.openCount(), 1);

    EXPECT_EQ(t.chiRelate.relationWith(t.parRelate), &ParChi);
    EXPECT_EQ(t.parRelate.relationWith(t.refRelate), nullptr);
    EXPECT_EQ(t.chiRelate.relations().size(), 2u);
}

ZEMO_ENGINES(RelationManagerTest);

} // namespace
