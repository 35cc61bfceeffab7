target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/trace_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trace_log.cpp)
target_sources(k_v6m0rd_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_table.cpp)
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/language_section.cpp
  ${CMAKE_CURRENT_LIST_DIR}/res_string.cpp)
