# Two entry points: `make run` opens the module on the embedded database, `make test` runs every test.
BUILD ?= build
# The second run of `make test`: the suite built with the address and undefined-behaviour sanitizers.
SANITIZE_BUILD ?= $(BUILD)-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 4)

.PHONY: deps configure build run test test-fast test-sanitized bench clean

deps:
	@scripts/setup-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > $(BUILD).configure.log 2>&1 || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/qt1cv $(ARGS)

test: test-fast test-sanitized

# The suite on the ordinary build only (quicker, while working).
test-fast: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

test-sanitized: deps
	@scripts/sanitized-tests.sh $(SANITIZE_BUILD) $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

clean:
	@rm -rf $(BUILD) $(BUILD).configure.log $(SANITIZE_BUILD) $(SANITIZE_BUILD).configure.log
