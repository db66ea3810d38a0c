# Set-up and build entry points. `make demo` and `make test` work on a fresh Debian 12
# machine: they install the Debian packages that are missing, then configure and build.
#
# The build variants are the presets of CMakePresets.json (default, clang, asan, tsan, fuzz,
# bench), each in a build directory of its own; PRESET picks one. BUILD is the preset's own
# directory unless given: another is configured from the same preset and then built and tested
# by its path, as cmake --build and ctest take a preset's directory only from the preset.
# What a preset cannot say is given here: the static toolkits' cache (its path depends on the
# user's environment, and make deps fills it), ccache when it is installed, warnings as errors
# under CI, and the sanitizers' run-time options that tests/sanitizers/run-asan.sh and the
# fuzz target set.

PRESET   ?= default
preset_dir = $(if $(filter default,$(1)),build,build-$(1))
BUILD    ?= $(call preset_dir,$(PRESET))
# Empty for the preset's build type, as for its WERROR.
TYPE     ?=
JOBS     ?= $(shell nproc)
WERROR   ?= $(if $(CI),ON)
CMAKE_ARGS ?=
SUDO     := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

PACKAGES := cmake make g++ binutils \
            libocct-ocaf-dev libocct-data-exchange-dev libocct-modeling-algorithms-dev \
            libtbb-dev libgtest-dev libgmock-dev libbenchmark-dev \
            nlohmann-json3-dev libcli11-dev libuchardet-dev pkgconf occt-misc parallel \
            chromium chromium-driver python3-selenium python3-pil python3-jsonschema \
            dpkg-dev rapidjson-dev libfreetype-dev libfontconfig-dev libx11-dev ccache
CLANG_PACKAGES := clang
# Static archives of Open CASCADE's toolkits that the program quorinxde-run is linked with,
# built once per version from Debian's source package (deps/static-occt.sh): the program
# then starts without binding Open CASCADE's symbols, about 100 ms sooner. Empty to link the
# program with the installed shared toolkits and build nothing.
STATIC_OCCT ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/quorinxde/occt-static
# Node.js may come from elsewhere than Debian (it brings its own npm then), so it is looked
# for by command, not by package.
NODE_PACKAGES := nodejs npm
# Compilations go through ccache when it is installed (make deps installs it): a build tree
# made again, as CI makes its trees in each new clone, then compiles only what changed. The
# source tree's own paths are taken relative to it, so that clones in other places share it.
LAUNCHER ?= $(shell command -v ccache 2>/dev/null)
export CCACHE_BASEDIR := $(CURDIR)
# The depth of the deepest chains of the depth tests: by default the supported 100,000
# levels, or 20,000 under the sanitizers and on fewer than 4 cores; DEPTH=100000 runs the
# supported depth there too (the tests print which depth they ran).
DEPTH ?=
TEST_ENV := $(if $(DEPTH),QUORINXDE_TEST_DEPTH=$(DEPTH))

.PHONY: all deps deps-web deps-clang configure build demo sample test check-clang test-asan test-tsan fuzz bench clean

all: build

# Installs only what is missing; `apt-get update` runs first so a fresh machine finds them.
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null \
	  | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
	@$(MAKE) --no-print-directory deps-web
	@$(if $(STATIC_OCCT),JOBS=$(JOBS) deps/static-occt.sh "$(STATIC_OCCT)")

# The npm packages of web/package-lock.json (the viewer's scripts, the glTF validator) go
# into the build tree, exactly as locked and with no install scripts run; again only when
# the lock file changed.
deps-web:
	@command -v npm >/dev/null || { $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $(NODE_PACKAGES); }
	@mkdir -p $(BUILD)/web
	@if ! cmp -s web/package-lock.json $(BUILD)/web/package-lock.json || [ ! -d $(BUILD)/web/node_modules ]; then \
	  cp web/package.json web/package-lock.json $(BUILD)/web/ && \
	  (cd $(BUILD)/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error); \
	fi

deps-clang:
	@$(MAKE) --no-print-directory deps PACKAGES="$(CLANG_PACKAGES)"

ifeq ($(BUILD),$(call preset_dir,$(PRESET)))
CONFIGURE := cmake --preset $(PRESET)
BUILD_TREE := cmake --build --preset $(PRESET)
TEST_TREE := ctest --preset $(PRESET)
else
CONFIGURE := cmake --preset $(PRESET) -B $(BUILD)
BUILD_TREE := cmake --build $(BUILD)
TEST_TREE := ctest --test-dir $(BUILD) --output-on-failure
endif

configure: deps
	$(CONFIGURE) $(if $(TYPE),-DCMAKE_BUILD_TYPE=$(TYPE)) $(if $(WERROR),-DQUORINXDE_WERROR=$(WERROR)) \
	  -DQUORINXDE_STATIC_OCCT="$(STATIC_OCCT)" -DCMAKE_CXX_COMPILER_LAUNCHER="$(LAUNCHER)" $(CMAKE_ARGS)

build: configure
	$(BUILD_TREE) -j $(JOBS)

SAMPLE := data/sample-assembly.step

demo: build
	$(BUILD)/bin/quorinxde tree $(SAMPLE)
	$(BUILD)/bin/quorinxde stats $(SAMPLE)

# Writes the bundled sample files again (the STEP writer stamps the date into its header).
sample: build
	$(BUILD)/bin/quorinxde_sample data

test: build
	$(TEST_ENV) $(TEST_TREE) -j $(JOBS)

# The same build and tests with clang, warnings as errors.
check-clang: deps-clang
	$(MAKE) --no-print-directory test PRESET=clang BUILD=build-clang WERROR=ON

# Sanitizer runs, with clang and without the benchmarks, each in a build directory of its
# own (the presets asan and tsan). Open CASCADE is not instrumented; the suppressions name
# the reports that come from inside it. ThreadSanitizer's options are in the test preset tsan.
SUPPRESSIONS := $(CURDIR)/tests/sanitizers

# The suite runs with the fast unwinder, and only the tests that fail again with the exact
# one: the script sets the sanitizers' options of each run (tests/sanitizers/run-asan.sh says
# why), which is more than a test preset can.
test-asan: deps-clang
	$(MAKE) --no-print-directory build PRESET=asan BUILD=build-asan
	$(TEST_ENV) $(SUPPRESSIONS)/run-asan.sh build-asan $(JOBS)

test-tsan: deps-clang
	$(MAKE) --no-print-directory build PRESET=tsan BUILD=build-tsan
	$(TEST_ENV) ctest --preset tsan -j $(JOBS)

# Builds the fuzzers under AddressSanitizer and runs each for FUZZ_TIME seconds, starting from
# the committed seeds: quorinxde_fuzz, of documents built from its input, and
# quorinxde_fuzz_stored, of stored binary documents read as the program reads them, whose
# findings are then judged by the program itself (fuzz/run-stored.sh says why). What they add
# to their corpora stays in build-fuzz. Leaks
# are not checked while fuzzing: matching the suppressions needs the slow unwinder, which
# would cut the fuzzer's speed tenfold. The test suite replays the seeds and every
# regression input with leak detection on (make test-asan).
FUZZ_TIME ?= 60
# With FUZZ_JOBS above 1, libFuzzer runs that many fuzzing processes at once (-fork), each
# restarted after a crash, so that a long run uses the cores; crashes are kept, not fatal.
FUZZ_JOBS ?= 1
FUZZ_FORK := $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS) -ignore_crashes=1,)
# libFuzzer's default limit; the deepest extended documents (chains of 3,000 levels) peak
# at about 1.3 GB.
FUZZ_RSS := 2048
# An input that runs this long is a hang, reported at once rather than after libFuzzer's
# default of 20 minutes, which is past the whole run's time.
FUZZ_INPUT_TIME := 60
FUZZ_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=0:allocator_may_return_null=1 \
            UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$(SUPPRESSIONS)/ubsan.supp
fuzz: deps-clang
	$(MAKE) --no-print-directory configure PRESET=fuzz BUILD=build-fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	$(FUZZ_ENV) build-fuzz/bin/quorinxde_fuzz -max_total_time=$(FUZZ_TIME) -timeout=$(FUZZ_INPUT_TIME) -rss_limit_mb=$(FUZZ_RSS) -print_final_stats=1 $(FUZZ_FORK) \
	  -artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/corpus
	$(FUZZ_ENV) fuzz/run-stored.sh build-fuzz $(FUZZ_TIME) $(FUZZ_JOBS)

# Speed, scaling and memory side by side with Open CASCADE's own walks: a table of ratios
# per document size, and the measurements as JSON in build-bench/bench.json. Not a test.
# The scaling plot is drawn with Debian's matplotlib into build-bench/scaling.png, the plot
# of the layer and colour tables into build-bench/tables.png.
BENCH_PACKAGES := python3-matplotlib

bench: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(BENCH_PACKAGES)"
	$(MAKE) --no-print-directory build PRESET=bench BUILD=build-bench
	build-bench/bin/quorinxde_bench --benchmark_out=build-bench/bench.json --benchmark_out_format=json
	/usr/bin/python3 bench/plot_scaling.py build-bench/bench.json build-bench/scaling.png build-bench/tables.png
	build-bench/bin/quorinxde_read_bench --benchmark_out=build-bench/read.json --benchmark_out_format=json
	/usr/bin/python3 bench/startup.py build-bench/bin/quorinxde
	BATCH_BENCH_OUT=build-bench/batch.jsonl bench/batch_throughput.sh build-bench/bin/quorinxde

clean:
	rm -rf build build-clang build-asan build-tsan build-fuzz build-bench
