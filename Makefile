# Two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 5
RELEASE := build/release
ASAN := build/asan

.PHONY: setup configure build build-asan play test test-release test-shuffled shuffled test-asan bench fuzz clean

setup:
	@scripts/setup

$(RELEASE)/build.ninja:
	@scripts/timed "release configure" cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release

# clang, so the same build holds the libFuzzer programs (fuzz/) beside the sanitizer tests.
$(ASAN)/build.ninja:
	@CC=clang CXX=clang++ scripts/timed "sanitizer configure" cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DVELLORIN_SANITIZE=ON -DVELLORIN_WERROR=ON -DVELLORIN_FUZZ=ON

configure: setup $(RELEASE)/build.ninja $(ASAN)/build.ninja

build: setup $(RELEASE)/build.ninja
	@scripts/timed "release build" cmake --build $(RELEASE) -j $(JOBS)

build-asan: setup $(ASAN)/build.ninja
	@scripts/timed "sanitizer build" cmake --build $(ASAN) -j $(JOBS)

play: build
	$(RELEASE)/app/vellorin

# Every test in a process of its own.
test-release: build
	@scripts/timed "release tests" ctest --test-dir $(RELEASE) -j $(JOBS) --output-on-failure

# All of them once more in one process in a shuffled order, so no test leans on another's leftovers or on
# running first.
test-shuffled: build
	@$(MAKE) --no-print-directory shuffled

shuffled:
	@scripts/timed "shuffled, one process" $(RELEASE)/tests/vellorin_tests --gtest_shuffle --gtest_brief=1

# The sanitizer tests as JOBS processes that share the tests out (scripts/sharded-tests); one test alone:
# `ctest --test-dir build/asan -R NAME --output-on-failure`. After them, each fuzz target runs FUZZ_SECONDS on its
# corpus.
test-asan: build-asan
	@scripts/timed "sanitizer tests" scripts/sharded-tests $(ASAN)/tests/vellorin_tests $(JOBS)
	@scripts/timed "fuzz" scripts/fuzz $(FUZZ_SECONDS)

# The one-process run keeps one core busy for minutes, so it runs beside the sanitizer build and tests.
test: test-release
	@$(MAKE) --no-print-directory -j2 shuffled test-asan

bench: build
	$(RELEASE)/bench/vellorin_bench

# Each libFuzzer target of the sanitizer build on its corpus for FUZZ_SECONDS; a long run:
# `make fuzz FUZZ_SECONDS=600`.
fuzz: build-asan
	scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
