// Runs of the binary that play whole missions belong to the release suite: under the sanitizers each would take
// minutes. So do the longest in-process runs of a mission whose kind of run (won, lost) the sanitizer suite
// already plays through on another test; it keeps every test under 20 s.
#pragma once

#include <gtest/gtest.h>

// Whether this build runs under the sanitizers: gcc says so in a macro of its own, clang only through
// __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VELLORIN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLORIN_SANITIZED 1
#endif
#endif
#ifndef VELLORIN_SANITIZED
#define VELLORIN_SANITIZED 0
#endif

#if VELLORIN_SANITIZED
#define VELLORIN_RELEASE_SUITE_ONLY() GTEST_SKIP() << "whole-mission runs are part of the release suite"
#else
#define VELLORIN_RELEASE_SUITE_ONLY() static_cast<void>(0)
#endif
