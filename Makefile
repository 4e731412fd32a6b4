# Entry points for people and CI. Everything goes through CMake; this only names the steps.
BUILD ?= build
JOBS ?= $(shell nproc)
VST_DIR ?= $(HOME)/.vst

.PHONY: setup build install uninstall deb dist check-package check-reproducible demo test test-linux clean asan tsan fuzz fuzz-text stress endurance windows windows32 windows-tests test-windows

setup:
	bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The plug-in (stripped) into ~/.vst; with PREFIX=/usr/local (say) system-wide instead: the
# plug-in into $(PREFIX)/lib/vst, the tool into $(PREFIX)/bin and its manual page.
PREFIX ?=
ifeq ($(PREFIX),)
INSTALLED = $(VST_DIR)/tarvic.so
else
INSTALLED = $(PREFIX)/lib/vst/tarvic.so $(PREFIX)/bin/tarvic-host \
  $(PREFIX)/share/man/man1/tarvic-host.1
endif

install: build
	install -D -m 0755 $(BUILD)/tarvic.so $(word 1,$(INSTALLED))
ifneq ($(PREFIX),)
	install -D -m 0755 $(BUILD)/tools/tarvic-host $(word 2,$(INSTALLED))
	install -D -m 0644 tools/host/tarvic-host.1 $(word 3,$(INSTALLED))
endif
	@echo "installed $(INSTALLED)"

# Removes exactly what install put there.
uninstall:
	rm -f $(INSTALLED)
	@echo "removed $(INSTALLED)"

# The Debian package and the release archives, into $(BUILD)/dist (see README, Installing).
deb: build
	bash scripts/package_deb.sh $(BUILD)

dist: build windows deb
	bash scripts/package_dist.sh $(BUILD) build-win64

# Installs the package, runs it, removes it, and checks that nothing is left (needs root).
check-package: deb
	bash scripts/check_package.sh $(BUILD)

# Builds the shipped files again from a clean copy of this commit in another folder, and
# compares them byte for byte with this build's.
check-reproducible: dist
	bash scripts/check_reproducible.sh $(BUILD) build-win64

demo: install
	bash scripts/demo.sh $(BUILD) $(VST_DIR)/tarvic.so

# Every test: the Linux suite, then the Windows build's suite under wine64.
test: build windows-tests
	bash scripts/test.sh $(BUILD)
	bash scripts/test_windows.sh build-win64
	$(MAKE) check-package

# The Linux suite alone, for quick rounds while working on code that is not Windows-specific.
test-linux: build
	bash scripts/test.sh $(BUILD)

# Sanitizer builds: the whole test suite under AddressSanitizer with UndefinedBehaviorSanitizer,
# or under ThreadSanitizer, each in its own build folder.
asan: setup
	cmake -S . -B build-asan -DTARVIC_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug >/dev/null
	cmake --build build-asan -j $(JOBS)
	bash scripts/test.sh build-asan

tsan: setup
	cmake -S . -B build-tsan -DTARVIC_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build-tsan -j $(JOBS)
	bash scripts/test.sh build-tsan

clean:
	rm -rf $(BUILD) build-asan build-tsan build-win64 build-win32

# Windows: tarvic.dll cross-compiled with mingw-w64; libpng from Debian's source package.
windows: setup
	bash scripts/fetch_libpng.sh
	cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build-win64 -j $(JOBS) --target tarvic
	@echo "built build-win64/tarvic.dll"

# The 32-bit build, whose compile-time checks prove the record's 4-byte-pointer layout.
windows32: setup
	bash scripts/fetch_libpng.sh
	cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build-win32 -j $(JOBS) --target tarvic
	@echo "built build-win32/tarvic.dll"

# The Windows test programs under wine64, with a private prefix and an Xvfb display of their own.
windows-tests: windows
	cmake --build build-win64 -j $(JOBS)

test-windows: windows-tests
	bash scripts/test_windows.sh build-win64

# The coverage-guided fuzzer of the effect's record, under AddressSanitizer and UBSan.
# New inputs go to build-fuzz/corpus; inputs that found faults belong in tests/fuzz/corpus.
# Inputs may be long enough to carry a whole bank chunk (13824 bytes) and more.
FUZZ_SECONDS ?= 300
fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTARVIC_FUZZ=ON \
	  -DTARVIC_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target record_fuzz
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/fuzz/record_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=32768 -print_final_stats=1 \
	  -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/fuzz/corpus

# The long run of the editor's endurance test: ENDURANCE_CYCLES opens and closes of one editor
# and of four at once, with and without drags and typing between them, under an Xvfb server.
ENDURANCE_CYCLES ?= 1000
endurance: build
	TARVIC_ENDURANCE_CYCLES=$(ENDURANCE_CYCLES) XVFB_RUN_SECONDS=14400 bash \
	  tests/platform/x11/run_with_xvfb.sh $(BUILD)/tests/editor/x11/x11_editor_endurance_tests

# The coverage-guided fuzzer of the editor's value fields: clicks, typing, editing keys, Enter
# and focus loss through the record on the headless back end, under AddressSanitizer and UBSan.
# New inputs go to build-fuzz/text-corpus; inputs that found faults belong in
# tests/fuzz/text_corpus.
fuzz-text: setup
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTARVIC_FUZZ=ON \
	  -DTARVIC_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target editor_text_fuzz
	mkdir -p build-fuzz/text-corpus
	build-fuzz/tests/fuzz/editor_text_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=2048 \
	  -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/text-corpus tests/fuzz/text_corpus

# A longer run of the two-thread stress test under ThreadSanitizer.
STRESS_SECONDS ?= 60
stress: setup
	cmake -S . -B build-tsan -DTARVIC_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build-tsan -j $(JOBS) --target stress_tests
	TARVIC_STRESS_SECONDS=$(STRESS_SECONDS) build-tsan/tests/stress/stress_tests
