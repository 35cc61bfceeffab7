# Status window area: progress meter and its two transports.
set(kv_progress_gen ${CMAKE_CURRENT_BINARY_DIR}/window_gen)
file(MAKE_DIRECTORY ${kv_progress_gen})
add_custom_command(
  OUTPUT ${kv_progress_gen}/progress_rpc.h ${kv_progress_gen}/progress_rpc_c.c
  COMMAND x86_64-w64-mingw32-widl -m64 -Oif -h -H ${kv_progress_gen}/progress_rpc.h
          -c -C ${kv_progress_gen}/progress_rpc_c.c ${CMAKE_CURRENT_LIST_DIR}/progress_rpc.idl
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/progress_rpc.idl
  COMMENT "widl progress_rpc.idl (client)")

target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/progress_config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_local_if.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_meter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_worker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_job_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_rpc_guard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_rpc_if.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watch_dog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_version.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animated_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/button_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_tank_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/owner_draw_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tip_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_base.cpp
  ${kv_progress_gen}/progress_rpc.h
  ${kv_progress_gen}/progress_rpc_c.c)
target_include_directories(k_v6m0rd_core PRIVATE ${kv_progress_gen})
target_link_libraries(k_v6m0rd_core PUBLIC rpcrt4 comctl32)
include(${CMAKE_CURRENT_LIST_DIR}/detail_sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/base/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/controls/sources.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/dialogs_sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/detail_window_sources.cmake)
