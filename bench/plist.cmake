# The sandbox list of 1,000,000 numbers: load and save (see bench/plist_compare.sh for the plistlib comparison).
sorvane_bench(bench_plist ${CMAKE_CURRENT_SOURCE_DIR}/PlistBench.cpp sorvane_foundation)
