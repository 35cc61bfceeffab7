target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/base_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/export_guard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fill_printer_information.cpp
  ${CMAKE_CURRENT_LIST_DIR}/job_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitoring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_poll.cpp)
