target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/base_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_state.cpp)
