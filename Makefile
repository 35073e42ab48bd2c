# Quillstone: the two set-up commands are `make run` and `make test`.
JOBS ?= $(shell nproc)
# The compiler cache sees paths inside the tree as relative to it, so a fresh clone in another
# folder (CI's) reuses what an earlier build of the same sources compiled.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
ASAN_DIR := build/asan
RELEASE_DIR := build/release
FUZZ_DIR := build/fuzz

.PHONY: run test deps format build-asan build-release build-fuzz

deps:
	./scripts/install-deps.sh

$(ASAN_DIR)/build.ninja: | deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQST_SANITIZE=ON

$(RELEASE_DIR)/build.ninja: | deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

build-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)

build-release: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# The libFuzzer programs of tests/fuzz, built by clang as a project of their own (the sanitizer
# build replays their seeds through plain programs too); scripts/run-fuzz.sh runs them.
build-fuzz: deps
	CC=clang CXX=clang++ cmake -S tests/fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# The tests keep the caches they make (the installed-font list) in the build tree, not the user's.
test: build-asan build-fuzz
	cd $(ASAN_DIR) && XDG_CACHE_HOME=$(CURDIR)/$(ASAN_DIR)/test-cache \
		ctest --output-on-failure -j $(JOBS) --timeout 900
	cd $(FUZZ_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

run: build-release
	./scripts/run-main.sh $(RELEASE_DIR) "$(FILE)"

format:
	./scripts/format.sh
