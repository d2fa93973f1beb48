# Thin wrappers: every target installs what is missing, configures and builds first.
BUILD ?= build
BENCH_BUILD ?= build-release
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
ARGS ?=
CMAKE_FLAGS ?=
# Ninja and ccache when the machine has them: rebuilds of a fresh clone then take seconds.
GENERATOR := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps configure build run test bench asan-test fuzz clean format package

all: build

deps:
	@scripts/deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(GENERATOR) $(LAUNCHER) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/vornel $(ARGS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_BUILD) $(GENERATOR) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Release -DVORNEL_BUILD_TESTS=OFF -DVORNEL_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@scripts/run-bench $(BENCH_BUILD)

# The core and format libraries with their tests under AddressSanitizer and UBSan.
asan-test: deps
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug -DVORNEL_SANITIZE=ON -DVORNEL_CORE_ONLY=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Every libFuzzer target (tag parsers, lists, skins, forwarded messages), FUZZ_SECONDS each (default 15).
fuzz: deps
	@scripts/fuzz

# The Debian package vornel_<version>_<arch>.deb from a release build in $(BENCH_BUILD), checked by lintian.
package: deps
	@scripts/package $(BENCH_BUILD)

format:
	find src tests tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(ASAN_BUILD) build-fuzz
