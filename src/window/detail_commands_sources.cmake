# Status window commands: job actions, printer commands, trouble-shooting, help and links.
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/detail_command_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_links.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spooler_jobs.cpp)
