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

.PHONY: all deps configure build run test bench asan-test tsan-test fuzz clean format format-check tidy check-layers package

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

# The whole program (player, modules, Netvora, engine, skin loader, windows) with every test, the
# whole-program ones included, under AddressSanitizer and UBSan. -O1 keeps real-time playback fed;
# line tables (-g1) are all a report needs and build a quarter faster than full debug information.
# A unity build (a few sources per compile) parses the Qt headers once per batch instead of once per
# file: about a third of the compile time.
# intercept_tls_get_addr=0: the leak check at exit otherwise walks dynamic TLS blocks it recorded and
# dies reading a stale one (seen at the exit of the VK window tests).
SAN_ENV := QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
	ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitizers/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# ASAN_CORE_ONLY=ON limits it to the core and format libraries with their tests.
ASAN_CORE_ONLY ?= OFF
asan-test: deps
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
		-DCMAKE_C_FLAGS_DEBUG="-g1 -O1" -DVORNEL_SANITIZE=ON -DVORNEL_CORE_ONLY=$(ASAN_CORE_ONLY) -DCMAKE_UNITY_BUILD=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The engine's, the open worker's and the tag filler's thread tests under ThreadSanitizer.
tsan-test: deps
	@scripts/tsan-engine

# Every libFuzzer target (tag parsers, lists, skins, forwarded messages, VK answers, download heads,
# vornel.ini), FUZZ_SECONDS each (default 15); FUZZ_ONLY picks targets of the player's set.
fuzz: deps
	@scripts/fuzz

# The Debian package vornel_<version>_<arch>.deb from a release build in $(BENCH_BUILD), checked by lintian.
package: deps
	@scripts/package $(BENCH_BUILD)

format:
	find src tests tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Fails when clang-format would change a file (scripts/format-check); changes nothing.
format-check:
	@scripts/format-check

# A few clang-tidy checks (.clang-tidy) over src/, on the build's compile commands.
tidy: build
	@scripts/tidy $(BUILD)

# Every #include of src/ against the allowed direction between its folders.
check-layers:
	@scripts/check-layers

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(ASAN_BUILD) build-tsan build-fuzz
