sorvane_bench(bench_host ${CMAKE_CURRENT_SOURCE_DIR}/RenderBench.cpp sorvane_host)
