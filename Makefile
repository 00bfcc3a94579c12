# Entry points: `make run` and `make test` install whatever is missing, build and go.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD ?= build
PACKAGES := cmake make g++ pkg-config clang libclang-rt-14-dev \
	libsdl2-dev libglew-dev libgl-dev libbox2d-dev libtinyxml2-dev libstb-dev \
	libopenal-dev libopenal1 libmpg123-dev libmp3lame-dev \
	libgtest-dev libgmock-dev libbenchmark-dev libfreetype-dev fonts-dejavu-core \
	xvfb xauth libgl1-mesa-dri xdotool desktop-file-utils appstream
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# Tests need a display for the GL context; without one they run under a virtual X server.
XRUN := $(shell [ -n "$$DISPLAY" ] || echo 'xvfb-run -a -s "-screen 0 1280x1024x24"')

.PHONY: all deps build run test sanitize fuzz bench assets install uninstall deb clean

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

# Only the game itself: the tools, tests and benchmarks are built by `make build` and `make test`.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) --target oremba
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

# `make install` (PREFIX, DESTDIR as usual): the game in bin, its data read-only in share/oremba, the
# desktop entry, icons, AppStream metainfo and manual page. The player's files go to ~/.local/share/oremba.
PREFIX ?= /usr/local
INSTALLED := bin/oremba share/oremba share/applications/oremba.desktop \
	share/metainfo/io.github.oremba.oremba.metainfo.xml share/man/man6/oremba.6 \
	$(foreach size,48 128 256,share/icons/hicolor/$(size)x$(size)/apps/oremba.png)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	rm -rf $(foreach file,$(INSTALLED),"$(DESTDIR)$(PREFIX)/$(file)")

# `make deb`: a Debian package installing under /usr (/usr/games/oremba, /usr/share/games/oremba), its
# dependencies the runtime libraries the executable links (dpkg-shlibdeps). Built in a folder of its
# own, then unpacked and checked as a player would run it.
DEB_BUILD ?= build-deb
DEB_PACKAGES := dpkg-dev
VERSION := $(shell sed -n 's/.*Version = "\(.*\)";/\1/p' engine/app/CommandLine.h)
ARCH := $(shell dpkg --print-architecture 2>/dev/null)
DEB := $(DEB_BUILD)/oremba_$(VERSION)_$(ARCH).deb

deb: deps
	$(MAKE) deps PACKAGES="$(DEB_PACKAGES)"
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DOREMBA_TESTS=OFF -DOREMBA_BENCH=OFF \
		-DCMAKE_INSTALL_PREFIX=/usr -DOREMBA_BINDIR=games -DOREMBA_DATADIR=share/games/oremba
	cmake --build $(DEB_BUILD) -j$(JOBS) --target oremba
	rm -rf $(DEB_BUILD)/root $(DEB_BUILD)/shlibs
	DESTDIR=$(CURDIR)/$(DEB_BUILD)/root cmake --install $(DEB_BUILD) --strip
	gzip -9n $(DEB_BUILD)/root/usr/share/man/man6/oremba.6
	mkdir -p $(DEB_BUILD)/shlibs/debian $(DEB_BUILD)/root/DEBIAN $(DEB_BUILD)/root/usr/share/doc/oremba
	printf 'Source: oremba\n\nPackage: oremba\nArchitecture: any\n' > $(DEB_BUILD)/shlibs/debian/control
	set -o pipefail; depends=$$(cd $(DEB_BUILD)/shlibs && dpkg-shlibdeps -O -e$(CURDIR)/$(DEB_BUILD)/root/usr/games/oremba | \
		sed -n 's/^shlibs:Depends=//p') && [ -n "$$depends" ] && \
	size=$$(du -sk --exclude=DEBIAN $(DEB_BUILD)/root | cut -f1) && \
	printf '%s\n' "Package: oremba" "Version: $(VERSION)" "Architecture: $(ARCH)" \
		"Maintainer: The Oremba developers <oremba@localhost>" "Installed-Size: $$size" \
		"Depends: $$depends" "Section: games" "Priority: optional" \
		"Description: 2D physics platformer where what you draw becomes solid" \
		" Run and jump a small feathered character through side-scrolling levels" \
		" and draw with the mouse: every stroke becomes a physical body, a rigid" \
		" line or disc, a bouncy line, or a chain hung between two bodies." \
		> $(DEB_BUILD)/root/DEBIAN/control
	printf '%s\n' "Oremba" "Copyright: the Oremba developers. All rights reserved." \
		> $(DEB_BUILD)/root/usr/share/doc/oremba/copyright
	dpkg-deb --root-owner-group -Zxz --build $(DEB_BUILD)/root $(DEB)
	dpkg-deb --info $(DEB)
	rm -rf $(DEB_BUILD)/unpacked && dpkg-deb -x $(DEB) $(DEB_BUILD)/unpacked
	$(TESTENV) $(XRUN) bash tests/packaging/InstalledGameTest.sh tree $(DEB_BUILD)/unpacked \
		usr/games/oremba usr/share/games/oremba/data
	@echo "Built $(DEB)"

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(DEB_BUILD)
