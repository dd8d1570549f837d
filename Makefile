# The two commands a player or a maintainer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all setup configure build run test bench check-content check-format check-layers format clean fuzz sanitize sanitize-build soak install package web web-run

all: build

check-content: build
	./$(BUILD)/tarnwick --check-content

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/tarnwick $(ARGS)

test: build
	bash tools/check_format.sh
	python3 tools/arch/test_check_layers.py
	python3 tools/arch/check_layers.py
	python3 tools/rename/check_names.py
	./$(BUILD)/tarnwick --check-content
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory web
	/usr/bin/python3 tests/web/test_browser.py --build $(WEB_BUILD) --desktop $(BUILD)/tarnwick

bench: build
	./$(BUILD)/tarnwick_bench $(ARGS)

check-format:
	bash tools/check_format.sh

# Includes of src/ and engine/ against their orders in docs/architecture.md.
check-layers:
	python3 tools/arch/check_layers.py

# Formats every tracked C++ source with the project's .clang-format.
format:
	git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' | xargs clang-format-14 -i

clean:
	rm -rf $(BUILD)

# Installs the game under PREFIX (games/, share/tarnwick/, the menu entry, icons, manual page);
# DESTDIR, when set, is put in front of every path as usual.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, in $(BUILD)/, checked by lintian: any error or warning fails.
package: build
	rm -f $(BUILD)/tarnwick_*.deb
	cd $(BUILD) && cpack -G DEB
	lintian --allow-root --fail-on error,warning $(BUILD)/tarnwick_*.deb

# libFuzzer on the readers of outside input, built with clang in its own folder; each target runs
# FUZZ_SECONDS on its seed corpus.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
fuzz: setup
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DFUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_all
	@bash tools/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The whole suite under the address and undefined-behaviour sanitizers, in its own folder. Only
# the display libraries' own leaks are suppressed (tools/sanitize/lsan.supp).
SANITIZE_BUILD ?= build-sanitize
# Mesa's GL driver is opened by the window and closed again before the leak check, which then
# cannot name the module of its leak's frames: preloading keeps it open (the preloaded driver comes
# before the sanitizer's runtime, hence verify_asan_link_order=0).
SANITIZE_DRI := $(firstword $(wildcard /usr/lib/*/dri/swrast_dri.so))
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1$(if $(SANITIZE_DRI),:verify_asan_link_order=0) \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitize/lsan.supp \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 $(if $(SANITIZE_DRI),LD_PRELOAD=$(SANITIZE_DRI))
sanitize-build: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j$(JOBS)
sanitize: sanitize-build
	$(SANITIZE_ENV) ./$(SANITIZE_BUILD)/tarnwick --check-content
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j$(JOBS)

# Two hours of game time played by the autoplayer under the sanitizers, then the same play with
# the plain build for its memory (SOAK_HOURS to change).
SOAK_HOURS ?= 2
soak: sanitize-build build
	SANITIZE_BUILD=$(CURDIR)/$(SANITIZE_BUILD) PLAIN_BUILD=$(CURDIR)/$(BUILD) bash tools/soak.sh $(SOAK_HOURS)

# The game in a browser (docs/web.md): build-web/ holds the page, the game's .js, .wasm and its
# content; its libraries come from the cache scripts/web-deps.sh builds when it is missing.
# web-run serves it on 127.0.0.1 and prints the address to open.
WEB_BUILD ?= build-web
# emscripten's JavaScript tools need Debian's node modules.
web web-run: export NODE_PATH := $(if $(NODE_PATH),$(NODE_PATH):)/usr/share/nodejs
web: setup
	@deps=$$(JOBS=$(JOBS) bash scripts/web-deps.sh) && \
	  emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DTARNWICK_WEB_DEPS="$$deps" >/dev/null
	@cmake --build $(WEB_BUILD) -j$(JOBS) --target tarnwick

web-run: web
	/usr/bin/python3 tools/web/serve.py $(WEB_BUILD)
