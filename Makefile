# make run: build the release configuration (the demo game's data with it) and start the game.
# make test: build the test configuration (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and run every suite.
# make fuzz: explore with every fuzz target for FUZZ_SECONDS (default 120) each, from random seeds.
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
# Debug builds would otherwise hash the checkout folder too, so a fresh clone would miss the cache.
export CCACHE_NOHASHDIR := 1

.PHONY: deps run test fuzz bench release clean

deps:
	bash scripts/install-deps.sh

build/release/build.ninja:
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release

release: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS)

run: release
	cd build/release/bin && ./miravolt

# Line tables are all the sanitizers' reports need; full debug info made the test build a fifth slower.
build/test/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" -DCMAKE_C_FLAGS_DEBUG="-gline-tables-only -O1" -DMV_SANITIZE=ON -DMV_TESTS=ON

test: deps build/test/build.ninja
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

fuzz: deps build/test/build.ninja
	cmake --build build/test -j $(JOBS) --target fuzz_explore

build/bench/build.ninja:
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMV_TESTS=ON

# A player's game draws into a window on a display: without one, the benchmarks get an X server of
# their own, so that the game and its floor programs both pay for a real window.
bench: deps build/bench/build.ninja
	cmake --build build/bench -j $(JOBS) --target mv_bench
	if [ -n "$$DISPLAY" ]; then build/bench/bin/mv_bench; \
	else xvfb-run -a -s "-screen 0 1366x768x24" build/bench/bin/mv_bench; fi

clean:
	rm -rf build
