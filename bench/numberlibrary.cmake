# The number library's fill into a large sandbox list and the opening of its choosers.
sorvane_bench(bench_numberlibrary ${CMAKE_CURRENT_SOURCE_DIR}/NumberLibraryBench.cpp sorvane_app sorvane_host)
add_dependencies(bench_numberlibrary sorvane_resources)
foreach(t sorvane_catalogue sorvane_images)
  if(TARGET ${t})
    add_dependencies(bench_numberlibrary ${t})
  endif()
endforeach()
