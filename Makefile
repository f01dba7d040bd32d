# Two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan

.PHONY: setup build build-asan play test test-release test-asan bench fuzz clean

setup:
	@scripts/setup

$(RELEASE)/build.ninja:
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release

$(ASAN)/build.ninja:
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLORIN_SANITIZE=ON -DVELLORIN_WERROR=ON

build: setup $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

build-asan: setup $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

play: build
	$(RELEASE)/app/vellorin

test-release: build
	ctest --test-dir $(RELEASE) -j $(JOBS) --output-on-failure

test-asan: build-asan
	ctest --test-dir $(ASAN) -j $(JOBS) --output-on-failure

test: test-release test-asan

bench: build
	$(RELEASE)/bench/vellorin_bench

# libFuzzer targets built with clang in build/fuzz, each run FUZZ_SECONDS on its corpus.
FUZZ_SECONDS ?= 5
fuzz: setup
	scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
