# The access object's read, add and removal on a 50,000-person store.
sorvane_bench(bench_contact_access ${CMAKE_CURRENT_SOURCE_DIR}/ContactAccessBench.cpp sorvane_app)
