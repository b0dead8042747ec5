kb_bench(bench_demo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_demo.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../tests/demo/headless_game.cpp
  LIBS kb_game kb_engine_components kb_services_ui kb_test_traffic_cars)
target_include_directories(bench_demo PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/demo)
add_dependencies(bench_demo assets)
