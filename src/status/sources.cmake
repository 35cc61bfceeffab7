target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/printer_status_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ascii_status_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binary_status_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_job_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prn_ink_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prn_ink_info_ex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_status_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_color_codes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/query_printer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capability_queries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_status_queries.cpp)
