sorvane_bench(bench_runtime ${CMAKE_CURRENT_SOURCE_DIR}/RuntimeBench.cpp sorvane_foundation)
