# The two commands for users are `make run` and `make test`; the rest are their steps.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON
JOBS ?= $(shell nproc)

.PHONY: run test setup web native build test-native test-web test-e2e bench clean

run: build
	scripts/run

test: build
	scripts/test

setup:
	scripts/setup

web: setup
	npm run build

native: setup web
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build: native

test-native: native
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-web: setup
	npm run typecheck
	npm run lint
	npm run test:unit

test-e2e: build
	scripts/test-e2e

bench: build
	scripts/bench

clean:
	rm -rf $(BUILD_DIR) assets
