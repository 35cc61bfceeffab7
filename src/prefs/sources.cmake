# Preferences dialog, tray icon start and startup registration.
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/command_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_file_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_install.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_programs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pref_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tray_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vro_setting.cpp)
