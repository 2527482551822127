// A test fixture that runs each test on a fresh headless screen.
#pragma once

#include "platform.h"
#include "platform/host/headless/headless.h"

#include <gtest/gtest.h>

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::headless::Start(); }
    void TearDown() override { platform::Shutdown(); }
};
