#include "tests/support/GlDriverKeepAlive.h"

#include <gtest/gtest.h>

// The main of the test programs whose cases make OpenGL contexts.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new mvtest::CGlDriverKeepAlive);
    return RUN_ALL_TESTS();
}
