// Runs of the binary that play whole missions belong to the release suite: under the sanitizers each would take
// minutes. So do the longest in-process runs of a mission whose kind of run (won, lost) the sanitizer suite
// already plays through on another test; it keeps every test under 20 s.
#pragma once

#include <gtest/gtest.h>

#include "Sanitizers.h"

#if defined(VELLORIN_ASAN)
#define VELLORIN_RELEASE_SUITE_ONLY() GTEST_SKIP() << "whole-mission runs are part of the release suite"
#else
#define VELLORIN_RELEASE_SUITE_ONLY() static_cast<void>(0)
#endif
