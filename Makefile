# Kanbelogen: set-up, build, run and test on Debian.
#   make run    installs what the build needs, builds, and opens the window with examples/
#   make test   installs what the build needs, builds, and runs the whole test suite
#   make bench  builds and runs the benchmarks (not part of the tests)
#   make fuzz   fuzzes every target for FUZZ_SECONDS with a new seed (not part of the tests)
#   make docs   writes the help texts of docs/command-line.md anew from the built program
#   make test-windows  cross-builds for Windows and runs its tests under Wine (part of make test)
#   make windows  builds Qt and avrdude for Windows from Debian's sources (cached), the window
#                 program, the installer and the ZIP, and runs their tests under Wine (not part
#                 of make test: the first Qt build takes 10 minutes on 4 cores)

# Every Debian package the build, the tests and the program need. Add new ones here only.
DEPS := \
  build-essential cmake ninja-build pkg-config \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libicu-dev libfontconfig-dev \
  qt6-base-dev qt6-svg-dev qt6-serialport-dev libgl-dev qt6-translations-l10n \
  fonts-noto-cjk \
  clang libclang-rt-14-dev \
  gcc-avr avr-libc arduino-core-avr avrdude libsimavr-dev libelf-dev \
  desktop-file-utils appstream librsvg2-bin libxml2-utils dpkg-dev file \
  lintian man-db locales bash-completion zsh \
  shared-mime-info xdg-utils libfile-mimeinfo-perl \
  xvfb xauth openbox

# What the Windows build made here (make test-windows) needs besides: MinGW-w64, GoogleTest's
# sources to build it with, Wine to run its tests, and the sources of the Japanese locale that
# Wine takes the Japanese ANSI code page from. make run does without them.
WINDOWS_DEPS := \
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest \
  wine wine64 locales

# What make windows needs besides: NSIS for the installer, flex and bison for avrdude, dpkg-dev
# for Debian's sources, and Xvfb, xdotool and ImageMagick to see the window under Wine.
WINDOWS_QT_DEPS := nsis flex bison dpkg-dev xvfb xauth xdotool imagemagick fonts-noto-cjk

BUILD       ?= build
ASAN_BUILD  ?= build-asan
FUZZ_BUILD  ?= build-fuzz
WINDOWS_BUILD ?= build-windows-cross
WINDOWS_QT_BUILD ?= build-windows
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
# make test fuzzes each target for FUZZ_RUNS inputs from FUZZ_SEED, so that a commit always gives
# the same result; make fuzz fuzzes each for FUZZ_SECONDS from a seed of the clock's.
FUZZ_SEED   ?= 1
FUZZ_RUNS   ?= 20000
FUZZ_SECONDS ?= 600
CMAKE_FLAGS ?=
# Our own builds (these targets, and CI through `make test`) treat warnings as errors; a plain
# cmake build, such as a packager's, does not.
WARNINGS_AS_ERRORS := -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
# The main build also builds the benchmarks and hardens the programs as the package does (both
# left out of a plain cmake build), so that its package passes lintian.
MAIN_OPTIONS := -DKANBELOGEN_BUILD_BENCH=ON -DKANBELOGEN_HARDEN=ON

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps deps-windows configure build run test test-unit test-asan fuzz-configure test-fuzz fuzz test-windows windows bench docs format clean

# Installs the packages of the list $(1) that are missing, with sudo when not root.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(DEPS))

deps-windows:
	$(call install_missing,$(WINDOWS_DEPS))

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(WARNINGS_AS_ERRORS) $(MAIN_OPTIONS) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The window with the example robot folder taken in and its first motion loaded.
run: build
	$(BUILD)/app/kanbelogen $(CURDIR)/examples

test-unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKANBELOGEN_SANITIZE=ON -DKANBELOGEN_SLOW_TESTS=OFF $(WARNINGS_AS_ERRORS) $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE slow

fuzz-configure: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKANBELOGEN_FUZZ=ON -DKANBELOGEN_BUILD_UI=OFF -DKANBELOGEN_BUILD_TESTS=ON -DKANBELOGEN_FUZZ_SEED=$(FUZZ_SEED) -DKANBELOGEN_FUZZ_RUNS=$(FUZZ_RUNS) $(WARNINGS_AS_ERRORS) $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target kanbelogen_fuzzers

# Replays the seed corpora, then fuzzes each target for FUZZ_RUNS inputs from FUZZ_SEED.
test-fuzz: fuzz-configure
	@echo "Fuzzing each target for $(FUZZ_RUNS) runs with the seed $(FUZZ_SEED)"
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS) -L fuzz

# Open-ended fuzzing: each target for FUZZ_SECONDS from a seed of the clock's, printed. The inputs
# that break a target join its seed corpus (fuzz/corpus/NAME/), which make test replays.
fuzz: fuzz-configure
	FUZZ_SECONDS=$(FUZZ_SECONDS) cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz

# The Windows build: cross-compiled with MinGW-w64, its tests run under Wine in a prefix of its
# own (in the build folder), and its kanbelogen.exe compared byte for byte with this machine's.
test-windows: build deps-windows
	cmake --preset windows-cross -B $(WINDOWS_BUILD) -DKANBELOGEN_NATIVE_PROGRAM=$(CURDIR)/$(BUILD)/app/kanbelogen $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS)

# Windows with the window: Qt (qt6-base, qt6-serialport) and avrdude cross-built from Debian's
# sources into ~/.cache/kanbelogen (cross-builds/), then the programs, the installer and the ZIP
# (build-windows/packages/), and their tests under Wine: the window's tests, the window on Xvfb,
# the installer, and the board side in a Wine prefix without Z:.
windows: build deps-windows
	$(call install_missing,$(WINDOWS_QT_DEPS))
	qt=$$(JOBS=$(JOBS) cross-builds/qt.sh) && avrdude=$$(JOBS=$(JOBS) cross-builds/avrdude.sh) && \
	cmake --preset windows-cross -B $(WINDOWS_QT_BUILD) -DKANBELOGEN_BUILD_UI=ON \
	  -DKANBELOGEN_CHART_SVG=OFF -DKANBELOGEN_WINDOWS_QT=$$qt -DKANBELOGEN_WINDOWS_AVRDUDE=$$avrdude \
	  -DKANBELOGEN_NATIVE_PROGRAM=$(CURDIR)/$(BUILD)/app/kanbelogen \
	  -DKANBELOGEN_NATIVE_BUILD=$(CURDIR)/$(BUILD) $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_QT_BUILD) -j $(JOBS)
	cmake --build $(WINDOWS_QT_BUILD) --target windows_packages
	ctest --test-dir $(WINDOWS_QT_BUILD) --output-on-failure -j $(JOBS)

test: test-unit test-asan test-fuzz test-windows

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The help texts in docs/command-line.md, written anew from the program's --help.
docs: build
	cmake --build $(BUILD) --target command_line_reference

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD) $(WINDOWS_QT_BUILD)
