# Front door: `make test` and `make demo`.
BUILD ?= build
ASAN_BUILD ?= build-asan
PACKAGE_BUILD ?= build-package
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 10

.PHONY: all deps configure build test unit-tests check-sanitize fuzz fuzz-smoke reliability-report demo bench \
        clean install package

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DORBENT_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Every test: a short run of every fuzz target on its corpus, the suite under AddressSanitizer +
# UndefinedBehaviorSanitizer, then the suite itself (its summary closes the output).
test: fuzz-smoke check-sanitize unit-tests

unit-tests: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

check-sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORBENT_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@mkdir -p $(ASAN_BUILD)/figures
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --output-junit figures/suite.xml

# The long run: the inputs found join the committed corpora (minimised when they grow large).
fuzz: deps
	@scripts/fuzz $(FUZZ_SECONDS) --grow

fuzz-smoke: deps
	@scripts/fuzz $(FUZZ_SMOKE_SECONDS)

# docs/reliability.md from its template and the figures of the last test and fuzz runs.
reliability-report:
	@BUILD="$(BUILD)" ASAN_BUILD="$(ASAN_BUILD)" scripts/reliability-report

# The demo BBS of examples/demo run for today, or for DATE=YYYY-MM-DD (under libfaketime).
demo: deps
	@DATE="$(DATE)" BUILD="$(BUILD)" scripts/demo

# Benchmarks: orbent against a shell script doing the same file work one outside process per step;
# then the terminal console's figures (idle CPU in a waiting menu, bytes sent for one key).
bench: build
	@BUILD="$(BUILD)" bench/run
	@$(BUILD)/bin/terminal_bench

install: build
	cmake --install $(BUILD)

# A Debian package (CPack) of a release build for /usr: the programs, their manual pages, the
# starter kit and the systemd units; it lands in $(PACKAGE_BUILD)/.
package: deps
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
	    $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	@cd $(PACKAGE_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PACKAGE_BUILD) build-fuzz
