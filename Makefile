# The two commands of the README:
#   make run    installs what is missing, builds (Release) and starts the editor
#   make test   installs what is missing, builds and runs the whole test suite
# SANITIZE=1 builds into build-asan with AddressSanitizer and UBSan.
SANITIZE ?= 0
JOBS ?= $(shell nproc)
ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-asan
CMAKE_ARGS += -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON
else
BUILD_DIR ?= build
CMAKE_ARGS += -DCMAKE_BUILD_TYPE=Release
endif
CTEST_ARGS ?=

.PHONY: all deps build run test clean sample

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/tarvik-editor

test: build
	scripts/run-tests $(BUILD_DIR) $(CTEST_ARGS)

sample: build
	$(BUILD_DIR)/tarvik-sample sample

clean:
	rm -rf build build-asan
