kb_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/city_block.cpp
  LIBS kb_render)
