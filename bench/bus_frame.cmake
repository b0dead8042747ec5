kb_bench(bench_bus_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_bus_frame.cpp
  LIBS kb_game kb_engine_components)
target_compile_definitions(bench_bus_frame PRIVATE
  KB_VEHICLE_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/vehicle/data")
