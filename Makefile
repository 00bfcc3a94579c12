# Entry points: `make run` and `make test` install whatever is missing, build and go.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD ?= build
PACKAGES := cmake make g++ pkg-config clang libclang-rt-14-dev \
	libsdl2-dev libglew-dev libgl-dev libbox2d-dev libtinyxml2-dev libstb-dev \
	libopenal-dev libopenal1 libmpg123-dev libmp3lame-dev \
	libgtest-dev libgmock-dev libbenchmark-dev libfreetype-dev fonts-dejavu-core \
	xvfb xauth libgl1-mesa-dri xdotool
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# Tests need a display for the GL context; without one they run under a virtual X server.
XRUN := $(shell [ -n "$$DISPLAY" ] || echo 'xvfb-run -a -s "-screen 0 1280x1024x24"')

.PHONY: all deps build run test sanitize fuzz bench assets clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing || \
		{ $(SUDO) apt-get update -q && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; }; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/oremba

# Tests mix audio into OpenAL Soft's null output unless they ask for its wave file themselves.
TESTENV := ALSOFT_DRIVERS=$${ALSOFT_DRIVERS:-null}

test: build
	$(TESTENV) $(XRUN) ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, each test run once: a
# test that fails fails the suite. The sanitizer options the binaries need are built into them
# (engine/platform/sdl/LeakCheckSuppressions.cpp), so a test run straight from ctest behaves the same.
sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DOREMBA_SANITIZE=ON -DOREMBA_BENCH=OFF
	cmake --build build-asan -j$(JOBS)
	$(TESTENV) ASAN_OPTIONS=detect_leaks=1 $(XRUN) ctest --test-dir build-asan --output-on-failure -j$(JOBS)

# libFuzzer over the serializer and the scene reader, seeded with the shipped scenes.
FUZZ_SECONDS ?= 60
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOREMBA_FUZZ=ON -DOREMBA_TESTS=OFF -DOREMBA_BENCH=OFF
	cmake --build build-fuzz -j$(JOBS) --target fuzzers
	./tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

bench: build
	$(XRUN) ./$(BUILD)/oremba_bench

# The scene generator draws through OpenGL, so the generators run under a display too.
assets: build
	$(XRUN) cmake --build $(BUILD) --target assets

clean:
	rm -rf $(BUILD) build-asan build-fuzz
