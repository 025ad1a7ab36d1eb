#pragma once

#include <gtest/gtest.h>

namespace mvtest
{

// SDL unloads the OpenGL driver with its last OpenGL window. The driver keeps a few blocks for the
// life of its load, and a driver unloaded before the leak check leaves them with callers in no module,
// which the suppressions that name the driver cannot match (whether the unwinder reaches a frame of
// a library still loaded depends on the driver's build). Before the first case this environment makes
// an OpenGL context as the tests' windows do, and keeps the GL driver libraries then loaded mapped for
// the life of the process: every later window takes up the same load, and the leak check names it.
class CGlDriverKeepAlive : public ::testing::Environment
{
public:
    void SetUp() override;
};

// How many GL driver libraries are mapped now.
int MappedGlDriverCount();

} // namespace mvtest
