/*
 * Checks that ImportSucessNotification::post() sends "importSucess" through the default center
 * synchronously, with no object and no user info.
 */
#include "home/ImportSucessNotification.h"

#include "platform/foundation/NSNotificationCenter.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportSucessNotification, IsDeliveredByNameWithNoObjectBeforeThePostReturns)
{
    auto observer = std::make_shared<int>(0);
    std::vector<NSNotification> heard;
    NSNotificationCenter::defaultCenter().addObserver(observer.get(), observer, QString("importSucess"), nullptr,
                                                      [&](const NSNotification &n) { heard.push_back(n); });

    ImportSucessNotification::post();

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, "importSucess");
    EXPECT_EQ(heard[0].object, nullptr);
    EXPECT_FALSE(heard[0].userInfo);
    // Removes the observer so the shared center keeps no callback into this test's locals after it
    // returns.
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
}

} // namespace
