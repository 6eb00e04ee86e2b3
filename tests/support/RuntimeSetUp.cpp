// The runtime start-up for test programs that run views: linked into them beside TestMain.cpp.

#include "platform/ui/UIApplication.h"

#include <gtest/gtest.h>

namespace {

class RuntimeEnvironment : public ::testing::Environment {
    void SetUp() override { UIApplication::startRuntime(); }
};

const auto *const g_runtime = ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

} // namespace
