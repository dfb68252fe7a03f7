/*
 * Checks that QVGC's static functions become Java calls with the expected class, method, signature
 * and arguments, read back from the harness's recording bridge, and how integer answers turn into
 * booleans.
 */
#include "core/QVGC.h"

#include <gtest/gtest.h>

#include "core/BuildConfig.h"
#include "eng/RecordingJavaBridge.h"
#include "eng/testing/Harness.h"

namespace {

class QVGCTest : public ::testing::Test {
  protected:
    eng::test::Harness h;
};

TEST_F(QVGCTest, CallsGoToTheActivityClassWithTheirSignatures) {
    QVGC::startPurchase("pack.100");
    QVGC::openLobi();
    QVGC::openTwitter("text", "https://link");
    QVGC::openFaceBook("text", "https://link");
    QVGC::openAppReview();
    const auto& calls = h.java().calls();
    // Five calls leave four records: only one of the two sharing calls reaches Java, and the last
    // record is the store page from openAppReview.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].className, std::string(BuildConfig::kActivityClass));
    EXPECT_EQ(calls[0].method, "startPurchase");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"pack.100"});
    EXPECT_EQ(calls[1].signature, "()V");
    EXPECT_EQ(calls[2].args, std::vector<std::string>{"text"}); // the link is not passed
    EXPECT_EQ(calls[3].method, "openURL");
    EXPECT_EQ(calls[3].args, std::vector<std::string>{std::string(BuildConfig::kStoreUrl)});
}

TEST_F(QVGCTest, OpenLineIsTrueOnlyWhenJavaAnswersOne) {
    EXPECT_FALSE(QVGC::openLine("hi")); // unknown answers 0
    // A 2 shows that not just any nonzero answer counts as success.
    h.java().setIntAnswer("openLine", 2);
    EXPECT_FALSE(QVGC::openLine("hi"));
    h.java().setIntAnswer("openLine", 1);
    EXPECT_TRUE(QVGC::openLine("hi"));
    EXPECT_EQ(h.java().last("openLine")->signature, "(Ljava/lang/String;)I");
    // From here an unanswered integer method counts as not found instead of answering 0, and that
    // must give false too.
    h.java().setUnknownIntIsNotFound(true);
    EXPECT_FALSE(QVGC::setClipBoard("x"));
}

} // namespace
