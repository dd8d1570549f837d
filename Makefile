# The two commands a player or a maintainer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all setup configure build run test bench check-content clean install package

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
	./$(BUILD)/tarnwick --check-content
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	./$(BUILD)/tarnwick_bench $(ARGS)

clean:
	rm -rf $(BUILD)

# Installs the game under PREFIX (bin/, share/tarnwick/, the menu entry, icons, manual page);
# DESTDIR, when set, is put in front of every path as usual.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB
