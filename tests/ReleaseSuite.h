// Runs of the binary that play whole missions one after another belong to the release suite: under the
// sanitizers each would take many minutes. The sanitizer suite keeps the short in-process mission tests.
#pragma once

#include <gtest/gtest.h>

#include "Sanitizers.h"

#if defined(VELLORIN_ASAN)
#define VELLORIN_RELEASE_SUITE_ONLY() GTEST_SKIP() << "whole-mission runs are part of the release suite"
#else
#define VELLORIN_RELEASE_SUITE_ONLY() static_cast<void>(0)
#endif
