# The two everyday commands. Both install what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test bench fuzz deps clean

deps:
	@scripts/install-deps

run: deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	./build/release/src/weekwise $(ARGS)

test: deps
	cmake --preset test >/dev/null
	cmake --build --preset test
	ctest --preset test -j $(JOBS)

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	scripts/run-benchmarks build/bench

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

clean:
	rm -rf build
