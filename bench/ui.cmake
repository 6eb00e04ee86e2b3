# Hit testing and a tap delivered to a button's action on a screen of 500 views.
sorvane_bench(bench_ui ${CMAKE_CURRENT_SOURCE_DIR}/UIBench.cpp sorvane_ui)
