# The home screen's refresh and import on a 1,000,000-number sandbox list and a 50,000-person address book, and
# the spreadsheet reader on a full 65,535-row sheet.
sorvane_bench(bench_home ${CMAKE_CURRENT_SOURCE_DIR}/HomeScreenBench.cpp sorvane_app sorvane_host)
add_dependencies(bench_home sorvane_resources)
if(TARGET sorvane_images)
  add_dependencies(bench_home sorvane_images)
endif()
