sorvane_bench(bench_graphics ${CMAKE_CURRENT_SOURCE_DIR}/GraphicsBench.cpp sorvane_graphics)
