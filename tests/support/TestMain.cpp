#include "platform/foundation/ProcessReset_p.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Puts process-wide state back before and after every test, so that no test sees what another left.
class ProcessStateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { ProcessReset::resetAll(); }
    void OnTestEnd(const ::testing::TestInfo &) override { ProcessReset::resetAll(); }
};

} // namespace

int main(int argc, char **argv)
{
    setlocale(LC_ALL, "");
    setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return RUN_ALL_TESTS();
}
