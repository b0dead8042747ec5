kb_bench(bench_mirrors SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_mirrors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/city_block.cpp
  LIBS kb_bus)
