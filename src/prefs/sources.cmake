# Preferences dialog, tray icon start and startup registration.
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/command_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_file_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_install.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_programs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pref_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shared_monitor_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tray_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vro_env_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vro_setting.cpp)
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/entry_icon_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vro_env_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vro_env_dlg2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wait_dlg.cpp)
target_link_libraries(k_v6m0rd_core PUBLIC comctl32)
