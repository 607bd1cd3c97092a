# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README:
#   make run    installs what is missing, builds (Release) and starts the editor
#   make test   installs what is missing, builds and runs the whole test suite
# SANITIZE=1 builds into build-asan with AddressSanitizer and UBSan.
# WERROR=1 makes every compiler warning an error (CI builds with it).
# Each kind of build is a preset of CMakePresets.json (release, sanitize,
# fuzz, bench), which an IDE or `cmake --preset NAME` uses as well.
SANITIZE ?= 0
WERROR ?= 0
JOBS ?= $(shell nproc)
ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-asan
PRESET = sanitize
else
BUILD_DIR ?= build
PRESET = release
endif
ifeq ($(WERROR),1)
WERROR_ARG = -DTARVIK_WERROR=ON
else
WERROR_ARG = -DTARVIK_WERROR=OFF
endif
CMAKE_ARGS += $(WERROR_ARG)
CTEST_ARGS ?=

.PHONY: all deps build run test clean sample

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset $(PRESET) -B $(BUILD_DIR) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/tarvik-editor

test: build
	scripts/run-tests $(BUILD_DIR) $(CTEST_ARGS)

sample: build
	$(BUILD_DIR)/tarvik-sample sample

# Every build folder that the targets here make.
clean:
	rm -rf build build-asan build-fuzz build-bench build-deb build-windows \
	       $(BUILD_DIR) $(FUZZ_DIR) $(BENCH_DIR) $(PACKAGE_DIR)

# Reliability and speed (each in a build of its own):
#   make fuzz     libFuzzer targets (clang, ASan+UBSan), FUZZ_SECONDS each (default 60)
#   make drills   the long forms of the crash and fault drills of the test suite
#   make bench    the benchmarks, printed in one run (Google Benchmark, then rounds
#                 of whole runs); the output ends with one "name value" line per figure
FUZZ_SECONDS ?= 60
FUZZ_DIR ?= build-fuzz
BENCH_DIR ?= build-bench

.PHONY: fuzz drills bench

fuzz:
	@scripts/install-deps --extra clang libclang-rt-14-dev
	cmake --preset fuzz -B $(FUZZ_DIR) $(WERROR_ARG)
	cmake --build $(FUZZ_DIR) --target tarvik-fuzzers -j $(JOBS)
	fuzz/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

drills: build
	TARVIK_DRILLS=long scripts/run-tests $(BUILD_DIR) -L drill $(CTEST_ARGS)

bench:
	@scripts/install-deps --extra libbenchmark-dev libxcb1-dev pkg-config
	cmake --preset bench -B $(BENCH_DIR) $(WERROR_ARG)
	cmake --build $(BENCH_DIR) --target tarvik-bench tarvik-bare-window tarvik-editor -j $(JOBS)
	scripts/xserver-run $(BENCH_DIR)/tarvik-bench

# make install: the three programs, the desktop entry, icons, MIME type,
# metainfo, bash completion and man pages under PREFIX (default /usr/local);
# DESTDIR=DIR stages them below DIR.
PREFIX ?= /usr/local

.PHONY: install

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian packages, built by dpkg-buildpackage from debian/ in a copy of
# the tracked files (as they are in the working tree):
#   make deb             build-deb/: the source package (.dsc, .tar.xz) and
#                        the binary package (.deb) beside each other
#   make package         the same (the name the README has always given)
#   make package-check   the packages' control fields and file list, lintian
#                        --pedantic, and as root an apt-get install of the
#                        .deb, both programs run, then its purge
PACKAGE_DIR ?= build-deb

.PHONY: deb package package-check

deb: deps
	@scripts/install-deps --extra dpkg-dev debhelper
	scripts/build-deb $(PACKAGE_DIR) $(JOBS)

package: deb

package-check: deb
	@scripts/install-deps --extra dpkg-dev lintian
	scripts/package-check $(PACKAGE_DIR)

# Windows (x86-64), cross-built here and tested under Wine:
#   make windows          Qt for Windows built once into QT_WINDOWS (scripts/build-qt-windows),
#                         then the three programs and the Windows tests in build-windows
#   make test-windows     those tests under Wine, one journey through the editor
#                         whose saved bytes are compared with the Linux build's,
#                         and the packages tried (make windows-package-check)
#   make windows-package  build-windows/tarvik-editor-VERSION-win64.zip and
#                         tarvik-editor-VERSION-win64-setup.exe (NSIS)
WINDOWS_DIR ?= build-windows
QT_WINDOWS ?= /var/cache/tarvik-qt-windows
# The tests that run under Wine: those of the core, the model, the settings
# and tarvik-cli that need no POSIX call, and windows of the editor (the long
# main-window suites exhaust Wine's window handles and stay on Linux).
WINDOWS_TESTS ?= ^(gui_tst_applook|core_tst_(gamefile|inifile|nativepath|numberformat|windowsfiles)|model_tst_(batchedit|changerows|drill_docsave|drill_restore|editdocument|equiplist|savecomparison|savedgame|savegame|unitchecks|unitfilter|unitops|unittext)|settings_tst_settings(path)?|cli_tst_cli_(check|table|windows)|controls_tst_numctrl|windows_tst_(settingsflow|crossjourney))$$

.PHONY: windows test-windows windows-package windows-package-check

windows: deps
	TARVIK_QT_WINDOWS="$(QT_WINDOWS)" scripts/build-qt-windows
	cmake -S . -B $(WINDOWS_DIR) -G Ninja \
	      -DCMAKE_TOOLCHAIN_FILE=$(QT_WINDOWS)/lib/cmake/Qt6/qt.toolchain.cmake \
	      -DCMAKE_BUILD_TYPE=Release -DCMAKE_CROSSCOMPILING_EMULATOR=$(CURDIR)/scripts/wine-run \
	      "-DTARVIK_TEST_FILTER=$(WINDOWS_TESTS)" $(WERROR_ARG)
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

test-windows: windows deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) --target windows_tst_crossjourney -j $(JOBS)
	TARVIK_QT_WINDOWS="$(QT_WINDOWS)" scripts/run-tests-windows $(WINDOWS_DIR) $(BUILD_DIR) $(CTEST_ARGS)
	TARVIK_QT_WINDOWS="$(QT_WINDOWS)" scripts/windows-package $(WINDOWS_DIR)
	scripts/windows-package-check $(WINDOWS_DIR)

windows-package: windows
	TARVIK_QT_WINDOWS="$(QT_WINDOWS)" scripts/windows-package $(WINDOWS_DIR)

# The packages tried under Wine (scripts/windows-package-check): the zip
# unpacked and the editor started from it; the installer run silently, the
# installed editor started, then uninstalled silently.
windows-package-check: windows-package
	scripts/windows-package-check $(WINDOWS_DIR)
