# Set-up and build entry points. `make demo` and `make test` work on a fresh Debian 12
# machine: they install the Debian packages that are missing, then configure and build.

BUILD    ?= build
TYPE     ?= RelWithDebInfo
JOBS     ?= $(shell nproc)
WERROR   ?= $(if $(CI),ON,OFF)
CMAKE_ARGS ?=
SUDO     := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

PACKAGES := cmake make g++ binutils \
            libocct-ocaf-dev libocct-data-exchange-dev libocct-modeling-algorithms-dev \
            libtbb-dev libgtest-dev libgmock-dev libbenchmark-dev \
            nlohmann-json3-dev occt-misc
CLANG_PACKAGES := clang

.PHONY: all deps deps-clang configure build demo sample test check-clang clean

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

deps-clang:
	@$(MAKE) --no-print-directory deps PACKAGES="$(CLANG_PACKAGES)"

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DQUORINXDE_WERROR=$(WERROR) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

SAMPLE := data/sample-assembly.step

demo: build
	$(BUILD)/bin/quorinxde tree $(SAMPLE)
	$(BUILD)/bin/quorinxde stats $(SAMPLE)

# Writes the bundled sample files again (the STEP writer stamps the date into its header).
sample: build
	$(BUILD)/bin/quorinxde_sample data

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same build and tests with clang, warnings as errors.
check-clang: deps-clang
	$(MAKE) --no-print-directory test BUILD=build-clang WERROR=ON \
	  CMAKE_ARGS="-DCMAKE_CXX_COMPILER=clang++ $(CMAKE_ARGS)"

clean:
	rm -rf build build-clang
