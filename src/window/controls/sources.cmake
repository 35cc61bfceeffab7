# Custom controls: ink meter, track bar and gauge.
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/control_classes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_meter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_meter_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_meter_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offscreen_buffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sector_graph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sector_graph_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_bar_state.cpp)
target_link_libraries(k_v6m0rd_core PUBLIC msimg32)
