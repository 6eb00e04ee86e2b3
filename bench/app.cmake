# The application in process (launch to the first frame, tab switch) and the platform-only program that
# bench/launch.sh times beside `sorvane`.
sorvane_bench(bench_app ${CMAKE_CURRENT_SOURCE_DIR}/AppBench.cpp sorvane_app sorvane_host)
add_executable(bench_platform_only ${CMAKE_CURRENT_SOURCE_DIR}/PlatformOnlyMain.cpp)
target_link_libraries(bench_platform_only PRIVATE sorvane_host)
