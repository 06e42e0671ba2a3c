// Every output type against Access files through the real Access driver.
#include <gtest/gtest.h>

#include "export_test_support.h"

namespace tablorn::test {
namespace {
}  // namespace
}  // namespace tablorn::test
