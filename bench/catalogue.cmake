# The launch's catalogue load and the segment look-up, on the generated bundle lists.
sorvane_bench(catalogue_bench ${CMAKE_CURRENT_SOURCE_DIR}/CatalogueBench.cpp sorvane_app)
if(TARGET sorvane_catalogue)
  add_dependencies(catalogue_bench sorvane_catalogue)
endif()
