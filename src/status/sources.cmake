target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/printer_status_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ascii_status_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binary_status_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_info.cpp)
