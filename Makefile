# The two commands for users are `make run` and `make test`; the rest are their steps.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON
JOBS ?= $(shell nproc)

.PHONY: run run-cluster test setup web native build package test-native test-web test-style test-tidy test-e2e test-package test-sanitize bench clean

run: build
	scripts/run

# Two service processes sharing one PostgreSQL cluster in .run/, and the pages.
run-cluster: build
	scripts/run-cluster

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

# The Debian packages orvane-chat and orvane-devserver, in $(BUILD_DIR)/packages, built from a
# Release tree of their own in $(BUILD_DIR)-release.
package: build
	BUILD_DIR=$(BUILD_DIR) scripts/package

# The steps of `make test` (scripts/test runs them in order); each expects `make build` done.
test-native:
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -LE postgres
	BUILD_DIR=$(BUILD_DIR) scripts/test-postgres

test-web:
	npm run typecheck
	npm run lint
	npm run test:unit

# The formatters would change nothing.
test-style:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
	npm run format:check

# clang-tidy with .clang-tidy finds nothing in the project's own C++ (files that passed and are
# unchanged since are not checked again).
test-tidy:
	BUILD_DIR=$(BUILD_DIR) scripts/test-tidy

test-e2e:
	scripts/test-e2e

# Installs the packages, signs the installed client in to the installed service, purges.
test-package:
	BUILD_DIR=$(BUILD_DIR) scripts/test-package

# The native tests built with AddressSanitizer and UndefinedBehaviorSanitizer, in a build of
# their own. Not a step of `make test`: the instrumented build needs over half an hour of CPU
# time, some twenty minutes on two cores, while the tests then take under a minute. Without
# -Werror, since GCC's maybe-uninitialized warnings turn up false inside std::function and
# std::regex once the code is instrumented.
SANITIZE_DIR ?= build-sanitize
test-sanitize: web
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) -LE postgres
	UBSAN_OPTIONS=print_stacktrace=1 BUILD_DIR=$(SANITIZE_DIR) scripts/test-postgres

bench: build
	scripts/bench

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-release assets
