target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/trace_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trace_log.cpp)
target_sources(k_v6m0rd_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_table.cpp)
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/language_section.cpp
  ${CMAKE_CURRENT_LIST_DIR}/res_string.cpp)
  ${CMAKE_CURRENT_LIST_DIR}/trace_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/setup_data_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/setup_data_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/private_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_handle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/driver_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_data_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notify_items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reg_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/install_data_module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/redirect_reg_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/target_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/target_defaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/current_user_key.cpp)
