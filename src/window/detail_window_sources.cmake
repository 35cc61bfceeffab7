# Status window controller itself, on top of its rules.
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/detail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_cartridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_support_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_wait_dialogs.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/detail_commands_sources.cmake)
